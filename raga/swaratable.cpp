// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "raga/swaratable.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace raga {

namespace {

// What a terminal gives a cell: one column a code point, none for a
// combining mark (U+0300 to U+036F, two bytes each in UTF-8: 0xCC 0x80 to
// 0xCD 0xAF) or a continuation byte.
std::size_t shownWidth(std::string_view text)
{
    // A byte adds a column unless it is a continuation byte (10xxxxxx) or the lead byte of a
    // combining mark: 0xCC always, 0xCD only before a byte below 0xB0. A letter with one combining
    // mark thus counts as one column.
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool combining = (byte == 0xcc || (byte == 0xcd && i + 1 < text.size() &&
                                                 static_cast<unsigned char>(text[i + 1]) < 0xb0));
        if ((byte & 0xc0u) != 0x80u && !combining)
            ++width;
    }
    return width;
}

// The head row, then a row per swara; tabSeparated and linedUp both build from these same cells.
std::vector<std::array<std::string, ColumnCount>> lines(const SwaraSet &set, double sa)
{
    std::vector<std::array<std::string, ColumnCount>> all;
    std::array<std::string, ColumnCount> heads;
    for (std::size_t column = 0; column < heads.size(); ++column)
        heads.at(column) = kColumnHeads.at(column);
    all.push_back(heads);
    for (const TunedSwara &swara : set.swaras)
        all.push_back(rowCells(swara, sa));
    return all;
}

} // namespace

std::string decimal(double value, int decimals, bool sign)
{
    if (!std::isfinite(value))
        return {};
    // A value under half a unit is snapped to 0, so that to_chars prints "0.00", not "-0.00": with
    // 2 decimals the unit is 0.01, and -0.004 gives "0.00".
    const double unit = std::pow(10.0, -decimals);
    if (std::fabs(value) < unit / 2.0)
        value = 0.0;
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    // to_chars fails when the fixed text will not fit in 64 characters, and the number then shows
    // as empty.
    if (error != std::errc{})
        return {};
    std::string text(buffer.data(), end);
    // Zero counts as not below zero here, so it gets "+0.00".
    if (sign && text.front() != '-')
        text.insert(0, "+");
    return text;
}

std::array<std::string, ColumnCount> rowCells(const TunedSwara &swara, double sa)
{
    // The place is added where there is one, "2 (lower)"; where it is empty the number stands
    // alone.
    std::string shruti = std::to_string(swara.shruti);
    if (!swara.place.empty())
        shruti += " (" + swara.place + ")";
    return {swara.marked,
            swara.name,
            shruti,
            std::to_string(swara.numerator) + "/" + std::to_string(swara.denominator),
            decimal(swara.cents, 2),
            decimal(swara.hertz(sa), 2),
            decimal(swara.fromEqualTemperament(), 2, true)};
}

std::string tabSeparated(const SwaraSet &set, double sa)
{
    std::string text;
    for (const auto &cells : lines(set, sa)) {
        for (std::size_t column = 0; column < cells.size(); ++column)
            text += cells.at(column) + (column + 1 < cells.size() ? "\t" : "\n");
    }
    return text;
}

std::string linedUp(const SwaraSet &set, double sa)
{
    const auto all = lines(set, sa);
    std::array<std::size_t, ColumnCount> widths{};
    for (const auto &cells : all) {
        for (std::size_t column = 0; column < cells.size(); ++column)
            widths.at(column) = std::max(widths.at(column), shownWidth(cells.at(column)));
    }
    std::string text;
    for (const auto &cells : all) {
        std::string line;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const std::string &cell = cells.at(column);
            // widths hold each column's largest shown width, so the padding never goes below zero.
            const std::size_t padding = widths.at(column) - shownWidth(cell);
            // Text to the left, numbers to the right, as a table of figures is read.
            const bool number = column >= CentsColumn;
            if (column > 0)
                line += "  ";
            line += number ? std::string(padding, ' ') + cell : cell + std::string(padding, ' ');
        }
        // Padding left after the last cell is cut from each line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    return text;
}

} // namespace raga
