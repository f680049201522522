// The setup program's log and the decisions it takes without a window.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "SetupLog.h"
#include "SetupRules.h"
#include "TestUtil.h"
#include "FolderAccess.h"
#include "InstallationFinder.h"
#include "UninstallGuard.h"

namespace {

// Lowers only the ASCII letters A to Z, so the result does not depend on the locale, and every
// other byte is kept as it is. The made-up disk, the long-name table and the log table all look
// paths up through it, which makes letter case not matter.
std::string Lowered(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A made-up disk: what each path is, found without regard to letter case as
// Windows finds it; anything not listed is missing.
class FakeDisk : public PathProbe {
public:
    FakeDisk(std::initializer_list<std::pair<const char*, PathKind>> entries) {
        // Keys are stored lowered. Two entries that differ only in letter case end up under one
        // key, and the later entry wins.
        for (const auto& e : entries) kinds_[Lowered(e.first)] = e.second;
    }
    // Lowers the path but converts no slash and trims nothing. "C:\PROGRAM FILES" finds the folder
    // entry, but "C:/Program Files" reads as missing.
    PathKind KindOf(const std::string& path) override {
        const auto it = kinds_.find(Lowered(path));
        return it == kinds_.end() ? PathKind::missing : it->second;
    }

private:
    // Maps each lowered path to its kind; any path not in it is missing.
    std::map<std::string, PathKind> kinds_;
};

}  // namespace

// Writes a log the way setup does, then reads values back with ReadLogValue. The key is matched in
// any letter case, and blanks and tabs around the value are trimmed.
TEST(SetupLog, LinesAreCountedAndReadBackByKey) {
    testutil::TempDir dir;
    const std::string path = dir.Path("setup.log");
    {
        SetupLog log;
        log.Create(path);
        log.Write("Installation Path: C:\\Apps\\Halvane 8\\");
        // LogCreatedFile keeps its own count from 1, so the tenth call writes the "created file
        // (10):" line that is read back below.
        for (int i = 1; i <= 10; ++i) log.LogCreatedFile("C:\\Apps\\file" + std::to_string(i) + ".txt");
        log.LogCreatedFolder("C:\\Apps");
        // A line written by hand, in upper case and with a blank and a tab after the path, still
        // reads back as the eleventh created file.
        log.Write("CREATED FILE (11):   C:\\Apps\\upper.txt \t");
        log.Write("Created association: .mng");
        // Lines are on disk as soon as they are written.
        EXPECT_EQ(ReadLogValue(path, "created folder (1):"), "C:\\Apps");
    }
    // The closing brace above ends the log object before its bytes are read from disk.
    const std::vector<uint8_t> bytes = testutil::ReadBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    // 42 characters: the 19 of "Installation Path: ", the 18 of the path, a carriage return and a
    // line feed, then the "Cre" that starts the next line. So each line ends in CR LF.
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
    // A key that no line carries gives an empty value, not an error.
    for (const auto& c : cases) EXPECT_EQ(ReadLogValue(path, c.key), c.value) << c.key;
    // Only a log that cannot be read throws, and it throws std::runtime_error.
    EXPECT_THROW(ReadLogValue(dir.Path("missing.log"), "Installation Path:"), std::runtime_error);
}

// CheckInstallPath and CheckGroupName return a SetupMessage whose text is empty when the input
// passes.
TEST(SetupRules, PathAndGroupChecks) {
    // The two lengths on either side of the limit: 255 characters pass and 256 are refused.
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
    // On failure the size is printed rather than the path, which may be 256 characters of 'a'. A
    // path may hold a backslash and a colon, which the group check refuses.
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
        // The second argument is the length of the Windows folder that the group's full path is
        // measured with.
        const SetupMessage m = CheckGroupName(c.name, 10);
        EXPECT_EQ(m.text, c.message) << c.name.size();
        // The error flag is compared only when there is a message. An empty name gets a message
        // whose flag is false, while length and character faults set it true.
        if (!m.text.empty()) {
            EXPECT_EQ(m.error, c.error);
        }
    }
}

