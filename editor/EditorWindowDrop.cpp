// Files dragged onto the editor's window from Explorer: what the window accepts,
// which button lies under the pointer, and what the dropped files become
// (DropPlan.h decides).
#include <windows.h>

#include "CommandWizard.h"
#include "DropPlan.h"
#include "EditorWindow.h"
#include "FileSys.h"
#include "MenuFile.h"
#include "SharedRoutines.h"

bool EditorWindow::AcceptsDrop() const {
    return started_ && !quitting_ && !loading_ && !busy_ && !commandRunning_ && IsWindowEnabled(hwnd_);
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
    SetForegroundWindow(hwnd_);
    const int button = ButtonAt(at);
    const DropPlan plan = PlanDrop(files, button > 0);
    // A dropped file's command: its path from the root of the disc (a file from
    // elsewhere is offered a copy in the menu folder); a folder's ends with a
    // backslash, so the player opens it.
    const std::string menuFolder = !folder_.empty() ? folder_ : menuFolder_;
    auto commandFor = [&](const std::string& file) {
        const bool folder = fs::FolderExists(file);
        std::string command = CommandPathForDisc(file, folder, menuFolder);
        if (folder && !command.empty() && command.back() != '\\') command += '\\';
        return command;
    };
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
    case DropAction::SetCommand: {
        const std::string command = commandFor(plan.Files.front());
        RecordUndoStep();
        slots_[static_cast<size_t>(button)].Command = command;
        selected_ = button;
        ExpandPalette(5);
        ShowButtonProperties();
        dirty_ = true;
        return;
    }
    case DropAction::AddButtons: {
        RecordUndoStep();
        size_t added = 0;
        for (const std::string& file : plan.Files) {
            if (buttonCount_ >= kMaxButtons) break;
            const std::string command = commandFor(file);
            ButtonSlot& s = slots_[static_cast<size_t>(++buttonCount_)];
            s.Caption = CaptionForDroppedFile(file);
            s.Command = command;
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
        if (added < plan.Files.size())
            ShowAppMessage("A menu holds at most " + std::to_string(kMaxButtons) + " buttons: " +
                               std::to_string(plan.Files.size() - added) + " of the dropped files did not become buttons.",
                           mtInformation, mbOKOnly);
        return;
    }
    }
}
