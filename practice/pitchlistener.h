// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Listens to the microphone and reads the musician's pitch. The sound
// library's thread puts the samples into a ring (SampleRing), each piece
// stamped with when it was heard; a worker thread of this class takes them
// out, takes the program's own sound out of them (what it played, from
// PlayedSound, at the same moments), reads the pitch of what is left
// (echo::VoiceTracker) and hands the readings to the Qt thread in batches,
// by queued signals, about 25 times a second, with the microphone's level
// ten times a second. The Qt thread never waits for either: it starts and
// stops the input, and hears of failures, which it answers by trying again
// every second, so that listening resumes when a sound server comes back.
// While a session is recorded, the worker also copies each piece of sound
// it takes, as it came, into the session's HeardCopy, without waiting.
// Sound that does not come within 2.5 s of a start, or stops coming for as
// long, is a failure too: a server that hangs keeps its stream and sends
// nothing.

#include "pitch/tracker.h"
#include "session/heardcopy.h"
#include "sound/samplering.h"
#include "sound/soundinput.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class PlayedSound;

// What the microphone heard lately, a tenth of a second of it.
struct InputLevel {
    double meanSquare = 0.0; // the loudest hundredth of a second
    // Whether a musician was there but too weak beside the program's own
    // sound to be read, for most of it.
    bool drowned = false;
};

class PitchListener : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSampleRate = 48000;

    // Makes the input afresh for each start(); may give none (no plugin).
    using MakeInput = std::function<std::unique_ptr<SoundInput>()>;

    // `played` is what the program plays, to be taken out of what is
    // heard; none where nothing is played (or it is not known).
    PitchListener(MakeInput makeInput, const PlayedSound *played, QObject *parent = nullptr);
    // Stops listening.
    ~PitchListener() override;
    PitchListener(const PitchListener &) = delete;
    PitchListener &operator=(const PitchListener &) = delete;

    // Listens until stop(), through failures.
    void start();
    // Lets the microphone go at once.
    void stop();
    bool isOn() const { return m_on; }
    // The microphone to record, by the server's name for it: the server's
    // default where empty, or where there is none of that name. Taken at
    // the next start.
    void setMicrophone(const std::string &name) { m_microphone = name; }
    // Copies the sound heard from now on into `copy`, as it came (before
    // the program's own sound is taken out); none stops copying.
    void copyTo(std::shared_ptr<session::HeardCopy> copy) { m_copy.store(std::move(copy)); }

signals:
    // Readings of the sound, oldest first; their times count seconds of
    // sound from start(), each later than the last, across breaks too.
    void heard(const QList<pitch::Reading> &readings);
    // The microphone's level, ten times a second while sound comes.
    void level(InputLevel level);
    // Sound comes in: after start(), and again after a failure.
    void listening();
    // Listening stopped or could not begin; it is tried again every second.
    void failed(ListenFailure failure);
    // The server's microphones, and which is recorded: at each start, and as
    // they come and go.
    void found(const Microphones &microphones);

private:
    void startInput();
    void inputFailed(ListenFailure failure);
    void samplesCame(std::uint64_t epoch);
    // Every quarter second while the input runs: has sound come lately?
    void watch();
    void work();

    MakeInput m_makeInput;
    const PlayedSound *m_played;
    std::string m_microphone;
    // The ring the input writes into: made before the input and gone after
    // it, whatever the order of stopping.
    SampleRing m_ring;
    std::unique_ptr<SoundInput> m_input;
    bool m_on = false;
    bool m_listening = false;
    QTimer m_retry;
    QTimer m_watch;
    QElapsedTimer m_quiet;          // since sound last came, or the input started
    std::uint64_t m_lastChunks = 0; // of m_chunks, when last watched

    std::thread m_worker;
    std::atomic<bool> m_stopping{false};
    // Bumped at each start of the input: the worker then starts afresh, as
    // the sound before and after a break is not one sound.
    std::atomic<std::uint64_t> m_epoch{0};
    // Where the worker copies the sound to, if anywhere: the worker holds a
    // copy of its own while it writes, so that it may be let go of here.
    std::atomic<std::shared_ptr<session::HeardCopy>> m_copy;
    // Pieces of sound the worker has taken from the ring, ever.
    std::atomic<std::uint64_t> m_chunks{0};
};

Q_DECLARE_METATYPE(pitch::Reading)
Q_DECLARE_METATYPE(InputLevel)
Q_DECLARE_METATYPE(Microphones)