TEST(SetupRules, FoldersOfAnInstallation) {
    // The number becomes part of the folder name after "Halvane ".
    EXPECT_EQ(DefaultInstallFolder("C:\\Program Files", 8), "C:\\Program Files\\Halvane 8");
    // An empty base falls back to "C:\Program Files".
    EXPECT_EQ(DefaultInstallFolder("", 8), "C:\\Program Files\\Halvane 8");
    // A trailing slash becomes a backslash, and a backslash already there is kept. Either way the
    // result ends in exactly one backslash.
    EXPECT_EQ(InstallFolderOf("C:\\Apps/"), "C:\\Apps\\");
    EXPECT_EQ(InstallFolderOf("C:\\Apps\\"), "C:\\Apps\\");
    EXPECT_TRUE(HasDriveLetter("C:\\Apps\\"));
    // A share has no drive letter.
    EXPECT_FALSE(HasDriveLetter("\\\\server\\share\\"));
    // Lists each folder below the drive, outermost first, without trailing backslashes. The drive
    // root alone gives an empty list.
    EXPECT_EQ(FoldersOnTheWay("C:\\Apps\\Halvane 8\\"), (std::vector<std::string>{"C:\\Apps", "C:\\Apps\\Halvane 8"}));
    EXPECT_EQ(FoldersOnTheWay("C:\\"), std::vector<std::string>{});
}

// Each case gives the arguments, then the expected mode, silent flag, folder, pipe handle for the
// folder and result handle.
TEST(SetupRules, CommandLine) {
    const struct {
        std::vector<std::string> args;
        const char* mode;
        bool silent;
        const char* folder;
        unsigned long folderHandle;
        unsigned long result;
    } cases[] = {
        {{}, "", false, "", 0, 0},
        {{"/U"}, "/U", false, "", 0, 0},
        {{"remove"}, "remove", false, "", 0, 0},  // any first argument removes, as it always did
        {{"/S"}, "", true, "", 0, 0},
        {{"/s", "/D=C:\\Program Files\\Tools"}, "", true, "C:\\Program Files\\Tools", 0, 0},
        // Unquoted, the folder is the rest of the command line.
        {{"/S", "/D=C:\\Program", "Files\\My", "Tools"}, "", true, "C:\\Program Files\\My Tools", 0, 0},
        {{"/D=C:\\Tools"}, "", false, "C:\\Tools", 0, 0},  // the wizard, with that folder
        {{"/U", "/S"}, "/U", true, "", 0, 0},
        {{"/S", "/U"}, "/U", true, "", 0, 0},
        // The uninstaller's copy reads its folder from a pipe; a folder on the
        // command line names nothing.
        {{"/U", "/F=88"}, "/U", false, "", 88, 0},
        {{"/U", "/F=88", "/S", "/R=1234"}, "/U", true, "", 88, 1234},
        {{"/U", "C:\\Apps\\Halvane 8"}, "/U", false, "", 0, 0},
    };
    // "/S" in any letter case and in any position only sets silent, so "/U" after it is still the
    // mode. "/D=" takes the arguments after it, joined by single blanks. "/F=" and "/R=" give
    // their handles as numbers.
    for (const auto& c : cases) {
        std::string line;
        // The brackets show where each argument begins and ends in a failure message.
        for (const std::string& a : c.args) line += "[" + a + "]";
        const SetupCommand command = ParseSetupCommand(c.args);
        EXPECT_EQ(command.mode, c.mode) << line;
        // Uninstall() is true exactly when the mode is not empty.
        EXPECT_EQ(command.Uninstall(), *c.mode != 0) << line;
        EXPECT_EQ(command.silent, c.silent) << line;
        EXPECT_EQ(command.folder, c.folder) << line;
        EXPECT_EQ(command.folderHandle, c.folderHandle) << line;
        // installed stays empty for every command line tried here.
        EXPECT_EQ(command.installed, "") << line;
        EXPECT_EQ(command.resultHandle, c.result) << line;
    }
}

