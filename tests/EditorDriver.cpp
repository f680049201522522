/*
 * Drives a running copy of the editor from tests through Win32 messages and window properties.
 * Start copies the built editor into a test folder and launches it there, so settings written
 * beforehand beside it are the ones it reads. WaitReady finds the main window by the
 * "HalvaneEditorReady" property, and Sync then waits until the editor echoes a fresh cookie, so
 * that later reads see everything asked of it before. Controls are found by id under the main
 * window, and dialogs as captioned, visible windows of the same process other than the main one.
 * Most input is sent and waited for, but posted where a modal dialog would otherwise block the
 * test.
 */
#include "EditorDriver.h"

#include <commctrl.h>

#include <algorithm>

#include "FileSys.h"
#include "MenuDocument.h"
#include "RecoveryCopy.h"
#include "UndoHistory.h"
#include "MenuFile.h"

namespace editor_driver {

namespace pd = player_driver;

namespace {

// The built editor, found relative to the folder fs::ProgramFolder gives; Start copies it rather
// than running it in place.
std::string EditorExe() { return fs::ProgramFolder() + "..\\editor\\Halvane Menu Editor.exe"; }

std::string ClassOf(HWND h) {
    // Longer class names are cut to 63 characters, which is enough for the short names compared
    // against here, such as "#32770" and "ComboBoxEx32".
    char cls[64] = {};
    GetClassNameA(h, cls, sizeof cls);
    return cls;
}

// Filters for the EnumWindows callbacks, with found holding the first match. Aggregate
// initialisation is positional, so a caller that sets cls must also pass found, as Answer does.
struct Search {
    DWORD pid;
    HWND exclude;
    std::string title;
    HWND found = nullptr;
    std::string cls;  // empty: any class
};

BOOL CALLBACK MatchDialog(HWND h, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    // Returning TRUE skips the window and goes on; FALSE ends the enumeration at the first match.
    if (pid != s->pid || h == s->exclude || !IsWindowVisible(h)) return TRUE;
    if (!s->title.empty() && pd::WindowText(h) != s->title) return TRUE;
    if (!s->cls.empty() && ClassOf(h) != s->cls) return TRUE;
    // A dialog: a message box, a file dialog or one of the editor's own windows
    // with a caption.
    if ((GetWindowLongPtrA(h, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) return TRUE;
    s->found = h;
    return FALSE;
}

struct ChildSearch {
    // EnumChildWindows visits every descendant, so a control nested inside a panel is found too;
    // the first one with the id wins.
    int id;
    HWND found = nullptr;
};

BOOL CALLBACK MatchChild(HWND h, LPARAM lp) {
    auto* s = reinterpret_cast<ChildSearch*>(lp);
    if (GetDlgCtrlID(h) == s->id) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

// The file name box of an Explorer-style file dialog (a combo box's edit) or of
// the older one.
HWND FileNameBox(HWND dlg) {
    HWND name = GetDlgItem(dlg, 0x47C);
    // For the Explorer-style dialog, the combo box is swapped for its edit control; if the first
    // id is absent, the other id is tried.
    if (name && ClassOf(name) == "ComboBoxEx32") name = reinterpret_cast<HWND>(SendMessageA(name, CBEM_GETEDITCONTROL, 0, 0));
    return name ? name : GetDlgItem(dlg, 0x480);
}

}  // namespace

EditorSettings QuietSettings(const std::string& folder) {
    // Starts from DefaultEditorSettings for a 1280 by 1024 screen, fills every entry of TipFlags
    // with 1 and calls SetTipsOff(false).
    EditorSettings s = DefaultEditorSettings(folder, 1280, 1024);
    s.TipFlags.fill(1);
    s.SetTipsOff(false);
    return s;
}

// Beside the exe that Start copies into the same folder.
std::string SettingsPath(const std::string& folder) { return folder + "Halvane Menu Editor.ini"; }

void WriteSettings(const std::string& folder, const EditorSettings& s) {
    WriteEditorSettingsFile(SettingsPath(folder), s);
}

std::string ReadSettingsText(const std::string& folder) { return pd::ReadText(SettingsPath(folder)); }

// Kills a process still running when the object goes away, so a failing test leaves none behind,
// and removes its recovery copy.
EditorProcess::~EditorProcess() { Kill(); }

bool EditorProcess::Start(const std::string& folder, const std::string& argument) {
    // Ends any earlier run first, so one object can be started again.
    Kill();
    const std::string exe = folder + "Halvane Menu Editor.exe";
    // FALSE lets the copy overwrite an exe left by an earlier start.
    if (!CopyFileA(EditorExe().c_str(), exe.c_str(), FALSE)) return false;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // Quoted because the exe name holds spaces; the folder is also the working directory.
    std::string cmd = "\"" + exe + "\"";
    if (!argument.empty()) cmd += " " + argument;
    // CreateProcessA may write into the command line buffer, which is why it gets &cmd[0] and not
    // a const string.
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi_)) return false;
    // Remembered now, while the process handle is open, so that Kill can delete the recovery copy
    // after the process is gone.
    recoveryCopy_ = RecoveryFolder() + RecoveryFileName(ProcessOwner(pi_.hProcess));
    return true;
}

// Polls every top-level window until one of this process carries the ready property; main_ stays
// null on timeout, and Sync runs only when a window was found.
HWND EditorProcess::WaitReady(int ms) {
    pd::WaitUntil(
        [&] {
            Search s{pi_.dwProcessId, nullptr, "", nullptr};
            EnumWindows(
                [](HWND h, LPARAM lp) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(lp);
                    DWORD pid = 0;
                    GetWindowThreadProcessId(h, &pid);
                    if (pid == s->pid && GetPropA(h, "HalvaneEditorReady")) {
                        s->found = h;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&s));
            main_ = s.found;
            return main_ != nullptr;
        },
        ms);
    if (main_) Sync();
    return main_;
}

bool EditorProcess::WaitIdle(int ms) const {
    // Sync runs even when the wait timed out; its own result is not used.
    const bool idle = pd::WaitUntil([&] { return main_ && GetPropA(main_, "HalvaneEditorReady") != nullptr; }, ms);
    Sync();
    return idle;
}

bool EditorProcess::Running() const {
    // A zero-timeout wait gives WAIT_TIMEOUT only while the process is alive; with no handle it is
    // false.
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

bool EditorProcess::WaitForExit(int ms) {
    // True at once when no process is held, for example after Crash or Kill has cleared it.
    return !pi_.hProcess ||
           WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(testutil::Deadline(ms))) == WAIT_OBJECT_0;
}

bool EditorProcess::Close(int ms) {
    // WM_CLOSE is posted, so the editor may still ask questions the test must answer before it
    // exits; without a known main window this only waits.
    if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
    return WaitForExit(ms);
}

// Unlike Crash, also deletes the recovery copy; Crash leaves it so that tests can check what a
// crash leaves behind.
void EditorProcess::Kill() {
    if (!pi_.hProcess) return;
    Crash();
    fs::RemoveFile(recoveryCopy_);
}

void EditorProcess::Crash() {
    if (!pi_.hProcess) return;
    // Terminates only a process still running, and waits for it to end before the handles are
    // closed.
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(pi_.hProcess, 1);
        WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(testutil::Deadline(5000)));
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
    // Cleared so that every later call sees no process and returns early.
    pi_ = PROCESS_INFORMATION{};
    main_ = nullptr;
}

// Null when the main window is not known yet or no descendant has the id.
HWND EditorProcess::Control(int id) const {
    ChildSearch s{id};
    if (main_) EnumChildWindows(main_, MatchChild, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// Posted, so it returns before the editor acts; follow it with Sync, or use CommandAndWait.
void EditorProcess::Command(int id) const { PostMessageA(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

namespace {

// Sends and waits until the window has handled it; a modal dialog it opens ends
// the wait after a while, leaving the dialog for the test.
LRESULT SendAndWait(HWND h, UINT msg, WPARAM wp, LPARAM lp, int ms = 20000) {
    DWORD_PTR result = 0;
    // On timeout, result stays 0 and that is returned.
    SendMessageTimeoutA(h, msg, wp, lp, SMTO_NORMAL, static_cast<UINT>(testutil::Deadline(ms)), &result);
    return static_cast<LRESULT>(result);
}

}  // namespace

bool EditorProcess::Sync(int ms) const {
    // The editor answers this message with its cookie once everything posted
    // before it has been handled to the end (or waits in a dialog) and no render
    // of the preview is pending.
    static const UINT message = RegisterWindowMessageA("HalvaneEditorSync");
    // One counter for every EditorProcess, so a property value left by an earlier answer never
    // matches: the first call posts 1, the next 2.
    static UINT_PTR last = 0;
    if (!main_ || !message) return false;
    const UINT_PTR cookie = ++last;
    if (!PostMessageA(main_, message, cookie, 0)) return false;
    const bool answered = pd::WaitUntil(
        [&] { return reinterpret_cast<UINT_PTR>(GetPropA(main_, "HalvaneEditorSynced")) == cookie || !Running(); }, ms);
    if (!answered) ADD_FAILURE() << "the editor did not answer within " << testutil::Deadline(ms) << " ms";
    return answered && Running();
}

void EditorProcess::CommandAndWait(int id) const { SendAndWait(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

std::string EditorProcess::Text(int id) const { return TextOf(Control(id)); }

std::string EditorProcess::TextOf(HWND h) { return pd::ControlText(h); }

void EditorProcess::SetText(int id, const std::string& text) const {
    SendAndWait(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool EditorProcess::Checked(int id) const { return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void EditorProcess::Click(int id) const { SendAndWait(Control(id), BM_CLICK, 0, 0, 5000); }

int EditorProcess::ComboIndex(int id) const {
    return static_cast<int>(SendMessageA(Control(id), CB_GETCURSEL, 0, 0));
}

void EditorProcess::SelectCombo(int id, int index) const {
    HWND combo = Control(id);
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE notification the combo box
    // would send is sent by hand.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendAndWait(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo), 5000);
}

// Posted instead, so a test can deal with a dialog the change opens.
void EditorProcess::SelectComboAsync(int id, int index) const {
    HWND combo = Control(id);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

int EditorProcess::ComboCount(int id) const { return static_cast<int>(SendMessageA(Control(id), CB_GETCOUNT, 0, 0)); }

void EditorProcess::PageRight(int id) const {
    HWND bar = Control(id);
    // As a scroll bar control reports to its parent: WM_HSCROLL with the bar's handle.
    SendAndWait(GetParent(bar), WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(bar));
}

void EditorProcess::ClickAsync(int id) const { PostMessageA(Control(id), BM_CLICK, 0, 0); }

// Imitates the toolbar's notification to its parent; with wait false it is posted, leaving any
// dialog it opens to the test.
void EditorProcess::ToolClick(int toolBarId, int buttonId, bool wait) const {
    HWND bar = Control(toolBarId);
    const WPARAM wp = MAKEWPARAM(buttonId, BN_CLICKED);
    if (wait) SendAndWait(GetParent(bar), WM_COMMAND, wp, reinterpret_cast<LPARAM>(bar));
    else PostMessageA(GetParent(bar), WM_COMMAND, wp, reinterpret_cast<LPARAM>(bar));
}

void EditorProcess::ToolCheck(int toolBarId, int buttonId, bool down) const {
    // The button state is set before the click, so the handler reads the new state.
    SendAndWait(Control(toolBarId), TB_CHECKBUTTON, static_cast<WPARAM>(buttonId), MAKELONG(down ? TRUE : FALSE, 0));
    ToolClick(toolBarId, buttonId);
}

void EditorProcess::TypeInto(HWND box, const std::string& text) {
    // Selecting everything first makes the first character replace the old text.
    SendAndWait(box, EM_SETSEL, 0, -1);
    // The cast keeps characters above 127 from turning into negative values when widened to
    // WPARAM.
    for (char c : text) SendAndWait(box, WM_CHAR, static_cast<unsigned char>(c), 0, 5000);
}

HWND EditorProcess::ComboEdit(HWND combo) { return FindWindowExA(combo, nullptr, "Edit", nullptr); }

// First descendant whose text matches exactly, or null.
HWND EditorProcess::ChildWithText(HWND parent, const std::string& text) {
    struct Find {
        std::string text;
        HWND found = nullptr;
    } f{text};
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM lp) -> BOOL {
            auto* f = reinterpret_cast<Find*>(lp);
            if (pd::WindowText(h) != f->text) return TRUE;
            f->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

POINT EditorProcess::ScreenPoint(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

// Window messages instead of real input, in client pixels; the move comes first so that handlers
// tracking the pointer see where the press is.
void EditorProcess::ClickClient(HWND window, int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    SendAndWait(window, WM_MOUSEMOVE, 0, at, 5000);
    SendAndWait(window, WM_LBUTTONDOWN, MK_LBUTTON, at, 5000);
    SendAndWait(window, WM_LBUTTONUP, 0, at, 5000);
}

int EditorProcess::ScrollPos(int id) const { return GetScrollPos(Control(id), SB_CTL); }

std::string EditorProcess::Caption() const { return pd::WindowText(main_); }

RECT EditorProcess::PaletteRect(int n) const {
    RECT r{};
    // n counts from 1: n of 1 is the control paletteFirst. The rectangle is in screen coordinates.
    GetWindowRect(Control(editor_ids::paletteFirst + n - 1), &r);
    return r;
}

int EditorProcess::PaletteHeight(int n) const {
    const RECT r = PaletteRect(n);
    return r.bottom - r.top;
}

HWND EditorProcess::FindDialog(const std::string& title) const {
    // The main window is excluded, so a main caption equal to the title is never taken for a
    // dialog.
    Search s{pi_.dwProcessId, main_, title};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND EditorProcess::FindWindowTitled(const std::string& title) const {
    // Like FindDialog, but with no check of caption style or class.
    Search s{pi_.dwProcessId, main_, title};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid != s->pid || h == s->exclude || !IsWindowVisible(h) || pd::WindowText(h) != s->title) return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND EditorProcess::WaitForDialog(const std::string& title, int ms) const {
    HWND found = nullptr;
    pd::WaitUntil([&] { return (found = FindDialog(title)) != nullptr; }, ms);
    return found;
}

std::string EditorProcess::DialogText(HWND dialog) { return pd::PlayerProcess::MessageBoxText(dialog); }

void EditorProcess::Press(HWND dialog, int buttonId) {
    HWND button = GetDlgItem(dialog, buttonId);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

std::string EditorProcess::Answer(int buttonId, int ms) const {
    // A message box: the system's dialog class, whatever else is open (the main
    // window, before it is known, or a tip).
    HWND box = nullptr;
    pd::WaitUntil(
        [&] {
            Search s{pi_.dwProcessId, main_, "", nullptr, "#32770"};
            EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&s));
            box = s.found;
            return box != nullptr;
        },
        ms);
    // "(no message)" when no message box appeared within ms.
    if (!box) return "(no message)";
    const std::string text = DialogText(box);
    Press(box, buttonId);
    // Waits until the box is gone, so that the next step does not find it again.
    pd::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
    return text;
}

bool EditorProcess::ChooseFile(const std::string& dialogTitle, const std::string& path, int ms) const {
    HWND dlg = WaitForDialog(dialogTitle, ms);
    HWND name = dlg ? FileNameBox(dlg) : nullptr;
    if (!name) return false;
    // The path is set straight into the name box and OK is pressed; true once the dialog has
    // closed within 5 seconds.
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    Press(dlg, IDOK);
    return pd::WaitUntil([&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); }, 5000);
}

std::string EditorProcess::ProposedFileName(const std::string& dialogTitle, int ms) const {
    HWND dlg = WaitForDialog(dialogTitle, ms);
    HWND name = dlg ? FileNameBox(dlg) : nullptr;
    return name ? TextOf(name) : std::string();
}

bool EditorProcess::CancelFileDialog(const std::string& dialogTitle, int ms) const {
    HWND dlg = WaitForDialog(dialogTitle, ms);
    if (!dlg) return false;
    Press(dlg, IDCANCEL);
    return pd::WaitUntil([&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); }, 5000);
}

std::string EditorProcess::UndoFolder() const {
    char temp[MAX_PATH + 1] = {};
    // GetTempPathA returns the length without the terminating null; when it fails it returns 0 and
    // the base starts empty.
    const DWORD n = GetTempPathA(MAX_PATH, temp);
    std::string base(temp, n);
    if (!base.empty() && base.back() != '\\') base += '\\';
    // The folder is told apart by the editor's process id.
    return UndoFolderFor(base + "Halvane Menu Editor\\", pi_.dwProcessId);
}

QuietEditor::QuietEditor(const std::string& argument, bool waitReady) {
    // Written before Start, so the editor reads these settings when it launches.
    WriteSettings(dir.Folder(), QuietSettings(dir.Folder()));
    EXPECT_TRUE(e.Start(dir.Folder(), argument));
    if (waitReady) EXPECT_TRUE(e.WaitReady());
}

namespace {

FILETIME WriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    // A missing file leaves the zero-initialised time, so saving a new file still counts as a
    // change.
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a);
    return a.ftLastWriteTime;
}

}  // namespace

MenuDocument QuietEditor::Saved(const std::string& name) {
    const std::string path = dir.Path(name);
    // What was asked of the editor so far is in the menu, rendered, before it is saved.
    e.Sync();
    const FILETIME before = WriteTime(path);
    const std::string caption = e.Caption();
    // Save As unless the caption already begins with the name followed by " (" or "* (": for name
    // "menu1", caption "menu1* (…" leads to a plain Save.
    if (caption.find(name + " (") != 0 && caption.find(name + "* (") != 0) {
        e.Command(editor_ids::cmdSaveAs);
        EXPECT_TRUE(e.ChooseFile("Save Menu As...", path));
    } else {
        e.Command(editor_ids::cmdSave);
    }
    const bool written = pd::WaitUntil(
        [&] {
            const FILETIME now = WriteTime(path);
            // Done when the caption has lost its star and the file's write time differs from
            // before.
            return e.Caption().find(name + " (") == 0 && CompareFileTime(&now, &before) != 0;
        },
        20000);
    EXPECT_TRUE(written) << name;
    const MenuDocument d = ReadMenu(path);
    // A menu without an exit button is saved with a warning to answer.
    const bool exitButton = std::any_of(d.Buttons.begin(), d.Buttons.end(),
                                        [](const MenuButtonData& b) { return b.Command.empty() && b.ExitMenu; });
    if (!exitButton) e.Answer(IDOK);
    e.Sync();
    return d;
}

MenuDocument ReadMenu(const std::string& path) {
    MenuDocument d;
    LoadMenuDocument(d, fs::ExtractName(path), fs::ExtractFolder(path), false);
    return d;
}

void WriteMenu(const std::string& path, const std::string& title, int buttons, int style) {
    MenuDocument d = pd::MakeMenu(title, 300, 200, 0, 0);
    d.StyleNumber = style;
    d.MenuColor = 0x00AD5400;
    d.AutoAdjust = 1;
    d.AutoSizeMenu = 1;
    d.AutoSizeButtons = 1;
    d.UsePhotoAspect = 1;
    d.MenuWidth = 400;
    d.MenuHeight = 300;
    d.ButtonWidth = 100;
    d.ButtonHeight = 28;
    d.ButtonGap = 8;
    d.TitleFont = {"Verdana", 24, 0, 0, 0, 0, 0x00FFFFFF};
    d.ButtonFont = {"Verdana", 10, 0, 0, 0, 2, 0};
    d.TextFont = {"Verdana", 10, 0, 0, 0, 0, 0};
    // Buttons are labelled "Button &1" to "Button &n", with 20 + 40k passed for button k (60 for
    // the first, 140 for the third); only the last has ExitMenu set.
    for (int k = 1; k <= buttons; ++k) {
        MenuButtonData b = pd::MakeButton("Button &" + std::to_string(k), "", 20 + 40 * k);
        b.ExitMenu = k == buttons ? 1 : 0;
        d.Buttons.push_back(b);
    }
    SaveMenuDocument(d, fs::ExtractName(path), fs::ExtractFolder(path), false, true);
}

// The middle of the window's rectangle, in screen coordinates.
POINT CenterOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ClickWindow(HWND window) {
    const POINT p = CenterOf(window);
    pd::Click(p.x, p.y);
}

POINT ButtonOnScreen(const EditorProcess& e, const MenuDocument& d, int k) {
    RECT menu{};
    GetWindowRect(e.Control(editor_ids::menuPanel), &menu);
    // k counts from 1, and at() throws for a k outside the buttons.
    const MenuButtonData& b = d.Buttons.at(static_cast<size_t>(k - 1));
    // A point 12 pixels right of and 8 below the button's Left and Top, offset from the menu
    // panel's top-left corner on screen.
    return POINT{menu.left + b.Left + 12, menu.top + b.Top + 8};
}

}  // namespace editor_driver
