// Halvane, the menu player: shows the menus packed onto its own executable.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <exception>

#include "Application.h"
#include "SharedRoutines.h"
#include "SystemLibraries_win32.h"
#include "MenuWindow.h"
#include "LauncherHost.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // This runs before any of the calls below load further libraries.
    LoadLibrariesFromTheSystemFolderOnly();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ui::Application& app = ui::Application::Get();
    app.SetTitle("Halvane");
    MenuWindow form;
    PlayerLauncher launcher(form);
    try {
        // A Start that returns false ends the program with code 1 before any message loop runs.
        if (!form.Start()) return 1;
    } catch (const std::exception& e) {
        // An exception thrown while starting is shown in an error box and also ends with code 1.
        ShowMessageDialog(e.what(), mtError, mbOKOnly, 0, -1, "Halvane");
        return 1;
    }
    // Otherwise the exit code is what the application's message loop returns.
    return app.Run();
}
