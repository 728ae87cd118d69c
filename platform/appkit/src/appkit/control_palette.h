#pragma once
// The colours the stand-in's own controls draw with, light and dark: as on the platform, a
// control looks as the appearance it draws in (its view's effective appearance) asks.

#include <AppKit/NSColor.h>

namespace appkit {

struct ControlPalette {
    // Push buttons: the bezel's gradient at rest, pressed and on; its outline and title.
    NSColor buttonTop, buttonBottom, pressedTop, pressedBottom, onTop, onBottom;
    NSColor buttonOutline, buttonTitle, disabledTitle;
    // Sliders.
    NSColor track, tickMark, knob, knobOutline;
    // Pop-up buttons.
    NSColor popUpFace, popUpPressed, popUpOutline, popUpTitle;
    // Scrollers and the border of a bezeled text field.
    NSColor scrollerTrack, scrollerKnob, fieldBorder;
};

// The palette of the current drawing appearance. [main thread]
const ControlPalette& controlPalette();

} // namespace appkit
