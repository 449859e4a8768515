// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The tanpura drone in the window: Ctrl+D and the answer's menu switch it
// wherever the focus is, an edit, Esc or a Play leave it playing, closing
// the window stops it, a failure of its sound is told and Ctrl+D starts it
// again, the Sa chooser sets its strings, cycle and volume with Sa (kept on
// Enter, undone on Esc) and is heard on it while it is open, and its stored
// settings are read as the house reads settings. The stream is a fake that
// keeps what it is given.
#include "drone/drone.h"
#include "drone/dronecontrols.h"
#include "drone/dronesettings.h"
#include "practice/practicewindow.h"
#include "sa/sadialog.h"
#include "sa/samodel.h"
#include "sound/player.h"
#include "sound/samplesource.h"
#include "sound/soundoutput.h"
#include "sound/streamoutput.h"
#include "tests/window/configfolder.h"
#include "tests/window/controls.h"
#include "tests/window/keyboard.h"
#include "window/frmcents.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// What the drone's stream was given, as a sound server's stream would take
// it: the source, from start() until stop(), and the way to tell a failure.
struct Stream {
    std::shared_ptr<SampleSource> source;
    StreamOutput::Failed failed;
    int starts = 0;
    int rate = 0;
};

class FakeStream : public StreamOutput
{
public:
    explicit FakeStream(Stream &stream)
        : m_stream(stream)
    {}
    void start(std::shared_ptr<SampleSource> source, int sampleRate, Failed failed) override
    {
        m_stream.source = std::move(source);
        m_stream.failed = std::move(failed);
        m_stream.rate = sampleRate;
        ++m_stream.starts;
    }
    void stop() override
    {
        // As every output promises: nothing is told after a stop.
        m_stream.source.reset();
        m_stream.failed = nullptr;
    }

private:
    Stream &m_stream;
};

// Keeps what the chooser's "Sound Sa" plays, instead of a sound card.
class KeptOutput : public SoundOutput
{
public:
    explicit KeptOutput(std::vector<Samples> &played)
        : m_played(played)
    {}
    void play(Samples samples, int /*sampleRate*/, Failed /*failed*/) override
    {
        m_played.push_back(std::move(samples));
    }
    void stop() override {}

private:
    std::vector<Samples> &m_played;
};

// The frequency of the strongest component of `samples` near `guess`, to a
// tenth of a hertz: enough to tell one Sa from another.
double strongestNear(const std::vector<float> &samples, int rate, double guess)
{
    double best = 0.0;
    double strongest = -1.0;
    for (double f = guess * 0.9; f < guess * 1.1; f += 0.25) {
        // A phasor turned sample by sample, far cheaper than a sine and a
        // cosine for each: seconds of sound are weighed many times over.
        const std::complex<double> step = std::polar(1.0, 2.0 * std::numbers::pi * f / rate);
        std::complex<double> turned = 1.0;
        std::complex<double> sum = 0.0;
        for (const float sample : samples) {
            sum += static_cast<double>(sample) * turned;
            turned *= step;
        }
        if (std::norm(sum) > strongest) {
            strongest = std::norm(sum);
            best = f;
        }
    }
    return best;
}

} // namespace

class TestDroneInWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ctrlDSwitchesItWhereverTheFocusIs_data();
    void ctrlDSwitchesItWhereverTheFocusIs();
    void theAnswersMenuSwitchesIt();
    void anEditEscOrPlayLeavesItPlaying();
    void closingTheWindowStopsIt();
    void aFailureIsToldAndCtrlDStartsItAgain_data();
    void aFailureIsToldAndCtrlDStartsItAgain();
    void aNewSaIsPlayedAndSaid();
    void theChooserIsHeardOnTheDrone_data();
    void theChooserIsHeardOnTheDrone();
    void theChooserKeepsItsChoicesOnEnterOnly_data();
    void theChooserKeepsItsChoicesOnEnterOnly();
    void storedChoicesAreReadOrSetAside_data();
    void storedChoicesAreReadOrSetAside();
    void thePracticeWindowOffersTheSameDrone();

