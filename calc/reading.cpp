// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/reading.h"

#include <algorithm>

namespace calc {

ReadingRecorder::ReadingRecorder(std::string_view text)
    : m_text(text)
{
    m_reading.readAs.reserve(text.size()); // about as long as the text
}

void ReadingRecorder::skipTextUpTo(std::size_t upTo)
{
    // Only a gap past what was already read becomes a Text skip, and the max keeps m_readUpTo from
    // moving back.
    if (upTo > m_readUpTo)
        m_reading.skips.push_back({Skip::Kind::Text, m_readUpTo, upTo});
    m_readUpTo = std::max(m_readUpTo, upTo);
}

void ReadingRecorder::add(const Term &term)
{
    // Only the leading term, which has no operator, decides nothingRead: true when it holds no
    // number.
    if (term.op == '\0')
        m_reading.nothingRead = term.begin == term.end;
    if (term.op != '\0') {
        skipTextUpTo(term.at);
        m_readUpTo = term.at + 1;
    }
    if (FloatChain::skips(term)) {
        // The skip always covers at least the operator itself, even when the term has no number
        // after it.
        const std::size_t end = std::max(term.end, term.at + 1);
        m_reading.skips.push_back({Skip::Kind::DivisionByZero, term.at, end});
        m_readUpTo = end;
        return;
    }
    skipTextUpTo(term.begin); // blanks before the number
    m_readUpTo = std::max(m_readUpTo, term.end);

    if (term.op != '\0')
        m_reading.readAs += term.op;
    // A term without a number is read as 0, so "*" alone adds "*0" to readAs.
    if (term.begin == term.end)
        m_reading.readAs += '0';
    else
        m_reading.readAs.append(m_text.substr(term.begin, term.end - term.begin));
}

Reading ReadingRecorder::finish()
{
    // Trailing unread text becomes a last Text skip; m_reading is moved out, leaving the recorder
    // spent.
    skipTextUpTo(m_text.size());
    return std::move(m_reading);
}

Reading readEntry(std::string_view text)
{
    ReadingRecorder recorder(text);
    forEachTerm(text, [&recorder](const Term &term) { recorder.add(term); });
    return recorder.finish();
}

} // namespace calc
