// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Ragas and thaats found by name as musicians type them: in any case, with
// or without diacritics (Bhairavī, Mālkauns), spaces or the word raga
// ("Darbari Kanada", "darbarikanada", "Raag Yaman"), and in the common
// spellings of the tables (Bhairvi, Bhoop, Darbari, Kalyan for Yaman). A
// name that is both a raga's and a thaat's (Bhairav) is the raga's; with the
// word thaat ("Bhairav thaat") it is the thaat's. "Shrutis" or "22 shrutis"
// is the 22 shrutis.

#include "raga/scale.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raga {

// A name reduced to what matching compares: lower-case ASCII letters and
// digits, no spaces, diacritics or punctuation, the words raga and thaat
// (and their spellings) left out, long vowels written once ("aa", "ee", "oo"
// as a, i, u) and w as v.
std::string foldName(std::string_view typed);

// The raga, thaat or set that a typed name stands for: its name or one of
// its spellings, folded; failing that, the beginning of one name only
// (three letters at least: "malk" is Malkauns). None where nothing, or more
// than one, matches.
std::optional<Choice> findChoice(std::string_view typed);

// The names to offer where a typed one is unknown: the ragas A to Z, the
// thaats, and the 22 shrutis.
std::vector<std::string> knownNames();

} // namespace raga
