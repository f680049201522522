// The recovery copy: while a document holds changes that are not saved, the
// editor keeps it, as a save writes it, in a folder of the user's, so that a
// crash, a power cut or the end of the Windows session does not take the work
// with it. An editor that starts offers the copies of editors that are no longer
// running.
//
// Each editor process owns one copy, named for the process: its number and the
// moment it started, which no later process with the same number shares. The copy
// is a menu file with a trailer after the menu's end, where menu readers stop:
// the document's own file name and folder and when the copy was written. So the
// editor opens a copy as it opens any menu, and then gives the document its own
// name back.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MenuDocument.h"

struct RecoveryOwner {
    unsigned long processId = 0;
    uint64_t started = 0;  // in the system's own units; only compared
};

// "<process id>-<started>.mng"
std::string RecoveryFileName(const RecoveryOwner& owner);
// The owner of a copy's name, or of a file a writer left beside it (the copy's
// name followed by ".~" and more). False for any other name.
bool RecoveryOwnerOf(const std::string& name, RecoveryOwner& owner, bool* isCopy = nullptr);

struct RecoveryInfo {
    std::string fileName;  // empty: the document had no file yet
    std::string folder;    // with its trailing separator
    uint64_t written = 0;  // milliseconds since 1970, when the copy was written
};

// The bytes of a copy: the menu file's bytes, then the trailer.
std::vector<uint8_t> RecoveryCopyBytes(const std::vector<uint8_t>& menu, const RecoveryInfo& info);
// Reads a copy: its trailer, and its menu's header and fields (a menu of 1 to 20
// buttons, not a style file). False when any of it cannot be read. Uses the
// program's current menu stream (the window's thread, at start-up).
bool ReadRecoveryCopy(const std::string& path, RecoveryInfo& info, MenuDocument* fields = nullptr);

// "Halvane Menu Editor closed before changes to "NAME" were saved. Restore them?"
// NAME: the document's file name, "Untitled" when it had none.
std::string RecoveryQuestion(const RecoveryInfo& info);

struct LeftOverCopy {
    std::string path;
    RecoveryInfo info;
};
struct LeftOverCopies {
    std::vector<LeftOverCopy> copies;    // newest first
    std::vector<std::string> unreadable;  // paths of copies this editor cannot read
};
// What editors that are no longer running left in folder (with its trailing
// separator). A copy that cannot be read is kept, whatever it holds: a newer
// editor may have written it. On the way, of the owners that are gone, the files
// a writer left half-way are removed, and so are the copies their writer let go
// (their documents were saved, but the copy could not be removed then). Files of
// running owners and files of other names are never touched.
LeftOverCopies LeftOverRecoveryCopies(const std::string& folder,
                                      const std::function<bool(const RecoveryOwner&)>& running);
// Renames a copy that cannot be read to "<its name> (unreadable).mng" beside it,
// a name no editor offers or removes, so that it is reported once and then left
// to the user. False when another editor did so first or it cannot be renamed.
bool SetAsideUnreadableCopy(const std::string& path, std::string& keptAs);
// Whether path names a recovery copy in folder (with its trailing separator;
// letter case aside, as Windows compares names): a file the writer replaces and
// housekeeping removes, never a place to save a menu.
bool IsRecoveryCopyPath(const std::string& path, const std::string& folder);

// The menu file's bytes for a document, with its pictures, as a save writes it
// under fileName (the pictures packed with the given effort). Works beside the
// program's current menu file, on any thread, and packs on that thread alone.
std::vector<uint8_t> MenuFileBytes(const MenuDocument& doc, const std::string& fileName,
                                   PackEffort effort = PackEffort::File);

// When the window hands its document to the writer. The window looks at its
// document at every tick: the copy follows a document with unsaved changes once
// the user pauses (a tick without a change) and at most every kMinimumGap ms, or
// after kLongestWait ms of changes without a pause; it goes when the document has
// no unsaved changes any more.
class RecoverySchedule {
public:
    static constexpr uint64_t kTick = 500;
    static constexpr uint64_t kMinimumGap = 3000;
    static constexpr uint64_t kLongestWait = 10000;

    enum class Action { None, Write, Remove };
    // now: a clock in milliseconds; dirty: the document has unsaved changes;
    // changed: it is not what it was at the last tick.
    Action Tick(uint64_t now, bool dirty, bool changed);
    // The copy was removed by other means (the user discarded the changes); the
    // document, if still changed, is written again.
    void Removed();
    // The copy holds the document as it is now (a copy that was restored).
    void Written(uint64_t now);
    // The write handed over last did not reach the disk: it is tried again once
    // the user pauses and the gap has passed.
    void WriteFailed(uint64_t now);

private:
    bool exists_ = false;    // a copy was written and not removed
    bool pending_ = false;   // changes that are not in the copy
    uint64_t firstPending_ = 0;
    uint64_t lastWrite_ = 0;
    bool everWritten_ = false;
};

// Writes one process's copy on a thread of its own, so that encoding the
// pictures and waiting for the disk never hold up the window. Each copy replaces
// the last in one step, once it is on the disk. A copy handed over while another
// is being written replaces any that waits; removing the copy drops what waits
// and what is being written. The window's calls never wait for the writer's
// retries (another program holding the old copy open).
class RecoveryWriter {
public:
    // threadStart runs first on the writer's thread (the window lowers its
    // priority there, so that typing comes first on a busy machine).
    explicit RecoveryWriter(std::string path, std::function<void()> threadStart = {});
    ~RecoveryWriter();  // waits for the write under way; drops the rest
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    const std::string& Path() const { return path_; }
    // Writes the document in the background.
    void Keep(MenuDocument doc, RecoveryInfo info);
    // Writes it before returning; true when the copy is in place.
    bool KeepNow(MenuDocument doc, RecoveryInfo info);
    // Removes the copy now; nothing handed over before is written afterwards. A
    // copy that cannot be removed (another program holds it) is marked as let
    // go, so that no editor offers it as unsaved work.
    void Remove();
    // Takes a file as this process's copy (moving it into place); false when it
    // is gone (another editor took it). written: the time in its trailer.
    bool Claim(const std::string& path, uint64_t written = 0);
    // Gives a claimed copy back under its old name (path), for the next editor
    // that starts.
    bool Release(const std::string& path);
    // Until nothing waits and nothing is being written.
    void Wait();
    // The time the last copy took on the writer's thread, encoding and writing.
    double LastWriteMs() const;
    // Whether the document handed over last failed to reach the disk (asked
    // once: true only the first time after a failure).
    bool TakeFailure();

private:
    struct Job {
        MenuDocument doc;
        RecoveryInfo info;
        uint64_t generation = 0;
    };
    void Run();
    bool Write(const Job& job);
    void StartThread();
    bool Idle() const { return threadEnded_ || (!waiting_ && !writing_); }

    const std::string path_;
    const std::function<void()> threadStart_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::unique_ptr<Job> waiting_;
    bool writing_ = false;
    bool stop_ = false;
    uint64_t generation_ = 0;   // raised by every hand-over, removal and claim
    uint64_t removedAt_ = 0;    // the generation of the last removal or claim
    uint64_t lastWritten_ = 0;  // the generation of the copy on disk
    uint64_t diskWritten_ = 0;  // the time in the trailer of the copy on disk
    bool marked_ = false;       // a mark lets the copy on disk go
    bool failed_ = false;       // the last hand-over did not reach the disk
    bool threadEnded_ = false;  // the thread stopped on an error of its own
    double lastWriteMs_ = 0;
    std::thread thread_;
};