private:
    void startWindow()
    {
        m_controls.reset();
        m_window = std::make_unique<FrmCents>();
        m_window->load();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_controls.emplace(m_window.get());
        m_stream = Stream();
        drone()->setOutput(std::make_unique<FakeStream>(m_stream));
    }
    Drone *drone() const { return m_window->drone(); }
    bool playing() const { return m_stream.source != nullptr; }
    QString words() const
    {
        return m_controls->lblAns->accessibleDescription().section(QLatin1Char('\n'), -1);
    }
    // Renders one cycle of the drone, and says what the end of it (once the
    // first string was plucked again, and Sa after it) did not sound of the
    // drone on `sa`: its first string, Pa, and Sa; empty when it sounds both.
    QString notHeardWithinACycle(double sa)
    {
        const double cycle = drone()->choices().cycleSeconds;
        std::vector<float> samples(static_cast<std::size_t>(cycle * m_stream.rate));
        m_stream.source->render(samples.data(), samples.size());
        const std::vector<float> end(samples.end() - m_stream.rate * 95 / 100, samples.end());
        QString missing;
        for (const double pitch : {sa * 3.0 / 4.0, sa}) {
            const double heard = strongestNear(end, m_stream.rate, pitch);
            if (std::fabs(heard - pitch) > 1.0)
                missing += QStringLiteral("%1 Hz, not %2 Hz; ").arg(heard).arg(pitch);
        }
        return missing;
    }
    // Opens the chooser with Ctrl+S.
    SaDialog *openChooser()
    {
        press(Qt::Key_S, Qt::ControlModifier);
        auto *dialog = m_window->findChild<SaDialog *>();
        if (dialog && !QTest::qWaitForWindowActive(dialog))
            return nullptr;
        return dialog;
    }
    void store(const QByteArray &content)
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_config->settingsFile()).path()));
        QFile file(m_config->settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray stored() const
    {
        QFile file(m_config->settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::optional<ConfigFolder> m_config;
    Stream m_stream;
    std::unique_ptr<FrmCents> m_window;
    std::optional<Controls> m_controls;
};

void TestDroneInWindow::init()
{
    m_config.emplace();
    startWindow();
}

void TestDroneInWindow::cleanup()
{
    m_controls.reset();
    m_window.reset();
}

void TestDroneInWindow::ctrlDSwitchesItWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("entry") << QStringLiteral("entry");
    QTest::newRow("entry with an answer") << QStringLiteral("answer");
    QTest::newRow("help panel") << QStringLiteral("help");
}

void TestDroneInWindow::ctrlDSwitchesItWhereverTheFocusIs()
{
    QFETCH(QString, where);
    if (where == QLatin1String("answer")) {
        type(QStringLiteral("3/2"));
        press(Qt::Key_Return);
    } else if (where == QLatin1String("help")) {
        press(Qt::Key_F1);
        press(Qt::Key_Tab); // into the panel
    }
    press(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(playing());
    QCOMPARE(m_stream.starts, 1);
    QVERIFY(drone()->action()->isChecked());
    QCOMPARE(words(), QStringLiteral("Drone: Pa\u2013Sa\u2013Sa\u2013Sa on Sa middle C (safed 1, "
                                     "261.63 Hz)"));
    if (where == QLatin1String("answer")) {
        // Ctrl+I shows the words as the tooltip has them, the drone's too.
        press(Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(QToolTip::text().contains(QLatin1String("Drone: Pa")));
    }
    // What is played is the drone itself, on Sa's first string, lower Pa.
    std::vector<float> samples(static_cast<std::size_t>(m_stream.rate) / 2);
    m_stream.source->render(samples.data(), samples.size());
    QCOMPARE(std::lround(strongestNear(samples, m_stream.rate, 196.0)), 196L);

    press(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(!playing());
    QVERIFY(!drone()->action()->isChecked());
    QVERIFY(!words().contains(QLatin1String("Drone")));
}

void TestDroneInWindow::theAnswersMenuSwitchesIt()
{
    QAction *entry = nullptr;
    for (QAction *action : m_controls->lblAns->actions())
        if (action->text() == QLatin1String("Drone"))
            entry = action;
    QVERIFY(entry);
    QVERIFY(entry->isCheckable());
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    entry->trigger();
    QVERIFY(playing());
    QVERIFY(entry->isChecked());
    entry->trigger();
    QVERIFY(!playing());
    QVERIFY(!entry->isChecked());
}

void TestDroneInWindow::anEditEscOrPlayLeavesItPlaying()
{
    press(Qt::Key_D, Qt::ControlModifier);
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    press(Qt::Key_P, Qt::ControlModifier);
    type(QStringLiteral("x"));
    press(Qt::Key_Escape);
    QVERIFY(playing());
    QCOMPARE(m_stream.starts, 1);
    QVERIFY(words().startsWith(QLatin1String("Drone: ")));
}

void TestDroneInWindow::closingTheWindowStopsIt()
{
    press(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(playing());
    m_window->close();
    QVERIFY(!playing());
    QVERIFY(!drone()->isPlaying());
}

void TestDroneInWindow::aFailureIsToldAndCtrlDStartsItAgain_data()
{
    QTest::addColumn<int>("failure"); // SoundFailure
    QTest::addColumn<QString>("told");
    QTest::newRow("no output") << static_cast<int>(SoundFailure::NoOutput)
                               << QStringLiteral("The drone did not start: no sound output found");
    QTest::newRow("no answer") << static_cast<int>(SoundFailure::NoAnswer)
                               << QStringLiteral(
                                      "The drone stopped: the sound server does not answer");
    QTest::newRow("cut off") << static_cast<int>(SoundFailure::CutOff)
                             << QStringLiteral("The drone stopped: the sound server went away; "
                                               "Ctrl+D starts it again");
}

void TestDroneInWindow::aFailureIsToldAndCtrlDStartsItAgain()
{
    QFETCH(int, failure);
    QFETCH(QString, told);
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    press(Qt::Key_D, Qt::ControlModifier);
    m_stream.failed(static_cast<SoundFailure>(failure));
    QVERIFY(!drone()->isPlaying());
    QVERIFY(!drone()->action()->isChecked());
    QVERIFY2(words().startsWith(told), qPrintable(words()));
    // The failure stays told after the answer goes, until the drone starts.
    press(Qt::Key_Escape);
    QVERIFY2(words().startsWith(told), qPrintable(words()));
    press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(m_stream.starts, 2);
    QVERIFY(playing());
    QVERIFY(words().startsWith(QLatin1String("Drone: ")));
}

void TestDroneInWindow::aNewSaIsPlayedAndSaid()
{
    press(Qt::Key_D, Qt::ControlModifier);
    std::vector<float> samples(static_cast<std::size_t>(m_stream.rate));
    m_stream.source->render(samples.data(), samples.size()); // Pa, then the first Sa
    m_window->findChild<SaModel *>()->set(293.66, 440.0);    // D4
    QVERIFY2(words().endsWith(QLatin1String("on Sa D4 (safed 2, 293.66 Hz)")), qPrintable(words()));
    // The next pluck, the second Sa, sounds the new Sa.
    m_stream.source->render(samples.data(), samples.size());
    QCOMPARE(std::lround(strongestNear(samples, m_stream.rate, 293.66)), 294L);
    QCOMPARE(m_stream.starts, 1);
}

// With the drone playing, each Sa chosen in the chooser is heard from the
// drone's next pluck, well within a cycle, and "Sound Sa" is in tune with
// it: Sa is found by ear. Esc goes back to the Sa kept, drone too; Enter
// keeps the Sa heard.
void TestDroneInWindow::theChooserIsHeardOnTheDrone_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<double>("kept");
    QTest::newRow("Enter keeps it") << Qt::Key_Return << 174.61;
    QTest::newRow("Esc goes back") << Qt::Key_Escape << 261.63;
}

void TestDroneInWindow::theChooserIsHeardOnTheDrone()
{
    QFETCH(Qt::Key, key);
    QFETCH(double, kept);
    std::vector<SoundOutput::Samples> sounded;
    m_window->findChild<Player *>(QStringLiteral("saPlayer"))
        ->setOutput(std::make_unique<KeptOutput>(sounded));
    press(Qt::Key_D, Qt::ControlModifier);
    // A second of middle C: its first string and first Sa plucked.
    std::vector<float> samples(static_cast<std::size_t>(m_stream.rate));
    m_stream.source->render(samples.data(), samples.size());
    SaDialog *dialog = openChooser();
    QVERIFY(dialog);
    auto *note = dialog->findChild<QComboBox *>(QStringLiteral("cboNote"));
    auto *octave = dialog->findChild<QSpinBox *>(QStringLiteral("spnOctave"));
    auto *frequency = dialog->findChild<QLineEdit *>(QStringLiteral("txtFrequency"));
    QVERIFY(note && octave && frequency);

    // D3, by its note and octave.
    QTest::keyClick(note, Qt::Key_Down);
    QTest::keyClick(note, Qt::Key_Down);
    octave->setFocus();
    QTest::keyClick(octave, Qt::Key_Down);
    QVERIFY2(words().endsWith(QLatin1String("on Sa D3 (safed 2, 146.83 Hz)")), qPrintable(words()));
    QString missing = notHeardWithinACycle(146.83);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("D3: ") + missing));
    // F3, typed.
    frequency->setFocus();
    frequency->selectAll();
    QTest::keyClicks(frequency, QStringLiteral("174.61"));
    missing = notHeardWithinACycle(174.61);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("F3: ") + missing));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdSound")), Qt::LeftButton);
    QCOMPARE(sounded.size(), std::size_t{1});
    QVERIFY(std::fabs(strongestNear(*sounded.back(), Player::kSampleRate, 174.61) - 174.61) < 0.5);
    QCOMPARE(m_window->findChild<SaModel *>()->frequency(), 261.63); // not kept yet

    QTest::keyClick(frequency, key);
    QTRY_VERIFY(!m_window->findChild<SaDialog *>());
    missing = notHeardWithinACycle(kept);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("after the chooser: ") + missing));
    QCOMPARE(m_window->findChild<SaModel *>()->frequency(), kept);
    QVERIFY2(words().endsWith(QStringLiteral("%1 Hz)").arg(kept, 0, 'f', 2)), qPrintable(words()));
    QCOMPARE(m_stream.starts, 1);
}

