// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// A kept session looked back at in the Practice window: sessions of the
// test's own (a few seconds of readings, and a recording of a tone) listed
// by Open session…, one opened in the trace with its summary while the
// microphone is let go, played back through a stream of the test's own with
// the figures following, sought by a click on the trace, and closed to
// listen again; one deleted only after yes; a damaged one told.
#include "practice/practicewindow.h"
#include "practice/sessionreview.h"
#include "practice/traceview.h"
#include "review/sessiondialog.h"
#include "review/summarytable.h"
#include "sound/soundinput.h"
#include "sound/streamoutput.h"
#include "tests/window/configfolder.h"
#include "trace/tracemodel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sndfile.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Sa in hertz of the kept sessions; it differs from the live Sa set in makeWindow, so the Sa label
// shows which one is in use.
constexpr double kSa = 138.5913; // C#3
constexpr int kRate = 48000;
// Three seconds: Sa for one, Pa (3/2) for one, a breath, Pa again.
constexpr int kReadings = 300;

// The microphone: it records nothing, and counts what the window asks of it.
struct Microphone {
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
};

// Microphone that counts each start and stop in the shared Microphone and records nothing.
class FakeInput : public SoundInput
{
public:
    explicit FakeInput(Microphone &microphone)
        : m_microphone(microphone)
    {}
    void start(int /*sampleRate*/, const std::string & /*name*/, SampleRing & /*ring*/,
               Callbacks /*callbacks*/) override
    {
        ++m_microphone.starts;
    }
    void stop() override { ++m_microphone.stops; }

private:
    Microphone &m_microphone;
};

// The stream the session plays through: the test renders its samples, as
// the sound library's thread would.
struct Speaker {
    std::shared_ptr<SampleSource> source;
    int starts = 0;
};

class FakeStream : public StreamOutput
{
public:
    explicit FakeStream(Speaker &speaker)
        : m_speaker(speaker)
    {}
    void start(std::shared_ptr<SampleSource> source, int /*rate*/, Failed /*failed*/) override
    {
        m_speaker.source = std::move(source);
        ++m_speaker.starts;
    }
    void stop() override { m_speaker.source.reset(); }

private:
    Speaker &m_speaker;
};

// Sa (0 cents) for the first second, then 701.955 cents, the 3/2 fifth.
double sungAt(double time) { return time < 1.0 ? 0.0 : 701.955; }
// Readings from 2.00 up to 2.49 s, 50 of them, are a breath.
bool breathAt(double time) { return time >= 2.0 && time < 2.5; }

// Builds a session CSV of kReadings rows 10 ms apart; breath rows keep only the time and the Sa.
QByteArray readings()
{
    QByteArray text = "time_s,heard_hz,shown_hz,cents,swara,offset_cents,offset_from,target,"
                      "from_target_cents,sa_hz\n";
    for (int i = 0; i < kReadings; ++i) {
        const double time = i / 100.0;
        if (breathAt(time)) {
            text += QByteArray::number(time, 'f', 3) + ",,,,,,,,,138.5913\n";
            continue;
        }
        const double cents = sungAt(time);
        // Four decimals give 138.5913 for Sa and about 207.8870 for Pa.
        const QByteArray hz = QByteArray::number(kSa * std::exp2(cents / 1200.0), 'f', 4);
        text += QByteArray::number(time, 'f', 3) + ',' + hz + ',' + hz + ',' +
                QByteArray::number(cents, 'f', 2) +
                (cents > 0 ? ",Pa,0.00,3/2,5/4,315.64," : ",Sa,0.00,1/1,,,") + "138.5913\n";
    }
    return text;
}

// The recording: the same three seconds, sung as a plain tone.
void writeRecording(const QString &path)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    // On failure QVERIFY2 records it and returns from this helper only; the calling test goes on.
    QVERIFY2(file != nullptr, sf_strerror(nullptr));
    // 300 × 48000 / 100 = 144000 samples, the same three seconds as the readings.
    std::vector<float> samples(static_cast<std::size_t>(kReadings) * kRate / 100);
    double phase = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double time = static_cast<double>(i) / kRate;
        phase += 2 * std::numbers::pi * kSa * std::exp2(sungAt(time) / 1200.0) / kRate;
        // A breath zeroes the samples while the phase keeps running; the 0.3 amplitude is what the
        // playback check's threshold of 0.2 looks for.
        samples[i] = breathAt(time) ? 0.0f : static_cast<float>(0.3 * std::sin(phase));
    }
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

