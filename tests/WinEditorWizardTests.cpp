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
#include "MenuFile.h"
#include "Package.h"
#include "TestUtil.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

constexpr int kAutorunNext = 3531, kAutorunBack = 3530, kAutorunTarget = 3510;
constexpr int kFirstMenuCheck = 3300, kFirstDefaultRadio = 3400;
constexpr int kWizardNext = 3251, kWizardTarget = 3220, kWizardBrowse = 3221, kFirstAction = 3100, kSubMenuAction = 4;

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

namespace {

// Opens the command wizard on the selected button and waits for it.
HWND OpenCommandWizard(QuietEditor& q) {
    q.e.ClickAsync(commandWizardButton);
    return q.e.WaitForDialog("Button Command Wizard", 10000);
}

void ChooseAction(HWND w, int action) {
    HWND radio = GetDlgItem(w, kFirstAction + action);
    PostClick(radio);
    pd::WaitUntil([&] { return SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5000);
}

// Next until the page with the target box shows.
bool GoToTargetPage(QuietEditor& q, HWND w) {
    HWND target = GetDlgItem(w, kWizardTarget);
    for (int page = 0; page < 4 && !IsWindowVisible(target); ++page) {
        PostClick(GetDlgItem(w, kWizardNext));
        if (!q.e.Sync()) return false;
    }
    return IsWindowVisible(target) != FALSE;
}

void CloseWizard(HWND w) {
    EditorProcess::Press(w, IDCANCEL);
    pd::WaitUntil([&] { return !IsWindow(w); }, 5000);
}

}  // namespace

// The menu's folder is the root of the disc: Browse names a file in it or below
// it from there. A file elsewhere is not on the disc: Yes copies it into the menu
// folder (never over another file of its name), No keeps its path from the root
// of its own drive. Read-only files are taken too (a disc's files are).
TEST(EditorCommandWizard, BrowseWritesPathsFromTheRootOfTheDisc) {
    struct Case {
        int action;
        const char* dialog;
        std::string file;      // the file chosen
        int answer;            // the answer to the question about a file off the disc; 0: none asked
        std::string expected;  // in the box
        std::string copy;      // the copy in the menu folder, "" for none
    };
    QuietEditor q;
    q.Saved("menu.mng");
    testutil::TempDir elsewhere;
    CreateDirectoryA(q.dir.Path("docs").c_str(), nullptr);
    pd::WriteText(q.dir.Path("guide.pdf"), "%PDF");
    pd::WriteText(q.dir.Path("docs\\manual.txt"), "the manual");
    WriteMenu(q.dir.Path("next.mng"), "Next", 1);
    pd::WriteText(q.dir.Path("manual.pdf"), "%PDF");
    pd::WriteText(q.dir.Path("setup.exe"), "MZ");
    pd::WriteText(q.dir.Path("notes.txt"), "the disc's own notes");
    pd::WriteText(elsewhere.Path("extra.txt"), "an extra");
    pd::WriteText(elsewhere.Path("notes.txt"), "other notes");
    pd::WriteText(elsewhere.Path("kept.txt"), "kept where it is");
    for (const char* name : {"manual.pdf", "setup.exe"})
        SetFileAttributesA(q.dir.Path(name).c_str(), FILE_ATTRIBUTE_READONLY);
    const Case cases[] = {
        {0, "Open Target File", q.dir.Path("guide.pdf"), 0, "\\guide.pdf", ""},
        {0, "Open Target File", q.dir.Path("docs\\manual.txt"), 0, "\\docs\\manual.txt", ""},
        {4, "Open Target Menu", q.dir.Path("next.mng"), 0, "next.mng", ""},  // a sub-menu by its name alone
        {0, "Open Target File", q.dir.Path("manual.pdf"), 0, "\\manual.pdf", ""},  // read-only
        {1, "Open Target Application", q.dir.Path("setup.exe"), 0, "\\setup.exe", ""},
        {0, "Open Target File", elsewhere.Path("extra.txt"), IDYES, "\\extra.txt", "extra.txt"},
        // The menu folder has a notes.txt of its own: the copy takes a free name.
        {0, "Open Target File", elsewhere.Path("notes.txt"), IDYES, "\\notes (2).txt", "notes (2).txt"},
        {0, "Open Target File", elsewhere.Path("kept.txt"), IDNO, elsewhere.Path("kept.txt").substr(2), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HWND w = OpenCommandWizard(q);
        ASSERT_TRUE(w);
        ChooseAction(w, c.action);
        ASSERT_TRUE(GoToTargetPage(q, w));
        HWND target = GetDlgItem(w, kWizardTarget);
        PostClick(GetDlgItem(w, kWizardBrowse));
        ASSERT_TRUE(q.e.ChooseFile(c.dialog, c.file));
        if (c.answer) {
            if (c.answer == IDYES && q.e.WaitForDialog("Halvane Menu Editor")) {
                Sleep(500);  // drawn
                pd::SaveScreen("command-wizard-not-on-disc.bmp");
            }
            EXPECT_EQ(q.e.Answer(c.answer), "\"" + c.file + "\" is not in the menu's folder, so it will not be on the "
                                             "disc.\r\rCopy it into " + q.dir.Folder().substr(0, q.dir.Folder().size() - 1) + "?");
        }
        EXPECT_TRUE(pd::WaitUntil([&] { return EditorProcess::TextOf(target) == c.expected; }, 5000))
            << EditorProcess::TextOf(target);
        if (!c.copy.empty()) {
            EXPECT_EQ(pd::ReadText(q.dir.Path(c.copy)), pd::ReadText(c.file));
        }
        CloseWizard(w);
    }
    EXPECT_EQ(pd::ReadText(q.dir.Path("notes.txt")), "the disc's own notes") << "another file was replaced";
    EXPECT_FALSE(fs::FileExists(q.dir.Path("kept.txt")));
}

// Before the menu is first saved it has no folder to be the disc: Browse asks
// to save it first (Save As), and browses only once it has been saved.
TEST(EditorCommandWizard, BrowseBeforeTheFirstSaveAsksForTheFolder) {
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "saved" : "not saved");
        QuietEditor q;
        testutil::TempDir disc;
        CreateDirectoryA(disc.Path("docs").c_str(), nullptr);
        pd::WriteText(disc.Path("docs\\guide.txt"), "the guide");
        HWND w = OpenCommandWizard(q);
        ASSERT_TRUE(w);
        ChooseAction(w, 0);
        ASSERT_TRUE(GoToTargetPage(q, w));
        HWND target = GetDlgItem(w, kWizardTarget);
        PostClick(GetDlgItem(w, kWizardBrowse));
        EXPECT_EQ(q.e.Answer(answer),
                  "The folder this menu is saved in becomes the disc, and the files its buttons open belong in that "
                  "folder.\r\rSave the menu now, in the folder you will make the disc from?");
        if (answer == IDYES) {
            ASSERT_TRUE(q.e.ChooseFile("Save Menu As...", disc.Path("menu.mng")));
            ASSERT_TRUE(q.e.ChooseFile("Open Target File", disc.Path("docs\\guide.txt")));
            EXPECT_TRUE(pd::WaitUntil([&] { return EditorProcess::TextOf(target) == "\\docs\\guide.txt"; }, 5000))
                << EditorProcess::TextOf(target);
            EXPECT_TRUE(fs::FileExists(disc.Path("menu.mng")));
        } else {
            q.e.Sync();
            EXPECT_FALSE(q.e.FindDialog("Open Target File")) << "nothing to name the file from";
            EXPECT_FALSE(q.e.FindDialog("Save Menu As..."));
            EXPECT_EQ(EditorProcess::TextOf(target), "");
        }
        CloseWizard(w);
    }
}

