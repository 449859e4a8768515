// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The session's writer: the sound and the rows land in their files in the
// order they came, and a write that fails (a folder that is read-only or
// missing, a disk that fills, a writer that falls behind) ends the session,
// is told once, and leaves both files readable. small_disks.sh runs it with
// a small disk and a read-only one of its own (SESSION_SMALL_DISK,
// SESSION_READ_ONLY); without them, a limit on the size of files stands in
// for the small disk.
#include "session/sessionrow.h"
#include "session/sessionwriter.h"
#include "tests/session/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 48000;

// What a writer told.
struct Told {
    std::mutex mutex;
    std::vector<session::WriteFault> faults;

    session::SessionWriter::OnFault callback()
    {
        return [this](const session::WriteFault &fault) {
            const std::lock_guard lock(mutex);
            faults.push_back(fault);
        };
    }
    std::size_t count()
    {
        const std::lock_guard lock(mutex);
        return faults.size();
    }
};

// A file's sound, read to its end through libsndfile, as players read it:
// how many samples its header says, and the samples there are.
struct Sound {
    bool opened = false;
    std::string error;
    sf_count_t told = 0;
    std::vector<float> samples;
};
Sound soundOf(const std::string &path)
{
    Sound sound;
    SF_INFO info{};
    SNDFILE *file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        sound.error = sf_strerror(nullptr);
        return sound;
    }
    sound.opened = true;
    sound.told = info.frames;
    std::vector<float> block(4096);
    sf_count_t got = 0;
    while ((got = sf_readf_float(file, block.data(), static_cast<sf_count_t>(block.size()))) > 0)
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + got);
    if (sf_error(file) != SF_ERR_NO_ERROR)
        sound.error = sf_strerror(file);
    sf_close(file);
    return sound;
}