// GradientColor(from, to, row, rows) mixes two 0xRRGGBB colours. Row 0 of 10 is the start colour
// itself.
TEST(SetupRules, GradientRoundsRedAndTruncatesGreenAndBlue) {
    // The side bar: from (0, 102, 204) to (0, 51, 153) over 10 rows.
    EXPECT_EQ(GradientColor(0x0066CC, 0x003399, 0, 10), 0x0066CCu);
    // At row 5 of 10 green lies halfway from 102 to 51 and blue halfway from 204 to 153. The
    // results come out as 0x4C and 0xB2, and red stays 0.
    EXPECT_EQ(GradientColor(0x0066CC, 0x003399, 5, 10), 0x004CB2u);  // 76.5 and 178.5 truncated
    // Red rounds: 252 to 244 at 3/16 is 250.5.
    EXPECT_EQ(GradientColor(0xFCFCFE, 0xF4F3EE, 3, 16) >> 16, 251u);
}

// The uninstaller touches only what lies inside the installation, the Start
// menu's programs and the desktop, whatever an edited log names.
TEST(SetupRules, UninstallGuard) {
    // Roots are given both with and without a trailing backslash, and each form must match.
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
    // Matching ignores letter case and accepts either slash. A path with a ".." or "..." step is
    // refused. A root must be followed by a separator, so "Halvane 80" is not inside "Halvane 8".
    for (const auto& c : cases) EXPECT_EQ(InsideAnyOf(c.path, roots, false), c.inside) << c.path;
    // With the third argument true, the root itself counts as inside.
    EXPECT_TRUE(InsideAnyOf("C:\\Program Files\\Halvane 8", roots, true));
    EXPECT_FALSE(InsideAnyOf("C:\\x.txt", {"C:\\"}, false)) << "a drive is never a root";

    // HoldsOrIs(a, b) is true when a is b or a folder above it. A drive root holds nothing here.
    EXPECT_TRUE(HoldsOrIs("C:\\Apps", "C:\\Apps\\Halvane 8\\"));
    EXPECT_TRUE(HoldsOrIs("C:\\Apps\\Halvane 8\\", "C:\\Apps\\Halvane 8\\"));
    EXPECT_FALSE(HoldsOrIs("C:\\Windows", "C:\\Apps\\Halvane 8\\"));
    EXPECT_FALSE(HoldsOrIs("C:\\", "C:\\Apps\\Halvane 8\\"));
}

