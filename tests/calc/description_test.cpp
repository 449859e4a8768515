// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What Enter tells of an entry beyond its cents: what was read, the exact
// ratio, the simple ratios near it and its steps in other equal divisions.
#include "calc/description.h"
#include "calc/primefactors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// Names each parameterized case after its `name` field, so a failure reads as, for example,
// Entries/Reading.SaysWhatWasReadAndWhatWasPassedOver/AsTyped; gtest needs these names unique
// within one instantiation and made only of letters, digits and underscores.
std::string threeDecimals(double cents)
{
    // Gives an exact ratio's cents as text with three decimals, so 81/80 compares as "21.506";
    // snprintf takes the decimal point from the C locale in force.
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.3f", cents);
    return buffer.data();
}

std::string twoDecimals(double cents)
{
    // Always signed and with two decimals, so an offset reads "+13.69" or "-17.51"; a tiny
    // negative offset keeps its minus, which is why the fifth down lists "2/3 -0.00".
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%+.2f", cents);
    return buffer.data();
}

// ---- What was read ----

using Kind = calc::Skip::Kind;

// One entry with the text readEntry should say it was read as and the spans it passed over; in
// these cases each skip is a kind and a half-open character span, e.g. "1,5" skips {Text, 1, 3},
// covering ",5".
struct ReadingCase {
    const char *name;
    std::string text;
    std::string readAs;
    std::vector<calc::Skip> skips;
};

void PrintTo(const ReadingCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class Reading : public testing::TestWithParam<ReadingCase>
{
};

TEST_P(Reading, SaysWhatWasReadAndWhatWasPassedOver)
{
    // Checks the whole skip list, so both the count and the order of skips must match, not just
    // the text read.
    const ReadingCase &c = GetParam();
    const calc::Reading reading = calc::readEntry(c.text);
    EXPECT_EQ(reading.readAs, c.readAs);
    EXPECT_EQ(reading.skips, c.skips);
}

// "3/2 4/3" shows that a blank ends the number 2, that " 4" at [3, 5) is dropped, and that the
// "/3" after it is still read, giving "3/2/3"; "3/ 0" drops "/ 0" as one DivisionByZero skip; "3*"
// reads as "3*0" with no skip, since a missing factor counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Entries, Reading,
    testing::Values(
        ReadingCase{"AsTyped", "3/2*4/3", "3/2*4/3", {}},
        ReadingCase{"SignAndExponentAreTheNumbers", "+3/2e0", "+3/2e0", {}},
        ReadingCase{
            "SpaceEndsANumberAndDropsTheDigitsAfterIt", "3/2 4/3", "3/2/3", {{Kind::Text, 3, 5}}},
        ReadingCase{"DecimalComma", "1,5", "1", {{Kind::Text, 1, 3}}},
        ReadingCase{
            "PowerAndBrackets", "2^(1/12)", "2/12", {{Kind::Text, 1, 4}, {Kind::Text, 7, 8}}},
        ReadingCase{
            "BlanksAroundAnOperator", "3 / 2", "3/2", {{Kind::Text, 1, 2}, {Kind::Text, 3, 4}}},
        ReadingCase{"LineBreak", "3/2\n", "3/2", {{Kind::Text, 3, 4}}},
        ReadingCase{"DivisionByZero", "5/0/4", "5/4", {{Kind::DivisionByZero, 1, 3}}},
        ReadingCase{"DivisionByNothing", "3/2/", "3/2", {{Kind::DivisionByZero, 3, 4}}},
        ReadingCase{"DivisionByABlankZero", "3/ 0", "3", {{Kind::DivisionByZero, 1, 4}}},
        ReadingCase{"MissingFactorReadsAsZero", "3*", "3*0", {}},
        ReadingCase{"LeadingOperatorIsNoOperator", "/4", "0", {{Kind::Text, 0, 2}}},
        ReadingCase{"NothingToRead", "", "0", {}}),
    caseName<ReadingCase>);

