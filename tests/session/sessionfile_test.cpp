// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// A kept session's CSV read back: its lines, quoted and empty fields, a last
// line cut short by a killed program, damaged lines left out and counted,
// and files that are no session told in words; never a figure that is no
// number.
#include "raga/names.h"
#include "raga/scale.h"
#include "session/sessionfile.h"
#include "session/sessionrow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// The ten column names a session file must begin with; cases build files by adding rows to it, and
// drop its last newline where they add a column of their own.
const std::string kHeader =
    "time_s,heard_hz,shown_hz,cents,swara,offset_cents,offset_from,target,from_target_cents,"
    "sa_hz\n";

// Writes the text byte for byte to a file in a fresh temporary folder and reads it with
// SessionFile::read; the read happens inside the return statement, before the folder and its file
// go with the function's locals.
session::SessionFile readText(const std::string &text)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("session.csv"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    return session::SessionFile::read(path);
}

// One file's text and what reading it must give: whether it is read, how many readings and damaged
// lines, whether its last line was cut short, and, for a file that is not read, a word its error
// must contain.
struct FileCase {
    const char *name;
    std::string text;
    bool read;
    std::size_t readings;
    std::size_t damaged;
    bool cutShort;
    const char *error; // a word the error says, where it is not read
};

// Names each instance after its case, so a failure is reported under that name.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// Lets gtest print a case by its name instead of the struct's raw bytes, which for some cases are
// binary text.
void PrintTo(const FileCase &c, std::ostream *out) { *out << c.name; }

class SessionFileRead : public testing::TestWithParam<FileCase>
{
};

TEST_P(SessionFileRead, ReadsWhatIsThereAndTellsTheRest)
{
    const FileCase &c = GetParam();
    const session::SessionFile file = readText(c.text);
    EXPECT_EQ(file.isRead(), c.read) << file.error().toStdString();
    EXPECT_EQ(file.readings().size(), c.readings);
    EXPECT_EQ(file.damagedLines(), c.damaged);
    EXPECT_EQ(file.cutShort(), c.cutShort);
    // Only a file that is not read has its error's words checked; read cases give an empty word.
    if (!c.read) {
        EXPECT_TRUE(file.error().contains(QString::fromUtf8(c.error)))
            << file.error().toStdString();
    }
    // A notice is expected exactly when a line was left out or the last one was cut short, so a
    // clean file must have none.
    EXPECT_EQ(file.notice().isEmpty(), c.damaged == 0 && !c.cutShort);
    // Whatever is read must hold no NaN or infinite figure and a Sa above zero; the NotANumber,
    // Infinite and NoSa cases depend on such lines being dropped, not kept.
    for (const session::SessionReading &reading : file.readings()) {
        for (const double figure :
             {reading.time, static_cast<double>(reading.heard), static_cast<double>(reading.shown),
              static_cast<double>(reading.cents), static_cast<double>(reading.offset),
              static_cast<double>(reading.fromTarget), static_cast<double>(reading.sa)})
            EXPECT_TRUE(std::isfinite(figure));
        EXPECT_GT(reading.sa, 0.0f);
    }
}

// One whole, well-formed line, newline included; several cases repeat it or cut it short.
const std::string kRow = "0.010,220.0000,220.0000,1017.60,Komal Ni,-0.00,9/5,,,121.0000\n";

