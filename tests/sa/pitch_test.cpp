// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/pitch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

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

void PrintTo(const NoteCase &c, std::ostream *out) { *out << c.name; }

class NoteFrequency : public testing::TestWithParam<NoteCase>
{
};

TEST_P(NoteFrequency, IsEqualTemperedFromA4)
{
    const NoteCase &c = GetParam();
    EXPECT_NEAR(sa::noteFrequency(c.note, c.octave, c.reference), c.frequency, 0.005);
}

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
    EXPECT_EQ(sa::describe(c.frequency, c.reference), c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Frequencies, Describe,
    testing::Values(NameCase{"MiddleC", 261.63, 440.0, "middle C (261.63 Hz)"},
                    NameCase{"MiddleCExactly", 261.6255653, 440.0, "middle C (261.63 Hz)"},
                    NameCase{"CSharp3", 138.5913155, 440.0, "C\u266f3 (138.59 Hz)"},
                    NameCase{"D4", 293.6647679, 440.0, "D4 (293.66 Hz)"},
                    NameCase{"D4RoundedAsStored", 293.66, 440.0, "D4 (293.66 Hz)"},
                    NameCase{"BetweenNotes", 432.1, 440.0, "432.10 Hz"},
                    NameCase{"A4AtItsOwnReference", 415.0, 415.0, "A4 (415.00 Hz)"},
                    NameCase{"ANoteOnlyAtAnotherReference", 440.0, 415.0, "440.00 Hz"}),
    caseName<NameCase>);

} // namespace
