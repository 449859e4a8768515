// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The ragas and thaats the program knows, against what a thaat and a raga
// are; the sets of swaras they make, as rows at a Sa; and their names as
// musicians type them.
#include "calc/shrutis.h"
#include "calc/swaras.h"
#include "raga/names.h"
#include "raga/notation.h"
#include "raga/ragas.h"
#include "raga/scale.h"
#include "raga/swaratable.h"
#include "raga/thaats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using raga::Choice;

// Formats a tuned swara's ratio as "numerator/denominator", so a swara can be checked against text
// such as "16/15".
std::string ratioOf(const raga::TunedSwara &swara)
{
    return std::to_string(swara.numerator) + "/" + std::to_string(swara.denominator);
}

// Keeps the order of the set, so comparing with an expected list checks the order of the swaras as
// well as their names.
std::vector<std::string> namesOf(const raga::SwaraSet &set)
{
    std::vector<std::string> names;
    for (const raga::TunedSwara &swara : set.swaras)
        names.push_back(swara.name);
    return names;
}

// std::array and std::vector at() throw std::out_of_range for a step past the table instead of
// reading beyond it.
const calc::Swara &swaraAt(int step) { return calc::kSwaras.at(static_cast<std::size_t>(step)); }

// The tests treat these letters as the seven plain names Sa to Ni. Komal, shuddha and tivra forms
// of one swara share a letter, which is why seven distinct letters mean one swara of each.
std::string letterOf(int step) { return std::string(swaraAt(step).letter); }

// Gives each parameterised case the name written in its own name field. gtest accepts only
// letters, digits and underscores in such names, so every name here is written as one word.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// An exact match on the table's own name, independent of findChoice's folding, so it can serve as
// the expected answer for findChoice. Gives nullopt when no entry has exactly this name.
std::optional<Choice> ragaNamed(std::string_view name)
{
    for (std::size_t i = 0; i < raga::kRagas.size(); ++i) {
        if (raga::kRagas.at(i).name == name)
            return Choice{Choice::Kind::Raga, i};
    }
    return std::nullopt;
}

// The same exact search over the thaats. The index in the returned Choice is the position in
// raga::kThaats.
std::optional<Choice> thaatNamed(std::string_view name)
{
    for (std::size_t i = 0; i < raga::kThaats.size(); ++i) {
        if (raga::kThaats.at(i).name == name)
            return Choice{Choice::Kind::Thaat, i};
    }
    return std::nullopt;
}

// Each thaat: seven swaras, one of each letter, Sa and Pa shuddha; and the
// swaras that make it what it is, komal or tivra.
struct ThaatCase {
    // Also becomes the name of the test case.
    const char *name;
    // The expected swara names of the set, in order from Sa.
    std::vector<std::string> swaras;
};

class EachThaat : public testing::TestWithParam<ThaatCase>
{
};

