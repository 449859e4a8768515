// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// A session's readings as CSV rows: the figures the window showed, worded as
// it words them, quoted where a field holds a comma or a quote, empty where
// nothing was shown, and read the same by a spreadsheet whatever the locale.
#include "raga/names.h"
#include "raga/scale.h"
#include "session/sessionrow.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

namespace {

// Stands for a shown figure that is no number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A reading at the given frequency; zero or less becomes unpitched at 0 Hz, while infinity stays
// pitched so a case can check it is written empty.
pitch::Reading heardAt(double frequency)
{
    pitch::Reading reading;
    reading.pitched = frequency > 0.0;
    reading.frequency = frequency > 0.0 ? frequency : 0.0;
    reading.steady = reading.frequency;
    return reading;
}

// A single practice target at the ratio's cents, 1200·log2(ratio), under the given name.
QList<PracticeTarget> interval(double ratio, const char *name)
{
    return {{1200.0 * std::log2(ratio), QString::fromUtf8(name)}};
}

// The practice targets of a raga's usual swara set, looked up by name.
QList<PracticeTarget> setNamed(const char *name)
{
    const raga::Scale scale = raga::scaleOf(*raga::findChoice(name));
    return practiceTargets(raga::swaraSet(scale, scale.usual));
}

struct RowCase {
    const char *name;
    double time;
    double heard; // Hz; 0 for nothing pitched
    std::optional<double> shown;
    double sa;
    SwaraMeasure measure;
    QList<PracticeTarget> targets;
    const char *line;
};

class SessionRowTest : public testing::TestWithParam<RowCase>
{
};

// Each case builds a row from its inputs and compares the whole CSV line, newline included.
TEST_P(SessionRowTest, GivesTheFiguresShown)
{
    const RowCase &row = GetParam();
    EXPECT_EQ(session::csvLine(session::sessionRow(row.time, heardAt(row.heard), row.shown, row.sa,
                                                   row.measure, row.targets)),
              row.line);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SessionRowTest,
    testing::Values(
        RowCase{"NothingHeard", 1.23, 0.0, std::nullopt, 261.63, SwaraMeasure::Just,
                interval(1.5, "3/2"), "1.230,,,,,,,,,261.6300\n"},
        RowCase{"PitchedButNothingShownYet",
                0.0104,
                301.25,
                std::nullopt,
                200.0,
                SwaraMeasure::Just,
                {},
                "0.010,301.2500,,,,,,,,200.0000\n"},
        RowCase{"AFifthAgainstItsTarget", 12.3404, 300.5, 300.0, 200.0, SwaraMeasure::Just,
                interval(1.5, "3/2"),
                "12.340,300.5000,300.0000,701.96,Pa,0.00,3/2,3/2,0.00,200.0000\n"},
        RowCase{"BelowTheTargetAnOctaveDown", 2.0, 149.0, 149.0, 200.0, SwaraMeasure::Just,
                interval(1.5, "3/2"),
                "2.000,149.0000,149.0000,-509.63,Mandra Pa,-11.58,3/2,3/2,-11.58,200.0000\n"},
        RowCase{"ARagasSwaraInTarSaptak", 3.5, 0.0, 200.0 * 10.0 / 3.0, 200.0, SwaraMeasure::Just,
                setNamed("Bhupali"),
                "3.500,,666.6667,2084.36,Tar Dha,0.00,5/3,\"Bhupali: Dha, 5/3\",0.00,200.0000\n"},
        RowCase{"EqualTemperamentInMandra",
                4.0,
                226.53,
                240.0 * std::pow(2.0, -100.0 / 1200.0),
                240.0,
                SwaraMeasure::EqualTemperament,
                {},
                "4.000,226.5300,226.5298,-100.00,Mandra Ni,0.00,equal temperament,,,240.0000\n"},
        RowCase{"OctavesCountedHoldAComma",
                5.0,
                1600.0,
                1600.0,
                100.0,
                SwaraMeasure::Just,
                {},
                "5.000,1600.0000,1600.0000,4800.00,\"Sa, 4 octaves up\",0.00,1/1,,,100.0000\n"},
        RowCase{"QuotesInATargetsName", 6.0, 250.0, 250.0, 200.0, SwaraMeasure::Just,
                interval(1.25, "my \"third\""),
                "6.000,250.0000,250.0000,386.31,Ga,0.00,5/4,\"my \"\"third\"\"\",0.00,200.0000\n"},
        RowCase{"ANearZeroIsNoNegativeZero", 7.0, 300.0, 300.0 * std::pow(2.0, -0.001 / 1200.0),
                200.0, SwaraMeasure::Just, interval(1.5, "3/2"),
                "7.000,300.0000,299.9998,701.95,Pa,0.00,3/2,3/2,0.00,200.0000\n"},
        RowCase{"NoNumberShownIsNothingShown", 8.0, 0.0, kNaN, 200.0, SwaraMeasure::Just,
                interval(1.5, "3/2"), "8.000,,,,,,,,,200.0000\n"},
        RowCase{"NoSaIsNothingShown",
                9.0,
                300.0,
                300.0,
                0.0,
                SwaraMeasure::Just,
                {},
                "9.000,300.0000,,,,,,,,0.0000\n"},
        RowCase{"AnInfiniteHeardPitchIsEmpty",
                10.0,
                std::numeric_limits<double>::infinity(),
                std::nullopt,
                200.0,
                SwaraMeasure::Just,
                {},
                "10.000,,,,,,,,,200.0000\n"}),
    [](const testing::TestParamInfo<RowCase> &row) { return std::string(row.param.name); });

// The ten fields in the order every line writes them.
TEST(SessionRowHeader, NamesEveryField)
{
    EXPECT_EQ(session::csvHeader(), "time_s,heard_hz,shown_hz,cents,swara,offset_cents,offset_from,"
                                    "target,from_target_cents,sa_hz\n");
}

// Under a locale with a decimal comma, printf-style code would write
// "701,96" and split the field in two.
TEST(SessionRowLocale, IgnoresADecimalCommaLocale)
{
    // The line under the C locale is made first, before any locale changes, as the one to match.
    const std::string inC = session::csvLine(
        session::sessionRow(12.5, heardAt(300.5), 300.0, 200.0, SwaraMeasure::Just, {}));
    const char *found = nullptr;
    // Locale names are spelled differently from system to system, so both common spellings of a
    // German and a French UTF-8 locale are tried.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if ((found = std::setlocale(LC_ALL, name)))
            break;
    }
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // The C++ global locale is switched as well as the C one, since formatting could go through
    // either; both are put back before the comparisons.
    const std::locale previous = std::locale::global(std::locale(found));
    const std::string inGerman = session::csvLine(
        session::sessionRow(12.5, heardAt(300.5), 300.0, 200.0, SwaraMeasure::Just, {}));
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(inGerman, inC);
    // 12.5 s, heard 300.5 Hz, shown 300 Hz, 701.96 cents, Pa on 3/2 with no target, and Sa 200 Hz.
    EXPECT_EQ(inC, "12.500,300.5000,300.0000,701.96,Pa,0.00,3/2,,,200.0000\n");
}

} // namespace
