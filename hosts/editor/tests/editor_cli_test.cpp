// kelvo-editor run as a user runs it: its help; every refusal in one line with exit status 2,
// an input the unit cannot play in kelvo-render's words; the controls it lists where a click
// reaches them; the preset menu's "Save Preset..."; IN / OUT putting the input on Corvel's VU;
// and the picture showing what the editor's poll reads after the last action; a --home or HOME
// that is not UTF-8.

#include "audio_fixtures.h"
#include "temporary_folder.h"
#include "testing/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using kelvo::testing::fileText;
using kelvo::testing::Outcome;

class EditorCommand : public kelvohost::TemporaryFolder {
protected:
    void SetUp() override {
        TemporaryFolder::SetUp();
        fs::create_directories(folder_ / "plugins");
    }

    Outcome run(const char* program, const std::vector<std::string>& arguments) {
        // The plug-in path names an empty folder, so only the build's bundles are found.
        return kelvo::testing::runProgram(program, arguments, folder_,
                                          {{"KELVO_PLUGIN_PATH", (folder_ / "plugins").string()}});
    }
    Outcome editor(const std::vector<std::string>& arguments) {
        return run(KELVO_EDITOR_PROGRAM, arguments);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    void writeWav(const std::string& name, int rate, int channels, int frames) const {
        kelvohost::writeTestWav(path(name), rate, channels, frames);
    }
};

// Exit 2, one line that says why, no picture; for what kelvo-render also refuses, its line.
TEST_F(EditorCommand, RefusesInputsTheUnitCannotPlay) {
    writeWav("eight.wav", 48000, 8, 480);
    writeWav("fast.wav", 384000, 2, 480);
    writeWav("stereo.wav", 48000, 2, 480);
    writeWav("mono.wav", 44100, 1, 480);
    const struct {
        std::vector<std::string> actions;
        std::string says;
        bool renderRefusesAlike;
    } cases[] = {
        {{"--input", path("eight.wav")},
         path("eight.wav") + " has 8 channels; the units take mono or stereo",
         true},
        {{"--input", path("fast.wav"), "--ticks", "3"},
         "KelvoVantor refuses a sample rate of 384000 Hz with stereo audio (status -10868): it "
         "takes 8000 to 192000 Hz",
         true},
        // The unit plays the stream the first input opened it for.
        {{"--input", path("stereo.wav"), "--ticks", "2", "--input", path("mono.wav")},
         path("mono.wav") + " is 44100 Hz mono, not the 48000 Hz stereo of the first --input",
         false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"vantor", "--png", path("out.png")};
        arguments.insert(arguments.end(), c.actions.begin(), c.actions.end());
        const Outcome outcome = editor(arguments);
        EXPECT_EQ(outcome.status, 2) << c.says << "\n" << outcome.err;
        EXPECT_EQ(outcome.err, "kelvo-editor: " + c.says + "\n");
        EXPECT_TRUE(outcome.out.empty()) << outcome.out;
        EXPECT_FALSE(fs::exists(path("out.png"))) << c.says;
        if (c.renderRefusesAlike) {
            const Outcome rendered =
                run(KELVO_RENDER_PROGRAM, {"vantor", c.actions[1], path("out.wav")});
            EXPECT_EQ(rendered.status, 2);
            EXPECT_EQ(rendered.err, "kelvo-render: " + c.says + "\n");
        }
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        result.push_back(line);
    }
    return result;
}

TEST_F(EditorCommand, HelpShowsTheUsageAndExamples) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome help = editor({"tolvar", option});
        EXPECT_EQ(help.status, 0) << help.err;
        EXPECT_TRUE(help.err.empty()) << help.err;
        EXPECT_TRUE(help.out.starts_with("Usage: kelvo-editor MODEL --png OUT.png [actions...]\n"))
            << help.out;
        for (const char* text : {"tolvar, opalin, mireth, vantor, elvane, quorin, corvel or fennic",
                                 "--controls", "--drag X,Y,DX,DY", "Examples:",
                                 "kelvo-editor tolvar --png drag.png --drag 515,265,0,-105"}) {
            EXPECT_NE(help.out.find(text), std::string::npos) << text;
        }
    }
}