TEST_P(EachThaat, HasSevenSwarasOfItsPattern)
{
    const ThaatCase &c = GetParam();
    const std::optional<Choice> choice = thaatNamed(c.name);
    ASSERT_TRUE(choice);
    // Built at raga::namingTuning(), the same tuning readTuning takes as its base further down.
    const raga::SwaraSet set = raga::swaraSet(raga::scaleOf(*choice), raga::namingTuning());
    EXPECT_EQ(namesOf(set), c.swaras);
    std::set<std::string> letters;
    for (const raga::TunedSwara &swara : set.swaras)
        letters.insert(letterOf(swara.step));
    // Seven names with seven distinct letters means no letter is missing and none appears twice,
    // as both Re and Komal Re would.
    EXPECT_EQ(letters.size(), 7u) << "one swara of each letter";
    // A thaat leaves no swara out.
    EXPECT_TRUE(set.varjit.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bhatkhande, EachThaat,
    testing::Values(
        ThaatCase{"Bilawal", {"Sa", "Re", "Ga", "Ma", "Pa", "Dha", "Ni"}},
        ThaatCase{"Khamaj", {"Sa", "Re", "Ga", "Ma", "Pa", "Dha", "Komal Ni"}},
        ThaatCase{"Kafi", {"Sa", "Re", "Komal Ga", "Ma", "Pa", "Dha", "Komal Ni"}},
        ThaatCase{"Asavari", {"Sa", "Re", "Komal Ga", "Ma", "Pa", "Komal Dha", "Komal Ni"}},
        ThaatCase{"Bhairavi", {"Sa", "Komal Re", "Komal Ga", "Ma", "Pa", "Komal Dha", "Komal Ni"}},
        ThaatCase{"Bhairav", {"Sa", "Komal Re", "Ga", "Ma", "Pa", "Komal Dha", "Ni"}},
        ThaatCase{"Kalyan", {"Sa", "Re", "Ga", "Tivra Ma", "Pa", "Dha", "Ni"}},
        ThaatCase{"Marwa", {"Sa", "Komal Re", "Ga", "Tivra Ma", "Pa", "Dha", "Ni"}},
        ThaatCase{"Poorvi", {"Sa", "Komal Re", "Ga", "Tivra Ma", "Pa", "Komal Dha", "Ni"}},
        ThaatCase{"Todi", {"Sa", "Komal Re", "Komal Ga", "Tivra Ma", "Pa", "Komal Dha", "Ni"}}),
    caseName<ThaatCase>);

TEST(Thaats, AreTheTenOfBhatkhande)
{
    EXPECT_EQ(raga::kThaats.size(), 10u);
    // Sa and Pa shuddha in every one (the table above names them all).
    for (const raga::Thaat &thaat : raga::kThaats) {
        SCOPED_TRACE(std::string(thaat.name));
        // readPhrase gives nullopt for notation it cannot read, so the ASSERT stops the case
        // before the optional is dereferenced.
        const std::optional<std::vector<raga::Note>> notes = raga::readPhrase(thaat.swaras);
        ASSERT_TRUE(notes);
        ASSERT_EQ(notes->size(), 7u);
        // Note is {step, saptak}: {0, 0} is Sa of the madhya saptak. In the twelve-letter notation
        // P is step 7, so {7, 0} below is Pa.
        EXPECT_EQ(notes->front(), (raga::Note{0, 0}));
        EXPECT_NE(std::find(notes->begin(), notes->end(), raga::Note{7, 0}), notes->end());
    }
}

// Every raga of the table against what a raga is: its swaras among the
// twelve, Sa always, at least five; its varjit swaras the letters it leaves
// out; its aaroh up from Sa (or below it) to Tar Sa and its avaroh back,
// taking its swaras and no others; its thaat one of the ten; its shrutis
// the swara's own, and not the one it would take anyway; every spelling
// finds it.
std::string ragaName(const testing::TestParamInfo<raga::Raga> &info)
{
    // The table's names may hold spaces, which gtest does not accept in a case name. For example,
    // "Darbari Kanada" becomes "DarbariKanada".
    std::string name(info.param.name);
    std::erase(name, ' ');
    return name;
}

class EachRaga : public testing::TestWithParam<raga::Raga>
{
};

TEST_P(EachRaga, KeepsTheRulesOfARaga)
{
    const raga::Raga &entry = GetParam();
    const std::optional<std::vector<raga::Note>> swaras = raga::readPhrase(entry.swaras);
    ASSERT_TRUE(swaras) << entry.swaras;
    // A raga takes at least five swaras.
    ASSERT_GE(swaras->size(), 5u);
    EXPECT_EQ(swaras->front(), (raga::Note{0, 0}));
    std::set<int> steps;
    for (std::size_t i = 0; i < swaras->size(); ++i) {
        EXPECT_EQ(swaras->at(i).saptak, 0);
        if (i > 0) {
            // Strictly rising steps mean each swara is listed once, in order up from Sa.
            EXPECT_GT(swaras->at(i).step, swaras->at(i - 1).step) << "up from Sa, once each";
        }
        steps.insert(swaras->at(i).step);
    }

    // Starts with all seven letters and erases every letter the raga takes. What is left must
    // equal the scale's varjit: Bhupali takes S R G P D, which leaves {Ma, Ni}.
    std::set<std::string> absent = {"Sa", "Re", "Ga", "Ma", "Pa", "Dha", "Ni"};
    for (const int step : steps)
        absent.erase(letterOf(step));
    // entry comes from kRagas itself, so the exact-name search cannot come back empty here.
    const raga::Scale scale = raga::scaleOf(*ragaNamed(entry.name));
    EXPECT_EQ(std::set<std::string>(scale.varjit.begin(), scale.varjit.end()), absent);
    EXPECT_FALSE(absent.contains("Sa"));

    const std::optional<std::vector<raga::Note>> aaroh = raga::readPhrase(entry.aaroh);
    const std::optional<std::vector<raga::Note>> avaroh = raga::readPhrase(entry.avaroh);
    ASSERT_TRUE(aaroh) << entry.aaroh;
    ASSERT_TRUE(avaroh) << entry.avaroh;
    ASSERT_GE(aaroh->size(), 2u);
    ASSERT_GE(avaroh->size(), 2u);
    // The aaroh may start below Sa, as Yaman's starts on Mandra Ni.
    EXPECT_LE(aaroh->front().semitones(), 0);
    // {0, 1} is Tar Sa.
    EXPECT_EQ(aaroh->back(), (raga::Note{0, 1}));
    EXPECT_EQ(avaroh->front(), (raga::Note{0, 1}));
    // The avaroh ends on Sa or at most eleven semitones below it, that is, never a full octave
    // down.
    EXPECT_EQ(avaroh->back().semitones() <= 0 && avaroh->back().semitones() > -12, true);
    std::set<int> phraseSteps;
    // Both optionals were asserted above, so they can be dereferenced. Pointers let one loop walk
    // both phrases.
    for (const std::vector<raga::Note> *phrase : {&*aaroh, &*avaroh}) {
        for (const raga::Note &note : *phrase) {
            EXPECT_TRUE(steps.contains(note.step)) << letterOf(note.step) << " is not its own";
            // Phrases stay within one saptak of madhya.
            EXPECT_LE(std::abs(note.saptak), 1);
            phraseSteps.insert(note.step);
        }
    }
    EXPECT_EQ(phraseSteps, steps) << "every swara is in the aaroh or the avaroh";

    EXPECT_TRUE(thaatNamed(entry.thaat)) << entry.thaat;

    // The tuning holds a shruti number for each of the twelve steps. The raga's shrutis text
    // changes some of them from the naming tuning, and an empty text changes none.
    const std::optional<raga::Tuning> usual = raga::readTuning(entry.shrutis, raga::namingTuning());
    ASSERT_TRUE(usual) << entry.shrutis;
    for (std::size_t step = 0; step < 12; ++step) {
        // Any step moved off its naming shruti must be a swara the raga takes.
        if (usual->at(step) != raga::namingTuning().at(step)) {
            EXPECT_TRUE(steps.contains(static_cast<int>(step)))
                << "a shruti for a swara it does not take";
        }
    }
    // A non-empty shrutis text that leaves the tuning unchanged would be redundant, so it fails.
    if (!entry.shrutis.empty()) {
        EXPECT_NE(*usual, raga::namingTuning()) << "shrutis that change nothing";
    }

    EXPECT_EQ(raga::findChoice(entry.name), ragaNamed(entry.name));
    std::size_t at = 0;
    while (at < entry.spellings.size()) {
        // Splits the comma-separated spellings. find gives npos after the last comma, and min
        // clamps that to the end of the string. Setting at to end + 1 then passes size and ends
        // the loop. Spaces are not trimmed, so each spelling is looked up exactly as written. An
        // empty list checks nothing.
        const std::size_t end = std::min(entry.spellings.find(',', at), entry.spellings.size());
        const std::string_view spelling = entry.spellings.substr(at, end - at);
        EXPECT_EQ(raga::findChoice(spelling), ragaNamed(entry.name)) << spelling;
        at = end + 1;
    }
}

// One case for each entry of the raga table, named by ragaName.
INSTANTIATE_TEST_SUITE_P(Table, EachRaga, testing::ValuesIn(raga::kRagas), ragaName);

TEST(Ragas, AreThirtyAtLeastWithNamesOfTheirOwn)
{
    EXPECT_GE(raga::kRagas.size(), 30u);
    std::set<std::string> folded;
    // insert's second is false when a folded name is already present, so two ragas whose names
    // fold alike fail here.
    for (const raga::Raga &entry : raga::kRagas)
        EXPECT_TRUE(folded.insert(raga::foldName(entry.name)).second) << entry.name;
}

// Bhairav at Sa 220 Hz, at its usual shrutis: ati-komal Re and Dha on the
// lower shrutis; then with the higher komal Re, 16/15, chosen instead.
TEST(SwaraTable, BhairavAtSa220)
{
    // A lowercase name must still find the raga; the Names cases show that a raga comes before the
    // thaat of the same name.
    const raga::Scale bhairav = raga::scaleOf(*raga::findChoice("bhairav"));
    // Columns are marked swara, name, shruti, ratio, cents, Hz at Sa, and cents from equal
    // temperament. Komal Re at 256/243 gives 220 × 256/243 = 231.77 Hz and 90.22 cents, which is
    // 9.78 below the equal-tempered 100.
    const std::vector<std::array<std::string, 7>> expected = {
        {"Sa", "Sa", "1", "1/1", "0.00", "220.00", "+0.00"},
        {"R\u0332e\u0332", "Komal Re", "2 (lower)", "256/243", "90.22", "231.77", "-9.78"},
        {"Ga", "Ga", "8 (lower)", "5/4", "386.31", "275.00", "-13.69"},
        {"Ma", "Ma", "10 (lower)", "4/3", "498.04", "293.33", "-1.96"},
        {"Pa", "Pa", "14", "3/2", "701.96", "330.00", "+1.96"},
        {"D\u0332h\u0332a\u0332", "Komal Dha", "15 (lower)", "128/81", "792.18", "347.65", "-7.82"},
        {"Ni", "Ni", "21 (lower)", "15/8", "1088.27", "412.50", "-11.73"},
    };
    const raga::SwaraSet set = raga::swaraSet(bhairav, bhairav.usual);
    EXPECT_EQ(set.name, "Bhairav");
    EXPECT_TRUE(set.varjit.empty());
    ASSERT_EQ(set.swaras.size(), expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(expected[row][1]);
        const auto cells = raga::rowCells(set.swaras[row], 220.0);
        EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.end()),
                  std::vector<std::string>(expected[row].begin(), expected[row].end()));
    }

    raga::Tuning higherRe = bhairav.usual;
    // Step 1, komal Re, on shruti 3. That gives 16/15: 220 × 16/15 = 234.67 Hz, and 111.73 cents,
    // which is 11.73 above 100.
    higherRe[1] = 3;
    const auto cells = raga::rowCells(raga::swaraSet(bhairav, higherRe).swaras[1], 220.0);
    EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.end()),
              (std::vector<std::string>{"R\u0332e\u0332", "Komal Re", "3 (higher)", "16/15",
                                        "111.73", "234.67", "+11.73"}));
    // A tuning that puts a swara on another swara's shruti is not followed.
    raga::Tuning wrong = bhairav.usual;
    // Shruti 5 is Re's own (9/8 in Bhupali's row), not one of komal Re's. The test expects 16/15
    // here rather than the usual 256/243.
    wrong[1] = 5;
    EXPECT_EQ(ratioOf(raga::swaraSet(bhairav, wrong).swaras[1]), "16/15");
}

