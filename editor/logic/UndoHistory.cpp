#include "UndoHistory.h"

#include <cstdio>

#include "FileSys.h"

namespace {

std::string Numbered(char kind, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%cD%.3d.und", kind, n);
    return name;
}

// Clears the restoring flag however the restore ends: the host may throw from
// its open, and a flag left set would silently stop all later recording.
class RestoringScope {
public:
    explicit RestoringScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~RestoringScope() { flag_ = false; }
    RestoringScope(const RestoringScope&) = delete;
    RestoringScope& operator=(const RestoringScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

std::string UndoHistory::UndoFileName(int n) { return Numbered('U', n); }
std::string UndoHistory::RedoFileName(int n) { return Numbered('R', n); }

void UndoHistory::Make() {
    if (host_.Loading() || restoring_) return;
    host_.MarkDirty();
    redo_ = 0;
    if (++undo_ > kUndoDepth) {
        undo_ = kUndoDepth;
        // Oldest first, so each state moves down before the one above lands on it.
        for (int k = 1; k < kUndoDepth; ++k)
            fs::CopyFileOver(folder_ + UndoFileName(k + 1), folder_ + UndoFileName(k), fs::Durability::Scratch);
    }
    // A snapshot that could not be written is no step: Undo would open whatever
    // an earlier history left under its name.
    if (!host_.SaveSnapshot(folder_, UndoFileName(undo_))) --undo_;
}

void UndoHistory::Undo() {
    if (undo_ == 0 || host_.Loading()) return;
    RestoringScope restoring(restoring_);
    host_.SelectTitle();
    ++redo_;
    if (!host_.SaveSnapshot(folder_, RedoFileName(redo_))) --redo_;
    host_.OpenSnapshot(folder_, UndoFileName(undo_));
    --undo_;
    host_.SelectTitle();
}

void UndoHistory::Redo() {
    if (redo_ == 0 || host_.Loading()) return;
    RestoringScope restoring(restoring_);
    host_.SelectTitle();
    ++undo_;
    if (!host_.SaveSnapshot(folder_, UndoFileName(undo_))) --undo_;
    host_.OpenSnapshot(folder_, RedoFileName(redo_));
    --redo_;
    host_.SelectTitle();
}

void UndoHistory::Kill() {
    // Without a folder of its own the history deletes nothing: the working folder
    // may hold anybody's files.
    if (!folder_.empty()) {
        for (const std::string& name : fs::ListFiles(folder_, "?D*.und")) fs::RemoveFile(folder_ + name);
    }
    undo_ = redo_ = 0;
}

std::string UndoFolderFor(const std::string& base, unsigned long processId) {
    const char sep = (!base.empty() && (base.back() == '/' || base.back() == '\\')) ? base.back() : fs::Separator();
    return base + "Undo-" + std::to_string(processId) + sep;
}
