// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "synth/tanpurastring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace synth {

namespace {

constexpr std::size_t kPartials = TanpuraString::kMaxPartials;
// Partials are worked out this many at a time (the widest vector below).
constexpr std::size_t kLanes = 8;
static_assert(kPartials % kLanes == 0);

// The sound of the pluck. A string plucked at a fraction of its length
// lacks the partials that have a node there; a fingertip softens the notch
// and the top of the spectrum.
constexpr double kPluckPoint = 0.13;
constexpr double kNotchDepth = 0.7;
constexpr double kSpectrumSlope = 0.9;   // amplitude falls as 1 / n^slope
constexpr double kFingerCorner = 2500.0; // Hz

// How long the partials ring: the fundamental's amplitude falls to 1/e in
// kRing seconds, the upper partials sooner.
constexpr double kRing = 2.2;
constexpr double kRingShortensPerHarmonic = 0.035;
constexpr double kRingShortensPerKilohertz = 0.4;

// The jawari. The emphasis on the partials around the moving centre, at its
// strongest, raises them kBuzz-fold over the plain decay; it blooms within
// kBloom seconds of the pluck and fades over kFall. Its centre slides from
// harmonic kSweepFrom to kSweepTo, most of the way within kSweep seconds,
// and never lies above kHighestCentre Hz. kWidth is its width in octaves.
constexpr double kBuzz = 8.0;
constexpr double kBloom = 0.15;
constexpr double kFall = 3.5;
constexpr double kSweep = 2.2;
constexpr double kSweepFrom = 24.0;
constexpr double kSweepTo = 4.0;
constexpr double kHighestCentre = 4500.0;
constexpr double kWidth = 0.4;

// A partial that can no longer be heard, even at the buzz's strongest, is
// no longer worked out: this far below the fundamental as plucked.
constexpr double kFloor = 1e-5;

// A few partials side by side in vectors of type V, which the processor
// works on as one: each is amplitude * the phasor's sine part, the phasor
// turning by turn and the amplitude moving by step every sample.
template <typename V> struct Lanes {
    V c;
    V s;
    V tc;
    V ts;
    V a;
    V da;

    [[gnu::always_inline]] void load(const float *cosines, const float *sines, const float *turnCos,
                                     const float *turnSin, const float *amplitudes,
                                     const float *steps)
    {
        std::memcpy(&c, cosines, sizeof c);
        std::memcpy(&s, sines, sizeof s);
        std::memcpy(&tc, turnCos, sizeof tc);
        std::memcpy(&ts, turnSin, sizeof ts);
        std::memcpy(&a, amplitudes, sizeof a);
        std::memcpy(&da, steps, sizeof da);
    }
    // Adds this sample to `sum` and moves on to the next.
    [[gnu::always_inline]] void next(V &sum)
    {
        sum += a * s;
        const V turned = c * tc - s * ts;
        s = s * tc + c * ts;
        c = turned;
        a += da;
    }
};

// Adds `count` partials (a multiple of eight) to block[0, kBlockSamples).
// Each lane sums partials of its own, so no rounding depends on the order
// of the partials. Two vectors of partials turn side by side: each turn
// waits for the one before it, and the processor works on the other vector
// meanwhile.
template <typename V>
[[gnu::always_inline]] inline void
addPartials(const float *cosines, const float *sines, const float *turnCos, const float *turnSin,
            float *amplitudes, const float *steps, std::size_t count, float *block)
{
    constexpr std::size_t width = sizeof(V) / sizeof(float);
    std::array<V, kBlockSamples> sums{};
    std::size_t p = 0;
    for (; p + 2 * width <= count; p += 2 * width) {
        Lanes<V> one;
        Lanes<V> two;
        one.load(cosines + p, sines + p, turnCos + p, turnSin + p, amplitudes + p, steps + p);
        const std::size_t q = p + width;
        two.load(cosines + q, sines + q, turnCos + q, turnSin + q, amplitudes + q, steps + q);
        for (V &sum : sums) {
            one.next(sum);
            two.next(sum);
        }
        std::memcpy(amplitudes + p, &one.a, sizeof one.a);
        std::memcpy(amplitudes + q, &two.a, sizeof two.a);
    }
    for (; p < count; p += width) {
        Lanes<V> one;
        one.load(cosines + p, sines + p, turnCos + p, turnSin + p, amplitudes + p, steps + p);
        for (V &sum : sums)
            one.next(sum);
        std::memcpy(amplitudes + p, &one.a, sizeof one.a);
    }
    for (std::size_t i = 0; i < kBlockSamples; ++i) {
        float total = 0.0f;
        for (std::size_t l = 0; l < width; ++l)
            total += sums[i][l];
        block[i] += total;
    }
}

// Four partials at a time: SSE on any x86-64, NEON on ARM.
void addPartialsPortably(const float *cosines, const float *sines, const float *turnCos,
                         const float *turnSin, float *amplitudes, const float *steps,
                         std::size_t count, float *block)
{
    using Four = float __attribute__((vector_size(16)));
    addPartials<Four>(cosines, sines, turnCos, turnSin, amplitudes, steps, count, block);
}

#if defined(__x86_64__)
// Eight at a time, with fused multiply-adds, where the processor has AVX2:
// half the time again.
[[gnu::target("avx2,fma")]] void addPartialsAvx2(const float *cosines, const float *sines,
                                                 const float *turnCos, const float *turnSin,
                                                 float *amplitudes, const float *steps,
                                                 std::size_t count, float *block)
{
    using Eight = float __attribute__((vector_size(32)));
    addPartials<Eight>(cosines, sines, turnCos, turnSin, amplitudes, steps, count, block);
}
#endif

using AddPartials = void (*)(const float *, const float *, const float *, const float *, float *,
                             const float *, std::size_t, float *);

AddPartials bestAddPartials()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return addPartialsAvx2;
#endif
    return addPartialsPortably;
}

