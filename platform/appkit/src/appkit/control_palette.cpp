// The stand-in controls' colours in the light and the dark appearance.

#include "control_palette.h"

#include "drawing_internal.h"

namespace appkit {

namespace {

NSColor white(CGFloat w) {
    return NSColor::colorWithWhite(w, 1);
}

ControlPalette light() {
    ControlPalette p;
    p.buttonTop = white(0.97);
    p.buttonBottom = white(0.84);
    p.pressedTop = white(0.62);
    p.pressedBottom = white(0.5);
    p.onTop = NSColor::colorWithRed(0.45, 0.62, 0.9, 1);
    p.onBottom = NSColor::colorWithRed(0.25, 0.45, 0.8, 1);
    p.buttonOutline = white(0.45);
    p.buttonTitle = white(0);
    p.disabledTitle = white(0.5);
    p.track = white(0.35);
    p.tickMark = white(0.55);
    p.knob = white(0.92);
    p.knobOutline = white(0.3);
    p.popUpFace = white(0.95);
    p.popUpPressed = white(0.7);
    p.popUpOutline = white(0.45);
    p.popUpTitle = white(0);
    p.scrollerTrack = white(0.96);
    p.scrollerKnob = white(0.6);
    p.fieldBorder = white(0.6);
    return p;
}

// Grey faces a little lighter than a dark window, light lettering, dark outlines.
ControlPalette dark() {
    ControlPalette p;
    p.buttonTop = white(0.42);
    p.buttonBottom = white(0.35);
    p.pressedTop = white(0.56);
    p.pressedBottom = white(0.48);
    p.onTop = NSColor::colorWithRed(0.3, 0.5, 0.88, 1);
    p.onBottom = NSColor::colorWithRed(0.16, 0.36, 0.74, 1);
    p.buttonOutline = white(0.16);
    p.buttonTitle = white(0.9);
    p.disabledTitle = white(0.45);
    p.track = white(0.4);
    p.tickMark = white(0.5);
    p.knob = white(0.8);
    p.knobOutline = white(0.12);
    p.popUpFace = white(0.36);
    p.popUpPressed = white(0.5);
    p.popUpOutline = white(0.16);
    p.popUpTitle = white(0.9);
    p.scrollerTrack = white(0.16);
    p.scrollerKnob = white(0.45);
    p.fieldBorder = white(0.35);
    return p;
}

} // namespace

const ControlPalette& controlPalette() {
    static const ControlPalette lightPalette = light();
    static const ControlPalette darkPalette = dark();
    return drawingAppearance().isDark() ? darkPalette : lightPalette;
}

} // namespace appkit
