#pragma once
// The Quorin engine: the oversampled frame with a transformer-coloured input stage whose drive
// follows the Gain setting, no model section, and a gentle output stage. Every 64 substeps its
// coefficient block turns the smoothed values (the switches included, so Pad, "3:1 Tap" and
// Polarity fade rather than click) into the gains and stage constants.

#include "engine/engine_contract.h"
#include "engine/frame.h"
#include "model.h"

namespace classic {

class Engine {
public:
    static constexpr unsigned updatePeriod = 64; // substeps: 16 host frames

    // 20*log10(3) to six decimals: the output tap's step down.
    static constexpr double tapDecibels = 9.542425;

    Frame<parameterCount> frame;

    Engine();

    // [main thread] Sample-rate work (coefficients, taps), then reset. values: N floats.
    void prepare(double sampleRate, const float* values);
    // [render thread] Silence at the given values (normalised here), no glide.
    void reset(const float* values) noexcept;
    // [render thread] One host frame; channels 1 or 2 (with 1 the right result is the left).
    Stereo tick(double left, double right, unsigned channels) noexcept;
    // [render thread] frames host frames, the same results as tick frame by frame (channels 1:
    // in[1] and out[1] unused).
    void render(const float* const in[2], float* const out[2], unsigned frames,
                unsigned channels) noexcept;

    // The frame's substep hooks (FrameHooks in engine_contract.h): tickFrame and
    // renderStretches call them, nothing else. The coefficient block runs at the end of reset
    // and every update period inside tick and render. [render thread]
    void configure() noexcept;
    // No model section: the input stage feeds the output stage directly.
    double firstHalf(unsigned, double y) noexcept { return y; }
    void between() noexcept {}
    double secondHalf(unsigned, double y) noexcept { return y; }
};

// The contract this engine meets (engine/engine_contract.h): a hook misspelt, or of another
// signature, fails the build here, by name.
static_assert(UnitEngine<Engine>);
static_assert(StretchHooks<Engine>);

} // namespace classic
