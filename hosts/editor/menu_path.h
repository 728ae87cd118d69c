#pragma once
// A menu item named by its title path, as --preset-menu gives it ("Vocals/Warm Body"): each
// title through the submenus, a title that itself holds '/' matched whole where it exists, and
// three full stops standing for the ellipsis the menu's titles use ("Save Preset..." is "Save
// Preset…"). A path that leads to no item that can be chosen is refused with the items that
// the menu holds where the path went astray.

#include <AppKit/NSMenu.h>

#include <memory>
#include <string>

struct MenuPathResult {
    std::shared_ptr<NSMenuItem> item; // null when the path chooses nothing
    std::string refusal;              // then: one line saying why, and what there is
};

// [main thread]
MenuPathResult menuItemAtPath(const NSMenu& menu, const std::string& path);
