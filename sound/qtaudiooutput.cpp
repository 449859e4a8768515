// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/qtaudiooutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>

QtAudioOutput::QtAudioOutput()
{
    // Tops the server's buffer up well before it runs dry.
    m_feeder.setInterval(10);
    m_feeder.setTimerType(Qt::PreciseTimer);
    connect(&m_feeder, &QTimer::timeout, this, &QtAudioOutput::feed);
}

QtAudioOutput::~QtAudioOutput() { stop(); }

void QtAudioOutput::play(std::vector<float> samples, int sampleRate,
                         std::function<void(const QString &)> failed)
{
    stop();
    const auto noOutput = [this, failed] {
        stop();
        failed(tr("No sound output found"));
    };
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (device.isNull() || !device.isFormatSupported(format)) {
        // Reported from the event loop, as a failure of a started sink is.
        QTimer::singleShot(0, this, noOutput);
        return;
    }

    m_bytes = QByteArray(reinterpret_cast<const char *>(samples.data()),
                         static_cast<qsizetype>(samples.size() * sizeof(float)));
    m_written = 0;
    m_sink = std::make_unique<QAudioSink>(device, format);
    // Played to the end, the sink runs dry and goes idle, and is left so: the
    // server still plays what it holds. The next play() or stop() ends it.
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this, noOutput] {
        if (m_sink && m_sink->error() != QAudio::NoError &&
            m_sink->error() != QAudio::UnderrunError)
            noOutput();
    });
    // Pushed, not pulled: Qt 6.4's sink pulls one 20 ms period at a time, so
    // the server's prebuffer (about 125 ms) would fill only after several
    // periods; pushing fills it at once, and the sound starts that much sooner.
    m_device = m_sink->start();
    if (!m_device || m_sink->error() != QAudio::NoError) {
        QTimer::singleShot(0, this, noOutput);
        return;
    }
    feed();
    m_feeder.start();
}

void QtAudioOutput::feed()
{
    if (!m_sink || !m_device)
        return;
    constexpr qsizetype kFrame = sizeof(float);
    const qsizetype room = m_sink->bytesFree() / kFrame * kFrame;
    const qsizetype length = std::min(room, m_bytes.size() - m_written);
    if (length > 0)
        m_written += std::max<qint64>(0, m_device->write(m_bytes.constData() + m_written, length));
    if (m_written >= m_bytes.size())
        m_feeder.stop();
}

void QtAudioOutput::stop()
{
    m_feeder.stop();
    m_device = nullptr;
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->reset();
        m_sink.reset();
    }
}
