// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A set of swaras as a table at the musician's Sa: a row per swara, with its
// name in Bhatkhande's marks, its shruti, ratio, cents from Sa, frequency
// and offset from equal temperament. The window shows these cells; the
// clipboard and the command line take the table as text.

#include "raga/swaraset.h"

#include <array>
#include <string>
#include <string_view>

namespace raga {

enum Column {
    MarkedColumn,
    NameColumn,
    ShrutiColumn,
    RatioColumn,
    CentsColumn,
    HertzColumn,
    FromEqualColumn,
    ColumnCount
};

inline constexpr std::array<std::string_view, ColumnCount> kColumnHeads = {
    "Swara", "Name", "Shruti", "Ratio", "Cents", "Hz", "From ET"};

// A number with `decimals` decimals and a full stop whatever the locale;
// with `sign`, a + before what is not below zero. What rounds to zero is
// "0.00" ("+0.00"), never "-0.00"; what is no number is empty.
std::string decimal(double value, int decimals, bool sign = false);

// A row's cells: "R̲e̲", "Komal Re", "2 (lower)", "256/243", "90.22",
// "231.77", "-9.78".
std::array<std::string, ColumnCount> rowCells(const TunedSwara &swara, double sa);

// The heads and a line per swara, the cells separated by tabs, each line
// ended by a newline: what pastes into a spreadsheet as a table.
std::string tabSeparated(const SwaraSet &set, double sa);
// The same with the columns lined up by spaces, for a terminal: each cell
// as wide as the widest of its column, counting letters, not the marks
// combined with them.
std::string linedUp(const SwaraSet &set, double sa);

} // namespace raga
