// The window's side of the recovery copy (RecoveryFile.h): where the copies live,
// which editor owns which, and the keeper that looks at the window's document
// twice a second and hands it to the writer when the schedule says so.
#pragma once

#include <string>
#include <vector>

#include "Application.h"
#include "RecoveryFile.h"

// "%LOCALAPPDATA%\Halvane Menu Editor\Recovery\" (the user's own folder on this
// machine), or the temporary folder's when there is none.
std::string RecoveryFolder();
// A running process (by a handle that may query it): its number and the moment
// it started. This editor's own is ThisEditor().
RecoveryOwner ProcessOwner(void* process);
RecoveryOwner ThisEditor();
// Whether the process that owns a copy still runs (the same number and start).
// A process this user may not look into may be the owner: it counts as running.
bool EditorRunning(const RecoveryOwner& owner);

// What the keeper needs of the window.
class RecoveryHost {
public:
    virtual ~RecoveryHost() = default;
    // Nothing is half-way (an open, a render, a command): the document can be read.
    virtual bool ReadyForRecoveryLook() const = 0;
    virtual bool HasUnsavedChanges() const = 0;
    virtual MenuDocument DocumentForRecovery(bool withPictures) const = 0;
    // The document's own file name (empty when it has none) and folder.
    virtual RecoveryInfo DocumentIdentity() const = 0;
};

class RecoveryKeeper {
public:
    explicit RecoveryKeeper(RecoveryHost& host);

    // Looks at the document at every tick from now on (or no longer).
    void Arm(bool armed);
    bool Armed() const { return timer_.Enabled(); }
    const std::string& Path() const { return writer_.Path(); }
    RecoveryWriter& Writer() { return writer_; }

    // What editors that are no longer running left (see LeftOverRecoveryCopies).
    LeftOverCopies LeftOvers() const;
    // Whether path is a recovery copy, this editor's or another's.
    bool IsCopy(const std::string& path) const;
    // Takes a left-over copy as this editor's own while the user is asked about
    // it; false when another took it.
    bool Claim(const LeftOverCopy& copy);
    // A copy is claimed and the user has not answered yet.
    bool HoldsClaim() const { return !claimedFrom_.empty(); }
    // The question got no real answer (the window closed, the session ended):
    // the copy goes back for the next editor that starts.
    void ReleaseClaim();
    // The user chose not to restore the claimed copy: it goes.
    void Declined();
    // The document was restored from this editor's own copy, which holds it.
    void Restored();
    // Brings the copy up to date before returning (the session ends): written
    // when the document has unsaved changes, removed when it has none.
    void KeepNow();
    // The copy is no longer wanted: the document was saved or its changes let go.
    // If the document still has changes afterwards, they are kept again. A copy
    // claimed and not yet answered for is released instead.
    void Forget();

private:
    void Tick();

    RecoveryHost& host_;
    RecoveryWriter writer_;
    RecoverySchedule schedule_;
    MenuDocument lastLook_;
    std::string claimedFrom_;  // the claimed copy's own path, until it is answered for
    ui::Timer timer_;
};
