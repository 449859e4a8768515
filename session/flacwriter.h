// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Mono sound written as FLAC, 24-bit, through libsndfile, so that a program
// killed at any moment leaves a file that FLAC's own tools and every player
// read to within a second of its end. libsndfile writes the stream through
// this class (its virtual I/O): what the encoder finishes is whole frames,
// kept back until flush() puts them on the file in one piece (AppendedFile,
// which cuts back a piece that did not fit). The stream's header says how
// many samples it holds only when the file is closed; until then, each
// flush() writes there how many are surely in the file, so that readers
// that trust the header (libsndfile among them) read what is there.
// Standard C++ and libsndfile only.

#include "session/appendedfile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using SNDFILE = struct sf_private_tag;

namespace session {

class FlacWriter
{
public:
    FlacWriter() = default;
    ~FlacWriter();
    FlacWriter(const FlacWriter &) = delete;
    FlacWriter &operator=(const FlacWriter &) = delete;
    FlacWriter(FlacWriter &&) = delete;
    FlacWriter &operator=(FlacWriter &&) = delete;

    // Makes the file (never replacing one) for sound at `rate` Hz; false
    // where it cannot, and error() says why.
    bool create(const std::string &path, int rate);
    // Encodes `samples` (in [-1, 1]; beyond, clipped).
    bool write(std::span<const float> samples);
    // Puts the frames encoded so far on the file, and their count in its
    // header.
    bool flush();
    // Ends the stream: the last samples encoded, the header complete. After
    // a failure, leaves the file as the last good flush() left it.
    bool close();

    // Samples written, and how many of them are surely on the file.
    std::uint64_t samples() const { return m_samples; }
    std::uint64_t samplesOnFile() const { return m_onFile; }
    const FileError &error() const { return m_error; }

private:
    // libsndfile's virtual I/O, on m_file and m_pending.
    static std::int64_t length(void *self);
    static std::int64_t seek(std::int64_t offset, int whence, void *self);
    static std::int64_t read(void *out, std::int64_t count, void *self);
    static std::int64_t writeBytes(const void *bytes, std::int64_t count, void *self);
    static std::int64_t tell(void *self);

    bool putPending();
    bool fail(const FileError &error);
    bool markHeader();

    AppendedFile m_file;
    SNDFILE *m_sound = nullptr;
    std::string m_pending;                // encoded, not yet on the file
    std::vector<std::size_t> m_pieceEnds; // where each piece written to it ends
    std::uint64_t m_at = 0;               // where libsndfile reads and writes next
    bool m_failed = false;
    std::uint64_t m_samples = 0;
    std::uint64_t m_onFile = 0;
    std::uint64_t m_marked = 0; // the count in the header
    FileError m_error;
};

} // namespace session