// However a folder is typed, setup logs it in one form, the form the uninstall
// compares with the folder it runs from.
TEST(SetupRules, CanonicalFolder) {
    // The long names of what exists on the made-up disk.
    const std::map<std::string, std::string> existing = {
        {"c:\\program files", "C:\\Program Files"},
        {"c:\\progra~1", "C:\\Program Files"},
        {"c:\\progra~1\\halvan~1", "C:\\Program Files\\Halvane 8"},
        {"c:\\program files\\halvane 8", "C:\\Program Files\\Halvane 8"},
    };
    // Records every path the long-name callback is asked about, in order.
    std::vector<std::string> asked;
    // Returns the long form of a path listed in the table, looked up lowered, and an empty string
    // for any other path.
    auto longName = [&](const std::string& path) {
        asked.push_back(path);
        const auto it = existing.find(Lowered(path));
        return it == existing.end() ? std::string() : it->second;
    };
    // Every typed form must reach the same canonical one: backslashes only, no doubled separators,
    // no "." or ".." steps, no trailing blanks or dots on any step, short names made long, and one
    // trailing backslash.
    const struct {
        const char* typed;
        const char* canonical;
    } cases[] = {
        {"C:\\Apps\\Halvane 8", "C:\\Apps\\Halvane 8\\"},
        {"C:\\Apps\\Halvane 8\\", "C:\\Apps\\Halvane 8\\"},
        {"c:/Apps//Halvane 8/", "C:\\Apps\\Halvane 8\\"},
        {"C:\\Apps\\\\Halvane 8", "C:\\Apps\\Halvane 8\\"},          // a doubled backslash
        {"C:\\Apps\\Halvane 8 ", "C:\\Apps\\Halvane 8\\"},           // a trailing blank
        {"C:\\Apps\\Halvane 8.", "C:\\Apps\\Halvane 8\\"},           // a trailing dot
        {"C:\\Apps . \\Halvane 8 . .\\", "C:\\Apps\\Halvane 8\\"},   // on any step
        {"C:\\Apps\\Old\\..\\Halvane 8", "C:\\Apps\\Halvane 8\\"},   // ".."
        {"C:\\Apps\\.\\Halvane 8\\.", "C:\\Apps\\Halvane 8\\"},      // "."
        {"C:\\..\\..\\Apps", "C:\\Apps\\"},                            // never above the drive
        {"C:\\Apps\\ Halvane", "C:\\Apps\\ Halvane\\"},               // a leading blank is part of a name
        {"C:\\PROGRA~1\\Halvane 8", "C:\\Program Files\\Halvane 8\\"}, // a short name
        {"C:\\progra~1\\HALVAN~1\\Sub", "C:\\Program Files\\Halvane 8\\Sub\\"},
        {"C:\\Program Files\\HALVANE 8", "C:\\Program Files\\Halvane 8\\"},  // spelt as on the disk
        {"C:\\", "C:\\"},
        {"C:\\Apps\\..", "C:\\"},
        {"\\\\server\\share\\Halvane", "\\\\server\\share\\Halvane\\"},
        {"\\\\server\\share\\..\\..\\Halvane\\\\x.", "\\\\server\\share\\Halvane\\x\\"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanonicalFolder(c.typed, longName), c.canonical) << c.typed;
        // The result is already in its form.
        EXPECT_EQ(CanonicalFolder(c.canonical, longName), c.canonical) << c.typed;
    }
    // The longest part that exists is asked for first; a share's are never asked
    // for (that could wait for a lost server).
    asked.clear();
    // Neither "C:\PROGRA~1\New\Deeper" nor "C:\PROGRA~1\New" is in the table, so the callback
    // returns empty twice. It then returns "C:\Program Files" for "C:\PROGRA~1", and the
    // unresolved steps "New\Deeper" are added back as typed.
    EXPECT_EQ(CanonicalFolder("C:\\PROGRA~1\\New\\Deeper", longName), "C:\\Program Files\\New\\Deeper\\");
    EXPECT_EQ(asked, (std::vector<std::string>{"C:\\PROGRA~1\\New\\Deeper", "C:\\PROGRA~1\\New", "C:\\PROGRA~1"}));
    asked.clear();
    // A share path is only tidied as text.
    CanonicalFolder("\\\\server\\share\\Halvane", longName);
    EXPECT_TRUE(asked.empty());
    // With no callback only the text rules apply: the doubled backslash and the trailing blank go,
    // and one backslash is added.
    EXPECT_EQ(CanonicalFolder("C:\\Apps\\\\Halvane 8 ", nullptr), "C:\\Apps\\Halvane 8\\") << "without the disk";
}

