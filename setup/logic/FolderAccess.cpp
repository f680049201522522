/*
 * Works out which accounts, other than the fixed ones TrustedEverywhere lists and
 * access.alsoTrusted, can change a folder. It reads an owner and access entries already held in
 * FolderAccess and makes no system call. Entries are scanned in order, allowing entries with any
 * writing right are collected without repeats, and the owner is judged last against any OWNER
 * RIGHTS entries.
 */
#include "FolderAccess.h"

#include <algorithm>

namespace {

constexpr uint32_t kWriteData = 0x2, kAppendData = 0x4, kWriteEa = 0x10, kDeleteChild = 0x40,
                   kWriteAttributes = 0x100, kDelete = 0x10000, kWriteDac = 0x40000, kWriteOwner = 0x80000,
                   kGenericAll = 0x10000000, kGenericWrite = 0x40000000, kMaximumAllowed = 0x02000000;
// Any one of these bits counts as writing. The generic and maximum-allowed bits are included
// because the system grants write rights through them when it maps them.
constexpr uint32_t kWriting = kWriteData | kAppendData | kWriteEa | kDeleteChild | kWriteAttributes | kDelete |
                              kWriteDac | kWriteOwner | kGenericAll | kGenericWrite | kMaximumAllowed;

const char* const kOwnerRights = "S-1-3-4";
const char* const kCreatorOwner = "S-1-3-0";

bool TrustedEverywhere(const std::string& sid) {
    static const char* const kTrusted[] = {
        "S-1-5-18",      // SYSTEM
        "S-1-5-32-544",  // the administrators
        "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",  // TrustedInstaller
    };
    for (const char* t : kTrusted)
        if (sid == t) return true;
    return false;
}

void Add(std::vector<std::string>& writers, const std::string& sid) {
    // The linear search keeps each account at the place it was first named.
    if (std::find(writers.begin(), writers.end(), sid) == writers.end()) writers.push_back(sid);
}

}  // namespace

const char* const kInstallFolderAccess =
    "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)(A;OICI;0x1200a9;;;S-1-3-4)";

std::vector<std::string> WritersBesidesAdministrators(const FolderAccess& access) {
    const auto Trusted = [&](const std::string& sid) {
        // The empty check stops an unknown owner, held as empty text, from matching when no extra
        // account is set.
        return TrustedEverywhere(sid) || (!access.alsoTrusted.empty() && sid == access.alsoTrusted);
    };
    std::vector<std::string> writers;
    if (!access.hasList) return {"S-1-1-0"};
    bool ownerRightsNamed = false, ownerMayWrite = false;
    for (const AccessEntry& e : access.entries) {
        if (e.inheritOnly || !e.allows) continue;
        if (e.sid == kOwnerRights) {
            ownerRightsNamed = true;
            // Several OWNER RIGHTS entries combine, and one with any writing bit is enough. If
            // those entries carry none of the kWriting bits, the owner is left out of the result.
            ownerMayWrite = ownerMayWrite || (e.mask & kWriting) != 0;
            continue;
        }
        // CREATOR OWNER stands for no one on the folder itself.
        if (e.sid == kCreatorOwner || Trusted(e.sid) || (e.mask & kWriting) == 0) continue;
        Add(writers, e.sid);
    }
    // The owner may change the list (and so write) unless OWNER RIGHTS says otherwise.
    if (!Trusted(access.owner) && (!ownerRightsNamed || ownerMayWrite))
        Add(writers, access.owner.empty() ? std::string("(unknown owner)") : access.owner);
    return writers;
}
