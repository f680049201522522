// The command launcher against a made-up Windows disk and a recording menu window:
// what each kind of command text starts and how, the failures and their messages,
// the window switches, the browser search, and the "err.txt" switches and sound
// files the launcher relies on.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FakeShell.h"
#include "TestUtil.h"
#include "ErrorSwitches.h"
#include "Launch.h"
#include "Sounds.h"

namespace {

using Exec = testutil::FakeExec;
using testutil::FakeShell;

// The menu window: every visible effect is written to `events` in order.
class FakeUi : public LauncherUi {
public:
    // Records the click with its button number and whether it played synchronously. The onClick
    // hook then runs inside the click, which lets a test call the launcher again while a command
    // is still running.
    void PlayClickSound(int n, bool synchronous) override {
        events.push_back("click " + std::to_string(n) + (synchronous ? " sync" : " async"));
        if (onClick) onClick();
    }
    void PlayChangeSound(const std::string& menuName) override { events.push_back("change " + menuName); }
    void PlayNoActionSound() override { events.push_back("noaction"); }
    // Prefixes the text by dialog type so an expected event can tell an information box from a
    // warning. Any other type gets "other: ", so an unexpected type still shows up in the compared
    // events.
    void ShowMessage(const std::string& text, int dlgType) override {
        events.push_back((dlgType == mtInformation ? "info: " : dlgType == mtWarning ? "warning: " : "other: ") + text);
    }
    // Every name asked for is kept in askedMenus, whatever the answer. The match is exact and
    // case-sensitive, so tests list menus in lower case and expect lower-case questions.
    bool PackageHasMenu(const std::string& name) override {
        askedMenus.push_back(name);
        for (const std::string& m : menus)
            if (m == name) return true;
        return false;
    }
    // The load attempt is recorded even when it fails. Only names in unreadable fail.
    bool LoadMenu(const std::string& name) override {
        events.push_back("load " + name);
        for (const std::string& m : unreadable)
            if (m == name) return false;
        return true;
    }
    void HideWindow() override { events.push_back("hide"); }
    void FormUnload() override { events.push_back("unload"); }
    void EndPlayer() override { events.push_back("end"); }
    void MinimizePlayer() override { events.push_back("minimize"); }
    std::string MessageCaption() const override { return "Halvane"; }
    bool ErrorSwitch(int line) const override { return switches[line - 1]; }
    // Hands out the address of ownerTag so a test can check that each shell call got this window
    // as its owner. The const_cast is needed only because the method is const.
    void* OwnerWindow() const override { return const_cast<int*>(&ownerTag); }
    void ProcessMessages() override {}
    std::string PlayerFolder() const override { return playerFolder; }
    void ShowSearchWindow() override { events.push_back("search window"); }
    // Records no event. The onSearchFolder hook lets a test act in the middle of a search, for
    // example to cancel it.
    void ShowSearchFolder(const std::string&) override {
        if (onSearchFolder) onSearchFolder();
    }
    void FreeSearchWindow() override { events.push_back("search window freed"); }

    // Commands that start with a backslash resolve against this folder's drive. With the default,
    // "\Docs\a.pdf" becomes "E:\Docs\a.pdf".
    std::string playerFolder = "E:\\";
    std::vector<std::string> menus;  // lower case, as the package table holds them
    std::vector<std::string> unreadable;  // of those, the ones that cannot be read
    // All three switches start on, so every report is shown unless a test turns it off.
    bool switches[3] = {true, true, true};
    std::vector<std::string> events, askedMenus;
    std::function<void()> onClick, onSearchFolder;
    // Only its address matters, as the owner-window identity.
    int ownerTag = 0;
};

// One launcher with its disk and window, and a button to click.
struct Bench {
    // shell and ui are declared before launcher, so they are built first and launcher gets
    // references to live objects. Moving launcher above them would hand it unconstructed members.
    FakeShell shell;
    FakeUi ui;
    Launcher launcher{shell, ui};
    ShownButton button;