// In these cases a last line with no newline is not kept and marks the file cut short, even with
// all its fields, without counting as damaged. A line is damaged for an unreadable or non-finite
// number, an empty Sa, a shown figure with no swara, time going back or too few fields. An
// unclosed quote runs to the end as one damaged line. A file with lines is not read when every one
// is damaged, nor without the header. The binary text takes an explicit length of 12 because it
// holds NUL bytes that would end a C string.
INSTANTIATE_TEST_SUITE_P(
    Lines, SessionFileRead,
    testing::Values(
        FileCase{"HeaderAlone", kHeader, true, 0, 0, false, ""},
        FileCase{"Rows", kHeader + kRow + kRow + kRow, true, 3, 0, false, ""},
        FileCase{"WindowsLineEnds",
                 "time_s,heard_hz,shown_hz,cents,swara,offset_cents,offset_from,target,"
                 "from_target_cents,sa_hz\r\n0.010,,,,,,,,,121.0000\r\n",
                 true, 1, 0, false, ""},
        FileCase{"ByteOrderMark", "\xEF\xBB\xBF" + kHeader + kRow, true, 1, 0, false, ""},
        FileCase{"LaterColumnsIgnored",
                 kHeader.substr(0, kHeader.size() - 1) + ",later\n" + "0.010,,,,,,,,,121.0000,7\n",
                 true, 1, 0, false, ""},
        FileCase{"CutShort", kHeader + kRow + "0.020,220.0000,220.00", true, 1, 0, true, ""},
        FileCase{"CutShortAfterItsLastField", kHeader + kRow + kRow.substr(0, kRow.size() - 1),
                 true, 1, 0, true, ""},
        FileCase{"DamagedLineLeftOut",
                 kHeader + kRow + "0.020,abc,220.0000,1017.60,Komal Ni,0.00,9/5,,,121.0000\n" +
                     "0.030,220.0000,,,,,,,,121.0000\n",
                 true, 2, 1, false, ""},
        FileCase{"NotANumber", kHeader + "0.010,nan,,,,,,,,121.0000\n" + kRow, true, 1, 1, false,
                 ""},
        FileCase{"Infinite", kHeader + "0.010,inf,,,,,,,,121.0000\n" + kRow, true, 1, 1, false, ""},
        FileCase{"NoSa", kHeader + "0.010,220.0000,,,,,,,,\n" + kRow, true, 1, 1, false, ""},
        FileCase{"ShownWithoutSwara", kHeader + "0.010,220.0,220.0,1017.60,,0.00,9/5,,,121.0\n",
                 false, 0, 1, false, "none of its 1 lines"},
        FileCase{"TimeGoingBack", kHeader + "0.500,,,,,,,,,121.0\n0.400,,,,,,,,,121.0\n", true, 1,
                 1, false, ""},
        FileCase{"TooFewFields", kHeader + "0.010,220.0\n" + kRow, true, 1, 1, false, ""},
        FileCase{"QuoteLeftOpen",
                 kHeader + "0.010,220.0,220.0,1017.60,Komal Ni,0.00,9/5,\"Bhupali: Dha,"
                           "-1.2,121.0\n",
                 false, 0, 1, false, "can be read"},
        FileCase{"Empty", "", false, 0, 0, false, "empty"},
        FileCase{"NoSession", "Title,Artist\nRaga Yaman,someone\n", false, 0, 0, false, "header"},
        FileCase{"Binary", std::string("fLaC\0\0\0\"\x12\x00\x12\x00", 12), false, 0, 0, false,
                 "header"}),
    caseName<FileCase>);