// Writes text to path, failing the current test if the file cannot be opened.
void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A missing label returns a text that names it, so a failed comparison says which label was
// absent.
QString labelText(const QWidget *window, const char *name)
{
    const auto *label = window->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
}

} // namespace

class TestSessionReview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openedSessionIsShownPlayedAndSought();
    void deletingAsksFirst();
    void aDamagedSessionIsTold();

private:
    std::unique_ptr<PracticeWindow> makeWindow();
    SessionDialog *openDialog(PracticeWindow &window);

    std::unique_ptr<ConfigFolder> m_config;
    std::unique_ptr<QTemporaryDir> m_data;
    QDir m_sessions;
    Microphone m_microphone;
    Speaker m_speaker;
};

// Runs before each test: a new config and data folder holding two sessions, the newer one with its
// recording and the older one with only readings, and zeroed counts.
void TestSessionReview::init()
{
    m_config = std::make_unique<ConfigFolder>();
    m_data = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->path()));
    QVERIFY(QDir(m_data->path()).mkpath(QStringLiteral("veltrane/sessions")));
    m_sessions = QDir(m_data->filePath(QStringLiteral("veltrane/sessions")));
    write(m_sessions.filePath(QStringLiteral("2026-12-15_07-12-30.csv")), readings());
    writeRecording(m_sessions.filePath(QStringLiteral("2026-12-15_07-12-30.flac")));
    write(m_sessions.filePath(QStringLiteral("2026-12-14_18-00-00.csv")), readings());
    m_microphone.starts = 0;
    m_microphone.stops = 0;
    // Resetting the speaker also drops any source a previous test left held.
    m_speaker = {};
}

// Removing the data folder deletes every session the test wrote or left.
void TestSessionReview::cleanup()
{
    m_data.reset();
    m_config.reset();
}

// Returns nullptr if the window is never exposed, so the caller can fail with a message instead of
// crashing.
std::unique_ptr<PracticeWindow> TestSessionReview::makeWindow()
{
    auto window = std::make_unique<PracticeWindow>(
        [this] { return std::make_unique<FakeInput>(m_microphone); }, nullptr);
    window->setSessionOutput(std::make_unique<FakeStream>(m_speaker));
    window->setSa(261.63, QStringLiteral("middle C (safed 1, 261.63 Hz)"));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

// Returns the visible SessionDialog child after Ctrl+O, or nullptr if the window never becomes
// active or no dialog appears before qWaitFor times out.
SessionDialog *TestSessionReview::openDialog(PracticeWindow &window)
{
    // A shortcut is the active window's: the dialog before may have left
    // none active, where no window manager hands it back.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    SessionDialog *dialog = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        // If several dialogs are visible, the last one found is kept.
        for (SessionDialog *open : window.findChildren<SessionDialog *>()) {
            if (open->isVisible())
                dialog = open;
        }
        return dialog != nullptr;
    });
    return shown ? dialog : nullptr;
}

