// Windows looks for a DLL that is not one of its KnownDLLs in the program's own
// folder first. A program started from Downloads, or setup's uninstaller
// running as administrator from a folder others may write to, would run any DLL
// of a system name put beside it. Every program therefore imports only
// KnownDLLs (the build checks its import table: cmake/CheckImports.cmake) and
// loads anything else through these routines, from the system folder only.
#pragma once

#include <windows.h>

// Restricts every later LoadLibrary (and the DLLs those load) to the system
// folder. The first thing each program does.
void LoadLibrariesFromTheSystemFolderOnly();

// name (L"winmm.dll") from the system folder, or nullptr; loaded once, kept for
// the life of the program.
HMODULE SystemLibrary(const wchar_t* name);

// An export of a system library, nullptr when either is missing.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
    HMODULE module = SystemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
