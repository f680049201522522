#include "TestRun.h"

#include <algorithm>
#include <vector>

#include "FileSys.h"
#include "MenuFile.h"
#include "Package.h"
#include "SharedRoutines.h"

namespace {

constexpr char kPlayerName[] = "Autorun.exe";

// A folder of its own for each run: the process id and a count keep two editors,
// and two runs of one editor, apart.
std::string NewRunFolder() {
    char temp[MAX_PATH] = {};
    const DWORD n = GetTempPathA(MAX_PATH, temp);
    if (n == 0 || n >= MAX_PATH) return {};
    static unsigned count = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = std::string(temp) + "Halvane Test Menu " + std::to_string(GetCurrentProcessId()) +
                                   "-" + std::to_string(++count) + "\\";
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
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

TestRun::~TestRun() { End(); }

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

void TestRun::End() {
    if (process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        if (HWND menu = MenuWindowOf(process_.dwProcessId)) PostMessageA(menu, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 3000) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 3000);
        }
    }
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!Running()) break;
        Sleep(100);
    }
    // The system may hold the player's file a moment after the process ended.
    for (int attempt = 0; attempt < 20 && Pending(); ++attempt) {
        if (RemoveFiles()) break;
        Sleep(100);
    }
}

bool TestRun::RemoveFiles() {
    if (folder_.empty()) return true;
    bool removed = true;
    for (const std::string& name : fs::ListFiles(folder_, "*"))
        if (!fs::RemoveFile(folder_ + name)) removed = false;
    if (!removed || !fs::RemoveFolder(folder_)) return false;
    folder_.clear();
    return true;
}
