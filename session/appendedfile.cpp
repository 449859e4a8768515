// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "session/appendedfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace session {

// The result of closing is lost here; call close() first to learn it.
AppendedFile::~AppendedFile() { close(); }

bool AppendedFile::failed(int number)
{
    // The words are taken at once, while the number still means what it did.
    m_error = {number, std::strerror(number)};
    return false;
}

bool AppendedFile::create(const std::string &path)
{
    close();
    // O_EXCL makes this fail with EEXIST where the path exists; the mode is narrowed by the umask.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return failed(errno);
    // Every write goes at an explicit offset from m_size, never the descriptor's own position.
    m_size = 0;
    return true;
}

bool AppendedFile::append(std::string_view bytes)
{
    if (m_fd < 0)
        return failed(EBADF);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(m_size + done));
        // Interrupted before writing anything: the same write is tried again.
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A short write leaves part of a piece behind: cut it off, so
            // that the file ends where the last whole piece did.
            const int number = wrote < 0 ? errno : ENOSPC;
            // With nothing written yet there is nothing to cut back; the cut's own result is
            // ignored, and m_size stays where it was.
            if (done > 0)
                (void)::ftruncate(m_fd, static_cast<off_t>(m_size));
            return failed(number);
        }
        done += static_cast<std::size_t>(wrote);
    }
    // The size grows only once the whole piece is on the file.
    m_size += done;
    return true;
}

bool AppendedFile::writeAt(std::uint64_t offset, std::string_view bytes)
{
    if (m_fd < 0)
        return failed(EBADF);
    // It never extends the file: with 42 bytes written, 5 bytes at 38 fail, while 5 at 21 succeed.
    if (offset + bytes.size() > m_size)
        return failed(EINVAL);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(offset + done));
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as EIO.
        if (wrote <= 0)
            return failed(wrote < 0 ? errno : EIO);
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::size_t AppendedFile::readAt(std::uint64_t offset, char *out, std::size_t count) const
{
    // A closed file reads as nothing, and error() is left as it was.
    if (m_fd < 0)
        return 0;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(m_fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // At the end of the file, or on an error, the bytes read so far are returned and no error
        // is recorded.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool AppendedFile::close()
{
    if (m_fd < 0)
        return true;
    // The descriptor is forgotten first, so that neither a second close() nor the destructor
    // closes it again.
    const int fd = m_fd;
    m_fd = -1;
    // Linux closes the descriptor whatever close() returns: never again.
    if (::close(fd) != 0 && errno != EINTR)
        return failed(errno);
    return true;
}

} // namespace session
