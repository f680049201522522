// The launcher's operating-system services on Windows itself: a real program
// started through the shell with its arguments and working folder, the error codes
// the launcher tells apart, associations, attributes and folder listings.
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "Launch.h"
#include "Shell_win32.h"

namespace {

// A copy of this test program under this name only writes down how it was started
// (command line, then working folder) into kEchoFile beside itself, and ends.
const char kEchoProgram[] = "echo prog.exe";
const char kEchoFile[] = "echo.txt";

// Lower-cases byte by byte, passing each char through unsigned char so that bytes above 127 never
// reach std::tolower as negative values; the tests use it to compare Windows paths, which ignore
// letter case.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A null module handle names the running process's own file, so in the copied echo program this
// returns the copy's path, which main uses to decide which role to play.
std::string ModulePath() {
    char buf[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, buf, MAX_PATH);
    return buf;
}

// The size check comes first so that substr never starts before the string; for example "C:\T\Prog
// Dir\echo prog.exe" ends with "\echo prog.exe".
bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && Lower(s.substr(s.size() - suffix.size())) == Lower(suffix);
}

// Writes two lines, the command line and then the working folder, because the test reads them back
// with two getline calls in that order.
int EchoMain() {
    std::string self = ModulePath();
    // Keeps everything up to and including the last backslash and appends kEchoFile; with no
    // backslash, rfind gives npos, npos + 1 wraps to 0, and the name stands alone.
    std::string out = self.substr(0, self.rfind('\\') + 1) + kEchoFile;
    char cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, cwd);
    std::string text = std::string(GetCommandLineA()) + "\n" + cwd + "\n";
    // Written under another name first, so the test never reads half a file.
    std::string part = out + ".part";
    // The temporary stream is closed at the end of this statement, so the text is complete on disk
    // before the rename below makes it visible under the name the test waits for.
    std::ofstream(part, std::ios::binary) << text;
    MoveFileA(part.c_str(), out.c_str());
    return 0;
}

// Polls until the file opens, for at most 10000 units of testutil::WaitFor; if it never appears
// the returned text stays empty, which the caller reports as the program not having run.
std::string WaitForFile(const std::string& path) {
    std::string text;
    testutil::WaitFor(
        [&] {
            std::ifstream f(path, std::ios::binary);
            if (!f) return false;
            std::stringstream s;
            s << f.rdbuf();
            text = s.str();
            return true;
        },
        10000);
    return text;
}

// Whether a process of this program file name (no folder) runs.
bool ProgramRuns(const char* name) {
    // A snapshot of all processes; if none can be taken, the program is reported as not running.
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 p{};
    p.dwSize = sizeof p;
    bool runs = false;
    // Stops at the first match because of !runs; only the executable's file name is compared,
    // ignoring case.
    for (BOOL more = Process32First(snap, &p); more && !runs; more = Process32Next(snap, &p))
        runs = lstrcmpiA(p.szExeFile, name) == 0;
    CloseHandle(snap);
    return runs;
}

// Writes one space so the file exists and is not empty, then sets the attributes after the stream
// has closed it.
void Touch(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    std::ofstream(path, std::ios::binary) << " ";
    SetFileAttributesA(path.c_str(), attributes);
}