void TestDroneInWindow::theChooserKeepsItsChoicesOnEnterOnly_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Enter keeps them") << Qt::Key_Return;
    QTest::newRow("Esc undoes them") << Qt::Key_Escape;
}

void TestDroneInWindow::theChooserKeepsItsChoicesOnEnterOnly()
{
    QFETCH(Qt::Key, key);
    press(Qt::Key_D, Qt::ControlModifier);
    SaDialog *dialog = openChooser();
    QVERIFY(dialog);
    auto *onOff = dialog->findChild<QCheckBox *>(QStringLiteral("chkDrone"));
    auto *strings = dialog->findChild<QComboBox *>(QStringLiteral("cboDroneStrings"));
    auto *cycle = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("spnDroneCycle"));
    auto *volume = dialog->findChild<QSlider *>(QStringLiteral("sldDroneVolume"));
    QVERIFY(onOff && strings && cycle && volume);
    QVERIFY(onOff->isChecked());
    QCOMPARE(strings->currentText(), QStringLiteral("Pa\u2013Sa\u2013Sa\u2013Sa"));
    // Ctrl+D in the chooser switches it too, and the box follows.
    press(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(!onOff->isChecked());
    QVERIFY(!playing());
    press(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(onOff->isChecked());
    QVERIFY(playing());

    strings->setCurrentIndex(2); // Ni
    cycle->setValue(6.5);
    volume->setValue(80);
    // Heard while the chooser is open: the words say what plays.
    QVERIFY2(words().startsWith(QStringLiteral("Drone: Ni\u2013Sa\u2013Sa\u2013Sa")),
             qPrintable(words()));
    const QByteArray before = stored();
    press(key);
    QTRY_VERIFY(!m_window->findChild<SaDialog *>());
    QVERIFY(playing()); // the chooser's end is not the drone's
    if (key == Qt::Key_Return) {
        QCOMPARE(drone()->choices().firstString, synth::FirstString::Ni);
        QCOMPARE(drone()->choices().cycleSeconds, 6.5);
        QCOMPARE(drone()->choices().volumePercent, 80);
        const QByteArray kept = stored();
        QVERIFY2(kept.contains("firstString=Ni") && kept.contains("cycleSeconds=6.5") &&
                     kept.contains("volume=80"),
                 kept.constData());
        // Kept across a restart.
        startWindow();
        QCOMPARE(drone()->choices().firstString, synth::FirstString::Ni);
        QCOMPARE(drone()->choices().volumePercent, 80);
    } else {
        QCOMPARE(drone()->choices(), DroneChoices());
        QVERIFY2(words().startsWith(QStringLiteral("Drone: Pa\u2013Sa\u2013Sa\u2013Sa")),
                 qPrintable(words()));
        QCOMPARE(stored(), before);
    }
}

void TestDroneInWindow::storedChoicesAreReadOrSetAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("first"); // synth::FirstString
    QTest::addColumn<double>("cycle");
    QTest::addColumn<int>("volume");
    QTest::addColumn<QString>("notice"); // a part of it; empty: none
    const auto pa = static_cast<int>(synth::FirstString::Pa);
    QTest::newRow("none stored") << QByteArray("[Sa]\nfrequency=138.59\n") << pa << 4.0 << 50
                                 << QString();
    QTest::newRow("all stored") << QByteArray("[Drone]\nfirstString=sa\ncycleSeconds=3\nvolume=0\n")
                                << static_cast<int>(synth::FirstString::LowerSa) << 3.0 << 0
                                << QString();
    QTest::newRow("Ma, long cycle")
        << QByteArray("[Drone]\nfirstString=Ma\ncycleSeconds=8\nvolume=100\n")
        << static_cast<int>(synth::FirstString::Ma) << 8.0 << 100 << QString();
    QTest::newRow("no first string") << QByteArray("[Drone]\nfirstString=Dha\n") << pa << 4.0 << 50
                                     << QStringLiteral("first string, \"Dha\"");
    QTest::newRow("cycle too short") << QByteArray("[Drone]\ncycleSeconds=2.5\n") << pa << 4.0 << 50
                                     << QStringLiteral("cycle, \"2.5\"");
    QTest::newRow("cycle not a number") << QByteArray("[Drone]\ncycleSeconds=nan\n") << pa << 4.0
                                        << 50 << QStringLiteral("cycle, \"nan\"");
    QTest::newRow("volume too loud") << QByteArray("[Drone]\nvolume=101\n") << pa << 4.0 << 50
                                     << QStringLiteral("volume, \"101\"");
    QTest::newRow("volume a fraction")
        << QByteArray("[Drone]\nvolume=0.5\n") << pa << 4.0 << 50 << QStringLiteral("volume");
    QTest::newRow("one bad, one good")
        << QByteArray("[Drone]\nfirstString=Ni\nvolume=loud\n")
        << static_cast<int>(synth::FirstString::Ni) << 4.0 << 50 << QStringLiteral("volume");
}