// A sub-menu needs its name: Finish, in Next's place on the sub-menu's page,
// stays disabled while the box is empty, as a Windows wizard keeps a step that
// lacks what it asks for.
TEST(EditorCommandWizard, ASubMenuFinishesOnlyWithItsName) {
    QuietEditor q;
    q.e.SetText(commandBox, "\\old.txt");
    q.e.Sync();
    HWND w = OpenCommandWizard(q);
    ASSERT_TRUE(w);
    ChooseAction(w, kSubMenuAction);
    HWND next = GetDlgItem(w, kWizardNext);
    RECT before{}, after{};
    GetWindowRect(next, &before);
    ASSERT_TRUE(GoToTargetPage(q, w));
    HWND target = GetDlgItem(w, kWizardTarget);
    SetBoxText(target, "");
    q.e.Sync();
    GetWindowRect(next, &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << "Finish takes Next's place";
    EXPECT_EQ(EditorProcess::TextOf(next), "&Finish");
    EXPECT_FALSE(IsWindowEnabled(next)) << "Finish with no menu named";
    pd::SaveScreen("command-wizard-submenu-empty.bmp");
    PostMessageA(w, WM_COMMAND, MAKEWPARAM(kWizardNext, BN_CLICKED), reinterpret_cast<LPARAM>(next));
    q.e.Sync();
    EXPECT_TRUE(IsWindow(w)) << "the wizard stays open";
    EXPECT_EQ(q.e.Text(commandBox), "\\old.txt");

    SetBoxText(target, "next");
    ASSERT_TRUE(pd::WaitUntil([&] { return IsWindowEnabled(next) != FALSE; }, 5000));
    PostClick(next);
    ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindow(w); }, 5000));
    q.e.Sync();
    EXPECT_EQ(q.e.Text(commandBox), "next.mng");
}

