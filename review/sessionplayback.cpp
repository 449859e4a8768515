// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "review/sessionplayback.h"

#include "recording/recordingsource.h"
#include "sound/soundfailure.h"
#include "sound/streamplayer.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The figures and the trace move on 25 times a second: as smooth as the
// eye needs, no more often than the trace is drawn live.
constexpr int kTickMs = 40;

} // namespace

// The player is created once, as a child of this object; a stream plays only between startSound
// and stopSound.
SessionPlayback::SessionPlayback(QObject *parent)
    : QObject(parent)
    , m_player(new StreamPlayer(this))
{
    // 40 ms gives 25 ticks a second, and they run only while playing.
    m_ticks.setInterval(kTickMs);
    connect(&m_ticks, &QTimer::timeout, this, &SessionPlayback::tick);
    connect(m_player, &StreamPlayer::failed, this, &SessionPlayback::soundFailed);
}

// The source's reading is ended here, before the child player is destroyed.
SessionPlayback::~SessionPlayback() { stopSound(); }

void SessionPlayback::setOutput(std::unique_ptr<StreamOutput> output)
{
    // The stream is stopped and its source finished before the output is replaced, so no source
    // outlives the output it was started on.
    stopSound();
    m_player->setOutput(std::move(output));
}

void SessionPlayback::load(const QString &recording, double seconds)
{
    // unload pauses first, so a new recording never starts with the old stream still running; it
    // also resets the position to 0.
    unload();
    m_recording = recording;
    // A negative length counts as 0, so seek and the end of play both clamp to 0.
    m_length = std::max(seconds, 0.0);
    m_silent = false;
    if (m_recording.isEmpty() || !QFileInfo::exists(m_recording)) {
        m_silent = true;
        emit told(tr("No recording was kept with these readings: they go by without sound."));
    }
    emit moved(m_position);
}

void SessionPlayback::unload()
{
    // pause does nothing when not playing, so unload is harmless on an idle player.
    pause();
    m_recording.clear();
    m_length = 0.0;
    m_position = 0.0;
}

void SessionPlayback::play()
{
    if (m_playing)
        return;
    // At the end, play starts again from the start.
    if (m_position >= m_length)
        m_position = 0.0;
    m_playing = true;
    startSound();
    m_ticks.start();
    emit playingChanged(true);
}

void SessionPlayback::pause()
{
    if (!m_playing)
        return;
    // tick first takes the position the stream reached, so a pause keeps the point that was heard,
    // not the one at the last tick.
    tick();
    m_playing = false;
    m_ticks.stop();
    stopSound();
    emit playingChanged(false);
    emit moved(m_position);
}

void SessionPlayback::toggle()
{
    if (m_playing)
        pause();
    else
        play();
}

void SessionPlayback::seek(double time)
{
    // seek(-3) gives 0, and seek(200) in a 90 s session gives 90. While playing, a new source is
    // opened at the new point.
    m_position = std::clamp(time, 0.0, m_length);
    if (m_playing) {
        stopSound();
        startSound();
    }
    emit moved(m_position);
}

void SessionPlayback::startSound()
{
    // The clock restarts with each start, so without sound the position is m_clockFrom plus the
    // time elapsed since then.
    m_clock.start();
    m_clockFrom = m_position;
    if (m_silent)
        return;
    m_source = std::make_shared<recording::RecordingSource>(m_recording.toStdString(), m_position);
    m_player->start(m_source);
}

void SessionPlayback::stopSound()
{
    m_player->stop();
    // The stream no longer plays it: its reading ends here, on this thread.
    if (m_source)
        m_source->finish();
    m_source.reset();
}

void SessionPlayback::tick()
{
    // A timeout already queued when play stopped leaves the position alone.
    if (!m_playing)
        return;
    if (m_source) {
        const double rate = m_source->sampleRate();
        // A recording whose rate differs from the player's falls back to the clock, from the
        // position the stream had reached.
        if (rate > 0.0 && rate != StreamPlayer::kSampleRate) {
            emit told(tr("The recording is at %1 Hz, which plays only at %2 Hz: the readings go "
                         "by without sound.")
                          .arg(rate)
                          .arg(StreamPlayer::kSampleRate));
            m_position = m_source->position();
            stopSound();
            m_silent = true;
            m_clock.start();
            m_clockFrom = m_position;
        } else if (m_source->ended() && !m_source->error().empty()) {
            emit told(tr("The recording could not be read on from %1 s (%2): the readings go by "
                         "without sound.")
                          .arg(m_source->position(), 0, 'f', 1)
                          .arg(QString::fromStdString(m_source->error())));
            m_position = m_source->position();
            stopSound();
            m_silent = true;
            m_clock.start();
            m_clockFrom = m_position;
        } else {
            m_position = m_source->position();
        }
    }
    // Covers recordings that were silent from the load, and the two fallbacks above, which
    // restarted the clock at the stream's position.
    if (!m_source)
        m_position = m_clockFrom + static_cast<double>(m_clock.elapsed()) / 1000.0;
    // The end is judged before the clamp: a clock at 90.03 s in a 90 s session ends play, and 90
    // is sent.
    const bool atEnd = m_position >= m_length || (m_source && m_source->ended());
    m_position = std::min(m_position, m_length);
    emit moved(m_position);
    if (atEnd) {
        m_playing = false;
        m_ticks.stop();
        stopSound();
        emit playingChanged(false);
    }
}

void SessionPlayback::soundFailed(SoundFailure failure)
{
    // A failure that arrives after a pause or the end is ignored.
    if (!m_playing)
        return;
    emit told(soundFailureWords(failure) + tr(": the readings go by without sound."));
    if (m_source)
        m_position = m_source->position();
    stopSound();
    // m_silent stays set until the next load, so later plays of this recording run on the clock.
    m_silent = true;
    m_clock.start();
    m_clockFrom = m_position;
}
