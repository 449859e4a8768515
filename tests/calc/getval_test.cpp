// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/getval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Expected values beyond a float; a NaN never equals itself, so those cases need their own check.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct GetvalCase {
    const char *name;
    std::string text;
    float expected; // NaN: the result must be a NaN
};

void PrintTo(const GetvalCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

std::string caseName(const testing::TestParamInfo<GetvalCase> &info) { return info.param.name; }

class Getval : public testing::TestWithParam<GetvalCase>
{
};

TEST_P(Getval, GivesTheRatioValue)
{
    // Where a NaN is expected any NaN will do, since EXPECT_EQ would fail on two NaNs; everything
    // else must match bit for bit.
    const GetvalCase &c = GetParam();
    const float value = calc::getval(c.text);
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(value)) << value;
    else
        EXPECT_EQ(value, c.expected); // exact: every step is a float, rounded at once
}

// Operations go left to right with no precedence: "8/4/2" is (8/4)/2 = 1, and "1/2*4" is 2, not
// 1/8; each step rounds to a float, so "1/3*3" must equal the float (1/3)*3.
INSTANTIATE_TEST_SUITE_P(
    FractionsAndChains, Getval,
    testing::Values(GetvalCase{"Fraction", "5/4", 1.25f}, GetvalCase{"Chain", "3/2*4/3", 2.0f},
                    GetvalCase{"PlainNumber", "2", 2.0f},
                    GetvalCase{"QuotientRoundedToFloat", "12/5", 12.0f / 5.0f},
                    GetvalCase{"FourThirdsIsAFloat", "4/3", 4.0f / 3.0f},
                    GetvalCase{"LeftToRightNotPrecedence", "8/4/2", 1.0f},
                    GetvalCase{"LeftToRightMixed", "1/2*4", 2.0f},
                    GetvalCase{"EveryStepRounded", "1/3*3", (1.0f / 3.0f) * 3.0f},
                    GetvalCase{"BlankAfterOperator", "3/ 2", 1.5f},
                    GetvalCase{"BlankBeforeOperator", "3 /2", 1.5f},
                    GetvalCase{"NegativeOperand", "3/-2", -1.5f}),
    caseName);

// A zero or missing divisor is passed over, so "5/0/2" is 5/2 = 2.5 and "3//2" is 1.5; a missing
// factor reads as zero, so "3/2*" gives 0; a leading operator leaves nothing read, giving 0; a
// letter ends its operand, but reading goes on at the next operator, so "3/2x*2" is 3.
INSTANTIATE_TEST_SUITE_P(ZeroDivisorsAndOperatorsAtTheEnds, Getval,
                         testing::Values(GetvalCase{"ZeroDivisorSkipped", "5/0", 5.0f},
                                         GetvalCase{"ZeroDivisorSkippedThenDivide", "5/0/2", 2.5f},
                                         GetvalCase{"TimesZero", "5*0", 0.0f},
                                         GetvalCase{"DoubleSlash", "3//2", 1.5f},
                                         GetvalCase{"TrailingSlash", "3/2/", 1.5f},
                                         GetvalCase{"TrailingStar", "3/2*", 0.0f},
                                         GetvalCase{"LeadingSlashIsNoOperator", "/4", 0.0f},
                                         GetvalCase{"LeadingStarIsNoOperator", "*4", 0.0f},
                                         GetvalCase{"Empty", "", 0.0f},
                                         GetvalCase{"LettersOnly", "abc", 0.0f},
                                         GetvalCase{"OperatorOnly", "/", 0.0f},
                                         GetvalCase{"TrailingLetter", "3/2x", 1.5f},
                                         GetvalCase{"LetterEndsOperand", "3/2x*2", 3.0f}),
                         caseName);

// Only plain decimals are numbers: a blank after a sign, a comma or a blank between digit groups
// ends the number, and hex, "inf" and "nan" read as nothing; an "e" without digits after it is
// left unread, so "2e" and "2e+" are 2.
INSTANTIATE_TEST_SUITE_P(
    NumberForms, Getval,
    testing::Values(
        GetvalCase{"LeadingBlanks", "  3/2", 1.5f}, GetvalCase{"LeadingTab", "\t3", 3.0f},
        GetvalCase{"PlusSign", "+3", 3.0f}, GetvalCase{"MinusSign", "-3", -3.0f},
        GetvalCase{"BlankAfterSignEndsIt", "- 3", 0.0f}, GetvalCase{"TrailingPoint", "3.", 3.0f},
        GetvalCase{"LeadingPoint", ".25", 0.25f}, GetvalCase{"Decimal", "3.25", 3.25f},
        GetvalCase{"PointAlone", ".", 0.0f}, GetvalCase{"SignAlone", "-", 0.0f},
        GetvalCase{"Exponent", "1e3", 1000.0f}, GetvalCase{"ExponentSignedUpper", "1E+2", 100.0f},
        GetvalCase{"ExponentNegative", "2e-1", 0.2f},
        GetvalCase{"ExponentWithoutDigits", "2e", 2.0f},
        GetvalCase{"ExponentSignWithoutDigits", "2e+", 2.0f},
        GetvalCase{"ExponentThenLetter", "2ex", 2.0f}, GetvalCase{"CommaEndsNumber", "1,5", 1.0f},
        GetvalCase{"NoDigitGrouping", "1 000", 1.0f}, GetvalCase{"NoHex", "0x10", 0.0f},
        GetvalCase{"NoInfinityWord", "inf", 0.0f}, GetvalCase{"NoNaNWord", "nan", 0.0f},
        GetvalCase{"LeadingZeros", "007/7", 1.0f},
        // The reading rounds to a double first, then to a float. This
        // decimal lies just above the float midpoint 1 + 2^-24, but
        // its nearest double is that midpoint, which rounds to even.
        GetvalCase{"DoubleThenFloatRounding", "1.0000000596046447753906251", 1.0f}),
    caseName);