void TestSessionReview::openedSessionIsShownPlayedAndSought()
{
    const std::unique_ptr<PracticeWindow> window = makeWindow();
    QVERIFY2(window, "the Practice window was never shown");
    QVERIFY(window->isListening());
    // Showing the window starts the microphone once.
    QCOMPARE(m_microphone.starts.load(), 1);

    SessionDialog *dialog = openDialog(*window);
    QVERIFY2(dialog, "Ctrl+O showed no dialog");
    auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("sessions"));
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 2);
    // The newest first, with its length and its Sa as the Sa chooser names it.
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("0:02"));
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("C\u266f3 (kali 1, 138.59 Hz)"));
    QVERIFY(list->topLevelItem(0)->text(0).contains(QStringLiteral("07:12:30")));
    QVERIFY(list->topLevelItem(1)->text(0).contains(QStringLiteral("18:00:00")));
    QTest::keyClick(list, Qt::Key_Return);

    QTRY_VERIFY(window->isLookingBack());
    QVERIFY2(!window->isListening(), "the microphone is still held while a session is open");
    // At least one stop; more than one is allowed.
    QVERIFY(m_microphone.stops.load() >= 1);
    // The trace holds every reading; what was heard in it, where it was.
    const TraceModel *model = window->review().model();
    QVERIFY(model);
    QCOMPARE(model->trace().size(), std::size_t{kReadings});
    // The trace keeps frequencies as float, so the expected value is kSa rounded through float.
    QCOMPARE(model->trace().frequency(0), static_cast<double>(static_cast<float>(kSa)));
    // Reading 210 is at 2.10 s, inside the breath, so it holds no frequency.
    QCOMPARE(model->trace().frequency(210), 0.0);
    auto *summary = window->findChild<SummaryTable *>(QStringLiteral("sessionSummary"));
    QVERIFY(summary && summary->isVisible());
    // One row for each swara sung, Sa and Pa; Sa's 100 readings make 0:01.
    QCOMPARE(summary->rowCount(), 2);
    QCOMPARE(summary->item(0, 0)->text(), QStringLiteral("Sa"));
    QCOMPARE(summary->item(0, 1)->text(), QStringLiteral("0:01"));
    QCOMPARE(summary->item(1, 0)->text(), QStringLiteral("Pa"));
    QCOMPARE(summary->item(1, 3)->text(), QStringLiteral("100%"));
    QCOMPARE(summary->item(1, 4)->text(), QStringLiteral("3/2"));
    // Ctrl+C copies the whole table, whatever row is chosen.
    summary->setFocus();
    summary->selectRow(1);
    QTest::keyClick(summary, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), window->review().summary().text());
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Swara\tTime\t")));
    // At the start, Sa of the session, and what it showed then.
    QCOMPARE(labelText(window.get(), "saLabel"),
             QStringLiteral("Sa: C\u266f3 (kali 1, 138.59 Hz)"));
    QVERIFY2(labelText(window.get(), "pitchHeard").contains(QStringLiteral("+0.0")),
             qPrintable(labelText(window.get(), "pitchHeard")));

    // Played: the figures follow the sound the stream drains.
    QTest::keyClick(window.get(), Qt::Key_Space);
    QTRY_VERIFY(m_speaker.source != nullptr);
    // Each render pulls 4800 samples, 0.1 s at 48000 Hz, standing in for the sound library's
    // thread; rendering goes on until playback reaches 1.2 s, past the change to Pa.
    std::vector<float> out(4800);
    QVERIFY(QTest::qWaitFor([&] {
        if (m_speaker.source)
            m_speaker.source->render(out.data(), out.size());
        return window->review().reading() != nullptr && window->review().reading()->time >= 1.2;
    }));
    QTRY_VERIFY2(labelText(window.get(), "swaraHeard").startsWith(QStringLiteral("Pa")),
                 qPrintable(labelText(window.get(), "swaraHeard")));
    float loudest = 0.0f;
    for (const float sample : out)
        loudest = std::max(loudest, std::fabs(sample));
    // The recording peaks at 0.3, so a peak above 0.2 shows its samples were played rather than
    // silence.
    QVERIFY2(loudest > 0.2f, "the stream played no sound of the recording");

    // A click on the trace plays from there.
    auto *view = window->findChild<TraceView *>(QStringLiteral("pitchTrace"));
    QVERIFY(view);
    // A point 3/8 of the way across the trace; its time is checked to lie inside the session
    // before clicking.
    const QPoint at(view->width() / 2 - view->width() / 8, view->height() / 2);
    const std::optional<double> time = view->timeAt(at);
    QVERIFY(time && *time > 0.2 && *time < 2.9);
    // Starts counted before the click, so a seek that restarts the stream shows as a rise.
    const int starts = m_speaker.starts;
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QTRY_VERIFY(m_speaker.starts > starts);
    QVERIFY(std::fabs(window->review().reading()->time - *time) < 0.1);

    // Another session opened in its place, the first let go.
    QTest::keyClick(window.get(), Qt::Key_Space);
    QTRY_VERIFY(m_speaker.source == nullptr);
    dialog = openDialog(*window);
    QVERIFY2(dialog, "Ctrl+O showed no dialog the second time");
    list = dialog->findChild<QTreeWidget *>(QStringLiteral("sessions"));
    // The second item is the older session, the one without a recording.
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(window->review().saved().stem, QStringLiteral("2026-12-14_18-00-00"));
    QCOMPARE(window->review().model()->trace().size(), std::size_t{kReadings});
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("sessionNotice"))->isVisible());
    QVERIFY(labelText(window.get(), "sessionNotice").contains(QStringLiteral("No recording")));

    // Back to listening: the session closed, the microphone heard again.
    window->findChild<QPushButton *>(QStringLiteral("backToListening"))->click();
    QVERIFY(!window->isLookingBack());
    QVERIFY(window->isListening());
    // Two starts in all: one when the window was shown, one on going back to listening.
    QCOMPARE(m_microphone.starts.load(), 2);
    QVERIFY(m_speaker.source == nullptr);
    QVERIFY(!summary->isVisible());
    QCOMPARE(labelText(window.get(), "saLabel"),
             QStringLiteral("Sa: middle C (safed 1, 261.63 Hz)"));
}

