// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/intervalplayer.h"

#include "calc/cents.h"
#include "calc/insight.h"
#include "sa/samodel.h"
#include "sound/player.h"
#include "synth/tones.h"

#include <QStringList>

#include <cmath>
#include <utility>

namespace {

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// The equal-tempered interval that the words name: 2 to the power of its
// semitones / 12.
double equalTemperedRatio(const calc::Answer &answer)
{
    // The answer's cents rounded to a whole number of semitones, made back into a ratio: with 7
    // steps, 2^(7/12) ≈ 1.4983, next to 3/2 = 1.5.
    return std::exp2(calc::nearestStep(answer.cents) / 12.0);
}

} // namespace

IntervalPlayer::IntervalPlayer(const SaModel *sa, QObject *parent, const QString &playerName)
    : QObject(parent)
    , m_sa(sa)
    , m_player(new Player(this))
{
    m_player->setObjectName(playerName);
    connect(m_player, &Player::failed, this, &IntervalPlayer::failed);
    connect(sa, &SaModel::changed, this, &IntervalPlayer::stop); // it sounds from the old Sa
}

// Both reasons are asked against the same Sa. The two flags are set on their own, but when the
// interval cannot be played at all, only that reason goes into the words.
IntervalPlayer::Offer IntervalPlayer::offer(const calc::Answer &answer) const
{
    const double sa = m_sa->frequency();
    const QString whyNot = fromStd(synth::reasonNotToPlay(answer.ratio, sa));
    const QString whyNotAgainst = fromStd(synth::reasonNotToPlayAgainstEqualTemperament(
        answer.ratio, equalTemperedRatio(answer), sa));
    QStringList lines;
    if (!whyNot.isEmpty()) {
        lines.append(whyNot);
    } else {
        lines.append(tr("Ctrl+P plays it from Sa, %1").arg(m_sa->describe()));
        if (!whyNotAgainst.isEmpty())
            lines.append(whyNotAgainst);
    }
    return {whyNot.isEmpty(), whyNotAgainst.isEmpty(), lines.join(QLatin1Char('\n'))};
}

void IntervalPlayer::play(const calc::Answer &answer)
{
    const double sa = m_sa->frequency();
    // The lambda holds references to `answer` and `sa`. This works because start() calls it before
    // returning and does not keep it.
    start({SoundId::Kind::Interval, static_cast<double>(answer.ratio), 0.0, sa},
          [&] { return synth::playInterval(answer.ratio, sa, Player::kSampleRate); });
}

void IntervalPlayer::playAgainstEqualTemperament(const calc::Answer &answer)
{
    const double sa = m_sa->frequency();
    // It is worked out once and used both in the id and in the sound, so a repeat compares equal
    // to what was made.
    const double tempered = equalTemperedRatio(answer);
    start({SoundId::Kind::AgainstEqualTemperament, static_cast<double>(answer.ratio), tempered, sa},
          [&] {
              return synth::playAgainstEqualTemperament(answer.ratio, tempered, sa,
                                                        Player::kSampleRate);
          });
}

void IntervalPlayer::playSa()
{
    constexpr double kSeconds = 2.0;
    const double sa = m_sa->frequency();
    // Sa alone has a fixed ratio of 1 and a tempered ratio of 0. Because of this, its id changes
    // only with Sa, so repeated presses reuse one sound.
    start({SoundId::Kind::Sa, 1.0, 0.0, sa},
          [&] { return synth::playTone(sa, kSeconds, Player::kSampleRate); });
}

void IntervalPlayer::start(const SoundId &id, const std::function<synth::Sound()> &make)
{
    // The first play always makes a sound. After that, a sound is made only when any of the kind,
    // ratios or Sa differ, since the defaulted == compares all four.
    if (!m_made || !(id == m_madeFor)) {
        synth::Sound sound = make();
        if (sound.samples.empty()) {
            // It returns before the cache is touched, so the sound made last stays paired with its
            // own id.
            m_player->stop(); // what sounded belongs to an earlier Play
            emit failed(fromStd(sound.reason));
            return;
        }
        // The samples are moved into a shared read-only vector. Each replay then hands the player
        // the same block instead of a new copy.
        m_made = std::make_shared<const std::vector<float>>(std::move(sound.samples));
        m_madeFor = id;
    }
    m_player->play(m_made);
}

// Also connected to SaModel::changed, so a new Sa silences what sounds.
void IntervalPlayer::stop() { m_player->stop(); }