// The emphasis of the jawari on a partial `octaves` away from its centre.
double emphasis(double octaves)
{
    const double x = octaves / kWidth;
    const double bell = 1.0 / (1.0 + x * x);
    return bell * bell;
}

} // namespace

struct TanpuraString::Vibration {
    // Per partial: the phasor at the block's start, which turns by
    // turnCos/Sin each sample, and the amplitude, which moves by step each
    // sample.
    alignas(32) std::array<float, kPartials> phasorCos{};
    alignas(32) std::array<float, kPartials> phasorSin{};
    alignas(32) std::array<float, kPartials> turnCos{};
    alignas(32) std::array<float, kPartials> turnSin{};
    alignas(32) std::array<float, kPartials> amplitude{};
    alignas(32) std::array<float, kPartials> step{};
    // The exact phasor at each block's start, and its turn per block.
    std::array<double, kPartials> exactCos{};
    std::array<double, kPartials> exactSin{};
    std::array<double, kPartials> blockCos{};
    std::array<double, kPartials> blockSin{};
    // The envelopes: each partial's weight in the pluck, its plain decay so
    // far and per block, and its place in the harmonics (log2 n).
    std::array<double, kPartials> weight{};
    std::array<double, kPartials> decay{};
    std::array<double, kPartials> decayPerBlock{};
    std::array<double, kPartials> octave{};
    std::size_t partials = 0;
    std::size_t atWork = 0; // partials still heard, rounded up to whole lanes
    // The buzz: 1 - bloom is how far it has bloomed, fall how far it has
    // faded, sweep how far its centre still has to slide (each e^(-t/T)).
    double bloom = 1.0;
    double bloomPerBlock = 1.0;
    double fall = 1.0;
    double fallPerBlock = 1.0;
    double sweep = 1.0;
    double sweepPerBlock = 1.0;
    double centreTo = 0.0;   // log2 of the harmonic the centre slides to
    double centreSpan = 0.0; // and how far above it it starts, in octaves
    double centreCap = 0.0;  // log2 of the highest harmonic it may lie on
    // 1 while it rings; falls by fadeStep a block while it is damped.
    double fade = 1.0;
    double fadeStep = 0.0;
    double floor = 0.0; // below this a partial is no longer heard
    bool active = false;

