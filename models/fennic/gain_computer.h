#pragma once
// The Fennic gain computer: the ratio step table, the threshold of each step, and the
// reduction in dB the gain cell aims at for a detected level, through a soft knee.

#include "engine/simd/mask.h"
#include "engine/simd/pair.h"

namespace classic {

// One row of the ratio step table, indexed by the Ratio step.
struct RatioStep {
    double ratio;     // R; the gain computer's slope above the knee is R - 1
    double kneeWidth; // W, dB
    double drive;     // input-stage drive k1
    bool saturate;    // the extra "All Buttons" stage
};
inline constexpr RatioStep ratioSteps[5] = {
    {4, 3, 0.7, false},  // "4:1"
    {8, 3, 0.7, false},  // "8:1"
    {12, 3, 0.7, false}, // "12:1"
    {20, 3, 0.7, false}, // "20:1"
    {20, 9, 1.4, true},  // "All Buttons"
};
// Threshold T = -20 + 1.1 x dB is computed from the step x, not tabled.
inline double thresholdDecibels(unsigned step) noexcept {
    return -20.0 + 1.1 * step;
}

// The reduction in dB the gain cell aims at, per channel, for a detected level `over` dB
// above the threshold: 0 below the knee, (R - 1) over above it, (R - 1) (over + W/2)^2 / (2 W)
// inside it, and never more than 48. The factor is R - 1, not 1 - 1/R: the detector hears the
// reduced signal, so the loop as a whole compresses R:1. The knee's branches are selections,
// its square taken only where a lane is inside the knee. [render thread]
[[gnu::always_inline]] inline simd::Pair reductionTargets(simd::Pair over,
                                                          const RatioStep& step) noexcept {
    const double knee = step.kneeWidth;
    simd::Pair kneeValue = simd::choose(over >= knee / 2.0, over, simd::splat(0.0));
    const simd::Mask inside = over > -knee / 2.0 && over < knee / 2.0;
    // The mask's sign bits: tested as lanes, GCC takes them through general registers.
    if (simd::anyOf(inside)) {
        const simd::Pair t = over + knee / 2.0;
        kneeValue = simd::select(inside, t * t / (2.0 * knee), kneeValue);
    }
    const simd::Pair reduction = (step.ratio - 1.0) * kneeValue;
    // 48 < reduction ? 48 : reduction, lane by lane: min(reduction, 48) in one step.
    return simd::min(simd::splat(48.0), reduction);
}

} // namespace classic
