// The removal of an installation through its own setup.log: what the log names,
// the editor's settings, the folders the installation made and the file type.
// Only what lies in the installation folder, and setup's own links on the
// desktop and in its Start menu group, is touched, and no link on the way is
// followed, whatever the log says: an edited log must not make it delete
// anything else (see UninstallGuard.h). The uninstaller uses it, and setup
// before it installs into another folder than an earlier installation's.
#pragma once

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "UninstallGuard.h"

struct InstallationRemoval {
    UninstallScope scope;                 // where the installation put things
    // A folder of scope as the system resolved it when the removal started (a
    // path reached through a link swapped in since resolves elsewhere), and
    // which folder it was: held open while the files go, so that no one can
    // move or remove it and put another (or a link) in its place meanwhile,
    // and checked again before each removal, where a system lets it be moved
    // all the same.
    struct Root {
        std::string path, resolved;
        unsigned long volume = 0, indexHigh = 0, indexLow = 0;
        void* held = nullptr;
    };
    std::vector<Root> roots;
    bool filesFailed = false;
    bool foldersFailed = false;
    bool typeFailed = false;
    bool registered = false;              // the log says the file type was registered
    std::vector<std::string> unremoved;   // the lines the uninstall lists, without line ends
    // A file the caller asked to keep (see keptFile below): how it is to go, and
    // the folders that hold it, still there because of it.
    Removal keptRemoval = Removal::missing;
    std::vector<std::string> keptFolders;

    // Everything went; a file type the installation did not register is no failure.
    bool Succeeded() const { return !filesFailed && !foldersFailed && (!typeFailed || !registered); }
    // Removes path as the guard decided (a refused path is listed as skipped),
    // trying a locked file again up to retries times. Every attempt decides
    // anew and removes through a handle of the file itself, opened without
    // following a link, and only when the system places that file where the
    // path said, below the folder resolved at the start: a link swapped in
    // between cannot make it remove anything elsewhere.
    void RemoveFile(const std::string& path, Removal how, int retries);
    // Resolves the folders of scope and holds them (see roots).
    void ResolveRoots();
    // Lets the folders go, before they are removed themselves.
    void ReleaseRoots();
};

// The folders of the Start menu's programs, the desktop and setup's link names
// around an installation in installFolder; loggedFolders: the folders its log names.
UninstallScope ScopeOf(const std::string& installFolder, const std::vector<std::string>& loggedFolders);

// Removes the installation in installFolder (with a "\" at its end) as its
// setup.log there says, the log last before the folders. keptFile (if not
// empty) is left, and the folders that hold it are noted instead of listed.
// groupDone(n, failed) follows each of the three groups: files, folders, file
// type. Raises std::runtime_error, having removed nothing, when the log cannot
// be read.
InstallationRemoval RemoveInstallation(const std::string& installFolder, const std::string& keptFile,
                                       const std::function<void(int group, bool failed)>& groupDone);

// The retries of a locked file.
constexpr int kRemovalRetries = 100;
