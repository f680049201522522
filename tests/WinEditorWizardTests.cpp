// The editor's two wizards under Wine: the autorun wizard's checks, the build
// that never leaves a disc without its application, the question about unsaved
// changes, and Browse of the command wizard writing paths from the disc's root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "EditorDriver.h"
#include "FileSys.h"
#include "MenuDocument.h"
#include "Package.h"
#include "TestUtil.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

constexpr int kAutorunNext = 3531, kAutorunBack = 3530, kAutorunTarget = 3510;
constexpr int kFirstMenuCheck = 3300, kFirstDefaultRadio = 3400;
constexpr int kWizardNext = 3251, kWizardTarget = 3220, kWizardBrowse = 3221, kFirstAction = 3100;

const char kAutorunTitle[] = "Create Autorun Application";

// Clicks a control of a modal window without waiting for what it opens.
void PostClick(HWND control) { PostMessageA(control, BM_CLICK, 0, 0); }

HWND Item(HWND window, int id) { return pd::ChildById(window, id); }

void SetBoxText(HWND box, const std::string& text) {
    DWORD_PTR r = 0;
    SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                        static_cast<UINT>(testutil::Deadline(5000)), &r);
}

// The autorun wizard's step on screen (1 to 4), 0 when none shows.
int AutorunStep(HWND wizard) {
    for (int i = 1; i <= 4; ++i)
        if (IsWindowVisible(GetDlgItem(wizard, 3500 + i))) return i;
    return 0;
}

struct AutorunWizard {
    QuietEditor q;
    HWND w = nullptr;

    // A saved menu "menu" and, beside it, the menus named in others.
    explicit AutorunWizard(const std::vector<std::string>& others = {}) {
        q.Saved("menu.mng");
        for (const std::string& name : others) WriteMenu(q.dir.Path(name + ".mng"), name, 2);
    }
    HWND Open() {
        q.e.Command(cmdCreateAutorun);
        w = q.e.WaitForDialog(kAutorunTitle, 10000);
        return w;
    }
    void Next() { PostClick(GetDlgItem(w, kAutorunNext)); }
    bool WaitStep(int step) {
        return pd::WaitUntil([&] { return AutorunStep(w) == step; }, 10000);
    }
    std::string Target() const { return EditorProcess::TextOf(Item(w, kAutorunTarget)); }
};

}  // namespace

TEST(EditorAutorunWizard, FirstStepChecksTheApplicationName) {
    struct Case {
        const char* typed;
        const char* message;  // the start of the question or warning, "" for none
        int answer;           // the button that answers it
        int step;             // where the wizard is afterwards
        const char* kept;     // the name in the box afterwards ("" : not checked)
    };
    const Case cases[] = {
        {"", "You must specify a filename.", IDOK, 1, ""},
        {"Autorun", "", 0, 2, "Autorun.exe"},
        {"LongerName.EXE", "For compatibility with all Microsoft\xAE Windows\xAE operating systems we recommend\r"
                           "the application name is no longer than eight characters.",
         IDNO, 1, "LongerName.EXE"},
        {"LongerName", "For compatibility with all Microsoft\xAE Windows\xAE operating systems we recommend\r"
                       "the application name is no longer than eight characters.",
         IDYES, 2, "LongerName.exe"},
        {"my app", "For compatibility with all Microsoft\xAE Windows\xAE operating systems we recommend\r"
                   "the application name does not contain spaces.",
         IDCANCEL, 1, "my app.exe"},
    };
    AutorunWizard a;
    ASSERT_TRUE(a.Open());
    EXPECT_EQ(a.Target(), a.q.dir.Path("Autorun.exe")) << "the document's folder is offered";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string typed = c.typed[0] ? a.q.dir.Path(c.typed) : "";
        SetBoxText(Item(a.w, kAutorunTarget), typed);
        a.Next();
        if (c.message[0]) {
            EXPECT_EQ(a.q.e.Answer(c.answer).rfind(c.message, 0), 0u);
        }
        ASSERT_TRUE(a.WaitStep(c.step));
        if (c.kept[0]) {
            EXPECT_EQ(a.Target(), a.q.dir.Path(c.kept));
        }
        if (c.step == 2) {
            PostClick(GetDlgItem(a.w, kAutorunBack));
            ASSERT_TRUE(a.WaitStep(1));
        }
    }
}

