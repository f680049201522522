/*
 * Turns clues, the programs behind links or file types, into an installation folder by checking
 * each candidate folder's logged path, then picks a group name and a plan. loggedPathOf is called
 * once per clue that has a usable folder, in order, until one is accepted. The group is searched
 * for only after a folder is found, and may come from a different clue.
 */
#include "InstallationFinder.h"

#include "SetupRules.h"

namespace {

// The folder a program lies in, with a "\" at its end; empty for anything but
// a full path below a drive's root.
std::string FolderOf(const std::string& program) {
    if (!HasDriveLetter(program)) return {};
    const size_t slash = program.find_last_of("\\/");
    if (slash == std::string::npos || slash < 3) return {};
    return program.substr(0, slash + 1);
}

bool SameFolder(const std::string& a, const std::string& b) { return ComparablePath(a) == ComparablePath(b); }

}  // namespace

FoundInstallation FindInstallation(const std::vector<InstallationClue>& clues,
                                   const std::function<std::string(const std::string& folder)>& loggedPathOf) {
    FoundInstallation found;
    for (const InstallationClue& clue : clues) {
        const std::string folder = FolderOf(clue.program);
        if (folder.empty()) continue;
        const std::string logged = loggedPathOf(folder);
        // Only a folder in the one form setup logs: no "..", no drive's root.
        if (!HasDriveLetter(logged) || ComparablePath(logged).size() < 4 || !SameFolder(logged, folder) ||
            !SameFolder(CanonicalFolder(logged, nullptr), logged))
            continue;
        found.folder = InstallFolderOf(logged);
        break;
    }
    if (!found.Found()) return found;
    for (const InstallationClue& clue : clues) {
        // File-type clues have an empty group and are never chosen here.
        if (clue.group.empty() || !SameFolder(FolderOf(clue.program), found.folder)) continue;
        found.group = clue.group;
        break;
    }
    return found;
}

std::string ProgramOfCommand(const std::string& command) {
    const size_t start = command.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    if (command[start] == '"') {
        const size_t end = command.find('"', start + 1);
        return end == std::string::npos ? std::string() : command.substr(start + 1, end - start - 1);
    }
    return command.substr(start, command.find(' ', start) - start);
}

PlanForEarlier WhatToDoWith(const FoundInstallation& found, const std::string& installFolder,
                                 const std::string& setupFolder) {
    if (!found.Found()) return PlanForEarlier::none;
    // The same-folder test comes first, so updating in place wins even when setup runs from that
    // folder.
    if (SameFolder(found.folder, installFolder)) return PlanForEarlier::update;
    if (InsideAnyOf(setupFolder, {found.folder}, true)) return PlanForEarlier::setupInside;
    return PlanForEarlier::remove;
}
