// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// How long a session has been recorded, as the Practice window says it:
// seconds alone at first, then minutes and seconds, then hours, the smaller
// units in two digits; and no garbage for what is no time.
#include "session/sessionrecorder.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct WordsCase {
    const char *name;
    double seconds;
    const char *words;
};

class RecordingWordsTest : public testing::TestWithParam<WordsCase>
{
};

TEST_P(RecordingWordsTest, SaysTheTimeRecorded)
{
    EXPECT_EQ(session::recordingWords(GetParam().seconds).toStdString(), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Times, RecordingWordsTest,
    testing::Values(WordsCase{"Start", 0.0, "Recording, 0 s"},
                    WordsCase{"WholeSecondsOnly", 5.99, "Recording, 5 s"},
                    WordsCase{"AMinuteAndMore", 65.2, "Recording, 1 min 05 s"},
                    WordsCase{"MinutesOnTheDot", 600.0, "Recording, 10 min 00 s"},
                    WordsCase{"AnHourAndMore", 3725.0, "Recording, 1 h 02 min 05 s"},
                    WordsCase{"NoTime", std::numeric_limits<double>::quiet_NaN(), "Recording, 0 s"},
                    WordsCase{"BeforeTheStart", -3.0, "Recording, 0 s"}),
    [](const testing::TestParamInfo<WordsCase> &time) { return std::string(time.param.name); });

} // namespace