TEST(EditorAutorunWizard, NoMenusOrNoneTickedStopsTheWizard) {
    {
        AutorunWizard a;
        DeleteFileA(a.q.dir.Path("menu.mng").c_str());
        ASSERT_TRUE(a.Open());
        a.Next();
        EXPECT_EQ(a.q.e.Answer(IDOK).rfind("No saved menus could be found.", 0), 0u);
        EXPECT_TRUE(a.WaitStep(1));
    }
    AutorunWizard a({"other"});
    ASSERT_TRUE(a.Open());
    a.Next();
    ASSERT_TRUE(a.WaitStep(2));
    // The document's menu comes ticked at the top; untick it.
    HWND first = Item(a.w, kFirstMenuCheck);
    ASSERT_TRUE(first);
    EXPECT_EQ(EditorProcess::TextOf(first), "menu");
    EXPECT_EQ(EditorProcess::TextOf(Item(a.w, kFirstMenuCheck + 1)), "other");
    PostClick(first);
    pd::WaitUntil([&] { return SendMessageA(first, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }, 5000);
    a.Next();
    EXPECT_EQ(a.q.e.Answer(IDOK), "You must select your saved settings file.");
    EXPECT_TRUE(a.WaitStep(2));
}

TEST(EditorAutorunWizard, BuildPacksTheTickedMenusWithTheDefaultFirst) {
    AutorunWizard a({"other", "third"});
    ASSERT_TRUE(a.Open());
    a.Next();
    ASSERT_TRUE(a.WaitStep(2));
    PostClick(Item(a.w, kFirstMenuCheck + 2));  // "third" too; "other" stays out
    a.Next();
    ASSERT_TRUE(a.WaitStep(3));
    HWND third = Item(a.w, kFirstDefaultRadio + 1);
    ASSERT_TRUE(third);
    EXPECT_EQ(EditorProcess::TextOf(third), "third");
    PostClick(third);
    ASSERT_TRUE(pd::WaitUntil([&] { return SendMessageA(third, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5000));
    a.Next();
    ASSERT_TRUE(a.WaitStep(4));
    const std::string exe = a.q.dir.Path("Autorun.exe");
    ASSERT_TRUE(ReadPackageFile(exe));
    std::vector<std::string> names;
    for (int i = 0; i < PackageFileCount; ++i) names.push_back(PackageTable[static_cast<size_t>(i)].Name);
    EXPECT_EQ(names, (std::vector<std::string>{"third.mng", "menu.mng"}));
    EXPECT_EQ(pd::ReadText(a.q.dir.Path("Autorun.inf")), "[autorun]\r\nopen=Autorun.exe\r\nicon=Autorun.exe\r\n");
}

// The last step reports what the disc check found, each problem on its line, and
// what every button will do; the build is done whatever it finds.
TEST(EditorAutorunWizard, TheLastStepListsWhatTheDiscCheckFinds) {
    AutorunWizard a;
    MenuDocument broken = pd::MakeMenu("Broken", 300, 200, 0, 0);
    broken.Buttons = {pd::MakeButton("&Gone", "\\gone.txt", 40), pd::MakeButton("E&xit", "", 80)};
    broken.Buttons[1].ExitMenu = 1;
    ASSERT_TRUE(SaveMenuDocument(broken, "broken.mng", a.q.dir.Folder(), false, true));
    ASSERT_TRUE(a.Open());
    a.Next();
    ASSERT_TRUE(a.WaitStep(2));
    ASSERT_EQ(EditorProcess::TextOf(Item(a.w, kFirstMenuCheck + 1)), "broken");
    PostClick(Item(a.w, kFirstMenuCheck + 1));
    a.Next();
    ASSERT_TRUE(a.WaitStep(3));
    a.Next();
    ASSERT_TRUE(a.WaitStep(4));
    EXPECT_TRUE(ReadPackageFile(a.q.dir.Path("Autorun.exe"))) << "the check must not stop the build";

    HWND list = Item(a.w, 3540);
    ASSERT_TRUE(list);
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Asked in UTF-16: another program's list answers in its own character set.
        wchar_t text[512] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        char narrow[512] = {};
        WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
        lines.push_back(narrow);
    }
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    EXPECT_TRUE(has("  broken.mng, button 1 \"Gone\": \\gone.txt is not on the disc, nor found anywhere on it")) << all;
    EXPECT_TRUE(has("broken.mng, button 2 \"Exit\": ends the menu")) << all;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find(": fits a 650 MB CD") != std::string::npos; }))
        << all;
    pd::SaveScreen("wizard-disc-check.bmp");
}

