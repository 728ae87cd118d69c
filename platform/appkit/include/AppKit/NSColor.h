#pragma once
// NSColor: an RGBA colour value (components 0 to 1, one RGB colour space).
//
// Promises:
// - set() sets both the fill and the stroke colour of the current graphics context;
//   setFill()/setStroke() one of them. Without a current context they do nothing.
// - colorWithRed, colorWithSRGBRed, colorWithCalibratedRed and colorWithDeviceRed are the same
//   colour (the stand-in has one colour space).
// - A default-constructed colour is opaque black.
// - The system colours (windowBackgroundColor, textColor, textBackgroundColor, controlColor)
//   are the platform's dynamic colours: their value depends on the current drawing appearance
//   (<AppKit/NSAppearance.h>) at the time they are used (set, drawn with, read), light or
//   dark; colorWithAlphaComponent keeps them dynamic.

#include <AppKit/AppKitDefines.h>
#include <CoreGraphics/CGColor.h>

class APPKIT_EXPORT NSColor {
public:
    NSColor() = default;
    explicit NSColor(CGRGBAColor rgba) : rgba_(rgba) {}

    static NSColor colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static NSColor colorWithSRGBRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static NSColor colorWithCalibratedRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static NSColor colorWithDeviceRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static NSColor colorWithWhite(CGFloat white, CGFloat alpha);
    static NSColor blackColor();
    static NSColor whiteColor();
    static NSColor grayColor();
    static NSColor clearColor();
    static NSColor redColor();
    // Light / dark values.
    static NSColor windowBackgroundColor(); // white 0.93 / 0.196
    static NSColor textColor();             // black / white
    static NSColor textBackgroundColor();   // white / 0.118
    static NSColor controlColor();          // white 0.85 / 0.33

    CGFloat redComponent() const { return rgba().red; }
    CGFloat greenComponent() const { return rgba().green; }
    CGFloat blueComponent() const { return rgba().blue; }
    CGFloat alphaComponent() const { return rgba().alpha; }
    NSColor colorWithAlphaComponent(CGFloat alpha) const;
    CGRGBAColor rgba() const; // stand-in extension: the value in the current appearance

    void set() const;
    void setFill() const;
    void setStroke() const;

    friend bool operator==(const NSColor&, const NSColor&) = default;

private:
    enum class System : unsigned char { none, windowBackground, text, textBackground, control };
    NSColor(System system, CGRGBAColor light) : rgba_(light), system_(system) {}
    CGRGBAColor rgba_; // a system colour keeps its light value here, and its alpha
    System system_ = System::none;
};
