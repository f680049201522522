#include "InstallationRemoval.h"

#include <windows.h>
#include <shlobj.h>

#include "Application.h"
#include "SetupLog.h"
#include "SetupRules.h"
#include "SetupServices.h"
#include "SetupWizard.h"

namespace {

// Files that the program makes beside itself after the installation.
const char* const kFurtherFiles[] = {"Halvane Menu Editor.ini"};

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The disk as it is, links not followed: GetFileAttributes reports a link's own
// attributes.
class DiskProbe : public PathProbe {
public:
    PathKind KindOf(const std::string& path) override {
        const DWORD a = GetFileAttributesA(path.c_str());
        if (a == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
        const bool folder = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (a & FILE_ATTRIBUTE_REPARSE_POINT) return folder ? PathKind::folderLink : PathKind::fileLink;
        return folder ? PathKind::folder : PathKind::file;
    }
};

}  // namespace

void InstallationRemoval::RemoveFile(const std::string& path, Removal how, int retries) {
    if (how == Removal::missing) return;
    if (how == Removal::refused) {
        unremoved.push_back("Skipped, not part of the installation: " + Quoted(path));
        filesFailed = true;
        return;
    }
    // A link to a folder goes as a folder does: the link alone.
    auto remove = [&] {
        return how == Removal::removeFolder ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str());
    };
    if (how == Removal::deleteFile) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    for (int attempt = 0; !remove(); ++attempt) {
        if (attempt == retries) {
            unremoved.push_back("Error Deleting File: " + Quoted(path));
            filesFailed = true;
            return;
        }
        ui::Application::Get().ProcessMessages();
        Sleep(20);
    }
}

UninstallScope ScopeOf(const std::string& installFolder, const std::vector<std::string>& loggedFolders) {
    UninstallScope scope;
    scope.installFolder = installFolder;
    scope.programs = SpecialFolder(CSIDL_PROGRAMS);
    scope.desktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY);
    for (const ShortcutRow& row : ShortcutRows()) scope.linkNames.push_back(std::string(row.Caption) + ".lnk");
    scope.groups = loggedFolders;
    return scope;
}

InstallationRemoval RemoveInstallation(const std::string& installFolder, const std::string& keptFile,
                                       const std::function<void(int group, bool failed)>& groupDone) {
    InstallationRemoval r;
    const std::string logPath = installFolder + "setup.log";
    DiskProbe disk;
    // The folders first: the groups among them say where setup's links are.
    std::vector<std::string> folders;
    for (int n = 1;; ++n) {
        const std::string path = ReadLogValue(logPath, "created folder (" + std::to_string(n) + "):");
        if (path.empty()) break;
        folders.push_back(path);
    }
    const UninstallScope scope = ScopeOf(installFolder, folders);
    auto kept = [&](const std::string& path) {
        return !keptFile.empty() && lstrcmpiA(path.c_str(), keptFile.c_str()) == 0;
    };
    for (int n = 1;; ++n) {
        const std::string path = ReadLogValue(logPath, "created file (" + std::to_string(n) + "):");
        if (path.empty()) break;
        if (kept(path)) {
            r.keptRemoval = FileRemoval(scope, path, disk);
            continue;
        }
        r.RemoveFile(path, FileRemoval(scope, path, disk), kRemovalRetries);
    }
    const std::string folder = InstallFolderOf(ReadLogValue(logPath, "Installation Path:"));
    for (const char* name : kFurtherFiles) {
        const std::string path = folder + name;
        if (Exists(path)) r.RemoveFile(path, FileRemoval(scope, path, disk), kRemovalRetries);
    }
    r.registered = !ReadLogValue(logPath, "Created association:").empty();
    groupDone(0, r.filesFailed);

    // The log goes before the folders, so that the installation folder is
    // empty; innermost folders go first, so that a folder the installation
    // made around it goes too.
    DeleteFileA(logPath.c_str());
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const std::string& path = *it;
        if (FolderRemoval(scope, path, disk) == Removal::refused) {
            r.unremoved.push_back("Skipped, not part of the installation: " + Quoted(path));
            r.foldersFailed = true;
            continue;
        }
        if (RemoveDirectoryA(path.c_str())) continue;
        if (!keptFile.empty() && HoldsOrIs(path, installFolder)) {
            r.keptFolders.push_back(path);  // it holds the kept file
            continue;
        }
        r.unremoved.push_back("Error Removing Folder: " + Quoted(path));
        r.foldersFailed = true;
    }
    groupDone(1, r.foldersFailed);

    if (DeleteClassesKey(".mng")) {
        r.unremoved.push_back("Error removing file association");
        r.typeFailed = true;
    }
    groupDone(2, r.typeFailed);
    return r;
}
