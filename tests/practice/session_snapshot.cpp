// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// Shows the real Practice window looking back at a kept session, and saves
// what the screen shows: a minute of Bhupali sung at Sa C#3 (Ga a little
// sharp, Re flat once), kept as the Record switch keeps it, opened by
// Ctrl+O and Enter, and played on to 0:25 with Ctrl+Right.
//   session_snapshot OUTPUT.png
#include "practice/practicewindow.h"
#include "raga/names.h"
#include "raga/scale.h"
#include "session/sessionfolder.h"
#include "session/sessionrow.h"
#include "sound/soundinput.h"
#include "sound/streamoutput.h"
#include "tests/window/configfolder.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Sa in hertz that every note's cents are counted from; the same figure goes into each CSV row and
// into setSa, so the live Sa and the kept session's Sa agree.
constexpr double kSa = 138.5913;
// Samples per second of the recording; a reading is kept every kRate / 100 = 480 samples, that is
// every 10 ms.
constexpr int kRate = 48000;

// Microphone for the window whose start and stop do nothing, so the window opens without any sound
// device.
class SilentInput : public SoundInput
{
public:
    void start(int /*rate*/, const std::string & /*name*/, SampleRing & /*ring*/,
               Callbacks /*callbacks*/) override
    {}
    void stop() override {}
};

// Playback output that takes the session's sample source and drops it, so nothing is ever rendered
// or heard.
class SilentStream : public StreamOutput
{
public:
    void start(std::shared_ptr<SampleSource> /*source*/, int /*rate*/, Failed /*failed*/) override
    {}
    void stop() override {}
};

// Cents from Sa, seconds, the vibrato's cents either way; a breath where
// the cents are NaN.
struct Note {
    double cents;
    double seconds;
    double vibrato;
};

// Twenty-five notes and breaths lasting 51.9 s in all; every length is a whole number of
// hundredths, so each note starts on the 10 ms reading grid.
std::vector<Note> phrase()
{
    // NaN marks a breath because it can only be found with std::isnan, never by comparing to a
    // real cents value.
    const double breath = std::nan("");
    return {
        {0.0, 3.0, 4},    {203.9, 2.0, 6},  {394.0, 3.0, 10}, {breath, 0.8, 0}, {702.0, 2.5, 5},
        {884.4, 2.0, 8},  {1200.0, 3.5, 4}, {breath, 1.0, 0}, {884.4, 1.5, 8},  {702.0, 2.0, 6},
        {392.0, 3.0, 12}, {192.0, 2.0, 8},  {breath, 0.8, 0}, {203.9, 1.5, 5},  {388.0, 2.5, 10},
        {702.0, 3.0, 5},  {breath, 0.8, 0}, {1200.0, 2.0, 4}, {884.4, 1.5, 6},  {702.0, 2.0, 5},
        {390.0, 2.0, 14}, {203.9, 1.5, 6},  {0.0, 4.0, 3},    {breath, 1.0, 0}, {0.0, 3.0, 3}};
}