TEST(SwaraTable, AsTextForASpreadsheetAndATerminal)
{
    const raga::Scale bhupali = raga::scaleOf(*raga::findChoice("Bhupali"));
    const raga::SwaraSet set = raga::swaraSet(bhupali, bhupali.usual);
    // varjit lists the letters left out, in order.
    EXPECT_EQ(set.varjit, (std::vector<std::string>{"Ma", "Ni"}));
    // A header row, then one row per swara, with every row ending in a newline. The From ET column
    // always carries a sign, so Sa shows "+0.00".
    EXPECT_EQ(raga::tabSeparated(set, 220.0),
              "Swara\tName\tShruti\tRatio\tCents\tHz\tFrom ET\n"
              "Sa\tSa\t1\t1/1\t0.00\t220.00\t+0.00\n"
              "Re\tRe\t5 (higher)\t9/8\t203.91\t247.50\t+3.91\n"
              "Ga\tGa\t8 (lower)\t5/4\t386.31\t275.00\t-13.69\n"
              "Pa\tPa\t14\t3/2\t701.96\t330.00\t+1.96\n"
              "Dha\tDha\t17 (lower)\t5/3\t884.36\t366.67\t-15.64\n");
    // The marks under komal Dha take no column of their own.
    const raga::Scale bhairav = raga::scaleOf(*raga::findChoice("Bhairav"));
    // The combining underlines do not count toward the width of a column. Komal Dha's three
    // letters get the same four spaces that fill "Swara  " to seven characters.
    const std::string lined = raga::linedUp(raga::swaraSet(bhairav, bhairav.usual), 220.0);
    EXPECT_EQ(lined.substr(0, lined.find('\n')),
              "Swara  Name       Shruti      Ratio      Cents      Hz  From ET");
    EXPECT_NE(lined.find("\nD\u0332h\u0332a\u0332    Komal Dha  15 (lower)  128/81    792.18  "
                         "347.65    -7.82\n"),
              std::string::npos)
        << lined;
}

