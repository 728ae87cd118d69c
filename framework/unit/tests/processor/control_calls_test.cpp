// Every unit with the calls a host makes while audio runs, each opened from its bundle as a host
// opens it: a render thread renders without pause; the main thread saves and restores the
// state, selects factory presets, resets the unit, polls the meters and the parameters and
// edits them; a third thread queues automation at offsets inside the buffer. Run under
// ThreadSanitizer (label concurrency), which reports any access the threads do not order.
//
// What must hold besides: every call succeeds (a full automation queue may refuse), the output
// stays finite, a state saved mid-render restores, the meters and parameters read are within
// their ranges, and the unit ends whole: once the automation has drained, a last restore
// leaves exactly the restored values and preset name, and its state saves as it was restored.

#include "cf_handle.h"
#include "component_loader.h"
#include "hosted_unit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kelvohost;

constexpr UInt32 frames = 256;
constexpr unsigned rounds = 120;
constexpr OSStatus queueRefused = kAudioUnitErr_CannotDoInCurrentContext;

// The unit bundles of this build, by product name.
std::vector<std::string> products() {
    std::vector<std::string> names;
    std::istringstream list(KELVO_UNIT_PRODUCTS);
    for (std::string name; std::getline(list, name, ',');) {
        names.push_back(name);
    }
    return names;
}

std::unique_ptr<LoadedComponent> load(const std::string& product) {
    return loadComponent({product, modelNameForProduct(product),
                          std::string(KELVO_BUNDLE_DIR) + "/" + product + ".component"});
}

// A parameter's value at a fraction of its range, whole where the parameter steps.
float at(const ParameterDescription& p, double fraction) {
    const double v = p.minimum + (p.maximum - p.minimum) * fraction;
    return static_cast<float>(p.isStepped() ? std::round(v) : v);
}

