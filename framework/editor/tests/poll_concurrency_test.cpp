// The editor's 30 Hz poll, its edits and its preset menu on the main thread while a render
// thread renders the real Tolvar unit, as in a host playing audio with the editor open. Run
// under ThreadSanitizer (label concurrency), which reports any access the two threads do not
// order. Every poll shows meters within their ranges; once the render thread has stopped, the
// next poll shows the last block whole and every control the unit's value.

#include "model.h"
#include "presets_unit_editor.h"

#include <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr UInt32 frames = 256;
constexpr double rate = 48000;

// The input: a tone on each channel, continuing from block to block.
OSStatus tone(void* position, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32,
              UInt32 count, AudioBufferList* data) {
    auto& start = *static_cast<std::uint64_t*>(position);
    for (UInt32 b = 0; b < data->mNumberBuffers; ++b) {
        auto* samples = static_cast<float*>(data->mBuffers[b].mData);
        for (UInt32 i = 0; i < count; ++i) {
            const double t = static_cast<double>(start + i) / rate;
            samples[i] = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * (220 + b) * t));
        }
    }
    start += count;
    return noErr;
}

// The Tolvar unit at 48 kHz stereo, initialised, its input the tone.
AudioUnit initialisedTolvar(std::uint64_t& position) {
    const AudioUnit unit = makeTolvarUnit();
    AudioStreamBasicDescription format{};
    FillOutASBDForLPCM(format, rate, 2, 32, 32, true, false, true);
    for (const AudioUnitScope scope : {kAudioUnitScope_Input, kAudioUnitScope_Output}) {
        AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, scope, 0, &format,
                             sizeof format);
    }
    const AURenderCallbackStruct input{&tone, &position};
    AudioUnitSetProperty(unit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                         &input, sizeof input);
    EXPECT_EQ(AudioUnitInitialize(unit), noErr);
    return unit;
}

TelemetryBlock unitMeters(AudioUnit unit) {
    TelemetryBlock block{};
    UInt32 size = sizeof block;
    EXPECT_EQ(AudioUnitGetProperty(unit, classic::model.meterProperty, kAudioUnitScope_Global, 0,
                                   &block, &size),
              noErr);
    return block;
}

// One tick of the poll timer, then the redraw it asked for.
void poll() {
    CFRunLoopAdvanceManualClockForTesting(1.0 / 30);
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
    NSApplication::sharedApplication()->displayWindows();
}

TEST(EditorConcurrency, PollEditsAndPresetsWhileTheRenderThreadRenders) {
    CFRunLoopUseManualClockForTesting(true);
    {
        std::uint64_t position = 0; // the render thread's
        UnitEditor editor(initialisedTolvar(position));
        const std::vector<unsigned>& dials = editor.view->mainDialIds();
        ASSERT_FALSE(dials.empty());
        std::atomic<bool> rendering{true};
        std::atomic<unsigned> rendered{0};
        OSStatus renderStatus = noErr;
        std::thread render([&] {
            std::vector<float> left(frames), right(frames);
            AudioTimeStamp time{};
            time.mFlags = kAudioTimeStampSampleTimeValid;
            while (rendering.load(std::memory_order_acquire) && renderStatus == noErr) {
                struct {
                    UInt32 count;
                    AudioBuffer buffers[2];
                } list{2, {{1, frames * 4, left.data()}, {1, frames * 4, right.data()}}};
                AudioUnitRenderActionFlags flags = 0;
                renderStatus = AudioUnitRender(editor.unit, &flags, &time, 0, frames,
                                               reinterpret_cast<AudioBufferList*>(&list));
                time.mSampleTime += frames;
                rendered.fetch_add(1, std::memory_order_release);
            }
        });

        const char* const presets[] = {"Vocals/Warm Body", "Color/Tube Edge", "Start/Studio Start"};
        for (int tick = 0; tick < 120; ++tick) {
            poll();
            const TelemetryBlock& m = editor.view->meters();
            for (unsigned c = 0; c < 2; ++c) {
                EXPECT_TRUE(m.input[c] >= -100 && m.output[c] >= -100 && m.peak[c] >= -100 &&
                            m.gr[c] == 0)
                    << "tick " << tick;
            }
            EXPECT_TRUE(std::isfinite(editor.view->needlePosition())) << "tick " << tick;
            if (tick % 10 == 3) {
                // A click on a main dial's centre: the editor's own set, with its gestures.
                const NSControl& dial = *editor.view->controlsById().at(dials[tick % dials.size()]);
                const NSRect f = dial.frame();
                editor.click(
                    NSPoint{f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2});
            }
            if (tick % 10 == 7) {
                // The host's automation, which the next poll shows.
                const unsigned id = dials[(tick / 10) % dials.size()];
                const classic::Definition& row = classic::definitions[id];
                AudioUnitSetParameter(editor.unit, id, kAudioUnitScope_Global, 0,
                                      row.minimum + (row.maximum - row.minimum) * (tick % 3) / 2,
                                      0);
            }
            if (tick % 40 == 20) {
                editor.choose(presets[(tick / 40) % 3]);
            }
        }
        EXPECT_GT(rendered.load(), 0u);
        rendering.store(false, std::memory_order_release);
        render.join();
        EXPECT_EQ(renderStatus, noErr);

        poll();
        const TelemetryBlock shown = editor.view->meters();
        const TelemetryBlock last = unitMeters(editor.unit);
        EXPECT_EQ(std::memcmp(&shown, &last, sizeof shown), 0) << "the last block, whole";
        for (const unsigned id : dials) {
            EXPECT_EQ(editor.view->controlsById().at(id)->doubleValue(), editor.value(id))
                << classic::definitions[id].name;
        }
    }
    CFRunLoopUseManualClockForTesting(false);
}

} // namespace
