#pragma once
// NSSlider: a horizontal linear slider.
//
// Promises:
// - The value is kept within [minValue, maxValue] (setDoubleValue clamps; a minimum above
//   the maximum pins the value to the minimum). Defaults: 0 to 1, value 0, no tick marks,
//   continuous.
// - Tick marks: n ≥ 2 marks lie at min + i·(max − min)/(n − 1); one mark lies at the middle.
//   With allowsTickMarkValuesOnly, values set by the user (mouse, accessibility) snap to the
//   nearest mark; setDoubleValue from code does not snap.
// - Mouse (horizontal only): the knob's centre travels from minX + 10 to maxX − 10 of the
//   bounds (a knob 20 points wide). A mouse-down on the knob changes nothing; one on the track
//   beside it moves the knob's centre there. A drag then moves the value by the mouse's travel
//   from the value it had at the mouse-down (the knob keeps its place under the pointer, also
//   after the pointer went past an end); an event where the mouse has not moved across
//   changes nothing. A continuous slider sends its action on every change (so a click on the
//   knob sends none), else once on mouse-up.
// - accessibilityRole is NSAccessibilitySliderRole; accessibilityValue the value as a number;
//   setAccessibilityValue with a finite number sets the value (snapped) and sends the action.

#include <AppKit/NSControl.h>

class APPKIT_EXPORT NSSlider : public NSControl {
public:
    NSSlider();
    explicit NSSlider(NSRect frame);
    ~NSSlider() override;

    double minValue() const { return min_; }
    void setMinValue(double value);
    double maxValue() const { return max_; }
    void setMaxValue(double value);
    NSInteger numberOfTickMarks() const { return ticks_; }
    void setNumberOfTickMarks(NSInteger count);
    bool allowsTickMarkValuesOnly() const { return tickValuesOnly_; }
    void setAllowsTickMarkValuesOnly(bool flag) { tickValuesOnly_ = flag; }
    double tickMarkValueAtIndex(NSInteger index) const;
    double closestTickMarkValueToValue(double value) const;

    double doubleValue() const override;
    void setDoubleValue(double value) override;

    void mouseDown(NSEvent* event) override;
    void mouseDragged(NSEvent* event) override;
    void mouseUp(NSEvent* event) override;
    void drawRect(NSRect dirtyRect) override;

    NSAccessibilityRole accessibilityRole() const override;
    NSHandle accessibilityValue() const override;
    void setAccessibilityValue(const NSHandle& value) override;

    static constexpr CGFloat kKnobWidth = 20;

private:
    CGFloat travel() const;     // of the knob's centre, in points
    CGFloat knobCentre() const; // x in the bounds
    double valueAt(NSPoint pointInView) const;
    void userSet(double value);
    void track(NSEvent* event);
    double min_ = 0, max_ = 1, value_ = 0;
    NSInteger ticks_ = 0;
    bool tickValuesOnly_ = false;
    bool tracking_ = false;
    double grabValue_ = 0; // the value the drag starts from
    CGFloat grabX_ = 0;    // the mouse-down's x in the bounds
    CGFloat lastX_ = 0;    // the x of the last mouse event tracked
};
