#include "TestRun.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "FileSys.h"
#include "MenuFile.h"
#include "Package.h"
#include "SharedRoutines.h"

namespace {

constexpr char kPlayerName[] = "Autorun.exe";
constexpr char kRunFolderPrefix[] = "Halvane Test Menu ";
// How long a player asked to close has before it is ended.
constexpr DWORD kCloseWaitMs = 3000;

std::string TempFolder() {
    char temp[MAX_PATH] = {};
    const DWORD n = GetTempPathA(MAX_PATH, temp);
    return n == 0 || n >= MAX_PATH ? std::string() : std::string(temp, n);
}

// A folder of its own for each run: the process id and a count keep two editors,
// and two runs of one editor, apart.
std::string NewRunFolder() {
    const std::string temp = TempFolder();
    if (temp.empty()) return {};
    static unsigned count = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = temp + kRunFolderPrefix + std::to_string(GetCurrentProcessId()) + "-" +
                                   std::to_string(++count) + "\\";
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

// Removes a run's folder (ending with a backslash) and what is in it; true when
// it is gone. The player goes first: while it still runs, nothing is touched.
bool RemoveRunFolder(const std::string& folder) {
    if (folder.empty()) return true;
    const std::string player = folder + kPlayerName;
    if (!fs::RemoveFile(player) && fs::FileExists(player)) return false;
    bool removed = true;
    for (const std::string& name : fs::ListFiles(folder, "*"))
        if (!fs::RemoveFile(folder + name)) removed = false;
    return removed && fs::RemoveFolder(folder);
}

// Waits for a player asked to close (ending it when it does not, or at once),
// then removes its run's folder once the system lets go of its file. On the
// thread of an ending run, or the window's at the end of the session.
void EndPlayer(HANDLE process, const std::string& folder, DWORD closeWaitMs) noexcept {
    try {
        if (process) {
            if (WaitForSingleObject(process, closeWaitMs) == WAIT_TIMEOUT) {
                TerminateProcess(process, 1);
                WaitForSingleObject(process, kCloseWaitMs);
            }
            CloseHandle(process);
        }
        for (int attempt = 0; attempt < 20 && !RemoveRunFolder(folder); ++attempt) Sleep(100);
    } catch (...) {
        // What is left goes when the next editor starts.
    }
}

// Whether the process of this number runs. One this user may not look into
// counts as running.
bool ProcessRuns(DWORD id) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool runs = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return runs;
}

struct WindowSearch {
    DWORD process;
    HWND found;
};

// The player's menu: its visible top-level window that no other window owns.
HWND MenuWindowOf(DWORD process) {
    WindowSearch search{process, nullptr};
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<WindowSearch*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(h, &owner);
            if (owner != s->process || !IsWindowVisible(h) || GetWindow(h, GW_OWNER)) return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

TestRun::~TestRun() {
    End();
    for (std::thread& t : enders_)
        if (t.joinable()) t.join();
}

bool TestRun::Start(const MenuDocument& doc, const std::string& fileName, const std::string& menuFolder) {
    if (Running()) return true;
    End();
    folder_ = NewRunFolder();
    if (folder_.empty()) {
        ShowAppMessage("The menu cannot be tested: no folder for the test could be made in the temporary folder. " +
                           fs::LastErrorText(),
                       mtError, mbOKOnly);
        return false;
    }
    auto fail = [this] {
        CloseMenuFile();
        RemoveFiles();
        return false;
    };
    // Saved as the file it will be on the disc, reports included.
    if (!SaveMenuDocument(doc, fileName, folder_, false, true)) return fail();
    // The open document first, as the default menu; then the folder's other menus,
    // which its buttons may name.
    std::vector<std::string> others = fs::ListFiles(menuFolder, "*.mng");
    std::sort(others.begin(), others.end(),
              [](const std::string& a, const std::string& b) { return LowerName(a) < LowerName(b); });
    ClearPackageFiles();
    size_t count = 0;
    PackageFiles[count++] = folder_ + fileName;
    for (const std::string& name : others) {
        if (count >= static_cast<size_t>(kMaxPackageFiles)) break;
        if (LowerName(name) != LowerName(fileName)) PackageFiles[count++] = menuFolder + name;
    }
    FileError = 0;
    const bool written = WritePackage(folder_, kPlayerName, fs::ProgramPath());
    CloseMenuFile();
    ClearPackageFiles();
    if (!written) return fail();

    // The folder is named with a final "." so that a drive's root ("C:\") needs no
    // backslash before the closing quote.
    const std::string player = folder_ + kPlayerName;
    std::string command = "\"" + player + "\" /disc \"" + menuFolder + ".\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(player.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, menuFolder.c_str(),
                        &startup, &process_)) {
        const std::string reason = fs::LastErrorText();
        process_ = {};
        ShowAppMessage("The player could not be started for the test: " + reason, mtError, mbOKOnly);
        return fail();
    }
    return true;
}

bool TestRun::Running() {
    if (process_.hProcess) {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) return true;
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        process_ = {};
    }
    if (Pending()) RemoveFiles();
    return false;
}

void TestRun::BringToFront() const {
    if (!process_.hProcess) return;
    HWND menu = MenuWindowOf(process_.dwProcessId);
    if (!menu) return;
    if (IsIconic(menu)) ShowWindow(menu, SW_RESTORE);
    // A message box of the player goes in front of its menu.
    HWND shown = GetLastActivePopup(menu);
    SetForegroundWindow(shown ? shown : menu);
}

void TestRun::End(bool atSessionEnd) {
    HANDLE process = process_.hProcess;
    if (process_.hThread) CloseHandle(process_.hThread);
    if (process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        if (atSessionEnd) TerminateProcess(process, 1);
        else if (HWND menu = MenuWindowOf(process_.dwProcessId)) PostMessageA(menu, WM_CLOSE, 0, 0);
    }
    process_ = {};
    const std::string folder = folder_;
    folder_.clear();
    if (!process && folder.empty()) return;
    if (atSessionEnd) {
        EndPlayer(process, folder, 0);
        return;
    }
    try {
        enders_.emplace_back([process, folder] { EndPlayer(process, folder, kCloseWaitMs); });
    } catch (...) {
        // No thread for it: the player is ended now, its folder goes when the next
        // editor starts.
        if (process) {
            TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }
}

bool TestRun::RemoveFiles() {
    if (!RemoveRunFolder(folder_)) return false;
    folder_.clear();
    return true;
}

void TestRun::RemoveLeftOverFolders() {
    const std::string temp = TempFolder();
    if (temp.empty()) return;
    WIN32_FIND_DATAA found{};
    HANDLE h = FindFirstFileA((temp + kRunFolderPrefix + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> stale;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        // "<process id>-<count>"
        const char* number = found.cFileName + sizeof kRunFolderPrefix - 1;
        char* end = nullptr;
        const unsigned long id = std::strtoul(number, &end, 10);
        if (end == number || *end != '-') continue;
        // This editor has made no run yet: a folder of its number is an earlier
        // process's.
        if (id == GetCurrentProcessId() || !ProcessRuns(static_cast<DWORD>(id)))
            stale.push_back(temp + found.cFileName + "\\");
    } while (FindNextFileA(h, &found));
    FindClose(h);
    for (const std::string& folder : stale) RemoveRunFolder(folder);
}
