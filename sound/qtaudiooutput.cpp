// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/qtaudiooutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

namespace {

// What the server holds ahead of what it plays. A key press should be heard
// within a few tens of milliseconds; left to itself the server may choose a
// buffer of a second or more (PipeWire's PulseAudio service does), and the
// first sound then waits for it to fill. The feeder tops it up every 10 ms.
constexpr qint64 kBufferMicroseconds = 40'000;

} // namespace

QtAudioOutput::QtAudioOutput()
{
    m_feeder.setInterval(10);
    m_feeder.setTimerType(Qt::PreciseTimer);
    connect(&m_feeder, &QTimer::timeout, this, &QtAudioOutput::feed);
}

QtAudioOutput::~QtAudioOutput()
{
    ++m_play;
    // No event loop may run again, so the sink goes at once (the program is
    // ending, and nothing of ours runs any more).
    m_feeder.stop();
    delete m_sink;
}

void QtAudioOutput::play(std::vector<float> samples, int sampleRate,
                         std::function<void(const QString &)> failed)
{
    stop();
    m_failed = std::move(failed);
    // Asked anew at every play: a server that was not there at the last one
    // may be there now, and the default output may have changed.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (device.isNull() || !device.isFormatSupported(format)) {
        fail(tr("No sound output found"));
        return;
    }

    m_bytes = QByteArray(reinterpret_cast<const char *>(samples.data()),
                         static_cast<qsizetype>(samples.size() * sizeof(float)));
    m_written = 0;
    m_started = false;
    m_sink = new QAudioSink(device, format, this);
    m_sink->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
    // The sink's signals may come from the sound server's thread; queued, they
    // reach this object when the sink has returned to the event loop.
    connect(m_sink, &QAudioSink::stateChanged, this, &QtAudioOutput::sinkStateChanged,
            Qt::QueuedConnection);
    // Pushed, not pulled: Qt 6.4's sink pulls one 20 ms period at a time, so
    // the server's prebuffer would fill only after several periods; pushing
    // fills it at once, and the sound starts that much sooner.
    m_device = m_sink->start();
    if (!m_device || m_sink->error() != QAudio::NoError) {
        fail(tr("No sound output found"));
        release();
        return;
    }
    m_started = true;
    feed();
    m_feeder.start();
}

void QtAudioOutput::sinkStateChanged(QAudio::State state)
{
    if (!m_sink)
        return;
    const QAudio::Error error = m_sink->error();
    if (error != QAudio::NoError && error != QAudio::UnderrunError) {
        // The server went away, or refused the stream.
        fail(m_started && m_written > 0 ? tr("The sound was cut off: the sound server went away")
                                        : tr("No sound output found"));
        release();
        return;
    }
    // In push mode the sink goes idle when the server has played all that it
    // was given: with the whole sound written, that is its end.
    if (state == QAudio::IdleState && m_written >= m_bytes.size())
        release();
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

void QtAudioOutput::fail(const QString &message)
{
    QTimer::singleShot(0, this, [this, play = m_play, failed = m_failed, message] {
        if (play == m_play && failed)
            failed(message);
    });
}

void QtAudioOutput::stop()
{
    ++m_play;
    release();
}

void QtAudioOutput::release()
{
    m_feeder.stop();
    m_device = nullptr;
    if (!m_sink)
        return;
    QAudioSink *sink = std::exchange(m_sink, nullptr);
    sink->disconnect(this);
    sink->stop(); // ends the server's stream now
    // Deleted from the event loop: this may run in the middle of the sink's
    // own signal. Qt 6.4's PulseAudio sink spins a nested event loop in its
    // destructor; by then nothing of ours refers to it, and whatever that
    // loop runs (a new play, a stop) works on this object's new state.
    sink->deleteLater();
}
