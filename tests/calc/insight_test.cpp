// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/insight.h"

#include "calc/cents.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

// One table row: name becomes the test's suffix through caseName, entry is parsed as the window
// parses typed text, and insight is the exact text expected, with both lines and the signed
// two-decimal offset.
struct InsightCase {
    const char *name;
    std::string entry; // what the user typed
    std::string insight;
};

// Google Test finds this overload by argument-dependent lookup, so a failing case prints the typed
// entry in quotes instead of the struct's raw bytes.
void PrintTo(const InsightCase &c, std::ostream *out) { *out << '"' << c.entry << '"'; }

// The returned name becomes the case's suffix, as in
// AgainstEqualTemperament/IntervalInsight.NamesTheIntervalForBothTraditions/Fifth, so each name
// must be unique and hold only letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<InsightCase> &info) { return info.param.name; }

class IntervalInsight : public testing::TestWithParam<InsightCase>
{
};

// From the entry text, as the window does: the unrounded cents and the ratio.
TEST_P(IntervalInsight, NamesTheIntervalForBothTraditions)
{
    const InsightCase &c = GetParam();
    // An entry that yields no answer would make the dereferences below undefined, so the assertion
    // ends the case first.
    const auto answer = calc::centsAnswer(c.entry);
    ASSERT_TRUE(answer.has_value());
    // A first line naming the just ratio appears only where the entry's ratio is a named one:
    // "1.5001" gets only the swara line.
    EXPECT_EQ(calc::intervalInsight(answer->cents, answer->ratio), c.insight);
}

// Octaves past the first get a count and the prefixes Tar and Ati-tar, or Mandra and Ati-mandra
// below; 1/1024 has a count but no prefix. "1.0294" is about 50.16 cents, past the midpoint, so it
// is called a minor second at 50.16 - 100 = -49.84. "5/2/2" is worked out to 5/4 before naming.
INSTANTIATE_TEST_SUITE_P(
    AgainstEqualTemperament, IntervalInsight,
    testing::Values(
        InsightCase{"Fifth", "3/2",
                    "3/2 just perfect fifth\n"
                    "Pa \u00b7 perfect fifth, +1.96 cents from equal temperament"},
        InsightCase{"NoJustIntervalAbovePa", "1.5001",
                    "Pa \u00b7 perfect fifth, +2.07 cents from equal temperament"},
        InsightCase{"TenthAboveAnOctave", "5/2",
                    "Tar Ga \u00b7 major third + 1 octave, -13.69 cents from equal temperament"},
        InsightCase{"Octave", "2",
                    "2/1 octave\n"
                    "Tar Sa \u00b7 octave, +0.00 cents from equal temperament"},
        InsightCase{"TwoOctaves", "4",
                    "Ati-tar Sa \u00b7 2 octaves, +0.00 cents from equal temperament"},
        InsightCase{"ThreeOctavesAndAFifth", "12",
                    "Pa \u00b7 perfect fifth + 3 octaves, +1.96 cents from equal temperament"},
        InsightCase{"Unison", "1",
                    "1/1 unison\n"
                    "Sa \u00b7 unison, +0.00 cents from equal temperament"},
        InsightCase{"FourthDown", "3/4",
                    "3/4 just perfect fourth downward\n"
                    "Mandra Pa \u00b7 perfect fourth below, +1.96 cents from equal temperament"},
        InsightCase{"OctaveDown", "1/2",
                    "1/2 octave downward\n"
                    "Mandra Sa \u00b7 octave below, +0.00 cents from equal temperament"},
        InsightCase{
            "NinthDown", "4/9",
            "Ati-mandra Komal Ni \u00b7 major second + 1 octave below, -3.91 cents from equal "
            "temperament"},
        InsightCase{"NearestStepRoundsUp", "1.0294",
                    "Komal Re \u00b7 minor second, -49.84 cents from equal temperament"},
        InsightCase{"TritoneSeptimal", "7/5",
                    "7/5 septimal tritone\n"
                    "Tivra Ma \u00b7 tritone, -17.49 cents from equal temperament"},
        InsightCase{"HarmonicSeventh", "7/4",
                    "7/4 harmonic seventh\n"
                    "Komal Ni \u00b7 minor seventh, -31.17 cents from equal temperament"},
        InsightCase{"SyntonicComma", "81/80",
                    "81/80 syntonic comma\n"
                    "Sa \u00b7 unison, +21.51 cents from equal temperament"},
        InsightCase{"PythagoreanComma", "531441/524288",
                    "531441/524288 Pythagorean comma\n"
                    "Sa \u00b7 unison, +23.46 cents from equal temperament"},
        InsightCase{"AcuteFourth", "27/20",
                    "27/20 acute fourth\n"
                    "Ma \u00b7 perfect fourth, +19.55 cents from equal temperament"},
        InsightCase{"FifthDown", "2/3",
                    "2/3 just perfect fifth downward\n"
                    "Mandra Ma \u00b7 perfect fifth below, -1.95 cents from equal temperament"},
        InsightCase{"ComplementOfTheAugmentedFourth", "64/45",
                    "64/45 just diminished fifth\n"
                    "Tivra Ma \u00b7 tritone, +9.78 cents from equal temperament"},
        InsightCase{"ItsDownwardTwin", "45/64",
                    "45/64 just diminished fifth downward\n"
                    "Mandra Tivra Ma \u00b7 tritone below, -9.78 cents from equal temperament"},
        InsightCase{"ChromaticSemitone", "25/24",
                    "25/24 just chromatic semitone\n"
                    "Komal Re \u00b7 minor second, -29.33 cents from equal temperament"},
        InsightCase{"TenOctavesDown", "1/1024",
                    "Sa \u00b7 10 octaves below, +0.00 cents from equal temperament"},
        InsightCase{"TwoOctavesDown", "1/4",
                    "Ati-mandra Sa \u00b7 2 octaves below, +0.00 cents from equal temperament"},
        InsightCase{"JustThirdTypedAsAChain", "5/2/2",
                    "5/4 just major third\n"
                    "Ga \u00b7 major third, -13.69 cents from equal temperament"}),
    caseName);

// Values that are no interval get the empty string, not a best guess.
TEST(IntervalInsightEdges, NoWordsForWhatIsNoInterval)
{
    EXPECT_EQ(calc::intervalInsight(std::numeric_limits<double>::infinity(), 1.0f), "");
    EXPECT_EQ(calc::intervalInsight(std::numeric_limits<double>::quiet_NaN(), 1.0f), "");
    // 1e300 is finite but still gets no words, so more than a finiteness check is expected.
    EXPECT_EQ(calc::intervalInsight(1e300, 1.0f), "");
}

} // namespace
