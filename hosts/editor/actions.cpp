#include "actions.h"

#include "host_error.h"
#include "output_target.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using kelvohost::InputError;
using kelvohost::OutputTarget;
using kelvohost::resolveOutputTarget;

const char* const editorActionsUsage =
    "  --set NAME=VALUE        set a parameter as the host does: a plain number is its\n"
    "                          value itself, other text a caption (\"Recovery=6 \xC2\xB7 Slow\")\n"
    "  --input FILE            render a sound file through the unit (the meters move)\n"
    "  --click X,Y             click at view point (X, Y) of the faceplate at 100 %\n"
    "  --double-click X,Y\n"
    "  --drag X,Y,DX,DY        drag from (X, Y) by (DX, DY); y grows downwards\n"
    "  --shift                 hold Shift during the next click or drag\n"
    "  --wheel X,Y,DY          scroll the wheel by DY over (X, Y)\n"
    "  --key X,Y,up|down|left|right   an arrow key to the control at (X, Y)\n"
    "  --detail                press DETAIL\n"
    "  --scale 75|85|100       choose the interface size\n"
    "  --ticks N               advance the 30 Hz poll N times\n"
    "  --preset-menu PATH      click PRESETS and choose PATH (\"Vocals/Warm Body\",\n"
    "                          \"User Presets/Folder/Name\", \"Save Preset\u2026\"); three\n"
    "                          full stops stand for \u2026\n"
    "  --answer FILE|cancel    the file for the panel the last --preset-menu opened\n"
    "  --help-mode             click ? (help mode on or off)\n"
    "  --hover X,Y             move the mouse to (X, Y); the next poll follows it\n"
    "  --guide                 click GUIDE; the guide window is written as OUT-guide.png\n";

std::string editorUsage() {
    return std::string(
               "Usage: kelvo-editor MODEL --png OUT.png [actions...]\n"
               "       kelvo-editor MODEL --controls\n"
               "\n"
               "Opens a Kelvo unit as a host does, shows its editor in a window, performs the\n"
               "actions in order while the editor's 30 Hz poll runs, writes the window as\n"
               "OUT.png and prints the parameter changes and gestures the host's listeners\n"
               "received, one per line. Points are view points of the faceplate at 100 %, y\n"
               "growing downwards, whatever --scale chose; --controls lists each control's.\n"
               "\n"
               "  MODEL    tolvar, opalin, mireth, vantor, elvane, quorin, corvel or fennic, a\n"
               "           product name (KelvoTolvar), in any case, or the path of a .component\n"
               "           bundle\n"
               "  OUT.png  the picture, a PNG file; put in place only when everything succeeded\n"
               "\n"
               "Actions, performed in order:\n") +
           editorActionsUsage +
           "\n"
           "Options:\n"
           "  --controls              list the faceplate's controls: each one's name, the point\n"
           "                          to click it at and whether DETAIL shows it\n"
           "  --time N                report the time of N refreshes with a full redraw\n"
           "  --home DIR              the home folder (user presets: "
           "DIR/Library/Audio/Presets)\n"
           "  -h, --help              show this help\n"
           "\n"
           "Examples:\n"
           "  kelvo-editor tolvar --controls\n"
           "  kelvo-editor tolvar --png face.png\n"
           "  kelvo-editor tolvar --png meter.png --input in.wav --ticks 30\n"
           "  kelvo-editor tolvar --png drag.png --drag 515,265,0,-105\n"
           "  kelvo-editor tolvar --png warm.png --preset-menu \"Vocals/Warm Body\"\n"
           "  kelvo-editor tolvar --png saved.png --preset-menu \"Save Preset\u2026\" --answer "
           "Mine\n"
           "  kelvo-editor tolvar --png help.png --help-mode --hover 515,265 --guide\n"
           "  kelvo-editor corvel --png corvel.png --click 1235,527    # IN / OUT: the VU shows "
           "input\n"
           "\n"
           "Exit status: 0 on success; 2 when an argument, file, model, parameter, action or\n"
           "menu item is refused (nothing is written then); 1 when the unit itself fails.\n";
}

namespace {

bool numbers(const std::string& text, std::size_t count, double* out) {
    std::stringstream stream(text);
    std::string item;
    std::size_t n = 0;
    while (std::getline(stream, item, ',')) {
        if (n == count) {
            return false;
        }
        char* end = nullptr;
        out[n] = std::strtod(item.c_str(), &end);
        if (end == item.c_str() || *end != 0) {
            return false;
        }
        ++n;
    }
    return n == count;
}

// No point or distance is NaN or infinite, though strtod reads "nan" and "inf" as numbers.
void requireFinite(const std::string& option, const std::string& value, std::size_t count,
                   const double* values, const char* wants) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            throw InputError(option + " wants finite numbers " + wants + ", not '" + value + "'");
        }
    }
}

// "X,Y" and the like; throws with the option's own wording.
void coordinates(const std::string& option, const std::string& value, std::size_t count,
                 double* out, const char* wants) {
    if (!numbers(value, count, out)) {
        throw InputError(option + " wants " + wants + ", not '" + value + "'");
    }
    requireFinite(option, value, count, out, wants);
}

int wholeNumber(const std::string& option, const std::string& value) {
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str() || *end != 0 || n < 0 || n > 1000000) {
        throw InputError(option + " wants a whole number");
    }
    return static_cast<int>(n);
}

} // namespace

