// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The Practice window, listening to a microphone of the test's own that plays
// a tone of known pitch in real time from a thread, as a record stream does:
// its readout against Sa and the target, silence, pausing, failures told and
// listening resumed, its size and place kept, a picture of its trace
// exported, and a session recorded.
#include "practice/practicefigures.h"
#include "practice/practicesettings.h"
#include "practice/practicewindow.h"
#include "raga/names.h"
#include "raga/scale.h"
#include "recording/soundfile.h"
#include "session/sessionfolder.h"
#include "sound/samplering.h"
#include "sound/soundinput.h"
#include "tests/session/filesizelimit.h"
#include "tests/window/configfolder.h"
#include "trace/tracemodel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/statvfs.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

namespace {

// The Sa every window in these tests is given; a tone of kSa × ratio reads as that ratio's cents.
constexpr double kSa = 138.5913; // C#3
// 1200·log2(3/2): the just fifth, used as the "3/2" target throughout.
constexpr double kFifth = 701.955;

// What the test's microphone hears, and what the window asked of it.
struct Microphone {
    // Atomic because the input's thread reads it on each block while the test thread changes it
    // mid-test.
    std::atomic<double> frequency{0.0}; // 0: silence
    // Counted so tests can tell how often the window restarted listening after a pause or a
    // failure.
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
    std::atomic<bool> recording{false};
    // Recording, but nothing comes: a server that hangs.
    std::atomic<bool> hung{false};
    // The sound comes this many hundredths of a second at a time, as from a
    // busy machine's server: late, then all at once.
    std::atomic<int> burst{1};
    // Every start fails at once with this, when set.
    std::optional<ListenFailure> refuse;
    // Set by each successful start and cleared by every stop; tests call it directly to act out a
    // recording the server cut off.
    std::function<void(ListenFailure)> failed; // the running recording's
};

// Writes the microphone's tone into the ring every hundredth of a second,
// from a thread of its own, as the sound library's thread does.
class FakeInput : public SoundInput
{
public:
    // Holds a reference only, so the Microphone must outlive every FakeInput. Each test's window
    // is a local destroyed before cleanup resets the Microphone.
    explicit FakeInput(Microphone &microphone)
        : m_microphone(microphone)
    {}
    // Joins the thread before the std::thread member is destroyed, because destroying a joinable
    // std::thread calls std::terminate.
    ~FakeInput() override { stop(); }

    // Any earlier thread is stopped first, so one input never writes to the ring from two threads.
    void start(int sampleRate, const std::string & /*microphone*/, SampleRing &ring,
               Callbacks callbacks) override
    {
        stop();
        ++m_microphone.starts;
        if (m_microphone.refuse) {
            // A refusal is posted after 10 ms rather than called inside start, so the caller has
            // returned from start before it hears of the failure. Using m_context as the timer's
            // context drops the call if this input is destroyed first.
            QTimer::singleShot(
                10, &m_context,
                [failed = callbacks.failed, why = *m_microphone.refuse] { failed(why); });
            return;
        }
        m_microphone.failed = std::move(callbacks.failed);
        m_microphone.recording = true;
        m_running = true;
        // One block is a hundredth of a second of samples (480 at 48000 Hz), and `held` has room
        // for a second of them.
        m_thread = std::thread([this, &ring, sampleRate] {
            std::vector<float> block(static_cast<std::size_t>(sampleRate / 100));
            std::vector<float> held;
            held.reserve(static_cast<std::size_t>(sampleRate));
            double phase = 0.0;
            auto next = std::chrono::steady_clock::now();
            while (m_running) {
                const double f = m_microphone.frequency;
                for (float &sample : block) {
                    double value = 0.0;
                    // Eight harmonics at 1/h amplitude give a tone rich in overtones, as a voice
                    // is. The 0.1 scale puts its peak where the recording test expects it, between
                    // 0.1 and 0.2.
                    for (int h = 1; h <= 8; ++h)
                        value += std::sin(2 * std::numbers::pi * h * phase) / h;
                    sample = f > 0.0 ? static_cast<float>(0.1 * value) : 0.0f;
                    // The phase advances f/sampleRate cycles per sample. Wrapping it into [0, 1)
                    // keeps precision over long runs, and with f at zero it stands still.
                    phase = std::fmod(phase + f / sampleRate, 1.0);
                }
                // While hung, blocks are still made but dropped, so the ring gets nothing although
                // `recording` stays true, just as when a server stalls.
                if (!m_microphone.hung)
                    held.insert(held.end(), block.begin(), block.end());
                // Blocks gather until `burst` of them are held, then go into the ring in one
                // write. With burst 40, 0.4 s arrives at once; with 1, each block goes as it is
                // made.
                if (held.size() >= block.size() * static_cast<std::size_t>(m_microphone.burst)) {
                    ring.write(held.data(), held.size());
                    held.clear();
                }
                // Waiting on an absolute schedule keeps the rate at 100 blocks a second whatever
                // the loop costs. After a late wake the next wait returns at once and catches up.
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
        });
    }

    // The callback is dropped on every stop, even when nothing runs, so the Microphone only ever
    // holds the running recording's callback.
    void stop() override
    {
        m_microphone.failed = nullptr;
        if (!m_running)
            return;
        m_running = false;
        // The join comes before `recording` is cleared, so a test that sees recording false knows
        // no more sound will be written.
        m_thread.join();
        m_microphone.recording = false;
        ++m_microphone.stops;
    }

private:
    Microphone &m_microphone;
    QObject m_context; // no refusal is told after the input is gone
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

// What a label shows; the listening state as a screen reader reads it.
QString textOf(const QWidget &window, const char *name)
{
    // A missing label yields "(no name)" rather than a crash, so a comparison fails with readable
    // text.
    const auto *label = window.findChild<QLabel *>(QString::fromLatin1(name));
    if (!label)
        return QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
    // The listening state is compared as a screen reader hears it, through its accessible name;
    // every other label by its text.
    return qstrcmp(name, "listeningState") == 0 ? label->accessibleName() : label->text();
}

} // namespace

// Lets these enums be column types for QTest::addColumn and QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(SwaraMeasure)
Q_DECLARE_METATYPE(SaptakRange)

class TestPracticeWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, calling init before and cleanup after every one of
    // them.
    void init();
    void cleanup();
    void readsTheToneFromSaAndFromTheTarget();
    void aNewAnswerBecomesTheTarget();
    void aRagaIsSungAgainst();
    void soundThatComesInBurstsKeepsTheReadout();
    void readingTimesNeverGoBackAfterSoundIsLost();
    void pausingAndClosingLetTheMicrophoneGo();
    void aServerThatWentAwayIsToldAndListeningResumes();
    void aServerThatHangsIsToldAndListeningResumes();
    void failuresAreTold_data();
    void failuresAreTold();
    void noSoundOutputIsTold();
    void sizeAndPlaceAreKept();
    void aStoredPlaceThatCannotBeReadIsTold();
    void figuresStayPut();
    void storedChoicesAreRead_data();
    void storedChoicesAreRead();
    void choicesAreKeptAsTheyAreMade();
    void keysZoomTheTrace();
    void ctrlEExportsThePicture_data();
    void ctrlEExportsThePicture();
    void recordingKeepsTheSoundAndTheReadings();
    void recordingEnds_data();
    void recordingEnds();
    void aFolderThatCannotBeMadeIsTold();
    void aFullDiskIsTold();

private:
    // Builds a window wired to the test's microphone, with Sa and the 3/2 target already set.
    std::unique_ptr<PracticeWindow> makeWindow();

