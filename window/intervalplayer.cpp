// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/intervalplayer.h"

#include "calc/cents.h"
#include "calc/insight.h"
#include "sound/player.h"
#include "synth/tones.h"

#include <cmath>

namespace {

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// The equal-tempered interval that the words name: 2 to the power of its
// semitones / 12.
double equalTemperedRatio(const calc::Answer &answer)
{
    return std::exp2(calc::nearestStep(answer.cents) / 12.0);
}

} // namespace

IntervalPlayer::IntervalPlayer(QObject *parent)
    : QObject(parent)
    , m_player(new Player(this))
{
    connect(m_player, &Player::failed, this, &IntervalPlayer::failed);
}

QString IntervalPlayer::whyNotPlayed(const calc::Answer &answer)
{
    return fromStd(synth::reasonNotToPlay(answer.ratio, synth::kSa));
}

QString IntervalPlayer::whyNotPlayedAgainstEqualTemperament(const calc::Answer &answer)
{
    return fromStd(synth::reasonNotToPlayAgainstEqualTemperament(
        answer.ratio, equalTemperedRatio(answer), synth::kSa));
}

QString IntervalPlayer::description(const calc::Answer &answer)
{
    if (QString whyNot = whyNotPlayed(answer); !whyNot.isEmpty())
        return whyNot;
    const QString plays = tr("Ctrl+P plays it from Sa, middle C (%1 Hz)").arg(synth::kSa);
    const QString whyNotAgainst = whyNotPlayedAgainstEqualTemperament(answer);
    return whyNotAgainst.isEmpty() ? plays : plays + QLatin1Char('\n') + whyNotAgainst;
}

void IntervalPlayer::play(const calc::Answer &answer)
{
    start(synth::playInterval(answer.ratio, synth::kSa, Player::kSampleRate));
}

void IntervalPlayer::playAgainstEqualTemperament(const calc::Answer &answer)
{
    start(synth::playAgainstEqualTemperament(answer.ratio, equalTemperedRatio(answer), synth::kSa,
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
