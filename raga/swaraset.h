// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A set of swaras to hear or to sing against: a raga's, a thaat's or the 22
// shrutis, each at the shruti chosen for it. It is what the Swaras window
// shows and hands on ("Practise this"), and what the command line prints; it
// holds plain values only, so that any window, thread or test can keep a
// copy.

#include <cstdint>
#include <string>
#include <vector>

namespace raga {

// One swara of a set, at its shruti.
struct TunedSwara {
    int step;           // semitones from Sa of its swara, 0 to 11
    std::string name;   // "Komal Re"
    std::string marked; // Bhatkhande's notation in plain text: "R̲e̲"
    int shruti;         // its number among the 22, 1 to 22
    // "lower" or "higher" where its swara has two shrutis; empty for Sa and Pa.
    std::string place;
    std::uint32_t numerator; // the shruti's ratio to Sa, within the octave
    std::uint32_t denominator;
    double cents; // from Sa

    double ratio() const { return static_cast<double>(numerator) / denominator; }
    double hertz(double sa) const { return sa * ratio(); }
    // Cents from its swara's equal-tempered step: + where it lies above it.
    double fromEqualTemperament() const { return cents - 100.0 * step; }
};

struct SwaraSet {
    std::string name; // "Bhupali", "Bhairav thaat", "All 22 shrutis"
    // Up from Sa, within the octave; a swara with two shrutis appears once,
    // at the one chosen (in the 22 shrutis, both appear).
    std::vector<TunedSwara> swaras;
    // The letters of the swaras that the raga leaves out altogether ("Ma",
    // "Ni" in Bhupali): a pitch nearest one of them, komal, shuddha or tivra,
    // is a note the raga does not take. Empty for a thaat and the 22.
    std::vector<std::string> varjit;
};

} // namespace raga