// After the build, the last step writes the disc folder as a disc image labelled
// after the default menu, and as a zip archive for a USB stick.
TEST(EditorAutorunWizard, TheLastStepWritesADiscImageAndAZip) {
    AutorunWizard a;
    ASSERT_TRUE(a.Open());
    for (int step = 2; step <= 4; ++step) {
        a.Next();
        ASSERT_TRUE(a.WaitStep(step));
    }
    const std::string iso = a.q.dir.Path("disc.iso"), zip = a.q.dir.Path("disc.zip");
    PostClick(Item(a.w, 3541));
    ASSERT_TRUE(a.q.e.ChooseFile("Make a Disc Image", iso));
    ASSERT_TRUE(pd::WaitUntil([&] { return testutil::ReadBytes(iso).size() > 0x8048; }, 20000)) << "no image";
    const std::vector<uint8_t> image = testutil::ReadBytes(iso);
    EXPECT_EQ(std::string(image.begin() + 0x8001, image.begin() + 0x8006), "CD001");
    // The volume label: the default menu's title as a disc label allows it.
    EXPECT_EQ(std::string(image.begin() + 0x8028, image.begin() + 0x8028 + 12), "MY_DISC_MENU");

    // The image is written on a thread of its own; its buttons come back when it is done.
    ASSERT_TRUE(pd::WaitUntil([&] { return IsWindowEnabled(Item(a.w, 3542)) != FALSE; }, 20000));
    PostClick(Item(a.w, 3542));
    ASSERT_TRUE(a.q.e.ChooseFile("Copy for a USB Stick", zip));
    ASSERT_TRUE(pd::WaitUntil([&] { return testutil::ReadBytes(zip).size() > 4; }, 20000)) << "no zip";
    const std::vector<uint8_t> z = testutil::ReadBytes(zip);
    EXPECT_EQ(std::string(z.begin(), z.begin() + 4), std::string("PK\x03\x04", 4));
    pd::SaveScreen("wizard-disc-image.bmp");
}