// The 22 shrutis as a set: each of calc/shrutis.h in its order, under its
// swara, measured from its swara's equal-tempered step.
TEST(SwaraTable, TheTwentyTwoShrutis)
{
    const raga::Scale shrutis = raga::scaleOf(*raga::findChoice("shrutis"));
    const raga::SwaraSet set = raga::swaraSet(shrutis, shrutis.usual);
    EXPECT_EQ(set.name, "All 22 shrutis");
    // One row for each shruti, in calc::kShrutis order.
    ASSERT_EQ(set.swaras.size(), calc::kShrutis.size());
    for (std::size_t i = 0; i < calc::kShrutis.size(); ++i) {
        const calc::Shruti &shruti = calc::kShrutis[i];
        const raga::TunedSwara &swara = set.swaras[i];
        SCOPED_TRACE(shruti.number);
        EXPECT_EQ(swara.shruti, shruti.number);
        EXPECT_EQ(swara.name, shruti.swara);
        EXPECT_EQ(swara.place, shruti.place);
        EXPECT_EQ(swara.numerator, shruti.numerator);
        EXPECT_EQ(swara.denominator, shruti.denominator);
        EXPECT_DOUBLE_EQ(swara.cents, shruti.cents());
        EXPECT_EQ(swaraAt(swara.step).name, shruti.swara);
        // Each shruti lies within 25 cents of its swara's equal-tempered step.
        EXPECT_LT(std::abs(swara.fromEqualTemperament()), 25.0);
    }
    const std::vector<double> up = raga::aarohRatios(shrutis, shrutis.usual);
    // The 22 shrutis plus Tar Sa at 2/1, rising throughout.
    ASSERT_EQ(up.size(), 23u);
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    EXPECT_EQ(up.back(), 2.0);
}

