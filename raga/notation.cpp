// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "raga/notation.h"

#include <array>

namespace raga {

namespace {

// A letter's index is its step in semitones from Sa.
constexpr std::array<char, 12> kLetters = {'S', 'r', 'R', 'g', 'G', 'm',
                                           'M', 'P', 'd', 'D', 'n', 'N'};

} // namespace

std::optional<int> stepOfLetter(char letter)
{
    for (std::size_t step = 0; step < kLetters.size(); ++step) {
        if (kLetters[step] == letter)
            return static_cast<int>(step);
    }
    return std::nullopt;
}

// at() throws std::out_of_range for steps outside 0 to 11.
char letterOfStep(int step) { return kLetters.at(static_cast<std::size_t>(step)); }

std::optional<std::vector<Note>> readPhrase(std::string_view text)
{
    std::vector<Note> notes;
    std::size_t at = 0;
    while (at < text.size()) {
        // Spaces are skipped, so leading, trailing and repeated spaces are accepted.
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const std::optional<int> step = stepOfLetter(text[at]);
        if (!step)
            return std::nullopt;
        ++at;
        int saptak = 0;
        // At most one octave mark is read. A second one fails the check below.
        if (at < text.size() && (text[at] == '\'' || text[at] == ',')) {
            saptak = text[at] == '\'' ? 1 : -1;
            ++at;
        }
        // Anything other than a space after a letter and its mark rejects the whole phrase: "S''"
        // and "Sa" both give none.
        if (at < text.size() && text[at] != ' ')
            return std::nullopt;
        notes.push_back({*step, saptak});
    }
    // Empty or blank text gives an empty list, not none.
    return notes;
}

} // namespace raga
