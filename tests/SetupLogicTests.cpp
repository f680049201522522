// The setup program's log and the decisions it takes without a window.
#include <gtest/gtest.h>

#include <stdexcept>

#include "SetupLog.h"
#include "SetupRules.h"
#include "TestUtil.h"

TEST(SetupLog, LinesAreCountedAndReadBackByKey) {
    testutil::TempDir dir;
    const std::string path = dir.Path("setup.log");
    {
        SetupLog log;
        log.Create(path);
        log.Write("Installation Path: C:\\Apps\\Halvane 8\\");
        for (int i = 1; i <= 10; ++i) log.LogCreatedFile("C:\\Apps\\file" + std::to_string(i) + ".txt");
        log.LogCreatedFolder("C:\\Apps");
        log.Write("CREATED FILE (11):   C:\\Apps\\upper.txt \t");
        log.Write("Created association: .mng");
        // Lines are on disk as soon as they are written.
        EXPECT_EQ(ReadLogValue(path, "created folder (1):"), "C:\\Apps");
    }
    const std::vector<uint8_t> bytes = testutil::ReadBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, 42), "Installation Path: C:\\Apps\\Halvane 8\\\r\nCre");

    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"created file (1):", "C:\\Apps\\file1.txt"},   // never the line of file 10
        {"created file (10):", "C:\\Apps\\file10.txt"},
        {"Created File (11):", "C:\\Apps\\upper.txt"},  // any case; blanks trimmed
        {"created file (12):", ""},
        {"created folder (1):", "C:\\Apps"},             // folders counted on their own
        {"created folder (2):", ""},
        {"Installation Path:", "C:\\Apps\\Halvane 8\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadLogValue(path, c.key), c.value) << c.key;
    EXPECT_THROW(ReadLogValue(dir.Path("missing.log"), "Installation Path:"), std::runtime_error);
}

TEST(SetupRules, PathAndGroupChecks) {
    const std::string path255(255, 'a'), path256(256, 'a');
    const struct {
        std::string path;
        const char* message;
    } paths[] = {
        {"", "You must enter a path."},
        {path256, "The path must be less than 255 characters long."},
        {path255, ""},
        {"C:\\Program Files\\Halvane 8", ""},
        {"\\\\server\\share\\Halvane", ""},  // passes here, stops the installation later
        {"C:\\It's", "The path cannot contain any of the following characters: *?\"'<>|."},
        {"C:\\a|b", "The path cannot contain any of the following characters: *?\"'<>|."},
    };
    for (const auto& c : paths) EXPECT_EQ(CheckInstallPath(c.path).text, c.message) << c.path.size();

    // With C:\WINDOWS (10 characters) a group of 244 fits and one of 245 does not.
    const struct {
        std::string name;
        const char* message;
        bool error;
    } groups[] = {
        {"", "You must enter a group name.", false},
        {std::string(244, 'g'), "", true},
        {std::string(245, 'g'), "A program group name must be less than 244 characters long.", true},
        {"Tools/Halvane", "A program group name cannot contain any of the following characters: \\/:*?\"'<>|.", true},
        {"Halvane", "", true},
    };
    for (const auto& c : groups) {
        const SetupMessage m = CheckGroupName(c.name, 10);
        EXPECT_EQ(m.text, c.message) << c.name.size();
        if (!m.text.empty()) {
            EXPECT_EQ(m.error, c.error);
        }
    }
}

TEST(SetupRules, FoldersOfAnInstallation) {
    EXPECT_EQ(DefaultInstallFolder("C:\\Program Files", 8), "C:\\Program Files\\Halvane 8");
    EXPECT_EQ(DefaultInstallFolder("", 8), "C:\\Program Files\\Halvane 8");
    EXPECT_EQ(InstallFolderOf("C:\\Apps/"), "C:\\Apps\\");
    EXPECT_EQ(InstallFolderOf("C:\\Apps\\"), "C:\\Apps\\");
    EXPECT_TRUE(HasDriveLetter("C:\\Apps\\"));
    EXPECT_FALSE(HasDriveLetter("\\\\server\\share\\"));
    EXPECT_EQ(FoldersOnTheWay("C:\\Apps\\Halvane 8\\"), (std::vector<std::string>{"C:\\Apps", "C:\\Apps\\Halvane 8"}));
    EXPECT_EQ(FoldersOnTheWay("C:\\"), std::vector<std::string>{});
}

TEST(SetupRules, GradientRoundsRedAndTruncatesGreenAndBlue) {
    // The side bar: from (0, 102, 204) to (0, 51, 153) over 10 rows.
    EXPECT_EQ(GradientColor(0x0066CC, 0x003399, 0, 10), 0x0066CCu);
    EXPECT_EQ(GradientColor(0x0066CC, 0x003399, 5, 10), 0x004CB2u);  // 76.5 and 178.5 truncated
    // Red rounds: 252 to 244 at 3/16 is 250.5.
    EXPECT_EQ(GradientColor(0xFCFCFE, 0xF4F3EE, 3, 16) >> 16, 251u);
}

// The uninstaller touches only what lies inside the installation, the Start
// menu's programs and the desktop, whatever an edited log names.
TEST(SetupRules, UninstallGuard) {
    const std::vector<std::string> roots = {"C:\\Program Files\\Halvane 8\\", "C:\\Users\\me\\Start Menu\\Programs",
                                            "C:\\Users\\me\\Desktop\\"};
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"C:\\Program Files\\Halvane 8\\Halvane Menu Editor.exe", true},
        {"c:/program files/halvane 8/Sample Menu.exe", true},
        {"C:\\Users\\me\\Start Menu\\Programs\\Halvane\\Halvane Help.lnk", true},
        {"C:\\Users\\me\\Desktop\\Halvane Menu Editor.lnk", true},
        {"C:\\Windows\\system32\\kernel32.dll", false},
        {"C:\\Program Files\\Halvane 8\\..\\..\\Windows\\win.ini", false},
        {"C:\\Program Files\\Halvane 8\\...\\x", false},
        {"C:\\Program Files\\Halvane 80\\x.exe", false},  // a neighbour with a longer name
        {"C:\\Program Files\\Halvane 8", false},           // the folder itself is no file
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(InsideAnyOf(c.path, roots, false), c.inside) << c.path;
    EXPECT_TRUE(InsideAnyOf("C:\\Program Files\\Halvane 8", roots, true));
    EXPECT_FALSE(InsideAnyOf("C:\\x.txt", {"C:\\"}, false)) << "a drive is never a root";

    EXPECT_TRUE(HoldsOrIs("C:\\Apps", "C:\\Apps\\Halvane 8\\"));
    EXPECT_TRUE(HoldsOrIs("C:\\Apps\\Halvane 8\\", "C:\\Apps\\Halvane 8\\"));
    EXPECT_FALSE(HoldsOrIs("C:\\Windows", "C:\\Apps\\Halvane 8\\"));
    EXPECT_FALSE(HoldsOrIs("C:\\", "C:\\Apps\\Halvane 8\\"));
}
