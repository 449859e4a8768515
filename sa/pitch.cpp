// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/pitch.h"

#include <array>
#include <charconv>
#include <cmath>

namespace sa {

namespace {

constexpr int kA4 = 9 + 12 * 4; // semitones from C0

std::string hertz(double frequency)
{
    // to_chars, as the answer does: no locale's decimal comma.
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), frequency,
                                         std::chars_format::fixed, 2);
    return (ec == std::errc{} ? std::string(buffer.data(), end) : std::string("?")) + " Hz";
}

} // namespace

double noteFrequency(int note, int octave, double reference)
{
    return reference * std::exp2((note + 12 * octave - kA4) / 12.0);
}

bool isSa(double frequency) { return frequency >= kLowest && frequency <= kHighest; }

bool isReference(double reference)
{
    return reference >= kLowestReference && reference <= kHighestReference;
}

std::string describe(double frequency, double reference)
{
    if (!isSa(frequency) || !isReference(reference))
        return hertz(frequency);
    const auto semitones =
        static_cast<int>(std::lround(12.0 * std::log2(frequency / reference))) + kA4;
    const int note = semitones % 12;
    const int octave = semitones / 12;
    if (std::fabs(frequency - noteFrequency(note, octave, reference)) >= 0.005)
        return hertz(frequency);
    std::string name =
        note == 0 && octave == 4
            ? std::string("middle C")
            : std::string(kNotes[static_cast<std::size_t>(note)]) + std::to_string(octave);
    return name + " (" + hertz(frequency) + ")";
}

} // namespace sa
