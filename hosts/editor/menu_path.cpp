#include "menu_path.h"

#include <vector>

namespace {

const std::string ellipsis = "\u2026";

// The title with every ellipsis written as three full stops.
std::string spelledOut(const std::string& title) {
    std::string text;
    for (std::size_t i = 0; i < title.size();) {
        if (title.compare(i, ellipsis.size(), ellipsis) == 0) {
            text += "...";
            i += ellipsis.size();
        } else {
            text += title[i++];
        }
    }
    return text;
}

// The item titled exactly so, else the first whose title matches with ellipses spelled out.
std::shared_ptr<NSMenuItem> itemTitled(const NSMenu& menu, const std::string& title) {
    std::shared_ptr<NSMenuItem> alike;
    for (const std::shared_ptr<NSMenuItem>& item : menu.itemArray()) {
        if (item->isSeparatorItem()) {
            continue;
        }
        const std::string own = item->title().stdString();
        if (own == title) {
            return item;
        }
        if (!alike && spelledOut(own) == spelledOut(title)) {
            alike = item;
        }
    }
    return alike;
}

// Where the walk went furthest without finding its item: the menu and the titles that led
// there.
struct Astray {
    const NSMenu* menu = nullptr;
    std::string level; // "" for the top
    std::size_t depth = 0;
};

std::shared_ptr<NSMenuItem> walk(const NSMenu& menu, const std::string& path,
                                 const std::string& level, std::size_t depth, Astray& astray) {
    // Longest title first, so a title that itself holds '/' wins over a split there.
    std::vector<std::size_t> ends{path.size()};
    for (std::size_t i = path.size(); i-- > 0;) {
        if (path[i] == '/') {
            ends.push_back(i);
        }
    }
    for (const std::size_t end : ends) {
        const std::shared_ptr<NSMenuItem> item = itemTitled(menu, path.substr(0, end));
        if (!item) {
            continue;
        }
        if (end == path.size()) {
            return item;
        }
        if (item->submenu()) {
            const std::string title = item->title().stdString();
            if (auto found = walk(*item->submenu(), path.substr(end + 1),
                                  level.empty() ? title : level + "/" + title, depth + 1, astray)) {
                return found;
            }
        }
    }
    if (astray.menu == nullptr || depth > astray.depth) {
        astray = {&menu, level, depth};
    }
    return nullptr;
}

// "Vocals holds "Warm Body", "Air""; the titles as they stand, a submenu marked.
std::string contents(const NSMenu& menu, const std::string& level) {
    std::string text = level.empty() ? "its top level" : level;
    text.append(" holds");
    bool first = true;
    for (const std::shared_ptr<NSMenuItem>& item : menu.itemArray()) {
        if (item->isSeparatorItem()) {
            continue;
        }
        text.append(first ? " \"" : ", \"").append(item->title().stdString()).append("\"");
        if (item->hasSubmenu()) {
            text.append(" \u25b8");
        } else if (!item->isEnabled()) {
            text.append(" (disabled)");
        }
        first = false;
    }
    return text;
}

} // namespace

MenuPathResult menuItemAtPath(const NSMenu& menu, const std::string& path) {
    Astray astray;
    std::shared_ptr<NSMenuItem> item = walk(menu, path, "", 0, astray);
    if (!item) {
        return {nullptr, "the preset menu has no item \"" + path + "\"; " +
                             contents(*astray.menu, astray.level)};
    }
    if (item->submenu()) {
        return {nullptr, "the preset menu's \"" + path + "\" is a submenu; " +
                             contents(*item->submenu(), path)};
    }
    if (!item->isEnabled()) {
        return {nullptr, "the preset menu's \"" + path + "\" is disabled"};
    }
    return {item, ""};
}
