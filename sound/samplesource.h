// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Samples made as they are played, for as long as a stream plays (the
// tanpura drone): the stream asks for them on the sound library's own
// thread, as the server needs them, in pieces of whatever size it needs.

#include <cstddef>

class SampleSource
{
public:
    virtual ~SampleSource() = default;

    // Writes the next `count` mono samples, within [-1, 1], to `out`. Runs on
    // the sound library's thread, which feeds the server: it never
    // allocates, waits for a lock that another thread holds, or does I/O,
    // and takes a small, bounded time.
    virtual void render(float *out, std::size_t count) = 0;
};
