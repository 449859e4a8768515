// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "recording/soundfile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace recording {

namespace {

// Frames read at a time: a tenth of a second at 48 kHz.
constexpr std::size_t kBlockFrames = 4800;
// The tracker's lowest sample rate: below it the top of the range is lost.
constexpr int kLowestRate = 8000;

} // namespace

SoundFile::SoundFile(const std::string &path)
{
    SF_INFO info{};
    m_file = sf_open(path.c_str(), SFM_READ, &info);
    if (m_file == nullptr) {
        // With no file to ask, sf_strerror(nullptr) gives the library's last error, that of this
        // failed open.
        m_error = sf_strerror(nullptr);
        return;
    }
    // A file refused here is closed and m_file left null, so read() then gives 0 samples and
    // seek() false.
    if (info.samplerate < kLowestRate || info.channels < 1) {
        m_error = "its sample rate, " + std::to_string(info.samplerate) +
                  " Hz, is too low to read pitches from (" + std::to_string(kLowestRate) +
                  " Hz at least)";
        sf_close(m_file);
        m_file = nullptr;
        return;
    }
    m_rate = info.samplerate;
    m_channels = static_cast<std::size_t>(info.channels);
    m_seconds = static_cast<double>(info.frames) / m_rate;
    // Room for one block of interleaved frames, every channel, which read() mixes down.
    m_frames.resize(kBlockFrames * m_channels);
}

SoundFile::~SoundFile()
{
    if (m_file != nullptr)
        sf_close(m_file);
}

std::size_t SoundFile::read(std::span<float> out)
{
    if (m_file == nullptr)
        return 0;
    std::size_t done = 0;
    // Fills out with one mono sample per frame, a block at a time, and stops early at the file's
    // end or an error; the end alone leaves m_error as it was.
    while (done < out.size()) {
        const std::size_t want = std::min(kBlockFrames, out.size() - done);
        const sf_count_t got =
            sf_readf_float(m_file, m_frames.data(), static_cast<sf_count_t>(want));
        if (got <= 0) {
            if (sf_error(m_file) != SF_ERR_NO_ERROR)
                m_error = sf_strerror(m_file);
            break;
        }
        const auto frames = static_cast<std::size_t>(got);
        for (std::size_t i = 0; i < frames; ++i) {
            float sum = 0.0f;
            for (std::size_t c = 0; c < m_channels; ++c)
                sum += m_frames[i * m_channels + c];
            // The mix is the channels' mean: a stereo frame of 0.5 and -0.1 gives 0.2.
            out[done + i] = sum / static_cast<float>(m_channels);
        }
        done += frames;
        if (frames < want)
            break;
    }
    return done;
}

bool SoundFile::seek(double seconds)
{
    // !(seconds >= 0.0) turns away NaN as well as negative times.
    if (m_file == nullptr || !(seconds >= 0.0))
        return false;
    // Rounds to the nearest frame: 1.5 s at 44100 Hz is frame 66150.
    const auto frame = static_cast<sf_count_t>(std::llround(seconds * m_rate));
    if (sf_seek(m_file, frame, SEEK_SET) < 0) {
        m_error = sf_strerror(m_file);
        return false;
    }
    return true;
}

} // namespace recording
