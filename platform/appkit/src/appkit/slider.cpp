// NSSlider: a horizontal slider with tick marks.

#include <AppKit/NSBezierPath.h>
#include <AppKit/NSColor.h>
#include <AppKit/NSSlider.h>
#include <Foundation/NSValue.h>

#include "control_palette.h"

#include <algorithm>
#include <cmath>

NSSlider::NSSlider() {
    setContinuous(true);
}
NSSlider::NSSlider(NSRect frame) : NSControl(frame) {
    setContinuous(true);
}
NSSlider::~NSSlider() = default;

void NSSlider::setMinValue(double value) {
    min_ = value;
    setDoubleValue(value_);
}

void NSSlider::setMaxValue(double value) {
    max_ = value;
    setDoubleValue(value_);
}

void NSSlider::setNumberOfTickMarks(NSInteger count) {
    ticks_ = std::max<NSInteger>(0, count);
    setNeedsDisplay(true);
}

double NSSlider::tickMarkValueAtIndex(NSInteger index) const {
    if (ticks_ <= 0 || index < 0 || index >= ticks_) {
        return min_;
    }
    if (ticks_ == 1) {
        return (min_ + max_) / 2;
    }
    return min_ + double(index) * (max_ - min_) / double(ticks_ - 1);
}

double NSSlider::closestTickMarkValueToValue(double value) const {
    if (ticks_ <= 0) {
        return value;
    }
    if (ticks_ == 1 || max_ <= min_) {
        return tickMarkValueAtIndex(0);
    }
    const double step = (max_ - min_) / double(ticks_ - 1);
    const double index = std::clamp(std::round((value - min_) / step), 0.0, double(ticks_ - 1));
    return tickMarkValueAtIndex(static_cast<NSInteger>(index));
}

double NSSlider::doubleValue() const {
    return value_;
}

void NSSlider::setDoubleValue(double value) {
    if (std::isnan(value)) {
        value = min_;
    }
    value_ = max_ >= min_ ? std::clamp(value, min_, max_) : min_;
    setNeedsDisplay(true);
}

CGFloat NSSlider::travel() const {
    return bounds().size.width - kKnobWidth;
}

CGFloat NSSlider::knobCentre() const {
    const CGFloat left = bounds().origin.x + kKnobWidth / 2;
    return max_ > min_ ? left + (value_ - min_) / (max_ - min_) * travel() : left;
}

double NSSlider::valueAt(NSPoint p) const {
    if (travel() <= 0) {
        return min_;
    }
    const double t = std::clamp((p.x - (bounds().origin.x + kKnobWidth / 2)) / travel(), 0.0, 1.0);
    return min_ + t * (max_ - min_);
}

void NSSlider::userSet(double value) {
    const double before = value_;
    setDoubleValue(tickValuesOnly_ ? closestTickMarkValueToValue(value) : value);
    if (isContinuous() && value_ != before) {
        sendAction(action(), nullptr);
    }
}

void NSSlider::mouseDown(NSEvent* event) {
    const NSPoint p = convertPointFromView(event->locationInWindow(), nullptr);
    tracking_ = true;
    // Grabbing the knob changes nothing; a click on the track brings the knob's centre there.
    // Either way the drag then carries the value from where it is.
    if (std::abs(p.x - knobCentre()) > kKnobWidth / 2) {
        userSet(valueAt(p));
    }
    grabValue_ = value_;
    grabX_ = lastX_ = p.x;
}

void NSSlider::track(NSEvent* event) {
    const NSPoint p = convertPointFromView(event->locationInWindow(), nullptr);
    // Only a move changes the value: one the program set between the tick marks stays until
    // then, and one it set since the last move (as a poll does) stays until the next.
    if (p.x == lastX_ || travel() <= 0) {
        return;
    }
    lastX_ = p.x;
    userSet(grabValue_ + (p.x - grabX_) / travel() * (max_ - min_));
}

void NSSlider::mouseDragged(NSEvent* event) {
    if (tracking_) {
        track(event);
    }
}

void NSSlider::mouseUp(NSEvent* event) {
    if (!tracking_) {
        return;
    }
    track(event);
    tracking_ = false;
    if (!isContinuous()) {
        sendAction(action(), nullptr);
    }
}

void NSSlider::drawRect(NSRect) {
    const NSRect b = bounds();
    const CGFloat mid = NSMidY(b);
    const CGFloat left = b.origin.x + kKnobWidth / 2, right = NSMaxX(b) - kKnobWidth / 2;
    const appkit::ControlPalette& palette = appkit::controlPalette();
    palette.track.setFill();
    NSBezierPath::bezierPathWithRoundedRect(
        NSMakeRect(left, mid - 2, std::max(0.0, right - left), 4), 2, 2)
        .fill();
    if (ticks_ > 0) {
        palette.tickMark.setStroke();
        for (NSInteger i = 0; i < ticks_; ++i) {
            const double v = tickMarkValueAtIndex(i);
            const CGFloat x =
                max_ > min_ ? left + (v - min_) / (max_ - min_) * (right - left) : left;
            NSBezierPath tick;
            tick.moveToPoint({x, isFlipped() ? mid + 5 : mid - 5});
            tick.lineToPoint({x, isFlipped() ? mid + 9 : mid - 9});
            tick.stroke();
        }
    }
    const double t = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    const CGFloat x = left + t * (right - left);
    const CGFloat r = std::min(kKnobWidth / 2, b.size.height / 2);
    palette.knob.setFill();
    const NSBezierPath knob =
        NSBezierPath::bezierPathWithOvalInRect(NSMakeRect(x - r, mid - r, 2 * r, 2 * r));
    knob.fill();
    palette.knobOutline.setStroke();
    knob.stroke();
}

NSAccessibilityRole NSSlider::accessibilityRole() const {
    return NSAccessibilitySliderRole;
}

NSHandle NSSlider::accessibilityValue() const {
    return NSNumber::numberWithDouble(value_);
}

void NSSlider::setAccessibilityValue(const NSHandle& value) {
    const NSNumber number = NSNumber::cast(value);
    if (!number || !std::isfinite(number.doubleValue())) {
        return;
    }
    setDoubleValue(tickValuesOnly_ ? closestTickMarkValueToValue(number.doubleValue())
                                   : number.doubleValue());
    sendAction(action(), nullptr);
}