// What the uninstaller removes of what an edited log names, on a disk where
// someone who could write into the installation folder made links out of it.
TEST(UninstallGuard, RemovesOnlyWhatSetupMadeAndNeverFollowsALink) {
    const std::string install = "C:\\Program Files\\Halvane 8\\", programs = "C:\\Users\\me\\Start Menu\\Programs",
                      desktop = "C:\\Users\\me\\Desktop";
    // The scope gathers the folders and link names that bound what FileRemoval and FolderRemoval
    // allow.
    UninstallScope scope;
    scope.installFolder = install;
    scope.programs = programs;
    scope.desktop = desktop;
    // Only these names count as setup's links, on the desktop and inside its groups.
    scope.linkNames = {"Halvane Menu Editor.lnk", "Halvane Help.lnk", "Sample Menu.lnk", "Halvane Software Uninstall.lnk",
                       "Halvane Online.lnk"};
    // The folders the log names: the installation's and two groups, one of them
    // a link that was put in place of the group.
    scope.groups = {"C:\\Program Files\\Halvane 8", programs + "\\Halvane\\", programs + "\\Linked\\"};
    // C:\Windows\win.ini exists on this disk, so any refusal for it comes from the guard and not
    // from a missing file.
    FakeDisk disk = {
        {"C:\\Program Files", PathKind::folder},
        {"C:\\Program Files\\Halvane 8", PathKind::folder},
        {"C:\\Program Files\\Halvane 8\\Halvane Menu Editor.exe", PathKind::file},
        {"C:\\Program Files\\Halvane 8\\docs", PathKind::folder},
        {"C:\\Program Files\\Halvane 8\\docs\\guide.txt", PathKind::file},
        {"C:\\Program Files\\Halvane 8\\jump", PathKind::folderLink},             // a junction to C:\Windows
        {"C:\\Program Files\\Halvane 8\\jump\\win.ini", PathKind::file},
        {"C:\\Program Files\\Halvane 8\\docs\\deeper", PathKind::folderLink},
        {"C:\\Program Files\\Halvane 8\\docs\\deeper\\x\\y.txt", PathKind::file},
        {"C:\\Program Files\\Halvane 8\\Sample Menu.exe", PathKind::fileLink},    // a symbolic link to a file
        {"C:\\Program Files\\Halvane 8\\Halvane Help.chm", PathKind::folderLink}, // a junction named as a file
        {"C:\\Program Files\\Halvane 8\\file\\x.txt", PathKind::file},
        {"C:\\Program Files\\Halvane 8\\file", PathKind::file},
        {"C:\\Users\\me\\Desktop\\Halvane Help.lnk", PathKind::file},
        {"C:\\Users\\me\\Desktop\\My Notes.txt", PathKind::file},
        {"C:\\Users\\me\\Desktop\\Old", PathKind::folder},
        {"C:\\Users\\me\\Desktop\\Old\\Halvane Help.lnk", PathKind::file},
        {"C:\\Users\\me\\Start Menu\\Programs\\Halvane", PathKind::folder},
        {"C:\\Users\\me\\Start Menu\\Programs\\Halvane\\Halvane Help.lnk", PathKind::file},
        {"C:\\Users\\me\\Start Menu\\Programs\\Halvane\\Read Me.txt", PathKind::file},
        {"C:\\Users\\me\\Start Menu\\Programs\\Accessories", PathKind::folder},
        {"C:\\Users\\me\\Start Menu\\Programs\\Accessories\\Halvane Help.lnk", PathKind::file},
        {"C:\\Users\\me\\Start Menu\\Programs\\Halvane Help.lnk", PathKind::file},
        {"C:\\Users\\me\\Start Menu\\Programs\\Linked", PathKind::folderLink},
        {"C:\\Users\\me\\Start Menu\\Programs\\Linked\\Halvane Help.lnk", PathKind::file},
        {"C:\\Windows\\win.ini", PathKind::file},
    };
    // Each case has a description printed on failure, the path the log names, and the expected
    // Removal.
    struct Case {
        const char* what;
        std::string path;
        Removal removal;
    };
    const Case files[] = {
        {"an installed file", install + "Halvane Menu Editor.exe", Removal::deleteFile},
        {"in any letter case and with slashes", "c:/program files/halvane 8/HALVANE MENU EDITOR.EXE", Removal::deleteFile},
        {"in a folder of the installation", install + "docs\\guide.txt", Removal::deleteFile},
        {"already gone", install + "Halvane Online.url", Removal::missing},
        {"below a file, so not there", install + "file\\x.txt", Removal::missing},
        {"through a junction in the folder", install + "jump\\win.ini", Removal::refused},
        {"through a junction further down", install + "docs\\deeper\\x\\y.txt", Removal::refused},
        {"a symbolic link: the link itself", install + "Sample Menu.exe", Removal::deleteFile},
        {"a junction: the junction itself", install + "Halvane Help.chm", Removal::removeFolder},
        {"a real folder named as a file", install + "docs", Removal::refused},
        {"climbing out", install + "..\\..\\Windows\\win.ini", Removal::refused},
        {"elsewhere", "C:\\Windows\\win.ini", Removal::refused},
        {"a neighbour with a longer name", "C:\\Program Files\\Halvane 80\\x.exe", Removal::refused},
        {"setup's link on the desktop", desktop + "\\Halvane Help.lnk", Removal::deleteFile},
        {"setup's link name in another case", desktop + "\\HALVANE HELP.LNK", Removal::deleteFile},
        {"a document on the desktop", desktop + "\\My Notes.txt", Removal::refused},
        {"a link's name in a desktop folder", desktop + "\\Old\\Halvane Help.lnk", Removal::refused},
        {"setup's link in its group", programs + "\\Halvane\\Halvane Help.lnk", Removal::deleteFile},
        {"another file in the group", programs + "\\Halvane\\Read Me.txt", Removal::refused},
        {"a link's name in a group setup did not make", programs + "\\Accessories\\Halvane Help.lnk",
         Removal::refused},
        {"a link's name right in the programs folder", programs + "\\Halvane Help.lnk", Removal::refused},
        {"in a group that is a link", programs + "\\Linked\\Halvane Help.lnk", Removal::refused},
        {"nothing", "", Removal::refused},
    };
    // Inside the installation, a file or a file link is deleted and a folder link named as a file
    // is removed as a folder. A path past a folder link is refused, and so is a real folder. A
    // path under a file is missing. On the desktop only a setup link name placed right there is
    // deleted. Under programs only a setup link name inside a listed group that is a real folder
    // is deleted.
    for (const auto& c : files) EXPECT_EQ(FileRemoval(scope, c.path, disk), c.removal) << c.what << ": " << c.path;

    const Case folders[] = {
        {"the installation folder", "C:\\Program Files\\Halvane 8", Removal::removeFolder},
        {"a folder that holds it", "C:\\Program Files\\", Removal::removeFolder},
        {"the group", programs + "\\Halvane\\", Removal::removeFolder},
        {"a group already gone", programs + "\\Gone\\", Removal::missing},
        {"a group that is a link: the link itself", programs + "\\Linked\\", Removal::removeFolder},
        {"the programs folder", programs, Removal::refused},
        {"a folder in a group", programs + "\\Accessories\\Old", Removal::refused},
        {"the desktop", desktop, Removal::refused},
        {"a folder in the installation", install + "docs", Removal::refused},
        {"a drive", "C:\\", Removal::refused},
        {"elsewhere", "C:\\Windows", Removal::refused},
        {"a file", install + "Halvane Menu Editor.exe", Removal::refused},
    };
    // Allowed: the installation folder, the folders holding it short of the drive, and the listed
    // groups, a linked group being removed as the link. A group no longer there is missing. The
    // programs folder, the desktop, folders inside the installation, drives, other places and
    // files are refused.
    for (const auto& c : folders) EXPECT_EQ(FolderRemoval(scope, c.path, disk), c.removal) << c.what << ": " << c.path;

    // Where the system could not tell its desktop or programs folder, nothing
    // there is removed.
    scope.desktop.clear();
    scope.programs.clear();
    // This link was deleted above while the desktop was known; with the desktop empty it is
    // refused.
    EXPECT_EQ(FileRemoval(scope, desktop + "\\Halvane Help.lnk", disk), Removal::refused);
    EXPECT_EQ(FileRemoval(scope, programs + "\\Halvane\\Halvane Help.lnk", disk), Removal::refused);
    EXPECT_EQ(FolderRemoval(scope, programs + "\\Halvane\\", disk), Removal::refused);
}