    // A fresh ConfigFolder per test, whose settingsFile() the tests read and write directly.
    std::unique_ptr<ConfigFolder> m_config;
    std::unique_ptr<Microphone> m_microphone;
};

// Each test starts with its own ConfigFolder and a silent microphone that neither refuses nor
// hangs.
void TestPracticeWindow::init()
{
    m_config = std::make_unique<ConfigFolder>();
    m_microphone = std::make_unique<Microphone>();
}

// The ConfigFolder is kept until the next init replaces it, while the Microphone goes at once.
void TestPracticeWindow::cleanup() { m_microphone.reset(); }

std::unique_ptr<PracticeWindow> TestPracticeWindow::makeWindow()
{
    // The factory makes a new FakeInput each time the window starts listening, and all of them
    // share one Microphone, so starts can be counted across a pause, a close or a retry.
    auto window = std::make_unique<PracticeWindow>(
        [microphone = m_microphone.get()] { return std::make_unique<FakeInput>(*microphone); },
        nullptr);
    window->setSa(kSa, QStringLiteral("C\u266f3 (138.59 Hz)"));
    window->setTargets({{kFifth, QStringLiteral("3/2")}});
    return window;
}

// kSa × 1.5 is the just fifth, 701.955 cents, shown as +702.0; 138.5913 × 1.5 = 207.887 Hz, shown
// as 207.89.
void TestPracticeWindow::readsTheToneFromSaAndFromTheTarget()
{
    auto window = makeWindow();
    m_microphone->frequency = kSa * 1.5;
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 3000);
    // The note's first hundredths of a second read within a tenth of a cent;
    // a few more, within the figures' last digit.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "fromTarget"), QStringLiteral("+0.0 cents from 3/2"),
                              1000);
    QCOMPARE(textOf(*window, "swaraHeard"), QStringLiteral("Pa +0.0 from 3/2"));
    QCOMPARE(textOf(*window, "shrutiHeard"), QStringLiteral("+0.0 from shruti 14 of 22: Pa, 3/2"));
    QCOMPARE(textOf(*window, "frequencyHeard"), QStringLiteral("207.89 Hz"));
    QCOMPARE(textOf(*window, "listeningState"), QStringLiteral("Listening"));
    QVERIFY(window->windowTitle().contains(QStringLiteral("listening")));
    // A screen reader reads each figure under its name.
    const auto *heard = window->findChild<QLabel *>(QStringLiteral("pitchHeard"));
    QCOMPARE(heard->accessibleName(), QStringLiteral("Pitch heard"));
    QCOMPARE(heard->accessibleDescription(), QStringLiteral("+702.0 cents"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("fromTarget"))->accessibleName(),
             QStringLiteral("From target"));

    // Silence: nothing heard, said as such.
    m_microphone->frequency = 0.0;
    // An em dash stands for nothing heard; it stands in all three figures during silence, while
    // the state still says Listening.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("\u2014"), 2000);
    QCOMPARE(textOf(*window, "fromTarget"), QStringLiteral("\u2014"));
    QCOMPARE(textOf(*window, "swaraHeard"), QStringLiteral("\u2014"));
    QCOMPARE(textOf(*window, "listeningState"), QStringLiteral("Listening"));
}

