// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "session/sessionwriter.h"

#include "session/appendedfile.h"
#include "session/flacwriter.h"
#include "session/sessionrow.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

namespace session {

namespace {

// How often the writer takes what came and puts it on the files.
constexpr auto kPass = std::chrono::milliseconds(250);
// Rows waiting for the writer: about 30 seconds of them, as much as the
// sound's ring holds and more.
constexpr std::size_t kRowBytes = std::size_t{256} * 1024;

WriteFault faultOf(const FileError &error, const std::string &path)
{
    WriteFault::Kind kind = WriteFault::Kind::Failed;
    switch (error.number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        kind = WriteFault::Kind::DiskFull;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
        kind = WriteFault::Kind::Unwritable;
        break;
    default:
        break;
    }
    return {kind, path, error.words};
}

} // namespace

struct SessionWriter::Files {
    std::string flacPath;
    std::string csvPath;
    FlacWriter flac;
    AppendedFile csv;
    std::vector<float> samples;
    std::string rows;
};

SessionWriter::SessionWriter(std::shared_ptr<HeardCopy> copy, int rate, OnFault onFault)
    : m_copy(std::move(copy))
    , m_rate(rate)
    , m_onFault(std::move(onFault))
    , m_rows(kRowBytes)
{}

SessionWriter::~SessionWriter() { finish(); }

std::optional<WriteFault> SessionWriter::start(const std::string &flacPath,
                                               const std::string &csvPath)
{
    auto files = std::make_unique<Files>();
    files->flacPath = flacPath;
    files->csvPath = csvPath;
    if (!files->flac.create(flacPath, m_rate))
        return faultOf(files->flac.error(), flacPath);
    if (!files->csv.create(csvPath) || !files->csv.append(csvHeader())) {
        // No half a session: the sound's file goes with the readings'.
        files->flac.close();
        std::remove(flacPath.c_str());
        if (files->csv.isOpen()) {
            files->csv.close();
            std::remove(csvPath.c_str());
        }
        return faultOf(files->csv.error(), csvPath);
    }
    // A tenth of a second at a time: the writer's one buffer, made here.
    files->samples.resize(static_cast<std::size_t>(m_rate / 10));
    files->rows.reserve(kRowBytes);
    m_files = std::move(files);
    m_thread = std::thread(&SessionWriter::work, this);
    return std::nullopt;
}

bool SessionWriter::addRow(std::string_view line)
{
    if (m_rows.write(line))
        return true;
    m_rowsLost.store(true, std::memory_order_relaxed);
    return false;
}

void SessionWriter::finish()
{
    endSoon();
    if (m_thread.joinable())
        m_thread.join();
}

void SessionWriter::endSoon()
{
    if (!m_thread.joinable() || m_finishing.exchange(true))
        return;
    m_wake.release();
}

void SessionWriter::work()
{
    while (!m_finishing.load()) {
        (void)m_wake.try_acquire_for(kPass);
        if (!pass())
            break;
    }
    // What came last is written too, unless the session ended on a fault.
    if (!m_fault && pass()) {
        if (!m_files->flac.close())
            fault(faultOf(m_files->flac.error(), m_files->flacPath));
        m_samplesKept.store(m_files->flac.samples(), std::memory_order_relaxed);
    } else {
        m_files->flac.close();
    }
    m_files->csv.close();
    m_ended.store(true);
}

bool SessionWriter::pass()
{
    Files &files = *m_files;
    // The rows are taken before the sound: the sound each was read from
    // has come before it.
    files.rows.clear();
    m_rows.readInto(files.rows);
    for (;;) {
        const std::size_t count = m_copy->samples.read(files.samples.data(), files.samples.size());
        if (count == 0)
            break;
        if (!files.flac.write({files.samples.data(), count})) {
            fault(faultOf(files.flac.error(), files.flacPath));
            return false;
        }
    }
    if (!files.flac.flush()) {
        fault(faultOf(files.flac.error(), files.flacPath));
        return false;
    }
    m_samplesKept.store(files.flac.samplesOnFile(), std::memory_order_relaxed);
    if (!files.rows.empty() && !files.csv.append(files.rows)) {
        fault(faultOf(files.csv.error(), files.csvPath));
        return false;
    }
    if (m_copy->samples.dropped() != 0) {
        fault({WriteFault::Kind::FellBehind, files.flacPath, {}});
        return false;
    }
    if (m_rowsLost.load(std::memory_order_relaxed)) {
        fault({WriteFault::Kind::FellBehind, files.csvPath, {}});
        return false;
    }
    return true;
}

void SessionWriter::fault(WriteFault fault)
{
    if (m_fault)
        return;
    m_fault = fault;
    if (m_onFault)
        m_onFault(fault);
}

} // namespace session