void TestDroneInWindow::storedChoicesAreReadOrSetAside()
{
    QFETCH(QByteArray, content);
    QFETCH(int, first);
    QFETCH(double, cycle);
    QFETCH(int, volume);
    QFETCH(QString, notice);
    store(content);
    const DroneSettings read = DroneSettings::load();
    QCOMPARE(static_cast<int>(read.choices.firstString), first);
    QCOMPARE(read.choices.cycleSeconds, cycle);
    QCOMPARE(read.choices.volumePercent, volume);
    if (notice.isEmpty())
        QCOMPARE(read.notice, QString());
    else
        QVERIFY2(read.notice.contains(notice), qPrintable(read.notice));
    // The window that reads them says so once it is shown, in the words on
    // the answer field, and leaves the file as it is.
    startWindow();
    if (!notice.isEmpty())
        QTRY_VERIFY2(m_controls->lblAns->accessibleDescription().contains(notice),
                     qPrintable(m_controls->lblAns->accessibleDescription()));
    press(Qt::Key_D, Qt::ControlModifier);
    press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(stored(), content);
}

void TestDroneInWindow::thePracticeWindowOffersTheSameDrone()
{
    // Never the microphone of the machine the tests run on: a server address
    // where nothing answers.
    qputenv("PULSE_SERVER", "unix:/nonexistent/veltrane-test/native");
    press(Qt::Key_L, Qt::ControlModifier);
    PracticeWindow *practice = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<PracticeWindow *>(widget))
            practice = window;
    }
    QVERIFY(practice);
    QVERIFY(QTest::qWaitForWindowActive(practice));
    auto *controls = practice->findChild<DroneControls *>();
    QVERIFY(controls);
    auto *droneSwitch = controls->findChild<QCheckBox *>();
    QVERIFY(droneSwitch);

    // Ctrl+D in the Practice window plays the one drone, and both windows
    // show it.
    press(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(playing());
    QVERIFY(droneSwitch->isChecked());
    QVERIFY(drone()->action()->isChecked());
    QVERIFY(words().startsWith(QLatin1String("Drone: ")));

    // A choice made there is kept at once: the window has no OK.
    auto *strings = controls->findChild<QComboBox *>();
    QVERIFY(strings);
    strings->setCurrentIndex(1);
    QCOMPARE(drone()->choices().firstString, synth::FirstString::Ma);
    m_controls.reset();
    m_window.reset();
    startWindow();
    QCOMPARE(drone()->choices().firstString, synth::FirstString::Ma);
}

QTEST_MAIN(TestDroneInWindow)
#include "drone_test.moc"
