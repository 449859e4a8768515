// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The interval from one answer to the next.
#include "calc/description.h"
#include "calc/intervalbetween.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct BetweenCase {
    const char *name;
    std::string from;
    std::string to;
    bool any; // whether there is an interval between them to tell
    std::string cents;
    std::string exact; // empty where there is no exact ratio
    bool musical;
    std::string justName;
};

void PrintTo(const BetweenCase &c, std::ostream *out)
{
    *out << '"' << c.from << "\" to \"" << c.to << '"';
}

std::string caseName(const testing::TestParamInfo<BetweenCase> &info) { return info.param.name; }

class Between : public testing::TestWithParam<BetweenCase>
{
};

TEST_P(Between, FromTheExactRatiosWhereBothHaveOne)
{
    const BetweenCase &c = GetParam();
    const std::optional<calc::IntervalBetween> between =
        calc::intervalBetween(calc::describeEntry(c.from), calc::describeEntry(c.to));
    ASSERT_EQ(between.has_value(), c.any);
    if (!between)
        return;
    std::array<char, 64> cents{};
    std::snprintf(cents.data(), cents.size(), "%+.2f", between->cents);
    EXPECT_EQ(cents.data(), c.cents);
    EXPECT_EQ(between->exact ? std::to_string(between->exact->numerator) + "/" +
                                   std::to_string(between->exact->denominator)
                             : std::string(),
              c.exact);
    EXPECT_EQ(between->saysExact(), c.musical);
    EXPECT_EQ(between->name, c.justName);
}

const std::string kNoExact = "1.00000000000000000001*"; // beyond 64 bits, 1 as a float

INSTANTIATE_TEST_SUITE_P(
    Answers, Between,
    testing::Values(
        BetweenCase{"MaToPa", "4/3", "3/2", true, "+203.91", "9/8", true, "major whole tone"},
        BetweenCase{"PaToMa", "3/2", "4/3", true, "-203.91", "8/9", true,
                    "major whole tone downward"},
        BetweenCase{"GaToKomalGa", "5/4", "6/5", true, "-70.67", "24/25", true,
                    "just chromatic semitone downward"},
        BetweenCase{"UnnamedStep", "7/4", "2", true, "+231.17", "8/7", true, "septimal whole tone"},
        BetweenCase{"NoName", "11/8", "3/2", true, "+150.64", "12/11", true, ""},
        BetweenCase{"WrittenAnotherWay", "3/2", "6/4*1", false, "", "", false, ""},
        BetweenCase{"SameAnswerTwice", "3/2", "3/2", false, "", "", false, ""},
        BetweenCase{"SameWithoutExactRatios", kNoExact + "3/2", kNoExact + "3/2", false, "", "",
                    false, ""},
        BetweenCase{"FromNoAnswer", "abc", "3/2", false, "", "", false, ""},
        BetweenCase{"ToNoAnswer", "3/2", "0", false, "", "", false, ""},
        // The answers' ratio values: 4/3 as a float lies a little above 4/3,
        // so the step is a little below 9/8, and named as a ratio value is.
        BetweenCase{"NeitherExact", kNoExact + "4/3", kNoExact + "3/2", true, "+203.91", "", false,
                    "major whole tone"},
        BetweenCase{"OneExact", "4/3", kNoExact + "3/2", true, "+203.91", "", false,
                    "major whole tone"},
        BetweenCase{"UnmusicalQuotient", "1.259921", "3/2", true, "+301.96", "1500000/1259921",
                    false, ""},
        BetweenCase{"QuotientOutgrows64Bits", "1/3", "18446744073709551615", true, "+78701.96", "",
                    false, ""}),
    caseName);

} // namespace
