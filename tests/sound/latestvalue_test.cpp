// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/latestvalue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct Tuning {
    double sa;
    double cycle;
    long serial;
};

TEST(LatestValue, TakesOnlyWhatIsNewAndOnlyTheLatest)
{
    LatestValue<Tuning> value({261.63, 4.0, 0});
    Tuning taken{};
    EXPECT_FALSE(value.take(taken));
    value.publish({138.59, 4.0, 1});
    ASSERT_TRUE(value.take(taken));
    EXPECT_EQ(taken.sa, 138.59);
    EXPECT_FALSE(value.take(taken)); // nothing new since
    value.publish({146.83, 5.0, 2});
    value.publish({155.56, 6.0, 3});
    ASSERT_TRUE(value.take(taken));
    EXPECT_EQ(taken.serial, 3);
    EXPECT_EQ(taken.cycle, 6.0);
}

// A writer publishing as fast as it can, a reader taking as fast as it can:
// every value taken is whole (never half of one and half of another), and
// none is older than one taken before it.
TEST(LatestValue, NeverTearsAValueUnderContention)
{
    LatestValue<Tuning> value({0.0, 0.0, 0});
    constexpr long kValues = 2'000'000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (long i = 1; i <= kValues; ++i) {
            const auto d = static_cast<double>(i);
            value.publish({d, -d, i});
        }
        done = true;
    });
    long last = 0;
    long torn = 0;
    long backwards = 0;
    long takes = 0;
    Tuning taken{};
    for (;;) {
        const bool finished = done;
        if (!value.take(taken)) {
            if (finished)
                break;
            continue;
        }
        ++takes;
        const auto d = static_cast<double>(taken.serial);
        if (taken.sa != d || taken.cycle != -d)
            ++torn;
        if (taken.serial < last)
            ++backwards;
        last = taken.serial;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(last, kValues); // the last one published is the last one taken
    EXPECT_GT(takes, 0);
}

} // namespace