// Aaroh and avaroh as played: each swara's ratio at its shruti, an octave
// down or up as written; and as notation marks them.
TEST(Phrases, PlayAndReadAsWritten)
{
    const raga::Scale bhupali = raga::scaleOf(*raga::findChoice("bhupali"));
    // Ratios are compared exactly as doubles, so each must be the same quotient of the two
    // integers.
    EXPECT_EQ(raga::aarohRatios(bhupali, bhupali.usual),
              (std::vector<double>{1.0, 9.0 / 8, 5.0 / 4, 3.0 / 2, 5.0 / 3, 2.0}));
    EXPECT_EQ(raga::avarohRatios(bhupali, bhupali.usual),
              (std::vector<double>{2.0, 5.0 / 3, 3.0 / 2, 5.0 / 4, 9.0 / 8, 1.0}));
    const raga::Scale yaman = raga::scaleOf(*raga::findChoice("Yaman"));
    const std::vector<double> up = raga::aarohRatios(yaman, yaman.usual);
    // Mandra Ni is 15/8 an octave down: 15/16.
    EXPECT_EQ(up.front(), 15.0 / 16) << "Mandra Ni";
    // Yaman's shrutis put Ga on 81/64. Kalyan thaat, with no shrutis of its own, keeps 5/4 at the
    // same position.
    EXPECT_EQ(up.at(2), 81.0 / 64) << "Yaman's Ga, the higher shruti";
    const raga::Scale thaat = raga::scaleOf(*raga::findChoice("Kalyan thaat"));
    EXPECT_EQ(raga::aarohRatios(thaat, thaat.usual).at(2), 5.0 / 4);

    // Lists the varjit letters joined with "and", or says "no swara varjit" when there are none.
    EXPECT_EQ(raga::aboutScale(bhupali), "Bhupali, of Kalyan thaat: Ma and Ni varjit");
    EXPECT_EQ(raga::aboutScale(raga::scaleOf(*raga::findChoice("Malkauns"))),
              "Malkauns, of Bhairavi thaat: Re and Pa varjit");
    EXPECT_EQ(raga::aboutScale(raga::scaleOf(*raga::findChoice("Marwa"))),
              "Marwa, of Marwa thaat: Pa varjit");
    EXPECT_EQ(raga::aboutScale(yaman), "Yaman, of Kalyan thaat: no swara varjit");
    // A raga's heading names its thaat in brackets; a thaat's heading is its name followed by
    // "thaat".
    EXPECT_EQ(raga::headingOf(bhupali), "Bhupali (Kalyan thaat)");
    EXPECT_EQ(raga::headingOf(thaat), "Kalyan thaat");

    const raga::Scale lalit = raga::scaleOf(*raga::findChoice("Lalit"));
    // Marks are combining characters on the swara's text, matching the spoken forms below: a dot
    // under Mandra Ni, underlines under komal swaras, a stroke above tivra Ma and a dot above Tar
    // Sa.
    EXPECT_EQ(raga::markedPhrase(lalit.aaroh),
              "N\u0323i R\u0332e\u0332 Ga Ma M\u030da D\u0332h\u0332a\u0332 Ni S\u0307a");
    EXPECT_EQ(raga::spokenPhrase(lalit.aaroh),
              "Mandra Ni, Komal Re, Ga, Ma, Tivra Ma, Komal Dha, Ni, Tar Sa");
}