// An installation is found through its uninstall link or the file type, and
// only where its own log says it was installed there.
TEST(InstallationFinder, TrustsOnlyAFolderItsLogNames) {
    // a and b are the two installations whose logs name their own folders.
    const std::string a = "C:\\Apps\\Halvane 8\\", b = "D:\\Tools\\Halvane\\";
    const std::string uninstall = "Halvane Software Setup.exe", editor = "Halvane Menu Editor.exe";
    // The "Installation Path:" of each folder's log; a folder not listed has none.
    const std::map<std::string, std::string> logs = {
        {"c:\\apps\\halvane 8\\", a},
        {"d:\\tools\\halvane\\", b},
        {"c:\\moved\\", "C:\\Elsewhere\\"},
        {"c:\\dots\\", "C:\\Dots\\Sub\\..\\"},
        {"c:\\", "C:\\"},
    };
    // Returns the "Installation Path:" logged in a folder, looked up in any letter case, or an
    // empty string when the folder has no log.
    const auto loggedPathOf = [&](const std::string& folder) {
        const auto it = logs.find(Lowered(folder));
        return it == logs.end() ? std::string() : it->second;
    };
    // Each case gives the clues in order, then the folder and group expected; an empty folder
    // means nothing was found.
    const struct {
        const char* what;
        std::vector<InstallationClue> clues;
        std::string folder, group;
    } cases[] = {
        {"nothing to go by", {}, "", ""},
        {"a link to a folder without a log", {{"C:\\NoLog\\" + uninstall, "Halvane"}}, "", ""},
        {"a log that names another folder", {{"C:\\Moved\\" + uninstall, "Halvane"}}, "", ""},
        {"a log that names its folder with ..", {{"C:\\Dots\\Sub\\..\\" + uninstall, "Halvane"}}, "", ""},
        {"a program right on a drive", {{"C:\\" + uninstall, "Halvane"}}, "", ""},
        {"a program without a folder", {{uninstall, "Halvane"}, {"", ""}}, "", ""},
        {"the uninstall link", {{a + uninstall, "My Tools"}}, a, "My Tools"},
        {"in another letter case", {{"c:\\apps\\HALVANE 8\\" + uninstall, "My Tools"}}, a, "My Tools"},
        {"the file type alone: no group", {{a + editor, ""}}, a, ""},
        {"the file type, with the group of a link to the same folder",
         {{a + editor, ""}, {b + uninstall, "Other"}, {a + uninstall, "My Tools"}}, a, "My Tools"},
        {"the first clue that holds", {{"C:\\Moved\\" + uninstall, "Moved"}, {b + uninstall, "Other"}}, b, "Other"},
    };
    // In these cases a clue is refused when its program has no folder, when the folder is a drive
    // root, or when the folder's log names another folder or uses "..". The folder returned is
    // spelt as the log spells it, so the lower-case clue still yields a. A clue without a group
    // takes the group of a later clue for the same folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FoundInstallation found = FindInstallation(c.clues, loggedPathOf);
        EXPECT_EQ(found.folder, c.folder);
        EXPECT_EQ(found.group, c.group);
        // Found() is true exactly when the folder is not empty.
        EXPECT_EQ(found.Found(), !c.folder.empty());
    }

    const struct {
        const char* command;
        const char* program;
    } commands[] = {
        {"\"C:\\Apps\\Halvane 8\\Halvane Menu Editor.exe\" \"%1\"", "C:\\Apps\\Halvane 8\\Halvane Menu Editor.exe"},
        {"C:\\Apps\\editor.exe %1", "C:\\Apps\\editor.exe"},
        {"  C:\\Apps\\editor.exe", "C:\\Apps\\editor.exe"},
        {"\"C:\\Apps\\unfinished", ""},
        {"", ""},
    };
    // A command that starts with a quote gives the text inside the quotes. Otherwise the program
    // is the text up to the first blank, after leading blanks are skipped. An unclosed quote gives
    // an empty program.
    for (const auto& c : commands) EXPECT_EQ(ProgramOfCommand(c.command), c.program) << c.command;
}