    // Returns the bench so a test can chain Command(...).Switches(...).Click().
    Bench& Command(const std::string& command, const std::string& argument = "") {
        button.Command = command;
        button.Argument = argument;
        return *this;
    }
    Bench& Switches(int exitMenu, int minimizeMenu, int maximizeWindow = 0) {
        button.ExitMenu = exitMenu;
        button.MinimizeMenu = minimizeMenu;
        button.MaximizeWindow = maximizeWindow;
        return *this;
    }
    // The default button number 3 is why the expected events read "click 3".
    void Click(int n = 3) { launcher.RunCommand(n, button); }
    // A browser that opens ".htm" pages, found through a page in the Windows folder.
    void InstallBrowser() {
        // FindBrowser's first listed pattern is the Windows folder, so this page is found there
        // and its ".htm" association names the browser.
        shell.AddFile("C:\\WINDOWS\\setup.htm");
        shell.associations[".htm"] = "C:\\Program Files\\Browse\\browse.exe";
    }
};

using Events = std::vector<std::string>;

}  // namespace

// Each case starts exactly one shell call, and the test checks its verb, file, parameters and
// working folder. For a file path the working folder is the file's own folder; mail and browser
// launches get an empty one.
TEST(Launcher, WhatEachCommandStarts) {
    struct Case {
        const char* what;
        const char* player;
        const char* command;
        const char* argument;
        std::vector<std::string> files;
        bool browser;
        // nullptr leaves ".pdx" without an associated program, so the file is opened directly with
        // an empty argument.
        const char* pdxViewer;
        // expected
        const char* verb;
        const char* file;
        const char* params;
        const char* dir;
    } cases[] = {
        {"root path on the player's drive", "E:\\", "\\Docs\\a.pdf", "", {"E:\\Docs\\a.pdf"}, false, nullptr,
         "open", "E:\\Docs\\a.pdf", "", "E:\\Docs\\"},
        {"player folder", "E:\\", "%a.pdf", "", {"E:\\a.pdf"}, false, nullptr, "open", "E:\\a.pdf", "", "E:\\"},
        {"player folder below the root", "E:\\Menu\\", "%Setup/go.exe", "", {"E:\\Menu\\Setup\\go.exe"}, false,
         nullptr, "open", "E:\\Menu\\Setup\\go.exe", "", "E:\\Menu\\Setup\\"},
        {"forward slashes", "E:\\", "docs/readme.txt", "", {"docs\\readme.txt"}, false, nullptr, "open",
         "docs\\readme.txt", "", "docs\\"},
        {"full path", "E:\\", "D:\\Tools\\x.exe", "", {"D:\\Tools\\x.exe"}, false, nullptr, "open",
         "D:\\Tools\\x.exe", "", "D:\\Tools\\"},
        {"hidden file counts", "E:\\", "\\boot.ini", "", {}, false, nullptr, "open", "E:\\boot.ini", "", "E:\\"},
        {"folder is explored", "E:\\", "D:\\Data\\", "", {}, false, nullptr, "explore", "D:\\Data\\", "",
         "D:\\Data\\"},
        {"a .mng with a folder is a file", "E:\\", "menus\\intro.mng", "", {"menus\\intro.mng"}, false, nullptr,
         "open", "menus\\intro.mng", "", "menus\\"},
        {"network path", "E:\\", "\\\\srv\\share\\a.pdf", "", {"\\\\srv\\share\\a.pdf"}, false, nullptr, "open",
         "\\\\srv\\share\\a.pdf", "", "\\\\srv\\share\\"},
        {"quoted path: argument kept as written", "E:\\", "\"\\Tools\\run me.exe\"", "a b",
         {"E:\\Tools\\run me.exe"}, false, nullptr, "open", "E:\\Tools\\run me.exe", "a b", "E:\\Tools\\"},
        {"mail", "E:\\", "mailto:info@example.com?subject=a/b", "", {}, false, nullptr, "open",
         "mailto:info@example.com?subject=a/b", "", ""},
        {"www with a browser", "E:\\", "www.example.com", "", {}, true, nullptr, "open",
         "C:\\Program Files\\Browse\\browse.exe", "\"www.example.com\"", ""},
        {"http keeps its slashes", "E:\\", "HTTP://example.com/a/b", "", {}, true, nullptr, "open",
         "C:\\Program Files\\Browse\\browse.exe", "\"HTTP://example.com/a/b\"", ""},
        {"ftp replaces the argument", "E:\\", "ftp://example.com/f", "-x", {}, true, nullptr, "open",
         "C:\\Program Files\\Browse\\browse.exe", "\"ftp://example.com/f\"", ""},
        // A quote would end the browser's argument and pass the rest as its switches.
        {"a quote in the address stays inside the argument", "E:\\", "http://x.example/\" --load-extension=\\\\h\\e \"",
         "", {}, true, nullptr, "open", "C:\\Program Files\\Browse\\browse.exe",
         "\"http://x.example/%22 --load-extension=\\\\h\\e %22\"", ""},
        {"www without a browser goes to the shell", "E:\\", "www.example.com", "-x", {}, false, nullptr, "open",
         "www.example.com", "", ""},
        {"pdx through its program", "E:\\", "\\Data\\a.pdx", "-x", {"E:\\Data\\a.pdx"}, false,
         "C:\\Viewer\\view.exe", "open", "C:\\Viewer\\view.exe", "\"E:\\Data\\a.pdx\"", "C:\\Viewer\\"},
        {"pdx without a program", "E:\\", "\\Data\\a.PDX", "-x", {"E:\\Data\\a.PDX"}, false, nullptr, "open",
         "E:\\Data\\a.PDX", "", "E:\\Data\\"},
    };
    // Each case gets a fresh bench, so no files, associations or events carry over from one case
    // to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b;
        b.ui.playerFolder = c.player;
        for (const std::string& f : c.files) b.shell.AddFile(f);
        // The case table has no field for hidden files, so this case alone adds its target as
        // hidden, to show that a hidden file still counts as existing.
        if (std::string(c.command) == "\\boot.ini") b.shell.AddFile("E:\\boot.ini", true);
        if (c.browser) b.InstallBrowser();
        if (c.pdxViewer) b.shell.associations[".pdx"] = c.pdxViewer;
        b.Command(c.command, c.argument).Click();

        // One call: neither a failed attempt nor a retry happened before the launch.
        ASSERT_EQ(b.shell.executed.size(), 1u);
        const Exec& e = b.shell.executed[0];
        EXPECT_EQ(e.verb, c.verb);
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.params, c.params);
        EXPECT_EQ(e.dir, c.dir);
        EXPECT_EQ(e.owner, &b.ui.ownerTag);
        // After RunCommand returns, the launcher must be free for the next click.
        EXPECT_FALSE(b.launcher.Busy());
        // An existing target is opened without searching.
        for (const std::string& l : b.shell.listedPatterns) EXPECT_NE(l.substr(l.size() - 3), "*.*") << l;
        // A started command plays the click synchronously and has no other visible effect. With no
        // switches set, it does not hide or end.
        EXPECT_EQ(b.ui.events, Events{"click 3 sync"});
    }
}