struct NotationCase {
    const char *name;
    const char *text;
    // nullopt means the text must be rejected.
    std::optional<std::vector<raga::Note>> notes;
};

class Notation : public testing::TestWithParam<NotationCase>
{
};

TEST_P(Notation, IsRead) { EXPECT_EQ(raga::readPhrase(GetParam().text), GetParam().notes); }

// Lowercase letters are komal, except that m is shuddha Ma and M is tivra Ma, so the twelve
// letters run as steps 0 to 11. A trailing comma lowers a swara one saptak and an apostrophe
// raises it. Surrounding spaces are ignored, and empty text reads as an empty phrase, not as a
// failure. A mark must follow a letter, only one mark is allowed, and letters need a space between
// them.
INSTANTIATE_TEST_SUITE_P(Phrases, Notation,
                         testing::Values(NotationCase{"TwelveLetters", "S r R g G m M P d D n N",
                                                      std::vector<raga::Note>{{0, 0},
                                                                              {1, 0},
                                                                              {2, 0},
                                                                              {3, 0},
                                                                              {4, 0},
                                                                              {5, 0},
                                                                              {6, 0},
                                                                              {7, 0},
                                                                              {8, 0},
                                                                              {9, 0},
                                                                              {10, 0},
                                                                              {11, 0}}},
                                         NotationCase{"Octaves", "  N, S'  ",
                                                      std::vector<raga::Note>{{11, -1}, {0, 1}}},
                                         NotationCase{"Empty", "", std::vector<raga::Note>{}},
                                         NotationCase{"UnknownLetter", "S X", std::nullopt},
                                         NotationCase{"TwoMarks", "S''", std::nullopt},
                                         NotationCase{"NoSpace", "SR", std::nullopt},
                                         NotationCase{"BothMarks", "S,'", std::nullopt},
                                         NotationCase{"MarkAlone", "'", std::nullopt}),
                         caseName<NotationCase>);

