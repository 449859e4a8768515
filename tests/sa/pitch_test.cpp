// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/pitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Gives each instantiated case the name stored in its parameter, so reports read
// "Notes/NoteFrequency.IsEqualTemperedFromA4/MiddleC". Googletest accepts only letters, digits and
// underscores in these names, and each must be unique within an instantiation.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

struct NoteCase {
    const char *name;
    int note;
    int octave;
    double reference;
    double frequency;
};

// Googletest finds this overload by argument-dependent lookup in the same anonymous namespace and
// prints the case's name on failure, instead of a dump of the struct's bytes.
void PrintTo(const NoteCase &c, std::ostream *out) { *out << c.name; }

// An empty fixture, needed only because TEST_P must name a class derived from TestWithParam.
class NoteFrequency : public testing::TestWithParam<NoteCase>
{
};

TEST_P(NoteFrequency, IsEqualTemperedFromA4)
{
    const NoteCase &c = GetParam();
    // The expected values are given to two decimals, so a tolerance of 0.005 Hz accepts any
    // correct rounding. For example, C♯3 is (3-4)*12+1-9 = -20 semitones from A4, and
    // 440*2^(-20/12) = 138.591 Hz.
    EXPECT_NEAR(sa::noteFrequency(c.note, c.octave, c.reference), c.frequency, 0.005);
}

// The last two cases move A4 itself. D4 at 442 is 442*2^(-7/12) = 294.998 Hz.
INSTANTIATE_TEST_SUITE_P(Notes, NoteFrequency,
                         testing::Values(NoteCase{"A4", 9, 4, 440.0, 440.0},
                                         NoteCase{"MiddleC", 0, 4, 440.0, 261.63},
                                         NoteCase{"D4", 2, 4, 440.0, 293.66},
                                         NoteCase{"CSharp3", 1, 3, 440.0, 138.59},
                                         NoteCase{"LowestC2", 0, 2, 440.0, 65.41},
                                         NoteCase{"HighestB5", 11, 5, 440.0, 987.77},
                                         NoteCase{"BaroqueA", 9, 4, 415.0, 415.0},
                                         NoteCase{"D4AtA442", 2, 4, 442.0, 295.0}),
                         caseName<NoteCase>);

struct NameCase {
    const char *name;
    double frequency;
    double reference;
    std::string words;
};

void PrintTo(const NameCase &c, std::ostream *out) { *out << c.name; }

class Describe : public testing::TestWithParam<NameCase>
{
};

TEST_P(Describe, NamesTheNoteWhereSaIsOne)
{
    const NameCase &c = GetParam();
    // A frequency counts as a note when it lies close enough to one. The cases show that the
    // rounded 261.63 is still middle C, while 440 Hz at A4 = 415, which is 1.27 cents above A♯4,
    // is not a note and is given only in hertz.
    EXPECT_EQ(sa::describe(c.frequency, c.reference), c.words);
    // A pitch is measured from the note that Sa is named as, or from Sa.
    const std::optional<sa::NearestNote> note = sa::nearestNote(c.frequency, c.reference);
    // An ASSERT rather than an EXPECT, so the test stops before it dereferences an empty optional.
    ASSERT_TRUE(note);
    // Only a named result carries " (safed n, …)" or " (kali n, …)". A bare "432.10 Hz" has no
    // parenthesis.
    const bool named = c.words.find(" (") != std::string::npos;
    // When the frequency is named, pitchOf must snap to the exact tempered note: 261.63 gives
    // 261.6255653…, within 1e-9. Otherwise pitchOf returns the typed frequency unchanged.
    EXPECT_NEAR(sa::pitchOf(c.frequency, c.reference),
                named ? sa::noteFrequency(note->note, note->octave, c.reference) : c.frequency,
                1e-9);
}

// In the ASharp3AtA415 case, 207.5 Hz is A3 at A4 = 415, and one tempered semitone up gives A♯3 at
// 219.84 Hz.
INSTANTIATE_TEST_SUITE_P(
    Frequencies, Describe,
    testing::Values(NameCase{"MiddleC", 261.63, 440.0, "middle C (safed 1, 261.63 Hz)"},
                    NameCase{"MiddleCExactly", 261.6255653, 440.0, "middle C (safed 1, 261.63 Hz)"},
                    NameCase{"CSharp3", 138.5913155, 440.0, "C\u266f3 (kali 1, 138.59 Hz)"},
                    NameCase{"D4", 293.6647679, 440.0, "D4 (safed 2, 293.66 Hz)"},
                    NameCase{"D4RoundedAsStored", 293.66, 440.0, "D4 (safed 2, 293.66 Hz)"},
                    NameCase{"B2", 123.4708253, 440.0, "B2 (safed 7, 123.47 Hz)"},
                    NameCase{"BetweenNotes", 432.1, 440.0, "432.10 Hz"},
                    NameCase{"A4AtItsOwnReference", 415.0, 415.0, "A4 (safed 6, 415.00 Hz)"},
                    NameCase{"ASharp3AtA415", 207.5 * std::exp2(1.0 / 12), 415.0,
                             "A\u266f3 (kali 5, 219.84 Hz)"},
                    NameCase{"ANoteOnlyAtAnotherReference", 440.0, 415.0, "440.00 Hz"}),
    caseName<NameCase>);

