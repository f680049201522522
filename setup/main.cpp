// Halvane Software Setup: installs the menu editor with its help, sample menu and
// shortcuts; started with an argument, removes them again (ParseSetupCommand
// tells the switches, among them /S for an installation or removal without a
// window).
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <sddl.h>
#include <shellapi.h>
#include <ntsecapi.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "Application.h"
#include "SetupRules.h"
#include "SetupWizard.h"
#include "SharedRoutines.h"
#include "SystemLibraries_win32.h"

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

// The account this process runs as, in its text form ("S-1-5-21-..."); empty
// when the system cannot tell.
std::string UserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    std::string sid;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    char* text = nullptr;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        sid = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

// A new folder in the temporary folder (with a trailing backslash) under a name
// no one can guess, that only the user, the administrators and the system may
// write into, and no process of the user that runs with less than
// administrator rights. Empty when none could be made.
std::string MakePrivateFolder(const std::string& temp) {
    const std::string sid = UserSid();
    const std::string access = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)" + (sid.empty() ? "" : "(A;OICI;FA;;;" + sid + ")");
    // The high integrity label keeps out programs of the same user that run
    // without administrator rights; a system that refuses it gets the access
    // list alone.
    for (const std::string& sddl : {access + "S:(ML;OICI;NW;;;HI)", access}) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
            continue;
        SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
        std::string made;
        for (int attempt = 0; attempt < 8 && made.empty(); ++attempt) {
            unsigned char random[12] = {};
            if (!RtlGenRandom(random, sizeof random)) break;
            std::string name = "Halvane Uninstall ";
            for (unsigned char b : random) {
                const char* digits = "0123456789abcdef";
                name += digits[b >> 4];
                name += digits[b & 15];
            }
            const std::string folder = temp + name;
            if (CreateDirectoryA(folder.c_str(), &attributes)) made = folder + "\\";
            else if (GetLastError() != ERROR_ALREADY_EXISTS) break;
        }
        LocalFree(descriptor);
        if (!made.empty()) return made;
    }
    return {};
}

// A running program cannot delete its own file; the uninstaller therefore runs
// from a copy in a folder of its own in the temporary folder, which the
// installation folder's copy starts and leaves to. False when no copy could be
// started (it then runs in place and leaves itself and its folder behind,
// listed as not removed).
// A silent uninstall waits for the copy's result, which becomes status: the
// tool that started it (a deployment tool) waits for this process.
bool StartCopyInTemp(const SetupCommand& command, int& status) {
    char temp[MAX_PATH] = {};
    if (!GetTempPathA(MAX_PATH, temp)) return false;
    const std::string own = OwnPath();
    const std::string folder = own.substr(0, own.find_last_of('\\'));
    const std::string place = MakePrivateFolder(temp);
    if (place.empty()) return false;
    const std::string copy = place + "Halvane Uninstall.exe";
    auto giveUp = [&] {
        DeleteFileA(copy.c_str());
        RemoveDirectoryA(place.c_str());
        return false;
    };
    if (!CopyFileA(own.c_str(), copy.c_str(), TRUE)) return giveUp();
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // The copy reads the installation folder from a pipe whose reading end it
    // inherits (see SetupCommand): written whole before it starts.
    HANDLE folderRead = nullptr, folderWrite = nullptr;
    if (!CreatePipe(&folderRead, &folderWrite, &inherited, 0)) return giveUp();
    SetHandleInformation(folderWrite, HANDLE_FLAG_INHERIT, 0);
    DWORD written = 0;
    const bool told = WriteFile(folderWrite, folder.data(), static_cast<DWORD>(folder.size()), &written, nullptr) &&
                      written == folder.size();
    CloseHandle(folderWrite);
    if (!told) {
        CloseHandle(folderRead);
        return giveUp();
    }
    std::string line = "\"" + copy + "\" \"" + command.mode + "\" /F=" +
                       std::to_string(reinterpret_cast<uintptr_t>(folderRead));
    // The copy tells its result through a pipe whose writing end it inherits.
    HANDLE resultRead = nullptr, resultWrite = nullptr;
    if (command.silent) {
        if (!CreatePipe(&resultRead, &resultWrite, &inherited, 0)) {
            CloseHandle(folderRead);
            return giveUp();
        }
        SetHandleInformation(resultRead, HANDLE_FLAG_INHERIT, 0);
        line += " /S /R=" + std::to_string(reinterpret_cast<uintptr_t>(resultWrite));
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The copy works from its own folder: a process started from a command prompt
    // in the installation folder would otherwise hand that folder on as the
    // copy's current folder, which Windows then refuses to remove.
    const bool started =
        CreateProcessA(copy.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, place.c_str(), &si, &pi);
    CloseHandle(folderRead);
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

// The installation folder the program that started this copy wrote into the
// pipe handle names; empty when handle is no pipe or holds no folder.
std::string FolderFromStarter(unsigned long handle) {
    const auto pipe = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle));
    // A number that names some other handle of this process is not read from.
    if (GetFileType(pipe) != FILE_TYPE_PIPE) return {};
    std::string folder;
    char buffer[512];
    DWORD read = 0;
    while (folder.size() < 4096 && ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
        folder.append(buffer, read);
    CloseHandle(pipe);
    return folder.size() < 4096 ? folder : std::string();
}

// The copy and its folder go once it has ended.
void DeleteSelfLater() {
    const std::string own = OwnPath();
    const std::string place = own.substr(0, own.find_last_of('\\'));
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string shell = std::string(system) + "\\cmd.exe";
    std::string line = "\"" + shell + "\" /C ping -n 3 127.0.0.1 >NUL & del /F /Q \"" + own + "\" & rmdir \"" + place + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    // Run from the system folder, so that the copy's folder is nobody's current folder.
    if (CreateProcessA(shell.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, system, &si,
                       &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        MoveFileExA(own.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        MoveFileExA(place.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The uninstaller's copy runs as administrator from a temporary folder.
    LoadLibrariesFromTheSystemFolderOnly();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    ui::Application& app = ui::Application::Get();
    app.SetTitle(kTitle);
    SetAppTitle(kTitle);
    app.SetIcon(LoadIconA(instance, "MAINICON"));
    SetupCommand command = ParseSetupCommand(Arguments());
    if (command.folderHandle) {
        command.installed = FolderFromStarter(command.folderHandle);
        if (command.installed.empty()) return 1;
    }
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
