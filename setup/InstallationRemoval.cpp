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
// The program the installation's file type opens.
const char* const kEditorFile = "Halvane Menu Editor.exe";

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

namespace {

// The path the system gives an open file, without its "\\?\" prefix; empty
// when it cannot tell.
std::string FinalPath(HANDLE h) {
    wchar_t wide[1024] = {};
    const DWORD n = GetFinalPathNameByHandleW(h, wide, 1024, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= 1024) return {};
    std::wstring w(wide, n);
    if (w.compare(0, 8, L"\\\\?\\UNC\\") == 0) w = L"\\" + w.substr(7);
    else if (w.compare(0, 4, L"\\\\?\\") == 0) w = w.substr(4);
    const int size = WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}


enum class Outcome { removed, again, elsewhere };

bool SameFolder(HANDLE h, const InstallationRemoval::Root& root) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(h, &info) && info.dwVolumeSerialNumber == root.volume &&
           info.nFileIndexHigh == root.indexHigh && info.nFileIndexLow == root.indexLow;
}

// root.path still leads to the folder it led to at the start.
bool RootUnchanged(const InstallationRemoval::Root& root) {
    HANDLE h = CreateFileA(root.path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool same = SameFolder(h, root);
    CloseHandle(h);
    return same;
}

// Removes what path names, the link itself where it is one, when the system
// places it at expected below root, root being the folder it was; a folder
// only when it is empty. The file is opened first and its place asked last,
// so that a folder swapped in and out again meanwhile shows.
Outcome RemoveThroughHandle(const std::string& path, bool folder, const InstallationRemoval::Root& root,
                            const std::string& expected) {
    HANDLE h = CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Outcome::again;
    Outcome outcome = Outcome::again;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool rootUnchanged = RootUnchanged(root);
    const std::string final = FinalPath(h);
    if (!rootUnchanged || final.empty() || ComparablePath(final) != ComparablePath(expected) ||
        !GetFileInformationByHandle(h, &info)) {
        outcome = Outcome::elsewhere;
    } else if (!folder && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
               !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        outcome = Outcome::elsewhere;  // a real folder where a file was logged
    } else {
        if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
            FILE_BASIC_INFO basic{};
            basic.FileAttributes = (info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL;
            SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
        }
        FILE_DISPOSITION_INFO disposition{TRUE};
        if (SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition))
            outcome = Outcome::removed;
    }
    CloseHandle(h);
    return outcome;
}

// A stand-in for the race the handle closes, for the tests: the first attempt
// at the file HALVANE_SETUP_TEST_HOLD names counts as locked, and before the
// next one setup signals "HalvaneSetupTestHeld" and waits (10 seconds at most)
// for "HalvaneSetupTestGoOn", while the test swaps a link in.
bool HeldForTheTest(const std::string& path, int attempt) {
    char held[MAX_PATH] = {};
    if (attempt > 0 || GetEnvironmentVariableA("HALVANE_SETUP_TEST_HOLD", held, MAX_PATH) == 0 ||
        lstrcmpiA(held, path.c_str()) != 0)
        return false;
    HANDLE signal = CreateEventA(nullptr, TRUE, FALSE, "HalvaneSetupTestHeld");
    HANDLE goOn = CreateEventA(nullptr, TRUE, FALSE, "HalvaneSetupTestGoOn");
    if (signal) SetEvent(signal);
    if (goOn) WaitForSingleObject(goOn, 10000);
    if (signal) CloseHandle(signal);
    if (goOn) CloseHandle(goOn);
    return true;
}

}  // namespace

void InstallationRemoval::ResolveRoots() {
    ReleaseRoots();
    roots.clear();
    for (const std::string& path : {scope.installFolder, scope.desktop, scope.programs}) {
        if (path.empty()) continue;
        // Shared for reading and writing, not for deleting: the folder cannot
        // be renamed while it is held.
        HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;
        Root root;
        root.path = path;
        root.resolved = FinalPath(h);
        BY_HANDLE_FILE_INFORMATION info{};
        if (root.resolved.empty() || !GetFileInformationByHandle(h, &info)) {
            CloseHandle(h);
            continue;
        }
        root.volume = info.dwVolumeSerialNumber;
        root.indexHigh = info.nFileIndexHigh;
        root.indexLow = info.nFileIndexLow;
        root.held = h;
        roots.push_back(root);
    }
}

void InstallationRemoval::ReleaseRoots() {
    for (Root& root : roots) {
        if (root.held) CloseHandle(root.held);
        root.held = nullptr;
    }
}

void InstallationRemoval::RemoveFile(const std::string& path, Removal how, int retries) {
    DiskProbe disk;
    // The folder of scope that holds path, and where the system must place it:
    // below that folder as it was resolved.
    const Root* root = nullptr;
    std::string expected, p = path;
    while (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    for (const Root& r : roots) {
        if (!InsideAnyOf(p, {r.path}, false)) continue;
        const size_t rest = ComparablePath(p).size() - ComparablePath(r.path).size();
        expected = ComparablePath(r.resolved) + p.substr(p.size() - rest);
        root = &r;
        break;
    }
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0) how = scope.installFolder.empty() ? how : FileRemoval(scope, path, disk);
        if (how == Removal::missing) return;
        Outcome outcome = Outcome::elsewhere;
        if (how != Removal::refused && root)
            outcome = HeldForTheTest(path, attempt)
                          ? Outcome::again
                          : RemoveThroughHandle(path, how == Removal::removeFolder, *root, expected);
        if (outcome == Outcome::removed) return;
        if (outcome == Outcome::elsewhere) {
            unremoved.push_back("Skipped, not part of the installation: " + Quoted(path));
            filesFailed = true;
            return;
        }
        if (attempt >= retries) {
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
    r.scope = ScopeOf(installFolder, folders);
    r.ResolveRoots();
    const UninstallScope& scope = r.scope;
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
    r.ReleaseRoots();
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

    // The file type goes only while it still opens this installation's editor:
    // another program may have taken it over since.
    const std::string opener = FileTypeProgram(".mng");
    if (!opener.empty() && ComparablePath(opener) != ComparablePath(installFolder + kEditorFile)) {
        r.unremoved.push_back("File association kept, it opens another program: \"" + opener + "\"");
        r.typeFailed = true;
    } else if (opener.empty() || DeleteClassesKey(".mng")) {
        r.unremoved.push_back("Error removing file association");
        r.typeFailed = true;
    }
    ForgetInstallation(installFolder);
    groupDone(2, r.typeFailed);
    return r;
}
