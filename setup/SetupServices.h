// What setup asks of the Windows shell and registry: special folders, the Start
// menu group, shell links and the .mng file type.
#pragma once

#include <string>

#include "InstallationFinder.h"

// A special folder by its CSIDL, without a trailing backslash; empty when the
// system cannot tell.
std::string SpecialFolder(int csidl);

// folder in the one form setup logs and compares (CanonicalFolder), with a "\"
// at its end: a relative path taken from the current folder, short names of
// existing folders made long.
std::string CanonicalFolderOnDisk(const std::string& folder);

// Creates Programs folder + "\" + group (an existing one is fine).
void CreateGroupFolder(const std::string& group);

// Writes a shell link at linkPath to target. Raises std::runtime_error with
// "Unable to create an IShellLink instance", "Unable to create an IPersistFile
// instance" or "Unable to save link".
void CreateShortcut(const std::string& target, const std::string& linkPath, const std::string& description,
                    const std::string& arguments);

// HKEY_CLASSES_ROOT\<extension>: the description, \shell\open\command (the
// program's path and "%1", both quoted) and \DefaultIcon (its first icon).
// Raises std::runtime_error when a key cannot be written.
void RegisterFileType(const std::string& extension, const std::string& program, const std::string& description);

// Deletes HKEY_CLASSES_ROOT\<key> with everything below it; true when that
// failed (no such key, or the system refused).
bool DeleteClassesKey(const std::string& key);

// The installation there is already, found through the file type's program or
// through a link named uninstallLink in a group of the Start menu's programs
// folder, and confirmed by the setup.log in its folder (FindInstallation).
FoundInstallation FindEarlierInstallation(const std::string& uninstallLink);

// The system's text for an error code.
std::string SystemErrorText(unsigned long code);
