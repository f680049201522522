// The recovery copy of a document with unsaved changes (RecoveryCopy.h): the
// window is the keeper's host; at start-up it offers what editors that ended
// without saving left; and the end of the Windows session is handled as closing
// the window is, with the copy keeping the work where Windows leaves no time to
// ask.
#include <windows.h>
#include <shellapi.h>

#include "DocumentNames.h"
#include "FileSys.h"
#include "EditorWindow.h"
#include "ShownMenu.h"
#include "SharedRoutines.h"

bool EditorWindow::ReadyForRecoveryLook() const {
    // While the user is asked about a left-over copy, the copy in this editor's
    // place is that one, not the window's document.
    return started_ && !quitting_ && !loading_ && !busy_ && !updating_ && !commandRunning_ && !undo_.Restoring() &&
           !recovery_.HoldsClaim();
}

MenuDocument EditorWindow::DocumentForRecovery(bool withPictures) const {
    MenuDocument doc = GatherDocument(withPictures);
    // As a save writes them.
    for (MenuButtonData& b : doc.Buttons) b.Shortcut = ShortcutOf(b.Caption);
    // The copy lies in a folder of its own: a photo named from the menu's
    // folder goes by its full path there.
    doc.PhotoPath = PhotoFile();
    return doc;
}

RecoveryInfo EditorWindow::DocumentIdentity() const {
    RecoveryInfo info;
    if (hasFile_) {
        info.fileName = fileName_;
        info.folder = folder_;
    }
    return info;
}

bool EditorWindow::OfferRecovery() {
    const LeftOverCopies found = recovery_.LeftOvers();
    if (found.copies.empty() && found.unreadable.empty()) return false;
    // The question comes after the splash (start-up calls this once it has
    // gone), over the window it is about. A window closed meanwhile leaves
    // every copy for the next editor.
    const auto stillStarting = [this] { return hwnd_ && !quitting_ && !ui::Application::Get().Terminated(); };
    if (!stillStarting()) return false;
    for (const std::string& path : found.unreadable) {
        ReportUnreadableCopy(path);
        if (!stillStarting()) return false;
    }
    // Newest first. The window holds one document: after one is restored, the
    // others wait for the next editor that starts (which may be started to
    // restore them).
    for (const LeftOverCopy& copy : found.copies) {
        // Another editor starting at the same moment may have taken it.
        if (!recovery_.Claim(copy)) continue;
        const int answer = ShowAppMessage(RecoveryQuestion(copy.info), mtConfirmation, mbYes | mbNo);
        // Only the user's own answer decides. A question that met the window's
        // close or the end of the session (which then released the copy) leaves it
        // for the next editor.
        if (!stillStarting() || !recovery_.HoldsClaim() || (answer != mrYes && answer != mrNo)) {
            recovery_.ReleaseClaim();
            return false;
        }
        if (answer == mrYes && RestoreRecoveryCopy(copy.info)) return true;
        recovery_.Declined();
    }
    return false;
}

void EditorWindow::ReportUnreadableCopy(const std::string& path) {
    // Under a name of its own it is reported once, and no editor removes it.
    std::string keptAs;
    if (!SetAsideUnreadableCopy(path, keptAs)) return;
    const std::string text =
        "Halvane Menu Editor found a copy of changes that were not saved, but cannot read it (a newer version of the "
        "editor may have written it). It has been kept as:\r\r" +
        keptAs + "\r\rDo you want to open its folder?";
    if (ShowAppMessage(text, mtWarning, mbYes | mbNo) != mrYes || !hwnd_) return;
    const std::string select = "/select,\"" + keptAs + "\"";
    ShellExecuteA(hwnd_, "open", "explorer.exe", select.c_str(), nullptr, SW_SHOWNORMAL);
}

bool EditorWindow::IsRecoveryCopy(const std::string& path) const { return recovery_.IsCopy(path); }

bool EditorWindow::RestoreRecoveryCopy(const RecoveryInfo& info) {
    // Opened as any menu, except that the copy's own path joins no list of
    // recent documents (AddToRecentMenus): it is no place to open or save a menu.
    const std::string path = recovery_.Path();
    if (!ReadMenuFile(fs::ExtractName(path), fs::ExtractFolder(path), false)) return false;
    // The document takes back its own name and folder, so that Save writes where
    // it was opened from, and stays changed: it is not what that file holds.
    hasFile_ = !info.fileName.empty();
    fileName_ = hasFile_ ? info.fileName : "New Menu";
    folder_ = hasFile_ ? info.folder : std::string();
    photoPath_ = PhotoPathForMenu(photoPath_, folder_);
    ForgetUnchangedState();
    dirty_ = true;
    SetDocumentCaption(hasFile_ ? fileName_ : std::string(), titleBox.Text());
    recovery_.Restored();
    return true;
}

bool EditorWindow::QueryEndSession(LPARAM reason) {
    if (quitting_ || !started_) return true;
    // Whatever comes next (a question the user never answers, a session that
    // ends without waiting), the work is on the disk first.
    if (ReadyForRecoveryLook()) recovery_.KeepNow();
    if (!dirty_) return true;
    // Windows leaves no time to ask: the copy keeps the work until the editor
    // starts again.
    if (reason & ENDSESSION_CRITICAL) return true;
    // A dialog of the editor waits for the user, or a command is half-way: the
    // question cannot come now, so the session waits (if it ends all the same,
    // the copy keeps the work).
    if (!IsWindowEnabled(hwnd_) || !ReadyForRecoveryLook()) return false;
    const CommandScope asking(*this, std::function<void()>());
    sessionAnswered_ = asking.Runs() && AskToSaveChanges();
    return sessionAnswered_;
}

void EditorWindow::EndSession(bool ending) {
    if (!ending) {
        // Another program refused: the session goes on, and so does the work.
        sessionAnswered_ = false;
        return;
    }
    if (quitting_) return;
    // Half-way through an open or a command the window holds no whole document:
    // the last copy is better than one of that.
    const bool readable = ReadyForRecoveryLook();
    quitting_ = true;
    previewTimer.SetEnabled(false);
    testRunTimer.SetEnabled(false);
    testRun_.End(true);
    recovery_.Arm(false);
    SaveSettings();
    DiscardUndoHistory();
    if (!dirty_ || sessionAnswered_) recovery_.Forget();
    else if (readable) recovery_.KeepNow();
    // The program ends here unless start-up or a dialog's own loop is running,
    // which would carry on with a window that is gone; the system ends the
    // process then.
    if (started_ && IsWindowEnabled(hwnd_)) DestroyWindow(hwnd_);
}