// Exit 2 and one line that says why; nothing printed, no picture. A point may lie outside the
// window by up to the window's size (1500 by 600 view points), so a drag may leave it.
TEST_F(EditorCommand, RefusesInOneLine) {
    writeWav("slow.wav", 4000, 2, 480);
    const std::string far = " lies far outside the window: a point may lie up to the window's "
                            "size beyond its edges, X from -1500 to 3000 and Y from -600 to 1200";
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{}, "missing MODEL (see --help)"},
        {{"tolvar"}, "missing --png OUT.png, or --controls (see --help)"},
        {{"tolvar", "--png", path("out.png"), "--bogus"}, "unknown option --bogus (see --help)"},
        {{"tolvar", "--png", path("t.jpg")},
         path("t.jpg") + ": cannot write .jpg files (--png writes PNG files: a name ending in "
                         ".png)"},
        {{"tolvar", "--png", path("out.png"), "--drag", "515,265,nan,nan"},
         "--drag wants finite numbers X,Y,DX,DY, not '515,265,nan,nan'"},
        {{"tolvar", "--png", path("out.png"), "--click", "inf,inf"},
         "--click wants finite numbers X,Y, not 'inf,inf'"},
        {{"tolvar", "--png", path("out.png"), "--key", "nan,nan,up"},
         "--key wants finite numbers X,Y,up|down|left|right, not 'nan,nan,up'"},
        {{"tolvar", "--png", path("out.png"), "--wheel", "515,265,nan"},
         "--wheel wants finite numbers X,Y,DY, not '515,265,nan'"},
        {{"tolvar", "--png", path("out.png"), "--hover", "1e308,0"}, "--hover 1e308,0" + far},
        {{"tolvar", "--png", path("out.png"), "--click", "515,265", "--click", "3000.5,0"},
         "--click 3000.5,0" + far},
        {{"tolvar", "--png", path("out.png"), "--drag", "515,265,0,1e308"},
         "--drag 515,265,0,1e308" + far},
        {{"tolvar", "--png", path("out.png"), "--key", "-1501,0,up"}, "--key -1501,0,up" + far},
        {{"tolvar", "--png", path("out.png"), "--preset-menu", "Vocals/Warm"},
         "the preset menu has no item \"Vocals/Warm\"; Vocals holds \"Warm Body\", \"Soft "
         "Air\""},
        {{"tolvar", "--controls", "--png", path("out.png")},
         "--controls lists the controls and takes no --png, --time or actions"},
        {{"tolvar", "--png", path("out.png"), "--input", path("slow.wav")},
         "KelvoTolvar refuses a sample rate of 4000 Hz with stereo audio (status -10868): it "
         "takes 8000 to 192000 Hz"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = editor(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.says;
        EXPECT_EQ(outcome.err, "kelvo-editor: " + c.says + "\n");
        EXPECT_TRUE(outcome.out.empty()) << outcome.out;
        EXPECT_FALSE(fs::exists(path("out.png"))) << c.says;
        EXPECT_FALSE(fs::exists(path("t.jpg"))) << c.says;
    }
    // A drag that leaves the window, and ends within reach, turns Level up to its end.
    const Outcome outside =
        editor({"tolvar", "--png", path("out.png"), "--drag", "514.37,264.75,-1500,-864"});
    EXPECT_EQ(outside.status, 0) << outside.err;
    EXPECT_TRUE(outside.out.ends_with("value Level = 10.000\nend Level\n")) << outside.out;
}

// "Save Preset..." with three full stops is the menu's "Save Preset…".
TEST_F(EditorCommand, SavePresetWithThreeFullStops) {
    const Outcome saved = editor({"tolvar", "--png", path("saved.png"), "--home", path("home"),
                                  "--preset-menu", "Save Preset...", "--answer", "Mine"});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, "title PRESETS \u00b7 Mine  \u25be\n");
    EXPECT_TRUE(fs::is_regular_file(folder_ / "home/Library/Audio/Presets/Kelvo Audio Lab" /
                                    "KelvoTolvar/User Presets/Mine.aupreset"));
}

