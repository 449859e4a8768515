// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What the Practice window's trace keeps and costs over a long session: 30
// minutes of readings, a hundred a second, sung (a phrase with vibrato and
// breaths) into the session's ring, the trace drawn once a second of it, at
// the largest size the tests draw it, now following, now scrolled back,
// now zoomed. It prints the resident memory after each minute of the
// session and what a drawing costs in processor time. The session is made as fast as it can
// be; only the readings' times are those of 30 minutes. The target is 5/4,
// or a raga's swaras (a thaat's, the 22 shrutis'), named as the Swaras
// window finds names: a dashed line each in all three saptaks.
//   build/bench/trace_bench [MINUTES [RAGA]]   (default 30, 5/4)
#include "practice/traceview.h"
#include "raga/names.h"
#include "raga/scale.h"
#include "trace/pitchtrace.h"
#include "trace/tracemodel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr double kSa = 138.5913;

// The process's resident memory in MiB.
double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// The processor time this thread has taken, in ms: what a drawing costs,
// whatever else the machine runs.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// What is sung at `time` seconds into the session, in Hz; 0 in a breath.
// Sa, Re, Ga, Ma, Pa and back, a note every 1.5 s with vibrato of 15 cents,
// and a breath after every fifth note.
double sungAt(double time)
{
    constexpr double kNotes[] = {0.0, 203.9, 386.3, 498.0, 702.0, 498.0, 386.3, 203.9};
    const auto note = static_cast<std::size_t>(time / 1.5);
    if (note % 5 == 4 && std::fmod(time, 1.5) > 1.0)
        return 0.0;
    const double cents =
        kNotes[note % std::size(kNotes)] + 15.0 * std::sin(2 * std::numbers::pi * 5.5 * time);
    return kSa * std::exp2(cents / 1200.0);
}

} // namespace

namespace {

struct Run {
    std::vector<double> resident; // MiB, after each minute
    std::vector<double> drawings; // ms of processor time each
};

Run session(int minutes, QSize size, const QList<PracticeTarget> &targets)
{
    PitchTrace trace;
    TraceModel model(trace);
    model.setSa(kSa);
    model.setRange(SaptakRange::All);
    model.setTargets(targets);
    TraceView view(&model);
    view.resize(size);
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    Run run;
    for (int second = 0; second < minutes * 60; ++second) {
        for (int i = 0; i < 100; ++i) {
            const double time = second + i / 100.0;
            trace.add(time, sungAt(time));
        }
        model.traceChanged();
        // Of every three minutes, the musician follows the pitch for one,
        // looks back for one, and follows zoomed in around the target for
        // the third.
        if (second % 60 == 0) {
            const int phase = (second / 60) % 3;
            model.follow();
            while (model.isZoomed())
                model.zoomOut();
            if (phase == 1)
                model.scroll(-45.0);
            while (phase == 2 && model.canZoomIn())
                model.zoomIn();
        }
        const double start = threadMs();
        QPainter painter(&canvas);
        view.render(&painter);
        painter.end();
        run.drawings.push_back(threadMs() - start);
        if (second % 60 == 59)
            run.resident.push_back(residentMiB());
    }
    std::sort(run.drawings.begin(), run.drawings.end());
    return run;
}

void printDrawings(const Run &run, QSize size)
{
    std::printf("  a drawing at %dx%d takes %.2f ms of processor time at the median, %.2f ms at "
                "the 95th percentile, %.2f ms at worst\n",
                size.width(), size.height(), run.drawings[run.drawings.size() / 2],
                run.drawings[run.drawings.size() * 95 / 100], run.drawings.back());
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int minutes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 30;
    QList<PracticeTarget> targets{{386.3137, QStringLiteral("5/4")}};
    if (argc > 2) {
        const std::optional<raga::Choice> choice = raga::findChoice(argv[2]);
        if (!choice) {
            std::fprintf(stderr, "trace_bench: no raga, thaat or set named %s\n", argv[2]);
            return 1;
        }
        const raga::Scale scale = raga::scaleOf(*choice);
        targets = practiceTargets(raga::swaraSet(scale, scale.usual));
    }

    // The largest the tests draw it, for the whole session; then the size a
    // new Practice window gives it, for three minutes.
    const QSize large(1600, 1000);
    const double before = residentMiB();
    const Run whole = session(minutes, large, targets);
    const int line = QFontMetrics(QApplication::font()).height();
    const QSize usual(line * 40, line * 15);
    const Run usualRun = session(3, usual, targets);

    std::printf("Trace: %d minutes of a session, a hundred readings a second, drawn once a second "
                "at %dx%d; %s\n",
                minutes, large.width(), large.height(), qPrintable(targetWords(targets)));
    std::printf("  resident memory before it: %.1f MiB\n", before);
    for (std::size_t minute = 0; minute < whole.resident.size(); ++minute) {
        if (minute == 0 || (minute + 1) % 5 == 0)
            std::printf("  after minute %2zu: %.1f MiB\n", minute + 1, whole.resident[minute]);
    }
    const double growth = whole.resident.back() - whole.resident.front();
    std::printf("  from minute 1 to minute %d: %+.2f MiB (%s 1 MiB)\n", minutes, growth,
                std::fabs(growth) <= 1.0 ? "within" : "beyond");
    printDrawings(whole, large);
    printDrawings(usualRun, usual);
    return 0;
}