// 5/4 is 386.31 cents. A sung fifth is about 316 cents from it, more than a semitone, so the words
// name swaras instead of giving cents. An empty target list blanks the readout.
void TestPracticeWindow::aNewAnswerBecomesTheTarget()
{
    auto window = makeWindow();
    m_microphone->frequency = kSa * 1.5;
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "fromTarget"), QStringLiteral("+0.0 cents from 3/2"),
                              3000);
    window->setTargets({{386.3137, QStringLiteral("5/4")}});
    QCOMPARE(textOf(*window, "target"), QStringLiteral("Target: 5/4, 386.31 cents"));
    // More than a semitone from it: the swaras, not a count of cents.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "fromTarget"),
                              QStringLiteral("singing Pa, aiming at Ga"), 1000);
    window->setTargets({});
    QCOMPARE(textOf(*window, "fromTarget"), QStringLiteral("\u2014"));
    QVERIFY(textOf(*window, "target").startsWith(QStringLiteral("No target")));
}

// "Practise this": each swara of the raga a line on the trace, in every
// saptak shown; the swara sung nearest named with its shruti, in its
// saptak; a note the raga leaves out said so; Play target, the swara
// nearest; and an answer chosen again the target.
void TestPracticeWindow::aRagaIsSungAgainst()
{
    auto window = makeWindow();
    const raga::Scale bhupali = raga::scaleOf(*raga::findChoice("Bhupali"));
    window->setTargets(practiceTargets(raga::swaraSet(bhupali, bhupali.usual)));
    QCOMPARE(textOf(*window, "target"), QStringLiteral("Target: Bhupali, 5 swaras"));
    const auto *model = window->findChild<TraceModel *>();
    QVERIFY(model);
    const auto lines = [model] {
        QStringList names;
        for (const PracticeTarget &line : model->targets())
            names.append(QStringLiteral("%1 %2").arg(line.name).arg(line.cents, 0, 'f', 0));
        return names;
    };
    QCOMPARE(lines(),
             QStringList({"1/1 0", "1/1 1200", "9/8 204", "5/4 386", "3/2 702", "5/3 884"}));
    // The spy must exist before the click, or the emission would be missed.
    QSignalSpy asked(window.get(), &PracticeWindow::playTargetAsked);

    m_microphone->frequency = kSa * 5.0 / 3.0;
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "fromTarget"),
                              QStringLiteral("Dha +0.0 cents from 5/3"), 3000);
    m_microphone->frequency = kSa * 4.0 / 3.0;
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "fromTarget"),
                              QStringLiteral("Ma is varjit in Bhupali"), 2000);
    // Ma is no target: Play target plays the swara nearest what was sung.
    window->findChild<QPushButton *>(QStringLiteral("playTarget"))->click();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.constLast().constFirst().value<PracticeTarget>().name, QStringLiteral("5/4"));
    m_microphone->frequency = kSa * 5.0 / 6.0;
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "fromTarget"),
                              QStringLiteral("Mandra Dha +0.0 cents from 5/3"), 2000);

    window->setTargets({{kFifth, QStringLiteral("3/2")}});
    QCOMPARE(textOf(*window, "target"), QStringLiteral("Target: 3/2, 701.96 cents"));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "fromTarget"),
                              QStringLiteral("singing Mandra Dha, aiming at Pa"), 1000);
    QCOMPARE(lines(), QStringList({"3/2 702"}));
}

// Polls every 5 ms for 2.5 s, keeping each change of the pitch figure. Exactly one value may
// appear, so even a momentary blank between bursts fails the test.
void TestPracticeWindow::soundThatComesInBurstsKeepsTheReadout()
{
    auto window = makeWindow();
    m_microphone->frequency = kSa * 1.5;
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 3000);
    // Four tenths of a second of sound at a time: a wait for sound is no
    // silence, and the note held goes on being read, never blanked.
    m_microphone->burst = 40;
    QStringList seen;
    QElapsedTimer watching;
    watching.start();
    while (watching.elapsed() < 2500) {
        QTest::qWait(5);
        const QString now = textOf(*window, "pitchHeard");
        if (seen.isEmpty() || seen.constLast() != now)
            seen.append(now);
    }
    QCOMPARE(seen, QStringList({QStringLiteral("+702.0 cents")}));
    // Silence that comes in bursts is silence all the same.
    m_microphone->frequency = 0.0;
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("\u2014"), 3000);
    QCOMPARE(textOf(*window, "listeningState"), QStringLiteral("Listening"));
}

// Drives the listener without a window. Each reading's time must be strictly greater than the one
// before, including across the restart after the 1.5 s burst overflows the ring.
void TestPracticeWindow::readingTimesNeverGoBackAfterSoundIsLost()
{
    PitchListener listener(
        [microphone = m_microphone.get()] { return std::make_unique<FakeInput>(*microphone); },
        nullptr);
    QList<double> times;
    connect(&listener, &PitchListener::heard, this, [&times](const QList<pitch::Reading> &batch) {
        for (const pitch::Reading &reading : batch)
            times.append(reading.time);
    });
    m_microphone->frequency = kSa * 1.5;
    listener.start();
    QTRY_VERIFY_WITH_TIMEOUT(times.size() > 20, 3000);
    // A second and a half of sound at once overflows the listener's ring of
    // one second: sound is lost, and the tracker starts afresh.
    m_microphone->burst = 150;
    const qsizetype before = times.size();
    QTRY_VERIFY_WITH_TIMEOUT(times.size() > before + 150, 5000);
    m_microphone->burst = 1;
    QTRY_VERIFY_WITH_TIMEOUT(times.size() > before + 250, 3000);
    listener.stop();
    for (qsizetype i = 1; i < times.size(); ++i)
        QVERIFY2(times[i] > times[i - 1],
                 qPrintable(QStringLiteral("reading %1 at %2 s follows one at %3 s")
                                .arg(i)
                                .arg(times[i])
                                .arg(times[i - 1])));
}

