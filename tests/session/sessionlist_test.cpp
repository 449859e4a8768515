// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The sessions kept in a folder as the dialog lists them: newest first (a
// second session of the same second before the first), each with its
// length and its Sa as the Sa chooser names it, read from its first and
// last whole lines; and a session deleted, both its files.
#include "session/sessionlist.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// The ten-column header each session file starts with.
const QByteArray kHeader = "time_s,heard_hz,shown_hz,cents,swara,offset_cents,offset_from,target,"
                           "from_target_cents,sa_hz\n";

// On failure ASSERT_TRUE returns from this helper only, not from the test that called it.
void write(const QDir &folder, const QString &name, const QByteArray &text)
{
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(SessionList, NewestFirstWithLengthAndSa)
{
    // A British English locale fixes how startedWords writes the start, day before month; the C
    // locale is set again at the end for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    write(folder, QStringLiteral("2026-12-15_07-12-30.csv"),
          kHeader + "0.000,,,,,,,,,138.5913\n12.340,,,,,,,,,138.5913\n");
    write(folder, QStringLiteral("2026-12-15_07-12-30.flac"), "fLaC");
    write(folder, QStringLiteral("2026-12-15_07-12-30-2.csv"),
          kHeader + "0.000,,,,,,,,,138.5913\n59.999,,,,,,,,,138.5913\n");
    write(folder, QStringLiteral("2026-12-15_07-12-30-10.csv"),
          kHeader + "0.000,,,,,,,,,138.5913\n1.000,,,,,,,,,138.5913\n");
    // Sa changed during it, and the program was killed writing its last line.
    write(folder, QStringLiteral("2026-12-16_06-00-00.csv"),
          kHeader + "0.000,,,,,,,,,261.6256\n75.500,,,,,,,,,293.6648\n75.510,,,,");
    // A 5000-character garbage line sits between the first and last lines; the length still comes
    // from the last whole line, 3723.5 s, shown as 1:02:03.
    write(folder, QStringLiteral("2026-11-01_20-00-00.csv"),
          kHeader + "0.000,,,,,,,,,432.1000\n" + QByteArray(5000, 'x') +
              "\n3723.500,,,,,,,,,432.1000\n");
    // A file with a header and only garbage is still listed, with length unknown and no Sa;
    // notes.txt is not listed.
    write(folder, QStringLiteral("2026-10-01_20-00-00.csv"), kHeader + "garbage\n");
    write(folder, QStringLiteral("notes.txt"), "not a session");

    const QList<session::SavedSession> sessions = session::SessionList::in(folder.path());
    QStringList stems;
    for (const session::SavedSession &saved : sessions)
        stems.append(saved.stem);
    // Newest first, and within one second the suffixes compare as numbers: -10 before -2, and -2
    // before the stem with no suffix; compared as text, -2 would come before -10.
    EXPECT_EQ(stems,
              QStringList({"2026-12-16_06-00-00", "2026-12-15_07-12-30-10", "2026-12-15_07-12-30-2",
                           "2026-12-15_07-12-30", "2026-11-01_20-00-00", "2026-10-01_20-00-00"}));
    ASSERT_EQ(sessions.size(), 6);

    struct Expected {
        const char *length;
        const char *sa;
    };
    // Lengths are whole seconds, cut rather than rounded: 75.5 s is 1:15, 59.999 s is 0:59, and
    // hours appear past an hour. Sa is named as the Sa chooser names a note, joined by "then" when
    // it changed, and 432.1 Hz, which names no note, is given in Hz alone.
    const Expected expected[] = {
        {"1:15", "middle C (safed 1, 261.63 Hz), then D4 (safed 2, 293.66 Hz)"},
        {"0:01", "C\u266f3 (kali 1, 138.59 Hz)"},
        {"0:59", "C\u266f3 (kali 1, 138.59 Hz)"},
        {"0:12", "C\u266f3 (kali 1, 138.59 Hz)"},
        {"1:02:03", "432.10 Hz"},
        {"length unknown", ""}};
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        SCOPED_TRACE(sessions[i].stem.toStdString());
        EXPECT_EQ(sessions[i].lengthWords(), QString::fromUtf8(expected[i].length));
        EXPECT_EQ(sessions[i].sa, QString::fromUtf8(expected[i].sa));
    }
    EXPECT_EQ(sessions[3].startedWords(), QStringLiteral("15/12/2026, 07:12:30"));
    // The recording is the .flac with the same stem, where one exists.
    EXPECT_EQ(sessions[3].recording, folder.filePath(QStringLiteral("2026-12-15_07-12-30.flac")));
    QLocale::setDefault(QLocale::c());
}

TEST(SessionList, DeletingTakesBothFilesAndNoOther)
{
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    for (const char *stem : {"2026-12-15_07-12-30", "2026-12-15_08-00-00"}) {
        write(folder, QString::fromUtf8(stem) + ".csv", kHeader);
        write(folder, QString::fromUtf8(stem) + ".flac", "fLaC");
    }
    write(folder, QStringLiteral("2026-12-15_09-00-00.csv"), kHeader); // no recording
    QList<session::SavedSession> sessions = session::SessionList::in(folder.path());
    ASSERT_EQ(sessions.size(), 3);
    // Newest first, so [0] is the session with a CSV alone and [1] the next, with both files;
    // remove gives no value when it succeeds, and afterwards only the oldest session's two files
    // remain.
    EXPECT_EQ(session::SessionList::remove(sessions[1]), std::nullopt);
    EXPECT_EQ(session::SessionList::remove(sessions[0]), std::nullopt);
    EXPECT_EQ(folder.entryList(QDir::Files),
              QStringList({"2026-12-15_07-12-30.csv", "2026-12-15_07-12-30.flac"}));
    EXPECT_EQ(session::SessionList::in(folder.path()).size(), 1);
}

} // namespace
