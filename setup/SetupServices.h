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

// Creates folder with kInstallFolderAccess (FolderAccess.h) from the start, so
// that nothing can be put into it before it is protected. False (with the
// system's error) when it cannot be made.
bool CreateProtectedFolder(const std::string& folder);

// Why an existing folder is no place for an installation: the accounts besides
// the administrators that may change it, named as the system names them
// ("BUILTIN\Users, NT AUTHORITY\Authenticated Users"), or the reason its access
// list cannot be read. Empty when only administrators may change it.
// Under Wine every program runs as one Unix user, with no elevation between
// them, and the access list Wine reports stands for the Unix mode, giving that
// user full control: there that account counts as the administrators.
std::string OthersWhoMayChange(const std::string& folder);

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

// The program HKEY_CLASSES_ROOT\<extension> opens (ProgramOfCommand of its
// open command); empty when there is none.
std::string FileTypeProgram(const std::string& extension);

// The installation there is already: only from what setup itself wrote where
// only administrators may write (RecordInstallation), confirmed by the
// setup.log in its folder (FindInstallation), and only in a folder that no one
// else may change. The user's own Start menu and file types are never asked:
// any program of the user could have put a link or a key there.
FoundInstallation FindEarlierInstallation();
// Notes the installation in folder (with its Start menu group) in the
// machine's part of the registry, for FindEarlierInstallation.
void RecordInstallation(const std::string& folder, const std::string& group);
// Takes the note away if it names folder.
void ForgetInstallation(const std::string& folder);

// Whether setup runs with administrator rights (elevated). The environment
// variable HALVANE_SETUP_TEST_ELEVATED=1 makes it say so where the system has
// no elevation to tell (Wine), for the tests.
bool RunsElevated();

// Starts program through the shell of the user logged on at the desktop, so
// that it runs with that user's own rights, not setup's; false when the
// desktop's shell does not take it.
bool StartAsTheDesktopUser(const std::string& program);

// The system's text for an error code.
std::string SystemErrorText(unsigned long code);
