// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundoutput.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QAudioSink;
class QIODevice;

// Plays through Qt Multimedia's QAudioSink, which goes to the desktop's sound
// server (PulseAudio, or PipeWire's PulseAudio service).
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

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_device = nullptr; // the sink's, while it plays
    QByteArray m_bytes;
    qsizetype m_written = 0;
    QTimer m_feeder;
};
