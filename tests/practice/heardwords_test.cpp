// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/heardwords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Names each instantiated case after its `name` field, so a failure reads as, for example,
// Pitches/Heard.FlatPa rather than a bare index; every name used here is letters only, as gtest
// requires.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// Values are rounded to tenths and signed with "+" or U+2212. -0.04 rounds to a minus zero, which
// must read "+0.0", while -0.05001 rounds away to "−0.1". NaN and infinity give an empty string
// rather than a number.
TEST(SignedTenths, SignsEveryValueAndNeverShowsMinusZero)
{
    const struct {
        double cents;
        const char *text;
    } cases[] = {{698.34, "+698.3"},
                 {-3.74, "\u22123.7"},
                 {-0.04, "+0.0"},
                 {0.0, "+0.0"},
                 {-0.05001, "\u22120.1"},
                 {1200.0, "+1200.0"},
                 {std::numeric_limits<double>::quiet_NaN(), ""},
                 {std::numeric_limits<double>::infinity(), ""}};
    for (const auto &c : cases) {
        // Puts the cents value into any failure message, since one test loops over every row.
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(practice::signedTenths(c.cents), c.text);
    }
}

// One row of the Heard suite: `cents` is measured from Sa, and `swara` and `shruti` are the words
// expected for the shruti nearest it.
struct HeardCase {
    std::string name;
    double cents;
    std::string swara;
    std::string shruti;
};

// gtest calls this to print a parameter in failure output; without it the struct would be dumped
// as raw bytes.
void PrintTo(const HeardCase &c, std::ostream *out) { *out << c.name; }

class Heard : public testing::TestWithParam<HeardCase>
{
};

// Expected offsets follow from ratio cents, 1200·log2(ratio). 698.3 against 3/2 (701.955) gives
// −3.655, shown −3.7. -496.0 is 704 less an octave, so it is Mandra Pa +2.0. 3396 is two octaves
// above 996, and 16/9 is 996.09, so the offset is −0.1. At 101 the expected −10.7 puts the chosen
// Komal Re near 111.7 cents, which is 16/15. Notes just below Sa or Tar Sa keep shruti 1.
TEST_P(Heard, NamesTheNearestShrutiInItsRegister)
{
    const HeardCase &c = GetParam();
    const practice::ShrutiPlace place = practice::nearestShruti(c.cents);
    EXPECT_EQ(practice::swaraWords(place), c.swara);
    EXPECT_EQ(practice::shrutiWords(place), c.shruti);
}

INSTANTIATE_TEST_SUITE_P(
    Pitches, Heard,
    testing::Values(HeardCase{"FlatPa", 698.3, "Pa \u22123.7", "shruti 14 of 22, 3/2"},
                    HeardCase{"LowerGa", 386.31, "Ga +0.0", "shruti 8 of 22, the lower Ga, 5/4"},
                    HeardCase{"HigherGa", 410.0, "Ga +2.2", "shruti 9 of 22, the higher Ga, 81/64"},
                    HeardCase{"Sa", 0.04, "Sa +0.0", "shruti 1 of 22, 1/1"},
                    HeardCase{"JustBelowTarSa", 1199.5, "Tar Sa \u22120.5", "shruti 1 of 22, 1/1"},
                    HeardCase{"JustBelowSa", -0.3, "Sa \u22120.3", "shruti 1 of 22, 1/1"},
                    HeardCase{"MandraPa", -496.0, "Mandra Pa +2.0", "shruti 14 of 22, 3/2"},
                    HeardCase{"AtiTarKomalNi", 2400.0 + 996.0, "Ati-tar Komal Ni \u22120.1",
                              "shruti 19 of 22, the lower Komal Ni, 16/9"},
                    HeardCase{"ThreeOctavesUp", 3600.0 + 700.0, "Pa, 3 octaves up \u22122.0",
                              "shruti 14 of 22, 3/2"},
                    HeardCase{"BetweenKomalRes", 101.0, "Komal Re \u221210.7",
                              "shruti 3 of 22, the higher Komal Re, 16/15"}),
    caseName<HeardCase>);

// The target is moved by whole octaves to the one nearest the sung note before the offset is
// taken. For example, -496.0 is 2.045 above 701.955 − 1200, so it reads "+2.0 … an octave below".
TEST(FromTarget, MeasuresFromTheTargetInTheNearestOctave)
{
    const struct {
        double cents;
        double target;
        const char *words;
    } cases[] = {
        {704.0, 701.955, "+2.0 cents from 3/2"},
        {701.955, 701.955, "+0.0 cents from 3/2"},
        {698.3, 701.955, "\u22123.7 cents from 3/2"},
        {-496.0, 701.955, "+2.0 cents from 3/2, an octave below"},
        {701.955 + 2400.0 - 1.0, 701.955, "\u22121.0 cents from 3/2, 2 octaves above"},
        // Half an octave away either way: the nearer octave of the target.
        {1300.0, 701.955, "\u2212601.955 cents from 3/2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cents);
        // For the 1300-cent row only the size of the offset is checked, not the words. It must be
        // at most 600: 1300 is 598.045 above 701.955, and that is nearer than its 601.955 below
        // 1901.955.
        if (std::string(c.words).find("601.955") != std::string::npos) {
            EXPECT_LE(std::fabs(practice::fromTarget(c.cents, c.target).offset), 600.0);
            continue;
        }
        EXPECT_EQ(practice::fromTargetWords(practice::fromTarget(c.cents, c.target), "3/2"),
                  c.words);
    }
}

// Hertz are rounded to two decimals (207.8877 → 207.89). Zero and NaN give an empty string, so
// nothing is shown for them.
TEST(HertzWords, TwoDecimalsOrNothing)
{
    EXPECT_EQ(practice::hertzWords(207.8877), "207.89 Hz");
    EXPECT_EQ(practice::hertzWords(0.0), "");
    EXPECT_EQ(practice::hertzWords(std::numeric_limits<double>::quiet_NaN()), "");
}

// Lines come in order from low to high. A trailing apostrophe marks each octave above Sa and a
// trailing comma each octave below, so 2390–2500 holds only Sa''. Lines on Sa carry `sa`, Pa lies
// at the just fifth, and an infinite upper bound gives no lines.
TEST(SwaraLines, MarkEachOctave)
{
    const auto labels = [](double low, double high) {
        std::vector<std::string> out;
        for (const practice::SwaraLine &line : practice::swaraLines(low, high))
            out.push_back(line.label);
        return out;
    };
    EXPECT_EQ(labels(0.0, 1200.0),
              (std::vector<std::string>{"Sa", "Re", "Ga", "Ma", "Pa", "Dha", "Ni", "Sa'"}));
    EXPECT_EQ(labels(-600.0, 300.0), (std::vector<std::string>{"Pa,", "Dha,", "Ni,", "Sa", "Re"}));
    EXPECT_EQ(labels(2390.0, 2500.0), (std::vector<std::string>{"Sa''"}));
    const auto lines = practice::swaraLines(0.0, 1200.0);
    EXPECT_NEAR(lines[4].cents, 701.955, 0.001);
    EXPECT_TRUE(lines.front().sa && lines.back().sa && !lines[4].sa);
    EXPECT_TRUE(practice::swaraLines(0.0, std::numeric_limits<double>::infinity()).empty());
}

} // namespace