CFTypeRef entry(CFPropertyListRef state, const char* key) {
    const CFHandle<CFStringRef> name(
        CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
    return CFDictionaryGetValue(static_cast<CFDictionaryRef>(state), name.get());
}

// One round of automation from the third thread: for every parameter a set at an offset, a
// scheduled value and, where it ramps, a ramp joined in progress. Each is over within 300
// frames of the buffer that takes it.
void automate(HostedUnit& unit, const std::vector<ParameterDescription>& parameters, unsigned step,
              std::string& fault) {
    for (const ParameterDescription& p : parameters) {
        ++step;
        const float value = at(p, (step % 7) / 6.0);
        AudioUnitParameterEvent events[2] = {};
        events[0].parameter = p.id;
        events[0].eventType = kParameterEvent_Immediate;
        events[0].eventValues.immediate.bufferOffset = (step * 37) % 300;
        events[0].eventValues.immediate.value = value;
        events[1].parameter = p.id;
        events[1].eventType = kParameterEvent_Ramped;
        events[1].eventValues.ramp.startBufferOffset = -static_cast<SInt32>(step % 64);
        events[1].eventValues.ramp.durationInFrames = 300;
        events[1].eventValues.ramp.startValue = p.minimum;
        events[1].eventValues.ramp.endValue = p.maximum;
        for (const OSStatus status :
             {unit.setParameter(p.id, value, 1 + step % (frames - 1)),
              AudioUnitScheduleParameters(unit.handle(), events, p.canRamp ? 2 : 1)}) {
            if (status != noErr && status != queueRefused && fault.empty()) {
                fault = p.name + ": status " + std::to_string(status);
            }
        }
    }
}

class ControlCallsDuringRender : public ::testing::TestWithParam<std::string> {};

TEST_P(ControlCallsDuringRender, HostCallsAgainstTheRenderThread) {
    const std::unique_ptr<LoadedComponent> component = load(GetParam());
    HostedUnit unit(*component);
    ASSERT_EQ(unit.configure(48000.0, 2, frames), noErr);
    ASSERT_EQ(unit.initialize(), noErr);
    const std::vector<ParameterDescription> parameters = unit.parameters();
    const std::vector<PresetDescription> presets = unit.factoryPresets();
    ASSERT_FALSE(parameters.empty());
    ASSERT_GE(presets.size(), 2u);

    // Two states to alternate between: the second factory preset with every parameter that
    // does not step moved off it (restored), and the first preset.
    ASSERT_EQ(unit.selectPreset(presets[1].number, presets[1].name), noErr);
    for (const ParameterDescription& p : parameters) {
        if (!p.isStepped()) {
            ASSERT_EQ(unit.setParameter(p.id, at(p, 0.37)), noErr);
        }
    }
    CFHandle<CFPropertyListRef> restored, first;
    ASSERT_EQ(unit.copyClassInfo(restored.receive()), noErr);
    std::vector<float> restoredValues;
    for (const ParameterDescription& p : parameters) {
        restoredValues.push_back(0);
        ASSERT_EQ(unit.getParameter(p.id, restoredValues.back()), noErr);
    }
    ASSERT_EQ(unit.selectPreset(presets[0].number, presets[0].name), noErr);
    ASSERT_EQ(unit.copyClassInfo(first.receive()), noErr);

    std::atomic<bool> rendering{true}, automating{true};
    std::atomic<unsigned> rendered{0};
    std::atomic<OSStatus> renderStatus{noErr};
    bool finite = true;
    std::thread render([&] {
        std::vector<std::vector<float>> input(2, std::vector<float>(frames)), output = input;
        const float* in[] = {input[0].data(), input[1].data()};
        float* out[] = {output[0].data(), output[1].data()};
        for (unsigned b = 0; rendering.load(std::memory_order_acquire); ++b) {
            for (unsigned i = 0; i < frames; ++i) {
                const double t = (b * frames + i) / 48000.0;
                input[0][i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 220 * t));
                input[1][i] = static_cast<float>(0.25 * std::sin(2 * std::numbers::pi * 331 * t));
            }
            if (const OSStatus status = unit.render(in, out, frames); status != noErr) {
                renderStatus = status;
                return;
            }
            for (const auto& channel : output) {
                for (const float v : channel) {
                    finite = finite && std::isfinite(v);
                }
            }
            rendered.fetch_add(1, std::memory_order_release);
        }
    });
    // Waits until the render thread has rendered more than `after` blocks (or stopped).
    const auto blocksPast = [&](unsigned after) {
        while (rendered.load(std::memory_order_acquire) <= after && renderStatus == noErr) {
            std::this_thread::yield();
        }
        return rendered.load(std::memory_order_acquire);
    };

    std::string automationFault;
    std::thread automation([&] {
        unsigned block = 0;
        for (unsigned step = 0; automating.load(std::memory_order_acquire); ++step) {
            automate(unit, parameters, step * 11, automationFault);
            block = blocksPast(block);
        }
    });

    // The main thread, a block at a time.
    std::string fault;
    const auto expect = [&](bool holds, const std::string& what) {
        if (!holds && fault.empty()) {
            fault = what;
        }
    };
    unsigned block = 0;
    for (unsigned round = 0; round < rounds && renderStatus == noErr; ++round) {
        const std::string r = "round " + std::to_string(round) + ": ";
        expect(unit.restoreClassInfo(round % 2 == 0 ? restored.get() : first.get()) == noErr,
               r + "restore refused");
        CFHandle<CFPropertyListRef> saved;
        expect(unit.copyClassInfo(saved.receive()) == noErr, r + "save refused");
        expect(unit.restoreClassInfo(saved.get()) == noErr, r + "a state saved now is refused");
        const PresetDescription& preset = presets[round % presets.size()];
        expect(unit.selectPreset(preset.number, preset.name) == noErr, r + "preset refused");
        if (round % 3 == 0) {
            expect(AudioUnitReset(unit.handle(), kAudioUnitScope_Global, 0) == noErr,
                   r + "reset refused");
        }
        const std::optional<Meters> m = unit.meters();
        expect(m.has_value(), r + "no meters");
        for (unsigned c = 0; m && c < 2; ++c) {
            expect(m->input[c] >= -100 && m->output[c] >= -100 && m->peak[c] >= -100 &&
                       std::isfinite(m->input[c] + m->output[c] + m->peak[c] + m->gr[c]),
                   r + "meters out of range");
        }
        for (const ParameterDescription& p : parameters) {
            float v = NAN;
            expect(unit.getParameter(p.id, v) == noErr && v >= p.minimum && v <= p.maximum,
                   r + p.name + " reads " + std::to_string(v));
            if ((round + p.id) % 4 == 0) {
                expect(unit.setParameter(p.id, at(p, (round % 5) / 4.0)) == noErr,
                       r + p.name + ": set refused");
            }
        }
        block = blocksPast(block);
    }
    automating.store(false, std::memory_order_release);
    automation.join();

    // Once every queued event and ramp is over, a last restore: from the first block that
    // starts after it, the unit is exactly that state.
    blocksPast(rendered.load(std::memory_order_acquire) + 6);
    expect(unit.restoreClassInfo(restored.get()) == noErr, "the last restore refused");
    blocksPast(rendered.load(std::memory_order_acquire) + 1);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        float v = NAN;
        EXPECT_EQ(unit.getParameter(parameters[i].id, v), noErr);
        EXPECT_EQ(v, restoredValues[i]) << parameters[i].name;
    }
    CFHandle<CFPropertyListRef> last;
    const OSStatus saved = unit.copyClassInfo(last.receive());
    const std::optional<PresetDescription> present = unit.presentPreset();
    rendering.store(false, std::memory_order_release);
    render.join();
    ASSERT_EQ(saved, noErr);
    EXPECT_TRUE(CFEqual(entry(last.get(), "data"), entry(restored.get(), "data")));
    EXPECT_TRUE(CFEqual(entry(last.get(), "name"), entry(restored.get(), "name")));
    ASSERT_TRUE(present.has_value());
    EXPECT_EQ(present->number, -1);
    EXPECT_EQ(present->name, presets[1].name);
    EXPECT_EQ(renderStatus, noErr);
    EXPECT_TRUE(finite) << "the render thread's output";
    EXPECT_EQ(fault, "");
    EXPECT_EQ(automationFault, "");
    EXPECT_GT(rendered.load(), rounds);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ControlCallsDuringRender, ::testing::ValuesIn(products()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return modelNameForProduct(info.param);
                         });

} // namespace
