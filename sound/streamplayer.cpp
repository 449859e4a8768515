// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/streamplayer.h"

#include "sound/soundfactory.h"
#include "sound/soundplugin.h"

#include <QMetaObject>

StreamPlayer::StreamPlayer(QObject *parent)
    : QObject(parent)
{}

StreamPlayer::~StreamPlayer() = default;

void StreamPlayer::setOutput(std::unique_ptr<StreamOutput> output)
{
    stop();
    m_output = std::move(output);
}

void StreamPlayer::start(std::shared_ptr<SampleSource> source)
{
    const quint64 generation = ++m_generation;
    if (!m_output) {
        if (const SoundFactory *factory = soundFactory())
            m_output = factory->newStream();
    }
    if (!m_output) {
        // Told as an output would tell it: after start() has returned, and
        // not after a stop() or another start().
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation)
                    emit failed(SoundFailure::NoOutput);
            },
            Qt::QueuedConnection);
        return;
    }
    // The output tells only this start's failure, and nothing once it is
    // stopped, restarted or gone: it is this player's own, and goes with it.
    m_output->start(std::move(source), kSampleRate,
                    [this](SoundFailure failure) { emit failed(failure); });
}

void StreamPlayer::stop()
{
    ++m_generation;
    if (m_output)
        m_output->stop();
}
