// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "words/entrytext.h"

namespace {

// The ASCII sign that a character stands for, or 0 where it stands for none.
char asciiSign(char32_t c)
{
    switch (c) {
    case U':':
    case U'\u00f7': // ÷
    case U'\u2215': // division slash
    case U'\u2044': // fraction slash
    case U'\uff0f': // full-width solidus
        return '/';
    case U'\u00d7': // ×
    case U'\uff0a': // full-width asterisk
        return '*';
    case U'\u066b': // Arabic decimal separator
    case U'\uff0e': // full-width full stop
        return '.';
    default:
        return 0;
    }
}

} // namespace

std::string calcText(const QString &entry)
{
    constexpr char kNotANumber = '\x80';
    std::string text;
    text.reserve(static_cast<std::size_t>(entry.size()));
    for (qsizetype i = 0; i < entry.size(); ++i) {
        char32_t c = entry.at(i).unicode();
        if (entry.at(i).isHighSurrogate() && i + 1 < entry.size() &&
            entry.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(entry.at(i), entry.at(i + 1));
            ++i;
        }
        if (const char sign = asciiSign(c))
            text += sign;
        else if (c < 0x80)
            text += static_cast<char>(c);
        else if (QChar::category(c) == QChar::Number_DecimalDigit)
            text += static_cast<char>('0' + QChar::digitValue(c));
        else
            text += kNotANumber;
    }
    return text;
}