// Pausing stops the input at once, with no wait, and resuming starts a new one, hence two starts.
// Closing stops it too, and showing the window again starts listening once more.
void TestPracticeWindow::pausingAndClosingLetTheMicrophoneGo()
{
    auto window = makeWindow();
    m_microphone->frequency = 220.0;
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(m_microphone->recording, 2000);
    auto *pause = window->findChild<QPushButton *>(QStringLiteral("pauseButton"));
    pause->click();
    QVERIFY(!m_microphone->recording);
    QVERIFY(!window->isListening());
    QCOMPARE(textOf(*window, "listeningState"), QStringLiteral("Paused: not listening"));
    QCOMPARE(textOf(*window, "pitchHeard"), QStringLiteral("\u2014"));
    pause->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_microphone->recording, 2000);
    QCOMPARE(m_microphone->starts.load(), 2);
    window->close();
    QVERIFY(!m_microphone->recording);
    QVERIFY(!window->isListening());
    // Opened again, it listens again.
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(m_microphone->recording, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "listeningState"), QStringLiteral("Listening"), 2000);
}

void TestPracticeWindow::aServerThatWentAwayIsToldAndListeningResumes()
{
    auto window = makeWindow();
    m_microphone->frequency = kSa * 1.5;
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 3000);
    // Calls the running recording's failure callback from the test thread, as if the server had
    // cut the stream off; two starts afterwards means exactly one retry so far.
    m_microphone->failed(ListenFailure::CutOff);
    QVERIFY(textOf(*window, "listeningState").contains(QStringLiteral("went away")));
    QCOMPARE(textOf(*window, "pitchHeard"), QStringLiteral("\u2014"));
    // Tried again within a second or so, and heard again.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "listeningState"), QStringLiteral("Listening"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 3000);
    QCOMPARE(m_microphone->starts.load(), 2);
}

// While hung the input runs but delivers nothing. The window must notice within 4 s and say "does
// not answer", then recover once sound comes again.
void TestPracticeWindow::aServerThatHangsIsToldAndListeningResumes()
{
    auto window = makeWindow();
    m_microphone->frequency = kSa * 1.5;
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 3000);
    m_microphone->hung = true;
    QTRY_VERIFY_WITH_TIMEOUT(
        textOf(*window, "listeningState").contains(QStringLiteral("does not answer")), 4000);
    QCOMPARE(textOf(*window, "pitchHeard"), QStringLiteral("\u2014"));
    m_microphone->hung = false;
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "listeningState"), QStringLiteral("Listening"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 3000);
}

void TestPracticeWindow::failuresAreTold_data()
{
    QTest::addColumn<ListenFailure>("failure");
    QTest::addColumn<QString>("words");
    QTest::newRow("no microphone") << ListenFailure::NoMicrophone << "no microphone found";
    QTest::newRow("no server") << ListenFailure::NoServer << "no sound server found";
    QTest::newRow("no answer") << ListenFailure::NoAnswer << "does not answer";
}

void TestPracticeWindow::failuresAreTold()
{
    QFETCH(ListenFailure, failure);
    QFETCH(QString, words);
    // Set before the window exists, so the very first start already fails.
    m_microphone->refuse = failure;
    auto window = makeWindow();
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(textOf(*window, "listeningState").contains(words), 2000);
    QCOMPARE(textOf(*window, "pitchHeard"), QStringLiteral("\u2014"));
    // Tried again every second, and heard once the input is there.
    m_microphone->refuse.reset();
    m_microphone->frequency = kSa * 1.5;
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 4000);
}

// A factory that returns no input is told as no sound server; the window still counts as listening
// because it keeps trying.
void TestPracticeWindow::noSoundOutputIsTold()
{
    PracticeWindow window([] { return std::unique_ptr<SoundInput>(); }, nullptr);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(
        textOf(window, "listeningState").contains(QStringLiteral("no sound server found")), 2000);
    QVERIFY(window.isListening()); // and trying again
}

// The first window is destroyed at the end of its block, so the second reads whatever geometry the
// first stored on close.
void TestPracticeWindow::sizeAndPlaceAreKept()
{
    QRect kept;
    {
        auto window = makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->setGeometry(120, 90, 700, 520);
        kept = window->geometry();
        window->close();
    }
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->geometry().size(), kept.size());
    QCOMPARE(window->geometry().topLeft(), kept.topLeft());
}

