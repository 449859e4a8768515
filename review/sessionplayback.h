// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A kept session played back: its recording through a stream of the sound
// plugin's (StreamPlayer, loaded at the first play), from any point, paused
// and sought; and the position played, told about 25 times a second, which
// the trace and the figures follow. Where the sound cannot play (no
// recording beside the readings, no sound server), the position runs on a
// clock of its own, so that the readings still go by, and that is told.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class StreamOutput;
class StreamPlayer;
enum class SoundFailure;

namespace recording {
class RecordingSource;
}

class SessionPlayback : public QObject
{
    Q_OBJECT

public:
    explicit SessionPlayback(QObject *parent = nullptr);
    ~SessionPlayback() override;
    SessionPlayback(const SessionPlayback &) = delete;
    SessionPlayback &operator=(const SessionPlayback &) = delete;

    // What plays from now on: `recording` (a FLAC; empty where there is
    // none), `seconds` long, paused at its start.
    void load(const QString &recording, double seconds);
    // Stops, and lets the stream and the file go.
    void unload();

    double position() const { return m_position; }
    double length() const { return m_length; }
    bool isPlaying() const { return m_playing; }
    void play();
    void pause();
    void toggle();
    // Plays on (or stays paused) from `time`, within the session.
    void seek(double time);

    // Plays through `output` from now on instead of the plugin's (for tests).
    void setOutput(std::unique_ptr<StreamOutput> output);

signals:
    void moved(double position);
    void playingChanged(bool playing);
    // Why the sound is not heard; the position goes on all the same.
    void told(const QString &words);

private:
    void startSound();
    void stopSound();
    void tick();
    void soundFailed(SoundFailure failure);

    StreamPlayer *m_player;
    std::shared_ptr<recording::RecordingSource> m_source;
    QTimer m_ticks;
    // Without sound, the position since `m_clockFrom`.
    QElapsedTimer m_clock;
    double m_clockFrom = 0.0;
    QString m_recording;
    double m_length = 0.0;
    double m_position = 0.0;
    bool m_playing = false;
    bool m_silent = false; // the sound could not play: the clock runs instead
};
