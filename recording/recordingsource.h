// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A recording played from a point in it, as a stream's samples: a feeder
// thread of its own reads the file ahead into a ring of fixed size, which
// the sound library's thread drains in render(), so that the thread that
// feeds the server never waits on the disk, allocates or locks. The
// position played, the end and a failure are read from any thread, without
// a lock. Standard C++, libsndfile and the sound plugin's interface.

#include "sound/samplering.h"
#include "sound/samplesource.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace recording {

class RecordingSource : public SampleSource
{
public:
    // Two seconds ahead: the disk may stall, the server asks a quarter
    // second at a time.
    static constexpr std::size_t kAhead = 96000;

    // Starts reading `path` from `from` seconds at once, on its own thread.
    RecordingSource(std::string path, double from);
    // Ends the reading, as finish() does.
    ~RecordingSource() override;
    RecordingSource(const RecordingSource &) = delete;
    RecordingSource &operator=(const RecordingSource &) = delete;
    RecordingSource(RecordingSource &&) = delete;
    RecordingSource &operator=(RecordingSource &&) = delete;

    void render(float *out, std::size_t count) override;

    // Seconds into the recording of the next sample to play.
    double position() const;
    // The recording's rate, once it is open; 0 before.
    double sampleRate() const { return m_rate.load(std::memory_order_acquire); }
    // Played to its end, or to where it failed.
    bool ended() const { return m_ended.load(std::memory_order_acquire); }
    // Why it could not be read to its end; empty where it could. Read it
    // once ended() is true.
    std::string error() const;
    // Stops the reading and waits for its thread (a block's read at most):
    // the owner's, once the stream no longer plays it.
    void finish();

private:
    void feed(std::string path);

    SampleRing m_ring{kAhead};
    double m_from;
    std::atomic<double> m_rate{0.0};
    std::atomic<std::uint64_t> m_played{0};
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_fed{false}; // all there is, in the ring
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_failed{false};
    std::string m_error; // written before m_failed, read after it
    std::thread m_feeder;
};

} // namespace recording
