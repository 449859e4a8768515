// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// Where sessions are kept, and a new one's name: the time it started, and
// never the name of one kept already, however many start in one second.
#include "session/sessionfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SessionFolder, IsInTheUsersDataFolder)
{
    const QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    EXPECT_EQ(session::sessionFolder(), data.path() + QStringLiteral("/veltrane/sessions"));
}

struct StemCase {
    const char *name;
    QStringList kept; // files in the folder already
    const char *stem;
};

class SessionStemTest : public testing::TestWithParam<StemCase>
{
};

TEST_P(SessionStemTest, IsTheTimeAndFree)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString &name : GetParam().kept) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QDateTime started(QDate(2026, 12, 15), QTime(7, 12, 30));
    EXPECT_EQ(session::newSessionStem(folder.path(), started).toStdString(), GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(
    Stems, SessionStemTest,
    testing::Values(
        StemCase{"EmptyFolder", {}, "2026-12-15_07-12-30"},
        StemCase{"OtherSecondsKept",
                 {"2026-12-15_07-12-29.flac", "2026-12-15_07-12-31.csv"},
                 "2026-12-15_07-12-30"},
        StemCase{"SameSecondsSound", {"2026-12-15_07-12-30.flac"}, "2026-12-15_07-12-30-2"},
        StemCase{"SameSecondsReadingsAlone", {"2026-12-15_07-12-30.csv"}, "2026-12-15_07-12-30-2"},
        StemCase{
            "ThirdInTheSecond",
            {"2026-12-15_07-12-30.flac", "2026-12-15_07-12-30.csv", "2026-12-15_07-12-30-2.csv"},
            "2026-12-15_07-12-30-3"},
        StemCase{"AGapIsFilled",
                 {"2026-12-15_07-12-30.flac", "2026-12-15_07-12-30-3.flac"},
                 "2026-12-15_07-12-30-2"}),
    [](const testing::TestParamInfo<StemCase> &stem) { return std::string(stem.param.name); });

} // namespace