// Beyond a float a number becomes infinity with its sign, and below the smallest subnormal it
// becomes zero; both arise per step, so "1e30*1e30" overflows, and infinities then give NaN
// against zero or against each other.
INSTANTIATE_TEST_SUITE_P(
    BeyondAFloat, Getval,
    testing::Values(GetvalCase{"OverflowingNumber", "1e39", kInf},
                    GetvalCase{"OverflowingNegative", "-1e39", -kInf},
                    GetvalCase{"BeyondDouble", "1e400", kInf},
                    GetvalCase{"HugeExponent", "1e99999999999999999999", kInf},
                    GetvalCase{"LongMantissaOverflow", "123456789012345678901234567890e300", kInf},
                    GetvalCase{"UnderflowingNumber", "1e-50", 0.0f},
                    GetvalCase{"BelowDouble", "1e-400", 0.0f},
                    GetvalCase{"BelowDoubleLongFraction", "0.000000000001e-390", 0.0f},
                    GetvalCase{"SmallestSubnormal", "1.4e-45",
                               std::numeric_limits<float>::denorm_min()},
                    GetvalCase{"OverflowingProduct", "1e30*1e30", kInf},
                    GetvalCase{"UnderflowingQuotient", "1e-30/1e30", 0.0f},
                    GetvalCase{"ZeroTimesInfinity", "0*1e39", kNaN},
                    GetvalCase{"InfinityOverInfinity", "1e39/1e39", kNaN}),
    caseName);

TEST(GetvalLongText, WorksBeyondSixteenBitPositions)
{
    // Builds an entry of at least 70000 characters, past what 16-bit positions hold; each "*1"
    // leaves the value at 1.5.
    std::string text = "3/2";
    while (text.size() < 70000)
        text += "*1";
    EXPECT_EQ(calc::getval(text), 1.5f);
}

TEST(GetvalLongText, VeryLongNumberIsReadWhole)
{
    // The digits and the exponent are taken together before rounding: 10^5000 overflows and
    // 10^-5001 underflows, yet 2 followed by 5000 zeros with e-5000 is exactly 2.
    EXPECT_EQ(calc::getval("1" + std::string(5000, '0')), kInf);
    EXPECT_EQ(calc::getval("0." + std::string(5000, '0') + "1"), 0.0f);
    EXPECT_EQ(calc::getval("2" + std::string(5000, '0') + "e-5000"), 2.0f);
}

TEST(LeadingNumber, ReportsHowMuchItRead)
{
    struct Row {
        const char *text;
        double value;
        std::size_t length;
    };
    // The length counts leading blanks and stops where the number stops, so "  -2.5e1x" reads 8
    // characters and "2e+" only 1; where nothing is read, the value is 0 and the length 0.
    const Row rows[] = {{"5/4", 5.0, 1}, {"  -2.5e1x", -25.0, 8}, {"2e+", 2.0, 1},
                        {"abc", 0.0, 0}, {".", 0.0, 0},           {"", 0.0, 0},
                        {"+.5", 0.5, 3}, {"1e400", HUGE_VAL, 5}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        // Starts at 99, so a call that left the length unset could not pass by chance.
        std::size_t length = 99;
        EXPECT_EQ(calc::leadingNumber(row.text, &length), row.value);
        EXPECT_EQ(length, row.length);
    }
}

// The reading must give exactly the double that the C library's strtod
// gives for the same characters, whichever way it takes inside (a fast path
// for short numbers, from_chars for the rest).
TEST(LeadingNumber, MatchesTheCLibraryToTheLastBit)
{
    // Short and long numbers alike, including ones hard to round right, such as halfway cases, the
    // largest and smallest doubles, subnormals and long runs of zeros.
    const char *const rows[] = {
        "0.1", "2.4", "4", "-3.25", "123456789012345", "1234567890123456", "9007199254740993",
        "0.000000000000000000001", "1e22", "1e23", "1.5e-22", "1.5e-23", "999999999999999e22",
        "0.30000000000000004", "17976931348623157e292", "2.2250738585072014e-308",
        "4.9406564584124654e-324", "000000000000000000000000001.5", "1.00000000000000000000001",
        "123.456e-7", ".000123456789012345678", "7e-10", "-0", "1e308", "1e-320",
        // Seventeen digits and a power of ten: one rounding too many would show.
        "95408556734169085e-18", "19227903782410814e-6"};
    for (const char *row : rows) {
        SCOPED_TRACE(row);
        // EXPECT_EQ on doubles compares exactly, so a value one bit away from strtod's fails.
        EXPECT_EQ(calc::leadingNumber(row), std::strtod(row, nullptr));
    }
}

} // namespace