// Three rows: every field filled, with a quoted target holding a comma; a silent row of time and
// Sa alone; and a swara whose doubled quotes read back as single ones.
TEST(SessionFile, ReadsEveryFieldQuotedOrNot)
{
    const session::SessionFile file = readText(
        kHeader +
        "12.340,277.1826,277.1800,1200.00,Tar Sa,0.00,2/1,\"Bhupali: Sa, 2/1\",-0.01,138.5913\n"
        "12.350,,,,,,,,,138.5913\n"
        "12.360,300.0000,300.0000,137.56,\"Komal \"\"Re\"\"\",25.29,16/15,5/4,-248.75,"
        "138.5913\n");
    ASSERT_TRUE(file.isRead()) << file.error().toStdString();
    ASSERT_EQ(file.readings().size(), 3U);
    const session::SessionReading &first = file.readings()[0];
    EXPECT_DOUBLE_EQ(first.time, 12.34);
    EXPECT_FLOAT_EQ(first.heard, 277.1826f);
    EXPECT_FLOAT_EQ(first.shown, 277.18f);
    EXPECT_FLOAT_EQ(first.cents, 1200.0f);
    // Text fields come back as numbers that name() turns into text again; an empty field gives 0,
    // as the silent row shows.
    EXPECT_EQ(file.name(first.swara), QStringLiteral("Tar Sa"));
    EXPECT_EQ(file.name(first.offsetFrom), QStringLiteral("2/1"));
    EXPECT_EQ(file.name(first.target), QStringLiteral("Bhupali: Sa, 2/1"));
    EXPECT_FLOAT_EQ(first.fromTarget, -0.01f);
    EXPECT_FLOAT_EQ(first.sa, 138.5913f);
    const session::SessionReading &silent = file.readings()[1];
    EXPECT_EQ(silent.heard, 0.0f);
    EXPECT_EQ(silent.shown, 0.0f);
    EXPECT_EQ(silent.swara, 0);
    EXPECT_EQ(silent.target, 0);
    EXPECT_EQ(file.name(file.readings()[2].swara), QStringLiteral("Komal \"Re\""));
    EXPECT_EQ(file.name(file.readings()[2].target), QStringLiteral("5/4"));
    // seconds() is the time of the last reading, 12.36 here.
    EXPECT_DOUBLE_EQ(file.seconds(), 12.36);

    // readingAt gives the reading in force at a time: 12.355 lies between 12.35 and 12.36 and
    // gives the second; a time before the first reading gives the first, one past the end the
    // last.
    EXPECT_EQ(file.readingAt(0.0), file.readings().data());
    EXPECT_EQ(file.readingAt(12.355), &file.readings()[1]);
    EXPECT_EQ(file.readingAt(99.0), &file.readings()[2]);
}

TEST(SessionFile, TargetsComeBackWhereTheirOffsetsPutThem)
{
    // Dha of Bhupali, 5/3 (884.36 cents), sung in the tar saptak; and 5/4
    // (386.31) on its own.
    const session::SessionFile file = readText(
        kHeader + "0.010,,400.0000,2086.36,Tar Dha,2.00,5/3,\"Bhupali: Dha, 5/3\",2.00,121.0000\n"
                  "0.020,,400.0000,2085.36,Tar Dha,1.00,5/3,\"Bhupali: Dha, 5/3\",1.00,121.0000\n"
                  "0.030,,300.0000,380.31,Ga,-6.00,5/4,5/4,-6.00,121.0000\n");
    // The expected targets follow from cents less offset, with the octave taken off for the tar
    // saptak: 2086.36 − 2.00 − 1200 and 2085.36 − 1.00 − 1200 both give 884.36, one Dha target,
    // and 380.31 + 6.00 gives 386.31, so there are two in all.
    ASSERT_TRUE(file.isRead());
    const QList<PracticeTarget> targets = file.targets();
    ASSERT_EQ(targets.size(), 2);
    // The two targets are told apart by whether set is empty, so the checks do not depend on their
    // order.
    const auto dha = std::find_if(targets.begin(), targets.end(),
                                  [](const PracticeTarget &t) { return !t.set.isEmpty(); });
    ASSERT_NE(dha, targets.end());
    EXPECT_EQ(dha->set, QStringLiteral("Bhupali"));
    EXPECT_EQ(dha->name, QStringLiteral("5/3"));
    EXPECT_EQ(dha->step, 9);
    EXPECT_NEAR(dha->cents, 884.36, 0.01);
    const auto third = std::find_if(targets.begin(), targets.end(),
                                    [](const PracticeTarget &t) { return t.set.isEmpty(); });
    EXPECT_EQ(third->name, QStringLiteral("5/4"));
    EXPECT_NEAR(third->cents, 386.31, 0.01);
}

