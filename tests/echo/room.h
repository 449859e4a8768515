// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A room of the test's own making: how sound from a loudspeaker reaches a
// microphone in it. A delay (the distance, and what the devices add), then
// the direct sound and the room's echoes, dying away by 60 dB over the
// reverberation time: noise under an exponential decay, as rooms measure.

#include "pitch/fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <vector>

namespace room {

// The response of a room: `delay` seconds of nothing, the direct sound at
// `gain`, then echoes dying away over `reverberation` seconds.
inline std::vector<double> response(double delay, double reverberation, double gain, int rate,
                                    unsigned seed = 11)
{
    const auto start = static_cast<std::size_t>(delay * rate);
    const auto length = static_cast<std::size_t>(reverberation * rate);
    std::vector<double> out(start + length, 0.0);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    out[start] = gain;
    // The echoes' energy, all told, about a third of the direct sound's.
    const double decay = std::log(1000.0) / (reverberation * rate);
    const double echoes = gain * std::sqrt(0.33 * 2.0 * decay);
    for (std::size_t i = 1; i < length; ++i)
        out[start + i] = echoes * noise(random) * std::exp(-decay * static_cast<double>(i));
    return out;
}

// `sound` as heard through `response` (as long as the sound).
inline std::vector<float> heard(const std::vector<float> &sound,
                                const std::vector<double> &response)
{
    std::size_t size = 1;
    while (size < 2 * response.size())
        size *= 2;
    const std::size_t block = size - response.size() + 1;
    pitch::RealFft fft(size);
    std::vector<double> padded(size, 0.0);
    std::copy(response.begin(), response.end(), padded.begin());
    std::vector<std::complex<double>> filter(size / 2 + 1);
    fft.forward(padded, filter);
    std::vector<std::complex<double>> spectrum(size / 2 + 1);
    std::vector<double> out(sound.size() + size, 0.0);
    std::vector<double> piece(size);
    for (std::size_t at = 0; at < sound.size(); at += block) {
        std::fill(padded.begin(), padded.end(), 0.0);
        const std::size_t count = std::min(block, sound.size() - at);
        std::copy_n(sound.begin() + static_cast<std::ptrdiff_t>(at), count, padded.begin());
        fft.forward(padded, spectrum);
        for (std::size_t k = 0; k < spectrum.size(); ++k)
            spectrum[k] *= filter[k];
        fft.inverse(spectrum, piece);
        for (std::size_t i = 0; i < size; ++i)
            out[at + i] += piece[i] / static_cast<double>(size);
    }
    return {out.begin(), out.begin() + static_cast<std::ptrdiff_t>(sound.size())};
}

} // namespace room