// An unreadable stored geometry brings a visible notice, and the stored value stays untouched
// because the window never moved.
void TestPracticeWindow::aStoredPlaceThatCannotBeReadIsTold()
{
    {
        QSettings settings(m_config->settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Practice/geometry"), QStringLiteral("not a place"));
    }
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    bool told = false;
    for (const QLabel *label : window->findChildren<QLabel *>())
        told = told ||
               (label->isVisible() && label->text().contains(QStringLiteral("could not be read")));
    QVERIFY(told);
    // Left as it was until the window is moved or sized.
    QSettings settings(m_config->settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Practice/geometry")).toString(),
             QStringLiteral("not a place"));
}

// Twenty readings whose words differ in length, from "Sa +0.0 from 1/1" to
// "singing Ati-mandra Komal Dha, aiming at Ga": no figure, nor anything
// else in the window, moves or changes size.
void TestPracticeWindow::figuresStayPut()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Paused, so only the test's own showHeard calls change the figures.
    window->setPaused(true); // nothing heard changes the figures but the test
    auto *figures = window->findChild<PracticeFigures *>();
    QVERIFY(figures);
    const auto geometries = [&window] {
        QList<QRect> places;
        for (const QWidget *widget : window->findChildren<QWidget *>())
            places.append(widget->isVisible() ? widget->geometry() : QRect());
        return places;
    };
    const QList<QRect> before = geometries();
    const QList<PracticeTarget> third = {{386.3137, QStringLiteral("5/4")}};
    QSet<qsizetype> lengths;
    for (int i = 0; i < 20; ++i) {
        // Steps of 337.77 cents run from −2900 to 3517.63. The measure alternates with i % 2, and
        // every third reading has no target, so the words vary in length.
        const double cents = -2900.0 + i * 337.77;
        const HeardWords words =
            HeardWords::of(kSa * std::exp2(cents / 1200.0), kSa,
                           i % 2 ? SwaraMeasure::Just : SwaraMeasure::EqualTemperament,
                           i % 3 ? third : QList<PracticeTarget>{});
        figures->showHeard(words);
        lengths.insert(words.swara.size() + words.shruti.size() + words.fromTarget.size());
        // Applies pending layout requests now; otherwise a resize caused by the new words would
        // only happen after the comparison.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(geometries(), before);
    }
    // Checks the words really differed, so stable geometry is not just unchanged text.
    QVERIFY(lengths.size() >= 10);
    figures->showNothing();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(geometries(), before);
}

void TestPracticeWindow::storedChoicesAreRead_data()
{
    // Rows: nothing stored gives Just and Madhya. Quotes, spaces and capitals are accepted. An
    // unknown measure falls back to Just, and unknown saptaks to Madhya, each with a notice while
    // the other choice is kept.
    QTest::addColumn<QString>("stored"); // the [Practice] group's lines
    QTest::addColumn<SwaraMeasure>("measure");
    QTest::addColumn<SaptakRange>("range");
    QTest::addColumn<QString>("notice"); // what it says, in part; empty: nothing
    QTest::newRow("nothing stored") << "" << SwaraMeasure::Just << SaptakRange::Madhya << "";
    QTest::newRow("equal temperament, all three")
        << "swaras=equal temperament\nsaptaks=mandra madhya tar" << SwaraMeasure::EqualTemperament
        << SaptakRange::All << "";
    QTest::newRow("as a hand might type it") << "swaras=\" Just \"\nsaptaks=Madhya  Tar"
                                             << SwaraMeasure::Just << SaptakRange::MadhyaTar << "";
    QTest::newRow("a measure unknown")
        << "swaras=pythagorean\nsaptaks=mandra madhya" << SwaraMeasure::Just
        << SaptakRange::MandraMadhya << "The stored measure of swaras, \"pythagorean\"";
    QTest::newRow("saptaks unknown")
        << "swaras=equal temperament\nsaptaks=4" << SwaraMeasure::EqualTemperament
        << SaptakRange::Madhya << "The stored saptaks of the trace, \"4\"";
}

void TestPracticeWindow::storedChoicesAreRead()
{
    QFETCH(QString, stored);
    QFETCH(SwaraMeasure, measure);
    QFETCH(SaptakRange, range);
    QFETCH(QString, notice);
    // The INI text is written by hand, so the values are read exactly as a person might type them,
    // with no QSettings escaping. The folder is made first because it may not exist yet.
    QDir().mkpath(QFileInfo(m_config->settingsFile()).path());
    {
        QFile file(m_config->settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("[Practice]\n" + stored + "\n").toUtf8());
    }
    const auto storedValues = [this] {
        const QSettings settings(m_config->settingsFile(), QSettings::IniFormat);
        return QStringList{settings.value(QStringLiteral("Practice/swaras")).toString(),
                           settings.value(QStringLiteral("Practice/saptaks")).toString()};
    };
    // Kept so that, after the window closes, it can be shown that the stored choices were left as
    // typed.
    const QStringList before = storedValues();
    const QSettings settings(m_config->settingsFile(), QSettings::IniFormat);
    const PracticeSettings read = PracticeSettings::load(settings);
    QCOMPARE(read.measure, measure);
    QCOMPARE(read.range, range);
    if (notice.isEmpty())
        QCOMPARE(read.notice, QString());
    else
        QVERIFY2(read.notice.startsWith(notice), qPrintable(read.notice));

    // The window opens with them, and tells what it set aside; the file
    // keeps what it had.
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The combo boxes' indices follow the enums' values, so the index says which choice is shown.
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("swarasMeasured"))->currentIndex(),
             int(measure));
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("saptaksShown"))->currentIndex(),
             int(range));
    bool told = false;
    for (const QLabel *label : window->findChildren<QLabel *>())
        told = told || (label->isVisible() && !notice.isEmpty() && label->text().contains(notice));
    QCOMPARE(told, !notice.isEmpty());
    // Moving the window makes closing write its place, so the settings file is written, yet the
    // two choices must still read as before.
    window->move(window->pos() + QPoint(10, 10)); // the place is written as it closes
    window->close();
    QCOMPARE(storedValues(), before);
}