TEST(Notation, TuningsAreTheSwarasOwnShrutis)
{
    const raga::Tuning naming = raga::namingTuning();
    // An empty tuning text gives back the base unchanged.
    EXPECT_EQ(raga::readTuning("", naming), naming);
    const std::optional<raga::Tuning> bhairav = raga::readTuning("r 256/243, d 128/81", naming);
    ASSERT_TRUE(bhairav);
    // Komal Re at 256/243 is shruti 2, and komal Dha at 128/81 is shruti 15.
    EXPECT_EQ(bhairav->at(1), 2);
    EXPECT_EQ(bhairav->at(8), 15);
    // Rejected: a ratio that is not one of the swara's shrutis, an unknown letter, a missing
    // space, a trailing comma, text after the ratio, and a letter without any ratio.
    for (const char *bad : {"r 9/8", "x 256/243", "r256/243", "r 256/243,", "P 3/2x", "r"})
        EXPECT_FALSE(raga::readTuning(bad, naming)) << bad;
    EXPECT_EQ(raga::shrutiOfRatio(4, "81/64"), 9);
    EXPECT_EQ(raga::shrutiOfRatio(4, "5/4"), 8);
    // 6/5 is not a shruti of step 4, and step 12 lies outside the twelve steps; both give no
    // shruti.
    EXPECT_FALSE(raga::shrutiOfRatio(4, "6/5"));
    EXPECT_FALSE(raga::shrutiOfRatio(12, "2/1"));
    for (int step = 0; step < 12; ++step)
        EXPECT_EQ(raga::shrutisOf(step).size(), step == 0 || step == 7 ? 1u : 2u);
}

struct NameCase {
    const char *name;
    const char *typed;
    std::optional<Choice> found;
};

class Names : public testing::TestWithParam<NameCase>
{
};

TEST_P(Names, AreMatchedAsMusiciansTypeThem)
{
    EXPECT_EQ(raga::findChoice(GetParam().typed), GetParam().found) << GetParam().typed;
}

// The single choice for the 22 shrutis, at index 0.
const Choice kShrutisChoice{Choice::Kind::Shrutis, 0};