// Opened on a button, the wizard starts at that button's action with its target
// and its menu action filled in.
TEST(EditorCommandWizard, ReopensAtTheButtonsOwnAction) {
    constexpr int kFirstAfterClick = 3200, kMaximize = 3210, kAddress = 3230, kSubject = 3231, kMessage = 3240;
    struct Case {
        const char* command;
        bool minimize, exitMenu, maximize;
        int action;
        int box;  // the box that holds the target, address or message
        const char* boxText;
    };
    const Case cases[] = {
        {"\\docs\\manual.txt", false, true, true, 0, kWizardTarget, "\\docs\\manual.txt"},
        {"\\setup.exe", true, false, false, 1, kWizardTarget, "\\setup.exe"},
        {"\\docs\\", false, false, false, 2, kWizardTarget, "\\docs\\"},
        {"www.example.org", false, false, true, 3, kAddress, "www.example.org"},
        {"next.mng", false, false, false, 4, kWizardTarget, "next.mng"},
        {"$Hello\xB6World", true, false, false, 5, kMessage, "Hello\r\nWorld"},
        {"*", false, false, false, 6, 0, ""},
        {"", true, false, false, 7, 0, ""},
        {"mailto:me@example.org?Subject=Hi", false, false, false, 8, kSubject, "Hi"},
        {"", false, true, false, 9, 0, ""},
    };
    QuietEditor q;
    HWND main = q.e.Main();
    auto setCheck = [&](int id, bool on) {
        if ((SendMessageA(pd::ChildById(main, id), BM_GETCHECK, 0, 0) == BST_CHECKED) != on) q.e.Click(id);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        q.e.SetText(commandBox, c.command);
        setCheck(minimizeAfterClick, c.minimize);
        setCheck(exitAfterClick, c.exitMenu);
        setCheck(maximizeOpenedWindow, c.maximize);
        q.e.Sync();
        HWND w = OpenCommandWizard(q);
        ASSERT_TRUE(w);
        q.e.Sync();
        for (int a = 0; a < 10; ++a)
            EXPECT_EQ(SendMessageA(GetDlgItem(w, kFirstAction + a), BM_GETCHECK, 0, 0) == BST_CHECKED, a == c.action)
                << "action " << a;
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(w, kFirstAction))) << "the first page shows";
        if (c.box) {
            EXPECT_EQ(EditorProcess::TextOf(GetDlgItem(w, c.box)), c.boxText);
        }
        const int afterClick = c.exitMenu ? 2 : c.minimize ? 1 : 0;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(SendMessageA(GetDlgItem(w, kFirstAfterClick + k), BM_GETCHECK, 0, 0) == BST_CHECKED,
                      k == afterClick);
        EXPECT_EQ(SendMessageA(GetDlgItem(w, kMaximize), BM_GETCHECK, 0, 0) == BST_CHECKED, c.maximize);
        if (c.action == 8) {
            EXPECT_EQ(EditorProcess::TextOf(GetDlgItem(w, kAddress)), "me@example.org");
        }
        if (c.action == 0) pd::SaveScreen("command-wizard-reopened.bmp");
        CloseWizard(w);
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

