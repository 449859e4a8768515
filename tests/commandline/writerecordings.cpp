// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// Writes the same recording in each format that `veltrane --listen` reads:
// FOLDER/tone.wav, .flac, .ogg and .mp3, in stereo at 44.1 kHz: 0.3 s of
// silence, then Pa from Sa C#3 (207.89 Hz, eight harmonics) for 1.2 s, then
// 0.5 s of silence.
//   writerecordings FOLDER
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: writerecordings FOLDER\n", stderr);
        return 2;
    }
    constexpr int kRate = 44100;
    constexpr double kPa = 138.5913 * 1.5;
    std::vector<float> frames(static_cast<std::size_t>(2.0 * kRate) * 2, 0.0f);
    const auto from = static_cast<std::size_t>(0.3 * kRate);
    const auto to = static_cast<std::size_t>(1.5 * kRate);
    for (std::size_t i = from; i < to; ++i) {
        const double t = static_cast<double>(i - from) / kRate;
        double sample = 0.0;
        for (int h = 1; h <= 8; ++h)
            sample += std::sin(2.0 * std::numbers::pi * h * kPa * t) / h;
        frames[2 * i] = static_cast<float>(0.2 * sample);
        frames[2 * i + 1] = static_cast<float>(0.15 * sample);
    }
    const struct {
        const char *name;
        int format;
    } kinds[] = {{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                 {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                 {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                 {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
    for (const auto &kind : kinds) {
        const std::string path = std::string(argv[1]) + '/' + kind.name;
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = kind.format;
        SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (file == nullptr) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
            return 1;
        }
        sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
        sf_close(file);
    }
    return 0;
}
