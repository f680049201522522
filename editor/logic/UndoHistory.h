// Undo and redo of whole document states. Before an edit changes the document the
// editor records a snapshot: the document saved as a menu file without pictures,
// "UD001.und", "UD002.und", ... for undo and "RD001.und", ... for redo, in a folder
// of this editor window's own. Undo and redo swap the current document with a
// recorded one by saving the current state and opening the other.
#pragma once

#include <string>

constexpr int kUndoDepth = 30;

// What the history needs of the window.
class UndoHost {
public:
    virtual ~UndoHost() = default;
    // Saves the document as a snapshot (quiet, no pictures) as folder + fileName.
    virtual bool SaveSnapshot(const std::string& folder, const std::string& fileName) = 0;
    // Opens a snapshot as an undo restore: the document's name, folder, caption and
    // this history's counters stay as they are.
    virtual void OpenSnapshot(const std::string& folder, const std::string& fileName) = 0;
    // An open runs: no snapshot is made, no undo or redo starts.
    virtual bool Loading() const = 0;
    virtual void MarkDirty() = 0;
    // Selected element := the title.
    virtual void SelectTitle() = 0;
};

class UndoHistory {
public:
    explicit UndoHistory(UndoHost& host) : host_(host) {}

    // The folder the snapshots go to, with its trailing separator.
    void SetFolder(const std::string& folder) { folder_ = folder; }
    const std::string& Folder() const { return folder_; }

    // Records the current document before an edit. Nothing while restoring or
    // loading. The 31st snapshot drops the oldest.
    void Make();
    // Nothing when there is nothing to undo (or redo) or an open runs.
    void Undo();
    void Redo();
    // Counters to 0; the files stay until overwritten (start-up, a real open).
    void Reset() { undo_ = redo_ = 0; }
    // Deletes every snapshot file ("?D*.und") of the folder and sets both counters
    // to 0.
    void Kill();

    int UndoCount() const { return undo_; }
    int RedoCount() const { return redo_; }
    bool Restoring() const { return restoring_; }

    static std::string UndoFileName(int n);  // "UD%.3d.und"
    static std::string RedoFileName(int n);  // "RD%.3d.und"

private:
    UndoHost& host_;
    std::string folder_;
    int undo_ = 0;
    int redo_ = 0;
    bool restoring_ = false;
};

// The folder of one editor window's snapshots under base (a per-user folder, with
// its trailing separator): base + "Undo-" + process id + separator.
std::string UndoFolderFor(const std::string& base, unsigned long processId);