// Drops one trailing backslash so that "C:\T\Work Dir\" and "C:\T\Work Dir" compare equal, but
// leaves a three-character drive root such as "C:\" whole.
std::string Stripped(std::string folder) {
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

// Associates a file extension with a program while it lives, so that the tests do
// not depend on what the system has registered. An extension registered already is
// left as it is. Written to the classes root itself (Wine reads no per-user
// classes), or to the user's classes where that root is not writable.
class TestAssociation {
public:
    // If the extension already opens under the classes root, this returns with made_ false, so
    // nothing is removed later. Otherwise it tries the classes root with no prefix, then the
    // user's Software\Classes, and clears any partial keys before moving to the next root.
    TestAssociation(const std::string& ext, const std::string& program) : ext_(ext) {
        HKEY k;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ext_.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS) {
            RegCloseKey(k);
            return;
        }
        // Quotes both the program and %1 so that paths with spaces survive as single arguments.
        const std::string command = "\"" + program + "\" \"%1\"";
        for (auto [root, prefix] : {std::pair<HKEY, const char*>{HKEY_CLASSES_ROOT, ""},
                                    std::pair<HKEY, const char*>{HKEY_CURRENT_USER, "Software\\Classes\\"}}) {
            root_ = root;
            prefix_ = prefix;
            // Points the extension's default value at the ProgID, then writes the open command
            // under the ProgID; because of && the command is not written if the first step fails.
            made_ = Set(ext_, kProgId) && Set(std::string(kProgId) + "\\shell\\open\\command", command);
            if (made_) break;
            Remove();
        }
    }
    ~TestAssociation() {
        if (made_) Remove();
    }
    bool made() const { return made_; }

private:
    static constexpr const char* kProgId = "Halvane.ShellTestFile";
    // Creates the key or opens it, then writes the key's default (unnamed) value; the size
    // includes the terminating null that REG_SZ data carries.
    bool Set(const std::string& key, const std::string& value) {
        HKEY k;
        if (RegCreateKeyExA(root_, (prefix_ + key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) !=
            ERROR_SUCCESS)
            return false;
        LONG r = RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>(value.size() + 1));
        RegCloseKey(k);
        return r == ERROR_SUCCESS;
    }
    // Deletes both trees under whichever root and prefix were set last; the results are ignored,
    // so keys that are absent cause no failure.
    void Remove() {
        RegDeleteTreeA(root_, (prefix_ + ext_).c_str());
        RegDeleteTreeA(root_, (prefix_ + kProgId).c_str());
    }
    std::string ext_;
    HKEY root_ = HKEY_CLASSES_ROOT;
    std::string prefix_;
    bool made_ = false;
};

// Only what the browser search and the tree search ask of the window.
class QuietUi : public LauncherUi {
public:
    // Every sound, message and window call does nothing, PackageHasMenu is false, and LoadMenu and
    // ErrorSwitch are true; PlayerFolder is the one answer that changes from test to test.
    explicit QuietUi(std::string folder) : folder_(std::move(folder)) {}
    void PlayClickSound(int, bool) override {}
    void PlayChangeSound(const std::string&) override {}
    void PlayNoActionSound() override {}
    void ShowMessage(const std::string&, int) override {}
    bool PackageHasMenu(const std::string&) override { return false; }
    bool LoadMenu(const std::string&) override { return true; }
    void HideWindow() override {}
    void FormUnload() override {}
    void EndPlayer() override {}
    void MinimizePlayer() override {}
    std::string MessageCaption() const override { return "Halvane"; }
    bool ErrorSwitch(int) const override { return true; }
    void* OwnerWindow() const override { return nullptr; }
    void ProcessMessages() override {}
    std::string PlayerFolder() const override { return folder_; }
    void ShowSearchWindow() override {}
    void ShowSearchFolder(const std::string&) override {}
    void FreeSearchWindow() override {}

private:
    std::string folder_;
};

}  // namespace

