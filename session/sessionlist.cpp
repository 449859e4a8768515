// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "session/sessionlist.h"

#include "sa/pitch.h"
#include "words/clockwords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace session {

namespace {

// Enough of a file's end to hold its last whole line, whatever its target's
// name.
constexpr qint64 kTail = 4096;
// Sa is told as changed where it moved by more than the file's last digit.
constexpr double kSameSa = 0.001;

// A line's first field and its last, as numbers: the time and Sa. None
// where either is no finite number.
std::optional<std::pair<double, double>> timeAndSa(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // The time is the field before the first comma and Sa the field after the last. A line with no
    // comma, or with only one, gives no pair.
    const std::size_t first = line.find(',');
    const std::size_t last = line.rfind(',');
    if (first == std::string_view::npos || last == first)
        return std::nullopt;
    double time = 0.0;
    double sa = 0.0;
    // from_chars reads "." as the decimal point whatever the locale. Each end pointer must reach
    // its field's bound, so "12.5x" is refused rather than read as 12.5.
    const auto [timeEnd, timeError] = std::from_chars(line.data(), line.data() + first, time);
    const auto [saEnd, saError] =
        std::from_chars(line.data() + last + 1, line.data() + line.size(), sa);
    // Sa must be above zero. The time's sign is not checked here.
    if (timeError != std::errc() || timeEnd != line.data() + first || saError != std::errc() ||
        saEnd != line.data() + line.size() || !std::isfinite(time) || !std::isfinite(sa) ||
        sa <= 0.0)
        return std::nullopt;
    return std::pair{time, sa};
}

// The second line of a file, and its last whole one.
std::pair<std::optional<std::pair<double, double>>, std::optional<std::pair<double, double>>>
firstAndLast(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The header and the first reading must both end within the first kTail bytes, or the first
    // reading is not found.
    const QByteArray head = file.read(kTail);
    const qsizetype headerEnd = head.indexOf('\n');
    const qsizetype firstEnd = head.indexOf('\n', headerEnd + 1);
    if (headerEnd < 0 || firstEnd < 0)
        return {};
    const auto first = timeAndSa(std::string_view(
        head.constData() + headerEnd + 1, static_cast<std::size_t>(firstEnd - headerEnd - 1)));
    // For a file shorter than kTail, `from` is 0 and the tail holds the whole file.
    const qint64 from = std::max<qint64>(0, file.size() - kTail);
    if (!file.seek(from))
        return {first, std::nullopt};
    const QByteArray tail = file.read(kTail);
    // The last line end closes the last whole line: what follows it was cut
    // short.
    const qsizetype end = tail.lastIndexOf('\n');
    // `start` is the line end before the last one. Where there is none and `from` is above 0, the
    // last line may begin before the tail window, so it is given up. Where `from` is 0, that line
    // is the header, and timeAndSa refuses it.
    const qsizetype start = end > 0 ? tail.lastIndexOf('\n', end - 1) : -1;
    if (end < 0 || (start < 0 && from > 0))
        return {first, std::nullopt};
    return {first, timeAndSa(std::string_view(tail.constData() + start + 1,
                                              static_cast<std::size_t>(end - start - 1)))};
}

QString saWords(double frequency, double reference)
{
    return QString::fromStdString(sa::describe(frequency, reference));
}

} // namespace

QString SavedSession::startedWords() const
{
    // A default QLocale is the user's. The time keeps a fixed HH:mm:ss so that the seconds always
    // show.
    const QLocale locale;
    return QCoreApplication::translate("SessionList", "%1, %2")
        .arg(locale.toString(started.date(), QLocale::ShortFormat),
             locale.toString(started.time(), QStringLiteral("HH:mm:ss")));
}

QString SavedSession::lengthWords() const
{
    // This tests whether `seconds` holds a value, not whether it is zero. A length of 0.0 still
    // goes to clockWords.
    if (!seconds)
        return QCoreApplication::translate("SessionList", "length unknown");
    return clockWords(*seconds);
}

QList<SavedSession> SessionList::in(const QString &folder, double reference)
{
    // "2026-12-15_07-12-30", and a second session of that second "...-2".
    static const QRegularExpression kStem(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?:-(\\d+))?$"));
    // sameSecond is the stem's "-N" suffix, or 1 without one. It orders sessions begun in the same
    // second.
    struct Found {
        SavedSession session;
        int sameSecond;
    };
    QList<Found> found;
    const QDir dir(folder);
    for (const QFileInfo &csv :
         dir.entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable)) {
        SavedSession session;
        session.stem = csv.completeBaseName();
        session.readings = csv.filePath();
        // The FLAC's path is set whether or not the file exists.
        session.recording = dir.filePath(session.stem + QStringLiteral(".flac"));
        int sameSecond = 1;
        const QRegularExpressionMatch match = kStem.match(session.stem);
        if (match.hasMatch()) {
            // A stem that matches the pattern but names no real date or time, such as month 13,
            // gives an invalid QDateTime. That stem falls back to the modification time below.
            session.started =
                QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
            if (match.hasCaptured(2))
                sameSecond = match.captured(2).toInt();
        }
        // A session renamed by hand is placed by when it was last written.
        if (!session.started.isValid())
            session.started = csv.lastModified();
        const auto [first, last] = firstAndLast(session.readings);
        if (last)
            session.seconds = last->first;
        // Sa is told as changed only where both lines were read and they differ by more than 0.001
        // Hz. Otherwise it is told once, from whichever line was read.
        if (first && last && std::fabs(first->second - last->second) > kSameSa)
            session.sa =
                QCoreApplication::translate("SessionList", "%1, then %2")
                    .arg(saWords(first->second, reference), saWords(last->second, reference));
        else if (first || last)
            session.sa = saWords(first ? first->second : last->second, reference);
        found.append({session, sameSecond});
    }
    // Newest first. Within one second, "…-3" comes before "…-2", which comes before the bare stem
    // (1). The stem in descending order breaks any tie left, such as equal modification times.
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.session.started != b.session.started)
            return a.session.started > b.session.started;
        if (a.sameSecond != b.sameSecond)
            return a.sameSecond > b.sameSecond;
        return a.session.stem > b.session.stem;
    });
    QList<SavedSession> sessions;
    for (const Found &each : found)
        sessions.append(each.session);
    return sessions;
}

std::optional<QString> SessionList::remove(const SavedSession &session)
{
    QStringList failures;
    // A missing file counts as removed. A failure on the FLAC does not stop the CSV from being
    // tried.
    for (const QString &path : {session.recording, session.readings}) {
        QFile file(path);
        if (file.exists() && !file.remove())
            failures.append(QCoreApplication::translate("SessionList", "%1: %2")
                                .arg(QFileInfo(path).fileName(), file.errorString()));
    }
    if (failures.isEmpty())
        return std::nullopt;
    // One line per file that stayed, each giving its name and why.
    return failures.join(QLatin1Char('\n'));
}

} // namespace session
