// Producers on several threads, a meter reader and a render thread on one Tolvar unit: what the
// lock-free hand-overs must preserve, beyond "nothing crashed".
//
// - A value set directly (buffer offset 0) is never undone by the render thread, which
//   publishes the automation it applies into the same parameter store: every reader sees the
//   values rise as they were set, and the last one stays.
// - The events of one producer share one offset, so they apply in the order queued. The value
//   the render thread has applied never goes back (no event applied again after a later one),
//   every 32nd value is applied within a few blocks of its push, and so is the last one.
// - Each meter float a reader sees is one that a block published, and a later read of the same
//   float never shows an older block. A read may mix two blocks, since the floats are stored
//   one by one; once the render thread has stopped, the block reads whole. The input meters
//   name the block: each block's input is a level a little above the last one's, and the same
//   input rendered by a second unit beforehand gives the value each block publishes.

#include "support/tolvar_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using unithost::Channels;
using unittest::TolvarUnit;

constexpr UInt32 frames = 256;
constexpr unsigned blocks = 800;
constexpr unsigned level = 1, outputTrim = 9, mix = 10, shimmer = 13;
constexpr OSStatus queueRefused = kAudioUnitErr_CannotDoInCurrentContext;

// Block b's input: a constant level per channel, a little higher than block b - 1's.
void fillInput(Channels& input, unsigned b) {
    const double rise = std::pow(1.005, b);
    std::fill(input[0].begin(), input[0].end(), static_cast<float>(0.001 * rise));
    std::fill(input[1].begin(), input[1].end(), static_cast<float>(-0.0007 * rise));
}

using InputMeters = std::array<float, 2>;

// The input meters after each of the blocks, from a unit of its own: entry 0 before any block.
std::vector<InputMeters> inputMetersOfEachBlock() {
    TolvarUnit unit;
    std::vector<InputMeters> meters;
    const TelemetryBlock first = unit.meters();
    meters.push_back({first.input[0], first.input[1]});
    Channels input(2, std::vector<float>(frames)), output = input;
    for (unsigned b = 0; b < blocks; ++b) {
        fillInput(input, b);
        unit.renderInto(input, output, frames);
        const TelemetryBlock m = unit.meters();
        meters.push_back({m.input[0], m.input[1]});
    }
    return meters;
}

// What the render thread saw of one parameter after each block, for the producers to wait on.
struct Seen {
    std::atomic<float> value;
    bool rose = true; // render thread only
    void update(float now) {
        rose = rose && now >= value.load(std::memory_order_relaxed);
        value.store(now, std::memory_order_release);
    }
};