// A zip of a large disc is written while the wizard stays alive: a progress bar
// follows it, Cancel stops it, and no part of the zip is left, an older one kept
// as it was.
TEST(EditorAutorunWizard, ADiscCopyIsWrittenBehindAProgressBarAndCanBeCancelled) {
    constexpr int kImage = 3541, kZip = 3542, kProgress = 3543, kCancel = 3544;
    AutorunWizard a;
    {
        // Bytes that deflate slowly, enough to take seconds.
        FILE* f = std::fopen(a.q.dir.Path("video.bin").c_str(), "wb");
        ASSERT_TRUE(f);
        std::vector<uint64_t> block(128 * 1024);
        uint64_t x = 0x9E3779B97F4A7C15ull;
        for (int mb = 0; mb < 256; ++mb) {
            for (uint64_t& v : block) {
                x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                v = x;
            }
            ASSERT_EQ(std::fwrite(block.data(), sizeof block[0], block.size(), f), block.size());
        }
        std::fclose(f);
    }
    ASSERT_TRUE(a.Open());
    for (int step = 2; step <= 4; ++step) {
        a.Next();
        ASSERT_TRUE(a.WaitStep(step));
    }
    HWND bar = Item(a.w, kProgress);
    ASSERT_TRUE(bar);
    EXPECT_FALSE(IsWindowVisible(bar)) << "no bar before anything is written";
    const std::string zip = a.q.dir.Path("disc.zip");
    PostClick(Item(a.w, kZip));
    ASSERT_TRUE(a.q.e.ChooseFile("Copy for a USB Stick", zip));
    const std::string older = "an older copy of the disc";
    pd::WriteText(zip, older);

    // The window answers while the bar moves.
    int position = 0;
    ASSERT_TRUE(pd::WaitUntil(
        [&] {
            DWORD_PTR r = 0;
            if (!SendMessageTimeoutA(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 2000, &r)) return false;
            position = static_cast<int>(r);
            return position > 0;
        },
        30000))
        << "the bar never moved";
    EXPECT_LT(position, 100);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_FALSE(IsWindowEnabled(Item(a.w, kImage))) << "one copy at a time";
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutA(a.w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer)) << "the wizard is frozen";
    pd::SaveScreen("wizard-disc-copy-progress.bmp");

    PostClick(Item(a.w, kCancel));
    ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindowVisible(bar); }, 30000)) << "the writing did not stop";
    EXPECT_TRUE(IsWindowEnabled(Item(a.w, kZip)));
    EXPECT_EQ(pd::ReadText(zip), older);
    const std::vector<std::string> left = fs::ListFiles(a.q.dir.Folder(), "*.tmp");
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(AutorunStep(a.w), 4);
}

