// Files dragged onto the editor's window from Explorer: what the window accepts,
// which button lies under the pointer, and what the dropped files become
// (DropPlan.h decides). Files from outside the menu folder are offered a copy
// in it, with one question for the whole drop; the copy runs on a thread of its
// own (DropCopyWindow) while the window goes on answering, and the buttons are
// made, as one undo step, when it has ended.
#include <windows.h>

#include <algorithm>

#include "DropPlan.h"
#include "EditorWindow.h"
#include "FileSys.h"
#include "MenuFile.h"
#include "SharedRoutines.h"
#include "WizardLogic.h"

namespace {

// A dropped file's command: its path from the root of the disc, or, when it
// lies elsewhere, from the root of its own drive; a folder's ends with a
// backslash, so the player opens it.
std::string DiscCommand(const std::string& path, bool folder) {
    return folder && !path.empty() ? WithBackslash(path) : path;
}

}  // namespace

bool EditorWindow::AcceptsDrop() const {
    return started_ && !quitting_ && !loading_ && !busy_ && !commandRunning_ && !copyRunning_ && IsWindowEnabled(hwnd_);
}

int EditorWindow::ButtonAt(POINT screen) const {
    POINT p = screen;
    if (!IsWindowVisible(menuPanel.hwnd()) || !ScreenToClient(menuPanel.hwnd(), &p)) return 0;
    for (int k = buttonCount_; k >= 1; --k) {
        const ui::Image* c = slots_[static_cast<size_t>(k)].Control;
        if (c && c->Visible() && p.x >= c->Left() && p.x < c->Left() + c->Width() && p.y >= c->Top() &&
            p.y < c->Top() + c->Height())
            return k;
    }
    return 0;
}

void EditorWindow::FilesDropped(const std::vector<std::string>& files, POINT at) {
    if (!AcceptsDrop()) return;
    droppedFiles_ = files;
    droppedAt_ = at;
    DropFiles();
}

void EditorWindow::DropFiles() {
    const CommandScope command(*this, &EditorWindow::DropFiles);
    if (!command.Runs()) return;
    std::vector<std::string> files;
    files.swap(droppedFiles_);
    if (files.empty()) return;
    SetForegroundWindow(hwnd_);
    const int button = ButtonAt(droppedAt_);
    const DropPlan plan = PlanDrop(files, button > 0);
    switch (plan.Action) {
    case DropAction::Nothing: return;
    case DropAction::OpenFile: {
        const std::string& file = plan.Files.front();
        if (!AskToSaveChanges()) return;
        menuFolder_ = fs::ExtractFolder(file);
        ReadMenuFile(fs::ExtractName(file), menuFolder_, false);
        ListSavedMenus();
        return;
    }
    case DropAction::SetPhoto: UsePhoto(plan.Files.front()); return;
    case DropAction::SetCommand:
    case DropAction::AddButtons: break;
    }
    PendingDrop drop;
    drop.Button = plan.Action == DropAction::SetCommand ? button : 0;
    // The disc is made from the menu's folder; a menu not saved yet goes where
    // menus were saved last, which is where its Save As starts.
    drop.MenuFolder = !folder_.empty() ? folder_ : menuFolder_;
    // What the menu has no room for is neither asked about nor copied.
    const size_t room = drop.Button ? 1 : static_cast<size_t>(std::max(0, kMaxButtons - buttonCount_));
    std::vector<std::string> outside;
    for (size_t i = 0; i < plan.Files.size() && i < room; ++i) {
        DroppedFile f;
        f.Path = plan.Files[i];
        f.Folder = fs::FolderExists(f.Path);
        f.Copy = OffersCopyIntoMenuFolder(f.Path, drop.MenuFolder);
        if (f.Copy) outside.push_back(DiscCommand(f.Path, f.Folder));
        drop.Files.push_back(f);
    }
    drop.OverLimit = plan.Files.size() - drop.Files.size();
    bool copy = false;
    if (!outside.empty()) {
        const int answer =
            ShowAppMessage(CopyIntoMenuFolderQuestion(outside, drop.MenuFolder), mtConfirmation, mbYesNoCancel);
        if (answer != mrYes && answer != mrNo) return;
        copy = answer == mrYes;
    }
    std::vector<CopyItem> copies;
    for (DroppedFile& f : drop.Files) {
        f.Copy = f.Copy && copy;
        if (f.Copy) copies.push_back({f.Path, f.Folder});
        else f.Command = DiscCommand(PathOnDisc(f.Path, drop.MenuFolder).Path, f.Folder);
    }
    drop_ = std::move(drop);
    if (copies.empty()) {
        MakeDroppedButtons();
        return;
    }
    dropCopy_.onEnded = [this](const std::vector<CopyResult>& results, bool) { DropCopyEnded(results); };
    if (!dropCopy_.Start(hwnd_, std::move(copies), drop_.MenuFolder)) {
        ShowAppMessage("The files could not be copied into " + FolderForText(drop_.MenuFolder) + ".", mtError, mbOKOnly);
        drop_ = PendingDrop();
        return;
    }
    copyRunning_ = true;
}