TEST(UnitConcurrency, ProducersAndAMeterReaderAgainstTheRenderThread) {
    const std::vector<InputMeters> expected = inputMetersOfEachBlock();
    TolvarUnit unit;
    ASSERT_EQ(unit.setParameter(level, 0), noErr);
    ASSERT_EQ(unit.setParameter(outputTrim, -36), noErr);
    ASSERT_EQ(unit.setParameter(shimmer, 0), noErr);

    std::atomic<bool> rendering{true};
    std::atomic<unsigned> rendered{0};
    std::atomic<unsigned> refusals{0};
    Seen levelSeen{0}, trimSeen{-36}, shimmerSeen{0};
    bool renderFailed = false, finite = true;
    std::thread render([&] {
        Channels input(2, std::vector<float>(frames)), output = input;
        for (unsigned b = 0; b < blocks && !renderFailed; ++b) {
            fillInput(input, b);
            unit.renderInto(input, output, frames);
            renderFailed = unit.lastStatus() != noErr;
            for (const auto& channel : output) {
                for (const float v : channel) {
                    finite = finite && std::isfinite(v);
                }
            }
            levelSeen.update(unit.parameter(level));
            trimSeen.update(unit.parameter(outputTrim));
            shimmerSeen.update(unit.parameter(shimmer));
            rendered.fetch_add(1, std::memory_order_release);
        }
        rendering.store(false, std::memory_order_release);
    });

    // After a push that returned at block r: true once the render thread has applied value,
    // or a refused push has discarded what was queued, or the render thread is done; false
    // when it rendered more than a few blocks since without applying it. (The block in
    // progress during the push may miss it; the next one may not.)
    const auto landed = [&](const Seen& seen, float value, unsigned refusedBefore, unsigned r) {
        for (;;) {
            const bool late = rendered.load(std::memory_order_acquire) > r + 8;
            if (seen.value.load(std::memory_order_acquire) >= value ||
                refusals.load(std::memory_order_acquire) != refusedBefore ||
                !rendering.load(std::memory_order_acquire)) {
                return true;
            }
            if (late) {
                return false;
            }
            std::this_thread::yield();
        }
    };
    const auto count = [&](OSStatus status) {
        if (status == queueRefused) {
            refusals.fetch_add(1, std::memory_order_acq_rel);
        } else {
            EXPECT_EQ(status, noErr);
        }
    };

    // Waits for the render thread's next block.
    const auto nextBlock = [&](unsigned& block) {
        while (rendered.load(std::memory_order_acquire) == block &&
               rendering.load(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
        block = rendered.load(std::memory_order_acquire);
    };

    float lastLevel = 0, lastTrim = -36, lastShimmer = 0;
    bool trimLanded = true, shimmerLanded = true;
    std::vector<std::thread> producers;
    // Direct sets, rising by 1/1024 from 0 to 10, four a block.
    producers.emplace_back([&] {
        unsigned block = 0;
        for (unsigned k = 1; k <= 10240 && rendering.load(std::memory_order_acquire); ++k) {
            lastLevel = static_cast<float>(k) / 1024;
            EXPECT_EQ(unit.setParameter(level, lastLevel, 0), noErr);
            if (k % 4 == 0) {
                nextBlock(block);
            }
        }
    });
    // Events at offset 1 through set-parameter, rising from -36 dB.
    producers.emplace_back([&] {
        for (unsigned k = 1; k <= 48 * 1024 && rendering.load(std::memory_order_acquire); ++k) {
            const unsigned refusedBefore = refusals.load(std::memory_order_acquire);
            lastTrim = -36 + static_cast<float>(k) / 1024;
            count(unit.setParameter(outputTrim, lastTrim, 1));
            if (k % 32 == 0) {
                const unsigned r = rendered.load(std::memory_order_acquire);
                trimLanded = trimLanded && landed(trimSeen, lastTrim, refusedBefore, r);
            }
        }
    });
    // Scheduled events at offset 3, two a batch, rising from 0 %.
    producers.emplace_back([&] {
        for (unsigned k = 2; k <= 100 * 256 && rendering.load(std::memory_order_acquire); k += 2) {
            const unsigned refusedBefore = refusals.load(std::memory_order_acquire);
            std::vector<AudioUnitParameterEvent> batch(2);
            for (unsigned e = 0; e < 2; ++e) {
                batch[e].parameter = shimmer;
                batch[e].eventType = kParameterEvent_Immediate;
                batch[e].eventValues.immediate.bufferOffset = 3;
                batch[e].eventValues.immediate.value = static_cast<float>(k - 1 + e) / 256;
            }
            lastShimmer = batch[1].eventValues.immediate.value;
            count(unit.schedule(batch));
            if (k % 32 == 0) {
                const unsigned r = rendered.load(std::memory_order_acquire);
                shimmerLanded = shimmerLanded && landed(shimmerSeen, lastShimmer, refusedBefore, r);
            }
        }
    });
    // Ramps of Parallel Mix, some joined in progress, one a block: the render thread runs
    // one-frame segments for them.
    producers.emplace_back([&] {
        unsigned block = 0;
        for (unsigned i = 0; rendering.load(std::memory_order_acquire); ++i) {
            AudioUnitParameterEvent e{};
            e.parameter = mix;
            e.eventType = kParameterEvent_Ramped;
            e.eventValues.ramp.startBufferOffset = static_cast<SInt32>(i % 64) - 32;
            e.eventValues.ramp.durationInFrames = 64;
            e.eventValues.ramp.startValue = static_cast<float>(i % 100);
            e.eventValues.ramp.endValue = static_cast<float>((i * 37) % 100);
            count(unit.schedule({e}));
            nextBlock(block);
        }
    });

    // The meter reader, which also watches the directly set value. For each input meter, the
    // block its last read showed (an index into expected).
    std::array<std::size_t, 2> shown = {0, 0};
    std::size_t reads = 0;
    std::string meterFault;
    bool levelRose = true;
    float levelRead = 0;
    while (rendering.load(std::memory_order_acquire)) {
        const TelemetryBlock m = unit.meters();
        ++reads;
        for (unsigned c = 0; c < 2 && meterFault.empty(); ++c) {
            while (shown[c] < expected.size() && expected[shown[c]][c] != m.input[c]) {
                ++shown[c];
            }
            if (shown[c] == expected.size()) {
                meterFault = "read " + std::to_string(reads) + ", channel " + std::to_string(c) +
                             ": " + std::to_string(m.input[c]) +
                             " dB is no block's input meter, or an older block's than before";
            }
            if (!(m.output[c] >= -100 && m.peak[c] >= -100 && m.gr[c] == 0)) {
                meterFault = "read " + std::to_string(reads) + ": output " +
                             std::to_string(m.output[c]) + ", peak " + std::to_string(m.peak[c]) +
                             ", gain reduction " + std::to_string(m.gr[c]);
            }
        }
        const float now = unit.parameter(level);
        levelRose = levelRose && now >= levelRead;
        levelRead = now;
        std::this_thread::yield();
    }
    render.join();
    for (auto& t : producers) {
        t.join();
    }
    ASSERT_FALSE(renderFailed) << "status " << unit.lastStatus();
    EXPECT_TRUE(finite) << "the render thread's output";

    EXPECT_TRUE(levelRose) << "a directly set value went back (reader)";
    EXPECT_TRUE(levelSeen.rose) << "a directly set value went back (render thread)";
    EXPECT_TRUE(trimSeen.rose) << "an event was applied after a later one";
    EXPECT_TRUE(shimmerSeen.rose) << "a scheduled event was applied after a later one";
    EXPECT_TRUE(trimLanded) << "an event was not applied by the blocks after it";
    EXPECT_TRUE(shimmerLanded) << "a scheduled event was not applied by the blocks after it";
    EXPECT_EQ(meterFault, "");
    // The render thread is done: the last block, whole.
    const TelemetryBlock last = unit.meters();
    EXPECT_EQ(last.input[0], expected[blocks][0]);
    EXPECT_EQ(last.input[1], expected[blocks][1]);

    // Whatever was still queued lands in the next render.
    Channels silence(2, std::vector<float>(frames)), output = silence;
    unit.renderInto(silence, output, frames);
    EXPECT_EQ(unit.parameter(level), lastLevel);
    if (refusals.load() == 0) {
        EXPECT_EQ(unit.parameter(outputTrim), lastTrim);
        EXPECT_EQ(unit.parameter(shimmer), lastShimmer);
    } else {
        std::printf("%u pushes found the queue full; what was queued then was discarded\n",
                    refusals.load());
    }
}

} // namespace