TEST(EditorAutorunWizard, TheOldApplicationStaysWhenTheBuildCannotFinish) {
    const std::string old = "an older autorun application";
    enum Fault { kLocked, kMenuGone };
    for (Fault fault : {kLocked, kMenuGone}) {
        SCOPED_TRACE(fault == kLocked ? "held open by another program" : "a ticked menu deleted before the build");
        AutorunWizard a({"other"});
        const std::string exe = a.q.dir.Path("Autorun.exe");
        pd::WriteText(exe, old);
        ASSERT_TRUE(a.Open());
        a.Next();
        ASSERT_TRUE(a.WaitStep(2));
        PostClick(Item(a.w, kFirstMenuCheck + 1));
        a.Next();
        ASSERT_TRUE(a.WaitStep(3));
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (fault == kLocked)
            lock = CreateFileA(exe.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        else
            ASSERT_TRUE(DeleteFileA(a.q.dir.Path("other.mng").c_str()));
        a.Next();
        const std::string said = a.q.e.Answer(IDOK);
        if (fault == kLocked) {
            EXPECT_NE(said.find("could not create the destination EXE."), std::string::npos) << said;
        } else {
            // The package writer says what is wrong; the wizard's own report follows.
            EXPECT_EQ(said, "Could not find all files.");
            EXPECT_EQ(a.q.e.Answer(IDOK), "Error, application compile failed");
        }
        EXPECT_TRUE(a.WaitStep(3)) << "the wizard stays where the build can be tried again";
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        EXPECT_EQ(pd::ReadText(exe), old);
        EXPECT_FALSE(fs::FileExists(a.q.dir.Path("Autorun.inf")));
        // Nothing half-written is left beside it.
        const std::vector<std::string> left = fs::ListFiles(a.q.dir.Folder(), "*.tmp");
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

TEST(EditorAutorunWizard, UnsavedChangesAreOfferedForSavingFirst) {
    QuietEditor q;
    q.Saved("menu.mng");
    q.e.SetText(titleBox, "Changed Title");
    q.e.Sync();
    const char question[] = "Your autorun application will be created using the last saved\rcopy of your menu, do you "
                            "want to save your menu now?";
    q.e.Command(cmdCreateAutorun);
    EXPECT_EQ(q.e.Answer(IDCANCEL), question);
    q.e.Sync();
    EXPECT_FALSE(q.e.FindDialog(kAutorunTitle)) << "Cancel goes back to the menu";

    q.e.Command(cmdCreateAutorun);
    EXPECT_EQ(q.e.Answer(IDYES), question);
    HWND w = q.e.WaitForDialog(kAutorunTitle, 10000);
    ASSERT_TRUE(w);
    EXPECT_EQ(ReadMenu(q.dir.Path("menu.mng")).Title, "Changed Title") << "saved before the wizard";
    EditorProcess::Press(w, IDCANCEL);
}

// Browse takes files that are only read, read-only ones too (a disc's files are).
TEST(EditorCommandWizard, BrowseWritesPathsFromTheRootOfTheDisc) {
    struct Case {
        int action;
        const char* dialog;
        const char* file;
        std::string expected;  // in the box
    };
    QuietEditor q;
    pd::WriteText(q.dir.Path("guide.pdf"), "%PDF");
    WriteMenu(q.dir.Path("next.mng"), "Next", 1);
    pd::WriteText(q.dir.Path("manual.pdf"), "%PDF");
    pd::WriteText(q.dir.Path("setup.exe"), "MZ");
    WriteMenu(q.dir.Path("intro.mng"), "Intro", 1);
    for (const char* name : {"manual.pdf", "setup.exe", "intro.mng"})
        SetFileAttributesA(q.dir.Path(name).c_str(), FILE_ATTRIBUTE_READONLY);
    // The folder without its drive: C:\x\ gives \x\.
    const std::string root = q.dir.Folder().substr(2);
    const Case cases[] = {
        {0, "Open Target File", "guide.pdf", root + "guide.pdf"},
        {4, "Open Target Menu", "next.mng", "next.mng"},  // a sub-menu by its name alone
        {0, "Open Target File", "manual.pdf", root + "manual.pdf"},  // read-only from here on
        {1, "Open Target Application", "setup.exe", root + "setup.exe"},
        {4, "Open Target Menu", "intro.mng", "intro.mng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        q.e.ClickAsync(commandWizardButton);
        HWND w = q.e.WaitForDialog("Button Command Wizard", 10000);
        ASSERT_TRUE(w);
        HWND action = GetDlgItem(w, kFirstAction + c.action);
        PostClick(action);
        ASSERT_TRUE(pd::WaitUntil([&] { return SendMessageA(action, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5000));
        HWND target = GetDlgItem(w, kWizardTarget);
        // Next until the page with the target box shows.
        for (int page = 0; page < 4 && !IsWindowVisible(target); ++page) {
            PostClick(GetDlgItem(w, kWizardNext));
            ASSERT_TRUE(q.e.Sync()) << "the click is handled";
        }
        ASSERT_TRUE(IsWindowVisible(target));
        PostClick(GetDlgItem(w, kWizardBrowse));
        ASSERT_TRUE(q.e.ChooseFile(c.dialog, q.dir.Path(c.file)));
        EXPECT_TRUE(pd::WaitUntil([&] { return EditorProcess::TextOf(target) == c.expected; }, 5000))
            << EditorProcess::TextOf(target);
        EditorProcess::Press(w, IDCANCEL);
        pd::WaitUntil([&] { return !IsWindow(w); }, 5000);
    }
}

// A name without a folder asks where to create the application; Cancel leaves
// the first step as it was and creates nothing.
TEST(EditorAutorunWizard, CancellingTheFolderQuestionKeepsTheFirstStep) {
    AutorunWizard a;
    ASSERT_TRUE(a.Open());
    SetBoxText(Item(a.w, kAutorunTarget), "Autorun");
    a.Next();
    HWND browser = nullptr;
    pd::WaitUntil([&] {
        browser = a.q.e.FindDialog("Browse for Folder");
        return browser != nullptr;
    }, 10000);
    ASSERT_TRUE(browser);
    EXPECT_NE(EditorProcess::DialogText(browser).find("Create Autorun EXE in..."), std::string::npos);
    EditorProcess::Press(browser, IDCANCEL);
    pd::WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); }, 5000);
    a.q.e.Sync();
    EXPECT_FALSE(IsWindowEnabled(a.q.e.Main())) << "the main window is open to clicks behind the wizard";
    EXPECT_EQ(AutorunStep(a.w), 1);
    EXPECT_EQ(a.Target(), "Autorun");
    EXPECT_FALSE(fs::FileExists("C:\\Autorun.exe"));
    EditorProcess::Press(a.w, IDCANCEL);
}
