// Finding the installation a user already has, so that setup run again updates
// it in place or removes it before installing into another folder. A Start menu
// group's uninstall link or the .mng file type only point at a folder; the
// folder counts as an installation when its setup.log says it was installed
// there.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A program that may belong to an installation.
struct InstallationClue {
    std::string program;  // the uninstall link's target, or the program the .mng file type opens
    std::string group;    // the name of the Start menu group holding the link; empty for the file type
};

struct FoundInstallation {
    std::string folder;  // with a "\" at its end; empty when none was found
    std::string group;   // its Start menu group's name; empty when no link of one points to it
    bool Found() const { return !folder.empty(); }
};

// The first clue whose folder holds a setup.log that names that folder as its
// installation path; loggedPathOf(folder) gives the "Installation Path:" of
// folder + "setup.log" (empty when there is no log or it cannot be read). The
// group is that of the first link that points into the folder found.
FoundInstallation FindInstallation(const std::vector<InstallationClue>& clues,
                                   const std::function<std::string(const std::string& folder)>& loggedPathOf);

// The program of a command as the registry keeps it: the quoted text at its
// start, or else the text before the first blank.
std::string ProgramOfCommand(const std::string& command);

// What setup does about an installation it found, given the folder it is to
// install into and the folder it runs from (each in the form setup logs).
enum class PlanForEarlier {
    none,           // nothing found
    update,         // the same folder: updated in place
    remove,         // another folder: the earlier one is removed first (the wizard asks)
    setupInside,    // another folder, but setup runs from the earlier one, whose files it copies
};
PlanForEarlier WhatToDoWith(const FoundInstallation& found, const std::string& installFolder,
                                 const std::string& setupFolder);
