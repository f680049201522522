/*
 * Finds the folder where recovery copies live and identifies the editor that owns each copy by its
 * process number and start time. RecoveryKeeper runs on a timer: on each tick it reads the host's
 * document and asks RecoverySchedule whether the RecoveryWriter should write or remove this
 * editor's copy. A left-over copy taken by Claim is tracked in claimedFrom_ until it is answered
 * by Restored, Declined or ReleaseClaim. Until then, Forget only releases the claim.
 */
#include "RecoveryCopy.h"

#include <windows.h>
#include <shlobj.h>

#include "FileSys.h"

namespace {

// The high half is shifted up 32 bits and joined with the low half to make one 64-bit count that
// can be compared with ==.
uint64_t FileTimeValue(const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

}  // namespace

// Tries the local application data folder first, then the temporary path, then the program folder.
// A GetTempPathA result of MAX_PATH or more is not used, because the path did not fit in the
// buffer.
std::string RecoveryFolder() {
    char path[MAX_PATH] = {};
    std::string base;
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path))) base = path;
    if (base.empty()) {
        const DWORD n = GetTempPathA(MAX_PATH, path);
        if (n && n < MAX_PATH) base.assign(path, n);
    }
    if (base.empty()) base = fs::ProgramFolder();
    return WithSeparator(base) + "Halvane Menu Editor\\Recovery\\";
}

// If GetProcessTimes fails, started is left as RecoveryOwner sets it, and only the process number
// is filled in.
RecoveryOwner ProcessOwner(void* process) {
    RecoveryOwner owner;
    owner.processId = GetProcessId(process);
    FILETIME created{}, exited{}, kernel{}, user{};
    if (GetProcessTimes(process, &created, &exited, &kernel, &user)) owner.started = FileTimeValue(created);
    return owner;
}

// The static is computed once, so every call in this process returns the same owner, and the
// writer's file name stays stable.
RecoveryOwner ThisEditor() {
    static const RecoveryOwner self = ProcessOwner(GetCurrentProcess());
    return self;
}

// If the process cannot be opened because access was refused, it counts as running. Any other
// failure to open it means the owner is gone. The start time is compared so that a new process
// that reused the number is not taken for the owner.
bool EditorRunning(const RecoveryOwner& owner) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(owner.processId));
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running =
        GetExitCodeProcess(h, &code) && code == STILL_ACTIVE && ProcessOwner(h).started == owner.started;
    CloseHandle(h);
    return running;
}

// The writer's file name comes from ThisEditor, so each running editor writes its own copy. The
// callback lowers the priority of whatever thread runs it. The timer is set up here but stays off
// until Arm(true).
RecoveryKeeper::RecoveryKeeper(RecoveryHost& host)
    : host_(host),
      writer_(RecoveryFolder() + RecoveryFileName(ThisEditor()),
              [] { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }) {
    timer_.SetInterval(static_cast<unsigned>(RecoverySchedule::kTick));
    timer_.onTimer = [this] { Tick(); };
}

void RecoveryKeeper::Arm(bool armed) { timer_.SetEnabled(armed); }

LeftOverCopies RecoveryKeeper::LeftOvers() const {
    return LeftOverRecoveryCopies(fs::ExtractFolder(writer_.Path()), EditorRunning);
}

bool RecoveryKeeper::IsCopy(const std::string& path) const {
    return IsRecoveryCopyPath(path, fs::ExtractFolder(writer_.Path()));
}

// claimedFrom_ is recorded only when the writer accepts the claim for that path and its written
// stamp, so HoldsClaim stays false after a refused claim.
bool RecoveryKeeper::Claim(const LeftOverCopy& copy) {
    if (!writer_.Claim(copy.path, copy.info.written)) return false;
    claimedFrom_ = copy.path;
    return true;
}

void RecoveryKeeper::ReleaseClaim() {
    if (!HoldsClaim()) return;
    writer_.Release(claimedFrom_);
    claimedFrom_.clear();
}

// The claim is cleared before Forget runs, so Forget removes the writer's copy and resets the
// schedule instead of releasing the claim.
void RecoveryKeeper::Declined() {
    claimedFrom_.clear();
    Forget();
}

// lastLook_ is taken from the restored document so the next tick does not see the fields as
// changed, and the schedule counts the copy as written now.
void RecoveryKeeper::Restored() {
    claimedFrom_.clear();
    lastLook_ = host_.DocumentForRecovery(false);
    schedule_.Written(GetTickCount64());
}

// The schedule is told of a write only when writer_.KeepNow reports success. With no unsaved
// changes, Forget runs instead, which releases a held claim.
void RecoveryKeeper::KeepNow() {
    if (!host_.HasUnsavedChanges()) {
        Forget();
        return;
    }
    if (writer_.KeepNow(host_.DocumentForRecovery(true), host_.DocumentIdentity()))
        schedule_.Written(GetTickCount64());
}

// While a claim is held, only the claim is released: the writer's own copy, the schedule and
// lastLook_ are left as they are.
void RecoveryKeeper::Forget() {
    if (HoldsClaim()) {
        ReleaseClaim();
        return;
    }
    writer_.Remove();
    schedule_.Removed();
    lastLook_ = MenuDocument{};
}

// A write failure is passed to the schedule before the readiness check, so it is recorded even on
// ticks that skip the look.
void RecoveryKeeper::Tick() {
    if (writer_.TakeFailure()) schedule_.WriteFailed(GetTickCount64());
    if (!host_.ReadyForRecoveryLook()) return;
    const bool dirty = host_.HasUnsavedChanges();
    bool changed = false;
    // When the document is not dirty, changed stays false and lastLook_ keeps the last dirty look.
    if (dirty) {
        // The fields alone tell whether the user is still at work: a few texts and
        // numbers, read in microseconds. The pictures follow the fields.
        MenuDocument look = host_.DocumentForRecovery(false);
        changed = !SameFields(look, lastLook_);
        lastLook_ = std::move(look);
    }
    switch (schedule_.Tick(GetTickCount64(), dirty, changed)) {
    case RecoverySchedule::Action::Write:
        writer_.Keep(host_.DocumentForRecovery(true), host_.DocumentIdentity());
        break;
    case RecoverySchedule::Action::Remove: writer_.Remove(); break;
    case RecoverySchedule::Action::None: break;
    }
}
