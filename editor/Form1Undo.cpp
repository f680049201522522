// Undo and redo: the window is the history's host. Snapshots are the document
// saved quietly without pictures into a folder of this window's own, so two
// editors never share one and a restore can only bring back this window's work.
#include <windows.h>

#include "FileSys.h"
#include "Form1.h"

void TForm1::PrepareUndoFolder() {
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
}

void TForm1::UndoKill() {
    if (undo_.Folder().empty()) return;
    undo_.Kill();
    fs::RemoveFolder(undo_.Folder());
}

bool TForm1::SaveSnapshot(const std::string& folder, const std::string& fileName) {
    return BinMenuSave(folder, fileName, true, true);
}

void TForm1::OpenSnapshot(const std::string& folder, const std::string& fileName) {
    BinMenuOpen(fileName, folder, true);
}

void TForm1::UndoMake() { undo_.Make(); }

void TForm1::Undo1Click() { undo_.Undo(); }

void TForm1::Redo1Click() { undo_.Redo(); }