// "%CD%" becomes the drive letter of the player folder. The whole argument is then quoted once, so
// "%CD%:\a %CD%:\b" gives "\"E:\a E:\b\"". An argument starting with '-', '/' or '\' is passed as
// it is, and an empty one stays empty.
TEST(Launcher, ArgumentsQuotedUnlessTheyAreSwitches) {
    struct Case {
        const char* argument;
        const char* params;
    } cases[] = {
        {"%CD%:\\x", "\"E:\\x\""}, {"%CD%", "\"E\""}, {"%CD%:\\a %CD%:\\b", "\"E:\\a E:\\b\""},
        {"-s", "-s"}, {"/q", "/q"}, {"\\data", "\\data"}, {"Read Me.txt", "\"Read Me.txt\""}, {"", ""},
    };
    for (const Case& c : cases) {
        Bench b;
        // The player folder lies below the root, yet "%CD%" still gives only "E", the drive
        // letter.
        b.ui.playerFolder = "E:\\Menu\\";
        b.shell.AddFile("E:\\Tools\\run.exe");
        b.Command("\\Tools\\run.exe", c.argument).Click();
        ASSERT_EQ(b.shell.executed.size(), 1u);
        EXPECT_EQ(b.shell.executed[0].params, c.params) << c.argument;
    }
}

