// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "session/sessionrecorder.h"

#include "session/sessionfolder.h"
#include "session/sessionrow.h"
#include "session/sessionwriter.h"

#include <QDateTime>
#include <QDir>

#include <cmath>

namespace session {

namespace {

// Sound the writer may be behind by before sound is lost: it takes what
// came four times a second, so this is only for a disk that stalls.
constexpr std::size_t kCopySamples = std::size_t{5} * SessionRecorder::kRate;
// After stop(), how long the readings of the last sound copied may take to
// come: the listener hands them over 25 times a second.
constexpr int kEndingMs = 500;
// The last reading comes within this much of the end of the sound copied:
// the tracker reads a hundred times a second.
constexpr double kLastReading = 0.02;
// How often a session's files are looked at while they close.
constexpr int kClosingWatchMs = 20;

} // namespace

QString recordingWords(double seconds)
{
    const qint64 whole = std::isfinite(seconds) && seconds > 0.0 ? static_cast<qint64>(seconds) : 0;
    const qint64 hours = whole / 3600;
    const qint64 minutes = whole / 60 % 60;
    const QString second =
        QStringLiteral("%1").arg(whole % 60, hours + minutes > 0 ? 2 : 1, 10, QLatin1Char('0'));
    if (hours > 0)
        return SessionRecorder::tr("Recording, %1 h %2 min %3 s")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(second);
    if (minutes > 0)
        return SessionRecorder::tr("Recording, %1 min %2 s").arg(minutes).arg(second);
    return SessionRecorder::tr("Recording, %1 s").arg(second);
}

SessionRecorder::SessionRecorder(Tap tap, QObject *parent)
    : QObject(parent)
    , m_tap(std::move(tap))
{
    m_ending.setSingleShot(true);
    m_ending.setInterval(kEndingMs);
    connect(&m_ending, &QTimer::timeout, this, &SessionRecorder::finish);
    m_closingWatch.setInterval(kClosingWatchMs);
    connect(&m_closingWatch, &QTimer::timeout, this, &SessionRecorder::watchClosing);
}

SessionRecorder::~SessionRecorder()
{
    // Nothing is told any more: the files are closed before the program
    // goes on.
    if (m_recording && m_tap)
        m_tap(nullptr);
    m_writer.reset();
    m_closing.reset();
}

bool SessionRecorder::start(const QString &folder)
{
    stopNow();
    if (!QDir().mkpath(folder)) {
        emit failed(tr("Not recording: the folder %1 cannot be made.").arg(folder));
        return false;
    }
    const QString stem = newSessionStem(folder, QDateTime::currentDateTime());
    const QDir dir(folder);
    ++m_generation;
    m_copy = std::make_shared<HeardCopy>(kCopySamples);
    m_writer = std::make_unique<SessionWriter>(
        m_copy, kRate, [this, generation = m_generation](const WriteFault &fault) {
            // From the writer's thread: told on this one, if the session is
            // still the one that failed.
            QMetaObject::invokeMethod(
                this, [this, generation, fault] { writeFailed(generation, fault); },
                Qt::QueuedConnection);
        });
    const std::optional<WriteFault> fault = m_writer->start(
        QDir::toNativeSeparators(dir.filePath(stem + QStringLiteral(".flac"))).toStdString(),
        QDir::toNativeSeparators(dir.filePath(stem + QStringLiteral(".csv"))).toStdString());
    if (fault) {
        m_writer.reset();
        m_copy.reset();
        emit failed(faultWords(*fault));
        return false;
    }
    m_stem = stem;
    m_recording = true;
    m_lastTime = 0.0;
    m_wholeSeconds = -1;
    if (m_tap)
        m_tap(m_copy);
    emit recorded(0.0);
    return true;
}

void SessionRecorder::stop()
{
    if (!m_recording)
        return;
    m_recording = false;
    if (m_tap)
        m_tap(nullptr);
    // The readings of the last sound copied are on their way.
    const double end = m_copy->end.load() - m_copy->start.load();
    if (std::isfinite(end) && m_lastTime + kLastReading < end)
        m_ending.start();
    else
        finish();
}

void SessionRecorder::stopNow()
{
    if (m_recording && m_tap)
        m_tap(nullptr);
    m_recording = false;
    finish();
}

void SessionRecorder::finish()
{
    m_ending.stop();
    if (!m_writer)
        return;
    // One session closes at a time: one that is still closing (a disk that
    // stalls) is waited for before the next.
    if (m_closing) {
        m_closing->finish();
        watchClosing();
    }
    m_closing = std::move(m_writer);
    m_closingStem = m_stem;
    m_copy.reset();
    ++m_generation;
    m_closing->endSoon();
    m_closingWatch.start();
}

void SessionRecorder::watchClosing()
{
    if (!m_closing || !m_closing->hasEnded())
        return;
    m_closingWatch.stop();
    m_closing->finish(); // its thread has ended: joined at once
    const std::optional<WriteFault> fault = m_closing->fault();
    m_closing.reset();
    if (fault)
        emit failed(faultWords(*fault));
    else
        emit kept(m_closingStem);
}

void SessionRecorder::heard(const pitch::Reading &reading, std::optional<double> shown, double sa,
                            SwaraMeasure measure, const QList<PracticeTarget> &targets)
{
    if (!m_writer)
        return;
    // A reading made before the first sound copied belongs to no session.
    const double time = reading.time - m_copy->start.load();
    if (!(time >= 0.0))
        return;
    m_lastTime = time;
    m_writer->addRow(csvLine(sessionRow(time, reading, shown, sa, measure, targets)));
    if (m_ending.isActive()) {
        const double end = m_copy->end.load() - m_copy->start.load();
        if (time + kLastReading >= end)
            finish();
        return;
    }
    const int whole = static_cast<int>(time);
    if (whole != m_wholeSeconds) {
        m_wholeSeconds = whole;
        emit recorded(time);
    }
}

void SessionRecorder::writeFailed(unsigned generation, const WriteFault &fault)
{
    if (generation != m_generation)
        return;
    if (m_recording && m_tap)
        m_tap(nullptr);
    m_recording = false;
    m_ending.stop();
    m_writer.reset(); // its thread has ended: joined at once
    m_copy.reset();
    ++m_generation;
    emit failed(faultWords(fault));
}

QString SessionRecorder::faultWords(const WriteFault &fault) const
{
    const QString path = QString::fromStdString(fault.path);
    const QString why = QString::fromStdString(fault.words);
    switch (fault.kind) {
    case WriteFault::Kind::DiskFull:
        return tr("Not recording: the disk is full (%1). What was recorded until then is kept.")
            .arg(path);
    case WriteFault::Kind::Unwritable:
        return tr("Not recording: %1 cannot be written (%2).").arg(path, why);
    case WriteFault::Kind::FellBehind:
        return tr("Not recording: the disk did not keep up, and sound would have been lost "
                  "(%1). What was recorded until then is kept.")
            .arg(path);
    case WriteFault::Kind::Failed:
        break;
    }
    return tr("Not recording: writing %1 failed (%2). What was recorded until then is kept.")
        .arg(path, why);
}

} // namespace session
