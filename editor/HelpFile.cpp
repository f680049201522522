#include "HelpFile.h"

#include <windows.h>

#include "FileSys.h"
#include "SharedRoutines.h"
#include "SystemLibraries_win32.h"

void OpenHelpTopic(const std::string& helpFile, const std::string& topic) {
    if (!fs::FileExists(helpFile)) {
        ShowAppMessage("The help file could not be found:\r\r" + helpFile, mtInformation, mbOKOnly);
        return;
    }
    // The viewer is loaded when it is first needed, as a system without it must
    // still run the editor.
    using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    static HMODULE viewer = SystemLibrary(L"hhctrl.ocx");
    auto show = viewer ? reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(viewer, "HtmlHelpA")))
                       : nullptr;
    constexpr UINT kDisplayTopic = 0;
    const std::string target = helpFile + topic;
    if (!show || !show(GetDesktopWindow(), target.c_str(), kDisplayTopic, 0))
        ShowAppMessage("The help viewer could not show:\r\r" + target, mtInformation, mbOKOnly);
}