// Among the cases that must find nothing: "ma", a beginning too short to try; "bhai", which begins
// more than one name; and "Yaman thaat", a raga's name asked for as a thaat.
INSTANTIATE_TEST_SUITE_P(
    Typed, Names,
    testing::Values(NameCase{"AnyCase", "BHAIRAVI", ragaNamed("Bhairavi")},
                    NameCase{"CommonSpelling", "bhairvi", ragaNamed("Bhairavi")},
                    NameCase{"Diacritics", "Bhairavī", ragaNamed("Bhairavi")},
                    NameCase{"CapitalsWithDiacritics", "ṬODĪ", ragaNamed("Todi")},
                    NameCase{"CombiningMarks", "Ma\u0304lkauns", ragaNamed("Malkauns")},
                    NameCase{"RagaBeforeThaat", "Bhairav", ragaNamed("Bhairav")},
                    NameCase{"ThaatByItsWord", "Bhairav thaat", thaatNamed("Bhairav")},
                    NameCase{"ThaatSpelling", "asawari that", thaatNamed("Asavari")},
                    NameCase{"ShortName", "Darbari", ragaNamed("Darbari Kanada")},
                    NameCase{"FullName", "darbari kanada", ragaNamed("Darbari Kanada")},
                    NameCase{"Transliterated", "Darbārī Kānaḍā", ragaNamed("Darbari Kanada")},
                    NameCase{"WithoutSpaces", "ahirbhairav", ragaNamed("Ahir Bhairav")},
                    NameCase{"KalyanIsYaman", "Kalyan", ragaNamed("Yaman")},
                    NameCase{"KalyanRagaIsYaman", "Kalyan (raga)", ragaNamed("Yaman")},
                    NameCase{"KalyanThaat", "Kalyan thaat", thaatNamed("Kalyan")},
                    NameCase{"RaagWord", "Raag Yaman", ragaNamed("Yaman")},
                    NameCase{"LongVowels", "Bhoopali", ragaNamed("Bhupali")},
                    NameCase{"OtherSpelling", "Bhoop", ragaNamed("Bhupali")},
                    NameCase{"WAsV", "Hansadhvani", ragaNamed("Hamsadhwani")},
                    NameCase{"DoubleE", "Puriya Dhanashri", ragaNamed("Puriya Dhanashree")},
                    NameCase{"WholeNameBeforeBeginning", "puriya", ragaNamed("Puriya")},
                    NameCase{"Beginning", "malk", ragaNamed("Malkauns")},
                    NameCase{"Shrutis", "shrutis", kShrutisChoice},
                    NameCase{"TwentyTwoShrutis", "All 22 shrutis", kShrutisChoice},
                    NameCase{"Nothing", "", std::nullopt},
                    NameCase{"OnlyTheWordRaga", "raga", std::nullopt},
                    NameCase{"Unknown", "xyz", std::nullopt},
                    NameCase{"TooShortABeginning", "ma", std::nullopt},
                    NameCase{"BeginningOfMany", "bhai", std::nullopt},
                    NameCase{"RagaAsThaat", "Yaman thaat", std::nullopt},
                    NameCase{"BrokenText", "\xff\xfe\xc3", std::nullopt}),
    caseName<NameCase>);

TEST(Names, KnownAreEveryChoice)
{
    const std::vector<std::string> names = raga::knownNames();
    // Every raga, every thaat, and the one shrutis choice.
    EXPECT_EQ(names.size(), raga::kRagas.size() + raga::kThaats.size() + 1);
    EXPECT_EQ(names.front(), "Ahir Bhairav");
    EXPECT_EQ(names.back(), "All 22 shrutis");
    // Every known name must lead back to a choice.
    for (const std::string &name : names)
        EXPECT_TRUE(raga::findChoice(name)) << name;
}

struct DecimalCase {
    const char *name;
    double value;
    bool sign;
    const char *text;
};

class Decimals : public testing::TestWithParam<DecimalCase>
{
};

TEST_P(Decimals, ReadAsNumbers)
{
    // Two decimal places; the third argument asks for a sign even on positive values.
    EXPECT_EQ(raga::decimal(GetParam().value, 2, GetParam().sign), GetParam().text);
}

// A value that rounds to zero prints "+0.00", never "-0.00". NaN, infinity and values too long to
// print give empty text.
INSTANTIATE_TEST_SUITE_P(
    Cells, Decimals,
    testing::Values(DecimalCase{"Plain", 111.7313, false, "111.73"},
                    DecimalCase{"Signed", 11.7313, true, "+11.73"},
                    DecimalCase{"Negative", -9.775, true, "-9.78"},
                    DecimalCase{"NearZeroBelow", -0.004, true, "+0.00"},
                    DecimalCase{"NearZeroAbove", 0.004, false, "0.00"},
                    DecimalCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), true, ""},
                    DecimalCase{"Infinite", std::numeric_limits<double>::infinity(), false, ""},
                    DecimalCase{"TooLongToPrint", 1e300, false, ""}),
    caseName<DecimalCase>);

} // namespace
