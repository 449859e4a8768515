// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "calc/terms.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

// Characters of an entry that the reader passed over.
struct Skip {
    enum class Kind {
        Text,          // ended a number, or came between numbers: "x", " 4", ","
        DivisionByZero // an operator and the zero (or nothing) it would divide by
    };
    Kind kind;
    std::size_t begin;
    std::size_t end;

    bool operator==(const Skip &) const = default;
};

// What the reader made of an entry text.
struct Reading {
    // The terms that make the value, as they were written: "3/2/3" for
    // "3/2 4/3". A missing number reads as 0: "3*" is "3*0".
    std::string readAs;
    // What was passed over, in the order of the text.
    std::vector<Skip> skips;
    // The text does not begin with a number ("abc", "Pa 3/2"): whatever
    // follows multiplies 0, and nothing of it makes the value.
    bool nothingRead = false;
};

// Builds the Reading of a text from its terms, shown to it in order.
class ReadingRecorder
{
public:
    explicit ReadingRecorder(std::string_view text);
    void add(const Term &term);
    Reading finish();

private:
    void skipTextUpTo(std::size_t upTo);

    std::string_view m_text;
    Reading m_reading;
    std::size_t m_readUpTo = 0; // all before it belongs to a term or is skipped
};

Reading readEntry(std::string_view text);

} // namespace calc