// Started from a sub-menu, the wizard proposes the whole disc: the main menu
// comes first (named only by a sub-menu's button back to it), with every menu it
// reaches ticked, and a menu it does not reach left out. The choices are
// kept for the folder and proposed again the next time.
TEST(EditorAutorunWizard, StartedFromASubMenuBuildsTheWholeDiscWithTheMainMenuFirst) {
    testutil::TempDir disc;
    auto save = [&](const std::string& name, const std::vector<std::string>& commands) {
        MenuDocument m = pd::MakeMenu(name, 300, 200, 0, 0);
        int top = 20;
        for (const std::string& c : commands) m.Buttons.push_back(pd::MakeButton("&" + c, c, top += 30));
        m.Buttons.push_back(pd::MakeButton("E&xit", "", top += 30));
        m.Buttons.back().ExitMenu = 1;
        ASSERT_TRUE(SaveMenuDocument(m, name, disc.Folder(), false, true));
    };
    save("main.mng", {"sub.mng", "other.mng", "\\readme.txt"});
    save("other.mng", {"main.mng"});  // back to the main menu
    save("sub.mng", {"deeper.mng"});
    save("deeper.mng", {});
    save("aaa.mng", {});  // left over in the folder
    QuietEditor q("\"" + disc.Path("other.mng") + "\"");
    q.e.Sync();
    auto ticked = [&](HWND w) {
        std::vector<std::string> names;
        for (int i = 0; HWND box = Item(w, kFirstMenuCheck + i); ++i)
            if (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) names.push_back(EditorProcess::TextOf(box));
        return names;
    };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run == 1 ? "first build" : "the next, from the choices kept");
        q.e.Command(cmdCreateAutorun);
        HWND w = q.e.WaitForDialog(kAutorunTitle, 10000);
        ASSERT_TRUE(w);
        EXPECT_EQ(EditorProcess::TextOf(Item(w, kAutorunTarget)), disc.Path("Autorun.exe"));
        PostClick(GetDlgItem(w, kAutorunNext));
        ASSERT_TRUE(pd::WaitUntil([&] { return AutorunStep(w) == 2; }, 10000));
        EXPECT_EQ(EditorProcess::TextOf(Item(w, kFirstMenuCheck)), "main") << "the main menu at the top";
        if (run == 1) {
            EXPECT_EQ(ticked(w), (std::vector<std::string>{"main", "deeper", "other", "sub"}));
            pd::SaveScreen("autorun-wizard-whole-disc.bmp");
            // The left-over menu is wanted on this disc after all.
            for (int i = 0; HWND box = Item(w, kFirstMenuCheck + i); ++i)
                if (EditorProcess::TextOf(box) == "aaa") PostClick(box);
            q.e.Sync();
        }
        EXPECT_EQ(ticked(w), (std::vector<std::string>{"main", "deeper", "aaa", "other", "sub"}));
        PostClick(GetDlgItem(w, kAutorunNext));
        ASSERT_TRUE(pd::WaitUntil([&] { return AutorunStep(w) == 3; }, 10000));
        HWND first = Item(w, kFirstDefaultRadio);
        EXPECT_EQ(EditorProcess::TextOf(first), "main");
        EXPECT_EQ(SendMessageA(first, BM_GETCHECK, 0, 0), BST_CHECKED);
        PostClick(GetDlgItem(w, kAutorunNext));
        if (run == 2) {
            EXPECT_EQ(q.e.Answer(IDYES), "File exists, do you wish to overwrite it?");
        }
        ASSERT_TRUE(pd::WaitUntil([&] { return AutorunStep(w) == 4; }, 20000));
        ASSERT_TRUE(ReadPackageFile(disc.Path("Autorun.exe")));
        std::vector<std::string> names;
        for (int i = 0; i < PackageFileCount; ++i) names.push_back(PackageTable[static_cast<size_t>(i)].Name);
        CloseMenuFile();  // the next build replaces the file
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "main.mng");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"aaa.mng", "deeper.mng", "main.mng", "other.mng", "sub.mng"}));
        if (run == 1) {
            // \readme.txt is missing: the problem is listed before the congratulations.
            // (the congratulations are painted by the page, below the list).
            RECT list{}, page{};
            GetWindowRect(Item(w, 3540), &list);
            GetWindowRect(GetDlgItem(w, 3504), &page);
            EXPECT_LT(list.top - page.top, 40) << "the problems come first";
            pd::SaveScreen("autorun-wizard-problems-first.bmp");
        }
        EditorProcess::Press(w, IDCANCEL);
        ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindow(w); }, 5000));
    }
}