// A MaximizeWindow of 0 gives normal, 1 and -1 give maximized, and any other value (2, -7) gives
// hidden.
TEST(Launcher, ShowCommandFromMaximizeWindow) {
    const std::pair<int, int> cases[] = {{0, kShowNormal}, {1, kShowMaximized}, {-1, kShowMaximized},
                                         {2, kShowHidden}, {-7, kShowHidden}};
    for (auto [maximize, show] : cases) {
        Bench b;
        b.shell.AddFile("E:\\a.exe");
        b.Command("\\a.exe").Switches(0, 0, maximize).Click();
        ASSERT_EQ(b.shell.executed.size(), 1u);
        EXPECT_EQ(b.shell.executed[0].show, show) << maximize;
    }
}

// "*" plays only the no-action sound and ignores the exit switch. "$" shows its text as a message,
// with each \xB6 turned into \r, and the exit or minimise switch is applied afterwards. An empty
// command plays the click asynchronously and then applies the switches, and exit comes before
// minimise.
TEST(Launcher, CommandsThatStartNothing) {
    struct Case {
        const char* what;
        const char* command;
        int exitMenu, minimizeMenu;
        std::vector<std::string> menus;
        Events expected;
    } cases[] = {
        {"no action ignores the switches", "*", 1, 1, {}, {"noaction"}},
        {"message, then the player ends", "$Line one\xB6Line two", 1, 0, {},
         {"click 3 sync", "info: Line one\rLine two", "hide", "unload", "end"}},
        {"message, then minimise", "$Hi", 0, 1, {}, {"click 3 sync", "info: Hi", "minimize"}},
        {"sub-menu ignores the switches", "Intro.MNG", 1, 1, {"intro.mng"},
         {"click 3 sync", "load intro.mng", "change intro.mng"}},
        {"sub-menu not in the package", "Intro.MNG", 1, 1, {}, {"click 3 sync", "warning: Could not find menu:\rIntro.MNG"}},
        // The window reports a damaged menu itself; nothing changed, so no change sound.
        {"sub-menu that cannot be read", "Broken.mng", 0, 0, {"broken.mng"}, {"click 3 sync", "load broken.mng"}},
        {"exit button", "", 1, 0, {}, {"click 3 async", "hide", "unload", "end"}},
        {"exit wins over minimise", "", 1, 1, {}, {"click 3 async", "hide", "unload", "end"}},
        {"minimise button", "", 0, 1, {}, {"click 3 async", "minimize"}},
        {"empty button", "", 0, 0, {}, {"click 3 async"}},
        // Devices block whatever opens them; the shell never gets one.
        {"a device", "\\\\.\\COM1", 0, 0, {}, {"click 3 sync", "warning: Halvane cannot open:\r\r\\\\.\\COM1\r\rIt names a device or a raw system path, which is never opened."}},
        {"a device's name", "%nul.txt", 0, 0, {}, {"click 3 sync", "warning: Halvane cannot open:\r\r%nul.txt\r\rIt names a device (nul.txt), which is never opened."}},
    };
    // Each case gets a fresh bench. unreadable is always set, but it only matters where menus also
    // holds "broken.mng".
    for (const Case& c : cases) {
        Bench b;
        b.ui.menus = c.menus;
        b.ui.unreadable = {"broken.mng"};
        b.Command(c.command).Switches(c.exitMenu, c.minimizeMenu).Click();
        EXPECT_EQ(b.ui.events, c.expected) << c.what;
        EXPECT_TRUE(b.shell.executed.empty()) << c.what;
        EXPECT_FALSE(b.launcher.Busy()) << c.what;
    }
}

