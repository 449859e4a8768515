// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "commandline/recordingpicture.h"

#include "picture/tracepicture.h"
#include "recording/recordingreadout.h"
#include "recording/soundfile.h"
#include "trace/pitchtrace.h"
#include "trace/tracemodel.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A second of the recording is this wide (a new Practice window shows ten
// seconds in 680 pixels), until the trace would be wider than kWidestPlot: a
// longer recording is drawn narrower, whole on one line, so that a whole
// session stays one picture that a teacher scrolls along, not a stack of
// them.
constexpr double kPixelsPerSecond = 100.0;
constexpr double kNarrowestPlot = 600.0;
constexpr double kWidestPlot = 4000.0;
// A saptak's height.
constexpr double kPixelsPerCent = 0.3;
// Room beside the plot for the swaras' labels, and above and below it.
constexpr int kBeside = 140;

void tell(const QString &path, const QString &why)
{
    std::fprintf(stderr, "veltrane: %s: %s\n", path.toLocal8Bit().constData(),
                 why.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The saptaks that hold what was sung, but for a stray reading or two: a
// cent in fifty beyond either end is let go.
SaptakRange rangeSung(const PitchTrace &trace, const TraceModel &model)
{
    std::vector<double> cents;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace.frequency(i) > 0.0)
            cents.push_back(model.centsOf(trace.frequency(i)));
    }
    if (cents.empty())
        return SaptakRange::Madhya;
    std::sort(cents.begin(), cents.end());
    const double low = cents[cents.size() / 50];
    const double high = cents[cents.size() - 1 - cents.size() / 50];
    const bool mandra = low < -50.0;
    const bool tar = high > 1250.0;
    if (mandra && tar)
        return SaptakRange::All;
    if (mandra)
        return SaptakRange::MandraMadhya;
    if (tar)
        return SaptakRange::MadhyaTar;
    return SaptakRange::Madhya;
}

// When it was recorded: a kept session's name says so
// ("2026-12-15_07-12-30.flac"); any other file, when it was last written.
QDateTime recordedAt(const QString &path)
{
    const QFileInfo info(path);
    static const QRegularExpression kSession(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(-\\d+)?$"));
    const QRegularExpressionMatch match = kSession.match(info.completeBaseName());
    if (match.hasMatch()) {
        QDateTime named =
            QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        if (named.isValid())
            return named;
    }
    return info.lastModified();
}

} // namespace

int drawRecording(const QString &path, double sa, const QString &saName, const QString &out)
{
    recording::SoundFile file(QFile::encodeName(path).toStdString());
    if (!file.isOpen()) {
        tell(path, QString::fromStdString(file.error()));
        return 1;
    }
    // 1.5 MB: on the heap.
    const auto trace = std::make_unique<PitchTrace>();
    const bool whole = recording::readRecording(
        file, [&](const recording::Shown &shown) { trace->add(shown.time, shown.heard); });
    if (!whole)
        tell(path, QString::fromStdString(file.error()));
    if (trace->size() == PitchTrace::kCapacity)
        tell(path, QStringLiteral("the picture shows its last 32 minutes"));

    TraceModel model(*trace);
    model.setSa(sa);
    model.setRange(rangeSung(*trace, model));
    const double first = trace->size() == PitchTrace::kCapacity ? trace->earliest() : 0.0;
    const double last = std::max({trace->latest(), file.seconds(), first + 1.0});
    const double plotWidth =
        std::clamp((last - first) * kPixelsPerSecond, kNarrowestPlot, kWidestPlot);
    const double plotHeight = (model.high() - model.low()) * kPixelsPerCent;

    TracePicture picture(
        model, TracePicture::caption(saName, recordedAt(path), QFileInfo(path).fileName()));
    picture.showTimes(first, last);
    picture.setTraceSize(
        QSize(static_cast<int>(plotWidth) + kBeside, static_cast<int>(plotHeight) + kBeside / 8));
    const QString why = picture.write(out);
    if (!why.isEmpty()) {
        tell(out, why);
        return 1;
    }
    return whole ? 0 : 1;
}
