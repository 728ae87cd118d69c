#pragma once
// What a model's `classic::Engine` offers the unit and the frame, as concepts. The unit calls
// every engine through UnitEngine; tickFrame drives FrameHooks; the two many-frame shapes of
// render_frames.h take StretchHooks or RecordedHooks, and the optional hooks below where an
// engine offers them. Each model's engine header checks its engine against the concepts it
// means to meet, so a hook misspelt or of the wrong signature fails that model's build with
// the hook's name, rather than leaving the frame on another path.
//
// The signatures are exact (a hook taking float, or one not noexcept, is not the hook), which
// is why the concepts name member-function pointers; they also need the hooks public.

#include "engine/frame.h"

#include <concepts>

namespace classic {

// Used as declaredAs<H>(&E::name): valid only where E has a member of that name whose type is
// exactly the member-function pointer type H, noexcept included (of an overloaded name, the one
// with that signature; a base's member counts). Not a static_cast: GCC lets a cast add noexcept.
template <class H> constexpr bool declaredAs(H) noexcept {
    return true;
}

// What the unit calls, on every engine:
//
//     void prepare(double sampleRate, const float* values);        // [main thread]; then reset
//     void reset(const float* values) noexcept;                     // [render thread]
//     Stereo tick(double left, double right, unsigned channels) noexcept;  // one host frame
//     void render(const float* const in[2], float* const out[2], unsigned frames,
//                 unsigned channels) noexcept;   // many frames, tick's results frame by frame
//
// and the frame (a Frame<N>), whose targets the unit sets and whose meters it reads.
template <class E>
concept UnitEngine = std::derived_from<decltype(E::frame), FrameMeters> &&
    requires(E& engine, const float* values) {
    declaredAs<void (E::*)(double, const float*)>(&E::prepare);
    declaredAs<void (E::*)(const float*) noexcept>(&E::reset);
    declaredAs<Stereo (E::*)(double, double, unsigned) noexcept>(&E::tick);
    declaredAs<void (E::*)(const float* const[2], float* const[2], unsigned, unsigned) noexcept>(
        &E::render);
    engine.frame.setTargets(values);
};

// The hooks of one substep, as tickFrame calls them (frame.h):
//
//     void configure() noexcept;                            // the update, when it is due
//     double firstHalf(unsigned channel, double y) noexcept;  // after the input stage
//     void between() noexcept;                              // shared work of both channels
//     double secondHalf(unsigned channel, double y) noexcept; // before the output stage
template <class E>
concept FrameHooks = requires {
    declaredAs<void (E::*)() noexcept>(&E::configure);
    declaredAs<double (E::*)(unsigned, double) noexcept>(&E::firstHalf);
    declaredAs<void (E::*)() noexcept>(&E::between);
    declaredAs<double (E::*)(unsigned, double) noexcept>(&E::secondHalf);
};

// The update period, in substeps, as a constant of whole host frames:
//
//     static constexpr unsigned updatePeriod;   // a multiple of the oversampling
//
// renderStretches ends each stretch where the update is due, always at a frame's first
// substep; it has no way for a period that falls inside a frame.
template <class E>
concept WholeFramePeriod = std::same_as<decltype(E::updatePeriod), const unsigned> &&
                           (E::updatePeriod > 0) &&
                           (E::updatePeriod % oversampling == 0);

// What renderStretches drives.
template <class E>
concept StretchHooks = FrameHooks<E> && WholeFramePeriod<E>;

// Optional with renderStretches: a stretch's hooks in one call, doing for each substep in turn
// exactly what firstHalf, between and secondHalf would (y: left, right per substep, in place).
//
//     void section(double* y, unsigned steps) noexcept;
template <class E>
concept OffersSection = requires {
    declaredAs<void (E::*)(double*, unsigned) noexcept>(&E::section);
};

// The output stages of substep s, for a model section that calls it once per substep in
// order, each when its y is final, beside its own chain of dependent steps.
template <class F> struct WetBeside {
    const F& frame;
    WetFilters& filters;
    const double* y;
    double* z;
    const ShimmerDrive* drive;

    void operator()(unsigned s) const noexcept {
        simd::store(z + 2 * s, frame.wetStep(filters, simd::load(y + 2 * s), drive[s]));
    }
};

// Optional with renderStretches, taking precedence over OffersSection: the section with the
// frame's output stages run beside it, substep by substep, through beside(s).
//
//     template <class Beside> void section(double* y, unsigned steps, Beside&& beside) noexcept;
template <class E>
concept OffersSectionBeside = requires(E& engine, double* y, unsigned steps,
                                       WetBeside<decltype(E::frame)> beside) {
    engine.section(y, steps, beside);
    requires noexcept(engine.section(y, steps, beside));
};

// What renderRecorded drives: the update, what the hooks read of it kept per substep, and the
// hooks taking a kept substep. keepSubstep may take a snapshot, so it need not be const.
//
//     void configure() noexcept;
//     struct Substep;
//     void keepSubstep(Substep& into) noexcept;
//     double firstHalf(const Substep&, unsigned channel, double y) noexcept;
//     void between(const Substep&) noexcept;
//     double secondHalf(const Substep&, unsigned channel, double y) noexcept;
template <class E>
concept RecordedHooks = std::default_initializable<typename E::Substep> &&
    requires(E& engine, typename E::Substep& into) {
    declaredAs<void (E::*)() noexcept>(&E::configure);
    engine.keepSubstep(into);
    requires noexcept(engine.keepSubstep(into));
    declaredAs<double (E::*)(const typename E::Substep&, unsigned, double) noexcept>(&E::firstHalf);
    declaredAs<void (E::*)(const typename E::Substep&) noexcept>(&E::between);
    declaredAs<double (E::*)(const typename E::Substep&, unsigned, double) noexcept>(
        &E::secondHalf);
};

// Optional with renderRecorded: a stretch's hooks in one call, doing for each substep s in
// turn exactly what firstHalf, between and secondHalf would with values[s * stride] (stride 0
// or 1; y: left, right per substep, in place).
//
//     void section(const Substep* values, unsigned stride, double* y, unsigned steps) noexcept;
template <class E>
concept OffersRecordedSection = requires {
    declaredAs<void (E::*)(const typename E::Substep*, unsigned, double*, unsigned) noexcept>(
        &E::section);
};

// Optional with renderRecorded: the engine's update, once the frame is settled (smoothing
// changes nothing), gives the same values at every substep, so a stretch that starts settled
// runs it once.
//
//     static constexpr bool updateHoldsWhenSettled = true;
template <class E>
concept UpdateHoldsWhenSettled =
    std::same_as<decltype(E::updateHoldsWhenSettled), const bool> && E::updateHoldsWhenSettled;

} // namespace classic
