// New, Open, Save and Save As, the saved-menus list and the questions around
// them, on the running editor.
#include <gtest/gtest.h>

#include <functional>

#include "BmpFile.h"
#include "EditorDriver.h"
#include "FileSys.h"
#include "TestUtil.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

constexpr const char* kSaveTitle = "Save Menu As...";
constexpr const char* kOpenTitle = "Open Menu...";

// A quiet editor with Save As through its dialog.
struct Editor : QuietEditor {
    // Save As through the dialog; returns the text of a message box that came
    // (the exit-button warning), or "".
    void SaveAs(const std::string& typed) {
        e.Command(cmdSaveAs);
        ASSERT_TRUE(e.ChooseFile(kSaveTitle, typed));
    }
};

// Once the editor has handled what it was sent, a dialog it opened would be up
// (the time it once waited for one is no longer needed).
bool NoDialogFor(const EditorProcess& e, int) { return e.Sync() && !e.FindDialog(""); }

// A visible window of the editor that lies over part of dialog (its title, or
// its class when it has none); "" when nothing covers it.
std::string WindowOver(const EditorProcess& e, HWND dialog) {
    RECT d{};
    GetWindowRect(dialog, &d);
    // Top-level windows come from the top of the stack down.
    for (HWND h = GetTopWindow(nullptr); h && h != dialog; h = GetWindow(h, GW_HWNDNEXT)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        RECT r{}, both{};
        if (pid != e.Id() || !IsWindowVisible(h) || !GetWindowRect(h, &r) || !IntersectRect(&both, &r, &d)) continue;
        const std::string title = pd::WindowText(h);
        if (!title.empty()) return title;
        char cls[64] = {};
        GetClassNameA(h, cls, sizeof cls);
        return cls;
    }
    return "";
}

// Changes the caption and saves: false when no message came. The message that
// comes waits for its answer with no other window over it.
bool ChangeAndSave(EditorProcess& e, const std::string& caption) {
    e.SetText(captionBox, caption);
    e.Command(cmdSave);
    const HWND box = e.WaitForDialog("Halvane Menu Editor");
    if (!box) return false;
    e.Sync();
    EXPECT_EQ(WindowOver(e, box), "") << "lies over the message";
    return true;
}

// The system's text for an error code, without the line break it ends in.
std::string SystemText(DWORD code) {
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    std::string s = text;
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

// What is saved is what the window shows; the caption names the file; a saved
// document closes without a question, and opens again as it was.
TEST(EditorDocument, SaveAndOpenRoundTrip) {
    Editor ed;
    EditorProcess& e = ed.e;
    e.SetText(captionBox, "&Start Here");
    e.Click(minimizeAfterClick);
    e.SetText(titleBox, "Round Trip");
    ed.SaveAs(ed.dir.Path("menu"));
    ASSERT_TRUE(pd::WaitForFile(ed.dir.Path("menu.mng")));
    e.Sync();
    EXPECT_EQ(e.Caption(), "menu.mng (Round Trip) - Halvane Menu Editor");
    const MenuDocument d = ReadMenu(ed.dir.Path("menu.mng"));
    EXPECT_EQ(d.Title, "Round Trip");
    ASSERT_EQ(d.Buttons.size(), 1u);
    EXPECT_EQ(d.Buttons[0].Caption, "&Start Here");
    EXPECT_EQ(d.Buttons[0].Shortcut, "S");
    EXPECT_EQ(d.Buttons[0].MinimizeMenu, 1);
    EXPECT_EQ(d.Buttons[0].ExitMenu, 1);
    EXPECT_EQ(d.StyleNumber, 5);
    EXPECT_EQ(d.ButtonGap, 8);
    EXPECT_EQ(d.TitleFont.Name, "Verdana");
    ASSERT_TRUE(e.Close()) << "a saved document closes without asking";

    EditorProcess again;
    ASSERT_TRUE(again.Start(ed.dir.Folder()));
    ASSERT_TRUE(again.WaitReady());
    again.Command(cmdOpen);
    ASSERT_TRUE(again.ChooseFile(kOpenTitle, ed.dir.Path("menu.mng")));
    pd::WaitUntil([&] { return again.Text(titleBox) == "Round Trip"; }, 10000);
    again.WaitIdle();
    EXPECT_EQ(again.Text(titleBox), "Round Trip");
    EXPECT_EQ(again.Caption(), "menu.mng (Round Trip) - Halvane Menu Editor");
    EXPECT_EQ(again.Text(captionBox), "") << "nothing is selected after an open";
    ASSERT_TRUE(again.Close()) << "an opened document counts as unchanged";
}

// A new title or menu text alone is a change: closing asks before it is lost,
// also while the preview has not caught up with the typing yet.
TEST(EditorDocument, TitleAndMenuTextAreChangesToSave) {
    for (int box : {titleBox, menuTextBox}) {
        SCOPED_TRACE(box == titleBox ? "title" : "menu text");
        Editor ed;
        ed.Saved("menu.mng");
        EditorProcess::TypeInto(ed.e.Control(box), "Typed just now");
        ed.e.Sync();
        ed.e.Command(cmdExit);
        EXPECT_EQ(ed.e.Answer(IDYES), "Do you want to save the changes you made to menu.mng");
        EXPECT_TRUE(ed.e.WaitForExit(15000));
        const MenuDocument d = ReadMenu(ed.dir.Path("menu.mng"));
        EXPECT_EQ(box == titleBox ? d.Title : d.MenuText, "Typed just now");
    }
}

// Save As appends ".mng" unless the name ends in exactly ".mng"; Save of a new
// document runs Save As.
TEST(EditorDocument, SaveAsNames) {
    const struct {
        const char* typed;
        const char* file;
    } cases[] = {{"plain", "plain.mng"}, {"MENU.MNG", "MENU.MNG.mng"}, {"kept.mng", "kept.mng"}};
    Editor ed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ed.SaveAs(ed.dir.Path(c.typed));
        EXPECT_TRUE(pd::WaitForFile(ed.dir.Path(c.file)));
    }
    ed.e.CommandAndWait(cmdNew);
    ed.e.Command(cmdSave);
    EXPECT_TRUE(ed.e.CancelFileDialog(kSaveTitle)) << "Save of \"New Menu\" asks for a name";
    ed.e.Command(cmdExit);
    EXPECT_TRUE(ed.e.WaitForExit(10000)) << "an untouched new menu has nothing to save";
}