// Once a command has been handed to the shell, the exit or minimise switch applies whether the
// call returned 0 or some other failure code.
TEST(Launcher, SwitchesApplyAfterAStartedCommand) {
    struct Case {
        int exitMenu, minimizeMenu, executeResult;
        Events expected;
    } cases[] = {
        {1, 0, 0, {"click 3 sync", "hide", "unload", "end"}},
        {0, 1, 0, {"click 3 sync", "minimize"}},
        // A failure other than a missing file or viewer is not reported.
        {1, 0, 5, {"click 3 sync", "hide", "unload", "end"}},
        {0, 1, 1223, {"click 3 sync", "minimize"}},
    };
    for (const Case& c : cases) {
        Bench b;
        b.shell.AddFile("E:\\a.exe");
        b.shell.executeResult = c.executeResult;
        b.Command("\\a.exe").Switches(c.exitMenu, c.minimizeMenu).Click();
        EXPECT_EQ(b.ui.events, c.expected) << c.executeResult;
    }
}

// The message quotes the command as written ("\Docs\a.pdf"), not the resolved path. Even with both
// switches set, a failure is followed by neither exit nor minimise.
TEST(Launcher, MissingFileReportedOnlyWhenSwitchedOn) {
    for (bool on : {true, false}) {
        Bench b;
        b.shell.AddFile("E:\\Docs\\a.pdf");
        b.shell.executeResult = kExecFileNotFound;
        b.ui.switches[0] = on;
        b.Command("\\Docs\\a.pdf").Switches(1, 1).Click();
        Events expected = {"click 3 sync"};
        // The command as the button holds it, and no exit or minimise after a failure.
        if (on) expected.push_back("info: Halvane cannot find the specified file:\r\r\\Docs\\a.pdf");
        EXPECT_EQ(b.ui.events, expected);
        EXPECT_FALSE(b.launcher.Busy());
    }
}

TEST(Launcher, NoViewerTriesAPackagedMenuForTheExtension) {
    const std::string noViewer = "warning: You do not appear to have a suitable viewer (or version) able to open the file:\r\n\r\n";
    struct Case {
        const char* command;
        const char* file;  // where the file lies; nullptr: where the command says
        std::vector<std::string> menus;
        bool viewerSwitch;
        const char* askedMenu;
        Events expected;
    } cases[] = {
        {"\\Data\\report.XYZ", nullptr, {"xyz.mng"}, true, "xyz.mng", {"click 3 sync", "load xyz.mng", "change xyz.mng"}},
        // The message names the file that was tried, on the player's drive.
        {"\\Data\\report.xyz", nullptr, {}, true, "xyz.mng", {"click 3 sync", noViewer + "E:\\Data\\report.xyz"}},
        // Found by the search elsewhere on the disc: that file is the one named.
        {"\\Data\\report.xyz", "E:\\Menu\\Docs\\report.xyz", {}, true, "xyz.mng",
         {"click 3 sync", noViewer + "E:\\Menu\\Docs\\report.xyz"}},
        {"\\Data\\report.xyz", nullptr, {}, false, "xyz.mng", {"click 3 sync"}},
        // Without a full stop the whole path but its first character stands in.
        {"\\Data\\README", nullptr, {}, false, ":\\data\\readme.mng", {"click 3 sync"}},
    };
    for (const Case& c : cases) {
        Bench b;
        b.ui.playerFolder = "E:\\Menu\\";
        // The file is put where the command points on the player's drive ("E:" +
        // "\Data\report.XYZ") unless the case places it elsewhere, where only the search finds it.
        b.shell.AddFile(c.file ? std::string(c.file) : std::string("E:") + c.command);
        b.shell.executeResult = kExecNoAssociation;
        b.ui.menus = c.menus;
        b.ui.switches[1] = c.viewerSwitch;
        b.Command(c.command).Switches(1, 0).Click();
        EXPECT_EQ(b.ui.events, c.expected) << c.command;
        EXPECT_EQ(b.ui.askedMenus, std::vector<std::string>{c.askedMenu}) << c.command;
    }
}

