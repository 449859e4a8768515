// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/intervalplayer.h"

#include "calc/cents.h"
#include "calc/insight.h"
#include "sa/pitch.h"
#include "sa/sasettings.h"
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
    return std::exp2(calc::nearestStep(answer.cents) / 12.0);
}

} // namespace

IntervalPlayer::IntervalPlayer(QObject *parent)
    : QObject(parent)
    , m_player(new Player(this))
{
    connect(m_player, &Player::failed, this, &IntervalPlayer::failed);
}

void IntervalPlayer::loadSa()
{
    if (m_saLoaded)
        return;
    const SaSettings stored = SaSettings::load();
    m_sa = stored.frequency;
    m_reference = stored.reference;
    m_notice = stored.notice;
    if (!m_notice.isEmpty())
        qWarning("%s", qPrintable(m_notice));
    m_saLoaded = true;
}

double IntervalPlayer::sa()
{
    loadSa();
    return m_sa;
}

double IntervalPlayer::reference()
{
    loadSa();
    return m_reference;
}

QString IntervalPlayer::setSa(double frequency, double reference)
{
    loadSa();
    m_sa = frequency;
    m_reference = reference;
    m_notice = SaSettings::save(frequency, reference);
    return m_notice;
}

IntervalPlayer::Offer IntervalPlayer::offer(const calc::Answer &answer)
{
    const QString whyNot = fromStd(synth::reasonNotToPlay(answer.ratio, sa()));
    const QString whyNotAgainst = fromStd(synth::reasonNotToPlayAgainstEqualTemperament(
        answer.ratio, equalTemperedRatio(answer), sa()));
    QStringList lines;
    if (!whyNot.isEmpty()) {
        lines.append(whyNot);
    } else {
        lines.append(
            tr("Ctrl+P plays it from Sa, %1").arg(fromStd(sa::describe(sa(), reference()))));
        if (!whyNotAgainst.isEmpty())
            lines.append(whyNotAgainst);
    }
    if (!m_notice.isEmpty())
        lines.append(std::exchange(m_notice, QString()));
    return {whyNot.isEmpty(), whyNotAgainst.isEmpty(), lines.join(QLatin1Char('\n'))};
}

void IntervalPlayer::play(const calc::Answer &answer)
{
    const double sa = this->sa();
    start({SoundId::Kind::Interval, static_cast<double>(answer.ratio), 0.0, sa},
          [&] { return synth::playInterval(answer.ratio, sa, Player::kSampleRate); });
}

void IntervalPlayer::playAgainstEqualTemperament(const calc::Answer &answer)
{
    const double sa = this->sa();
    const double tempered = equalTemperedRatio(answer);
    start({SoundId::Kind::AgainstEqualTemperament, static_cast<double>(answer.ratio), tempered, sa},
          [&] {
              return synth::playAgainstEqualTemperament(answer.ratio, tempered, sa,
                                                        Player::kSampleRate);
          });
}

void IntervalPlayer::playSa(double frequency)
{
    start({SoundId::Kind::Tone, 1.0, 0.0, frequency},
          [&] { return synth::playTone(frequency, 1.0, Player::kSampleRate); });
}

void IntervalPlayer::start(const SoundId &id, const std::function<synth::Sound()> &make)
{
    if (!m_made || !(id == m_madeFor)) {
        synth::Sound sound = make();
        if (sound.samples.empty()) {
            m_player->stop(); // what sounded belongs to an earlier Play
            emit failed(fromStd(sound.reason));
            return;
        }
        m_made = std::make_shared<const std::vector<float>>(std::move(sound.samples));
        m_madeFor = id;
    }
    m_player->play(m_made);
}

void IntervalPlayer::stop() { m_player->stop(); }
