// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/entrytext.h"

// Gives one byte per character: ASCII stays as it is, a decimal digit of any script becomes its
// ASCII digit, and anything else becomes kNotANumber.
std::string calcText(const QString &entry)
{
    constexpr char kNotANumber = '\x80';
    std::string text;
    text.reserve(static_cast<std::size_t>(entry.size()));
    for (qsizetype i = 0; i < entry.size(); ++i) {
        char32_t c = entry.at(i).unicode();
        // A surrogate pair is read as one character and makes one byte. A lone surrogate gets
        // kNotANumber.
        if (entry.at(i).isHighSurrogate() && i + 1 < entry.size() &&
            entry.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(entry.at(i), entry.at(i + 1));
            ++i;
        }
        if (c < 0x80)
            text += static_cast<char>(c);
        else if (QChar::category(c) == QChar::Number_DecimalDigit)
            text += static_cast<char>('0' + QChar::digitValue(c));
        else
            text += kNotANumber;
    }
    return text;
}
