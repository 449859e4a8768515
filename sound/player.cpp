// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/player.h"

#include "sound/soundfactory.h"
#include "sound/soundplugin.h"

Player::Player(QObject *parent)
    : QObject(parent)
{}

Player::~Player() = default;

void Player::setOutput(std::unique_ptr<SoundOutput> output)
{
    stop();
    m_output = std::move(output);
}

void Player::play(SoundOutput::Samples samples)
{
    if (!m_output) {
        if (const SoundFactory *factory = soundFactory())
            m_output = factory->newOutput();
    }
    if (!m_output) {
        emit failed(soundFailureWords(SoundFailure::NoOutput));
        return;
    }
    // The output tells only this play's failure, and nothing once it is
    // stopped, replaced or gone: it is this player's own, and goes with it.
    m_output->play(std::move(samples), kSampleRate,
                   [this](SoundFailure failure) { emit failed(soundFailureWords(failure)); });
}

void Player::stop()
{
    if (m_output)
        m_output->stop();
}