// Setup run again: the same folder is updated, another one gets the earlier
// installation removed first, unless setup runs from that installation.
TEST(InstallationFinder, WhatBecomesOfTheEarlierInstallation) {
    // The earlier installation, with its folder and group.
    const FoundInstallation found{"C:\\Apps\\Halvane 8\\", "Halvane"};
    // A setup folder outside both installation folders used here.
    const std::string stick = "E:\\Halvane\\";
    const struct {
        const char* what;
        FoundInstallation found;
        std::string installFolder, setupFolder;
        PlanForEarlier decision;
    } cases[] = {
        {"none there", {}, "C:\\Apps\\Halvane 8\\", stick, PlanForEarlier::none},
        {"the same folder", found, "C:\\Apps\\Halvane 8\\", stick, PlanForEarlier::update},
        {"the same folder in another form", found, "c:/apps/halvane 8", stick, PlanForEarlier::update},
        {"another folder", found, "D:\\Halvane\\", stick, PlanForEarlier::remove},
        {"a folder inside it", found, "C:\\Apps\\Halvane 8\\New\\", stick, PlanForEarlier::remove},
        {"a neighbour with a longer name", found, "C:\\Apps\\Halvane 80\\", stick, PlanForEarlier::remove},
        {"setup run from the installation", found, "D:\\Halvane\\", "C:\\Apps\\Halvane 8\\",
         PlanForEarlier::setupInside},
        {"setup run from a folder in it", found, "D:\\Halvane\\", "C:\\Apps\\Halvane 8\\Copy\\",
         PlanForEarlier::setupInside},
        {"setup run from a neighbour", found, "D:\\Halvane\\", "C:\\Apps\\Halvane 80\\", PlanForEarlier::remove},
    };
    // Folders are compared after tidying, so "c:/apps/halvane 8" counts as the same folder. A
    // setup folder in the installation or below it gives setupInside even when the target differs.
    // Any other found case is remove, including a target inside the old folder or a neighbour
    // whose name only starts the same.
    for (const auto& c : cases)
        EXPECT_EQ(WhatToDoWith(c.found, c.installFolder, c.setupFolder), c.decision) << c.what;
}

