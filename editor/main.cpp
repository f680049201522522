// Halvane Menu Editor: designs menus, saves them as .mng files and packs them
// behind the player as autorun applications.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <exception>

#include "Application.h"
#include "EditorWindow.h"
#include "SharedRoutines.h"
#include "SystemLibraries_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    LoadLibrariesFromTheSystemFolderOnly();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    // OLE, for the files dragged onto the window from Explorer.
    OleInitialize(nullptr);
    ui::Application& app = ui::Application::Get();
    app.SetTitle("Halvane Menu Editor");
    SetAppTitle("Halvane Menu Editor");
    app.SetIcon(LoadIconA(instance, "MAINICON"));
    EditorWindow form;
    app.SetMainForm(&form);
    try {
        if (!form.Start(EditorCommandLineFile())) return 1;
    } catch (const std::exception& e) {
        ShowMessageDialog(e.what(), mtError, mbOKOnly, 0, -1, "Halvane Menu Editor");
        return 1;
    }
    return app.Run([&form] { form.AfterTopLevelMessage(); });
}
