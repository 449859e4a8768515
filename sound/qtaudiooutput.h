// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundoutput.h"

#include <QAudio>
#include <QObject>
#include <QTimer>

class QAudioSink;
class QIODevice;

// Plays through Qt Multimedia's QAudioSink, which goes to the desktop's sound
// server (PulseAudio, or PipeWire's PulseAudio service). A sink, and so the
// server's stream, lives only while a sound plays: it is let go once the
// server has played the last sample, so the device can idle.
class QtAudioOutput : public QObject, public SoundOutput
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SoundOutput_iid)
    Q_INTERFACES(SoundOutput)

public:
    QtAudioOutput();
    ~QtAudioOutput() override;

    void play(std::vector<float> samples, int sampleRate,
              std::function<void(const QString &)> failed) override;
    void stop() override;

private:
    // Writes as much of the sound as the sink takes now.
    void feed();
    void sinkStateChanged(QAudio::State state);
    // Tells `m_failed` from the event loop, unless another play or a stop
    // comes first.
    void fail(const QString &message);
    // Lets go of the sink and the server's stream.
    void release();

    QAudioSink *m_sink = nullptr;
    QIODevice *m_device = nullptr; // the sink's, while it plays
    QByteArray m_bytes;
    qsizetype m_written = 0;
    bool m_started = false; // the server took the stream
    QTimer m_feeder;
    std::function<void(const QString &)> m_failed;
    // Bumped by every play() and stop(), so that nothing of an earlier play
    // reaches the caller.
    quint64 m_play = 0;
};
