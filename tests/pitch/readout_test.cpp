// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/readout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

// A reading every hundredth of a second: pitched at `hz`, or nothing (0).
struct Step {
    double time;
    double hz;
};

struct ReadoutCase {
    std::string name;
    std::vector<Step> readings;
    std::optional<double> shown; // after the last
};

pitch::Reading reading(const Step &step)
{
    pitch::Reading r;
    r.time = step.time;
    r.pitched = step.hz > 0.0;
    r.frequency = step.hz;
    r.steady = step.hz;
    return r;
}

// A run of readings from `from` for `count` hundredths of a second.
std::vector<Step> run(double from, int count, double hz)
{
    std::vector<Step> steps;
    steps.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        steps.push_back({from + 0.01 * i, hz});
    return steps;
}

std::vector<Step> join(std::initializer_list<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ReadoutShows : public testing::TestWithParam<ReadoutCase>
{
};

TEST_P(ReadoutShows, TheNoteHeldOrNothing)
{
    pitch::Readout readout;
    for (const Step &step : GetParam().readings)
        readout.add(reading(step));
    EXPECT_EQ(readout.note(), GetParam().shown);
}

std::vector<ReadoutCase> readoutCases()
{
    return {
        {"Nothing", {}, std::nullopt},
        {"Silence", run(0.01, 50, 0.0), std::nullopt},
        {"ANoteHeld", run(0.01, 50, 220.0), 220.0},
        {"ALaterNote", join({run(0.01, 20, 220.0), run(0.21, 20, 330.0)}), 330.0},
        // A consonant between notes does not blank the readout...
        {"ABreakWithinTheHold", join({run(0.01, 20, 220.0), run(0.21, 14, 0.0)}), 220.0},
        // ...but silence longer than the hold does.
        {"SilenceBeyondTheHold", join({run(0.01, 20, 220.0), run(0.21, 16, 0.0)}), std::nullopt},
        // Sound lost on the way: the tracker starts its count of sound again
        // from 0. The hold goes on counting from the last reading, so the
        // note neither stays for ever nor goes at once.
        {"TimesStartAgainWithinTheHold", join({run(0.01, 20, 220.0), run(0.01, 14, 0.0)}), 220.0},
        {"TimesStartAgainBeyondTheHold", join({run(0.01, 20, 220.0), run(0.01, 16, 0.0)}),
         std::nullopt},
        {"TimesStartAgainOnANewNote", join({run(0.01, 20, 220.0), run(0.01, 3, 330.0)}), 330.0},
    };
}

std::string caseName(const testing::TestParamInfo<ReadoutCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Readings, ReadoutShows, testing::ValuesIn(readoutCases()), caseName);

// A moving pitch is told as moving for as long as it is shown, and no
// longer: a held note after it is not, nor is nothing.
TEST(Readout, TellsAPitchMoving)
{
    pitch::Readout readout;
    pitch::Reading r = reading({0.01, 220.0});
    r.moving = true;
    readout.add(r);
    EXPECT_TRUE(readout.moving());
    for (const Step &step : run(0.02, 14, 0.0))
        readout.add(reading(step));
    EXPECT_TRUE(readout.moving()) << "within the hold";
    readout.add(reading({0.16, 0.0}));
    readout.add(reading({0.17, 0.0}));
    EXPECT_EQ(readout.note(), std::nullopt);
    EXPECT_FALSE(readout.moving());
    readout.add(r);
    readout.add(reading({0.19, 233.0}));
    EXPECT_FALSE(readout.moving());
}

TEST(Readout, SoundTimeNeverGoesBack)
{
    pitch::Readout readout;
    double last = 0.0;
    for (const Step &step : join({run(0.01, 30, 220.0), run(0.01, 30, 220.0), run(0.5, 3, 0.0)})) {
        readout.add(reading(step));
        EXPECT_GT(readout.soundTime(), last);
        last = readout.soundTime();
    }
    readout.clear();
    EXPECT_EQ(readout.soundTime(), 0.0);
    EXPECT_EQ(readout.note(), std::nullopt);
}

} // namespace
