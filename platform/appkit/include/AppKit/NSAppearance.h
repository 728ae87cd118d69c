#pragma once
// NSAppearance: a named appearance, light (Aqua) or dark (DarkAqua).
//
// Promises:
// - appearanceNamed gives one shared object per name; nullptr for an unknown name.
// - A view's effective appearance is its own, else its superview's, else its window's, else
//   the application's (Aqua, the system's setting here) (NSView, NSWindow, NSApplication).
// - While a view draws (its drawRect, through the drawing machinery) the current drawing
//   appearance is the view's effective appearance; while a window draws its background, the
//   window's; otherwise the application's. The stand-in's controls draw in it, and the
//   system colours (NSColor windowBackgroundColor, textColor, textBackgroundColor,
//   controlColor) take the value it gives them when they are used.
// - [main thread] (the current drawing appearance is per thread)

#include <AppKit/AppKitDefines.h>
#include <Foundation/NSObject.h>
#include <Foundation/NSString.h>

typedef NSString NSAppearanceName;
APPKIT_EXPORT extern const NSAppearanceName NSAppearanceNameAqua;
APPKIT_EXPORT extern const NSAppearanceName NSAppearanceNameDarkAqua;

class APPKIT_EXPORT NSAppearance : public NSObject {
public:
    // One shared object per name; nullptr for an unknown name.
    static std::shared_ptr<NSAppearance> appearanceNamed(const NSAppearanceName& name);
    static std::shared_ptr<NSAppearance> currentDrawingAppearance();
    const NSAppearanceName& name() const { return name_; }
    // Stand-in extension: light lettering on dark surfaces (DarkAqua).
    bool isDark() const { return dark_; }
    explicit NSAppearance(NSAppearanceName name);

private:
    NSAppearanceName name_;
    bool dark_;
};
