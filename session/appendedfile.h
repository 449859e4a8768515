// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A file that is written on at its end, a whole piece at a time, straight to
// the system (no buffer in between to lose): a program killed at any moment
// leaves it ending with the last whole piece written. A piece that does not
// fit (the disk full, the file too large) is cut back off, so that what
// stays is as readable as before. Standard C++ and POSIX only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace session {

// Why a file could not be made or written: errno's number and its words.
struct FileError {
    int number = 0;
    std::string words;
};

class AppendedFile
{
public:
    AppendedFile() = default;
    ~AppendedFile();
    AppendedFile(const AppendedFile &) = delete;
    AppendedFile &operator=(const AppendedFile &) = delete;
    AppendedFile(AppendedFile &&) = delete;
    AppendedFile &operator=(AppendedFile &&) = delete;

    // Makes the file, never replacing one; false where it cannot.
    bool create(const std::string &path);
    // Writes all of `bytes` at the end, or, where it cannot, none of them.
    bool append(std::string_view bytes);
    // Writes over `bytes.size()` bytes from `offset`, within what is written.
    bool writeAt(std::uint64_t offset, std::string_view bytes);
    // Reads up to `count` bytes from `offset` into `out`: how many.
    std::size_t readAt(std::uint64_t offset, char *out, std::size_t count) const;
    // Lets the file go; false where the system says that what was written
    // did not all reach it.
    bool close();

    bool isOpen() const { return m_fd >= 0; }
    std::uint64_t size() const { return m_size; }
    // Why the last of the calls above failed.
    const FileError &error() const { return m_error; }

private:
    bool failed(int number);

    int m_fd = -1;
    std::uint64_t m_size = 0;
    FileError m_error;
};

} // namespace session
