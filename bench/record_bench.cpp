// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What recording a practice session costs, as a share of one core (Google
// Benchmark), on ten seconds of a sung note with vibrato and a little noise:
//  - keep: all the work, done in one thread: the worker's copy of each
//    piece of sound into the ring, a hundred readings a second made into CSV
//    rows (the Qt thread's part), and the writer's: the sound encoded as
//    FLAC and both files written four times a second;
//  - writer_in_real_time: the SessionWriter as the program runs it, on its
//    own thread, fed a hundredth of a second at a time in real time for
//    five seconds; the writer thread's processor time over those seconds,
//    as the system counts it (its wake-ups and the system's share of
//    writing included).
// Files go to the system's temporary folder, removed afterwards.
#include "session/appendedfile.h"
#include "session/flacwriter.h"
#include "session/heardcopy.h"
#include "session/sessionrow.h"
#include "session/sessionwriter.h"
#include "tests/pitch/signals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr double kSeconds = 10.0;
constexpr double kSa = 138.5913;
constexpr std::size_t kPiece = kRate / 100; // as the sound server delivers it

std::vector<float> sung()
{
    auto samples = signals::tone(signals::vibrato(kSa * 1.5, 20.0, 5.5), signals::eightHarmonics(),
                                 kSeconds, kRate, 3, 0.1);
    signals::addNoise(samples, 30.0);
    return samples;
}

const std::vector<float> kSung = sung();

class Scratch
{
public:
    Scratch()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("veltrane-record-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder);
    }
    ~Scratch() { std::filesystem::remove_all(m_folder); }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    Scratch(Scratch &&) = delete;
    Scratch &operator=(Scratch &&) = delete;

    std::string file(const std::string &name)
    {
        const std::filesystem::path path = m_folder / name;
        std::filesystem::remove(path);
        return path.string();
    }

private:
    std::filesystem::path m_folder;
};

pitch::Reading readingAt(double time)
{
    pitch::Reading reading;
    reading.time = time;
    reading.pitched = true;
    reading.frequency = kSa * 1.5 * std::pow(2.0, 20.0 * std::sin(time * 5.5 * 6.283) / 1200.0);
    reading.steady = kSa * 1.5;
    return reading;
}

void BM_keep(benchmark::State &state)
{
    Scratch scratch;
    const QList<PracticeTarget> targets{{701.955, QStringLiteral("3/2")}};
    std::vector<float> taken(kRate / 4);
    for (auto _ : state) {
        state.PauseTiming();
        session::HeardCopy copy(std::size_t{5} * kRate);
        session::FlacWriter flac;
        session::AppendedFile csv;
        flac.create(scratch.file("keep.flac"), kRate);
        csv.create(scratch.file("keep.csv"));
        state.ResumeTiming();
        std::string rows;
        int readings = 0;
        // A quarter of a second at a time, as the writer takes it.
        for (std::size_t at = 0; at < kSung.size(); at += taken.size()) {
            for (std::size_t piece = at; piece < at + taken.size(); piece += kPiece)
                copy.samples.write(kSung.data() + piece, kPiece);
            for (; readings * kRate / 100 < static_cast<int>(at + taken.size()); ++readings) {
                const double time = readings / 100.0;
                rows += session::csvLine(session::sessionRow(time, readingAt(time), kSa * 1.5, kSa,
                                                             SwaraMeasure::Just, targets));
            }
            const std::size_t count = copy.samples.read(taken.data(), taken.size());
            flac.write({taken.data(), count});
            flac.flush();
            csv.append(rows);
            rows.clear();
        }
        flac.close();
        csv.close();
    }
    // The time per second of sound, in hundredths: the share of one core.
    state.counters["core%"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Processor time the process's threads but the main one have had, in
// seconds (their schedstat, in nanoseconds): here, the writer's.
double otherThreadsSeconds()
{
    double seconds = 0.0;
    const std::string main = std::to_string(::getpid());
    for (const auto &task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == main)
            continue;
        std::ifstream stat(task.path() / "schedstat");
        double nanoseconds = 0.0;
        if (stat >> nanoseconds)
            seconds += nanoseconds / 1e9;
    }
    return seconds;
}

void BM_writer_in_real_time(benchmark::State &state)
{
    Scratch scratch;
    constexpr double kRealSeconds = 5.0;
    const std::string row = session::csvLine(
        session::sessionRow(1.0, readingAt(1.0), kSa * 1.5, kSa, SwaraMeasure::Just, {}));
    double used = 0.0;
    for (auto _ : state) {
        auto copy = std::make_shared<session::HeardCopy>(std::size_t{5} * kRate);
        session::SessionWriter writer(copy, kRate, nullptr);
        writer.start(scratch.file("real.flac"), scratch.file("real.csv"));
        const double before = otherThreadsSeconds();
        auto next = std::chrono::steady_clock::now();
        for (std::size_t at = 0; at < static_cast<std::size_t>(kRealSeconds * kRate);
             at += kPiece) {
            copy->samples.write(kSung.data() + at, kPiece);
            writer.addRow(row);
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        used = otherThreadsSeconds() - before;
        writer.finish();
        state.SetIterationTime(used);
    }
    state.counters["core%"] = used / kRealSeconds * 100.0;
}

} // namespace

BENCHMARK(BM_keep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_writer_in_real_time)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
