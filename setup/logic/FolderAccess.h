// Who besides the administrators may change a folder. Setup runs as
// administrator and its uninstaller later runs from the installation folder:
// a folder that other users (or the same user's programs without administrator
// rights) may write to would let them replace what setup installs there, or put
// a file beside it, and have it run as administrator. The decision rests on the
// folder's owner and access list as the system reports them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of an access list, with its account in text form ("S-1-5-32-545").
struct AccessEntry {
    std::string sid;
    uint32_t mask = 0;         // the rights, as the system stores them
    bool allows = true;        // an allowing entry (a denying one changes nothing here)
    bool inheritOnly = false;  // only for what is made inside, not for the folder itself
};

struct FolderAccess {
    std::string owner;               // empty: unknown
    bool hasList = true;             // false: no access list at all, everyone may do anything
    std::vector<AccessEntry> entries;
    // An account that counts as the administrators do; empty for none (see
    // OthersWhoMayChange in SetupServices.h for the one system that has one).
    std::string alsoTrusted;
};

// The accounts other than SYSTEM, the administrators and the installer service
// that may write into, delete, or change the access list of the folder, in the
// order the list names them ("S-1-1-0" for a missing list). The owner counts
// too: it may always change the access list, unless an "OWNER RIGHTS" entry
// (S-1-3-4) says what it may do. Empty: only administrators.
std::vector<std::string> WritersBesidesAdministrators(const FolderAccess& access);

// The access list setup gives a folder it creates, in the system's text form:
// kept from the parent's (protected), SYSTEM and the administrators full
// control, the users (and the owner, should it be another account) read and
// run; every entry is inherited by what is made inside.
extern const char* const kInstallFolderAccess;
