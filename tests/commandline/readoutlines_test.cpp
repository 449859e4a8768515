// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "commandline/readoutlines.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kSa = 138.5913; // C#3

struct LinesCase {
    std::string name;
    bool csv;
    std::vector<recording::Shown> shown;
    std::string printed; // the header and every line
};

void PrintTo(const LinesCase &c, std::ostream *out) { *out << c.name; }

class ReadoutLinesPrint : public testing::TestWithParam<LinesCase>
{
};

// A line for each change of what the readout shows, and none where it
// shows the same again; CSV that a spreadsheet reads, quoted where a swara's
// words hold a comma.
TEST_P(ReadoutLinesPrint, OneLineForEachChange)
{
    ReadoutLines lines(kSa, GetParam().csv);
    std::string printed = lines.header();
    for (const recording::Shown &shown : GetParam().shown)
        printed += lines.lineFor(shown);
    EXPECT_EQ(printed, GetParam().printed);
}

const double kPa = kSa * 1.5;

std::vector<LinesCase> cases()
{
    return {
        {"NothingThenPaHeld",
         false,
         {{0.01, std::nullopt, false}, {0.02, kPa, false}, {0.03, kPa, false}, {0.04, {}, false}},
         "0.01 s  \u2014\n0.02 s  207.89 Hz  +702.0 cents  Pa +0.0\n0.04 s  \u2014\n"},
        {"AMovingPitchIsSaidToMove",
         false,
         {{1.5, kSa * 0.99, true}},
         "1.50 s  137.21 Hz  \u221217.4 cents  Sa \u221217.4  moving\n"},
        {"Csv",
         true,
         {{0.01, std::nullopt, false}, {0.25, kSa * 0.99, true}},
         "seconds,hertz,cents,swara,offset,moving\n0.01,,,,,\n0.25,137.205,-17.40,Sa,-17.4,"
         "moving\n"},
        {"CsvQuotesACommaInTheSwara",
         true,
         {{2.0, kSa * 16.0, false}},
         "seconds,hertz,cents,swara,offset,moving\n2.00,2217.461,4800.00,\"Sa, 4 octaves up\",0.0,"
         "\n"},
    };
}

std::string caseName(const testing::TestParamInfo<LinesCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Readouts, ReadoutLinesPrint, testing::ValuesIn(cases()), caseName);

} // namespace
