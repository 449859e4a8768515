// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What opening a kept session costs: an hour of readings (360 000 lines, a
// hundred a second, a phrase with vibrato and breaths sung against Bhupali's
// swaras) written as the Record switch writes them, then read back, summed
// up swara by swara and put in a trace, each timed on the wall clock (the
// median of five openings, and the worst); then the hour's trace drawn as
// it is played back and scrolled through, at the largest size the tests
// draw it, each drawing's processor time against the 16.7 ms of a frame at
// 60 Hz.
//   build/bench/session_bench [MINUTES]   (default 60)
#include "practice/traceview.h"
#include "session/sessionfile.h"
#include "session/sessionsummary.h"
#include "trace/pitchtrace.h"
#include "trace/tracemodel.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <vector>

namespace {

constexpr double kSa = 138.5913;

double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double wallMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// An hour of lines as the Record switch writes them: Sa, Re, Ga, Pa, Dha
// and back, a note every 1.5 s with vibrato of 15 cents, a breath after
// every fifth note, Bhupali's swaras the target.
QByteArray sessionText(int minutes)
{
    struct Note {
        double cents;
        const char *swara;
        const char *ratio;
        const char *target;
    };
    static constexpr Note kNotes[] = {{0.0, "Sa", "1/1", "\"Bhupali: Sa, 1/1\""},
                                      {203.9, "Re", "9/8", "\"Bhupali: Re, 9/8\""},
                                      {386.3, "Ga", "5/4", "\"Bhupali: Ga, 5/4\""},
                                      {702.0, "Pa", "3/2", "\"Bhupali: Pa, 3/2\""},
                                      {884.4, "Dha", "5/3", "\"Bhupali: Dha, 5/3\""},
                                      {702.0, "Pa", "3/2", "\"Bhupali: Pa, 3/2\""},
                                      {386.3, "Ga", "5/4", "\"Bhupali: Ga, 5/4\""},
                                      {203.9, "Re", "9/8", "\"Bhupali: Re, 9/8\""}};
    QByteArray text = "time_s,heard_hz,shown_hz,cents,swara,offset_cents,offset_from,target,"
                      "from_target_cents,sa_hz\n";
    text.reserve(qsizetype{minutes} * 6000 * 80);
    char line[256];
    for (int i = 0; i < minutes * 6000; ++i) {
        const double time = i / 100.0;
        const auto n = static_cast<std::size_t>(time / 1.5);
        const Note &note = kNotes[n % std::size(kNotes)];
        if (n % 5 == 4 && std::fmod(time, 1.5) > 1.0) {
            std::snprintf(line, sizeof line, "%.3f,,,,,,,,,%.4f\n", time, kSa);
        } else {
            const double offset = 15.0 * std::sin(2 * std::numbers::pi * 5.5 * time);
            const double hz = kSa * std::exp2((note.cents + offset) / 1200.0);
            std::snprintf(line, sizeof line, "%.3f,%.4f,%.4f,%.2f,%s,%.2f,%s,%s,%.2f,%.4f\n", time,
                          hz, hz, note.cents + offset, note.swara, offset, note.ratio, note.target,
                          offset, kSa);
        }
        text += line;
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("2026-12-15_07-12-30.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "session_bench: cannot write %s\n", qPrintable(path));
            return 1;
        }
        file.write(sessionText(minutes));
    }

    // Each opening as the Practice window opens a session: read, summed up,
    // put in a trace of its own size.
    std::vector<double> reads;
    std::vector<double> summaries;
    std::vector<double> traces;
    std::vector<double> openings;
    std::vector<double> processor;
    std::size_t rows = 0;
    for (int run = 0; run < 5; ++run) {
        const double processorStart = threadMs();
        const auto start = std::chrono::steady_clock::now();
        const session::SessionFile session = session::SessionFile::read(path);
        reads.push_back(wallMs(start));
        const auto summing = std::chrono::steady_clock::now();
        const session::SessionSummary summary(session);
        summaries.push_back(wallMs(summing));
        const auto tracing = std::chrono::steady_clock::now();
        PitchTrace trace(session.readings().size());
        for (const session::SessionReading &reading : session.readings())
            trace.add(reading.time, static_cast<double>(reading.heard));
        traces.push_back(wallMs(tracing));
        openings.push_back(wallMs(start));
        processor.push_back(threadMs() - processorStart);
        rows = session.readings().size();
        if (!session.isRead() || summary.rows().empty()) {
            std::fprintf(stderr, "session_bench: the session did not read back: %s\n",
                         qPrintable(session.error()));
            return 1;
        }
    }
    for (std::vector<double> *times : {&reads, &summaries, &traces, &openings, &processor})
        std::sort(times->begin(), times->end());
    std::printf("Opening a session of %d minutes (%zu readings, %.1f MB):\n", minutes, rows,
                static_cast<double>(QFile(path).size()) / 1e6);
    std::printf("  reading the CSV      %7.1f ms at the median, %7.1f ms at worst\n", reads[2],
                reads[4]);
    std::printf("  summing it up        %7.1f ms at the median, %7.1f ms at worst\n", summaries[2],
                summaries[4]);
    std::printf("  filling the trace    %7.1f ms at the median, %7.1f ms at worst\n", traces[2],
                traces[4]);
    std::printf("  in all               %7.1f ms at the median, %7.1f ms at worst (%s 1 s)\n",
                openings[2], openings[4], openings[4] < 1000.0 ? "within" : "beyond");
    std::printf("  of which processor time %5.1f ms at the median (the rest: the disk, and "
                "other programs on the cores)\n",
                processor[2]);

    // Played back and scrolled: the right edge at the position played, 25
    // drawings a second of sound for a minute in every ten, then looked
    // back through by drags of a second, zoomed in around the target.
    const session::SessionFile session = session::SessionFile::read(path);
    PitchTrace trace(session.readings().size());
    for (const session::SessionReading &reading : session.readings())
        trace.add(reading.time, static_cast<double>(reading.heard));
    TraceModel model(trace);
    model.setSa(kSa);
    model.setRange(SaptakRange::All);
    model.setTargets(session.targets());
    TraceView view(&model);
    const QSize size(1600, 1000);
    view.resize(size);
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> drawings;
    const auto draw = [&] {
        const double start = threadMs();
        QPainter painter(&canvas);
        view.render(&painter);
        painter.end();
        drawings.push_back(threadMs() - start);
    };
    for (int tenth = 0; tenth < std::max(1, minutes / 10); ++tenth) {
        model.follow();
        for (int frame = 0; frame < 25 * 60; ++frame) {
            model.setPosition(tenth * 600.0 + frame / 25.0);
            draw();
        }
        while (model.canZoomIn())
            model.zoomIn();
        for (int drag = 0; drag < 120; ++drag) {
            model.scroll(-1.0);
            draw();
        }
        while (model.isZoomed())
            model.zoomOut();
    }
    const auto late = std::count_if(drawings.begin(), drawings.end(),
                                    [](double ms) { return ms > 1000.0 / 60.0; });
    const double first = drawings.front();
    std::sort(drawings.begin(), drawings.end());
    std::printf("Drawing the trace of it at %dx%d, played back and scrolled (%zu drawings):\n",
                size.width(), size.height(), drawings.size());
    std::printf("  %.2f ms of processor time at the median, %.2f ms at the 95th percentile, %.2f "
                "ms at worst (a frame at 60 Hz: 16.7 ms)\n",
                drawings[drawings.size() / 2], drawings[drawings.size() * 95 / 100],
                drawings.back());
    std::printf("  %td over a frame's 16.7 ms; the first, with the fonts to load, %.2f ms\n", late,
                first);
    return 0;
}
