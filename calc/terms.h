// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "calc/getval.h"

#include <cstddef>
#include <string_view>

namespace calc {

// One number of an entry text and the operator that applies it.
struct Term {
    char op;           // '\0' for the leading number, else '*' or '/'
    std::size_t at;    // where the operator stands; 0 for the leading number
    std::size_t begin; // where the number's characters begin, after any blanks
    std::size_t end;   // one past them; begin == end where no number was found
    double value;      // the number as leadingNumber reads it; 0 where there is none
};

// Shows `visit` each term of `text` in order, by the rules that getval
// states: the leading number first, then every "*" or "/" after the first
// character with the number that directly follows it. "/4" is 0, not 1/4.
// Each number is read from just after its operator and stops before the next
// one, so every character is read at most twice whatever the text's length.
template <typename Visit> void forEachTerm(std::string_view text, Visit &&visit)
{
    const auto termAt = [text](char op, std::size_t at, std::size_t from) {
        std::size_t length = 0;
        const double value = leadingNumber(text.substr(from), &length);
        std::size_t begin = from;
        if (length == 0)
            return Term{op, at, begin, begin, value};
        while (text[begin] == ' ' || text[begin] == '\t')
            ++begin;
        return Term{op, at, begin, from + length, value};
    };
    visit(termAt('\0', 0, 0));
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '*' || text[i] == '/')
            visit(termAt(text[i], i, i + 1));
    }
}

// The ratio value of the terms seen so far, as getval computes it. The help
// text's digits depend on this being 32-bit arithmetic, each step rounded at
// once: 4/3 must be the float nearest to 4/3 (slightly above it) to give
// 498.05 cents, where doubles would give 498.04. A division by zero is skipped.
class FloatChain
{
public:
    void add(const Term &term)
    {
        const auto number = static_cast<float>(term.value);
        if (term.op == '\0')
            m_value = number;
        else if (term.op == '*')
            m_value = m_value * number;
        else if (number != 0.0f)
            m_value = m_value / number;
    }
    float value() const { return m_value; }

    // Whether getval skips the term: a division by a zero float.
    static bool skips(const Term &term)
    {
        return term.op == '/' && static_cast<float>(term.value) == 0.0f;
    }

private:
    float m_value = 0.0f;
};

} // namespace calc
