// Colours and shadows.

#include <AppKit/NSColor.h>
#include <AppKit/NSShadow.h>

#include "drawing_internal.h"

NSColor NSColor::colorWithRed(CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    return NSColor(CGRGBAColor{r, g, b, a});
}
NSColor NSColor::colorWithSRGBRed(CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    return colorWithRed(r, g, b, a);
}
NSColor NSColor::colorWithCalibratedRed(CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    return colorWithRed(r, g, b, a);
}
NSColor NSColor::colorWithDeviceRed(CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    return colorWithRed(r, g, b, a);
}
NSColor NSColor::colorWithWhite(CGFloat w, CGFloat a) {
    return colorWithRed(w, w, w, a);
}
NSColor NSColor::blackColor() {
    return colorWithWhite(0, 1);
}
NSColor NSColor::whiteColor() {
    return colorWithWhite(1, 1);
}
NSColor NSColor::grayColor() {
    return colorWithWhite(0.5, 1);
}
NSColor NSColor::clearColor() {
    return colorWithWhite(0, 0);
}
NSColor NSColor::redColor() {
    return colorWithRed(1, 0, 0, 1);
}
NSColor NSColor::windowBackgroundColor() {
    return NSColor(System::windowBackground, {0.93, 0.93, 0.93, 1});
}
NSColor NSColor::textColor() {
    return NSColor(System::text, {0, 0, 0, 1});
}
NSColor NSColor::textBackgroundColor() {
    return NSColor(System::textBackground, {1, 1, 1, 1});
}
NSColor NSColor::controlColor() {
    return NSColor(System::control, {0.85, 0.85, 0.85, 1});
}

CGRGBAColor NSColor::rgba() const {
    if (system_ == System::none || !appkit::drawingAppearance().isDark()) {
        return rgba_;
    }
    CGFloat white = 0;
    switch (system_) {
    case System::windowBackground:
        white = 0.196;
        break;
    case System::text:
        white = 1;
        break;
    case System::textBackground:
        white = 0.118;
        break;
    case System::control:
        white = 0.33;
        break;
    case System::none:
        break;
    }
    return {white, white, white, rgba_.alpha};
}

NSColor NSColor::colorWithAlphaComponent(CGFloat alpha) const {
    NSColor c = *this;
    c.rgba_.alpha = alpha;
    return c;
}

void NSColor::set() const {
    setFill();
    setStroke();
}

void NSColor::setFill() const {
    CGContextSetFillRGBA(appkit::currentCGContext(), rgba());
}

void NSColor::setStroke() const {
    CGContextSetStrokeRGBA(appkit::currentCGContext(), rgba());
}

NSShadow::NSShadow() : color_(NSColor::colorWithWhite(0, 1.0 / 3.0)) {}

void NSShadow::set() const {
    CGContextSetShadowRGBA(appkit::currentCGContext(), offset_, blur_, color_.rgba());
}
