// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A recording, read through libsndfile: WAV, FLAC, Ogg (Vorbis, Opus), MP3
// and whatever else the library knows, its channels mixed to one.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

using SNDFILE = struct sf_private_tag;

namespace recording {

class SoundFile
{
public:
    // Opens `path`; where it cannot be read, isOpen() is false and error()
    // says why, in libsndfile's words.
    explicit SoundFile(const std::string &path);
    ~SoundFile();
    SoundFile(const SoundFile &) = delete;
    SoundFile &operator=(const SoundFile &) = delete;
    SoundFile(SoundFile &&) = delete;
    SoundFile &operator=(SoundFile &&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    const std::string &error() const { return m_error; }
    double sampleRate() const { return m_rate; }
    // Seconds of sound, as the file tells it.
    double seconds() const { return m_seconds; }

    // The next samples, the channels mixed to one, into `out`: how many
    // there were (fewer than asked only at the end, or where the file turns
    // out to be damaged, which error() then tells).
    std::size_t read(std::span<float> out);
    // Reads on from `seconds` into the sound; false where the file cannot
    // go there (error() then says why).
    bool seek(double seconds);

private:
    SNDFILE *m_file = nullptr;
    std::string m_error;
    double m_rate = 0.0;
    double m_seconds = 0.0;
    std::size_t m_channels = 0;
    std::vector<float> m_frames; // room for a block of frames, all channels
};

} // namespace recording
