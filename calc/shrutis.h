// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace calc {

// One of the 22 shrutis of Hindustani music, as the common modern table
// numbers them from Sa.
struct Shruti {
    int number; // 1 to 22
    std::uint32_t numerator;
    std::uint32_t denominator;
    std::string_view swara;
    // "lower" or "higher" where two shrutis share the swara (every swara but
    // Sa and Pa has two); empty for Sa and Pa.
    std::string_view place;

    double cents() const;
};

inline constexpr std::array<Shruti, 22> kShrutis = {{
    {1, 1, 1, "Sa", ""},
    {2, 256, 243, "Komal Re", "lower"},
    {3, 16, 15, "Komal Re", "higher"},
    {4, 10, 9, "Re", "lower"},
    {5, 9, 8, "Re", "higher"},
    {6, 32, 27, "Komal Ga", "lower"},
    {7, 6, 5, "Komal Ga", "higher"},
    {8, 5, 4, "Ga", "lower"},
    {9, 81, 64, "Ga", "higher"},
    {10, 4, 3, "Ma", "lower"},
    {11, 27, 20, "Ma", "higher"},
    {12, 45, 32, "Tivra Ma", "lower"},
    {13, 729, 512, "Tivra Ma", "higher"},
    {14, 3, 2, "Pa", ""},
    {15, 128, 81, "Komal Dha", "lower"},
    {16, 8, 5, "Komal Dha", "higher"},
    {17, 5, 3, "Dha", "lower"},
    {18, 27, 16, "Dha", "higher"},
    {19, 16, 9, "Komal Ni", "lower"},
    {20, 9, 5, "Komal Ni", "higher"},
    {21, 15, 8, "Ni", "lower"},
    {22, 243, 128, "Ni", "higher"},
}};

// How near a shruti an interval must lie to be named as it.
inline constexpr double kShrutiWindowCents = 5.0;

// The shruti an interval is, and how far it lies from it.
struct ShrutiMatch {
    Shruti shruti;
    double offset; // cents, + where the interval lies above the shruti
};

// The shruti within 5 cents of an interval of `cents`, once the interval is
// brought into the octave (by whole octaves either way: 3/1 is Pa, 2/3 is
// Ma, 1199 cents is Sa); none where no shruti lies that near.
std::optional<ShrutiMatch> nearestShruti(double cents);

// The shruti that is exactly n/d, within the octave; none for any other ratio.
std::optional<Shruti> shrutiOf(std::uint64_t numerator, std::uint64_t denominator);

} // namespace calc
