// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A copy of the microphone's sound as the server delivered it, for a session
// kept. The listener's worker writes each piece it takes from the input into
// it and never waits: SampleRing drops what does not fit and counts it, and
// the writer that empties it, on a thread of its own, takes a drop as having
// fallen behind. Standard C++ only.

#include "sound/samplering.h"

#include <atomic>
#include <cstddef>
#include <limits>

namespace session {

struct HeardCopy {
    explicit HeardCopy(std::size_t capacity)
        : samples(capacity)
    {}

    SampleRing samples;
    // The first sample copied and the end of the last, on the readings' clock
    // (pitch::Reading::time, seconds of sound): NaN until the worker copies
    // the first piece. The worker's to write, and anyone's to read.
    std::atomic<double> start{std::numeric_limits<double>::quiet_NaN()};
    std::atomic<double> end{std::numeric_limits<double>::quiet_NaN()};
};

} // namespace session