TEST(SessionFile, ReadsBackWhatTheRecorderWrites)
{
    // Bhupali practised at C#3: Dha sung a little sharp in the tar saptak,
    // a breath, then Ma, which Bhupali leaves out.
    const double sa = 138.5913;
    const raga::Scale bhupali = raga::scaleOf(*raga::findChoice("bhupali"));
    // Bhupali's usual swaras as practice targets, the same list the window practises against.
    const QList<PracticeTarget> targets = practiceTargets(raga::swaraSet(bhupali, bhupali.usual));
    std::string text = session::csvHeader();
    std::vector<session::SessionRow> rows;
    // Thirty readings a hundredth of a second apart: ten of Dha an octave up and 0.2% sharp (about
    // 3.46 cents), ten of silence with nothing shown, then ten of Ma at 4/3.
    for (int i = 0; i < 30; ++i) {
        const double time = i / 100.0;
        const double frequency = i < 10   ? sa * 2.0 * 5.0 / 3.0 * 1.002
                                 : i < 20 ? 0.0
                                          : sa * 4.0 / 3.0;
        pitch::Reading reading;
        reading.time = time;
        reading.pitched = frequency > 0.0;
        reading.frequency = frequency;
        reading.steady = frequency;
        const std::optional<double> shown =
            frequency > 0.0 ? std::optional<double>(frequency) : std::nullopt;
        // Each row goes through the recorder's own sessionRow and csvLine, so the file holds what
        // a recording writes.
        rows.push_back(session::sessionRow(time, reading, shown, sa, SwaraMeasure::Just, targets));
        text += session::csvLine(rows.back());
    }
    const session::SessionFile file = readText(text);
    ASSERT_TRUE(file.isRead()) << file.error().toStdString();
    ASSERT_EQ(file.readings().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const session::SessionRow &row = rows[i];
        const session::SessionReading &reading = file.readings()[i];
        // Tolerances follow the written precision: three decimals for time, so 5e-4; four for Hz;
        // two for offsets, where 0.006 covers the rounding.
        EXPECT_NEAR(reading.time, row.time, 5e-4);
        // An absent heard or shown value is written empty and reads back as 0.
        EXPECT_NEAR(reading.heard, row.heard.value_or(0.0), 1e-3);
        EXPECT_NEAR(reading.shown, row.shown.value_or(0.0), 1e-3);
        EXPECT_NEAR(reading.sa, row.sa, 1e-3);
        EXPECT_EQ(file.name(reading.swara).toStdString(), row.swara);
        EXPECT_EQ(file.name(reading.offsetFrom).toStdString(), row.offsetFrom);
        EXPECT_EQ(file.name(reading.target).toStdString(), row.target);
        // Offsets are compared only where the row had one; silent rows leave them empty.
        if (row.offset) {
            EXPECT_NEAR(reading.offset, *row.offset, 0.006);
        }
        if (row.fromTarget) {
            EXPECT_NEAR(reading.fromTarget, *row.fromTarget, 0.006);
        }
    }
    // The window's words said again from the file: Dha of Bhupali, at 5/3.
    const QList<PracticeTarget> back = file.targets();
    ASSERT_FALSE(back.isEmpty());
    const session::SessionReading &dha = file.readings().front();
    // The words the window gave from the shown pitch and the original targets must come out the
    // same from the file's cents and the targets rebuilt from it.
    EXPECT_EQ(fromTargetWords(static_cast<double>(dha.cents), back, SwaraMeasure::Just),
              fromTargetWords(1200.0 * std::log2(static_cast<double>(dha.shown) / sa), targets,
                              SwaraMeasure::Just));
}

TEST(SessionFile, AFileThatCannotBeOpenedIsTold)
{
    // A path in a folder that does not exist cannot be opened: the read must fail with some error
    // text and no readings.
    const session::SessionFile file =
        session::SessionFile::read(QStringLiteral("/nonexistent/veltrane/session.csv"));
    EXPECT_FALSE(file.isRead());
    EXPECT_FALSE(file.error().isEmpty());
    EXPECT_TRUE(file.readings().empty());
}

} // namespace
