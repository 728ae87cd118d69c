// A --preset-menu path through a menu as the preset menu builds it: titles through submenus,
// a title that holds '/', three full stops for an ellipsis, and a path that chooses nothing
// refused with what the menu holds where it went astray, in the menu's own titles.

#include "menu_path.h"

#include <gtest/gtest.h>

namespace {

class MenuPath : public ::testing::Test {
protected:
    void SetUp() override {
        vocals_ = submenu(*menu_, "Vocals");
        vocals_->addItemWithTitle("Warm Body", SEL{}, "");
        vocals_->addItemWithTitle("Soft Air", SEL{}, "");
        menu_->addItem(NSMenuItem::separatorItem());
        const std::shared_ptr<NSMenu> user = submenu(*menu_, "User Presets");
        user->addItemWithTitle("Live/Loud", SEL{}, "");
        submenu(*user, "Live")->addItemWithTitle("Quiet", SEL{}, "");
        user->addItemWithTitle("Take...", SEL{}, "");
        user->addItemWithTitle("Take\u2026", SEL{}, "");
        user->addItemWithTitle("Old", SEL{}, "")->setEnabled(false);
        menu_->addItemWithTitle("Save Preset\u2026", SEL{}, "");
        menu_->addItemWithTitle("Open Preset\u2026", SEL{}, "");
    }

    static std::shared_ptr<NSMenu> submenu(NSMenu& menu, const char* title) {
        auto sub = std::make_shared<NSMenu>(title);
        auto holder = std::make_shared<NSMenuItem>(title, SEL{}, "");
        holder->setSubmenu(sub);
        menu.addItem(holder);
        return sub;
    }

    std::string chosen(const std::string& path) const {
        const MenuPathResult result = menuItemAtPath(*menu_, path);
        EXPECT_EQ(result.item == nullptr, !result.refusal.empty()) << path;
        return result.item ? result.item->title().stdString() : "";
    }
    std::string refusal(const std::string& path) const {
        return menuItemAtPath(*menu_, path).refusal;
    }

    std::shared_ptr<NSMenu> menu_ = std::make_shared<NSMenu>("Presets");
    std::shared_ptr<NSMenu> vocals_;
};

TEST_F(MenuPath, ChoosesByTitlesWithThreeFullStopsForAnEllipsis) {
    EXPECT_EQ(chosen("Vocals/Soft Air"), "Soft Air");
    EXPECT_EQ(chosen("Save Preset\u2026"), "Save Preset\u2026");
    EXPECT_EQ(chosen("Save Preset..."), "Save Preset\u2026");
    EXPECT_EQ(chosen("Open Preset..."), "Open Preset\u2026");
    // A title's own spelling wins where both stand.
    EXPECT_EQ(chosen("User Presets/Take..."), "Take...");
    EXPECT_EQ(chosen("User Presets/Take\u2026"), "Take\u2026");
    // The whole title first, then the folder of that name.
    EXPECT_EQ(chosen("User Presets/Live/Loud"), "Live/Loud");
    EXPECT_EQ(chosen("User Presets/Live/Quiet"), "Quiet");
}

TEST_F(MenuPath, RefusesWithWhatTheLevelHolds) {
    const std::string top = "its top level holds \"Vocals\" \u25b8, \"User Presets\" \u25b8, "
                            "\"Save Preset\u2026\", \"Open Preset\u2026\"";
    EXPECT_EQ(refusal("Save Preset"), "the preset menu has no item \"Save Preset\"; " + top);
    EXPECT_EQ(refusal("Save Preset.."), "the preset menu has no item \"Save Preset..\"; " + top);
    EXPECT_EQ(refusal("Vocals/Warm"),
              "the preset menu has no item \"Vocals/Warm\"; Vocals holds \"Warm Body\", "
              "\"Soft Air\"");
    EXPECT_EQ(refusal("User Presets/Live/Loudest"),
              "the preset menu has no item \"User Presets/Live/Loudest\"; User Presets/Live "
              "holds \"Quiet\"");
    EXPECT_EQ(refusal("Vocals"),
              "the preset menu's \"Vocals\" is a submenu; Vocals holds \"Warm Body\", "
              "\"Soft Air\"");
    EXPECT_EQ(refusal("User Presets/Old"), "the preset menu's \"User Presets/Old\" is disabled");
    EXPECT_EQ(chosen("Vocals/Warm Body/"), "");
}

} // namespace
