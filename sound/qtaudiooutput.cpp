// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/qtaudiooutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

QtAudioOutput::QtAudioOutput() = default;

QtAudioOutput::~QtAudioOutput() { stop(); }

void QtAudioOutput::play(std::vector<float> samples, std::function<void(const QString &)> failed)
{
    stop();
    const auto noOutput = [this, failed] {
        stop();
        failed(tr("No sound output found"));
    };
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (device.isNull() || !device.isFormatSupported(format)) {
        // Reported from the event loop, as a failure of a started sink is.
        QTimer::singleShot(0, this, noOutput);
        return;
    }

    m_bytes = QByteArray(reinterpret_cast<const char *>(samples.data()),
                         static_cast<qsizetype>(samples.size() * sizeof(float)));
    m_buffer.setData(m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    // The sink's own buffer size: with a smaller one, Qt 6.4's PulseAudio
    // sink never starts writing.
    // Played to the end, the sink goes idle and is left so: the server still
    // plays what it holds. The next play() or stop() ends it.
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this, noOutput] {
        if (m_sink && m_sink->error() != QAudio::NoError &&
            m_sink->error() != QAudio::UnderrunError)
            noOutput();
    });
    m_sink->start(&m_buffer);
    if (m_sink && m_sink->error() != QAudio::NoError)
        QTimer::singleShot(0, this, noOutput);
}

void QtAudioOutput::stop()
{
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->reset();
        m_sink.reset();
    }
    m_buffer.close();
}