bool EditorActionReader::read(kelvohost::OptionScanner& scanner, const std::string& name) {
    using Kind = EditorAction::Kind;
    EditorAction action{};
    double v[4] = {};
    if (name == "--shift") {
        scanner.noValue();
        shift_ = true;
        return true;
    }
    if (name == "--answer") {
        const std::string value = scanner.value();
        if (actions.empty() || actions.back().kind != Kind::presetMenu ||
            !actions.back().answer.empty() || value.empty()) {
            throw InputError("--answer FILE|cancel follows a --preset-menu");
        }
        actions.back().answer = value;
        return true;
    }
    if (name == "--detail" || name == "--help-mode" || name == "--guide") {
        scanner.noValue();
        action.kind = name == "--detail"  ? Kind::detail
                      : name == "--guide" ? Kind::guide
                                          : Kind::helpMode;
    } else if (name == "--preset-menu") {
        action.kind = Kind::presetMenu;
        action.text = scanner.value();
        if (action.text.empty()) {
            throw InputError("--preset-menu wants a menu path");
        }
    } else if (name == "--hover") {
        const std::string value = scanner.value();
        coordinates(name, value, 2, v, "X,Y");
        action = {Kind::hover, {}, v[0], v[1], 0, 0, false, 0, {}, name + " " + value};
    } else if (name == "--set" || name == "--input") {
        action.kind = name == "--set" ? Kind::set : Kind::input;
        action.text = scanner.value();
    } else if (name == "--click" || name == "--double-click") {
        const std::string value = scanner.value();
        coordinates(name, value, 2, v, "X,Y");
        action = {name == "--click" ? Kind::click : Kind::doubleClick,
                  {},
                  v[0],
                  v[1],
                  0,
                  0,
                  shift_,
                  0,
                  {},
                  name + " " + value};
        shift_ = false;
    } else if (name == "--drag") {
        const std::string value = scanner.value();
        coordinates(name, value, 4, v, "X,Y,DX,DY");
        action = {Kind::drag, {}, v[0], v[1], v[2], v[3], shift_, 0, {}, name + " " + value};
        shift_ = false;
    } else if (name == "--wheel") {
        const std::string value = scanner.value();
        coordinates(name, value, 3, v, "X,Y,DY");
        action = {Kind::wheel, {}, v[0], v[1], 0, v[2], false, 0, {}, name + " " + value};
    } else if (name == "--key") {
        const std::string value = scanner.value();
        const std::size_t comma = value.rfind(',');
        const std::string key = comma == std::string::npos ? "" : value.substr(comma + 1);
        const char* const wants = "X,Y,up|down|left|right";
        if (!numbers(value.substr(0, comma), 2, v) ||
            (key != "up" && key != "down" && key != "left" && key != "right")) {
            throw InputError(name + " wants " + wants + ", not '" + value + "'");
        }
        requireFinite(name, value, 2, v, wants);
        action = {Kind::key, key, v[0], v[1], 0, 0, false, 0, {}, name + " " + value};
    } else if (name == "--scale") {
        action.kind = Kind::scale;
        action.count = wholeNumber(name, scanner.value());
        if (action.count != 75 && action.count != 85 && action.count != 100) {
            throw InputError("--scale wants 75, 85 or 100");
        }
    } else if (name == "--ticks") {
        action.kind = Kind::ticks;
        action.count = wholeNumber(name, scanner.value());
    } else {
        return false;
    }
    actions.push_back(action);
    return true;
}

void checkPictureName(const std::string& png) {
    std::string extension = std::filesystem::path(png).extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".png") {
        return;
    }
    // A device, a FIFO or a descriptor path such as /dev/stdout takes the bytes as they come,
    // whatever its name says; a file is named for what it holds.
    if (extension.empty() && resolveOutputTarget(png).kind == OutputTarget::Kind::straight) {
        return;
    }
    if (extension.empty()) {
        throw InputError(png + ": --png writes PNG files: a name ending in .png");
    }
    throw InputError(png + ": cannot write " + extension +
                     " files (--png writes PNG files: a name ending in .png)");
}

bool parseCommand(int argc, char** argv, EditorCommand& command, std::string& error) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        kelvohost::OptionScanner scanner(arguments);
        EditorActionReader reader;
        std::string name;
        while (scanner.next(name)) {
            if (name == "-h" || name == "--help") {
                command.help = true;
                return true;
            }
            if (name == "--png") {
                command.png = scanner.value();
            } else if (name == "--controls") {
                scanner.noValue();
                command.controls = true;
            } else if (name == "--home") {
                command.home = scanner.value();
            } else if (name == "--time") {
                command.timingRuns = wholeNumber(name, scanner.value());
            } else if (!reader.read(scanner, name)) {
                scanner.unknown();
            }
        }
        command.actions = std::move(reader.actions);
        const std::vector<std::string>& operands = scanner.operands();
        if (operands.size() > 1) {
            throw InputError("unexpected argument " + operands[1]);
        }
        if (!operands.empty()) {
            command.model = operands[0];
        }
        if (command.controls &&
            (!command.png.empty() || !command.actions.empty() || command.timingRuns > 0)) {
            throw InputError("--controls lists the controls and takes no --png, --time or actions");
        }
        if (command.model.empty()) {
            throw InputError("missing MODEL (see --help)");
        }
        if (command.controls) {
            return true;
        }
        if (command.png.empty()) {
            throw InputError("missing --png OUT.png, or --controls (see --help)");
        }
        checkPictureName(command.png);
    } catch (const InputError& refused) {
        error = refused.what();
        return false;
    }
    return true;
}
