// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The 22 shrutis, as a Hindustani musician counts them from Sa.
#include "calc/description.h"
#include "calc/insight.h"
#include "calc/shrutis.h"
#include "calc/swaras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Shared by both suites below; being a template, it is passed with its argument spelt out, as
// caseName<ShrutiCase>.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// text is both what is typed and the expected numerator/denominator printed back, so it must be
// written in lowest terms.
struct ShrutiCase {
    const char *name;
    std::string text;
    int number;
    std::string swara;
    std::string place; // lower or higher, where two shrutis share the swara
};

void PrintTo(const ShrutiCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

class EachShruti : public testing::TestWithParam<ShrutiCase>
{
};

// Each of the 22 typed as its ratio: named as itself, with no offset, and
// the words name it as a just interval.
TEST_P(EachShruti, IsNamedAndNumbered)
{
    const ShrutiCase &c = GetParam();
    // describeEntry both evaluates the entry and matches it to a shruti; with no match, the
    // dereferences below would be undefined, hence ASSERT.
    const calc::Description description = calc::describeEntry(c.text);
    ASSERT_TRUE(description.shruti);
    EXPECT_EQ(description.shruti->shruti.number, c.number);
    EXPECT_EQ(description.shruti->shruti.swara, c.swara);
    EXPECT_EQ(description.shruti->shruti.place, c.place);
    // Printing the matched ratio back and comparing it with the typed text shows the match is that
    // exact shruti, not merely the nearest one.
    EXPECT_EQ(std::to_string(description.shruti->shruti.numerator) + "/" +
                  std::to_string(description.shruti->shruti.denominator),
              c.text);
    // An exact ratio sits on its shruti, so the offset in cents is zero but for rounding.
    EXPECT_NEAR(description.shruti->offset, 0.0, 1e-9);

    const std::string words =
        calc::intervalInsight(description.answer->cents, description.answer->ratio);
    // rfind from position 0 is a prefix test: the insight must open with the ratio and a space,
    // its just-interval line.
    EXPECT_EQ(words.rfind(c.text + " ", 0), 0U) << words;
}

// Numbers rise with pitch; only Sa and Pa stand alone. Every other swara has two shrutis, the
// lower with the smaller ratio, for example 256/243 (about 90.22 cents) under 16/15 (about
// 111.73).
INSTANTIATE_TEST_SUITE_P(
    TheTwentyTwo, EachShruti,
    testing::Values(ShrutiCase{"Sa", "1/1", 1, "Sa", ""},
                    ShrutiCase{"Limma", "256/243", 2, "Komal Re", "lower"},
                    ShrutiCase{"KomalRe", "16/15", 3, "Komal Re", "higher"},
                    ShrutiCase{"MinorTone", "10/9", 4, "Re", "lower"},
                    ShrutiCase{"MajorTone", "9/8", 5, "Re", "higher"},
                    ShrutiCase{"PythagoreanMinorThird", "32/27", 6, "Komal Ga", "lower"},
                    ShrutiCase{"MinorThird", "6/5", 7, "Komal Ga", "higher"},
                    ShrutiCase{"MajorThird", "5/4", 8, "Ga", "lower"},
                    ShrutiCase{"Ditone", "81/64", 9, "Ga", "higher"},
                    ShrutiCase{"Fourth", "4/3", 10, "Ma", "lower"},
                    ShrutiCase{"AcuteFourth", "27/20", 11, "Ma", "higher"},
                    ShrutiCase{"AugmentedFourth", "45/32", 12, "Tivra Ma", "lower"},
                    ShrutiCase{"PythagoreanTritone", "729/512", 13, "Tivra Ma", "higher"},
                    ShrutiCase{"Fifth", "3/2", 14, "Pa", ""},
                    ShrutiCase{"PythagoreanMinorSixth", "128/81", 15, "Komal Dha", "lower"},
                    ShrutiCase{"MinorSixth", "8/5", 16, "Komal Dha", "higher"},
                    ShrutiCase{"MajorSixth", "5/3", 17, "Dha", "lower"},
                    ShrutiCase{"PythagoreanMajorSixth", "27/16", 18, "Dha", "higher"},
                    ShrutiCase{"PythagoreanMinorSeventh", "16/9", 19, "Komal Ni", "lower"},
                    ShrutiCase{"MinorSeventh", "9/5", 20, "Komal Ni", "higher"},
                    ShrutiCase{"MajorSeventh", "15/8", 21, "Ni", "lower"},
                    ShrutiCase{"PythagoreanMajorSeventh", "243/128", 22, "Ni", "higher"}),
    caseName<ShrutiCase>);

struct NearCase {
    const char *name;
    double cents;
    std::optional<int> number; // none: no shruti within 5 cents
    // Signed cents from the matched shruti, positive above it.
    double offset;
};

void PrintTo(const NearCase &c, std::ostream *out) { *out << c.cents << " cents"; }

class NearestShruti : public testing::TestWithParam<NearCase>
{
};

TEST_P(NearestShruti, WithinFiveCentsInTheOctave)
{
    const NearCase &c = GetParam();
    // The window is 5 cents either side, inclusive of 4.99 and exclusive of 5.01 in the cases
    // below.
    const std::optional<calc::ShrutiMatch> match = calc::nearestShruti(c.cents);
    ASSERT_EQ(match.has_value(), c.number.has_value());
    if (!match)
        return;
    EXPECT_EQ(match->shruti.number, *c.number);
    EXPECT_NEAR(match->offset, c.offset, 1e-6);
}

// Exact cents of four shrutis, so cases can sit a chosen distance from them; kPa is about 701.955.
const double kPa = 1200.0 * std::log2(1.5);
const double kGa = 1200.0 * std::log2(1.25);
const double kPythagoreanGa = 1200.0 * std::log2(81.0 / 64.0);
const double kKomalRe = 1200.0 * std::log2(16.0 / 15.0);

// Cents are folded into one octave first: kPa + 1200 and 180000 + kPa both land on Pa with no
// offset, and -3600 lands on Sa. -kPa folds to about 498.04, Ma itself. 1199 and -1 both read as
// Sa at -1, so the octave's top counts as near Sa. 400 is 13.69 from Ga 5/4 and 7.82 from 81/64,
// so matches neither.
INSTANTIATE_TEST_SUITE_P(
    Intervals, NearestShruti,
    testing::Values(
        NearCase{"PaItself", kPa, 14, 0.0}, NearCase{"JustInsideAbove", kPa + 4.99, 14, 4.99},
        NearCase{"JustOutsideAbove", kPa + 5.01, std::nullopt, 0.0},
        NearCase{"JustInsideBelow", kPa - 4.99, 14, -4.99},
        NearCase{"JustOutsideBelow", kPa - 5.01, std::nullopt, 0.0},
        NearCase{"EqualTemperedFifth", 700.0, 14, 700.0 - kPa},
        NearCase{"EqualTemperedThirdIsNone", 400.0, std::nullopt, 0.0},
        NearCase{"BetweenTheTwoGas", kGa + 10.0, std::nullopt, 0.0},
        NearCase{"HigherGaFromBelow", kPythagoreanGa - 4.0, 9, -4.0},
        NearCase{"EqualTemperedSemitone", 100.0, std::nullopt, 0.0},
        NearCase{"KomalReSharp", kKomalRe + 3.0, 3, 3.0},
        NearCase{"HarmonicSeventhIsNone", 1200.0 * std::log2(1.75), std::nullopt, 0.0},
        NearCase{"PaAnOctaveUp", kPa + 1200.0, 14, 0.0},
        NearCase{"FifthDownIsMa", -kPa, 10, 1200.0 - kPa - 1200.0 * std::log2(4.0 / 3.0)},
        NearCase{"ThreeOctavesDown", -3600.0, 1, 0.0},
        NearCase{"JustBelowTheOctaveIsSa", 1199.0, 1, -1.0},
        NearCase{"JustBelowSaDown", -1.0, 1, -1.0}, NearCase{"FarUp", 180000.0 + kPa, 14, 0.0}),
    caseName<NearCase>);

// Infinity and NaN fold to no place in the octave and must give no match.
TEST(NearestShrutiEdges, NoneForWhatIsNoInterval)
{
    EXPECT_FALSE(calc::nearestShruti(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(calc::nearestShruti(std::numeric_limits<double>::quiet_NaN()));
}

} // namespace

namespace {

// Each of the twelve swaras is named by one of its own shrutis, within the
// semitone of its step: Sa and Pa by their only one.
TEST(Swaras, EachIsOneOfItsShrutisNearItsStep)
{
    // SCOPED_TRACE tags each failure with the swara that caused it.
    for (const calc::Swara &swara : calc::kSwaras) {
        SCOPED_TRACE(std::string(swara.name));
        // shrutiOf takes the swara's exact ratio, so every swara's ratio must be one of the 22.
        const auto shruti = calc::shrutiOf(swara.numerator, swara.denominator);
        ASSERT_TRUE(shruti.has_value());
        EXPECT_EQ(shruti->swara, swara.name);
        // The just ratio must lie within 20 cents of the equal-tempered step; Ga at 5/4 is 386.31
        // against 400, 13.69 away.
        EXPECT_LT(std::abs(swara.cents() - swara.equalCents()), 20.0);
    }
}

// Komal swaras are underlined, each letter followed by U+0332, combining low line; Tivra Ma
// carries U+030D, combining vertical line above; Sa is left plain.
TEST(Swaras, MarkedAsBhatkhandeWrites)
{
    EXPECT_EQ(calc::markedLetter(calc::kSwaras[0]), "Sa");
    EXPECT_EQ(calc::markedLetter(calc::kSwaras[1]), "R\u0332e\u0332");
    EXPECT_EQ(calc::markedLetter(calc::kSwaras[6]), "M\u030da");
    EXPECT_EQ(calc::markedLetter(calc::kSwaras[10]), "N\u0332i\u0332");
}

} // namespace
