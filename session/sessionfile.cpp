// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "session/sessionfile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>

namespace session {

namespace {

constexpr std::array<std::string_view, 10> kColumns = {
    "time_s",      "heard_hz", "shown_hz",          "cents", "swara", "offset_cents",
    "offset_from", "target",   "from_target_cents", "sa_hz"};
enum Column { Time, Heard, Shown, Cents, Swara, Offset, OffsetFrom, Target, FromTarget, Sa };

// Ten hours of readings take about 220 MB; a file much larger is no session,
// and reading it whole would take the memory of the machine.
constexpr qint64 kLargest = qint64{1} << 30;
// A pitch or a cents figure beyond these is no reading: a damaged line.
constexpr double kHighestHz = 1e6;
constexpr double kFarthestCents = 1e6;
// How many cents from a target its offsets may lie: half an octave.
constexpr double kHalfOctave = 600.0;

// One line's fields, unquoted as RFC 4180 quotes them. A quoted field is
// copied out of the line, into room that is kept from line to line.
class Fields
{
public:
    // False where the line has a quote left open or a field runs on after
    // a closing quote.
    bool split(std::string_view line)
    {
        m_count = 0;
        std::size_t at = 0;
        for (;;) {
            if (m_count == m_fields.size())
                return true; // the columns after ours are a later program's
            std::string_view field;
            if (at < line.size() && line[at] == '"') {
                std::string &room = m_unquoted[m_count];
                room.clear();
                ++at;
                for (;;) {
                    if (at >= line.size())
                        return false;
                    if (line[at] == '"') {
                        if (at + 1 < line.size() && line[at + 1] == '"') {
                            room.push_back('"');
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    room.push_back(line[at++]);
                }
                if (at < line.size() && line[at] != ',')
                    return false;
                field = room;
            } else {
                const std::size_t comma = line.find(',', at);
                field = line.substr(at, comma == std::string_view::npos ? std::string_view::npos
                                                                        : comma - at);
                at += field.size();
            }
            m_fields[m_count++] = field;
            if (at >= line.size())
                return true;
            ++at; // the comma
        }
    }
    std::size_t count() const { return m_count; }
    std::string_view operator[](std::size_t i) const { return m_fields[i]; }

private:
    std::array<std::string_view, kColumns.size()> m_fields;
    std::array<std::string, kColumns.size()> m_unquoted;
    std::size_t m_count = 0;
};

// A number as the file writes it ("." for the decimal point, whatever the
// locale); none for an empty field; false for what is no finite number.
bool number(std::string_view text, double &value)
{
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

} // namespace

class SessionParser
{
public:
    explicit SessionParser(SessionFile &file)
        : m_file(file)
    {}

    void parse(std::string_view text);

private:
    bool readLine(std::string_view line, SessionReading &reading);
    std::uint16_t nameOf(std::string_view text, Column column);

    SessionFile &m_file;
    Fields m_fields;
    std::vector<std::string> m_raw{std::string()}; // the names as the file spells them
    std::array<std::uint16_t, kColumns.size()> m_lastName{};
};

void SessionParser::parse(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") // a byte-order mark, as a spreadsheet saves one
        text.remove_prefix(3);
    std::size_t end = text.find('\n');
    std::string_view header = text.substr(0, end);
    if (!header.empty() && header.back() == '\r')
        header.remove_suffix(1);
    bool isHeader = m_fields.split(header) && m_fields.count() == kColumns.size();
    for (std::size_t i = 0; isHeader && i < kColumns.size(); ++i)
        isHeader = m_fields[i] == kColumns[i];
    if (!isHeader) {
        m_file.m_error = text.empty()
                             ? QCoreApplication::translate("SessionFile", "the file is empty")
                             : QCoreApplication::translate(
                                   "SessionFile", "its first line is not a session's header (%1)")
                                   .arg(QString::fromLatin1("time_s,heard_hz,\u2026"));
        return;
    }
    std::size_t lineNumber = 1;
    std::size_t lines = 0;
    while (end != std::string_view::npos) {
        const std::size_t start = end + 1;
        end = text.find('\n', start);
        ++lineNumber;
        if (end == std::string_view::npos) {
            // What follows the last line end was being written when the
            // program stopped: a reading cut short, not a damaged one.
            m_file.m_cutShort = start < text.size();
            break;
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        ++lines;
        SessionReading reading;
        if (readLine(line, reading)) {
            m_file.m_readings.push_back(reading);
        } else if (m_file.m_damaged++ == 0) {
            m_file.m_firstDamaged = lineNumber;
        }
    }
    if (m_file.m_readings.empty() && m_file.m_damaged > 0) {
        m_file.m_error = QCoreApplication::translate(
                             "SessionFile",
                             "none of its %1 lines of readings can be read (line %2 is the first)")
                             .arg(lines)
                             .arg(m_file.m_firstDamaged);
    }
}

bool SessionParser::readLine(std::string_view line, SessionReading &reading)
{
    if (!m_fields.split(line) || m_fields.count() < kColumns.size())
        return false;
    double time = 0.0;
    if (!number(m_fields[Time], time) || time < 0.0)
        return false;
    // The trace's readings come in order of time: one from before the last
    // is no reading of this session's.
    if (!m_file.m_readings.empty() && time < m_file.m_readings.back().time)
        return false;
    reading.time = time;
    double value = 0.0;
    if (!m_fields[Heard].empty()) {
        if (!number(m_fields[Heard], value) || value <= 0.0 || value > kHighestHz)
            return false;
        reading.heard = static_cast<float>(value);
    }
    if (!number(m_fields[Sa], value) || value <= 0.0 || value > kHighestHz)
        return false;
    reading.sa = static_cast<float>(value);
    if (m_fields[Shown].empty())
        return true;
    if (!number(m_fields[Shown], value) || value <= 0.0 || value > kHighestHz)
        return false;
    reading.shown = static_cast<float>(value);
    double cents = 0.0;
    double offset = 0.0;
    if (!number(m_fields[Cents], cents) || std::fabs(cents) > kFarthestCents ||
        !number(m_fields[Offset], offset) || std::fabs(offset) > kFarthestCents ||
        m_fields[Swara].empty() || m_fields[OffsetFrom].empty())
        return false;
    reading.cents = static_cast<float>(cents);
    reading.offset = static_cast<float>(offset);
    reading.swara = nameOf(m_fields[Swara], Swara);
    reading.offsetFrom = nameOf(m_fields[OffsetFrom], OffsetFrom);
    if (!m_fields[Target].empty()) {
        if (!number(m_fields[FromTarget], value) || std::fabs(value) > kHalfOctave)
            return false;
        reading.fromTarget = static_cast<float>(value);
        reading.target = nameOf(m_fields[Target], Target);
    }
    return true;
}

std::uint16_t SessionParser::nameOf(std::string_view text, Column column)
{
    // A name mostly repeats the line before's; else it is one of a few.
    std::uint16_t &last = m_lastName[column];
    if (m_raw[last] == text)
        return last;
    const auto known = std::find(m_raw.begin(), m_raw.end(), text);
    if (known != m_raw.end()) {
        last = static_cast<std::uint16_t>(known - m_raw.begin());
        return last;
    }
    if (m_raw.size() > std::numeric_limits<std::uint16_t>::max())
        return 0; // tens of thousands of names: no session's; the rest go unnamed
    m_raw.emplace_back(text);
    m_file.m_names.push_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    last = static_cast<std::uint16_t>(m_raw.size() - 1);
    return last;
}

SessionFile SessionFile::read(const QString &path)
{
    SessionFile session;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        session.m_error = file.errorString();
        return session;
    }
    if (file.size() > kLargest) {
        session.m_error =
            QCoreApplication::translate("SessionFile", "at %1 MB it is too large to be a session")
                .arg(file.size() >> 20);
        return session;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        session.m_error = file.errorString();
        return session;
    }
    // About sixty bytes a line.
    session.m_readings.reserve(static_cast<std::size_t>(text.size() / 56 + 1));
    SessionParser(session).parse(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (!session.isRead())
        session.m_readings.clear();
    session.m_readings.shrink_to_fit();
    return session;
}

QString SessionFile::notice() const
{
    QStringList words;
    if (m_damaged > 0) {
        words.append(m_damaged == 1
                         ? QCoreApplication::translate("SessionFile",
                                                       "One damaged line (line %1) is left out.")
                               .arg(m_firstDamaged)
                         : QCoreApplication::translate(
                               "SessionFile", "%1 damaged lines are left out, the first line %2.")
                               .arg(m_damaged)
                               .arg(m_firstDamaged));
    }
    if (m_cutShort)
        words.append(QCoreApplication::translate(
            "SessionFile", "Its last line was cut short, as by a program stopped while writing it, "
                           "and is left out."));
    return words.join(QLatin1Char(' '));
}

const SessionReading *SessionFile::readingAt(double time) const
{
    if (m_readings.empty())
        return nullptr;
    const auto after = std::upper_bound(
        m_readings.begin(), m_readings.end(), time,
        [](double at, const SessionReading &reading) { return at < reading.time; });
    return after == m_readings.begin() ? &m_readings.front() : &*(after - 1);
}

QList<PracticeTarget> SessionFile::targets() const
{
    // Each target lies where its readings' cents, less their offsets from
    // it, put it: in whatever octave was sung; the median of them, as the
    // file keeps each to a hundredth.
    std::map<std::uint16_t, std::vector<double>> places;
    for (const SessionReading &reading : m_readings) {
        if (reading.target != 0 && reading.shown > 0.0f)
            places[reading.target].push_back(static_cast<double>(reading.cents) -
                                             static_cast<double>(reading.fromTarget));
    }
    QList<PracticeTarget> targets;
    for (auto &[index, cents] : places) {
        std::nth_element(cents.begin(),
                         cents.begin() + static_cast<std::ptrdiff_t>(cents.size() / 2),
                         cents.end());
        double at = cents[cents.size() / 2];
        PracticeTarget target{at, m_names.at(index)};
        // A set's swara, "Bhupali: Dha, 5/3": a target in every saptak,
        // named by its ratio.
        const qsizetype colon = target.name.indexOf(QStringLiteral(": "));
        const qsizetype comma = target.name.lastIndexOf(QStringLiteral(", "));
        if (colon > 0 && comma > colon) {
            at -= 1200.0 * std::floor(at / 1200.0);
            target.cents = at;
            target.set = target.name.left(colon);
            target.step = static_cast<int>(std::lround(at / 100.0)) % 12;
            target.name = target.name.mid(comma + 2);
        }
        targets.append(target);
    }
    return targets;
}

} // namespace session
