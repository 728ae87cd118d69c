// Appearances: the effective appearance a view inherits, and the stand-in's controls and the
// system colours drawn in it, light or dark.

#include <AppKit/AppKit.h>

#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::shared_ptr<NSAppearance> aqua() {
    return NSAppearance::appearanceNamed(NSAppearanceNameAqua);
}
std::shared_ptr<NSAppearance> darkAqua() {
    return NSAppearance::appearanceNamed(NSAppearanceNameDarkAqua);
}

double luminance(CGRGBAColor c) {
    return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
}

TEST(Appearance, ViewsInheritFromAncestorsThenTheWindowThenTheApplication) {
    NSWindow window(NSMakeRect(0, 0, 200, 100), 11, NSBackingStoreBuffered, false);
    auto group = std::make_shared<NSView>(NSMakeRect(0, 0, 200, 100));
    auto control = std::make_shared<NSView>(NSMakeRect(10, 10, 50, 20));
    group->addSubview(control);
    EXPECT_EQ(control->effectiveAppearance(), aqua()); // the system's

    NSApplication::sharedApplication()->setAppearance(darkAqua());
    EXPECT_EQ(control->effectiveAppearance(), darkAqua());
    NSApplication::sharedApplication()->setAppearance(nullptr);

    window.contentView()->addSubview(group);
    window.setAppearance(darkAqua());
    EXPECT_EQ(control->effectiveAppearance(), darkAqua());
    group->setAppearance(aqua());
    EXPECT_EQ(control->effectiveAppearance(), aqua());
    control->setAppearance(darkAqua());
    EXPECT_EQ(control->effectiveAppearance(), darkAqua());
    EXPECT_EQ(control->appearance(), darkAqua());
    EXPECT_EQ(group->appearance(), aqua());

    control->setAppearance(nullptr);
    group->removeFromSuperview();
    EXPECT_EQ(control->effectiveAppearance(), aqua()); // its group's still
    group->setAppearance(nullptr);
    EXPECT_EQ(control->effectiveAppearance(), aqua()); // out of the window: the system's
}

// Records what the drawing machinery hands a view while it draws.
class Probe : public NSView {
public:
    using NSView::NSView;
    void drawRect(NSRect) override {
        drawnIn = NSAppearance::currentDrawingAppearance();
        text = NSColor::textColor().rgba();
    }
    std::shared_ptr<NSAppearance> drawnIn;
    CGRGBAColor text{};
};

TEST(Appearance, ViewsDrawInTheirEffectiveAppearanceAndSystemColoursFollowIt) {
    auto window =
        std::make_shared<NSWindow>(NSMakeRect(0, 0, 200, 100), 11, NSBackingStoreBuffered, false);
    window->setBackingScaleFactor(1);
    auto dark = std::make_shared<NSView>(NSMakeRect(0, 0, 100, 100));
    dark->setAppearance(darkAqua());
    auto inDark = std::make_shared<Probe>(NSMakeRect(10, 10, 20, 20));
    auto inLight = std::make_shared<Probe>(NSMakeRect(110, 10, 20, 20));
    dark->addSubview(inDark);
    window->contentView()->addSubview(dark);
    window->contentView()->addSubview(inLight);
    window->display();
    EXPECT_EQ(inDark->drawnIn, darkAqua());
    EXPECT_EQ(luminance(inDark->text), 1);
    EXPECT_EQ(inLight->drawnIn, aqua());
    EXPECT_EQ(luminance(inLight->text), 0);
    // Outside drawing: the application's.
    EXPECT_EQ(NSAppearance::currentDrawingAppearance(), aqua());
    EXPECT_EQ(luminance(NSColor::textColor().rgba()), 0);

    // The window's background is drawn in the window's appearance.
    const double light = luminance(window->backingImageRep()->colorAtX(150, 90));
    window->setAppearance(darkAqua());
    window->display();
    EXPECT_GT(light, 0.8);
    EXPECT_LT(luminance(window->backingImageRep()->colorAtX(150, 90)), 0.3);
}

// Each stand-in control drawn in a light and in a dark view: its face (sampled where no
// lettering lies) is lighter than `split` in the one and darker in the other; lettering is
// dark on light and light on dark. The slider's knob stays light in the dark, only dimmer, as
// the platform's does.
TEST(Appearance, StandInControlsDrawInTheirViewsAppearance) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<NSView>()> make; // a control at (10, 10, 150, 24)
        NSPoint face;                                  // window points, y up
        double split;
        bool lettering;
    };
    const NSRect frame = NSMakeRect(10, 10, 150, 24);
    const Case cases[] = {
        {"pop-up button",
         [&] {
             auto popUp = std::make_shared<NSPopUpButton>(frame, false);
             popUp->addItemsWithTitles({"UI 75%", "UI 85%", "UI 100%"});
             popUp->selectItemAtIndex(2);
             return popUp;
         },
         {120, 22},
         0.6,
         true},
        {"push button",
         [&] {
             auto button = std::make_shared<NSButton>(frame);
             button->setTitle("OK");
             return button;
         },
         {30, 22},
         0.6,
         true},
        {"text field",
         [&] {
             auto field = std::make_shared<NSTextField>(frame);
             field->setStringValue("Text");
             return field;
         },
         {120, 22},
         0.6,
         true},
        {"slider",
         [&] {
             auto slider = std::make_shared<NSSlider>(frame);
             slider->setDoubleValue(0.5); // the knob's centre at x 85
             return slider;
         },
         {85, 22},
         0.86,
         false},
    };
    for (const Case& c : cases) {
        double face[2] = {0, 0}, brightest[2] = {0, 0}, darkest[2] = {1, 1};
        int i = 0;
        for (const auto& appearance : {aqua(), darkAqua()}) {
            auto window = std::make_shared<NSWindow>(NSMakeRect(0, 0, 170, 44), 11,
                                                     NSBackingStoreBuffered, false);
            window->setBackingScaleFactor(1);
            auto view = std::make_shared<NSView>(NSMakeRect(0, 0, 170, 44));
            view->setAppearance(appearance);
            view->addSubview(c.make());
            window->contentView()->addSubview(view);
            window->display();
            const auto& rep = *window->backingImageRep();
            face[i] = luminance(rep.colorAtX(NSInteger(c.face.x), NSInteger(44 - c.face.y)));
            for (NSInteger y = 14; y < 30; ++y) {
                for (NSInteger x = 14; x < 156; ++x) {
                    brightest[i] = std::max(brightest[i], luminance(rep.colorAtX(x, y)));
                    darkest[i] = std::min(darkest[i], luminance(rep.colorAtX(x, y)));
                }
            }
            ++i;
        }
        EXPECT_GT(face[0], c.split) << c.name << " in Aqua";
        EXPECT_LT(face[1], c.split) << c.name << " in DarkAqua";
        if (c.lettering) {
            EXPECT_LT(darkest[0], 0.2) << c.name << ": dark lettering in Aqua";
            EXPECT_GT(brightest[1], 0.8) << c.name << ": light lettering in DarkAqua";
        }
    }
}

} // namespace
