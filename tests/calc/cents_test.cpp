// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/cents.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

struct CentsCase {
    const char *name;
    std::string text;
    std::optional<std::string> answer;
};

void PrintTo(const CentsCase &c, std::ostream *out) { *out << '"' << c.text << '"'; }

std::string caseName(const testing::TestParamInfo<CentsCase> &info) { return info.param.name; }

std::optional<std::string> answerText(std::string_view entry)
{
    const auto answer = calc::centsAnswer(entry);
    return answer ? std::optional(answer->text) : std::nullopt;
}

class CentsAnswer : public testing::TestWithParam<CentsCase>
{
};

TEST_P(CentsAnswer, FormatsTheInterval)
{
    const CentsCase &c = GetParam();
    EXPECT_EQ(answerText(c.text), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, CentsAnswer,
    testing::Values(CentsCase{"Fifth", "3/2", "701.96"},
                    // The help text promises 498.05: only a float 4/3 gives it.
                    CentsCase{"FourthFromFloatRatio", "4/3", "498.05"},
                    CentsCase{"MajorThird", "5/4", "386.31"},
                    CentsCase{"WholeTone", "9/8", "203.91"}, CentsCase{"Octave", "2", "1200.00"},
                    CentsCase{"ChainToOctave", "3/2*4/3", "1200.00"},
                    CentsCase{"Unison", "1", "0.00"},
                    CentsCase{"DescendingFifthFromFloatRatio", "2/3", "-701.95"},
                    CentsCase{"ZeroDivisorSkipped", "5/0", "2786.31"},
                    CentsCase{"Five", "5", "2786.31"},
                    CentsCase{"JustBelowUnisonIsNotNegativeZero", "0.99999994", "0.00"},
                    CentsCase{"JustAboveUnison", "1.0000001", "0.00"},
                    CentsCase{"LargestFloat", "3.4028234e38", "153600.00"},
                    CentsCase{"SmallestSubnormal", "1.4e-45", "-178800.00"}),
    caseName);

INSTANTIATE_TEST_SUITE_P(NoAnswer, CentsAnswer,
                         testing::Values(CentsCase{"Zero", "0", std::nullopt},
                                         CentsCase{"Empty", "", std::nullopt},
                                         CentsCase{"LettersOnly", "abc", std::nullopt},
                                         CentsCase{"TimesZero", "5*0", std::nullopt},
                                         CentsCase{"NegativeRatio", "-3/2", std::nullopt},
                                         CentsCase{"NegativeOperand", "3/-2", std::nullopt},
                                         CentsCase{"InfiniteRatio", "1e39", std::nullopt},
                                         CentsCase{"NaNRatio", "0*1e39", std::nullopt},
                                         CentsCase{"UnderflowToZero", "1e-50", std::nullopt}),
                         caseName);

// Beside the text, the answer carries what the words on the interval are made
// from: the float ratio and the cents before rounding.
TEST(CentsAnswerValues, CarryTheFloatRatioAndTheUnroundedCents)
{
    const auto answer = calc::centsAnswer("4/3");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->ratio, 4.0f / 3.0f);
    EXPECT_NEAR(answer->cents, 498.0450, 1e-4); // a double 4/3 would give 498.0449...
    EXPECT_GT(answer->cents, 498.045);          // which is why the text reads 498.05
    EXPECT_EQ(answer->text, "498.05");
}

// The answer and the reading of "." must not follow the user's locale. Under a
// locale with a decimal comma, printf-style code would print "701,96".
TEST(CentsAnswerLocale, IgnoresADecimalCommaLocale)
{
    const char *found = nullptr;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if ((found = std::setlocale(LC_ALL, name)))
            break;
    }
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::locale previous = std::locale::global(std::locale(found));

    EXPECT_EQ(answerText("3/2"), "701.96");
    EXPECT_EQ(answerText("1.5"), "701.96");
    EXPECT_EQ(answerText("1,5"), "0.00");

    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
}

} // namespace
