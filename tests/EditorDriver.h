// Drives the real menu editor from outside, as a user would: copies the editor
// into a folder of its own (its settings file and styles live beside it), starts
// it, finds its controls by id, sends it commands and answers its dialogs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "EditorIds.h"
#include "EditorSettings.h"
#include "PlayerDriver.h"
#include "TestUtil.h"

namespace editor_driver {

// The settings of a quiet editor: every first-use tip turned off by its own
// flag (the switch for all of them stays on, so a test turns one on by its flag).
EditorSettings QuietSettings(const std::string& folder);
void WriteSettings(const std::string& folder, const EditorSettings& s);
// The settings file the editor in folder writes when it closes.
std::string SettingsPath(const std::string& folder);
std::string ReadSettingsText(const std::string& folder);

class EditorProcess {
public:
    EditorProcess() = default;
    ~EditorProcess();
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    // Copies the editor into folder (with its trailing separator) and starts it
    // there; argument is the command line after the program, as typed.
    bool Start(const std::string& folder, const std::string& argument = "");
    // Waits until the window has finished starting (and, without a file, the
    // splash has gone). Returns the main window.
    HWND WaitReady(int ms = 30000);
    HWND Main() const { return main_; }
    // Waits until the window is not opening a menu (after an Open, a restore).
    bool WaitIdle(int ms = 20000) const;
    DWORD Id() const { return pi_.dwProcessId; }
    bool Running() const;
    // Closes the window as its close box does; true when the process ended.
    bool Close(int ms = 15000);
    bool WaitForExit(int ms);
    // Ends the process as a crash does: what it leaves on the disk stays.
    void Crash();
    // Ends the process if it still runs (the end of a test): as a crash, and then
    // its recovery copy goes, so that the next editor started is not offered it.
    void Kill();
    // Where this editor keeps its recovery copy (whether or not it exists); it
    // stays known after the process has ended, until the next Start.
    const std::string& RecoveryCopy() const { return recoveryCopy_; }

    // A control of the main window (at any depth) by its id.
    HWND Control(int id) const;
    // Runs a command of the menus as choosing it does (asynchronously: a dialog
    // it opens is left for the test to answer).
    void Command(int id) const;
    // Runs a command and waits until the window handles messages again.
    void CommandAndWait(int id) const;
    // Waits until the editor has handled everything posted to it so far (and
    // rendered what that changed), or waits for an answer in a dialog; false when
    // it did not say so within ms.
    bool Sync(int ms = 20000) const;

    std::string Text(int id) const;
    // The text of any window of the editor, asked of the window itself.
    static std::string TextOf(HWND h);
    void SetText(int id, const std::string& text) const;  // a one-line box: its change handler runs
    bool Checked(int id) const;
    void Click(int id) const;  // a check box, radio or push button
    void ClickAsync(int id) const;  // the same, not waiting (for a dialog it opens)
    // A tool button, as clicking it does; wait: until it has been handled.
    void ToolClick(int toolBarId, int buttonId, bool wait = true) const;
    // A check button of a tool bar put down (or up), then clicked.
    void ToolCheck(int toolBarId, int buttonId, bool down) const;
    // Replaces a box's text by typing it over the selected old text (the box's
    // handler runs for each key).
    static void TypeInto(HWND box, const std::string& text);
    // The edit part of an editable combo box.
    static HWND ComboEdit(HWND combo);
    // A child window (at any depth) with this text.
    static HWND ChildWithText(HWND parent, const std::string& text);
    // The screen point of a point of a window's client area.
    static POINT ScreenPoint(HWND window, int x, int y);
    // A left click at a point of a window's client area, sent to the window
    // itself (for pictures without a window of their own, where the click needs
    // no focus).
    static void ClickClient(HWND window, int x, int y);
    int ComboIndex(int id) const;
    void SelectCombo(int id, int index) const;  // as a user's choice
    void SelectComboAsync(int id, int index) const;
    int ComboCount(int id) const;
    // Scrolls a scroll bar one large step right, as a click beside its thumb does.
    void PageRight(int id) const;
    int ScrollPos(int id) const;
    std::string Caption() const;
    // The window rectangle of a palette's container, in screen pixels.
    RECT PaletteRect(int n) const;
    int PaletteHeight(int n) const;

    // A dialog of the editor (a message box, a file dialog, the tip) that is not
    // its main window, by title (empty: any).
    HWND WaitForDialog(const std::string& title, int ms = 10000) const;
    HWND FindDialog(const std::string& title) const;
    // A visible window of the editor with this title, with or without a caption.
    HWND FindWindowTitled(const std::string& title) const;
    // The static texts of a dialog joined by line breaks.
    static std::string DialogText(HWND dialog);
    // Presses a button of a dialog by id (IDOK, IDYES, ...).
    static void Press(HWND dialog, int buttonId);
    // Answers the next message box: returns its text, pressing buttonId.
    std::string Answer(int buttonId, int ms = 10000) const;
    // Fills the file name of an open or save dialog and presses its OK button.
    bool ChooseFile(const std::string& dialogTitle, const std::string& path, int ms = 10000) const;
    bool CancelFileDialog(const std::string& dialogTitle, int ms = 10000) const;
    // The name an open or save dialog proposes in its file name box; "" when no
    // such dialog came.
    std::string ProposedFileName(const std::string& dialogTitle, int ms = 10000) const;

    // The folder of this editor window's undo snapshots.
    std::string UndoFolder() const;

private:
    PROCESS_INFORMATION pi_{};
    HWND main_ = nullptr;
    std::string recoveryCopy_;
};

// A quiet editor in a folder of its own, where its menus are kept too.
struct QuietEditor {
    testutil::TempDir dir;
    EditorProcess e;
    // argument: the command line after the program; waitReady: until started.
    explicit QuietEditor(const std::string& argument = "", bool waitReady = true);
    // Once the editor has handled what it was asked (Sync), saves as name (Save
    // As the first time, then Save), answers the warning about a missing exit
    // button when it comes, and reads the fields back.
    MenuDocument Saved(const std::string& name = "menu.mng");
};

// Reads a menu file's fields (no pictures) in the test process.
MenuDocument ReadMenu(const std::string& path);
// Writes a small menu file with the given title and buttons, with pictures.
void WriteMenu(const std::string& path, const std::string& title, int buttons, int style = 5);

// The middle of a window on the screen, and a real click there.
POINT CenterOf(HWND window);
void ClickWindow(HWND window);
// A point inside button k (from 1) of the menu on screen, from the saved menu's layout.
POINT ButtonOnScreen(const EditorProcess& e, const MenuDocument& d, int k);

}  // namespace editor_driver