// Who besides the administrators may change a folder: the entries that apply
// to the folder itself and grant any way of writing, and an owner that may
// always change the list unless OWNER RIGHTS limits it.
TEST(FolderAccess, WritersBesidesAdministrators) {
    const std::string user = "S-1-5-21-1-2-3-1001", users = "S-1-5-32-545", authenticated = "S-1-5-11";
    const std::string system = "S-1-5-18", admins = "S-1-5-32-544", ownerRights = "S-1-3-4";
    const std::string installer = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
    // Access masks by name. addFile and takeOwnership are single bits, and each alone is enough to
    // count as writing.
    const uint32_t full = 0x1f01ff, modify = 0x1301bf, readRun = 0x1200a9, addFile = 0x2, takeOwnership = 0x80000;
    // The access list setup gives the folders it makes (kInstallFolderAccess).
    const std::vector<AccessEntry> setups = {
        {system, full}, {admins, full}, {users, readRun}, {ownerRights, readRun}};
    // Each case gives the folder's owner, whether it has a list, and the list's entries. The last
    // two cases also name the account treated as the administrators. Then come the writers
    // expected.
    const struct {
        const char* what;
        FolderAccess access;
        std::vector<std::string> writers;
    } cases[] = {
        {"setup's own list", {admins, true, setups}, {}},
        {"setup's own list, made by the user's account", {user, true, setups}, {}},
        {"Program Files", {installer, true, {{installer, full}, {system, modify}, {admins, modify}, {users, readRun}}}, {}},
        {"a drive's root handed down: Authenticated Users may modify",
         {admins, true, {{system, full}, {admins, full}, {users, readRun}, {authenticated, modify}}},
         {authenticated}},
        {"the users may add files", {admins, true, {{admins, full}, {users, readRun | addFile}}}, {users}},
        {"the users may take it over", {admins, true, {{admins, full}, {users, takeOwnership}}}, {users}},
        {"owned by the user, no OWNER RIGHTS", {user, true, {{admins, full}, {users, readRun}}}, {user}},
        {"OWNER RIGHTS granting write", {user, true, {{admins, full}, {ownerRights, modify}}}, {user}},
        {"OWNER RIGHTS granting write to an administrators' folder", {admins, true, {{ownerRights, full}}}, {}},
        {"only for what is made inside", {admins, true, {{admins, full}, {users, modify, true, true}}}, {}},
        {"CREATOR OWNER stands for no one here", {admins, true, {{admins, full}, {"S-1-3-0", full}}}, {}},
        {"a denying entry grants nothing", {admins, true, {{admins, full}, {users, full, false}}}, {}},
        {"named twice, listed once",
         {user, true, {{authenticated, modify}, {users, addFile}, {authenticated, full}}}, {authenticated, users, user}},
        {"no list at all: everyone", {admins, false, {}}, {"S-1-1-0"}},
        {"an owner the system did not tell", {"", true, {{admins, full}}}, {"(unknown owner)"}},
        // Wine: one account, no elevation; the others are still others.
        {"the account that counts as the administrators",
         {user, true, {{system, full}, {user, full}, {"S-1-1-0", readRun}}, user}, {}},
        {"and everyone else may write", {user, true, {{user, full}, {"S-1-1-0", modify}}, user}, {"S-1-1-0"}},
    };
    // Writers come in the order of their first granting entry, each listed once, with the owner
    // after the entries. The owner counts unless it is among the administrators or an OWNER RIGHTS
    // entry grants it only reading. Entries that deny, apply only to what is made inside, or name
    // CREATOR OWNER grant nothing. A folder with no list gives "S-1-1-0", and an owner that is not
    // known gives "(unknown owner)".
    for (const auto& c : cases) EXPECT_EQ(WritersBesidesAdministrators(c.access), c.writers) << c.what;
}
