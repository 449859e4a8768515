// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "session/flacwriter.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

namespace session {

namespace {

// The encoder holds back the samples of a frame it has not finished: a
// block (4096 samples, libFLAC's at libsndfile's compression) and one more.
// Twice that is sure to be encoded.
constexpr std::uint64_t kHeldBack = std::uint64_t{2} * 4096;
// Where the stream's header (STREAMINFO, after "fLaC" and its block's own
// header) keeps the count of samples: 36 bits from the lower half of the
// 22nd byte of the file.
constexpr std::uint64_t kCountAt = 4 + 4 + 13;
constexpr std::uint64_t kHeaderEnd = 4 + 4 + 34;
constexpr std::uint64_t kLargestCount = (std::uint64_t{1} << 36) - 1;

FlacWriter &of(void *self) { return *static_cast<FlacWriter *>(self); }

} // namespace

FlacWriter::~FlacWriter() { close(); }

bool FlacWriter::fail(const FileError &error)
{
    if (!m_failed)
        m_error = error;
    m_failed = true;
    m_pending.clear();
    m_pieceEnds.clear();
    return false;
}

bool FlacWriter::create(const std::string &path, int rate)
{
    if (!m_file.create(path)) {
        m_error = m_file.error();
        return false;
    }
    SF_VIRTUAL_IO io{&FlacWriter::length, &FlacWriter::seek, &FlacWriter::read,
                     &FlacWriter::writeBytes, &FlacWriter::tell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    m_sound = sf_open_virtual(&io, SFM_WRITE, &info, this);
    if (m_sound == nullptr) {
        m_error = m_failed ? m_error : FileError{EIO, sf_strerror(nullptr)};
        m_file.close();
        return false;
    }
    // A sample beyond full scale is clipped, not wrapped round to the
    // other side.
    sf_command(m_sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The stream's header goes on the file at once: a disk that has no room
    // even for it is told before anything is recorded, and a file that
    // holds no sound yet still reads as an empty stream.
    sf_command(m_sound, SFC_UPDATE_HEADER_NOW, nullptr, 0);
    return putPending() && !m_failed;
}

bool FlacWriter::write(std::span<const float> samples)
{
    if (m_sound == nullptr || m_failed)
        return false;
    const sf_count_t wrote =
        sf_writef_float(m_sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    if (m_failed)
        return false;
    if (wrote != static_cast<sf_count_t>(samples.size()))
        return fail({EIO, sf_strerror(m_sound)});
    m_samples += samples.size();
    return true;
}

bool FlacWriter::flush()
{
    if (m_sound == nullptr || m_failed)
        return false;
    if (!putPending())
        return false;
    m_onFile = m_samples > kHeldBack ? m_samples - kHeldBack : 0;
    return markHeader();
}

bool FlacWriter::markHeader()
{
    // Only after the header itself is on the file, and only what grew.
    const std::uint64_t count = std::min(m_onFile, kLargestCount);
    if (count == m_marked || m_file.size() < kHeaderEnd)
        return true;
    std::array<char, 5> field{};
    if (m_file.readAt(kCountAt, field.data(), 1) != 1)
        return fail({EIO, "the stream's header cannot be read back"});
    // The upper half of the first byte is the sample size's, and stays.
    field[0] = static_cast<char>((static_cast<unsigned>(field[0]) & 0xF0U) |
                                 static_cast<unsigned>(count >> 32U));
    for (std::size_t i = 1; i < field.size(); ++i)
        field[i] = static_cast<char>((count >> (8U * (4U - i))) & 0xFFU);
    if (!m_file.writeAt(kCountAt, {field.data(), field.size()}))
        return fail(m_file.error());
    m_marked = count;
    return true;
}

bool FlacWriter::close()
{
    if (m_sound == nullptr)
        return m_file.close() && !m_failed;
    // After a failure everything libsndfile writes from here on is
    // dropped (see writeBytes): the file stays as the last flush left it.
    sf_close(m_sound);
    m_sound = nullptr;
    const bool put = m_failed || putPending();
    const bool closed = m_file.close();
    if (!closed && !m_failed)
        fail(m_file.error());
    return put && closed && !m_failed;
}

bool FlacWriter::putPending()
{
    // A piece at a time, as the encoder wrote them (each a frame): where
    // the disk fills, the frames that fitted stay.
    std::size_t start = 0;
    for (const std::size_t end : m_pieceEnds) {
        if (!m_file.append(std::string_view(m_pending).substr(start, end - start)))
            return fail(m_file.error());
        start = end;
    }
    m_pending.clear();
    m_pieceEnds.clear();
    return true;
}

std::int64_t FlacWriter::length(void *self)
{
    const FlacWriter &writer = of(self);
    return static_cast<std::int64_t>(writer.m_file.size() + writer.m_pending.size());
}

std::int64_t FlacWriter::seek(std::int64_t offset, int whence, void *self)
{
    FlacWriter &writer = of(self);
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<std::int64_t>(writer.m_at);
    else if (whence == SEEK_END)
        base = length(self);
    const std::int64_t at = base + offset;
    if (at < 0)
        return -1;
    writer.m_at = static_cast<std::uint64_t>(at);
    return at;
}

std::int64_t FlacWriter::read(void *out, std::int64_t count, void *self)
{
    FlacWriter &writer = of(self);
    if (count <= 0 || !writer.putPending())
        return 0;
    const std::size_t got = writer.m_file.readAt(writer.m_at, static_cast<char *>(out),
                                                 static_cast<std::size_t>(count));
    writer.m_at += got;
    return static_cast<std::int64_t>(got);
}

std::int64_t FlacWriter::writeBytes(const void *bytes, std::int64_t count, void *self)
{
    FlacWriter &writer = of(self);
    if (count <= 0)
        return 0;
    const auto size = static_cast<std::size_t>(count);
    const std::string_view piece(static_cast<const char *>(bytes), size);
    // After a failure the encoder is let finish as if all went well: what
    // it writes would only spoil what the file holds.
    if (writer.m_failed) {
        writer.m_at += size;
        return count;
    }
    if (writer.m_at == writer.m_file.size() + writer.m_pending.size()) {
        writer.m_pending.append(piece);
        writer.m_pieceEnds.push_back(writer.m_pending.size());
    } else {
        // Back over what is written: the header, as the stream ends.
        if (!writer.putPending())
            return 0;
        const std::uint64_t inside = std::min<std::uint64_t>(
            size, writer.m_file.size() - std::min(writer.m_at, writer.m_file.size()));
        if (writer.m_at > writer.m_file.size() ||
            !writer.m_file.writeAt(writer.m_at, piece.substr(0, inside)) ||
            !writer.m_file.append(piece.substr(inside))) {
            writer.fail(writer.m_file.error());
            return 0;
        }
    }
    writer.m_at += size;
    return count;
}

std::int64_t FlacWriter::tell(void *self) { return static_cast<std::int64_t>(of(self).m_at); }

} // namespace session