void TestPracticeWindow::choicesAreKeptAsTheyAreMade()
{
    {
        auto window = makeWindow();
        // kSa × 1.25 is 5/4, 386.31 cents. In equal temperament Ga is 400, so the same note reads
        // −13.69 and is shown as −13.7.
        m_microphone->frequency = kSa * 1.25;
        window->show();
        QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "swaraHeard"), QStringLiteral("Ga +0.0 from 5/4"),
                                  3000);
        auto *measure = window->findChild<QComboBox *>(QStringLiteral("swarasMeasured"));
        measure->setCurrentIndex(int(SwaraMeasure::EqualTemperament));
        // setCurrentIndex alone emits currentIndexChanged but not activated, which Qt emits only
        // for a user's choice; this acts as a user would.
        emit measure->activated(measure->currentIndex());
        // The note held is read again at once, as the new measure has it.
        QCOMPARE(textOf(*window, "swaraHeard"),
                 QStringLiteral("Ga \u221213.7 from equal temperament"));
        auto *range = window->findChild<QComboBox *>(QStringLiteral("saptaksShown"));
        range->setCurrentIndex(int(SaptakRange::MadhyaTar));
        emit range->activated(range->currentIndex());
        QCOMPARE(window->findChild<TraceModel *>()->range(), SaptakRange::MadhyaTar);
    }
    // The choices are in the file once the first window is gone, and a new window takes them up
    // without being shown.
    const QSettings settings(m_config->settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Practice/swaras")).toString(),
             QStringLiteral("equal temperament"));
    QCOMPARE(settings.value(QStringLiteral("Practice/saptaks")).toString(),
             QStringLiteral("madhya tar"));
    auto window = makeWindow();
    QCOMPARE(window->findChild<TraceModel *>()->measure(), SwaraMeasure::EqualTemperament);
    QCOMPARE(window->findChild<TraceModel *>()->range(), SaptakRange::MadhyaTar);
}

// Each zoom key is pressed once, and the view must close in on the target. Zooming in as far as it
// goes leaves a span of 2 × kClosest; zooming back out returns the low edge to −50 cents.
void TestPracticeWindow::keysZoomTheTrace()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *model = window->findChild<TraceModel *>();
    QVERIFY(!model->isZoomed());
    // + as typed with Shift, = without it, and the keypad's.
    QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ShiftModifier);
    QTest::keyClick(window.get(), Qt::Key_Equal);
    QTest::keyClick(window.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QVERIFY(model->isZoomed());
    QVERIFY(model->low() < kFifth && kFifth < model->high());
    while (model->canZoomIn())
        QTest::keyClick(window.get(), Qt::Key_Plus);
    QCOMPARE(model->high() - model->low(), 2 * TraceModel::kClosest);
    while (model->isZoomed())
        QTest::keyClick(window.get(), Qt::Key_Minus);
    QCOMPARE(model->low(), -50.0);
}

void TestPracticeWindow::ctrlEExportsThePicture_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stem"); // of both files; none where none is written
    QTest::addColumn<QString>("words");
    QTest::newRow("a name ending in .png") << "take.png"
                                           << "take"
                                           << "Picture saved as ";
    QTest::newRow("a name without one") << "take"
                                        << "take"
                                        << "Picture saved as ";
    QTest::newRow("a name ending in .svg") << "take.SVG"
                                           << "take"
                                           << "Picture saved as ";
    QTest::newRow("a folder that is not there")
        << "missing/take.png" << QString() << "The picture could not be saved: ";
}

// Ctrl+E asks for a name, writes the PNG and the SVG beside it, and says
// where they went, or why they could not go there.
void TestPracticeWindow::ctrlEExportsThePicture()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stem);
    QFETCH(QString, words);

    const QTemporaryDir folder;
    auto window = makeWindow();
    QString suggested;
    window->setPictureChooser([&](QWidget *, const QString &name) {
        suggested = name;
        return folder.filePath(chosen);
    });
    m_microphone->frequency = kSa * 1.5;
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 3000);
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY2(suggested.endsWith(QLatin1String(".png")), qPrintable(suggested));
    const QString said = textOf(*window, "pictureWords");
    QVERIFY2(said.startsWith(words), qPrintable(said));
    // The PNG's path, in full.
    const QString png = folder.filePath(stem.isEmpty() ? chosen : stem + QStringLiteral(".png"));
    QVERIFY2(said.contains(QDir::toNativeSeparators(png) + QStringLiteral(",")) ||
                 said.contains(QDir::toNativeSeparators(png) + QStringLiteral(": ")),
             qPrintable(said));
    if (stem.isEmpty()) {
        QVERIFY(QDir(folder.path()).isEmpty());
        return;
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             QStringList({stem + ".png", stem + ".svg"}));
    // The trace as on screen, at twice its pixels for a print.
    const QImage image(png);
    const QWidget *trace = window->findChild<QWidget *>(QStringLiteral("pitchTrace"));
    QVERIFY(image.width() >= 2 * trace->width() && image.height() >= 2 * trace->height());
    QFile svgFile(folder.filePath(stem + ".svg"));
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&svgFile);
    QStringList texts;
    while (!svg.atEnd()) {
        if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == QLatin1String("text"))
            texts.append(svg.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QVERIFY2(texts.join(' ').contains(QStringLiteral("Sa C\u266f3 (138.59 Hz) \u00b7 ")),
             qPrintable(texts.join(' ')));
    QVERIFY(texts.contains(QStringLiteral("Pa")));
}

