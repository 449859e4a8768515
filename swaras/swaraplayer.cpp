// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "swaras/swaraplayer.h"

#include "sound/player.h"
#include "synth/tones.h"

#include <memory>

// The player is a child of this object and goes with it; its failures pass straight on through a
// signal-to-signal connection.
SwaraPlayer::SwaraPlayer(QObject *parent)
    : QObject(parent)
    , m_player(new Player(this))
{
    m_player->setObjectName(QStringLiteral("swaraPlayer"));
    connect(m_player, &Player::failed, this, &SwaraPlayer::failed);
}

void SwaraPlayer::playSwara(double ratio, double sa)
{
    // Rendered at the player's rate, so the pitch heard is the one computed.
    play(synth::playInterval(static_cast<float>(ratio), sa, Player::kSampleRate));
}

void SwaraPlayer::playPhrase(const std::vector<double> &ratios, double sa, int pace)
{
    // The pace becomes seconds per swara: 60 a minute gives 1 s each, 120 gives 0.5 s.
    play(synth::playSequence(ratios, sa, 60.0 / pace, Player::kSampleRate));
}

void SwaraPlayer::play(synth::Sound sound)
{
    // No samples means the synthesis refused, and its reason is the musician's message.
    if (sound.samples.empty()) {
        m_player->stop(); // what sounded belongs to an earlier play
        emit failed(QString::fromStdString(sound.reason));
        return;
    }
    // The samples are moved into the shared vector, not copied.
    m_player->play(std::make_shared<const std::vector<float>>(std::move(sound.samples)));
}

void SwaraPlayer::stop() { m_player->stop(); }
