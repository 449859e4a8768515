// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// What the musician chooses to see and hear: a raga, a thaat or the 22
// shrutis, as the tables give it (raga/ragas.h, raga/thaats.h,
// calc/shrutis.h), with the shruti each of its swaras takes; and the set of
// swaras it makes at the shrutis chosen.

#include "calc/shrutis.h"
#include "raga/notation.h"
#include "raga/swaraset.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raga {

struct Choice {
    enum class Kind { Raga, Thaat, Shrutis };
    Kind kind = Kind::Shrutis;
    std::size_t index = 0; // into kRagas or kThaats

    friend bool operator==(const Choice &, const Choice &) = default;
};

// Every choice: the ragas in alphabetical order, the thaats in Bhatkhande's,
// then the 22 shrutis.
std::vector<Choice> allChoices();

// The shruti (its number, 1 to 22) that each of the twelve swaras takes.
using Tuning = std::array<int, 12>;

// The one shruti of Sa and Pa, the two of every other swara (lower first).
std::vector<calc::Shruti> shrutisOf(int step);
// The shruti that calc/swaras.h names a swara by.
int namingShruti(int step);
// The tuning of the twelve swaras at their naming shrutis.
Tuning namingTuning();
// The shruti of a swara written as its ratio ("256/243"): its number where
// it is one of that swara's shrutis; none otherwise.
std::optional<int> shrutiOfRatio(int step, std::string_view ratio);
// A tuning written as the tables write it, "r 256/243, d 128/81": each swara
// in the notation's letter with the ratio of its shruti, the others as in
// `base`. None where any part is not so written.
std::optional<Tuning> readTuning(std::string_view text, Tuning base);

struct Scale {
    Choice choice;
    std::string name;  // "Bhairav", "Bhairav thaat", "All 22 shrutis"
    std::string id;    // how the settings file knows it: "bhairav", "bhairav-thaat", "shrutis"
    std::string thaat; // a raga's thaat; empty for the others
    // Its swaras, up from Sa (for the 22 shrutis, the twelve).
    std::vector<int> steps;
    std::vector<Note> aaroh; // a thaat's: its seven and Tar Sa
    std::vector<Note> avaroh;
    std::vector<std::string> varjit; // by letter: "Ma", "Ni"
    Tuning usual;                    // the shruti its swaras take unless chosen otherwise
};

Scale scaleOf(Choice choice);

// The swaras of a scale at the shrutis of `tuning` (the 22 shrutis: all of
// them, whatever the tuning).
SwaraSet swaraSet(const Scale &scale, const Tuning &tuning);

// Ratios to Sa of the aaroh and the avaroh, in the order played, at the
// shrutis of `tuning` (an octave below or above as written). The 22
// shrutis' aaroh is all 22 and Tar Sa, and their avaroh the same down.
std::vector<double> aarohRatios(const Scale &scale, const Tuning &tuning);
std::vector<double> avarohRatios(const Scale &scale, const Tuning &tuning);

// What a scale is, in a line: "Bhupali, of Kalyan thaat: Ma and Ni varjit",
// "Kalyan thaat: seven swaras, one of each, as Bhatkhande gives it".
std::string aboutScale(const Scale &scale);
// Its name with its thaat, to head a copy of its table: "Bhupali (Kalyan
// thaat)", "Kalyan thaat", "All 22 shrutis".
std::string headingOf(const Scale &scale);

// The phrase in Bhatkhande's marks, in plain text: komal underlined, tivra
// Ma with its stroke, a dot above for the octave above and below for the
// octave below ("Ṇi R̲e̲ Ga Ṡa").
std::string markedPhrase(const std::vector<Note> &phrase);
// The phrase as a screen reader should say it: "Mandra Ni, Komal Re, Ga, Tar Sa".
std::string spokenPhrase(const std::vector<Note> &phrase);

} // namespace raga
