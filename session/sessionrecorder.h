// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A practice session recorded, from the Qt thread: the Practice window
// switches it on and off and hands it each reading as it shows it; the rest
// happens here and off this thread. On start() it makes the session's files
// in the sessions' folder, gives the listener a HeardCopy to copy the
// microphone's sound into (the `tap` it was made with), and starts a
// SessionWriter; each reading becomes a CSV row for the writer. stop() takes
// the copy back from the listener and lets the readings of the last sound
// copied come (half a second at most) before the writer closes the files,
// so that the readings cover the sound; stopNow(), for a listener already
// stopped, closes them at once. Either way the writer closes them on its
// own thread, and kept() tells when it has: this thread never waits for the
// disk but to make a session's files. A fault of the writer's ends the
// session and is told (failed()), and nothing else is touched.

#include "pitch/tracker.h"
#include "session/heardcopy.h"
#include "words/heardwords.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace session {

class SessionWriter;
struct WriteFault;

// "Recording, 1 min 05 s": how long a session has been recorded.
QString recordingWords(double seconds);

class SessionRecorder : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRate = 48000;

    // Hands the listener what to copy its sound into, or nothing, to stop.
    using Tap = std::function<void(std::shared_ptr<HeardCopy>)>;

    explicit SessionRecorder(Tap tap, QObject *parent = nullptr);
    // Closes the files at once.
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder &) = delete;
    SessionRecorder &operator=(const SessionRecorder &) = delete;
    SessionRecorder(SessionRecorder &&) = delete;
    SessionRecorder &operator=(SessionRecorder &&) = delete;

    // Starts a session in `folder` (made if need be), named for now; false
    // where its files cannot be made, which failed() tells.
    bool start(const QString &folder);
    // Ends the session once the readings of its sound have come.
    void stop();
    // Ends it at once: no more readings will come.
    void stopNow();
    bool isRecording() const { return m_recording; }

    // A reading as the window took it, and what its readout showed then, from
    // Sa at `sa` Hz with swaras measured as `measure` against `targets`.
    void heard(const pitch::Reading &reading, std::optional<double> shown, double sa,
               SwaraMeasure measure, const QList<PracticeTarget> &targets);

signals:
    // Seconds of sound recorded, at each whole second.
    void recorded(double seconds);
    // Both files closed: the session's stem (its files' name).
    void kept(const QString &stem);
    // Recording could not start, or stopped on a fault: why, in words.
    void failed(const QString &words);

private:
    void finish();
    // Every few hundredths of a second while a session's files close.
    void watchClosing();
    void writeFailed(unsigned generation, const WriteFault &fault);
    QString faultWords(const WriteFault &fault) const;

    Tap m_tap;
    std::shared_ptr<HeardCopy> m_copy;
    std::unique_ptr<SessionWriter> m_writer;
    QString m_stem;
    bool m_recording = false;
    double m_lastTime = 0.0;   // of the last reading kept, on the copy's clock
    int m_wholeSeconds = -1;   // told last by recorded()
    unsigned m_generation = 0; // of the session, so that an old one's fault is not told
    QTimer m_ending;           // the readings' deadline after stop()
    // The session whose files are being closed, and its name.
    std::unique_ptr<SessionWriter> m_closing;
    QString m_closingStem;
    QTimer m_closingWatch;
};

} // namespace session
