// The editor as it starts, remembers its settings and lays out its palettes,
// driven from outside under Wine.
#include <gtest/gtest.h>

#include <sstream>

#include "EditorDriver.h"
#include "TestUtil.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

constexpr int kCollapsed = 21;
const int kExpanded[5] = {253, 260, 249, 333, 381};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<bool> Expanded(const EditorProcess& e) {
    std::vector<bool> open;
    for (int n = 1; n <= 5; ++n) open.push_back(e.PaletteHeight(n) == kExpanded[n - 1]);
    return open;
}

}  // namespace

// Without a settings file: Menu Style and Button Properties open, the start-up
// tip whose box starts unticked, and on closing a file of the default values.
TEST(EditorStart, WithoutSettingsFile) {
    testutil::TempDir dir;
    EditorProcess e;
    ASSERT_TRUE(e.Start(dir.Folder()));
    HWND tip = e.WaitForDialog(" Tip", 30000);
    ASSERT_TRUE(tip) << "tip 0 comes once the splash has gone";
    EXPECT_NE(pd::WindowText(GetDlgItem(tip, tipText)).find("Creating your menu is easy"), std::string::npos);
    EXPECT_EQ(SendMessageA(GetDlgItem(tip, tipDontShowAgain), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EditorProcess::Press(tip, IDOK);
    ASSERT_TRUE(e.WaitReady());
    EXPECT_EQ(Expanded(e), (std::vector<bool>{false, false, true, false, true}));
    for (int n : {1, 2, 4}) EXPECT_EQ(e.PaletteHeight(n), kCollapsed);
    EXPECT_EQ(e.Text(titleBox), "My Disc Menu");
    EXPECT_EQ(e.Text(captionBox), "&Close Menu");
    EXPECT_EQ(e.ComboIndex(styleList), 5);
    EXPECT_EQ(e.Caption(), "Halvane Menu Editor");
    ASSERT_TRUE(e.Close()) << "a new menu at start-up counts as unchanged";

    const std::vector<std::string> lines = Lines(ReadSettingsText(dir.Folder()));
    ASSERT_EQ(lines.size(), 44u);
    const std::vector<std::string> greys = {"16777215", "13948116", "11184810", "8355711", "5592405", "2763306", "0"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), greys);
    EXPECT_EQ(lines[9], "0") << "tip 0 stays on until its box is ticked";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 30, lines.begin() + 35),
              (std::vector<std::string>{"0", "0", "1", "0", "1"}));
    EXPECT_EQ(lines[40], "100");
    EXPECT_EQ(lines[41], "-1") << "fast scaling: High Quality Photo Scaling unchecked";
    EXPECT_EQ(lines[42], "0");
    EXPECT_EQ(lines[43], "");
}

// Every value read comes back as it was; only Button Properties opens, whatever
// the file says, and the tip offered is tip 1 (its box ticked) when tip 0 is off.
TEST(EditorStart, SettingsRoundTripAndTipOne) {
    testutil::TempDir dir;
    EditorSettings s = QuietSettings(dir.Folder());
    s.CustomColors = {1, 2, 3, 4, 5, 6, 16711935};
    s.OtherFolder = "C:\\Somewhere Else\\";
    s.TipFlags[1] = 0;
    s.PaletteStates = {1, 0, 0, 1, 0};
    s.KeptFlag = false;
    s.Left = 11, s.Top = 22, s.Width = 333, s.Height = 444;
    s.PickerSlider = 57;
    s.FastScaling = false;
    WriteSettings(dir.Folder(), s);
    EditorProcess e;
    ASSERT_TRUE(e.Start(dir.Folder()));
    HWND tip = e.WaitForDialog(" Tip", 30000);
    ASSERT_TRUE(tip);
    EXPECT_NE(pd::WindowText(GetDlgItem(tip, tipText)).find("expand and collapse the tool palettes"), std::string::npos);
    EXPECT_EQ(SendMessageA(GetDlgItem(tip, tipDontShowAgain), BM_GETCHECK, 0, 0), BST_CHECKED);
    EditorProcess::Press(tip, IDOK);
    ASSERT_TRUE(e.WaitReady());
    EXPECT_EQ(Expanded(e), (std::vector<bool>{true, false, false, true, true}));
    // Opening Button Properties at start-up brought it into view.
    RECT column{};
    GetWindowRect(e.Control(paletteColumn), &column);
    EXPECT_LE(e.PaletteRect(5).bottom, column.bottom);
    EXPECT_GE(e.PaletteRect(5).top, column.top);
    ASSERT_TRUE(e.Close());

    EditorSettings back = DefaultEditorSettings("", 1280, 1024);
    ASSERT_TRUE(ReadEditorSettingsFile(SettingsPath(dir.Folder()), back));
    EditorSettings want = s;
    want.TipFlags[1] = 1;  // ticked at start, so OK turned it off
    want.PaletteStates[4] = 1;
    EXPECT_EQ(back.CustomColors, want.CustomColors);
    EXPECT_EQ(back.OtherFolder, want.OtherFolder);
    EXPECT_EQ(back.TipFlags, want.TipFlags);
    EXPECT_EQ(back.PaletteStates, want.PaletteStates);
    EXPECT_EQ(back.KeptFlag, false);
    EXPECT_EQ(std::vector<int>({back.Left, back.Top, back.Width, back.Height}), std::vector<int>({11, 22, 333, 444}));
    EXPECT_EQ(back.PickerSlider, 57);
    EXPECT_FALSE(back.FastScaling);
}

