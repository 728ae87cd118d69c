// Appearances, the appearance drawing happens in, and accessibility role names.

#include <AppKit/NSAccessibility.h>
#include <AppKit/NSAppearance.h>
#include <AppKit/NSApplication.h>

#include "drawing_internal.h"

const NSAppearanceName NSAppearanceNameAqua = "NSAppearanceNameAqua";
const NSAppearanceName NSAppearanceNameDarkAqua = "NSAppearanceNameDarkAqua";

const NSAccessibilityRole NSAccessibilityUnknownRole = "AXUnknown";
const NSAccessibilityRole NSAccessibilityGroupRole = "AXGroup";
const NSAccessibilityRole NSAccessibilityButtonRole = "AXButton";
const NSAccessibilityRole NSAccessibilitySliderRole = "AXSlider";
const NSAccessibilityRole NSAccessibilityPopUpButtonRole = "AXPopUpButton";
const NSAccessibilityRole NSAccessibilityStaticTextRole = "AXStaticText";
const NSAccessibilityRole NSAccessibilityTextAreaRole = "AXTextArea";
const NSAccessibilityRole NSAccessibilityScrollAreaRole = "AXScrollArea";

namespace {

// The appearance the current thread draws in; empty outside drawing.
thread_local std::shared_ptr<NSAppearance> drawing;

} // namespace

NSAppearance::NSAppearance(NSAppearanceName name)
    : name_(std::move(name)), dark_(name_ == NSAppearanceNameDarkAqua) {}

std::shared_ptr<NSAppearance> NSAppearance::appearanceNamed(const NSAppearanceName& name) {
    static const auto aqua = std::make_shared<NSAppearance>(NSAppearanceNameAqua);
    static const auto dark = std::make_shared<NSAppearance>(NSAppearanceNameDarkAqua);
    if (name == NSAppearanceNameAqua) {
        return aqua;
    }
    if (name == NSAppearanceNameDarkAqua) {
        return dark;
    }
    return nullptr;
}

std::shared_ptr<NSAppearance> NSAppearance::currentDrawingAppearance() {
    return drawing ? drawing : NSApplication::sharedApplication()->effectiveAppearance();
}

namespace appkit {

const NSAppearance& drawingAppearance() {
    return drawing ? *drawing : *NSApplication::sharedApplication()->effectiveAppearance();
}

DrawingAppearanceScope::DrawingAppearanceScope(const std::shared_ptr<NSAppearance>& appearance)
    : previous_(std::move(drawing)) {
    drawing = appearance;
}

DrawingAppearanceScope::~DrawingAppearanceScope() {
    drawing = std::move(previous_);
}

} // namespace appkit
