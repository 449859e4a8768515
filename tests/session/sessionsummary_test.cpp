// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What small sessions of known readings come to, swara by swara: the time
// on each, the median offset and the share within ten cents, measured from
// the swara's target where one was set on it and from its own ratio
// elsewhere; silence and gaps count for no swara.
#include "session/sessionfile.h"
#include "session/sessionsummary.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Readings a hundredth of a second apart, each group of `count` alike.
struct Sung {
    int count;
    const char *swara; // empty: nothing shown
    double cents;      // from Sa
    double offset;     // from the swara's ratio
    const char *from;
    // Empty when no target is set; fromTarget is then written as an empty field.
    const char *target = "";
    double fromTarget = 0.0;
    double gapBefore = 0.0; // seconds with no readings at all before the group
};

// One summary row as expected: the swara, what it was measured from (a target set on it, else its
// own ratio), its seconds, its median offset in cents and its share of readings within ±10 cents,
// from 0 to 1.
struct Expected {
    const char *swara;
    const char *from;
    double seconds;
    double medianOffset;
    double near;
};

struct SummaryCase {
    const char *name;
    std::vector<Sung> sung;
    std::vector<Expected> rows;
};

template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

void PrintTo(const SummaryCase &c, std::ostream *out) { *out << c.name; }

// Time grows by each group's gap, then by 0.01 per reading; a silent group writes only time and a
// fixed Sa, others fixed 200 Hz heard and shown figures with the group's cents, swara, offset and
// target.
std::string csv(const std::vector<Sung> &sung)
{
    std::string text = "time_s,heard_hz,shown_hz,cents,swara,offset_cents,offset_from,target,"
                       "from_target_cents,sa_hz\n";
    double time = 0.0;
    for (const Sung &group : sung) {
        time += group.gapBefore;
        for (int i = 0; i < group.count; ++i, time += 0.01) {
            char line[256];
            if (*group.swara == '\0') {
                std::snprintf(line, sizeof line, "%.3f,,,,,,,,,138.5913\n", time);
            } else {
                // A name with a comma in it is quoted.
                const std::string target = std::string(group.target).find(',') == std::string::npos
                                               ? group.target
                                               : '"' + std::string(group.target) + '"';
                std::snprintf(line, sizeof line,
                              "%.3f,200.0000,200.0000,%.2f,%s,%.2f,%s,%s,%s,138.5913\n", time,
                              group.cents, group.swara, group.offset, group.from, target.c_str(),
                              *group.target ? std::to_string(group.fromTarget).c_str() : "");
            }
            text += line;
        }
    }
    return text;
}

// More cases: readings before a target was set make a row of their own (20 at 13.69, none within;
// then 80 from 81/64 at 2.18, all within); the reading before a 5 s gap counts 0.1 s, so 99
// hundredths and a tenth make 1.09; silence and a 30 s gap add nothing, leaving 2.0 s with median
// (0 + 1) / 2 = 0.5; rows run low to high by cents from Sa, whatever order they were sung in.
class SessionSummaryRows : public testing::TestWithParam<SummaryCase>
{
};