// A settings file cut short, or with nonsense in it, starts the editor with the
// defaults for what could not be read.
TEST(EditorStart, ShortOrDamagedSettingsFile) {
    const struct {
        const char* name;
        std::string text;
        bool tip;  // tip 0 comes: its flag was not read (the twelve lines turn tips 0 to 2 off)
    } cases[] = {
        {"twelve lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\nC:\\Menus\\\r\nC:\\Other\\\r\n1\r\n1\r\n1\r\n", false},
        {"garbage", std::string("\x01\x02zz\r\n\xff\xfe not a number\r\n-\r\n99999999999999999999\r\n", 47), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        pd::WriteText(SettingsPath(dir.Folder()), c.text);
        EditorProcess e;
        ASSERT_TRUE(e.Start(dir.Folder()));
        ASSERT_TRUE(e.WaitReady());
        // Once ready, the start-up tip is up, or none comes.
        HWND tip = e.FindDialog(" Tip");
        EXPECT_EQ(tip != nullptr, c.tip);
        if (tip) {
            EXPECT_NE(pd::WindowText(GetDlgItem(tip, tipText)).find("Creating your menu is easy"), std::string::npos);
            EditorProcess::Press(tip, IDOK);
        }
        EXPECT_EQ(Expanded(e)[4], true);
        ASSERT_TRUE(e.Close());
        const std::vector<std::string> lines = Lines(ReadSettingsText(dir.Folder()));
        ASSERT_EQ(lines.size(), 44u);
        EXPECT_EQ(lines[41], "-1") << "fast scaling by default";
        if (std::string(c.name) == "twelve lines") {
            EXPECT_EQ(lines[0], "1");
            EXPECT_EQ(lines[7], "C:\\Menus\\");
            EXPECT_EQ(lines[40], "100");
        } else {
            EXPECT_EQ(lines[0], "16777215");
        }
    }
}

// A file named on the command line is opened (no tip, the caption names it);
// two double quotes are no file; a file that is not there is reported.
TEST(EditorStart, CommandLine) {
    testutil::TempDir dir;
    WriteSettings(dir.Folder(), [&] {
        EditorSettings s = QuietSettings(dir.Folder());
        s.TipFlags[0] = 0;
        return s;
    }());
    WriteMenu(dir.Path("given.mng"), "Given Menu", 3);
    {
        EditorProcess e;
        ASSERT_TRUE(e.Start(dir.Folder(), "\"" + dir.Path("given.mng") + "\""));
        ASSERT_TRUE(e.WaitReady());
        EXPECT_EQ(e.Caption(), "given.mng (Given Menu) - Halvane Menu Editor");
        EXPECT_EQ(e.Text(titleBox), "Given Menu");
        EXPECT_FALSE(e.FindDialog(" Tip")) << "once ready, a tip would be up";
        ASSERT_TRUE(e.Close());
    }
    {
        EditorProcess e;
        ASSERT_TRUE(e.Start(dir.Folder(), "\"\""));
        HWND tip = e.WaitForDialog(" Tip", 30000);
        ASSERT_TRUE(tip) << "a new menu, as without an argument";
        EditorProcess::Press(tip, IDOK);
        ASSERT_TRUE(e.WaitReady());
        EXPECT_EQ(e.Text(titleBox), "My Disc Menu");
        ASSERT_TRUE(e.Close());
    }
    {
        EditorProcess e;
        ASSERT_TRUE(e.Start(dir.Folder(), "\"" + dir.Path("missing.mng") + "\""));
        EXPECT_EQ(e.Answer(IDOK, 30000), "Menu not found.");
        ASSERT_TRUE(e.WaitReady());
        ASSERT_TRUE(e.Close());
    }
}

// One Palette Visible at a Time, and the width of the palette column.
TEST(EditorPalettes, OneAtATimeAndColumnWidth) {
    testutil::TempDir dir;
    EditorSettings s = QuietSettings(dir.Folder());
    s.PaletteStates = {0, 1, 0, 1, 0};
    WriteSettings(dir.Folder(), s);
    EditorProcess e;
    ASSERT_TRUE(e.Start(dir.Folder()));
    ASSERT_TRUE(e.WaitReady());
    HWND column = e.Control(paletteColumn);
    auto width = [&] {
        RECT r{};
        GetWindowRect(column, &r);
        return r.right - r.left;
    };
    // Palettes 2, 4 and 5 (opened by start-up) are open.
    EXPECT_EQ(Expanded(e), (std::vector<bool>{false, true, false, true, true}));
    e.CommandAndWait(cmdOnePaletteAtATime);
    EXPECT_EQ(Expanded(e), (std::vector<bool>{false, true, false, false, false})) << "the first open palette stays";
    e.CommandAndWait(cmdShowPaletteFirst + 2);
    EXPECT_EQ(Expanded(e), (std::vector<bool>{false, false, true, false, false}));
    e.CommandAndWait(cmdShowPaletteFirst + 2);
    EXPECT_EQ(Expanded(e), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(width(), 221);

    e.CommandAndWait(cmdOnePaletteAtATime);
    for (int n = 1; n <= 5; ++n) e.CommandAndWait(cmdShowPaletteFirst + n - 1);
    EXPECT_EQ(Expanded(e), (std::vector<bool>(5, true)));
    RECT client{};
    GetClientRect(column, &client);
    EXPECT_EQ(client.right, 217) << "a scroll bar widens the column; the palettes keep their width";
    EXPECT_GT(width(), 221);
    ASSERT_TRUE(e.Close());
    const std::vector<std::string> lines = Lines(ReadSettingsText(dir.Folder()));
    ASSERT_GE(lines.size(), 43u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 30, lines.begin() + 35),
              (std::vector<std::string>{"1", "1", "1", "1", "1"}));
    EXPECT_EQ(lines[42], "0");
}

// Where the settings cannot be written beside the program, they go to the
// user's application data, and come from there at the next start.
TEST(EditorStart, SettingsWhereTheProgramFolderCannotTakeThem) {
    char appData[MAX_PATH] = {};
    ASSERT_TRUE(GetEnvironmentVariableA("APPDATA", appData, MAX_PATH));
    const std::string folder = std::string(appData) + "\\Halvane\\";
    const std::string user = folder + "Halvane Menu Editor.ini";
    // The user's settings as they were come back however the test ends.
    struct KeepUserSettings {
        std::string folder, path;
        bool hadFolder = GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES;
        bool hadFile = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        std::vector<uint8_t> bytes = hadFile ? testutil::ReadBytes(path) : std::vector<uint8_t>();
        ~KeepUserSettings() {
            if (hadFile) testutil::WriteBytes(path, bytes);
            else DeleteFileA(path.c_str());
            if (!hadFolder) RemoveDirectoryA(folder.c_str());
        }
    } keep{folder, user};
    DeleteFileA(user.c_str());
    testutil::TempDir dir;
    // A folder in the way of the settings file: it cannot be written there.
    ASSERT_TRUE(CreateDirectoryA(SettingsPath(dir.Folder()).c_str(), nullptr));
    {
        EditorProcess e;
        ASSERT_TRUE(e.Start(dir.Folder()));
        ASSERT_TRUE(e.WaitReady());
        HWND tip = e.FindDialog(" Tip");
        ASSERT_TRUE(tip) << "no settings: tip 0";
        EditorProcess::Press(tip, IDOK);
        e.CommandAndWait(cmdShowPaletteFirst);
        ASSERT_TRUE(e.Close());
    }
    const std::vector<std::string> lines = Lines(pd::ReadText(user));
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 30, lines.begin() + 35),
              (std::vector<std::string>{"1", "0", "1", "0", "1"}));
    EditorProcess again;
    ASSERT_TRUE(again.Start(dir.Folder()));
    ASSERT_TRUE(again.WaitReady());
    HWND tip = again.FindDialog(" Tip");
    ASSERT_TRUE(tip) << "tip 0 stays on: its box was not ticked";
    EditorProcess::Press(tip, IDOK);
    EXPECT_EQ(Expanded(again), (std::vector<bool>{true, false, true, false, true}));
    ASSERT_TRUE(again.Close());
}
