#include "control_list.h"

#include "text_table.h"

#include <AppKit/AppKit.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>

namespace {

NSButton* buttonTitled(NSView& view, const char* title) {
    for (const std::shared_ptr<NSView>& subview : view.subviews()) {
        if (auto* button = dynamic_cast<NSButton*>(subview.get());
            button != nullptr && button->title().stdString() == title) {
            return button;
        }
    }
    return nullptr;
}

std::string kindOf(const NSControl& control) {
    if (dynamic_cast<const NSPopUpButton*>(&control) != nullptr) {
        return "pop-up";
    }
    if (dynamic_cast<const NSButton*>(&control) != nullptr) {
        return "button";
    }
    if (dynamic_cast<const NSSlider*>(&control) != nullptr) {
        return "slider";
    }
    // The faceplate's knobs are controls of the editor's own that speak as sliders.
    return control.accessibilityRole() == NSAccessibilitySliderRole ? "dial" : "control";
}

// A button by what the faceplate prints on it (its title, without what follows a middle dot:
// "PRESETS", not the preset's name), its accessibility label beside it where that says more
// ("? (Context help)"); any other control by its label, the parameter's name for a dial or a
// slider.
std::string nameOf(const NSControl& control) {
    const std::string label = control.accessibilityLabel().stdString();
    const auto* button = dynamic_cast<const NSButton*>(&control);
    if (button == nullptr || dynamic_cast<const NSPopUpButton*>(&control) != nullptr) {
        return label;
    }
    const std::string title = button->title().stdString();
    const std::string printed = title.substr(0, title.find(" \u00b7 "));
    if (printed.empty() || label.empty() || label == printed) {
        return printed.empty() ? label : printed;
    }
    return printed + " (" + label + ")";
}

// Where a click lands on the control: its centre, unless the window gives the centre to
// another (a selector ring lets clicks through its middle to the dial inside); then the middle
// of the nearest stretch of its frame, left, up, right or down from the centre, that the
// window gives to it. None for a hidden control.
std::optional<NSPoint> clickPoint(EditorInput& input, NSControl& control) {
    const std::shared_ptr<NSView>& content = input.window().contentView();
    const auto takes = [&](NSPoint point) {
        return content->hitTest(input.toWindow(point.x, point.y)) == &control;
    };
    const NSRect frame = control.frame();
    const NSPoint centre{frame.origin.x + frame.size.width / 2,
                         frame.origin.y + frame.size.height / 2};
    if (takes(centre)) {
        return centre;
    }
    constexpr double step = 0.5;
    const NSPoint directions[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (const NSPoint d : directions) {
        const double reach = (d.x != 0 ? frame.size.width : frame.size.height) / 2;
        std::optional<double> first;
        double last = 0;
        for (double r = step; r < reach; r += step) {
            if (takes({centre.x + d.x * r, centre.y + d.y * r})) {
                first = first.value_or(r);
                last = r;
            } else if (first) {
                break;
            }
        }
        if (first) {
            const double r = (*first + last) / 2;
            return NSPoint{centre.x + d.x * r, centre.y + d.y * r};
        }
    }
    return std::nullopt;
}

std::string pointText(NSPoint point) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f,%.1f", point.x, point.y);
    return text;
}

} // namespace

std::vector<ListedControl> listControls(EditorInput& input) {
    struct Seen {
        NSControl* control;
        std::optional<NSPoint> off; // where it is clicked without DETAIL
        std::optional<NSPoint> on;  // and with
    };
    std::vector<Seen> seen;
    for (const std::shared_ptr<NSView>& subview : input.view().subviews()) {
        if (auto* control = dynamic_cast<NSControl*>(subview.get())) {
            seen.push_back({control, clickPoint(input, *control), std::nullopt});
        }
    }
    if (NSButton* detail = buttonTitled(input.view(), "DETAIL")) {
        detail->performClick(nullptr);
        for (Seen& s : seen) {
            s.on = clickPoint(input, *s.control);
        }
        detail->performClick(nullptr);
    } else {
        for (Seen& s : seen) {
            s.on = s.off;
        }
    }

    std::vector<ListedControl> listed;
    for (const Seen& s : seen) {
        if (s.off || s.on) {
            listed.push_back({nameOf(*s.control), kindOf(*s.control), s.off ? *s.off : *s.on,
                              s.off && s.on ? "always"
                              : s.off       ? "DETAIL off"
                                            : "DETAIL on"});
        }
    }
    // As the eye reads the faceplate, in each mode and kind: row by row (to the whole
    // point), left to right.
    const auto rank = [](const ListedControl& c) {
        const auto index = [](const char* const* names, std::size_t count,
                              const std::string& name) {
            return std::find(names, names + count, name) - names;
        };
        static const char* const modes[] = {"always", "DETAIL off", "DETAIL on"};
        static const char* const kinds[] = {"button", "dial", "slider", "pop-up", "control"};
        return std::make_tuple(index(modes, 3, c.shown), index(kinds, 5, c.kind),
                               std::round(c.point.y), c.point.x);
    };
    std::stable_sort(
        listed.begin(), listed.end(),
        [&](const ListedControl& a, const ListedControl& b) { return rank(a) < rank(b); });
    return listed;
}

std::string controlListing(const std::string& product, const std::vector<ListedControl>& controls) {
    kelvohost::TextTable table;
    table.addColumn("CONTROL");
    table.addColumn("KIND");
    table.addColumn("X,Y");
    table.addColumn("SHOWN");
    for (const ListedControl& control : controls) {
        table.addRow({control.name, control.kind, pointText(control.point), control.shown});
    }
    return product + "'s controls: where a click lands on each, in view points of the faceplate\n" +
           "at 100 % (--click X,Y). SHOWN says whether DETAIL hides it or shows it "
           "(--detail).\n\n" +
           table.render();
}