    // Sets the partials and envelopes of a pluck at `frequency` whose root
    // mean square is `level` as it starts.
    void start(double frequency, double rate, double level);
    // Moves the envelopes on by a block and sets each amplitude's step to
    // reach them at the block's end.
    void advance();

    [[nodiscard]] double buzz() const { return kBuzz * (1.0 - bloom) * fall; }
    [[nodiscard]] double centre() const
    {
        return std::min(centreTo + centreSpan * sweep, centreCap);
    }
    // The amplitude each partial aims at now.
    [[nodiscard]] double target(std::size_t p, double buzzNow, double centreNow) const
    {
        return weight[p] * (decay[p] + buzzNow * emphasis(octave[p] - centreNow) * decay[0]) * fade;
    }
    // The most a partial can still reach, with the buzz at its strongest
    // from now on (the decay, the buzz's fading and a damping only fall).
    [[nodiscard]] double reach(std::size_t p) const
    {
        return weight[p] * (decay[p] + kBuzz * fall * decay[0]) * fade;
    }
    void stepEnvelopes()
    {
        bloom *= bloomPerBlock;
        fall *= fallPerBlock;
        sweep *= sweepPerBlock;
        for (std::size_t p = 0; p < partials; ++p)
            decay[p] *= decayPerBlock[p];
    }
};

void TanpuraString::Vibration::start(double frequency, double rate, double level)
{
    const double blockSeconds = static_cast<double>(kBlockSamples) / rate;
    const double highest = std::min(kHighestPartial, 0.45 * rate);
    partials = 0;
    if (frequency > 0.0 && std::isfinite(frequency))
        partials = static_cast<std::size_t>(
            std::clamp(std::floor(highest / frequency), 0.0, static_cast<double>(kMaxPartials)));
    weight = {};
    decay = {};
    decayPerBlock = {};
    turnCos = {};
    turnSin = {};
    for (std::size_t p = 0; p < partials; ++p) {
        const auto n = static_cast<double>(p + 1);
        const double hertz = n * frequency;
        const double notch = 1.0 - kNotchDepth +
                             kNotchDepth * std::abs(std::sin(std::numbers::pi * n * kPluckPoint));
        const double finger = 1.0 / std::sqrt(1.0 + std::pow(hertz / kFingerCorner, 4.0));
        weight[p] = notch * finger / std::pow(n, kSpectrumSlope);
        const double ring = kRing / (1.0 + kRingShortensPerHarmonic * (n - 1.0) +
                                     kRingShortensPerKilohertz * hertz / 1000.0);
        decay[p] = 1.0;
        decayPerBlock[p] = std::exp(-blockSeconds / ring);
        octave[p] = std::log2(n);
        const double turn = 2.0 * std::numbers::pi * hertz / rate;
        exactCos[p] = 1.0; // every partial starts in sine phase, so the
        exactSin[p] = 0.0; // pluck starts from silence
        blockCos[p] = std::cos(turn * static_cast<double>(kBlockSamples));
        blockSin[p] = std::sin(turn * static_cast<double>(kBlockSamples));
        turnCos[p] = static_cast<float>(std::cos(turn));
        turnSin[p] = static_cast<float>(std::sin(turn));
    }
    amplitude = {};
    step = {};
    bloom = 1.0;
    bloomPerBlock = std::exp(-blockSeconds / kBloom);
    fall = 1.0;
    fallPerBlock = std::exp(-blockSeconds / kFall);
    sweep = 1.0;
    sweepPerBlock = std::exp(-blockSeconds / kSweep);
    centreTo = std::log2(kSweepTo);
    centreSpan = std::log2(kSweepFrom / kSweepTo);
    centreCap = partials > 0 ? std::log2(kHighestCentre / frequency) : 0.0;
    fade = 1.0;
    fadeStep = 0.0;
    double power = 0.0;
    for (std::size_t p = 0; p < partials; ++p)
        power += weight[p] * weight[p] / 2.0;
    const double scale = power > 0.0 ? level / std::sqrt(power) : 0.0;
    for (std::size_t p = 0; p < partials; ++p)
        weight[p] *= scale;
    floor = kFloor * weight[0];
    atWork = (partials + kLanes - 1) / kLanes * kLanes;
    active = partials > 0 && level > 0.0;
}

