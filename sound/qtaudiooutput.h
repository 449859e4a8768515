// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundoutput.h"

#include <QBuffer>
#include <QObject>

#include <memory>

class QAudioSink;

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

    void play(std::vector<float> samples, std::function<void(const QString &)> failed) override;
    void stop() override;

private:
    std::unique_ptr<QAudioSink> m_sink;
    QByteArray m_bytes;
    QBuffer m_buffer;
};
