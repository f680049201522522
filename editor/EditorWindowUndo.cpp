// Undo and redo: the window is the history's host. Snapshots are the document
// saved quietly without pictures into a folder of this window's own, so two
// editors never share one and a restore can only bring back this window's work.
#include <windows.h>

#include <cstdio>

#include "FileSys.h"
#include "DocumentNames.h"
#include "EditorIds.h"
#include "EditorWindow.h"

void EditorWindow::PrepareUndoFolder() {
    char temp[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathA(MAX_PATH, temp);
    std::string base = n ? std::string(temp, n) : editorFolder_;
    if (!base.empty() && base.back() != '\\') base += '\\';
    base += "Halvane Menu Editor\\";
    undo_.SetFolder(UndoFolderFor(base, GetCurrentProcessId()));
    fs::MakeFolder(undo_.Folder());
    // A folder left behind by an editor that ended without closing, whose process
    // number this one now has.
    undo_.Kill();
    ShowUndoState();
}

void EditorWindow::DiscardUndoHistory() {
    if (undo_.Folder().empty()) return;
    undo_.Kill();
    fs::RemoveFolder(undo_.Folder());
}

bool EditorWindow::SaveSnapshot(const std::string& folder, const std::string& fileName) {
    return WriteMenuFile(folder, fileName, true, true);
}

void EditorWindow::OpenSnapshot(const std::string& folder, const std::string& fileName) {
    ReadMenuFile(fileName, folder, true);
}

void EditorWindow::RecordUndoStep() {
    undo_.Make();
    typingField_ = TypingField::None;
    ShowUndoState();
}

void EditorWindow::ShowUndoState() {
    const bool undo = undo_.UndoCount() > 0, redo = undo_.RedoCount() > 0;
    mainMenu.SetEnabled(editor_ids::cmdUndo, undo);
    mainMenu.SetEnabled(editor_ids::cmdRedo, redo);
    mainToolBar.SetEnabled(editor_ids::toolUndo, undo);
    mainToolBar.SetEnabled(editor_ids::toolRedo, redo);
}

void EditorWindow::SetDocumentCaption(const std::string& fileName, const std::string& title) {
    captionFile_ = fileName;
    captionTitle_ = title;
    captionChanged_ = dirty_;
    const std::string& app = ui::Application::Get().Title();
    SetText(fileName.empty() ? UntitledCaption(app, dirty_) : DocumentCaption(fileName, title, app, dirty_));
}

void EditorWindow::ShowChangedInCaption() {
    if (dirty_ != captionChanged_) SetDocumentCaption(captionFile_, captionTitle_);
}

bool EditorWindow::TypingRunGoesOn(TypingField field) const {
    return field == typingField_ && SelectedButton() == typingButton_ && GetTickCount() - lastTypingTick_ < kTypingPauseMs;
}

void EditorWindow::TypedIn(TypingField field) {
    if (!TypingRunGoesOn(field)) {
        RecordUndoStep();
        typingField_ = field;
        typingButton_ = SelectedButton();
    }
    lastTypingTick_ = GetTickCount();
}

// The document as a snapshot file's bytes (no pictures); empty when it cannot be
// written.
std::string EditorWindow::DocumentBytes() {
    static const char* const kName = "CD000.und";  // removed with the snapshots
    if (undo_.Folder().empty() || !WriteMenuFile(undo_.Folder(), kName, true, true)) return {};
    std::string bytes;
    if (std::FILE* f = fs::OpenRead(undo_.Folder() + kName)) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    fs::RemoveFile(undo_.Folder() + kName);
    return bytes;
}

void EditorWindow::MarkUnchanged() {
    dirty_ = false;
    unchangedBytes_ = DocumentBytes();
    ShowChangedInCaption();
}

void EditorWindow::ForgetUnchangedState() { unchangedBytes_.clear(); }

// After a restore the document is unchanged only when it is again what was last
// saved or opened.
void EditorWindow::CompareWithUnchanged() {
    dirty_ = unchangedBytes_.empty() || DocumentBytes() != unchangedBytes_;
}

void EditorWindow::UndoEdit() {
    const CommandScope command(*this, &EditorWindow::UndoEdit);
    if (!command.Runs()) return;
    const int before = undo_.UndoCount();
    typingField_ = TypingField::None;
    undo_.Undo();
    if (undo_.UndoCount() != before) CompareWithUnchanged();
    ShowUndoState();
    ShowChangedInCaption();
}

void EditorWindow::RedoEdit() {
    const CommandScope command(*this, &EditorWindow::RedoEdit);
    if (!command.Runs()) return;
    const int before = undo_.RedoCount();
    typingField_ = TypingField::None;
    undo_.Redo();
    if (undo_.RedoCount() != before) CompareWithUnchanged();
    ShowUndoState();
    ShowChangedInCaption();
}