QByteArray contentsOf(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sound of its own kind: noise, which FLAC cannot make smaller, or a slow
// ramp, which it can.
std::vector<float> signal(std::size_t count, bool noise)
{
    std::vector<float> samples(count);
    std::minstd_rand random(7);
    std::uniform_real_distribution<float> spread(-0.9f, 0.9f);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = noise ? spread(random) : static_cast<float>(i % 4800) / 4800.0f - 0.5f;
    return samples;
}

// The listener's worker: pieces of odd sizes, ten times as fast as sound
// comes, into the copy.
void copyIn(session::HeardCopy &copy, const std::vector<float> &samples)
{
    std::size_t done = 0;
    for (std::size_t piece = 0; done < samples.size(); ++piece) {
        const std::size_t count = std::min<std::size_t>(samples.size() - done, 331 + piece % 700);
        copy.samples.write(samples.data() + done, count);
        done += count;
        std::this_thread::sleep_for(std::chrono::microseconds(count * 2));
    }
}

std::string rowAt(int i)
{
    pitch::Reading reading;
    reading.pitched = true;
    reading.frequency = 200.0 + i;
    return session::csvLine(
        session::sessionRow(i / 100.0, reading, 200.0 + i, 200.0, SwaraMeasure::Just, {}));
}

TEST(SessionWriter, PutsTheSoundAndTheRowsInOrder)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string flac = QDir(folder.path()).filePath("s.flac").toStdString();
    const std::string csv = QDir(folder.path()).filePath("s.csv").toStdString();
    auto copy = std::make_shared<session::HeardCopy>(5 * kRate);
    Told told;
    session::SessionWriter writer(copy, kRate, told.callback());
    ASSERT_FALSE(writer.start(flac, csv).has_value());
    const std::vector<float> samples = signal(3 * kRate + 123, false);
    std::thread worker([&] { copyIn(*copy, samples); });
    std::string rows = session::csvHeader();
    for (int i = 0; i < 300; ++i) {
        const std::string row = rowAt(i);
        ASSERT_TRUE(writer.addRow(row));
        rows += row;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    writer.finish();
    EXPECT_EQ(told.count(), 0U);
    EXPECT_EQ(writer.samplesKept(), samples.size());

    const Sound sound = soundOf(flac);
    ASSERT_TRUE(sound.opened) << sound.error;
    EXPECT_EQ(sound.error, "");
    EXPECT_EQ(sound.told, static_cast<sf_count_t>(samples.size()));
    ASSERT_EQ(sound.samples.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // 24 bits: within two steps of 2^-23.
        ASSERT_NEAR(sound.samples[i], samples[i], 2.5e-7) << "sample " << i;
    }
    EXPECT_EQ(contentsOf(csv).toStdString(), rows);
}

struct FaultCase {
    const char *name;
    const char *folder; // an environment variable naming it, or a name in a folder of the test's
    session::WriteFault::Kind kind;
    bool atStart;
    std::size_t copyRoom; // samples
    std::size_t rowSize;  // bytes of one row added, beyond the usual
};

class SessionWriterFault : public testing::TestWithParam<FaultCase>
{
};

TEST_P(SessionWriterFault, EndsTheSessionAndTellsOnce)
{
    const FaultCase &row = GetParam();
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString folder = QDir(scratch.path()).filePath(QString::fromLatin1(row.folder));
    std::unique_ptr<FileSizeLimit> limit;
    if (const char *given = std::getenv(row.folder)) {
        folder = QString::fromLocal8Bit(given);
    } else if (qstrcmp(row.folder, "SESSION_SMALL_DISK") == 0) {
        folder = scratch.path();
        limit = std::make_unique<FileSizeLimit>(200 * 1024);
    } else if (qstrcmp(row.folder, "SESSION_READ_ONLY") == 0) {
        folder = scratch.path() + QStringLiteral("/read-only");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    } else if (qstrcmp(row.folder, "made") == 0) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const std::string flac = QDir(folder).filePath("s.flac").toStdString();
    const std::string csv = QDir(folder).filePath("s.csv").toStdString();
    auto copy = std::make_shared<session::HeardCopy>(row.copyRoom);
    Told told;
    session::SessionWriter writer(copy, kRate, told.callback());
    const std::optional<session::WriteFault> atStart = writer.start(flac, csv);
    if (row.atStart) {
        ASSERT_TRUE(atStart.has_value());
        EXPECT_EQ(atStart->kind, row.kind);
        EXPECT_EQ(atStart->path, flac);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(flac)));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(csv)));
        return;
    }
    ASSERT_FALSE(atStart.has_value()) << atStart->path << ": " << atStart->words;
    if (row.rowSize > 0) {
        EXPECT_FALSE(writer.addRow(std::string(row.rowSize, 'x') + '\n'));
    }
    // Sound that does not fit on a small disk: five seconds of noise, with
    // its rows.
    const std::vector<float> samples = signal(std::size_t{5} * kRate, true);
    std::thread worker([&] { copyIn(*copy, samples); });
    for (int i = 0; i < 500 && told.count() == 0; ++i) {
        writer.addRow(rowAt(i));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    for (int wait = 0; wait < 100 && told.count() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(told.count(), 1U);
    EXPECT_EQ(told.faults.front().kind, row.kind) << told.faults.front().words;
    // Once told, nothing more is written.
    const QByteArray csvThen = contentsOf(csv);
    const QByteArray flacThen = contentsOf(flac);
    copy->samples.write(samples.data(), 1000);
    writer.addRow(rowAt(0));
    writer.finish();
    limit.reset();
    EXPECT_EQ(told.count(), 1U);
    EXPECT_EQ(contentsOf(csv), csvThen);
    EXPECT_EQ(contentsOf(flac), flacThen);

    // What was written reads to its end: whole rows, whole frames.
    EXPECT_TRUE(csvThen.startsWith(QByteArray::fromStdString(session::csvHeader())));
    EXPECT_TRUE(csvThen.endsWith('\n'));
    const Sound sound = soundOf(flac);
    ASSERT_TRUE(sound.opened) << sound.error;
    EXPECT_EQ(sound.error, "");
    // The header tells no more than there is, or that it does not know.
    if (sound.told != SF_COUNT_MAX) {
        EXPECT_LE(sound.told, static_cast<sf_count_t>(sound.samples.size()));
    }
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
        ASSERT_NEAR(sound.samples[i], samples[i], 2.5e-7) << "sample " << i;
    // A full disk keeps what fitted: here, more than half a second.
    if (row.kind == session::WriteFault::Kind::DiskFull) {
        EXPECT_GT(sound.samples.size(), static_cast<std::size_t>(kRate / 2));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SessionWriterFault,
    testing::Values(
        FaultCase{"ReadOnlyFolder", "SESSION_READ_ONLY", session::WriteFault::Kind::Unwritable,
                  true, kRate, 0},
        FaultCase{"MissingFolder", "absent", session::WriteFault::Kind::Unwritable, true, kRate, 0},
        FaultCase{"DiskFills", "SESSION_SMALL_DISK", session::WriteFault::Kind::DiskFull, false,
                  std::size_t{5} * kRate, 0},
        FaultCase{"SoundLost", "made", session::WriteFault::Kind::FellBehind, false, 1024, 0},
        FaultCase{"RowsLost", "made", session::WriteFault::Kind::FellBehind, false,
                  std::size_t{5} * kRate, std::size_t{300} * 1024}),
    [](const testing::TestParamInfo<FaultCase> &fault) { return std::string(fault.param.name); });

} // namespace
