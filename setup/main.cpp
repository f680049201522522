// Halvane Software Setup: installs the menu editor with its help, sample menu and
// shortcuts; started with an argument, removes them again (ParseSetupCommand
// tells the switches, among them /S for an installation or removal without a
// window).
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "Application.h"
#include "SetupRules.h"
#include "SetupWizard.h"
#include "SharedRoutines.h"

namespace {

constexpr const char* kTitle = "Halvane Software Setup";

std::vector<std::string> Arguments() {
    std::vector<std::string> out;
    int n = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
    for (int i = 1; wide && i < n; ++i) {
        const int size = WideCharToMultiByte(CP_ACP, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string s(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_ACP, 0, wide[i], -1, s.data(), size, nullptr, nullptr);
        out.push_back(s);
    }
    if (wide) LocalFree(wide);
    return out;
}

std::string OwnPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// A running program cannot delete its own file; the uninstaller therefore runs
// from a copy in the temporary folder, which the installation folder's copy
// starts and leaves to. False when no copy could be started (it then runs in
// place and leaves itself and its folder behind, listed as not removed).
// A silent uninstall waits for the copy's result, which becomes status: the
// tool that started it (a deployment tool) waits for this process.
bool StartCopyInTemp(const SetupCommand& command, int& status) {
    char temp[MAX_PATH] = {};
    if (!GetTempPathA(MAX_PATH, temp)) return false;
    const std::string own = OwnPath();
    const std::string folder = own.substr(0, own.find_last_of('\\'));
    const std::string copy = std::string(temp) + "Halvane Uninstall " + std::to_string(GetCurrentProcessId()) + ".exe";
    auto giveUp = [&] {
        DeleteFileA(copy.c_str());
        return false;
    };
    if (!CopyFileA(own.c_str(), copy.c_str(), FALSE)) return false;
    std::string line = "\"" + copy + "\" \"" + command.mode + "\" \"" + folder + "\"";
    // The copy tells its result through a pipe whose writing end it inherits.
    HANDLE resultRead = nullptr, resultWrite = nullptr;
    if (command.silent) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        if (!CreatePipe(&resultRead, &resultWrite, &inherited, 0)) return giveUp();
        SetHandleInformation(resultRead, HANDLE_FLAG_INHERIT, 0);
        line += " /S /R=" + std::to_string(reinterpret_cast<uintptr_t>(resultWrite));
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The copy works from its own folder: a process started from a command prompt
    // in the installation folder would otherwise hand that folder on as the
    // copy's current folder, which Windows then refuses to remove.
    const bool started = CreateProcessA(copy.c_str(), line.data(), nullptr, nullptr, command.silent ? TRUE : FALSE, 0,
                                        nullptr, temp, &si, &pi);
    if (resultWrite) CloseHandle(resultWrite);
    if (!started) {
        if (resultRead) CloseHandle(resultRead);
        return giveUp();
    }
    CloseHandle(pi.hThread);
    status = 0;
    if (command.silent) {
        DWORD result = 1, read = 0;
        if (!ReadFile(resultRead, &result, sizeof result, &read, nullptr) || read != sizeof result) {
            // The copy ended without a word: its exit status says how it went.
            WaitForSingleObject(pi.hProcess, INFINITE);
            if (!GetExitCodeProcess(pi.hProcess, &result)) result = 1;
        }
        CloseHandle(resultRead);
        status = static_cast<int>(result);
    }
    CloseHandle(pi.hProcess);
    return true;
}

// The copy in the temporary folder goes once it has ended.
void DeleteSelfLater() {
    const std::string own = OwnPath();
    char cmd[MAX_PATH] = {};
    GetSystemDirectoryA(cmd, MAX_PATH);
    const std::string shell = std::string(cmd) + "\\cmd.exe";
    std::string line = "\"" + shell + "\" /C ping -n 3 127.0.0.1 >NUL & del /F /Q \"" + own + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(shell.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                       &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        MoveFileExA(own.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    ui::Application& app = ui::Application::Get();
    app.SetTitle(kTitle);
    SetAppTitle(kTitle);
    app.SetIcon(LoadIconA(instance, "MAINICON"));
    const SetupCommand command = ParseSetupCommand(Arguments());
    int status = 0;
    if (command.Uninstall() && command.installed.empty() && StartCopyInTemp(command, status)) return status;

    SetupWizard wizard;
    if (!command.installed.empty()) {
        // However the copy was started, no folder of the installation stays
        // held as its current folder.
        const std::string own = OwnPath();
        SetCurrentDirectoryA(own.substr(0, own.find_last_of('\\') + 1).c_str());
        if (command.resultHandle) {
            const auto pipe = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(command.resultHandle));
            wizard.DeferLauncher("Halvane Software Setup.exe", [pipe](bool succeeded) {
                const DWORD result = succeeded ? 0 : 1;
                DWORD written = 0;
                WriteFile(pipe, &result, sizeof result, &written, nullptr);
                CloseHandle(pipe);
            });
        }
    }
    app.SetMainForm(&wizard);
    int result = 1;
    try {
        if (wizard.Open(command)) result = command.silent ? wizard.RunSilently() : app.Run();
    } catch (const std::exception& e) {
        if (!command.silent) ShowMessageDialog(e.what(), mtError, mbOKOnly, 0, -1, kTitle);
    }
    if (wizard.Relocated()) DeleteSelfLater();
    return result;
}
