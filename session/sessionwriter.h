// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Writes a session kept, on a thread of its own: the sound the listener's
// worker copies (HeardCopy) into STEM.flac, and the readings' rows, which
// the Qt thread hands over as lines of CSV (a TextRing, never waiting), into
// STEM.csv. Four times a second it takes what came and puts it on both
// files, so that a program killed loses at most the last half second of
// either. A write that fails (the disk full, the folder taken away) or a
// writer that falls behind ends the session at once, both files left as
// readable as they were, and is told once, from the writer's thread.
// Standard C++ and libsndfile only.

#include "session/heardcopy.h"
#include "session/textring.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>
#include <thread>

namespace session {

struct WriteFault {
    enum class Kind {
        Unwritable, // the folder or the file may not be written
        DiskFull,   // no room on the disk (or none left to this user)
        Failed,     // the system failed otherwise
        FellBehind, // the writer could not keep up: sound or rows were lost
    };
    Kind kind;
    std::string path;  // the file
    std::string words; // the system's, where it said why
};

class SessionWriter
{
public:
    using OnFault = std::function<void(const WriteFault &)>;

    // Writes what `copy` holds at `rate` Hz; `onFault` is called once, from
    // the writer's thread, where the session ends on a fault.
    SessionWriter(std::shared_ptr<HeardCopy> copy, int rate, OnFault onFault);
    // Finishes.
    ~SessionWriter();
    SessionWriter(const SessionWriter &) = delete;
    SessionWriter &operator=(const SessionWriter &) = delete;
    SessionWriter(SessionWriter &&) = delete;
    SessionWriter &operator=(SessionWriter &&) = delete;

    // Makes both files (never replacing any), the CSV with its header line,
    // and starts writing; the fault where they cannot be made.
    std::optional<WriteFault> start(const std::string &flacPath, const std::string &csvPath);
    // One thread's (the Qt thread's): a whole line of CSV. False where it
    // did not fit: the writer then ends the session as fallen behind.
    bool addRow(std::string_view line);
    // Writes all that came and closes both files, and waits until it has.
    // None is written after.
    void finish();
    // The same without waiting: hasEnded() says when it has; finish() then
    // returns at once.
    void endSoon();
    bool hasEnded() const { return m_ended.load(); }

    // The fault that ended the session, once finish() has returned.
    const std::optional<WriteFault> &fault() const { return m_fault; }
    // Samples put on the file so far.
    std::uint64_t samplesKept() const { return m_samplesKept.load(std::memory_order_relaxed); }

private:
    struct Files;

    void work();
    // Takes what came and writes it; false on a fault.
    bool pass();
    void fault(WriteFault fault);

    std::shared_ptr<HeardCopy> m_copy;
    int m_rate;
    OnFault m_onFault;
    TextRing m_rows;
    std::atomic<bool> m_rowsLost{false};
    std::unique_ptr<Files> m_files;
    std::thread m_thread;
    std::atomic<bool> m_finishing{false};
    std::atomic<bool> m_ended{false};
    std::binary_semaphore m_wake{0};
    std::atomic<std::uint64_t> m_samplesKept{0};
    std::optional<WriteFault> m_fault; // the writer's until it has finished
};

} // namespace session