// Each of the twelve notes by its Western names and by its key on the
// harmonium: the white keys from C are safed 1 to 7, the black kali 1 to 5.
struct KeyCase {
    int note;
    const char *names;  // noteNames(note)
    const char *key;    // harmoniumKey(note)
    const char *listed; // noteAndKey(note)
};

TEST(NoteNames, WesternAndHarmonium)
{
    // The -1 and 13 rows show that every function reduces the note to its pitch class in 0..11, so
    // -1 is B and 13 is C♯.
    const KeyCase cases[] = {
        {0, "C", "safed 1", "C (safed 1)"},
        {1, "C\u266f/D\u266d", "kali 1", "C\u266f/D\u266d (kali 1)"},
        {2, "D", "safed 2", "D (safed 2)"},
        {3, "D\u266f/E\u266d", "kali 2", "D\u266f/E\u266d (kali 2)"},
        {4, "E", "safed 3", "E (safed 3)"},
        {5, "F", "safed 4", "F (safed 4)"},
        {6, "F\u266f/G\u266d", "kali 3", "F\u266f/G\u266d (kali 3)"},
        {7, "G", "safed 5", "G (safed 5)"},
        {8, "G\u266f/A\u266d", "kali 4", "G\u266f/A\u266d (kali 4)"},
        {9, "A", "safed 6", "A (safed 6)"},
        {10, "A\u266f/B\u266d", "kali 5", "A\u266f/B\u266d (kali 5)"},
        {11, "B", "safed 7", "B (safed 7)"},
        // Beyond the octave, the note of the same pitch class.
        {-1, "B", "safed 7", "B (safed 7)"},
        {13, "C\u266f/D\u266d", "kali 1", "C\u266f/D\u266d (kali 1)"},
    };
    for (const KeyCase &c : cases) {
        // The loop runs within one test, so this trace is what tells a failure which note it came
        // from.
        SCOPED_TRACE(testing::Message() << "note " << c.note);
        EXPECT_EQ(sa::noteNames(c.note), c.names);
        EXPECT_EQ(sa::harmoniumKey(c.note), c.key);
        EXPECT_EQ(sa::noteAndKey(c.note), c.listed);
    }
}

// The frequency `cents` away from A4 at `reference`.
double fromA4(double reference, double cents) { return reference * std::exp2(cents / 1200.0); }

struct NearestCase {
    const char *name;
    double frequency;
    double reference;
    int note;
    int octave;
    double cents;
    // The number of decimal places nameWithOffset prints for the cents.
    int decimals;
    std::string words; // nameWithOffset(decimals)
    std::string names; // noteNames(note)
};

void PrintTo(const NearestCase &c, std::ostream *out) { *out << c.name; }

class Nearest : public testing::TestWithParam<NearestCase>
{
};

TEST_P(Nearest, NamesTheNoteOctaveAndOffset)
{
    const NearestCase &c = GetParam();
    const std::optional<sa::NearestNote> nearest = sa::nearestNote(c.frequency, c.reference);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->note, c.note);
    EXPECT_EQ(nearest->octave, c.octave);
    EXPECT_NEAR(nearest->cents, c.cents, 0.005);
    // Cents always lie in [-50, 50). An exact halfway value can therefore only appear as -50 from
    // the upper note, never as +50 from the lower one.
    EXPECT_GE(nearest->cents, -50.0);
    EXPECT_LT(nearest->cents, 50.0);
    // The sign is always printed, and a rounded offset of exactly 1 reads "cent". An offset of
    // -0.001 at two decimals prints "+0.00", not "-0.00".
    EXPECT_EQ(nearest->nameWithOffset(c.decimals), c.words);
    EXPECT_EQ(sa::noteNames(nearest->note), c.names);
}

// C♯3 at A4 = 440, which is 440*2^(-20/12).
const double kCSharp3 = 138.59131548843604;

