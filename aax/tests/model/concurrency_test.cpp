// The host's main-thread calls while a render thread processes the same instance, through both
// product bridges: automation, whose snapshots cross through the host's port (the unit's
// parameters are set from both threads), and the state chunk's save, compare and restore. Run
// under ThreadSanitizer (label concurrency).
//
// Once the main thread stops and a few blocks have passed, the instance is whole: the unit holds
// what every mirrored AAX parameter shows (no older snapshot applied after a newer one), and
// after a last restore it compares equal to the restored chunk.

#include "support/bridge_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bridgetest;

constexpr AAX_CTypeID stateChunk = 'KAU1';

// A render thread processing the instance in blocks of 128 frames, transport playing, until
// stopped.
class RenderThread {
public:
    explicit RenderThread(aaxhost::Instance& effect)
        : thread_([this, &effect] {
              Block input = tone(2, 128);
              Block output(2, 128);
              while (!done_.load(std::memory_order_acquire)) {
                  effect.transport().state.playing = true;
                  effect.transport().state.sample += 128;
                  effect.process(input.input(), output.output(), 128);
                  for (const auto& channel : output.samples) {
                      for (const float v : channel) {
                          finite_ = finite_ && std::isfinite(v);
                      }
                  }
                  blocks_.fetch_add(1, std::memory_order_release);
              }
          }) {}
    ~RenderThread() { stop(); }

    int blocks() const { return blocks_.load(std::memory_order_acquire); }
    // Waits until the render thread has processed more than after blocks; returns how many.
    int past(int after) const {
        while (blocks() <= after) {
            std::this_thread::yield();
        }
        return blocks();
    }
    // Waits until a block that began after this call has been processed.
    void settle() const { past(blocks() + 1); }
    // Stops the thread; true when every sample it rendered was finite.
    bool stop() {
        done_.store(true, std::memory_order_release);
        if (thread_.joinable()) {
            thread_.join();
        }
        return finite_;
    }

private:
    std::atomic<bool> done_{false};
    std::atomic<int> blocks_{0};
    bool finite_ = true;
    std::thread thread_;
};

// The unit's ID behind a mirrored parameter: "au_<ID>", or the unit's Bypass for the master
// bypass; -1 when there is none.
long unitIDOf(aaxhost::Instance& effect, const std::string& identifier) {
    if (identifier.rfind("au_", 0) == 0) {
        return std::stol(identifier.substr(3));
    }
    const AudioUnit unit = unitOf(effect);
    for (AudioUnitParameterID id = 0; id < 64; ++id) {
        AudioUnitParameterInfo info{};
        UInt32 size = sizeof info;
        if (AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id,
                                 &info, &size) != noErr) {
            continue;
        }
        char name[sizeof info.name + 1] = {};
        std::memcpy(name, info.name, sizeof info.name);
        const bool owned = (info.flags & kAudioUnitParameterFlag_CFNameRelease) != 0;
        if (info.cfNameString != nullptr) {
            CFStringGetCString(info.cfNameString, name, sizeof name, kCFStringEncodingUTF8);
            if (owned) {
                CFRelease(info.cfNameString);
            }
        }
        if (info.unitName != nullptr && owned) {
            CFRelease(info.unitName);
        }
        if (std::string(name) == "Bypass") {
            return id;
        }
    }
    return -1;
}

// Every mirrored parameter against the unit's value (the unit's value is a float; the mirror
// goes through its taper in doubles).
void expectTheUnitHoldsTheMirrors(aaxhost::Instance& effect, const std::string& what) {
    int32_t count = 0;
    effect.effect().GetNumberOfParameters(&count);
    for (int32_t i = 0; i < count; ++i) {
        const std::string identifier = effect.effect().GetParameterAtIndex(i)->Identifier();
        const long id = unitIDOf(effect, identifier);
        ASSERT_GE(id, 0) << identifier;
        const double mirrored = realValue(effect, identifier);
        EXPECT_NEAR(unitValue(effect, static_cast<AudioUnitParameterID>(id)), mirrored,
                    1e-5 * std::max(1.0, std::fabs(mirrored)))
            << what << ": " << identifier;
    }
}