void EditorWindow::DropCopyEnded(const std::vector<CopyResult>& results) {
    copyRunning_ = false;
    size_t next = 0;
    for (DroppedFile& f : drop_.Files) {
        if (!f.Copy || next >= results.size()) continue;
        const CopyResult& r = results[next++];
        switch (r.Outcome) {
        case CopyOutcome::Copied: f.Command = DiscCommand("\\" + r.Name, f.Folder); break;
        case CopyOutcome::Failed:
            // As when the user keeps it where it is.
            f.Command = DiscCommand(PathOnDisc(f.Path, drop_.MenuFolder).Path, f.Folder);
            drop_.Failures.push_back(r.Error);
            break;
        case CopyOutcome::NotCopied: drop_.NotCopied.push_back(DiscCommand(f.Path, f.Folder)); break;
        }
    }
    FinishDrop();
}

void EditorWindow::FinishDrop() {
    // The copy ended while another command ran or a question waited for its
    // answer: the buttons are made once that is over, before any command that
    // came meanwhile.
    if (CommandRuns() || !IsWindowEnabled(hwnd_)) {
        if (!finishDropWaits_) waitingCommands_.push_front([this] { FinishDrop(); });
        finishDropWaits_ = true;
        return;
    }
    finishDropWaits_ = false;
    const CommandScope command(*this, &EditorWindow::FinishDrop);
    if (!command.Runs()) return;
    MakeDroppedButtons();
}

void EditorWindow::MakeDroppedButtons() {
    const PendingDrop drop = std::move(drop_);
    drop_ = PendingDrop();
    std::vector<const DroppedFile*> made;
    for (const DroppedFile& f : drop.Files)
        if (!f.Command.empty()) made.push_back(&f);
    if (!made.empty()) RecordUndoStep();
    if (!made.empty() && drop.Button > 0 && drop.Button <= buttonCount_) {
        slots_[static_cast<size_t>(drop.Button)].Command = made.front()->Command;
        selected_ = drop.Button;
        ExpandPalette(5);
        ShowButtonProperties();
        dirty_ = true;
        made.clear();
    }
    size_t added = 0;
    for (const DroppedFile* f : made) {
        if (buttonCount_ >= kMaxButtons) break;
        ButtonSlot& s = slots_[static_cast<size_t>(++buttonCount_)];
        s.Caption = CaptionForDroppedFile(f->Path);
        s.Command = f->Command;
        s.Argument.clear();
        s.Description.clear();
        s.Shortcut.clear();
        s.MinimizeMenu = s.MaximizeWindow = s.ExitMenu = 0;
        ++added;
    }
    if (added > 0) {
        selected_ = buttonCount_;
        ExpandPalette(5);
        ShowButtonProperties();
        RenderPreview();
    }
    const size_t left = drop.OverLimit + (made.size() - added);
    if (left > 0)
        ShowAppMessage("A menu holds at most " + std::to_string(kMaxButtons) + " buttons: " + std::to_string(left) +
                           " of the dropped files did not become buttons.",
                       mtInformation, mbOKOnly);
    if (!drop.Failures.empty())
        ShowAppMessage("These could not be copied into " + FolderForText(drop.MenuFolder) +
                           ", so they are used where they are:\r\r" + ListedPaths(drop.Failures, kPathsShownInMessages),
                       mtError, mbOKOnly);
    // A Cancel that stopped the whole drop needs no word; one that stopped it
    // part way says what has no button.
    if (!drop.NotCopied.empty() && added > 0)
        ShowAppMessage("The copy was cancelled. These were not copied and have no buttons:\r\r" +
                           ListedPaths(drop.NotCopied, kPathsShownInMessages),
                       mtInformation, mbOKOnly);
}

bool EditorWindow::DropHoldsClose() {
    if (!copyRunning_ && !finishDropWaits_) return false;
    if (copyRunning_ && !dropCopy_.Cancelling()) {
        if (ShowAppMessage("Dropped files are still being copied into " + FolderForText(drop_.MenuFolder) +
                               ".\r\rStop copying and close the editor?",
                           mtConfirmation, mbYes | mbNo) != mrYes)
            return true;
        dropCopy_.Cancel();
    }
    closeWaiting_ = true;
    return true;
}