TEST_P(SessionSummaryRows, TimeMedianAndShareNearEachSwara)
{
    const SummaryCase &c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("s.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(csv(c.sung)));
    file.close();
    // The text goes through a real file and SessionFile::read, so the summary is built from what
    // the reader makes of it.
    const session::SessionFile session = session::SessionFile::read(path);
    ASSERT_TRUE(session.isRead()) << session.error().toStdString();
    const session::SessionSummary summary(session);
    // Rows are compared in order, so each case also fixes the order of its rows.
    ASSERT_EQ(summary.rows().size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        SCOPED_TRACE(c.rows[i].swara);
        const session::SessionSummary::Row &row = summary.rows()[i];
        EXPECT_EQ(row.swara, QString::fromUtf8(c.rows[i].swara));
        EXPECT_EQ(row.from, QString::fromUtf8(c.rows[i].from));
        EXPECT_NEAR(row.seconds, c.rows[i].seconds, 1e-6);
        EXPECT_NEAR(row.medianOffset, c.rows[i].medianOffset, 1e-4);
        EXPECT_NEAR(row.near, c.rows[i].near, 1e-6);
    }
}

// Worked figures: 100 readings are 1.0 s; equal groups at 5 and 20 cents give median (5 + 20) / 2
// = 12.5 and half within; 30 at −10 and 10 at 11 give 0.4 s, median −10 and 30/40 = 0.75, so
// exactly ten cents counts as within; with a target on the swara, the median comes from fromTarget
// (40 at 5, 60 at −2, giving −2) and the row is named for the target; a 5/4 target on Pa is not
// used, and Pa is measured from 3/2.
INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionSummaryRows,
    testing::Values(
        SummaryCase{"NothingSung", {{50, "", 0, 0, ""}}, {}},
        SummaryCase{"OneSwaraHeld", {{100, "Sa", 2.0, 2.0, "1/1"}}, {{"Sa", "1/1", 1.0, 2.0, 1.0}}},
        SummaryCase{"HalfWithinTenCents",
                    {{50, "Re", 209.0, 5.0, "9/8"}, {50, "Re", 224.0, 20.0, "9/8"}},
                    {{"Re", "9/8", 1.0, 12.5, 0.5}}},
        SummaryCase{"TenCentsCountsAsWithin",
                    {{30, "Ga", 376.31, -10.0, "5/4"}, {10, "Ga", 397.31, 11.0, "5/4"}},
                    {{"Ga", "5/4", 0.4, -10.0, 0.75}}},
        SummaryCase{"FromTheTargetSetOnTheSwara",
                    {{40, "Komal Re", 95.0, -16.73, "16/15", "Bhairav: Komal Re, 256/243", 5.0},
                     {60, "Komal Re", 88.0, -23.73, "16/15", "Bhairav: Komal Re, 256/243", -2.0}},
                    {{"Komal Re", "Bhairav: Komal Re, 256/243", 1.0, -2.0, 1.0}}},
        SummaryCase{"ATargetOnAnotherSwaraIsNotItsOwn",
                    {{100, "Pa", 704.0, 2.0, "3/2", "5/4", 317.69}},
                    {{"Pa", "3/2", 1.0, 2.0, 1.0}}},
        SummaryCase{
            "ATargetSetHalfwayGivesARowOfItsOwn",
            {{20, "Ga", 400.0, 13.69, "5/4"}, {80, "Ga", 410.0, 23.69, "5/4", "81/64", 2.18}},
            {{"Ga", "5/4", 0.2, 13.69, 0.0}, {"Ga", "81/64", 0.8, 2.18, 1.0}}},
        SummaryCase{"AGapCountsAsNoMoreThanATenth",
                    {{50, "Sa", 0.0, 0.0, "1/1"}, {50, "Sa", 0.0, 0.0, "1/1", "", 0.0, 5.0}},
                    {{"Sa", "1/1", 1.09, 0.0, 1.0}}},
        SummaryCase{"SilenceAndGapsCountForNoSwara",
                    {{100, "Sa", 0.0, 0.0, "1/1"},
                     {100, "", 0, 0, ""},
                     {100, "Sa", 1.0, 1.0, "1/1", "", 0.0, 30.0}},
                    {{"Sa", "1/1", 2.0, 0.5, 1.0}}},
        SummaryCase{"LowToHigh",
                    {{100, "Pa", 702.0, 0.0, "3/2"},
                     {100, "Mandra Pa", -498.0, 0.0, "3/4"},
                     {100, "Sa", 0.0, 0.0, "1/1"}},
                    {{"Mandra Pa", "3/4", 1.0, 0.0, 1.0},
                     {"Sa", "1/1", 1.0, 0.0, 1.0},
                     {"Pa", "3/2", 1.0, 0.0, 1.0}}}),
    caseName<SummaryCase>);

TEST(SessionSummary, TheTableCopiesAsTabbedLines)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("s.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(
        csv({{4200, "Komal Re", 90.0, -21.73, "16/15"}, {10, "Ga", 380.0, -6.31, "5/4"}})));
    file.close();
    // Rows come Komal Re then Ga, low to high by cents from Sa.
    const session::SessionSummary summary(session::SessionFile::read(path));
    EXPECT_EQ(summary.text(),
              QStringLiteral("Swara\tTime\tMedian offset\tWithin \u00b110 cents\tMeasured from\n"
                             "Komal Re\t0:42\t\u221221.7\t0%\t16/15\n"
                             "Ga\t0:00\t\u22126.3\t100%\t5/4\n"));
}

} // namespace