// Answers the delete question first with No, then with Yes, checking after each whether the newer
// session's files and row are still there.
void TestSessionReview::deletingAsksFirst()
{
    const std::unique_ptr<PracticeWindow> window = makeWindow();
    QVERIFY2(window, "the Practice window was never shown");
    SessionDialog *dialog = openDialog(*window);
    QVERIFY(dialog);
    auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("sessions"));
    list->setCurrentItem(list->topLevelItem(0));
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString asked;
        // Queued before the key click, this runs inside the message box's modal loop, reads its
        // question and presses the chosen answer.
        QTimer::singleShot(0, this, [&asked, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked = box->text();
            box->button(answer)->click();
        });
        QTest::keyClick(list, Qt::Key_Delete);
        // The question names the session by its time and its Sa.
        QVERIFY2(asked.contains(QStringLiteral("07:12:30")) &&
                     asked.contains(QStringLiteral("C\u266f3")),
                 qPrintable(asked));
        const bool kept = answer == QMessageBox::No;
        QCOMPARE(m_sessions.exists(QStringLiteral("2026-12-15_07-12-30.csv")), kept);
        QCOMPARE(m_sessions.exists(QStringLiteral("2026-12-15_07-12-30.flac")), kept);
        QCOMPARE(list->topLevelItemCount(), kept ? 2 : 1);
    }
    // Deleting one session leaves the other's file in place.
    QVERIFY(m_sessions.exists(QStringLiteral("2026-12-14_18-00-00.csv")));
    dialog->reject();
}

// A file named as the newest session holds text that is not a session CSV, so it comes first in
// the list.
void TestSessionReview::aDamagedSessionIsTold()
{
    write(m_sessions.filePath(QStringLiteral("2026-12-16_09-00-00.csv")),
          "\x89PNG\r\n\x1a\n not a session at all");
    const std::unique_ptr<PracticeWindow> window = makeWindow();
    QVERIFY2(window, "the Practice window was never shown");
    SessionDialog *dialog = openDialog(*window);
    QVERIFY(dialog);
    auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("sessions"));
    // Its length cannot be read, so the list says so instead of a time.
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("length unknown"));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(window->findChild<QLabel *>(QStringLiteral("sessionNotice"))->isVisible());
    QVERIFY(labelText(window.get(), "sessionNotice").contains(QStringLiteral("header")));
    // A failed open leaves the window listening rather than looking back.
    QVERIFY(!window->isLookingBack());
    QVERIFY(window->isListening());
}

QTEST_MAIN(TestSessionReview)
#include "sessionreview_test.moc"