// The file is neither at "E:\Manuals\guide.pdf" nor named with the same case. The search still
// finds "E:\Menu\Docs\Guide.PDF", launches it from its own folder, and keeps the switch-like
// argument unquoted.
TEST(Launcher, MissingTargetIsSearchedFor) {
    Bench b;
    b.ui.playerFolder = "E:\\Menu\\";
    b.shell.AddFile("E:\\Menu\\Docs\\Guide.PDF");
    b.Command("\\Manuals/guide.pdf", "-p").Click();

    ASSERT_EQ(b.shell.executed.size(), 1u);
    EXPECT_EQ(b.shell.executed[0].file, "E:\\Menu\\Docs\\Guide.PDF");
    EXPECT_EQ(b.shell.executed[0].dir, "E:\\Menu\\Docs\\");
    EXPECT_EQ(b.shell.executed[0].params, "-p");
    // The click is heard before the search, once.
    EXPECT_EQ(b.ui.events, Events{"click 3 sync"});
}

// Thirty extra folders give the search more to visit than a single step. The hook cancels it at
// the first folder shown. The launcher then falls back to the lower-cased bare name with no
// folder, and the fake shell reports it missing.
TEST(Launcher, CancelledSearchOpensTheBareName) {
    Bench b;
    b.shell.AddFolder("E:\\Menu\\");
    for (int i = 0; i < 30; ++i) b.shell.AddFolder("E:\\F" + std::to_string(i) + "\\");
    b.ui.playerFolder = "E:\\Menu\\";
    b.ui.onSearchFolder = [] { RequestSearchCancel(); };
    b.shell.executeResult = kExecFileNotFound;
    b.Command("\\Docs\\Guide.pdf").Click();

    ASSERT_EQ(b.shell.executed.size(), 1u);
    EXPECT_EQ(b.shell.executed[0].file, "guide.pdf");
    EXPECT_EQ(b.shell.executed[0].dir, "");
    const Events expected = {"click 3 sync", "search window", "search window freed",
                             "info: Halvane cannot find the specified file:\r\r\\Docs\\Guide.pdf"};
    EXPECT_EQ(b.ui.events, expected);
}

// The hook fires during the first click's sound, while the launcher is busy, so the nested
// RunCommand with "\b.exe" must do nothing. The counter makes the hook act only once, so the later
// click does not trigger it again.
TEST(Launcher, ClickWhileACommandRunsIsIgnored) {
    Bench b;
    b.shell.AddFile("E:\\a.exe");
    b.shell.AddFile("E:\\b.exe");
    ShownButton other;
    other.Command = "\\b.exe";
    int nested = 0;
    b.ui.onClick = [&] {
        if (nested++ == 0) b.launcher.RunCommand(4, other);
    };
    b.Command("\\a.exe").Click();
    ASSERT_EQ(b.shell.executed.size(), 1u);
    EXPECT_EQ(b.shell.executed[0].file, "E:\\a.exe");

    // Once it has ended, the next click runs.
    b.launcher.RunCommand(4, other);
    ASSERT_EQ(b.shell.executed.size(), 2u);
    EXPECT_EQ(b.shell.executed[1].file, "E:\\b.exe");
}

// Nothing here is a ".htm" page: readme.txt does not match. So all seven folders are listed in
// this order, and the temporary folder, which exists, receives the probe page.
TEST(FindBrowser, SearchOrderAndTheProbePage) {
    Bench b;
    b.ui.playerFolder = "E:\\Menu\\";
    b.shell.associations[".htm"] = "C:\\Browse\\browse.exe";
    b.shell.AddFolder(b.shell.tempFolder);
    b.shell.AddFile("C:\\WINDOWS\\readme.txt");

    EXPECT_EQ(b.launcher.FindBrowser("www.example.com"), "C:\\Browse\\browse.exe");
    const std::vector<std::string> expected = {
        "C:\\WINDOWS\\*.htm",
        "E:\\Menu\\*.htm",
        "C:\\Program Files\\Common Files\\Microsoft Shared\\Stationery\\*.htm",
        "C:\\WINDOWS\\system\\*.htm",
        "C:\\WINDOWS\\help\\*.htm",
        "C:\\WINDOWS\\web\\*.htm",
        b.shell.tempFolder + "*.htm",
    };
    EXPECT_EQ(b.shell.listedPatterns, expected);
    // The page is made where the user may write, and removed again.
    const std::string probe = b.shell.tempFolder + "brwsrchk.htm";
    // A single page is written, and only in the temporary folder. It is asked for its program once
    // and then removed.
    EXPECT_EQ(b.shell.created, std::vector<std::string>{probe + "| \r\n"});
    EXPECT_EQ(b.shell.asked, std::vector<std::string>{probe});
    EXPECT_EQ(b.shell.removed, std::vector<std::string>{probe});
    EXPECT_FALSE(b.shell.Has(probe));
}

