// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/pitch.h"

#include <array>
#include <charconv>
#include <cmath>

namespace sa {

namespace {

constexpr int kA4 = 9 + 12 * 4; // semitones from C0

// to_chars, as the answer does: no locale's decimal comma.
std::string fixed(double value, int decimals)
{
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

std::string hertz(double frequency) { return fixed(frequency, 2) + " Hz"; }

// "+1.96", "-7.00", and "+0.00" for what rounds to zero from either side.
std::string signedOffset(double cents, int decimals)
{
    std::string text = fixed(cents, decimals);
    if (text.starts_with('-')) {
        if (text.find_first_not_of("-0.") != std::string::npos)
            return text;
        text.erase(0, 1);
    }
    return '+' + text;
}

} // namespace

double noteFrequency(int note, int octave, double reference)
{
    return reference * std::exp2((note + 12 * octave - kA4) / 12.0);
}

std::optional<NearestNote> nearestNote(double frequency, double reference)
{
    if (!(frequency > 0.0 && std::isfinite(frequency) && reference > 0.0 &&
          std::isfinite(reference)))
        return std::nullopt;
    // Each logarithm on its own, so that no quotient of two extreme values
    // overflows: the semitones from C0 of any two doubles above 0 lie within
    // about +-26000, far inside an int.
    const double semitones = 12.0 * (std::log2(frequency) - std::log2(reference)) + kA4;
    // The fraction above the note below is exact, so the offset never
    // strays past -50 or reaches +50 by rounding.
    const double below = std::floor(semitones);
    double fraction = semitones - below;
    auto fromC0 = static_cast<int>(below);
    if (fraction >= 0.5) {
        fraction -= 1.0;
        ++fromC0;
    }
    const int note = ((fromC0 % 12) + 12) % 12;
    return NearestNote{note, (fromC0 - note) / 12, 100.0 * fraction};
}

std::string NearestNote::name() const
{
    return std::string(kNotes.at(static_cast<std::size_t>(note))) + std::to_string(octave);
}

std::string NearestNote::nameWithOffset(int decimals) const
{
    const std::string offset = signedOffset(cents, decimals);
    return name() + ' ' + offset + (offset == "+1" || offset == "-1" ? " cent" : " cents");
}

std::string noteNames(int note)
{
    const auto index = static_cast<std::size_t>(((note % 12) + 12) % 12);
    std::string names(kNotes.at(index));
    if (kFlatNotes.at(index) != kNotes.at(index))
        names += '/' + std::string(kFlatNotes.at(index));
    return names;
}

std::string harmoniumKey(int note)
{
    return std::string(kHarmoniumKeys.at(static_cast<std::size_t>(((note % 12) + 12) % 12)));
}

std::string noteAndKey(int note) { return noteNames(note) + " (" + harmoniumKey(note) + ')'; }

bool isSa(double frequency) { return frequency >= kLowest && frequency <= kHighest; }

bool isReference(double reference)
{
    return reference >= kLowestReference && reference <= kHighestReference;
}

namespace {

// The note that Sa is, to the hundredth of a hertz; none where it is none.
std::optional<NearestNote> noteOfSa(double frequency, double reference)
{
    if (!isSa(frequency) || !isReference(reference))
        return std::nullopt;
    const std::optional<NearestNote> nearest = nearestNote(frequency, reference);
    if (!nearest ||
        std::fabs(frequency - noteFrequency(nearest->note, nearest->octave, reference)) >= 0.005)
        return std::nullopt;
    return nearest;
}

} // namespace

double pitchOf(double frequency, double reference)
{
    const std::optional<NearestNote> note = noteOfSa(frequency, reference);
    return note ? noteFrequency(note->note, note->octave, reference) : frequency;
}

std::string describe(double frequency, double reference)
{
    const std::optional<NearestNote> nearest = noteOfSa(frequency, reference);
    if (!nearest)
        return hertz(frequency);
    const std::string name =
        nearest->note == 0 && nearest->octave == 4 ? std::string("middle C") : nearest->name();
    return name + " (" + harmoniumKey(nearest->note) + ", " + hertz(frequency) + ")";
}

} // namespace sa
