#include "action_player.h"

#include "host_error.h"
#include "main_loop.h"
#include "menu_path.h"
#include "output_file.h"
#include "parameter_lookup.h"
#include "printable_text.h"

#include <AppKit/AppKitHost.h>
#include <AppKit/NSImage.h>
#include <AppKit/NSWindow.h>
#include <AppKit/ScriptedUserInterface.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>

using kelvohost::InputError;

namespace {

// A point of the faceplate in art units (1983 by 793) as a view point at 100 %.
constexpr double artScale = 0.75642965204236; // 1500 / 1983

// The interface size pop-up is the view's only pop-up button.
NSPopUpButton* scaleMenu(NSView& view) {
    for (const std::shared_ptr<NSView>& subview : view.subviews()) {
        if (auto* menu = dynamic_cast<NSPopUpButton*>(subview.get())) {
            return menu;
        }
    }
    return nullptr;
}

// The PRESETS button's title, as the faceplate shows it.
std::string presetTitle(NSView& view) {
    for (const std::shared_ptr<NSView>& subview : view.subviews()) {
        if (auto* button = dynamic_cast<NSButton*>(subview.get());
            button != nullptr && button->title().hasPrefix("PRESETS")) {
            return button->title().stdString();
        }
    }
    return "";
}

// The window drawn as it stands, as PNG bytes (empty when it cannot be).
NSData pictureOf(NSWindow& window) {
    window.display();
    const std::shared_ptr<NSBitmapImageRep>& drawn = window.backingImageRep();
    return drawn ? drawn->representationUsingType(NSBitmapImageFileTypePNG) : NSData();
}

// Refuses an action whose point, or a drag's end, lies more than the window's size outside it.
void checkReach(const EditorAction& action, NSRect bounds) {
    using Kind = EditorAction::Kind;
    const double width = std::ceil(bounds.size.width);
    const double height = std::ceil(bounds.size.height);
    const double left = bounds.origin.x - width;
    const double top = bounds.origin.y - height;
    const double right = bounds.origin.x + 2 * width;
    const double bottom = bounds.origin.y + 2 * height;
    const auto within = [&](double x, double y) {
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    bool reached = true;
    switch (action.kind) {
    case Kind::click:
    case Kind::doubleClick:
    case Kind::wheel:
    case Kind::key:
    case Kind::hover:
        reached = within(action.x, action.y);
        break;
    case Kind::drag:
        reached = within(action.x, action.y) && within(action.x + action.dx, action.y + action.dy);
        break;
    default:
        break;
    }
    if (!reached) {
        using kelvohost::formatNumber;
        throw InputError(action.given + " lies far outside the window: a point may lie up to the " +
                         "window's size beyond its edges, X from " + formatNumber(left) + " to " +
                         formatNumber(right) + " and Y from " + formatNumber(top) + " to " +
                         formatNumber(bottom));
    }
}

// OUT.png gives OUT-guide.png (OUT.PNG OUT-guide.PNG), and a name without the extension, OUT,
// OUT-guide.png. Where OUT's name is too long for the folder to take the longer one (OUT of 246
// to 255 bytes), OUT is shortened before "-guide", at a character's start as UTF-8 counts
// them: every name the picture may have, the guide can follow.
std::string guidePNG(const std::string& png) {
    const std::filesystem::path path(png);
    const std::string extension = path.has_extension() ? path.extension().string() : ".png";
    std::string stem = path.has_extension() ? path.stem().string() : path.filename().string();
    const std::string suffix = "-guide" + extension;
    const std::filesystem::path folder = path.parent_path();
    const long nameMax = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = nameMax > 0 ? static_cast<std::size_t>(nameMax) : NAME_MAX;
    if (stem.size() + suffix.size() > room && room > suffix.size()) {
        std::size_t kept = room - suffix.size();
        while (kept > 0 && (static_cast<unsigned char>(stem[kept]) & 0xC0) == 0x80) {
            --kept; // a UTF-8 continuation byte: the character starts before it
        }
        stem.resize(kept);
    }
    return (folder / (stem + suffix)).string();
}

} // namespace

// The user's answers as the command line gives them; a menu path that chooses no item is an
// error of the command line, not a cancelled menu.
class ActionPlayer::CommandLineAnswers : public appkit::ScriptedUserInterface {
public:
    std::string refusal;

protected:
    std::shared_ptr<NSMenuItem> itemForAnswer(const NSMenu& menu,
                                              const std::string& answer) override {
        MenuPathResult chosen = menuItemAtPath(menu, answer);
        refusal = chosen.refusal;
        return chosen.item;
    }
};

ActionPlayer::ActionPlayer(EditorInput& input, EditorHostActions& host)
    : input_(input), host_(host), answers_(std::make_shared<CommandLineAnswers>()) {
    appkit::setUserInterfaceHost(answers_);
}

ActionPlayer::~ActionPlayer() {
    appkit::setUserInterfaceHost(nullptr);
}

void ActionPlayer::perform(const std::vector<EditorAction>& actions) {
    for (const EditorAction& action : actions) {
        checkReach(action, input_.view().bounds());
    }
    for (const EditorAction& action : actions) {
        perform(action);
    }
}

void ActionPlayer::perform(const EditorAction& action) {
    using Kind = EditorAction::Kind;
    switch (action.kind) {
    case Kind::set:
        host_.set(action.text);
        break;
    case Kind::input:
        host_.input(action.text);
        break;
    case Kind::click:
        input_.click(action.x, action.y, 1, action.shift);
        break;
    case Kind::doubleClick:
        input_.click(action.x, action.y, 1, action.shift);
        input_.click(action.x, action.y, 2, action.shift);
        break;
    case Kind::drag:
        input_.drag(action);
        break;
    case Kind::wheel:
        input_.wheel(action);
        break;
    case Kind::key:
        input_.key(action);
        break;
    case Kind::detail:
        input_.click(1584 * artScale, 40 * artScale, 1); // DETAIL
        break;
    case Kind::scale:
        if (NSPopUpButton* menu = scaleMenu(input_.view())) {
            menu->selectItemAtIndex(action.count == 75 ? 0 : action.count == 85 ? 1 : 2);
            menu->sendAction(menu->action(), nullptr);
            host_.followSize();
        }
        break;
    case Kind::ticks:
        for (int i = 0; i < action.count; ++i) {
            poll();
        }
        pumpMainRunLoop();
        return;
    case Kind::presetMenu:
        // The menu and the panel it opens ask their answers while PRESETS is clicked.
        answers_->queueMenuAnswer(action.text);
        if (!action.answer.empty()) {
            answers_->queueFileAnswer(action.answer);
        }
        input_.click(1120 * artScale, 40 * artScale, 1); // PRESETS
        pumpMainRunLoop();                               // the sheet's completion
        answers_->fileAnswers.clear();
        if (!answers_->refusal.empty()) {
            throw InputError(answers_->refusal);
        }
        presetsUsed_ = true;
        break;
    case Kind::helpMode:
        input_.click(1887.5 * artScale, 40 * artScale, 1); // ?
        break;
    case Kind::hover:
        appkit::setMouseLocation(
            input_.window().convertPointToScreen(input_.toWindow(action.x, action.y)));
        advancePoll(); // help mode follows the mouse at the poll
        break;
    case Kind::guide:
        input_.click(1761 * artScale, 40 * artScale, 1); // GUIDE
        guideShown_ = true;
        break;
    }
    pollDue_ = true;
    pumpMainRunLoop();
}

void ActionPlayer::poll() {
    advancePoll();
    pollDue_ = false;
}

void ActionPlayer::writeImages(const std::string& png) {
    if (pollDue_) {
        poll();
    }
    // Both pictures drawn before either file is touched, then written together.
    std::vector<NSData> images{pictureOf(input_.window())};
    std::vector<std::string> paths{png};
    if (guideShown_) {
        const std::vector<std::shared_ptr<NSWindow>>& children = input_.window().childWindows();
        if (children.empty()) {
            throw InputError("GUIDE showed no window");
        }
        images.push_back(pictureOf(*children.front()));
        paths.push_back(guidePNG(png));
    }
    std::vector<kelvohost::OutputBytes> outputs;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) {
            throw InputError(paths[i] + ": the window could not be drawn as a PNG");
        }
        const kelvohost::OutputTarget target = kelvohost::resolveOutputTarget(paths[i]);
        if (kelvohost::leadsToStandardOutput(target)) {
            throw InputError(paths[i] + ": the picture would go to stdout, where the program " +
                             "prints what it received");
        }
        const auto* bytes = static_cast<const std::uint8_t*>(images[i].bytes());
        outputs.push_back({target, {bytes, images[i].length()}});
    }
    kelvohost::writeOutputFiles(outputs);
}

std::vector<std::string> ActionPlayer::presetLines() const {
    std::vector<std::string> lines;
    // The alerts and the title may hold a preset's name as the user typed or saved it.
    for (const auto& alert : answers_->alertsShown) {
        lines.push_back(
            kelvohost::printableText("alert " + alert.messageText + ": " + alert.informativeText));
    }
    if (presetsUsed_) {
        lines.push_back(kelvohost::printableText("title " + presetTitle(input_.view())));
    }
    return lines;
}