// The first page in search order wins. In case 1, "E:\Menu" comes before "C:\WINDOWS\web". In case
// 2, the hidden page in the Windows folder is skipped, and "help" comes before "web". In case 3,
// Program Files is looked for on the Windows folder's drive (D:). In case 4, an empty report falls
// back to "C:\Windows". Since a page is found each time, no probe page is written.
TEST(FindBrowser, FirstPageFoundAsksForItsProgram) {
    struct Case {
        const char* windows;  // as the system reports it
        std::vector<std::string> pages;
        std::vector<std::string> hiddenPages;
        const char* asked;
    } cases[] = {
        {"C:\\WINDOWS", {"C:\\WINDOWS\\web\\wall.htm", "E:\\Menu\\Index.HTM"}, {}, "E:\\Menu\\Index.HTM"},
        {"C:\\WINDOWS", {"C:\\WINDOWS\\help\\a.htm", "C:\\WINDOWS\\web\\b.htm"}, {"C:\\WINDOWS\\x.htm"},
         "C:\\WINDOWS\\help\\a.htm"},
        {"D:\\WinNT\\", {"D:\\Program Files\\Common Files\\Microsoft Shared\\Stationery\\s.htm"}, {},
         "D:\\Program Files\\Common Files\\Microsoft Shared\\Stationery\\s.htm"},
        // Nothing reported: the usual folder.
        {"", {"C:\\Windows\\system\\s.htm"}, {}, "C:\\Windows\\system\\s.htm"},
    };
    for (const Case& c : cases) {
        Bench b;
        b.ui.playerFolder = "E:\\Menu\\";
        b.shell.windowsFolder = c.windows;
        b.shell.associations[".htm"] = "C:\\Browse\\browse.exe";
        for (const std::string& p : c.pages) b.shell.AddFile(p);
        for (const std::string& p : c.hiddenPages) b.shell.AddFile(p, true);
        EXPECT_EQ(b.launcher.FindBrowser("www.example.com"), "C:\\Browse\\browse.exe") << c.asked;
        EXPECT_EQ(b.shell.asked, std::vector<std::string>{c.asked});
        EXPECT_TRUE(b.shell.created.empty());
    }
}

// An address that names an existing file is asked about directly, through its own extension, and
// no folder is listed.
TEST(FindBrowser, AddressThatIsAFileAndMissingBrowsers) {
    {
        Bench b;
        b.shell.AddFile("www.example.com");
        b.shell.associations[".com"] = "C:\\Browse\\browse.exe";
        EXPECT_EQ(b.launcher.FindBrowser("www.example.com"), "C:\\Browse\\browse.exe");
        EXPECT_TRUE(b.shell.listedPatterns.empty());
        EXPECT_EQ(b.shell.asked, std::vector<std::string>{"www.example.com"});
    }
    {
        // No program for pages: no browser, and the probe page is still removed.
        Bench b;
        b.shell.AddFolder(b.shell.tempFolder);
        // With no ".htm" association the result is empty, and the probe page is still removed.
        EXPECT_EQ(b.launcher.FindBrowser("www.example.com"), "");
        EXPECT_EQ(b.shell.removed, std::vector<std::string>{b.shell.tempFolder + "brwsrchk.htm"});
        EXPECT_FALSE(b.shell.Has(b.shell.tempFolder + "brwsrchk.htm"));
    }
    {
        // A page of that name that someone else left is used but not deleted.
        Bench b;
        b.shell.associations[".htm"] = "C:\\Browse\\browse.exe";
        // A page of that name that already exists is not written again, so it is not removed
        // either.
        b.shell.AddFile(b.shell.tempFolder + "brwsrchk.htm");
        EXPECT_EQ(b.launcher.FindBrowser("www.example.com"), "C:\\Browse\\browse.exe");
        EXPECT_TRUE(b.shell.removed.empty());
        EXPECT_TRUE(b.shell.Has(b.shell.tempFolder + "brwsrchk.htm"));
    }
}