namespace {

// The sessions' folder, in a data folder of the test's own.
class DataFolder
{
public:
    // Pointing XDG_DATA_HOME at a temporary folder puts the sessions folder inside it, as the
    // recording test checks. Copies and moves are deleted so one object owns both the folder and
    // the unsetting.
    DataFolder() { qputenv("XDG_DATA_HOME", QFile::encodeName(m_folder.path())); }
    ~DataFolder() { qunsetenv("XDG_DATA_HOME"); }
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;
    DataFolder(DataFolder &&) = delete;
    DataFolder &operator=(DataFolder &&) = delete;

    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// An unreadable file gives an empty list. A file that ends with a line end splits into a last
// empty element, which the recording test relies on.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

} // namespace

// Ctrl+R keeps the sound as it came and the readings as the window showed
// them, says so while it does, and where it kept them when it stops.
void TestPracticeWindow::recordingKeepsTheSoundAndTheReadings()
{
    const DataFolder data;
    auto window = makeWindow();
    m_microphone->frequency = kSa * 1.5;
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 3000);
    auto *record = window->findChild<QPushButton *>(QStringLiteral("recordButton"));
    QVERIFY(!record->isChecked());
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(window->isRecording());
    QVERIFY(record->isChecked());
    const auto *state = window->findChild<QLabel *>(QStringLiteral("recordingState"));
    QVERIFY(state->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(state->accessibleName(), QStringLiteral("Recording, 1 s"), 3000);
    QCOMPARE(record->accessibleDescription(), QStringLiteral("Recording, 1 s"));
    // Its own red, not the window's.
    QVERIFY(state->palette().color(QPalette::Window) != window->palette().color(QPalette::Window));
    m_microphone->frequency = 0.0;
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("\u2014"), 2000);
    // Lets a few silent rows be recorded after the dash appears, so the last CSV row is a silent
    // one.
    QTest::qWait(300);
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!record->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(state->accessibleName().startsWith(QStringLiteral("Kept: ")), 2000);
    QVERIFY(window->isListening());

    const QString stem = state->accessibleName().mid(6);
    const QDir folder(session::sessionFolder());
    QVERIFY2(folder.path().startsWith(data.path()), qPrintable(folder.path()));
    recording::SoundFile sound(folder.filePath(stem + QStringLiteral(".flac")).toStdString());
    QVERIFY2(sound.isOpen(), sound.error().c_str());
    QCOMPARE(sound.sampleRate(), 48000.0);
    // Ten samples of room beyond the length the header gives, so one read takes it all; the vector
    // is then cut to what was read.
    std::vector<float> samples(static_cast<std::size_t>(sound.seconds() * 48000.0) + 10);
    samples.resize(sound.read(samples));
    QCOMPARE(static_cast<double>(samples.size()) / 48000.0, sound.seconds());
    QVERIFY2(sound.seconds() > 1.5 && sound.seconds() < 5.0,
             qPrintable(QString::number(sound.seconds())));
    // The tone at its level as the microphone gave it, then silence.
    const auto loudest = *std::max_element(samples.begin(), samples.begin() + 48000);
    QVERIFY2(loudest > 0.1f && loudest < 0.2f, qPrintable(QString::number(double(loudest))));
    QCOMPARE(samples.back(), 0.0f);

    const QStringList lines = linesOf(folder.filePath(stem + QStringLiteral(".csv")));
    QCOMPARE(lines.first(), QStringLiteral("time_s,heard_hz,shown_hz,cents,swara,offset_cents,"
                                           "offset_from,target,from_target_cents,sa_hz"));
    QCOMPARE(lines.last(), QString()); // every row ends with its line end
    // Drops the header and the empty element left after the final line end.
    const QStringList rows = lines.mid(1, lines.size() - 2);
    // A hundred readings a second, covering the sound kept.
    const double last = rows.last().section(QLatin1Char(','), 0, 0).toDouble();
    QVERIFY2(std::fabs(last - sound.seconds()) < 0.03,
             qPrintable(QStringLiteral("%1 against %2").arg(last).arg(sound.seconds())));
    // At a hundred rows a second, rows must match the sound's length to within five, and the last
    // time to within 0.03 s.
    QVERIFY2(std::abs(rows.size() - static_cast<int>(sound.seconds() * 100)) < 5,
             qPrintable(QString::number(rows.size())));
    QStringList firsts = rows.first().split(QLatin1Char(','));
    QVERIFY2(firsts.at(0).toDouble() < 0.05, qPrintable(rows.first()));
    // Row 50 is half a second in, while the tone is still read: Pa, offset from and target both
    // 3/2, shown hertz within 0.01 of kSa × 1.5, and Sa last.
    const QString &shown = rows.at(50);
    QVERIFY2(shown.contains(QStringLiteral(",Pa,")) &&
                 shown.contains(QStringLiteral(",3/2,3/2,")) &&
                 shown.endsWith(QStringLiteral(",138.5913")),
             qPrintable(shown));
    QVERIFY2(std::fabs(shown.section(QLatin1Char(','), 2, 2).toDouble() - kSa * 1.5) < 0.01,
             qPrintable(shown));
    // A silent row keeps its time and leaves the other nine columns empty.
    QVERIFY2(rows.last().startsWith(rows.last().section(QLatin1Char(','), 0, 0) +
                                    QStringLiteral(",,,,,,,,,")),
             qPrintable(rows.last()));
}

void TestPracticeWindow::recordingEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("paused") << QStringLiteral("pause");
    QTest::newRow("closed") << QStringLiteral("close");
    // Pausing, closing and the menu's Record entry must each end the recording the same way.
    QTest::newRow("from the menu") << QStringLiteral("menu");
}

