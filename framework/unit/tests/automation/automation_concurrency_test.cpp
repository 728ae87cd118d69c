// Several producer threads against one consumer. Flooding the ring: every event is applied at
// most once, each producer's events in the order it queued them, and, when no push was refused,
// all of them. Paced so that the ring never fills, the producers taking turns: every event is
// applied, exactly once, in the order its producer queued it.

#include "automation/automation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr unsigned producers = 4;
constexpr unsigned perProducer = 20000;

float identity(unsigned, float v) {
    return v;
}

TEST(AutomationConcurrency, ProducersAgainstTheRenderThread) {
    auto automation = std::make_unique<kelvostrip::Automation<producers>>();
    std::atomic<bool> producing{true};
    std::atomic<unsigned> refused{0};
    std::atomic<unsigned> queued{0};

    std::vector<std::thread> threads;
    for (unsigned p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            for (unsigned seq = 1; seq <= perProducer; ++seq) {
                OSStatus status;
                if (p % 2 == 0) {
                    status = automation->push(kelvostrip::eventImmediate, 0, p, 0,
                                              static_cast<float>(seq), 0);
                } else {
                    AudioUnitParameterEvent event{};
                    event.parameter = p;
                    event.eventType = kParameterEvent_Immediate;
                    event.eventValues.immediate.value = static_cast<float>(seq);
                    status = automation->schedule(&event, 1, &identity);
                }
                if (status == noErr) {
                    queued.fetch_add(1, std::memory_order_relaxed);
                } else {
                    refused.fetch_add(1, std::memory_order_relaxed);
                }
                if (seq % 64 == 0) {
                    std::this_thread::yield(); // give the consumer a chance to keep up
                }
            }
        });
    }
    std::thread stopper([&] {
        for (auto& t : threads)
            t.join();
        producing.store(false, std::memory_order_release);
    });

    float values[producers] = {};
    float last[producers] = {};
    unsigned applied = 0;
    bool ordered = true;
    auto render = [&] {
        automation->render(
            64, values, &identity,
            [&](unsigned id) {
                ordered = ordered && values[id] > last[id];
                last[id] = values[id];
                ++applied;
            },
            [](unsigned, unsigned) {});
    };
    while (producing.load(std::memory_order_acquire)) {
        render();
    }
    stopper.join();
    render(); // whatever the last producers published
    render();

    EXPECT_TRUE(ordered);
    EXPECT_LE(applied, queued.load());
    EXPECT_EQ(queued.load() + refused.load(), producers * perProducer);
    if (refused.load() == 0) {
        EXPECT_EQ(applied, producers * perProducer);
    }
}

struct PacedRun {
    unsigned refused = 0;
    bool oneAfterTheOther = true;
    float arrived[producers] = {};
};

// Each producer keeps at most 64 events outstanding, so 4 producers never fill the 512 cells,
// and queues at an offset of its own, so the render splits its buffer at each. The producers
// take turns at the ring (a test-side mutex): with four threads pushing at once, 16 lost
// compare-and-swaps in a row come within milliseconds, and the refusal then discards every
// producer's queued events by design (the flooding test above covers that). One at a time, no
// push may be refused, and every event crosses from its own thread to the render thread. A
// refusal all the same stops the run rather than leave the others waiting for events that
// will never come.
PacedRun runPaced() {
    auto automation = std::make_unique<kelvostrip::Automation<producers>>();
    std::atomic<unsigned> refused{0};
    std::atomic<float> arrived[producers] = {};
    std::atomic<unsigned> running{producers};
    std::mutex turn;

    std::vector<std::thread> threads;
    for (unsigned p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            const std::uint32_t offset = 5 * p;
            for (unsigned seq = 1; seq <= perProducer; ++seq) {
                while (seq - arrived[p].load(std::memory_order_acquire) > 64 &&
                       refused.load(std::memory_order_relaxed) == 0) {
                    std::this_thread::yield();
                }
                if (refused.load(std::memory_order_relaxed) != 0) {
                    break;
                }
                const std::lock_guard<std::mutex> myTurn(turn);
                OSStatus status;
                if (p % 2 == 0) {
                    status = automation->push(kelvostrip::eventImmediate, offset, p, 0,
                                              static_cast<float>(seq), 0);
                } else {
                    AudioUnitParameterEvent event{};
                    event.parameter = p;
                    event.eventType = kParameterEvent_Immediate;
                    event.eventValues.immediate.bufferOffset = offset;
                    event.eventValues.immediate.value = static_cast<float>(seq);
                    status = automation->schedule(&event, 1, &identity);
                }
                if (status != noErr) {
                    refused.fetch_add(1, std::memory_order_relaxed);
                }
            }
            running.fetch_sub(1, std::memory_order_release);
        });
    }

    PacedRun run;
    float values[producers] = {};
    auto render = [&] {
        automation->render(
            64, values, &identity,
            [&](unsigned id) {
                run.oneAfterTheOther =
                    run.oneAfterTheOther &&
                    values[id] == arrived[id].load(std::memory_order_relaxed) + 1;
                arrived[id].store(values[id], std::memory_order_release);
            },
            [](unsigned, unsigned) {});
    };
    while (running.load(std::memory_order_acquire) > 0) {
        render();
    }
    for (auto& t : threads) {
        t.join();
    }
    render();
    run.refused = refused.load();
    for (unsigned p = 0; p < producers; ++p) {
        run.arrived[p] = arrived[p].load();
    }
    return run;
}

// No push may be refused, so nothing may be discarded: each producer's values must arrive one
// after the other, 1, 2, 3 and so on, none missing, none twice.
TEST(AutomationConcurrency, PacedProducersLoseNothing) {
    const PacedRun run = runPaced();
    ASSERT_EQ(run.refused, 0u);
    EXPECT_TRUE(run.oneAfterTheOther);
    for (unsigned p = 0; p < producers; ++p) {
        EXPECT_EQ(run.arrived[p], static_cast<float>(perProducer)) << "producer " << p;
    }
}

} // namespace