// A text that does not begin with a number is read as nothing at all,
// whatever follows: there is nothing to say it was read as.
TEST(ReadingNothing, OnlyWhereNoNumberBegins)
{
    // Pairs of an entry and whether no number begins it: leading blanks still allow a beginning ("
    // 3/2"), a bracket does not ("(3/2)"), and anything that reads at least one number, even "1,5"
    // or "3*abc", counts as read.
    for (const auto &[text, nothingRead] :
         {std::pair{"abc", true}, std::pair{"Pa 3/2", true}, std::pair{"/4", true},
          std::pair{"", true}, std::pair{"(3/2)", true}, std::pair{"3/2", false},
          std::pair{" 3/2", false}, std::pair{"3/2 4/3", false}, std::pair{"3*abc", false},
          std::pair{"1,5", false}}) {
        // Tags any failure in this loop with the entry that caused it.
        SCOPED_TRACE(text);
        EXPECT_EQ(calc::readEntry(text).nothingRead, nothingRead);
    }
}

// ---- Why there is no answer ----

struct NoAnswerCase {
    const char *name;
    std::string text;
    calc::NoAnswer why;
};

void PrintTo(const NoAnswerCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class WhyNoAnswer : public testing::TestWithParam<NoAnswerCase>
{
};

TEST_P(WhyNoAnswer, SaysWhy)
{
    // An answer exists exactly when the reason is None, so this checks both that describeEntry
    // gives an answer or not and that it names the right reason.
    const NoAnswerCase &c = GetParam();
    const calc::Description description = calc::describeEntry(c.text);
    EXPECT_EQ(description.answer.has_value(), c.why == calc::NoAnswer::None);
    EXPECT_EQ(description.whyNoAnswer, c.why);
}

// Blanks alone count as Empty, not NoNumber; "3*" is Zero because its missing factor reads as
// zero; "1e30*1e30/1e30" is OutOfRange because the float product already overflows to infinity
// before the division.
INSTANTIATE_TEST_SUITE_P(
    Entries, WhyNoAnswer,
    testing::Values(NoAnswerCase{"Answered", "3/2", calc::NoAnswer::None},
                    NoAnswerCase{"Empty", "", calc::NoAnswer::Empty},
                    NoAnswerCase{"Blanks", " \t", calc::NoAnswer::Empty},
                    NoAnswerCase{"Letters", "abc", calc::NoAnswer::NoNumber},
                    NoAnswerCase{"Brackets", "(3/2)", calc::NoAnswer::NoNumber},
                    NoAnswerCase{"Negative", "-3/2", calc::NoAnswer::Negative},
                    NoAnswerCase{"Zero", "0", calc::NoAnswer::Zero},
                    NoAnswerCase{"TimesNothing", "3*", calc::NoAnswer::Zero},
                    NoAnswerCase{"BeyondAFloat", "1e39", calc::NoAnswer::OutOfRange},
                    NoAnswerCase{"BelowAFloat", "1e-50", calc::NoAnswer::OutOfRange},
                    NoAnswerCase{"FloatRunsOut", "1e30*1e30/1e30", calc::NoAnswer::OutOfRange},
                    NoAnswerCase{"InfinityOverInfinity", "1e39/1e39", calc::NoAnswer::OutOfRange}),
    caseName<NoAnswerCase>);

// ---- The exact ratio ----

struct ExactCase {
    const char *name;
    std::string text;
    // Empty where the entry has no exact ratio (it has an answer all the same).
    std::string ratio;
    std::string cents;
    std::vector<calc::PrimePower> factors;
    std::uint64_t primeLimit; // 0: its primes lie beyond a quick search
};

void PrintTo(const ExactCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class ExactRatio : public testing::TestWithParam<ExactCase>
{
};

TEST_P(ExactRatio, InLowestTermsWithItsPrimes)
{
    // Where the case gives no ratio, the entry still has an answer and its steps, only no exact
    // ratio; otherwise the ratio must be in lowest terms, and `factored` must hold exactly where a
    // prime limit is expected.
    const ExactCase &c = GetParam();
    const calc::Description description = calc::describeEntry(c.text);
    ASSERT_TRUE(description.answer.has_value());
    if (c.ratio.empty()) {
        EXPECT_FALSE(description.exact.has_value());
        EXPECT_FALSE(description.steps.empty()) << "the other parts still show";
        return;
    }
    ASSERT_TRUE(description.exact.has_value());
    const calc::ExactRatio &exact = *description.exact;
    EXPECT_EQ(std::to_string(exact.numerator) + "/" + std::to_string(exact.denominator), c.ratio);
    EXPECT_EQ(threeDecimals(exact.cents), c.cents);
    EXPECT_EQ(exact.factored, c.primeLimit != 0);
    EXPECT_EQ(exact.factors, c.factors);
    EXPECT_EQ(exact.primeLimit, c.primeLimit);
}

// The limits of 64 bits show at both ends: 18446744073709551615 is the largest value that fits,
// and its cents come to 76800.000, which is 64 octaves of 1200; 2^64 itself, a 10^20 denominator,
// or a chain that passes 2^64 on the way (2^32 times 2^32) leave no exact ratio. Decimals are read
// exactly and not as floats, so "1.0000000000000001" stays above 1/1, and trailing zeros of any
// length still reduce to 3/2.
INSTANTIATE_TEST_SUITE_P(
    Entries, ExactRatio,
    testing::Values(
        ExactCase{"SyntonicComma", "81/80", "81/80", "21.506", {{2, -4}, {3, 4}, {5, -1}}, 5},
        ExactCase{"FourFifths", "3/2*3/2*3/2*3/2", "81/16", "2807.820", {{2, -4}, {3, 4}}, 3},
        ExactCase{"FourThirdsIsExactNotAFloat", "4/3", "4/3", "498.045", {{2, 2}, {3, -1}}, 3},
        ExactCase{"Decimal", "1.25", "5/4", "386.314", {{2, -2}, {5, 1}}, 5},
        ExactCase{"Exponents", "2e3/1e3", "2/1", "1200.000", {{2, 1}}, 2},
        ExactCase{"BareFraction", ".5", "1/2", "-1200.000", {{2, -1}}, 2},
        ExactCase{"ZeroDivisorSkipped", "5/0/4", "5/4", "386.314", {{2, -2}, {5, 1}}, 5},
        ExactCase{"Unison", "1", "1/1", "0.000", {}, 1},
        ExactCase{"SignsCancel", "-3/-2", "3/2", "701.955", {{2, -1}, {3, 1}}, 3},
        ExactCase{"AHairAboveOne",
                  "1.0000000000000001",
                  "10000000000000001/10000000000000000",
                  "0.000",
                  {{2, -16}, {5, -16}, {353, 1}, {449, 1}, {641, 1}, {1409, 1}, {69857, 1}},
                  69857},
        ExactCase{"TrailingZerosOfAnyLength",
                  "1.5" + std::string(40, '0'),
                  "3/2",
                  "701.955",
                  {{2, -1}, {3, 1}},
                  3},
        ExactCase{"FivesCancelTheTens",
                  "0.00000000000000000095367431640625",
                  "1/1048576000000000000",
                  "-71835.765",
                  {{2, -32}, {5, -12}},
                  5},
        ExactCase{"LargestNumber",
                  "18446744073709551615",
                  "18446744073709551615/1",
                  "76800.000",
                  {{3, 1}, {5, 1}, {17, 1}, {257, 1}, {641, 1}, {65537, 1}, {6700417, 1}},
                  6700417},
        ExactCase{"PrimesBeyondAQuickSearch",
                  "18446743979220271189/3",
                  "18446743979220271189/3",
                  "74898.045",
                  {},
                  0},
        ExactCase{"NumberBeyond64Bits", "18446744073709551616", "", "", {}, 0},
        ExactCase{"DenominatorBeyond64Bits", "1e-20", "", "", {}, 0},
        ExactCase{"ChainOutgrows64Bits", "4294967296*4294967296/3", "", "", {}, 0},
        ExactCase{"LongFractionBeyond64Bits", "1.00000000000000000001", "", "", {}, 0}),
    caseName<ExactCase>);

// ---- Which of it the words say ----

struct QuietCase {
    const char *name;
    std::string text;
    // A ratio whose terms stay small is said as exact even where its primes are high (37/32,
    // 10000/9999), and so is a large five-limit one (1e6); 10007/10000 or an equal-tempered value
    // is not.
    bool saysExact; // only a musical exact ratio
    bool saysNear;  // not where the exact ratio is simple already
};

void PrintTo(const QuietCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class QuietWords : public testing::TestWithParam<QuietCase>
{
};

TEST_P(QuietWords, SayOnlyWhatHelps)
{
    // Needs an answer, because both words are asked of the description only once the entry has
    // been read.
    const QuietCase &c = GetParam();
    const calc::Description description = calc::describeEntry(c.text);
    ASSERT_TRUE(description.answer);
    EXPECT_EQ(description.saysExact(), c.saysExact);
    EXPECT_EQ(description.saysNear(), c.saysNear);
}

// saysNear stays false for ratios the near rule already calls simple (3/2, 7/4, 128), for 1e6,
// which lies beyond the near list's range, and where the primes lie beyond the quick search; it is
// true for 256/243 because 243 is above the odd-part limit of 81, and for 17/16, 31/16 and 37/32.
INSTANTIATE_TEST_SUITE_P(
    Entries, QuietWords,
    testing::Values(QuietCase{"Fifth", "3/2", true, false},
                    QuietCase{"Ditone", "81/64", true, false},
                    QuietCase{"AugmentedFourth", "45/32", true, false},
                    QuietCase{"HarmonicSeventh", "7/4", true, false},
                    QuietCase{"SevenOctaves", "128", true, false},
                    QuietCase{"OddPartAbove81", "256/243", true, true},
                    QuietCase{"SeventeenIsBeyondTheNearRule", "17/16", true, true},
                    QuietCase{"ThirtyOneLimit", "31/16", true, true},
                    QuietCase{"ThirtySevenIsWithinTenThousand", "37/32", true, true},
                    QuietCase{"LargeTermsButFiveLimit", "1e6", true, false},
                    QuietCase{"TermsAtTenThousand", "10000/9999", true, true},
                    QuietCase{"TermAboveTenThousand", "10007/10000", false, true},
                    QuietCase{"EqualTemperedThird", "1.259921", false, true},
                    QuietCase{"EqualTemperedSemitone", "1.0594630943592953", false, true},
                    QuietCase{"PrimesBeyondAQuickSearch", "18446743979220271189/3", false, false},
                    QuietCase{"NoExactRatio", "1.00000000000000000001*3/2", false, true}),
    caseName<QuietCase>);

// ---- Near ratios ----

struct NearCase {
    const char *name;
    std::string text;
    std::vector<std::string> near; // "5/4 +13.69"
};

void PrintTo(const NearCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class NearRatios : public testing::TestWithParam<NearCase>
{
};

TEST_P(NearRatios, SimplestFirst)
{
    const NearCase &c = GetParam();
    const calc::Description description = calc::describeEntry(c.text);
    // Each near ratio becomes "n/d ±offset", and the whole list is compared in order, so the
    // ranking is under test as well as the members.
    std::vector<std::string> near;
    for (const calc::NearRatio &ratio : description.near) {
        near.push_back(std::to_string(ratio.numerator) + "/" + std::to_string(ratio.denominator) +
                       " " + twoDecimals(ratio.offset));
    }
    EXPECT_EQ(near, c.near);
}

// The offset is the entry minus the ratio: 1.259921 is about 400 cents, 13.69 above 5/4 at 386.31.
// The order follows the product of odd parts, 5 for 5/4, then 77 for 14/11, then 81 for 81/64.
// 1.0116 keeps 1/1 at +19.97, but 1.0117 loses it, and 128 lists only itself while 128.1 lists
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Entries, NearRatios,
    testing::Values(
        NearCase{"EqualTemperedThird", "1.259921", {"5/4 +13.69", "14/11 -17.51", "81/64 -7.82"}},
        NearCase{"FlatFifth", "1.4983", {"3/2 -1.96", "40/27 +19.54", "52/35 +14.60"}},
        NearCase{"AboveTheOctave", "2*1.059463", {"32/15 -11.73", "21/10 +15.53", "15/7 -19.44"}},
        NearCase{
            "AnExactRatioIsItsOwnNearest", "3/2", {"3/2 +0.00", "52/35 +16.57", "112/75 +7.71"}},
        NearCase{"BelowOne", "2/3", {"2/3 -0.00", "35/52 -16.57", "75/112 -7.71"}},
        NearCase{"JustInsideTheWindow", "1.0116", {"1/1 +19.97", "64/63 -7.30", "65/64 -6.87"}},
        NearCase{"JustOutsideTheWindow", "1.0117", {"64/63 -7.13", "65/64 -6.70", "49/48 -15.56"}},
        NearCase{"SevenOctavesUp", "128", {"128/1 +0.00"}},
        NearCase{"BeyondSevenOctavesUp", "128.1", {}}, NearCase{"AMillion", "1e6", {}},
        NearCase{"AMillionth", "1e-6", {}}),
    caseName<NearCase>);

// The rule, searched the slow way: every n/d in lowest terms near the value.
// A listed ratio has an odd part of at most 81 on each side, and one of n and
// d is odd; so for a value v >= 1 the denominator is at most about 82, and for
// v < 1 the numerator is. d up to 200 max(1, 1/v) is ample either way.
std::uint64_t oddPart(std::uint64_t x) { return x >> static_cast<unsigned>(std::countr_zero(x)); }

// Both odd parts must be at most kMaxOddPart, and every odd prime of their product at most
// kPrimeLimit; trial division by every odd p, not only by primes, is enough, since a composite p
// finds nothing left once its smaller primes are divided out. For 14/11 the odd parts 7 and 11
// give 77, and the loop divides away both primes if the limit allows them.
bool simpleEnough(std::uint64_t n, std::uint64_t d)
{
    if (oddPart(n) > calc::NearRule::kMaxOddPart || oddPart(d) > calc::NearRule::kMaxOddPart)
        return false;
    std::uint64_t rest = oddPart(n) * oddPart(d);
    for (std::uint64_t p = 3; p <= calc::NearRule::kPrimeLimit; p += 2) {
        while (rest % p == 0)
            rest /= p;
    }
    return rest == 1;
}

// The size of n/d in cents, as the odd parts' and the octaves'.
double centsOf(std::uint64_t n, std::uint64_t d)
{
    // Splitting into octaves and odd parts keeps the logarithms small: for 81/64 the octaves are 0
    // - 6 = -6, and 1200 * (log2 81 - 6) is about 407.82, the "-7.82" that 81/64 shows beside a
    // 400-cent third.
    const int octaves = std::countr_zero(n) - std::countr_zero(d);
    return 1200.0 * (std::log2(static_cast<double>(oddPart(n))) -
                     std::log2(static_cast<double>(oddPart(d))) + octaves);
}

std::vector<calc::NearRatio> bruteForceNear(double cents)
{
    // Beyond kMaxCents nothing is listed, as calc::nearRatios must also do.
    if (std::fabs(cents) > calc::NearRule::kMaxCents)
        return {};
    std::vector<std::pair<std::uint64_t, calc::NearRatio>> found;
    const double value = std::exp2(cents / 1200.0);
    const double maxDenominator = 200.0 * std::max(1.0, 1.0 / value);
    for (std::uint64_t d = 1; static_cast<double>(d) <= maxDenominator; ++d) {
        const double nearN = value * static_cast<double>(d);
        // Takes n within 2% of value * d, about 34 cents each way, so the search is complete only
        // while kWindowCents fits inside that; the max with 1 keeps n from ever being zero.
        const auto low = static_cast<std::uint64_t>(std::max(1.0, std::floor(nearN * 0.98)));
        const auto high = static_cast<std::uint64_t>(std::ceil(nearN * 1.02));
        for (std::uint64_t n = low; n <= high; ++n) {
            // Skips n/d not in lowest terms, so 6/4 is not listed beside 3/2.
            if (std::gcd(n, d) != 1 || !simpleEnough(n, d))
                continue;
            const double offset = cents - centsOf(n, d);
            if (std::fabs(offset) <= calc::NearRule::kWindowCents)
                found.push_back({oddPart(n) * oddPart(d), {n, d, offset}});
        }
    }
    // Simplest first, then the smaller distance, and on an equal distance the positive offset
    // first, so the order is total and both sides can agree on ties.
    std::sort(found.begin(), found.end(), [](const auto &x, const auto &y) {
        if (x.first != y.first)
            return x.first < y.first;
        if (std::fabs(x.second.offset) != std::fabs(y.second.offset))
            return std::fabs(x.second.offset) < std::fabs(y.second.offset);
        return x.second.offset > y.second.offset;
    });
    std::vector<calc::NearRatio> listed;
    // Keeps at most the first three, as the near lists above never hold more.
    for (std::size_t i = 0; i < found.size() && i < 3; ++i)
        listed.push_back(found[i].second);
    return listed;
}

TEST(NearRatiosAgainstASearch, AgreeOnEveryValue)
{
    // A fixed seed makes the same 3000 values come up on every run, so a failure can be repeated.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> anyCents(-8500.0, 8500.0);
    std::uniform_int_distribution<int> nearOne(-1200, 1200);
    for (int i = 0; i < 3000; ++i) {
        // Most values near 1/1, where the simple ratios crowd, some anywhere.
        const double cents =
            i % 3 == 0 ? anyCents(random) : nearOne(random) + anyCents(random) / 8500.0;
        const auto listed = calc::nearRatios(cents);
        const auto searched = bruteForceNear(cents);
        ASSERT_EQ(listed.size(), searched.size()) << "at " << cents << " cents";
        for (std::size_t r = 0; r < listed.size(); ++r) {
            ASSERT_EQ(listed[r].numerator, searched[r].numerator) << "at " << cents << " cents";
            ASSERT_EQ(listed[r].denominator, searched[r].denominator) << "at " << cents << " cents";
            // The two sum the same logarithms in another order.
            ASSERT_NEAR(listed[r].offset, searched[r].offset, 1e-9) << "at " << cents << " cents";
        }
    }
}

// ---- Steps of equal divisions ----

struct StepsCase {
    const char *name;
    std::string text;
    std::vector<std::string> steps; // "11 of 19 +7.22"
};

void PrintTo(const StepsCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class EqualSteps : public testing::TestWithParam<StepsCase>
{
};

TEST_P(EqualSteps, NearestStepOfEachDivision)
{
    // Each step becomes "step of divisions ±offset", the offset being the entry minus the step: 11
    // of 19 is 694.74 cents, so a fifth of 701.96 is +7.22 and 24 of 41, at 702.44, is -0.48.
    const StepsCase &c = GetParam();
    std::vector<std::string> steps;
    for (const calc::EqualStep &step : calc::describeEntry(c.text).steps) {
        steps.push_back(std::to_string(step.step) + " of " + std::to_string(step.divisions) + " " +
                        twoDecimals(step.offset));
    }
    EXPECT_EQ(steps, c.steps);
}

// A descending entry gives negative steps with the signs of the offsets reversed; an entry without
// an exact ratio still gets its steps from the float answer, which here matches 3/2's.
INSTANTIATE_TEST_SUITE_P(
    Entries, EqualSteps,
    testing::Values(StepsCase{"Fifth",
                              "3/2",
                              {"11 of 19 +7.22", "13 of 22 -7.14", "14 of 24 +1.96",
                               "18 of 31 +5.18", "24 of 41 -0.48", "31 of 53 +0.07"}},
                    StepsCase{"FifthDown",
                              "2/3",
                              {"-11 of 19 -7.22", "-13 of 22 +7.14", "-14 of 24 -1.96",
                               "-18 of 31 -5.18", "-24 of 41 +0.48", "-31 of 53 -0.07"}},
                    StepsCase{"FromTheAnswerWithoutAnExactRatio",
                              "1.00000000000000000001*3/2",
                              {"11 of 19 +7.22", "13 of 22 -7.14", "14 of 24 +1.96",
                               "18 of 31 +5.18", "24 of 41 -0.48", "31 of 53 +0.07"}}),
    caseName<StepsCase>);

// ---- Prime factors ----

struct FactorsCase {
    const char *name;
    std::uint64_t n;
    std::uint64_t budget;
    std::optional<std::vector<std::uint64_t>> factors; // none: not within the budget
};

void PrintTo(const FactorsCase &c, std::ostream *out) { *out << c.n; }

class PrimeFactors : public testing::TestWithParam<FactorsCase>
{
};

TEST_P(PrimeFactors, SmallestFirst)
{
    // Expects the primes smallest first, each repeated as often as it divides, or none at all
    // where the budget runs out first.
    EXPECT_EQ(calc::primeFactors(GetParam().n, GetParam().budget), GetParam().factors);
}

// The library's own budget, used where Enter describes an entry; kAmple is larger, so the same
// product of two 32-bit primes factors under kAmple but not under kQuick.
constexpr std::uint64_t kQuick = calc::kFactoringBudget;
constexpr std::uint64_t kAmple = 1ULL << 24U;

// Zero and one both give an empty list; 2^63 gives 63 twos; 3215031751 is a composite that passes
// strong-prime tests to small bases, so a check using only those would take it for prime.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PrimeFactors,
    testing::Values(FactorsCase{"Zero", 0, kQuick, std::vector<std::uint64_t>{}},
                    FactorsCase{"One", 1, kQuick, std::vector<std::uint64_t>{}},
                    FactorsCase{"PowerOfTwo", 1ULL << 63U, kQuick,
                                std::vector<std::uint64_t>(63, 2)},
                    FactorsCase{"LargestPrime", 18446744073709551557ULL, kQuick,
                                std::vector<std::uint64_t>{18446744073709551557ULL}},
                    FactorsCase{"ThreePrimes", 3ULL * 1000000007ULL * 1000000009ULL, kAmple,
                                std::vector<std::uint64_t>{3, 1000000007ULL, 1000000009ULL}},
                    FactorsCase{"StrongPseudoprimeToSmallBases", 3215031751ULL, kQuick,
                                std::vector<std::uint64_t>{151, 751, 28351}},
                    FactorsCase{"ABigAndASmallPrime", 4294967291ULL * 65537ULL, kQuick,
                                std::vector<std::uint64_t>{65537, 4294967291ULL}},
                    FactorsCase{"TwoLargest32BitPrimes", 4294967291ULL * 4294967279ULL, kAmple,
                                std::vector<std::uint64_t>{4294967279ULL, 4294967291ULL}},
                    FactorsCase{"SquareOfAPrime", 4294967291ULL * 4294967291ULL, kAmple,
                                std::vector<std::uint64_t>{4294967291ULL, 4294967291ULL}},
                    FactorsCase{"TwoLargePrimesBeyondAQuickSearch", 4294967291ULL * 4294967279ULL,
                                kQuick, std::nullopt}),
    caseName<FactorsCase>);

} // namespace