void TanpuraString::Vibration::advance()
{
    for (std::size_t p = 0; p < atWork; ++p) {
        phasorCos[p] = static_cast<float>(exactCos[p]);
        phasorSin[p] = static_cast<float>(exactSin[p]);
        const double turned = exactCos[p] * blockCos[p] - exactSin[p] * blockSin[p];
        exactSin[p] = exactSin[p] * blockCos[p] + exactCos[p] * blockSin[p];
        exactCos[p] = turned;
    }
    stepEnvelopes();
    fade = std::max(0.0, fade - fadeStep);
    const double buzzNow = buzz();
    const double centreNow = centre();
    std::size_t heard = 0; // partials up to the last one still heard
    for (std::size_t p = 0; p < atWork; ++p) {
        float &now = amplitude[p];
        const double aim = p < partials ? target(p, buzzNow, centreNow) : 0.0;
        step[p] = static_cast<float>((aim - static_cast<double>(now)) /
                                     static_cast<double>(kBlockSamples));
        if (p < partials && (reach(p) > floor || static_cast<double>(now) > floor))
            heard = p + 1;
    }
    atWork = (heard + kLanes - 1) / kLanes * kLanes;
    active = heard > 0;
}

struct TanpuraString::State {
    std::array<Vibration, 2> vibrations; // the pluck that rings, and the one dying away
    std::size_t current = 0;             // which of them rings
    AddPartials addPartials = bestAddPartials();
    double rate = 0.0;
    double fadeBlocks = 1.0; // how long a replucked string takes to stop
};

TanpuraString::TanpuraString(double sampleRate)
    : m_state(std::make_unique<State>())
{
    m_state->rate = sampleRate;
    m_state->fadeBlocks =
        std::max(1.0, std::ceil(kRepluckSeconds * sampleRate / static_cast<double>(kBlockSamples)));
}

TanpuraString::~TanpuraString() = default;
TanpuraString::TanpuraString(TanpuraString &&) noexcept = default;
TanpuraString &TanpuraString::operator=(TanpuraString &&) noexcept = default;

void TanpuraString::pluck(double frequency, float level)
{
    State &state = *m_state;
    Vibration &ringing = state.vibrations[state.current];
    if (ringing.active)
        ringing.fadeStep = std::max(ringing.fadeStep, 1.0 / state.fadeBlocks);
    state.current = 1 - state.current;
    Vibration &next = state.vibrations[state.current];
    next.start(frequency, state.rate, static_cast<double>(level));
}

void TanpuraString::damp(double seconds)
{
    const double blocks =
        std::max(1.0, seconds * m_state->rate / static_cast<double>(kBlockSamples));
    for (Vibration &vibration : m_state->vibrations)
        if (vibration.active)
            vibration.fadeStep = std::max(vibration.fadeStep, 1.0 / blocks);
}

void TanpuraString::silence()
{
    for (Vibration &vibration : m_state->vibrations)
        vibration.active = false;
}

void TanpuraString::addBlock(float *block)
{
    State &state = *m_state;
    for (Vibration &vibration : state.vibrations) {
        if (!vibration.active)
            continue;
        vibration.advance();
        if (vibration.active)
            state.addPartials(vibration.phasorCos.data(), vibration.phasorSin.data(),
                              vibration.turnCos.data(), vibration.turnSin.data(),
                              vibration.amplitude.data(), vibration.step.data(), vibration.atWork,
                              block);
    }
}

bool TanpuraString::ringing() const
{
    return std::any_of(m_state->vibrations.begin(), m_state->vibrations.end(),
                       [](const Vibration &vibration) { return vibration.active; });
}

std::size_t TanpuraString::partialsAtWork() const
{
    std::size_t total = 0;
    for (const Vibration &vibration : m_state->vibrations)
        if (vibration.active)
            total += vibration.atWork;
    return total;
}

} // namespace synth