// Every command that replaces the document asks about unsaved changes first,
// with the same question: Cancel keeps the work, No lets the command go on. What
// comes instead counts as unchanged (closing asks nothing), and a new menu
// leaves the old file's name out of the caption.
TEST(EditorDocument, CommandsThatReplaceTheDocumentAsk) {
    const struct {
        const char* name;
        std::function<void(EditorProcess&)> start;
        std::function<bool(Editor&)> finish;  // after No
        const char* title;
        const char* caption;
    } commands[] = {
        {"tool bar New", [](EditorProcess& e) { e.ToolClick(mainToolBar, toolNew, false); },
         [](Editor&) { return true; }, "My Disc Menu", "Halvane Menu Editor"},
        {"File > New", [](EditorProcess& e) { e.Command(cmdNew); }, [](Editor&) { return true; }, "My Disc Menu",
         "Halvane Menu Editor"},
        {"Open", [](EditorProcess& e) { e.Command(cmdOpen); },
         [](Editor& ed) { return ed.e.ChooseFile(kOpenTitle, ed.dir.Path("another.mng")); }, "Another",
         "another.mng (Another) - Halvane Menu Editor"},
        // The list is sorted by name: "another.mng" comes before "menu.mng".
        {"the File menu's list of saved menus", [](EditorProcess& e) { e.Command(cmdSavedMenuFirst); },
         [](Editor&) { return true; }, "Another", "another.mng (Another) - Halvane Menu Editor"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        Editor ed;
        EditorProcess& e = ed.e;
        WriteMenu(ed.dir.Path("another.mng"), "Another", 2);
        ed.Saved("menu.mng");
        e.SetText(titleBox, "Unsaved Title");
        c.start(e);
        EXPECT_EQ(e.Answer(IDCANCEL), "Do you want to save the changes you made to menu.mng");
        EXPECT_TRUE(NoDialogFor(e, 1000)) << "Cancel stops the command";
        EXPECT_EQ(e.Text(titleBox), "Unsaved Title");
        c.start(e);
        EXPECT_EQ(e.Answer(IDNO), "Do you want to save the changes you made to menu.mng");
        ASSERT_TRUE(c.finish(ed));
        EXPECT_TRUE(pd::WaitUntil([&] { return e.Text(titleBox) == c.title; }, 10000)) << e.Text(titleBox);
        e.WaitIdle();
        EXPECT_EQ(e.Caption(), c.caption);
        EXPECT_TRUE(e.Close()) << "closing asked a question";
    }
}

// Undo after a New brings back the document that was there before it, which
// then has changes to save again.
TEST(EditorDocument, UndoAfterNew) {
    Editor ed;
    EditorProcess& e = ed.e;
    e.SetText(titleBox, "Before New");
    e.Command(cmdNew);
    EXPECT_EQ(e.Answer(IDNO), "Do you want to save the changes you made to New Menu");
    pd::WaitUntil([&] { return e.Text(titleBox) == "My Disc Menu"; }, 10000);
    e.Sync();
    EXPECT_EQ(e.Text(titleBox), "My Disc Menu");
    int undos = 0;
    while (e.Text(titleBox) != "Before New" && undos < 10) {
        e.CommandAndWait(cmdUndo);
        ++undos;
    }
    EXPECT_EQ(e.Text(titleBox), "Before New") << "after " << undos << " undo steps";
    e.Command(cmdExit);
    EXPECT_EQ(e.Answer(IDNO), "Do you want to save the changes you made to New Menu");
    EXPECT_TRUE(e.WaitForExit(10000));
}

// A menu without an exit button is saved with a warning; with one, quietly.
TEST(EditorDocument, ExitButtonWarning) {
    Editor ed;
    EditorProcess& e = ed.e;
    e.SetText(commandBox, "readme.txt");
    ed.SaveAs(ed.dir.Path("noexit"));
    const std::string warning = e.Answer(IDOK);
    EXPECT_EQ(warning.find("An exit button was not found on this menu."), 0u) << warning;
    EXPECT_TRUE(pd::WaitForFile(ed.dir.Path("noexit.mng"))) << "saved all the same";
    e.SetText(commandBox, "");
    e.Command(cmdSave);
    EXPECT_TRUE(NoDialogFor(e, 1500)) << "an empty command with the exit switch is an exit button";
}

// Saving over a read-only file asks first, and no other window lies over the
// question. Yes writes the file; No saves through Save As and leaves the file
// as it was; Cancel saves nothing, and the document stays changed.
TEST(EditorDocument, ReadOnlyFile) {
    const struct {
        int answer;
        const char* savedAs;  // where the changed menu is saved, "" for nowhere
    } cases[] = {{IDYES, "menu.mng"}, {IDNO, "copy.mng"}, {IDCANCEL, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Editor ed;
        EditorProcess& e = ed.e;
        const std::string path = ed.dir.Path("menu.mng");
        ed.SaveAs(path);
        ASSERT_TRUE(pd::WaitForFile(path));
        e.Sync();
        const std::vector<uint8_t> before = testutil::ReadBytes(path);
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        ASSERT_TRUE(ChangeAndSave(e, "Changed Caption"));
        EXPECT_EQ(e.Answer(c.answer), "The menu file is marked as Read Only, would you like to save to it anyway?");
        const std::string saved = *c.savedAs ? ed.dir.Path(c.savedAs) : "";
        if (c.answer == IDNO) {
            ASSERT_TRUE(e.ChooseFile(kSaveTitle, saved));
        }
        // Read once the save is over: a reader holding the file would keep it from
        // being replaced.
        e.Sync();
        if (!saved.empty()) {
            const MenuDocument d = ReadMenu(saved);
            ASSERT_EQ(d.Buttons.size(), 1u);
            EXPECT_EQ(d.Buttons[0].Caption, "Changed Caption");
            EXPECT_EQ(e.Caption(), std::string(c.savedAs) + " (My Disc Menu) - Halvane Menu Editor");
        }
        if (saved != path) {
            EXPECT_EQ(testutil::ReadBytes(path), before);
        }
        if (saved.empty()) {
            EXPECT_TRUE(NoDialogFor(e, 1000));
            e.Command(cmdExit);
            EXPECT_EQ(e.Answer(IDNO), "Do you want to save the changes you made to menu.mng");
            EXPECT_TRUE(e.WaitForExit(10000));
        } else {
            EXPECT_TRUE(e.Close()) << "saved, so no question";
        }
    }
}

// A save that cannot write (a file stands where the menu's folder was) says
// why, in the system's words, with no other window over the message, and
// offers Save As; declined, the document stays changed.
TEST(EditorDocument, SaveWhereNothingCanBeWritten) {
    for (const bool saveElsewhere : {true, false}) {
        SCOPED_TRACE(saveElsewhere ? "saved elsewhere" : "declined");
        Editor ed;
        EditorProcess& e = ed.e;
        const std::string folder = ed.dir.Path("disc");
        ASSERT_TRUE(fs::MakeFolder(folder));
        ed.SaveAs(folder + "\\menu.mng");
        ASSERT_TRUE(pd::WaitForFile(folder + "\\menu.mng"));
        e.Sync();
        ASSERT_TRUE(fs::RemoveFile(folder + "\\menu.mng"));
        ASSERT_TRUE(fs::RemoveFolder(folder));
        pd::WriteText(folder, "in the way");
        // What the system says when a file is to be made there.
        const HANDLE h = CreateFileA((folder + "\\menu.mng").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_EQ(h, INVALID_HANDLE_VALUE);
        const std::string reason = SystemText(GetLastError());
        ASSERT_FALSE(reason.empty());

        ASSERT_TRUE(ChangeAndSave(e, "Unsaved Work"));
        const std::string said = e.Answer(saveElsewhere ? IDYES : IDNO);
        EXPECT_EQ(said.rfind("A problem occured when saving the menu.", 0), 0u) << said;
        EXPECT_NE(said.find(reason), std::string::npos) << said;
        if (saveElsewhere) {
            ASSERT_TRUE(e.ChooseFile(kSaveTitle, ed.dir.Path("elsewhere")));
            ASSERT_TRUE(pd::WaitForFile(ed.dir.Path("elsewhere.mng")));
            EXPECT_EQ(ReadMenu(ed.dir.Path("elsewhere.mng")).Buttons.at(0).Caption, "Unsaved Work");
            e.Sync();
            EXPECT_EQ(e.Caption(), "elsewhere.mng (My Disc Menu) - Halvane Menu Editor");
            EXPECT_TRUE(e.Close()) << "saved, so no question";
        } else {
            EXPECT_TRUE(NoDialogFor(e, 1000));
            e.Command(cmdExit);
            EXPECT_EQ(e.Answer(IDNO), "Do you want to save the changes you made to menu.mng");
            EXPECT_TRUE(e.WaitForExit(10000));
        }
    }
}

// Files that are only read may be read-only (on a CD, a read-only share): the
// open dialogs take them. A menu opened so is saved elsewhere through Save As.
TEST(EditorDocument, ReadOnlyFilesOpen) {
    Editor ed;
    EditorProcess& e = ed.e;
    const std::string menu = ed.dir.Path("menu.mng"), photo = ed.dir.Path("photo.bmp");
    WriteMenu(menu, "On The Disc", 2);
    ASSERT_TRUE(SaveBmpFile(photo, PixelImage(160, 120, 0x00336699)));
    for (const std::string& path : {menu, photo}) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    e.Command(cmdOpen);
    ASSERT_TRUE(e.ChooseFile(kOpenTitle, menu));
    EXPECT_TRUE(pd::WaitUntil([&] { return e.Text(titleBox) == "On The Disc"; }, 10000));
    e.WaitIdle();
    EXPECT_EQ(e.Caption(), "menu.mng (On The Disc) - Halvane Menu Editor");
    e.ClickAsync(backgroundImageButton);  // Set Background Image
    ASSERT_TRUE(e.ChooseFile("Open Photo...", photo));
    EXPECT_TRUE(pd::WaitUntil([&] { return e.ComboIndex(styleList) == 10; }, 10000)) << "a photo style";
    e.Sync();
    e.Command(cmdSave);
    EXPECT_EQ(e.Answer(IDNO), "The menu file is marked as Read Only, would you like to save to it anyway?");
    ASSERT_TRUE(e.ChooseFile(kSaveTitle, ed.dir.Path("copy.mng")));
    ASSERT_TRUE(pd::WaitForFile(ed.dir.Path("copy.mng")));
    e.Sync();
    const MenuDocument d = ReadMenu(ed.dir.Path("copy.mng"));
    EXPECT_EQ(d.Title, "On The Disc");
    EXPECT_EQ(d.PhotoPath, "photo.bmp") << "beside the menu";
    EXPECT_TRUE(e.Close());
}

// The File menu lists the first twenty menus of the menu folder by name, and
// says so when there are none.
TEST(EditorDocument, SavedMenusList) {
    testutil::TempDir dir;
    testutil::TempDir menus;
    // Written out of order; the list is sorted by name.
    for (int i = 24; i >= 0; --i) {
        const std::string n = (i < 10 ? "m0" : "m") + std::to_string(i);
        WriteMenu(menus.Path(n + ".mng"), "Menu " + std::to_string(i), 1);
    }
    EditorSettings s = QuietSettings(dir.Folder());
    s.MenuFolder = menus.Folder();
    WriteSettings(dir.Folder(), s);
    EditorProcess e;
    ASSERT_TRUE(e.Start(dir.Folder()));
    ASSERT_TRUE(e.WaitReady());
    e.CommandAndWait(cmdSavedMenuFirst + 19);
    EXPECT_EQ(e.Text(titleBox), "Menu 19");
    EXPECT_EQ(e.Caption(), "m19.mng (Menu 19) - Halvane Menu Editor");
    e.CommandAndWait(cmdSavedMenuFirst + 3);
    EXPECT_EQ(e.Text(titleBox), "Menu 3");
    // An entry whose file has gone since the list was made.
    ASSERT_TRUE(DeleteFileA(menus.Path("m05.mng").c_str()));
    e.Command(cmdSavedMenuFirst + 5);
    EXPECT_EQ(e.Answer(IDOK), "The following menu could no be found:\r\r" + menus.Path("m05.mng"));
    ASSERT_TRUE(e.Close());

    testutil::TempDir empty;
    s.MenuFolder = empty.Folder();
    WriteSettings(dir.Folder(), s);
    EditorProcess none;
    ASSERT_TRUE(none.Start(dir.Folder()));
    ASSERT_TRUE(none.WaitReady());
    none.CommandAndWait(cmdSavedMenuFirst);
    EXPECT_TRUE(NoDialogFor(none, 1000));
    EXPECT_EQ(none.Text(titleBox), "My Disc Menu") << "\"No menus found\" opens nothing";
    ASSERT_TRUE(none.Close());
}

// A damaged file leaves the document as it was; sizes beyond what the controls
// allow are held to their ranges, and the menu still renders.
TEST(EditorDocument, DamagedAndOutOfRangeFiles) {
    Editor ed;
    EditorProcess& e = ed.e;
    e.SetText(titleBox, "Still Here");
    std::vector<uint8_t> damaged = {'M', 'E', 'N', 'U', 3, 8, 0, 1, 2, 0xFF, 0xFF, 9, 9, 9, 9};
    testutil::WriteBytes(ed.dir.Path("damaged.mng"), damaged);
    e.Command(cmdOpen);
    EXPECT_EQ(e.Answer(IDNO), "Do you want to save the changes you made to New Menu");
    ASSERT_TRUE(e.ChooseFile(kOpenTitle, ed.dir.Path("damaged.mng")));
    EXPECT_EQ(e.Answer(IDOK), "Menu file could not be read.");
    e.Sync();
    EXPECT_EQ(e.Text(titleBox), "Still Here");
    EXPECT_EQ(e.Caption(), "Untitled* - Halvane Menu Editor") << "still the changed menu, with no file";

    WriteMenu(ed.dir.Path("huge.mng"), "Huge", 2);
    MenuDocument d = ReadMenu(ed.dir.Path("huge.mng"));
    d.AutoSizeMenu = 0;
    d.AutoSizeButtons = 0;
    d.MenuWidth = 2147483647;
    d.MenuHeight = -5;
    d.ButtonWidth = 100000;
    d.ButtonGap = 1000;
    d.TitleFont.Size = 2147483647;
    ASSERT_TRUE(SaveMenuDocument(d, "huge.mng", ed.dir.Folder(), false, false));
    e.Command(cmdOpen);
    EXPECT_EQ(e.Answer(IDNO), "Do you want to save the changes you made to New Menu") << "still unsaved";
    ASSERT_TRUE(e.ChooseFile(kOpenTitle, ed.dir.Path("huge.mng")));
    pd::WaitUntil([&] { return e.Text(titleBox) == "Huge"; }, 10000);
    e.WaitIdle();
    EXPECT_EQ(e.ScrollPos(menuWidth), 1024);
    EXPECT_EQ(e.ScrollPos(menuHeight), 60);
    EXPECT_EQ(e.ScrollPos(buttonWidth), 240);
    EXPECT_EQ(e.ScrollPos(buttonGap), 32);
    RECT menu{};
    GetWindowRect(e.Control(menuPanel), &menu);
    EXPECT_EQ(menu.right - menu.left, 1024);
    EXPECT_EQ(menu.bottom - menu.top, 60);
    EXPECT_TRUE(e.Running());
    ASSERT_TRUE(e.Close());
}

namespace {

// A button's fields as the user set them, for comparing documents.
std::vector<std::string> ButtonFields(const MenuDocument& d) {
    std::vector<std::string> out;
    for (const MenuButtonData& b : d.Buttons)
        out.push_back(b.Caption + "|" + b.Command + "|" + b.Argument + "|" + b.Description + "|" +
                      std::to_string(b.MinimizeMenu) + std::to_string(b.ExitMenu) + std::to_string(b.MaximizeWindow));
    return out;
}

}  // namespace

namespace {

MenuDocument WithPictures(const std::string& path) {
    MenuDocument d;
    LoadMenuDocument(d, fs::ExtractName(path), fs::ExtractFolder(path), true);
    return d;
}

bool SamePixels(const PixelImage& a, const PixelImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) return false;
    return true;
}

// A photo whose every pixel differs, so that any other picture behind the menu shows.
PixelImage Landscape(int w, int h, uint32_t seed) {
    PixelImage photo(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) photo.At(x, y) = (uint32_t(x * 151 + y * 7) * seed) & 0x00FFFFFF;
    return photo;
}

}  // namespace

// A photo in the menu's folder is stored from there. When it has gone, the menu
// opens with one message, keeps its style and the background its file holds
// (unchanged: no "*"), and saves both as they were. Set Background Image then
// takes a photo from elsewhere, copied into the menu folder on Yes, and the
// folder moved whole to another place opens with its photo.
TEST(EditorDocument, PhotoMenuWhosePhotoIsGone) {
    constexpr int kMyPhotoSharp = 10;
    Editor ed;
    EditorProcess& e = ed.e;
    testutil::TempDir elsewhere, moved;
    const std::string beach = ed.dir.Path("beach.bmp"), sunset = elsewhere.Path("sunset.bmp");
    ASSERT_TRUE(SaveBmpFile(beach, Landscape(320, 240, 1)));
    ASSERT_TRUE(SaveBmpFile(sunset, Landscape(300, 200, 3)));
    e.SetText(titleBox, "Holiday");
    e.ClickAsync(backgroundImageButton);
    ASSERT_TRUE(e.ChooseFile("Open Photo...", beach));
    ASSERT_TRUE(pd::WaitUntil([&] { return e.ComboIndex(styleList) == kMyPhotoSharp; }, 10000));
    const MenuDocument written = ed.Saved("holiday.mng");
    EXPECT_EQ(written.PhotoPath, "beach.bmp") << "named from the menu's folder";
    const std::string menu = ed.dir.Path("holiday.mng");
    const std::vector<uint8_t> file = testutil::ReadBytes(menu);
    ASSERT_TRUE(MoveFileA(beach.c_str(), elsewhere.Path("beach.bmp").c_str()));

    e.Command(cmdNew);
    e.Sync();
    e.Command(cmdOpen);
    ASSERT_TRUE(e.ChooseFile(kOpenTitle, menu));
    const HWND box = e.WaitForDialog("Halvane Menu Editor");
    if (box) {
        Sleep(500);  // drawn
        pd::SaveScreen("editor-photo-gone-message.bmp");
    }
    EXPECT_EQ(e.Answer(IDOK), "The photo of this menu could not be found:\r\r" + beach +
                                  "\r\rThe menu keeps the background it was saved with. To show where the photo is "
                                  "now, or to choose another, click Set Background Image in Custom Properties.");
    ASSERT_TRUE(pd::WaitUntil([&] { return e.Text(titleBox) == "Holiday"; }, 10000)) << "the menu opens";
    e.WaitIdle();
    EXPECT_TRUE(NoDialogFor(e, 1000)) << "one message, no dialog after it";
    pd::SaveScreen("editor-photo-gone.bmp");
    EXPECT_EQ(e.ComboIndex(styleList), kMyPhotoSharp);
    EXPECT_EQ(e.Caption(), "holiday.mng (Holiday) - Halvane Menu Editor") << "nothing changed";
    EXPECT_EQ(testutil::ReadBytes(menu), file) << "opening changes nothing on disk";

    const MenuDocument copy = ed.Saved("copy.mng");
    EXPECT_EQ(copy.StyleNumber, kMyPhotoSharp);
    EXPECT_EQ(copy.PhotoStyle, -1);
    EXPECT_EQ(copy.PhotoPath, "beach.bmp");
    EXPECT_EQ(ButtonFields(copy), ButtonFields(written));
    EXPECT_TRUE(SamePixels(WithPictures(ed.dir.Path("copy.mng")).Background, WithPictures(menu).Background))
        << "the background is saved as the file held it";
    // A change drawn into the background (here the colour's tint) is drawn over
    // the saved background, which stands for the photo.
    e.Click(autoAdjust);
    EXPECT_EQ(ed.Saved("copy.mng").AutoAdjust, 0);
    pd::SaveScreen("editor-photo-gone-changed.bmp");  // for a person to look at
    EXPECT_FALSE(SamePixels(WithPictures(ed.dir.Path("copy.mng")).Background, WithPictures(menu).Background));

    // A photo from elsewhere: Yes copies it beside the menu, which names it from there.
    e.ClickAsync(backgroundImageButton);
    ASSERT_TRUE(e.ChooseFile("Open Photo...", sunset));
    EXPECT_EQ(e.Answer(IDYES), "\"" + sunset + "\" is not in the menu's folder: the menu would find its photo only on "
                               "this computer.\r\rCopy it into " + ed.dir.Folder().substr(0, ed.dir.Folder().size() - 1) + "?");
    const MenuDocument withSunset = ed.Saved("copy.mng");
    EXPECT_EQ(withSunset.PhotoPath, "sunset.bmp");
    EXPECT_EQ(testutil::ReadBytes(ed.dir.Path("sunset.bmp")), testutil::ReadBytes(sunset));
    EXPECT_FALSE(SamePixels(WithPictures(ed.dir.Path("copy.mng")).Background, WithPictures(menu).Background));

    // The folder moved whole: the photo is found beside the menu.
    for (const char* name : {"copy.mng", "sunset.bmp"})
        ASSERT_TRUE(CopyFileA(ed.dir.Path(name).c_str(), moved.Path(name).c_str(), FALSE));
    e.Command(cmdOpen);
    ASSERT_TRUE(e.ChooseFile(kOpenTitle, moved.Path("copy.mng")));
    e.Sync();
    e.WaitIdle();
    EXPECT_TRUE(NoDialogFor(e, 1000)) << "the photo is found";
    EXPECT_EQ(e.ComboIndex(styleList), kMyPhotoSharp);
    ASSERT_TRUE(e.Close());
}

// A photo style takes the photo of the menu on screen: the one its file names,
// never one loaded for a menu opened before; a new menu has none and asks.
TEST(EditorDocument, APhotoStyleTakesThisMenusOwnPhoto) {
    constexpr int kMyPhotoSharp = 10;
    testutil::TempDir menus;
    ASSERT_TRUE(SaveBmpFile(menus.Path("red.bmp"), PixelImage(64, 48, 0x00FF0000)));
    ASSERT_TRUE(SaveBmpFile(menus.Path("blue.bmp"), PixelImage(64, 48, 0x000000FF)));
    const struct {
        const char* name;
        int style;
        const char* photo;
    } files[] = {{"red.mng", kMyPhotoSharp, "red.bmp"}, {"plain.mng", 0, "blue.bmp"}};
    for (const auto& f : files) {
        WriteMenu(menus.Path(f.name), f.name, 1, f.style);
        MenuDocument d = ReadMenu(menus.Path(f.name));
        d.PhotoPath = menus.Path(f.photo);
        d.PhotoStyle = f.style == kMyPhotoSharp ? -1 : 0;
        ASSERT_TRUE(SaveMenuDocument(d, f.name, menus.Folder(), false, false));
    }
    QuietEditor ed("\"" + menus.Path("red.mng") + "\"");
    EditorProcess& e = ed.e;
    ASSERT_TRUE(e.WaitIdle());
    ASSERT_EQ(e.ComboIndex(styleList), kMyPhotoSharp);
    e.Command(cmdOpen);
    ASSERT_TRUE(e.ChooseFile(kOpenTitle, menus.Path("plain.mng")));
    ASSERT_TRUE(pd::WaitUntil([&] { return e.Text(titleBox) == "plain.mng"; }, 10000));
    e.WaitIdle();
    e.SelectCombo(styleList, kMyPhotoSharp);
    EXPECT_TRUE(NoDialogFor(e, 1000)) << "its own photo is there";
    ASSERT_EQ(e.ComboIndex(styleList), kMyPhotoSharp);
    const MenuDocument saved = ed.Saved("plain-photo.mng");
    EXPECT_EQ(saved.PhotoPath, menus.Path("blue.bmp"));
    const PixelImage background = WithPictures(ed.dir.Path("plain-photo.mng")).Background;
    ASSERT_FALSE(background.Empty());
    const uint32_t middle = background.At(background.Width() / 2, background.Height() / 2);
    EXPECT_GT(middle & 0xFF, (middle >> 16) & 0xFF) << std::hex << middle << ": the red photo of the menu before";

    e.Command(cmdNew);
    e.Sync();
    e.SelectComboAsync(styleList, kMyPhotoSharp);
    EXPECT_TRUE(e.CancelFileDialog("Open Photo...")) << "a new menu has no photo";
    pd::WaitUntil([&] { return e.ComboIndex(styleList) == 0; }, 10000);
    EXPECT_EQ(e.ComboIndex(styleList), 0);
}

// Save As starts in the menu's folder: a menu opened from a folder under its own
// name there, a new one where menus were saved last, under its title made a
// file name.
TEST(EditorDocument, SaveAsStartsInTheMenuFolderWithAName) {
    testutil::TempDir dir, menus, other;
    EditorSettings s = QuietSettings(dir.Folder());
    s.MenuFolder = menus.Folder();
    WriteSettings(dir.Folder(), s);
    EditorProcess e;
    ASSERT_TRUE(e.Start(dir.Folder()));
    ASSERT_TRUE(e.WaitReady());
    e.SetText(titleBox, "Summer: Best of 2024?");
    e.Command(cmdSaveAs);
    EXPECT_EQ(e.ProposedFileName(kSaveTitle), "Summer Best of 2024.mng");
    EditorProcess::Press(e.WaitForDialog(kSaveTitle), IDOK);
    EXPECT_TRUE(pd::WaitForFile(menus.Path("Summer Best of 2024.mng"))) << "in the menu folder";
    e.Sync();

    WriteMenu(other.Path("disc.mng"), "Disc", 1);
    e.Command(cmdOpen);
    ASSERT_TRUE(e.ChooseFile(kOpenTitle, other.Path("disc.mng")));
    ASSERT_TRUE(pd::WaitUntil([&] { return e.Text(titleBox) == "Disc"; }, 10000));
    e.WaitIdle();
    e.Command(cmdSaveAs);
    EXPECT_EQ(e.ProposedFileName(kSaveTitle), "disc.mng");
    ASSERT_TRUE(e.ChooseFile(kSaveTitle, "copy.mng"));
    EXPECT_TRUE(pd::WaitForFile(other.Path("copy.mng"))) << "in the folder of the menu opened";
    e.Sync();
    ASSERT_TRUE(e.Close());
}

// Yes to a question about unsaved changes saves first; when that save does not
// happen (Save As cancelled, the read-only question refused or cancelled, the
// save failed and Save As declined) the command that asked does not go on: the window stays open with the work,
// New and Open change nothing, the autorun wizard does not start.
TEST(EditorDocument, CommandsStopWhenTheSaveDoesNotHappen) {
    struct Failure {
        const char* name;
        // Makes the document's next save fail.
        std::function<void(Editor&)> prepare;
        // Answers what the failing save shows.
        std::function<void(EditorProcess&)> refuse;
    };
    const auto problemSaying = [](EditorProcess& e) {
        const std::string said = e.Answer(IDNO);
        EXPECT_EQ(said.rfind("A problem occured when saving the menu.", 0), 0u) << said;
    };
    const auto readOnly = [](Editor& ed) {
        const std::string path = ed.dir.Path("menu.mng");
        ed.SaveAs(path);
        ASSERT_TRUE(pd::WaitForFile(path));
        ed.e.Sync();
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    };
    const char readOnlyQuestion[] = "The menu file is marked as Read Only, would you like to save to it anyway?";
    const Failure failures[] = {
        {"Save As cancelled", [](Editor&) {},
         [](EditorProcess& e) { EXPECT_TRUE(e.CancelFileDialog(kSaveTitle)); }},
        {"read-only question refused, Save As cancelled", readOnly,
         [&](EditorProcess& e) {
             EXPECT_EQ(e.Answer(IDNO), readOnlyQuestion);
             EXPECT_TRUE(e.CancelFileDialog(kSaveTitle));
         }},
        {"read-only question cancelled", readOnly,
         [&](EditorProcess& e) { EXPECT_EQ(e.Answer(IDCANCEL), readOnlyQuestion); }},
        {"save failed",
         [](Editor& ed) {
             const std::string folder = ed.dir.Path("gone");
             ASSERT_TRUE(fs::MakeFolder(folder));
             ed.SaveAs(folder + "\\menu.mng");
             ASSERT_TRUE(pd::WaitForFile(folder + "\\menu.mng"));
             ed.e.Sync();
             ASSERT_TRUE(fs::RemoveFile(folder + "\\menu.mng"));
             ASSERT_TRUE(fs::RemoveFolder(folder));
         },
         problemSaying},
    };
    struct Command {
        const char* name;
        std::function<void(EditorProcess&)> start;
        const char* question;  // the start of its question
    };
    const Command commands[] = {
        {"close", [](EditorProcess& e) { PostMessageA(e.Main(), WM_CLOSE, 0, 0); },
         "Do you want to save the changes you made to "},
        {"New", [](EditorProcess& e) { e.ToolClick(mainToolBar, toolNew, false); },
         "Do you want to save the changes you made to "},
        {"Open", [](EditorProcess& e) { e.Command(cmdOpen); }, "Do you want to save the changes you made to "},
        {"autorun wizard", [](EditorProcess& e) { e.Command(cmdCreateAutorun); },
         "Your autorun application will be created using the last saved"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        Editor ed;
        EditorProcess& e = ed.e;
        f.prepare(ed);
        e.SetText(captionBox, "Unsaved Work");
        for (const Command& c : commands) {
            SCOPED_TRACE(c.name);
            c.start(e);
            EXPECT_EQ(e.Answer(IDYES).rfind(c.question, 0), 0u);
            f.refuse(e);
            e.Sync();
            ASSERT_TRUE(e.Running()) << "the window closed with the work";
            EXPECT_TRUE(NoDialogFor(e, 1000)) << "the command went on";
            EXPECT_EQ(e.Text(captionBox), "Unsaved Work");
            if (HWND d = e.FindDialog("")) EditorProcess::Press(d, IDCANCEL);
        }
        e.Command(cmdExit);
        EXPECT_EQ(e.Answer(IDNO).rfind("Do you want to save the changes", 0), 0u);
        EXPECT_TRUE(e.WaitForExit(10000));
    }
}

// A menu's photo that is there but cannot be read: the load says so (not that
// the photo is missing) and the photo of the menu open before is neither shown
// nor saved as this menu's, which keeps its style.
TEST(EditorDocument, UnreadablePhotoIsNotThePhotoBefore) {
    testutil::TempDir menus;
    ASSERT_TRUE(SaveBmpFile(menus.Path("blue.bmp"), PixelImage(64, 48, 0x000000FF)));
    pd::WriteText(menus.Path("broken.jpg"), "not a picture");
    const std::pair<const char*, const char*> photos[] = {{"first.mng", "blue.bmp"}, {"second.mng", "broken.jpg"}};
    for (const auto& [name, photo] : photos) {
        WriteMenu(menus.Path(name), name, 1, 10);  // "My Photo Sharp"
        MenuDocument d = ReadMenu(menus.Path(name));
        d.PhotoPath = menus.Path(photo);
        d.PhotoStyle = -1;
        ASSERT_TRUE(SaveMenuDocument(d, name, menus.Folder(), false, false));
    }
    QuietEditor ed("\"" + menus.Path("first.mng") + "\"");
    EditorProcess& e = ed.e;
    ASSERT_TRUE(e.WaitIdle());
    ASSERT_EQ(e.ComboIndex(styleList), 10);
    e.Command(cmdOpen);
    ASSERT_TRUE(e.ChooseFile(kOpenTitle, menus.Path("second.mng")));
    const std::string said = e.Answer(IDOK);
    EXPECT_EQ(said.rfind("The photo \"" + menus.Path("broken.jpg") + "\" cannot be loaded: ", 0), 0u) << said;
    e.WaitIdle();
    EXPECT_TRUE(NoDialogFor(e, 1000)) << "one message";
    EXPECT_EQ(e.ComboIndex(styleList), 10) << "the style stays";
    ed.Saved("second-copy.mng");
    MenuDocument saved;
    ASSERT_TRUE(LoadMenuDocument(saved, "second-copy.mng", ed.dir.Folder(), true));
    ASSERT_FALSE(saved.Background.Empty());
    const uint32_t middle = saved.Background.At(saved.Background.Width() / 2, saved.Background.Height() / 2);
    EXPECT_FALSE((middle & 0xFF) > 200 && ((middle >> 8) & 0xFF) < 60 && ((middle >> 16) & 0xFF) < 60)
        << std::hex << middle << ": the blue photo of the menu before";
}