// However it ends, the files are closed whole and the window says where.
void TestPracticeWindow::recordingEnds()
{
    QFETCH(QString, how);
    const DataFolder data;
    auto window = makeWindow();
    m_microphone->frequency = kSa * 1.5;
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "listeningState"), QStringLiteral("Listening"), 3000);
    window->setRecording(true);
    QVERIFY(window->isRecording());
    const auto *state = window->findChild<QLabel *>(QStringLiteral("recordingState"));
    QTRY_COMPARE_WITH_TIMEOUT(state->accessibleName(), QStringLiteral("Recording, 1 s"), 3000);
    QAction *menuEntry = nullptr;
    // The menu entry is found by its text, so it can be checked and triggered just as a user
    // would.
    for (QAction *action : window->actions()) {
        if (action->text() == QStringLiteral("Record"))
            menuEntry = action;
    }
    QVERIFY(menuEntry && menuEntry->isChecked());
    QCOMPARE(menuEntry->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    if (how == QStringLiteral("pause"))
        window->findChild<QPushButton *>(QStringLiteral("pauseButton"))->click();
    else if (how == QStringLiteral("close"))
        window->close();
    else
        menuEntry->trigger();
    QVERIFY(!window->isRecording());
    QVERIFY(!menuEntry->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(state->accessibleName().startsWith(QStringLiteral("Kept: ")), 2000);
    const QString stem = state->accessibleName().mid(6);
    recording::SoundFile sound(
        QDir(session::sessionFolder()).filePath(stem + QStringLiteral(".flac")).toStdString());
    QVERIFY2(sound.isOpen(), sound.error().c_str());
    // The stream's header tells its true length once it is closed.
    QVERIFY2(sound.seconds() > 0.9 && sound.seconds() < 5.0,
             qPrintable(QString::number(sound.seconds())));
}

// A folder that cannot be made is told, and listening goes on.
void TestPracticeWindow::aFolderThatCannotBeMadeIsTold()
{
    const DataFolder data;
    // A plain file put where the sessions folder goes means the folder cannot be made.
    QVERIFY(QDir(data.path()).mkpath(QStringLiteral("veltrane")));
    QFile blocking(data.path() + QStringLiteral("/veltrane/sessions"));
    QVERIFY(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    auto window = makeWindow();
    m_microphone->frequency = kSa * 1.5;
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 3000);
    // Refused at once: not recording and the button unchecked, with the failed path in the notice.
    window->setRecording(true);
    QVERIFY(!window->isRecording());
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("recordButton"))->isChecked());
    const auto *state = window->findChild<QLabel *>(QStringLiteral("recordingState"));
    QVERIFY(state->isVisible());
    QCOMPARE(state->accessibleName(), QStringLiteral("Not recording: the folder %1 cannot be made.")
                                          .arg(data.path() + QStringLiteral("/veltrane/sessions")));
    QCOMPARE(textOf(*window, "listeningState"), QStringLiteral("Listening"));
    // After a short wait the readout still shows the fifth, so listening went on through the
    // refusal.
    QTest::qWait(200);
    QCOMPARE(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"));
}

// A disk that fills while recording: told at once, the sound so far kept
// readable, and listening goes on. On the small disk small_disks.sh makes
// (SESSION_SMALL_DISK), filled but for 24 KiB; else a limit on the size of
// files.
void TestPracticeWindow::aFullDiskIsTold()
{
    // kRoom is 24 KiB, the room left for the recording before the disk counts as full.
    constexpr qint64 kRoom = qint64{24} * 1024;
    const QByteArray small = qgetenv("SESSION_SMALL_DISK");
    const DataFolder data;
    std::unique_ptr<FileSizeLimit> limit;
    // Without a small disk the files are capped at kRoom instead.
    if (small.isEmpty()) {
        limit = std::make_unique<FileSizeLimit>(kRoom);
    } else {
        // Overrides DataFolder's setting so the sessions go onto the small disk; DataFolder's
        // destructor still unsets the variable.
        qputenv("XDG_DATA_HOME", small);
        struct statvfs disk {
        };
        QVERIFY(statvfs(small.constData(), &disk) == 0);
        QFile filler(QString::fromLocal8Bit(small) + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // f_bavail × f_frsize is the free space an ordinary user may fill; the filler takes all
        // but kRoom of it.
        QVERIFY(filler.write(QByteArray(
                    static_cast<qsizetype>(disk.f_bavail * disk.f_frsize) - kRoom, 'x')) > 0);
        filler.close();
    }
    auto window = makeWindow();
    m_microphone->frequency = kSa * 1.5;
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"), 3000);
    window->setRecording(true);
    QVERIFY(window->isRecording());
    const auto *state = window->findChild<QLabel *>(QStringLiteral("recordingState"));
    QTRY_VERIFY_WITH_TIMEOUT(
        state->accessibleName().startsWith(QStringLiteral("Not recording: the disk is full (")),
        10000);
    QVERIFY(!window->isRecording());
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("recordButton"))->isChecked());
    QCOMPARE(textOf(*window, "listeningState"), QStringLiteral("Listening"));
    QTest::qWait(200);
    QCOMPARE(textOf(*window, "pitchHeard"), QStringLiteral("+702.0 cents"));
    // The size cap is lifted before the kept sound is read back.
    limit.reset();
    // What fitted is kept, and reads to its end.
    const QString told = state->accessibleName();
    // Whichever of the two files filled the disk.
    const QString path = told.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    const QString flac = path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".flac");
    recording::SoundFile sound(flac.toStdString());
    QVERIFY2(sound.isOpen(),
             qPrintable(flac + QStringLiteral(": ") + QString::fromStdString(sound.error())));
    // Room for four seconds, more than can fit in 24 KiB. The read must end without error and
    // return some samples.
    std::vector<float> samples(std::size_t{48000} * 4);
    samples.resize(sound.read(samples));
    QVERIFY2(sound.error().empty(), sound.error().c_str());
    QVERIFY(!samples.empty());
}

// Makes the application and runs every test slot. The moc file is included because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestPracticeWindow)
#include "practicewindow_test.moc"