// Builds the readings and the sound from one note list, then writes stem.csv and stem.flac;
// returns false if either file cannot be opened.
bool writeSession(const QString &stem)
{
    // The scale's usual swaras become the practice targets that each row is measured against.
    const raga::Scale bhupali = raga::scaleOf(*raga::findChoice("bhupali"));
    const QList<PracticeTarget> targets = practiceTargets(raga::swaraSet(bhupali, bhupali.usual));
    std::string text = session::csvHeader();
    std::vector<float> sound;
    // time is the start of the current note in seconds; phase runs on across notes and breaths so
    // the waveform never jumps.
    double time = 0.0;
    double phase = 0.0;
    for (const Note &note : phrase()) {
        // The length is truncated to whole samples, e.g. a 0.8 s breath is 38400 samples.
        const auto samples = static_cast<std::size_t>(note.seconds * kRate);
        for (std::size_t i = 0; i < samples; ++i) {
            const double at = static_cast<double>(i) / kRate;
            double level = 0.0;
            if (!std::isnan(note.cents)) {
                // A sung note's glide into place, and its vibrato.
                const double cents = note.cents - 25.0 * std::max(0.0, 1.0 - at / 0.08) +
                                     note.vibrato * std::sin(2 * std::numbers::pi * 5.5 * at);
                // Phase steps by 2π·f/rate each sample; for Pa at 702 cents f is about 138.59 ×
                // 1.5 ≈ 207.9 Hz.
                phase += 2 * std::numbers::pi * kSa * std::exp2(cents / 1200.0) / kRate;
                // Fades in and out over 30 ms at each end with a peak of 0.2; at 15 ms the level
                // is 0.1.
                level = 0.2 * std::min(1.0, std::min(at, note.seconds - at) / 0.03);
            }
            // Three harmonics weighted 1, 0.6 and 0.3 can add up to at most 1.9, so the peak stays
            // under 0.2 × 1.9 = 0.38.
            sound.push_back(static_cast<float>(
                level * (std::sin(phase) + 0.6 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase))));
            // Counting over the whole sound, not within the note, makes the first sample produce a
            // row and then every 480th after it.
            if ((sound.size() - 1) % (kRate / 100) != 0)
                continue;
            // A breath row keeps the reading as constructed, with only its time set.
            pitch::Reading reading;
            reading.time = time + at;
            if (!std::isnan(note.cents)) {
                // The reading leaves out the glide but keeps the vibrato, so the trace wavers
                // around the note rather than sliding into it.
                const double cents =
                    note.cents + note.vibrato * std::sin(2 * std::numbers::pi * 5.5 * at);
                // The first 50 ms of each note is kept unpitched with frequency 0.
                reading.pitched = at > 0.05;
                reading.frequency = reading.pitched ? kSa * std::exp2(cents / 1200.0) : 0.0;
                // steady is the note's own pitch without vibrato; it is what the row shows as the
                // held pitch.
                reading.steady = kSa * std::exp2(note.cents / 1200.0);
            }
            const std::optional<double> shown =
                reading.pitched ? std::optional<double>(reading.steady) : std::nullopt;
            text += session::csvLine(session::sessionRow(reading.time, reading, shown, kSa,
                                                         SwaraMeasure::Just, targets));
        }
        time += note.seconds;
    }
    // The CSV is written before the FLAC is opened, so a FLAC failure still leaves the CSV behind.
    QFile csv(stem + QStringLiteral(".csv"));
    if (!csv.open(QIODevice::WriteOnly))
        return false;
    csv.write(text.data(), static_cast<qint64>(text.size()));
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    // Mono 24-bit FLAC; with one channel the sample count equals the frame count passed to
    // sf_writef_float.
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    SNDFILE *flac =
        sf_open(QFile::encodeName(stem + QStringLiteral(".flac")).constData(), SFM_WRITE, &info);
    if (flac == nullptr)
        return false;
    sf_writef_float(flac, sound.data(), static_cast<sf_count_t>(sound.size()));
    sf_close(flac);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: session_snapshot OUTPUT.png");
        return 2;
    }
    const ConfigFolder config;
    const QTemporaryDir data;
    // Set before sessionFolder() is asked, so the session folder is looked up under the temporary
    // directory that is removed when data goes out of scope.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString folder = session::sessionFolder();
    if (!QDir().mkpath(folder) ||
        !writeSession(QDir(folder).filePath(QStringLiteral("2026-12-15_07-12-30")))) {
        qWarning("session_snapshot: the session could not be written in %s", qPrintable(folder));
        return 1;
    }
    // The factory returns a new silent input whenever the window asks for a microphone.
    PracticeWindow window([] { return std::make_unique<SilentInput>(); }, nullptr);
    window.setSessionOutput(std::make_unique<SilentStream>());
    window.setSa(kSa, QStringLiteral("C\u266f3 (kali 1, 138.59 Hz)"));
    window.resize(1180, 760);
    window.show();
    window.activateWindow();
    // Keyboard shortcuts go to the active window, so Ctrl+O is sent only after the window is
    // active.
    if (!QTest::qWaitForWindowActive(&window)) {
        qWarning("session_snapshot: the Practice window was never shown");
        return 1;
    }
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTest::qWait(300);
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("sessions"));
    if (list == nullptr) {
        qWarning("session_snapshot: Ctrl+O showed no sessions");
        return 1;
    }
    // The folder holds a single session, so Return opens that one.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::qWait(300);
    if (!window.isLookingBack()) {
        qWarning("session_snapshot: the session was not opened");
        return 1;
    }
    // Five Ctrl+Right presses; the half-second wait after them lets the window repaint before the
    // grab.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
    QTest::qWait(500);
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    // Exits 0 only if the picture was saved to the path given.
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