// A picture's name as long as the folder takes (255 bytes) has its guide beside it, the name
// shortened before "-guide" so that the folder takes it too; a shorter one keeps it whole.
TEST_F(EditorCommand, TheGuideFollowsAPictureOfAnyNameTheFolderTakes) {
    const std::string longest(251, 'a');
    const Outcome written = editor({"tolvar", "--png", path(longest + ".png"), "--guide"});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(fs::is_regular_file(path(longest + ".png")));
    EXPECT_TRUE(fs::is_regular_file(path(std::string(245, 'a') + "-guide.png")));
    const Outcome plain = editor({"tolvar", "--png", path("face.PNG"), "--guide"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_TRUE(fs::is_regular_file(path("face-guide.PNG")));
}

// IN / OUT puts the input on Corvel's VU: then the output's trim moves the needle no more, and
// the picture differs from the one without the click, where the trimmed output reads. A click
// beside the button, or a button that does nothing, leaves the VU on the output. It changes
// no parameter.
TEST_F(EditorCommand, CorvelInOutPutsTheInputOnTheVU) {
    writeWav("loud.wav", 48000, 2, 48000);
    const auto picture = [&](const std::string& trim, bool click) {
        std::vector<std::string> arguments{
            "corvel",  "--png",         path("vu.png"), "--set", "Output Trim=" + trim,
            "--input", path("loud.wav")};
        if (click) {
            arguments.insert(arguments.end(), {"--click", "1235.3,526.5"});
        }
        arguments.insert(arguments.end(), {"--ticks", "30"});
        const Outcome outcome = editor(arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, "") << "IN / OUT reaches no parameter";
        return fileText(path("vu.png"));
    };
    const std::string input = picture("0", true);
    ASSERT_TRUE(input.starts_with("\x89PNG"));
    EXPECT_TRUE(input == picture("-60", true)) << "the VU reads the output after IN / OUT";
    EXPECT_FALSE(picture("-60", true) == picture("-60", false)) << "IN / OUT changed nothing";
}

// --controls lists every control of the faceplate at a point where a click reaches it: each
// dial it lists takes the click at its point, and each DETAIL slider after --detail.
class ControlList : public EditorCommand, public ::testing::WithParamInterface<const char*> {};

struct Row {
    std::string name, kind, point, shown;
};

std::vector<Row> tableRows(const std::string& listing) {
    std::vector<Row> rows;
    bool inTable = false;
    for (const std::string& line : lines(listing)) {
        if (line.starts_with("  CONTROL ")) {
            inTable = true;
            continue;
        }
        if (!inTable) {
            continue;
        }
        std::vector<std::string> cells;
        for (std::size_t at = line.find_first_not_of(' '); at != std::string::npos;) {
            const std::size_t end = line.find("  ", at);
            cells.push_back(line.substr(at, end - at));
            at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
        }
        if (cells.size() == 4) {
            rows.push_back({cells[0], cells[1], cells[2], cells[3]});
        }
    }
    return rows;
}

TEST_P(ControlList, EveryListedDialAndSliderIsTouchedAtItsPoint) {
    const Outcome listed = editor({GetParam(), "--controls"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_TRUE(listed.err.empty()) << listed.err;
    const std::vector<Row> rows = tableRows(listed.out);
    std::vector<std::string> names;
    for (const Row& row : rows) {
        names.push_back(row.name + " " + row.kind + " " + row.shown);
    }
    for (const char* expected :
         {"INIT button always", "BYPASS button always", "PRESETS button always",
          "DETAIL button always", "GUIDE button always", "? (Context help) button always",
          "UI Size pop-up DETAIL on"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }

    std::vector<std::string> arguments{GetParam(), "--png", path("clicks.png")};
    std::vector<std::string> clicked;
    for (const char* mode : {"DETAIL off", "DETAIL on"}) {
        if (mode == std::string("DETAIL on")) {
            arguments.push_back("--detail");
        }
        for (const Row& row : rows) {
            if (row.kind == "dial" && row.shown == mode) {
                arguments.insert(arguments.end(), {"--click", row.point});
                clicked.push_back(row.name);
            }
            // A click on a slider's knob leaves it alone, and the knob may sit at either end:
            // a drag each way from the point moves it whatever its value.
            if (row.kind == "slider" && row.shown == mode) {
                arguments.insert(arguments.end(),
                                 {"--drag", row.point + ",-40,0", "--drag", row.point + ",40,0"});
                clicked.push_back(row.name);
            }
        }
    }
    EXPECT_GE(clicked.size(), 5u) << listed.out;
    const Outcome clicks = editor(arguments);
    ASSERT_EQ(clicks.status, 0) << clicks.err;
    // A slider's two drags are one touch in this list.
    std::vector<std::string> touched;
    for (const std::string& line : lines(clicks.out)) {
        if (line.starts_with("begin ") && (touched.empty() || touched.back() != line.substr(6))) {
            touched.push_back(line.substr(6));
        }
    }
    EXPECT_EQ(touched, clicked) << listed.out;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ControlList,
                         ::testing::Values("tolvar", "opalin", "mireth", "vantor", "elvane",
                                           "quorin", "corvel", "fennic"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// A home folder whose name no string can hold: --home is refused in one line before anything
// is done. A HOME of the environment leaves the save to fail in the editor, as a save fails,
// with nothing written in the current folder (where a relative Library would lie).
TEST_F(EditorCommand, HomeThatIsNotUTF8HoldsNoPresets) {
    const std::string home = path("bad\xff\x1b");
    fs::create_directory(home);
    char* saved = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(folder_.c_str()), 0);
    const std::vector<std::string> save{
        "tolvar",   "--png", path("out.png"), "--preset-menu", "Save Preset\u2026",
        "--answer", "Kept"};

    std::vector<std::string> withHome = save;
    withHome.insert(withHome.end(), {"--home", home});
    const Outcome refused = editor(withHome);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "kelvo-editor: --home " + folder_.string() +
                               "/bad\\xff\\x1b: the folder's name is not valid UTF-8\n");
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    EXPECT_FALSE(fs::exists(path("out.png")));

    const Outcome failed =
        kelvo::testing::runProgram(KELVO_EDITOR_PROGRAM, save, folder_,
                                   {{"KELVO_PLUGIN_PATH", path("plugins")}, {"HOME", home}});
    ::chdir(saved);
    std::free(saved);
    EXPECT_EQ(failed.status, 0) << failed.err;
    EXPECT_EQ(failed.out, "alert Preset could not be used: The file couldn\u2019t be created: No "
                          "such file or directory\n"
                          "title PRESETS \u00b7 Studio Start  \u25be\n");
    EXPECT_EQ(kelvo::testing::folderListing(folder_),
              (std::vector<std::string>{"bad\xff\x1b", "out.png", "plugins"}));
}

// The picture after --set is the one after --set and a poll, as a host's window shows it a
// moment later: the dial, the lamp and, in DETAIL mode, the slider at the value set.
struct SetCase {
    const char* model;
    std::vector<std::string> faceplate; // a dial and a lamp
    std::vector<std::string> detail;    // a slider
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.model;
}

class PictureAfterSet : public EditorCommand, public ::testing::WithParamInterface<SetCase> {};

TEST_P(PictureAfterSet, EqualsThePictureAfterOnePoll) {
    const SetCase& c = GetParam();
    for (const auto& actions : {c.faceplate, c.detail}) {
        std::vector<std::string> arguments{c.model, "--png", path("set.png")};
        arguments.insert(arguments.end(), actions.begin(), actions.end());
        ASSERT_EQ(editor(arguments).status, 0) << actions.back();
        arguments[2] = path("polled.png");
        arguments.insert(arguments.end(), {"--ticks", "1"});
        ASSERT_EQ(editor(arguments).status, 0) << actions.back();
        const std::string picture = fileText(path("set.png"));
        ASSERT_TRUE(picture.starts_with("\x89PNG"));
        EXPECT_TRUE(picture == fileText(path("polled.png"))) << c.model << " " << actions.back();
    }
}

const SetCase setCases[] = {
    {"tolvar", {"--set", "Level=8", "--set", "Pad=1"}, {"--detail", "--set", "Parallel Mix=40"}},
    {"opalin",
     {"--set", "Peak Reduction=70", "--set", "Limit=1"},
     {"--detail", "--set", "Parallel Mix=40"}},
    {"mireth",
     {"--set", "Input Trim=36", "--set", "Bypass=1"},
     {"--detail", "--set", "Parallel Mix=40"}},
    {"vantor",
     {"--set", "Threshold=-30", "--set", "Bypass=1"},
     {"--detail", "--set", "Parallel Mix=40"}},
    {"elvane",
     {"--set", "Input Trim=30", "--set", "Bypass=1"},
     {"--detail", "--set", "Parallel Mix=40"}},
    {"quorin",
     {"--set", "Gain=60", "--set", "Polarity=1"},
     {"--detail", "--set", "Parallel Mix=40"}},
    {"corvel", {"--set", "High Shelf=8", "--set", "EQ In=0"}, {"--detail", "--set", "Mix=30"}},
    {"fennic", {"--set", "Attack=6", "--set", "Ratio=2"}, {"--detail", "--set", "Mix=30"}},
};

INSTANTIATE_TEST_SUITE_P(EveryModel, PictureAfterSet, ::testing::ValuesIn(setCases),
                         [](const ::testing::TestParamInfo<SetCase>& info) {
                             return std::string(info.param.model);
                         });

} // namespace
