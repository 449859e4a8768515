// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/intervalplayer.h"

#include "calc/cents.h"
#include "calc/insight.h"
#include "sound/player.h"
#include "synth/tones.h"

#include <cmath>

namespace {

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

} // namespace

IntervalPlayer::IntervalPlayer(QObject *parent)
    : QObject(parent)
    , m_player(new Player(this))
{
    connect(m_player, &Player::failed, this, &IntervalPlayer::failed);
}

QString IntervalPlayer::description(const calc::Answer &answer)
{
    const std::string whyNot = synth::reasonNotToPlay(answer.ratio, synth::kSa);
    if (!whyNot.empty())
        return fromStd(whyNot);
    return tr("Ctrl+P plays it from Sa, middle C (%1 Hz)").arg(synth::kSa);
}

void IntervalPlayer::play(const calc::Answer &answer)
{
    start(synth::playInterval(answer.ratio, synth::kSa, Player::kSampleRate));
}

void IntervalPlayer::playAgainstEqualTemperament(const calc::Answer &answer)
{
    const double equalTempered = std::exp2(calc::nearestStep(answer.cents) / 12.0);
    start(synth::playAgainstEqualTemperament(answer.ratio, equalTempered, synth::kSa,
                                             Player::kSampleRate));
}

void IntervalPlayer::start(synth::Sound sound)
{
    if (sound.samples.empty()) {
        m_player->stop(); // what sounded belongs to an earlier Play
        emit failed(fromStd(sound.reason));
        return;
    }
    m_player->play(std::move(sound.samples));
}

void IntervalPlayer::stop() { m_player->stop(); }