// Lines split on "\r\n", "\n" or "\r". "True" and "false" match in any case. Numbers count with
// spaces around them: 0 and 0.0 are false, while -1 and 2.5 are true. A missing line, an empty
// line or anything else ("yes", "1x", "nan", "#FALSE#") keeps the default of true. For example,
// "yes\r\n\r\n0" leaves only the third switch off.
TEST(ErrorSwitchFile, LinesToSwitches) {
    struct Case {
        const char* contents;
        bool missingTargets, missingViewers, third;
    } cases[] = {
        {"0\r\n1\r\n1\r\n", false, true, true},
        {"True\nFALSE\nfalse", true, false, false},
        {" -1 \r2.5\r0.0", true, true, false},
        {"", true, true, true},
        {"0", false, true, true},
        // A line that is no Boolean keeps its default; the next lines still count.
        {"yes\r\n\r\n0", true, true, false},
        {"1x\r\nnan\r\n#FALSE#", true, true, true},
    };
    for (const Case& c : cases) {
        ErrorSwitches s = ParseErrorSwitches(c.contents);
        EXPECT_EQ(s.ReportMissingTargets, c.missingTargets) << c.contents;
        EXPECT_EQ(s.ReportMissingViewers, c.missingViewers) << c.contents;
        EXPECT_EQ(s.Third, c.third) << c.contents;
    }
}

// With no "err.txt" in the folder, every switch keeps its default of true.
TEST(ErrorSwitchFile, ReadFromThePlayerFolder) {
    testutil::TempDir dir;
    ErrorSwitches absent = ReadErrorSwitches(dir.Folder());
    EXPECT_TRUE(absent.ReportMissingTargets && absent.ReportMissingViewers && absent.Third);

    const std::string text = "0\r\n1\r\n1\r\n";
    testutil::WriteBytes(dir.Path("err.txt"), std::vector<uint8_t>(text.begin(), text.end()));
    ErrorSwitches s = ReadErrorSwitches(dir.Folder());
    EXPECT_FALSE(s.ReportMissingTargets);
    EXPECT_TRUE(s.ReportMissingViewers);
}

// The menu name is cut at its first full stop ("intro.v2.mng" gives "intro"). The first candidate
// adds the event's first letter and the button number ("introc3"), then comes the event name with
// the number, then the bare event name. Change with 0 uses the menu name alone, then the event
// name. Start, Exit and NoAction try only their own file. NoAction has no built-in sound.
TEST(SoundScheme, FilesTriedInOrder) {
    using sounds::Candidates;
    using V = std::vector<std::string>;
    EXPECT_EQ(Candidates(sounds::Event::Select, "main.mng", 12), (V{"mains12.wav", "select12.wav", "select.wav"}));
    EXPECT_EQ(Candidates(sounds::Event::Click, "intro.v2.mng", 3), (V{"introc3.wav", "click3.wav", "click.wav"}));
    EXPECT_EQ(Candidates(sounds::Event::Change, "docs.mng", 0), (V{"docs.wav", "change.wav"}));
    EXPECT_EQ(Candidates(sounds::Event::Start, "main.mng", 0), V{"start.wav"});
    EXPECT_EQ(Candidates(sounds::Event::Exit, "main.mng", 0), V{"exit.wav"});
    EXPECT_EQ(Candidates(sounds::Event::NoAction, "main.mng", 0), V{"noaction.wav"});
    EXPECT_STREQ(sounds::BuiltInName(sounds::Event::Click), "click_wav");
    EXPECT_EQ(sounds::BuiltInName(sounds::Event::NoAction), nullptr);
}