// Worked offsets in these cases. A just fifth, ×1.5, is 701.955 cents, so it lands 1.955 cents
// above G♯3. 140 Hz is 1200*log2(140/138.591) = +17.508 cents from C♯3. 440 Hz at A4 = 415 is
// 101.27 cents up, which is A♯4 +1.27. 6300 cents above A4 is 63 semitones, which is A9 plus
// three, so the octave number changes at C and the result is C10. 15.9 Hz is -48.49 cents from C0,
// and 8 Hz falls in octave -1, printed "C-1".
INSTANTIATE_TEST_SUITE_P(
    Pitches, Nearest,
    testing::Values(
        NearestCase{"A4", 440.0, 440.0, 9, 4, 0.0, 2, "A4 +0.00 cents", "A"},
        NearestCase{"C0", 16.351597831287414, 440.0, 0, 0, 0.0, 2, "C0 +0.00 cents", "C"},
        NearestCase{"A0", 27.5, 440.0, 9, 0, 0.0, 2, "A0 +0.00 cents", "A"},
        NearestCase{"BFlat1", 58.27047018976124, 440.0, 10, 1, 0.0, 2, "A\u266f1 +0.00 cents",
                    "A\u266f/B\u266d"},
        NearestCase{"SaCSharp3", kCSharp3, 440.0, 1, 3, 0.0, 2, "C\u266f3 +0.00 cents",
                    "C\u266f/D\u266d"},
        NearestCase{"PaFromSaCSharp3", kCSharp3 * 1.5, 440.0, 8, 3, 1.955, 2,
                    "G\u266f3 +1.96 cents", "G\u266f/A\u266d"},
        NearestCase{"TypedSaInWholeCents", 140.0, 440.0, 1, 3, 17.508, 0, "C\u266f3 +18 cents",
                    "C\u266f/D\u266d"},
        NearestCase{"OneCentFlat", fromA4(440.0, -1.2), 440.0, 9, 4, -1.2, 0, "A4 -1 cent", "A"},
        NearestCase{"FlatByLessThanItsDecimals", fromA4(440.0, -0.001), 440.0, 9, 4, -0.001, 2,
                    "A4 +0.00 cents", "A"},
        NearestCase{"MiddleCAtA442", 262.8147, 442.0, 0, 4, 0.0, 2, "C4 +0.00 cents", "C"},
        NearestCase{"D4AtA442", 295.0, 442.0, 2, 4, 0.0, 1, "D4 +0.0 cents", "D"},
        NearestCase{"A440AtA415", 440.0, 415.0, 10, 4, 1.271, 2, "A\u266f4 +1.27 cents",
                    "A\u266f/B\u266d"},
        NearestCase{"A415AtA440", 415.0, 440.0, 8, 4, -1.271, 2, "G\u266f4 -1.27 cents",
                    "G\u266f/A\u266d"},
        NearestCase{"EFlat5AtA400", fromA4(400.0, 600.0), 400.0, 3, 5, 0.0, 2,
                    "D\u266f5 +0.00 cents", "D\u266f/E\u266d"},
        NearestCase{"GFlat2AtA480", fromA4(480.0, -2700.0 + 12.5), 480.0, 6, 2, 12.5, 1,
                    "F\u266f2 +12.5 cents", "F\u266f/G\u266d"},
        NearestCase{"A9", 14080.0, 440.0, 9, 9, 0.0, 2, "A9 +0.00 cents", "A"},
        NearestCase{"B9AtA415", fromA4(415.0, 6200.0), 415.0, 11, 9, 0.0, 2, "B9 +0.00 cents", "B"},
        NearestCase{"C10", fromA4(440.0, 6300.0), 440.0, 0, 10, 0.0, 2, "C10 +0.00 cents", "C"},
        NearestCase{"BelowC0", 15.9, 440.0, 0, 0, -48.486, 2, "C0 -48.49 cents", "C"},
        NearestCase{"OctaveMinusOne", 8.0, 440.0, 0, -1, -37.63, 2, "C-1 -37.63 cents", "C"},
        // Within a cent of halfway between two notes, either way.
        NearestCase{"JustBelowHalfwayUp", fromA4(440.0, 49.99), 440.0, 9, 4, 49.99, 2,
                    "A4 +49.99 cents", "A"},
        NearestCase{"JustAboveHalfwayUp", fromA4(440.0, 50.01), 440.0, 10, 4, -49.99, 2,
                    "A\u266f4 -49.99 cents", "A\u266f/B\u266d"},
        NearestCase{"JustAboveHalfwayDown", fromA4(440.0, -49.99), 440.0, 9, 4, -49.99, 2,
                    "A4 -49.99 cents", "A"},
        NearestCase{"JustBelowHalfwayDown", fromA4(440.0, -50.01), 440.0, 8, 4, 49.99, 2,
                    "G\u266f4 +49.99 cents", "G\u266f/A\u266d"}),
    caseName<NearestCase>);

// No note exists for a frequency that is zero, negative, infinite or NaN, nor for an A4 of zero or
// NaN. The optional is then empty.
TEST(Nearest, NoneForWhatIsNoPitch)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto &[frequency, reference] :
         {std::pair{0.0, 440.0}, std::pair{-440.0, 440.0}, std::pair{inf, 440.0},
          std::pair{nan, 440.0}, std::pair{440.0, 0.0}, std::pair{440.0, nan}}) {
        SCOPED_TRACE(testing::Message() << frequency << " Hz at A4 " << reference);
        EXPECT_FALSE(sa::nearestNote(frequency, reference));
    }
    // Extreme but real values still have a note, far out of hearing.
    EXPECT_TRUE(sa::nearestNote(std::numeric_limits<double>::max(), 1e-300));
    EXPECT_TRUE(sa::nearestNote(std::numeric_limits<double>::denorm_min(), 480.0));
}

} // namespace
