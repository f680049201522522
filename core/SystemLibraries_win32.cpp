#include "SystemLibraries_win32.h"

#include <string>

namespace {

constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32 (Windows 8, or 7 with KB2533623)

}  // namespace

void LoadLibrariesFromTheSystemFolderOnly() {
    // Looked up rather than imported: the build targets Windows 7, whose
    // kernel32 has it only with the update.
    using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
    const auto set = reinterpret_cast<SetDefaultDirectories>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (set) set(kSearchSystem32);
    // Takes the current folder out of the search where the call above is missing.
    SetDllDirectoryW(L"");
}

HMODULE SystemLibrary(const wchar_t* name) {
    HMODULE module = LoadLibraryExW(name, nullptr, kSearchSystem32);
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // A system without the search flags: the full path in the system folder.
    wchar_t system[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH - 1) return nullptr;
    std::wstring path = std::wstring(system) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