// Both folders and one argument contain spaces, so the test shows that quoting survives the trip
// through the shell into the started program.
TEST(WinShell, StartsAProgramWithItsArgumentsAndFolder) {
    testutil::TempDir dir;
    const std::string progDir = dir.Path("Prog Dir\\");
    const std::string workDir = dir.Path("Work Dir\\");
    ASSERT_TRUE(CreateDirectoryA(progDir.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(workDir.c_str(), nullptr));
    const std::string program = progDir + kEchoProgram;
    // Copying the test binary under kEchoProgram makes main send the copy to EchoMain.
    ASSERT_TRUE(CopyFileA(ModulePath().c_str(), program.c_str(), FALSE));

    Win32Shell shell;
    // Execute returns 0 when the start succeeds; any error code would fail the assertion before
    // the wait.
    ASSERT_EQ(shell.Execute(nullptr, "open", program, "\"Read Me.txt\" -s", workDir, kShowNormal), 0);
    const std::string echo = WaitForFile(progDir + kEchoFile);
    ASSERT_FALSE(echo.empty()) << "the program did not run";
    std::istringstream lines(echo);
    std::string commandLine, cwd;
    std::getline(lines, commandLine);
    std::getline(lines, cwd);
    // Only the end is checked, since how the program's own path is quoted at the front is up to
    // the shell.
    EXPECT_TRUE(EndsWithNoCase(commandLine, " \"Read Me.txt\" -s")) << commandLine;
    EXPECT_EQ(Lower(Stripped(cwd)), Lower(Stripped(workDir)));
    // The copy ends before its folder is removed.
    EXPECT_TRUE(testutil::WaitFor([] { return !ProgramRuns(kEchoProgram); }, 10000));
}

// A missing file in an existing folder and a file in a missing folder both give kExecFileNotFound;
// an existing file with an extension that is not expected to be registered gives
// kExecNoAssociation.
TEST(WinShell, FailuresTheLauncherTellsApart) {
    testutil::TempDir dir;
    const std::string noViewer = dir.Path("report.zqxjv");
    Touch(noViewer);
    struct Case {
        std::string file;
        int expected;
    } cases[] = {
        {dir.Path("missing.exe"), kExecFileNotFound},
        {dir.Path("No Folder\\missing.txt"), kExecFileNotFound},
        {noViewer, kExecNoAssociation},
    };
    Win32Shell shell;
    for (const Case& c : cases)
        EXPECT_EQ(shell.Execute(nullptr, "open", c.file, "", dir.Folder(), kShowNormal), c.expected) << c.file;
}

// When the last error is 0, the instApp value alone decides the result; codes without a launcher
// constant, such as access denied or cancelled, come back as the last error itself.
TEST(WinShell, ErrorCodeMapping) {
    struct Case {
        unsigned long lastError;
        long long instApp;
        int expected;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, SE_ERR_FNF, kExecFileNotFound},
        {ERROR_PATH_NOT_FOUND, SE_ERR_PNF, kExecFileNotFound},
        {ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC, kExecNoAssociation},
        {0, SE_ERR_NOASSOC, kExecNoAssociation},
        {0, SE_ERR_FNF, kExecFileNotFound},
        {ERROR_ACCESS_DENIED, SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED},
        {ERROR_CANCELLED, 0, ERROR_CANCELLED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExecuteErrorCode(c.lastError, c.instApp), c.expected) << c.lastError << " " << c.instApp;
}

TEST(WinShell, FindsTheProgramOfAFileType) {
    // Registers .hlvtst to open with this test binary; made() is asserted because an extension
    // that was registered already would point at some other program.
    TestAssociation viewer(".hlvtst", ModulePath());
    ASSERT_TRUE(viewer.made());
    testutil::TempDir dir;
    Touch(dir.Path("notes.hlvtst"));
    Touch(dir.Path("report.zqxjv"));
    Win32Shell shell;
    std::string program;
    ASSERT_TRUE(shell.FindAssociatedProgram(dir.Path("notes.hlvtst"), "", program));
    EXPECT_EQ(Lower(program), Lower(ModulePath()));
    // The second file is created too, so the false result comes from the missing association and
    // not from a missing file.
    EXPECT_FALSE(shell.FindAssociatedProgram(dir.Path("report.zqxjv"), "", program));
}

// What discs open most, text files and web pages, has a viewer on every Windows
// (and in the prefix the tests run in), so that the player finds one.
TEST(WinShell, TextFilesAndWebPagesHaveViewers) {
    // Each file is created first so that the lookup runs on a real file; the program path is
    // lower-cased before its substring check.
    testutil::TempDir dir;
    Win32Shell shell;
    const struct {
        const char* file;
        const char* viewer;  // a part of the program's name
    } cases[] = {{"readme.txt", "notepad"}, {"index.htm", "browser"}, {"index.html", "browser"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Touch(dir.Path(c.file));
        std::string program;
        ASSERT_TRUE(shell.FindAssociatedProgram(dir.Path(c.file), "", program));
        EXPECT_NE(Lower(program).find(c.viewer), std::string::npos) << program;
    }
}

// FileExists accepts hidden and system files but not folders; NormalFileExists rejects all three.
TEST(WinShell, AttributesAndListings) {
    testutil::TempDir dir;
    Touch(dir.Path("plain.htm"));
    Touch(dir.Path("hidden.htm"), FILE_ATTRIBUTE_HIDDEN);
    Touch(dir.Path("system.txt"), FILE_ATTRIBUTE_SYSTEM);
    ASSERT_TRUE(CreateDirectoryA(dir.Path("Sub").c_str(), nullptr));

    Win32Shell shell;
    EXPECT_TRUE(shell.FileExists(dir.Path("hidden.htm")));
    EXPECT_TRUE(shell.FileExists(dir.Path("system.txt")));
    EXPECT_FALSE(shell.FileExists(dir.Path("Sub")));
    EXPECT_TRUE(shell.NormalFileExists(dir.Path("plain.htm")));
    EXPECT_FALSE(shell.NormalFileExists(dir.Path("hidden.htm")));
    EXPECT_FALSE(shell.NormalFileExists(dir.Path("system.txt")));
    EXPECT_FALSE(shell.NormalFileExists(dir.Path("Sub")));

    std::vector<DirEntry> all;
    ASSERT_TRUE(shell.ListFolder(dir.Folder(), "*.*", all));
    auto find = [&](const char* name) -> const DirEntry* {
        for (const DirEntry& e : all)
            if (e.Name == name) return &e;
        return nullptr;
    };
    ASSERT_TRUE(find("hidden.htm") && find("system.txt") && find("Sub") && find("plain.htm"));
    EXPECT_TRUE(find("hidden.htm")->Hidden);
    EXPECT_TRUE(find("system.txt")->System);
    EXPECT_TRUE(find("Sub")->IsFolder);
    EXPECT_FALSE(find("plain.htm")->Hidden || find("plain.htm")->System || find("plain.htm")->IsFolder);

    std::vector<DirEntry> pages;
    ASSERT_TRUE(shell.ListFolder(dir.Folder(), "*.htm", pages));
    // The two matches are plain.htm and hidden.htm, which shows that listings include hidden
    // files; system.txt is left out only by the pattern.
    EXPECT_EQ(pages.size(), 2u);
    std::vector<DirEntry> none;
    // An existing empty folder gives true with no entries, while a missing folder gives false.
    EXPECT_TRUE(shell.ListFolder(dir.Path("Sub\\"), "*.htm", none));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(shell.ListFolder(dir.Path("Missing\\"), "*.*", none));
}

TEST(WinShell, TreeSearchOnTheDiskSkipsHiddenFiles) {
    testutil::TempDir dir;
    ASSERT_TRUE(CreateDirectoryA(dir.Path("A").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(dir.Path("B").c_str(), nullptr));
    Touch(dir.Path("A\\guide.pdf"), FILE_ATTRIBUTE_HIDDEN);
    Touch(dir.Path("B\\Guide.PDF"));
    Win32Shell shell;
    QuietUi ui(dir.Folder());
    // The hidden A\guide.pdf is passed over, and the visible file is returned with its own letter
    // case even though the name searched for is lower case.
    EXPECT_EQ(SearchTree("guide.pdf", false, dir.Folder(), shell, ui), dir.Path("B\\Guide.PDF"));
}

TEST(WinShell, BrowserSearchLeavesNoProbeBehind) {
    // Whatever the system has registered for pages, or this program.
    TestAssociation pages(".htm", ModulePath());
    testutil::TempDir dir;  // the player folder: no pages in it
    Win32Shell shell;
    QuietUi ui(dir.Folder());
    Launcher launcher(shell, ui);
    const std::string probe = shell.TempFolder() + "brwsrchk.htm";
    std::string browser = launcher.FindBrowser("www.example.com");
    EXPECT_FALSE(browser.empty());
    // The probe page FindBrowser may write must be gone afterward, both in the temporary folder
    // and at the root of C:.
    EXPECT_EQ(GetFileAttributesA(probe.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA("C:\\brwsrchk.htm"), INVALID_FILE_ATTRIBUTES);
}

int main(int argc, char** argv) {
    // The leading backslash in the suffix means that only a file named exactly kEchoProgram
    // echoes; any other name runs the tests.
    if (EndsWithNoCase(ModulePath(), std::string("\\") + kEchoProgram)) return EchoMain();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
