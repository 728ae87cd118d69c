// kelvo-editor's command line: actions keep their order, Shift belongs to the next click or
// drag, help and --controls stand alone, and what is malformed is refused in one line that
// says what was wanted.

#include "actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool parse(std::vector<std::string> words, EditorCommand& command, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("kelvo-editor")};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    return parseCommand(static_cast<int>(argv.size()), argv.data(), command, error);
}

TEST(EditorCommandLine, ActionsInOrder) {
    EditorCommand command;
    std::string error;
    ASSERT_TRUE(parse({"tolvar", "--png", "face.png", "--set", "Level=7", "--shift", "--drag",
                       "514,264,0,-105", "--drag", "10,20,1,2", "--wheel", "1,2,-3", "--key",
                       "5,6,left", "--detail", "--scale", "75", "--ticks", "30"},
                      command, error))
        << error;
    EXPECT_EQ(command.model, "tolvar");
    EXPECT_EQ(command.png, "face.png");
    using Kind = EditorAction::Kind;
    const std::vector<Kind> kinds{Kind::set, Kind::drag,   Kind::drag,  Kind::wheel,
                                  Kind::key, Kind::detail, Kind::scale, Kind::ticks};
    ASSERT_EQ(command.actions.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(command.actions[i].kind, kinds[i]) << i;
    }
    EXPECT_EQ(command.actions[0].text, "Level=7");
    EXPECT_TRUE(command.actions[1].shift);
    EXPECT_EQ(command.actions[1].dy, -105);
    EXPECT_FALSE(command.actions[2].shift);
    EXPECT_EQ(command.actions[3].dy, -3);
    EXPECT_EQ(command.actions[4].text, "left");
    EXPECT_EQ(command.actions[6].count, 75);
    EXPECT_EQ(command.actions[7].count, 30);
}

TEST(EditorCommandLine, ShiftHoldsForTheNextClickOrDragOnly) {
    EditorCommand command;
    std::string error;
    ASSERT_TRUE(
        parse({"fennic", "--png", "f.png", "--shift", "--ticks", "1", "--click", "801,249",
               "--click", "801,249", "--shift", "--double-click", "1,2", "--drag", "1,2,3,4"},
              command, error))
        << error;
    ASSERT_EQ(command.actions.size(), 5u);
    EXPECT_TRUE(command.actions[1].shift) << "the click after --shift, past other actions";
    EXPECT_FALSE(command.actions[2].shift);
    EXPECT_TRUE(command.actions[3].shift);
    EXPECT_FALSE(command.actions[4].shift) << "the double click took it";
}

TEST(EditorCommandLine, HelpAndControlsStandAlone) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--help"}, {"-h"}, {"tolvar", "--png", "a.jpg", "-h"}}) {
        EditorCommand command;
        std::string error;
        ASSERT_TRUE(parse(words, command, error)) << error;
        EXPECT_TRUE(command.help) << words.back();
    }
    EditorCommand command;
    std::string error;
    ASSERT_TRUE(parse({"--controls", "corvel"}, command, error)) << error;
    EXPECT_TRUE(command.controls);
    EXPECT_EQ(command.model, "corvel");
    EXPECT_TRUE(command.png.empty());
}

// Points a drag may reach outside the window; a picture's name with .png in any case, or a
// device's without an extension.
TEST(EditorCommandLine, TakesFiniteNumbersAndPNGNames) {
    EditorCommand command;
    std::string error;
    ASSERT_TRUE(parse({"tolvar", "--png", "/dev/null"}, command, error)) << error;
    ASSERT_TRUE(parse({"tolvar", "--png", "dir.jpg/Face.PNG", "--drag", "514,264,-900,1e2",
                       "--click", "-1.5e1,0", "--wheel", "1,2,-0.5"},
                      command, error))
        << error;
    EXPECT_EQ(command.actions[0].dx, -900);
    EXPECT_EQ(command.actions[0].given, "--drag 514,264,-900,1e2");
    EXPECT_EQ(command.actions[1].x, -15);
}

TEST(EditorCommandLine, RefusesMalformedInput) {
    const struct {
        std::vector<std::string> words;
        const char* says;
    } cases[] = {
        {{}, "missing MODEL (see --help)"},
        {{"tolvar"}, "missing --png OUT.png, or --controls (see --help)"},
        {{"--png", "a.png"}, "missing MODEL (see --help)"},
        {{"tolvar", "--png", "a.png", "--click", "1"}, "--click wants X,Y, not '1'"},
        {{"tolvar", "--png", "a.png", "--drag", "1,2,3"}, "--drag wants X,Y,DX,DY, not '1,2,3'"},
        {{"tolvar", "--png", "a.png", "--key", "1,2,home"},
         "--key wants X,Y,up|down|left|right, not '1,2,home'"},
        {{"tolvar", "--png", "a.png", "--scale", "50"}, "--scale wants 75, 85 or 100"},
        {{"tolvar", "--png", "a.png", "--ticks", "-1"}, "--ticks wants a whole number"},
        {{"tolvar", "--png", "a.png", "--bogus"}, "unknown option --bogus (see --help)"},
        {{"tolvar", "--png"}, "--png needs a value (see --help)"},
        // No point or distance is NaN or infinite: a NaN drag would set the dial to NaN.
        {{"tolvar", "--png", "a.png", "--drag", "515,265,nan,nan"},
         "--drag wants finite numbers X,Y,DX,DY, not '515,265,nan,nan'"},
        {{"tolvar", "--png", "a.png", "--click", "inf,inf"},
         "--click wants finite numbers X,Y, not 'inf,inf'"},
        {{"tolvar", "--png", "a.png", "--double-click", "1,-infinity"},
         "--double-click wants finite numbers X,Y, not '1,-infinity'"},
        {{"tolvar", "--png", "a.png", "--hover", "NAN,0"},
         "--hover wants finite numbers X,Y, not 'NAN,0'"},
        {{"tolvar", "--png", "a.png", "--key", "nan,nan,up"},
         "--key wants finite numbers X,Y,up|down|left|right, not 'nan,nan,up'"},
        {{"tolvar", "--png", "a.png", "--wheel", "515,265,nan"},
         "--wheel wants finite numbers X,Y,DY, not '515,265,nan'"},
        // The picture is PNG whatever its name says.
        {{"tolvar", "--png", "t.jpg"},
         "t.jpg: cannot write .jpg files (--png writes PNG files: a name ending in .png)"},
        {{"tolvar", "--png", "face.png.GIF"},
         "face.png.GIF: cannot write .gif files (--png writes PNG files: a name ending in .png)"},
        {{"tolvar", "--png", "face"}, "face: --png writes PNG files: a name ending in .png"},
        {{"tolvar", "--controls", "--png", "a.png"},
         "--controls lists the controls and takes no --png, --time or actions"},
        {{"tolvar", "--controls", "--click", "1,2"},
         "--controls lists the controls and takes no --png, --time or actions"},
        {{"--controls"}, "missing MODEL (see --help)"},
    };
    for (const auto& c : cases) {
        EditorCommand command;
        std::string error;
        EXPECT_FALSE(parse(c.words, command, error)) << c.says;
        EXPECT_EQ(error, c.says);
    }
}

} // namespace
