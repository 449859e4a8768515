// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The letter notation that the raga tables are written in, as musicians type
// Bhatkhande's notation on one line: a letter per swara, lower case for komal
// and upper case for shuddha, and for Ma the other way round, since Ma is
// shuddha by default and only tivra Ma is raised:
//   S  r R  g G  m M  P  d D  n N
//   Sa Re   Ga   Ma   Pa Dha  Ni    (r komal Re, R shuddha Re, ..., M tivra Ma)
// A trailing ' lifts a swara into the octave above (S' is Tar Sa), a
// trailing , lowers it into the octave below (N, is Mandra Ni); swaras are
// separated by spaces.

#include <optional>
#include <string_view>
#include <vector>

namespace raga {

// A swara as written in a phrase: which of the twelve, in which octave.
struct Note {
    int step;   // semitones from Sa, 0 to 11
    int saptak; // -1 mandra (the octave below), 0 madhya, 1 tar (the octave above)

    int semitones() const { return step + 12 * saptak; }
    friend bool operator==(const Note &, const Note &) = default;
};

// The step of a notation letter ('S' 0, 'r' 1, ... 'N' 11), or none.
std::optional<int> stepOfLetter(char letter);
// The letter of a step, 0 to 11.
char letterOfStep(int step);

// The swaras of a phrase in notation, in order; none where any word of it is
// not a letter of the notation with at most one octave mark.
std::optional<std::vector<Note>> readPhrase(std::string_view text);

} // namespace raga
