// What the uninstaller may remove. An edited setup.log, or a link that someone
// who can write into the installation folder put there, must not make it remove
// anything the installation did not make: the decision rests on where a path
// lies and on what the disk says each step of it is, never following a link.
#pragma once

#include <string>
#include <vector>

// What a path names on the disk. A junction or a symbolic link is a link of its
// own kind, whatever it points to (or whether it points anywhere).
enum class PathKind { missing, file, folder, fileLink, folderLink };

// The disk as the guard sees it: the kind of the last step of a path, that
// step itself and not what a link of that name leads to.
class PathProbe {
public:
    virtual ~PathProbe() = default;
    virtual PathKind KindOf(const std::string& path) = 0;
};

// Where an installation put things.
struct UninstallScope {
    std::string installFolder;           // the installation folder
    std::string programs;                // the Start menu's programs folder (empty: unknown)
    std::string desktop;                 // the desktop folder (empty: unknown)
    std::vector<std::string> linkNames;  // the names of the links setup makes ("Halvane Help.lnk")
    std::vector<std::string> groups;     // the Start menu group folders the log names
};

// What to do with a path the log names.
enum class Removal {
    refused,       // not the installation's, or reached through a link: left alone
    missing,       // nothing there
    deleteFile,    // a file, or a link standing for one: the file (the link itself)
    removeFolder,  // a folder (only when empty), or a link standing for one: the link itself
};

// A file the log names. It may go when it lies in the installation folder, or
// when it has the name of one of setup's links and lies right on the desktop or
// right in a group folder that lies right in the programs folder. No folder on
// the way below the installation folder, the desktop or the programs folder may
// be a link; a path that names a real folder is refused.
Removal FileRemoval(const UninstallScope& scope, const std::string& path, PathProbe& probe);
// A folder the log names: the installation folder or a folder that holds it
// (an installation may have made them), or a group folder right in the programs
// folder. A file of that name is refused. RemoveDirectory takes a link to a
// folder away without touching what it leads to.
Removal FolderRemoval(const UninstallScope& scope, const std::string& path, PathProbe& probe);