TEST(Concurrency, ParameterUpdatesWhileTheRenderThreadProcesses) {
    for (const char* bundle : {"KelvoFennicAAX", "KelvoCorvelAAX"}) {
        const auto effect = instance(module(productBundle(bundle)), 2);
        int32_t parameters = 0;
        effect->effect().GetNumberOfParameters(&parameters);
        RenderThread render(*effect);
        for (int update = 0; update < 400 || render.blocks() < 200; ++update) {
            const AAX_IParameter* changed =
                effect->effect().GetParameterAtIndex(update % parameters);
            effect->setParameter(changed->Identifier(), (update % 7) / 6.0);
            if (update % 50 == 0) {
                uint32_t size = 0;
                effect->effect().GetChunkSize(stateChunk, &size);
            }
        }
        // The last snapshot is taken by the block after the one in progress.
        render.settle();
        render.settle();
        expectTheUnitHoldsTheMirrors(*effect, bundle);
        EXPECT_TRUE(render.stop()) << bundle << ": the output";
    }
}

// A chunk as the host saves it: the size request, then the chunk into a record of that size.
struct Chunk {
    std::vector<uint8_t> storage;
    AAX_SPlugInChunk* record() { return reinterpret_cast<AAX_SPlugInChunk*>(storage.data()); }
};

AAX_Result save(aaxhost::Instance& effect, Chunk& chunk) {
    uint32_t size = 0;
    if (const AAX_Result result = effect.effect().GetChunkSize(stateChunk, &size);
        result != AAX_SUCCESS) {
        return result;
    }
    chunk.storage.assign(AAX_SPlugInChunkHeaderSize + size, 0);
    chunk.record()->fSize = static_cast<int32_t>(size);
    return effect.effect().GetChunk(stateChunk, chunk.record());
}

class ChunkCallsDuringRender : public ::testing::TestWithParam<std::string> {};

TEST_P(ChunkCallsDuringRender, SaveCompareAndRestoreAgainstTheRenderThread) {
    const auto effect = instance(module(productBundle(GetParam())), 2);
    int32_t parameters = 0;
    effect->effect().GetNumberOfParameters(&parameters);
    // Two states to alternate between: the initial one, and every parameter moved (restored
    // last).
    Chunk initial, restored;
    ASSERT_EQ(save(*effect, initial), AAX_SUCCESS);
    for (int32_t i = 0; i < parameters; ++i) {
        const AAX_IParameter* p = effect->effect().GetParameterAtIndex(i);
        ASSERT_EQ(effect->setParameter(p->Identifier(), ((i + 2) % 5) / 4.0), AAX_SUCCESS);
    }
    ASSERT_EQ(save(*effect, restored), AAX_SUCCESS);
    ASSERT_EQ(effect->effect().SetChunk(stateChunk, initial.record()), AAX_SUCCESS);

    RenderThread render(*effect);
    int block = 0;
    for (int round = 0; round < 120; ++round) {
        Chunk& chunk = round % 2 == 0 ? restored : initial;
        EXPECT_EQ(effect->effect().SetChunk(stateChunk, chunk.record()), AAX_SUCCESS) << round;
        bool equal = false;
        EXPECT_EQ(effect->effect().CompareActiveChunk(restored.record(), &equal), AAX_SUCCESS);
        Chunk now;
        EXPECT_EQ(save(*effect, now), AAX_SUCCESS) << round;
        EXPECT_EQ(effect->effect().SetChunk(stateChunk, now.record()), AAX_SUCCESS)
            << round << ": a chunk saved during playback";
        const AAX_IParameter* changed = effect->effect().GetParameterAtIndex(round % parameters);
        EXPECT_EQ(effect->setParameter(changed->Identifier(), (round % 7) / 6.0), AAX_SUCCESS);
        block = render.past(block);
    }

    // Every snapshot posted so far is taken; then a last restore.
    render.settle();
    render.settle();
    ASSERT_EQ(effect->effect().SetChunk(stateChunk, restored.record()), AAX_SUCCESS);
    render.settle();
    bool equal = false;
    EXPECT_EQ(effect->effect().CompareActiveChunk(restored.record(), &equal), AAX_SUCCESS);
    EXPECT_TRUE(equal) << "the instance after the last restore";
    expectTheUnitHoldsTheMirrors(*effect, GetParam());
    EXPECT_TRUE(render.stop()) << "the output";
    EXPECT_GT(block, 120);
}

INSTANTIATE_TEST_SUITE_P(BothBridges, ChunkCallsDuringRender,
                         ::testing::Values("KelvoFennicAAX", "KelvoCorvelAAX"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
