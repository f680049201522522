/*
 * Windows versions of the shared platform routines. The message box takes its icon, button set,
 * default button and caption from a MessageRequest and maps the answer back to the mr values. The
 * folder picker starts from the drives list, and the version reader takes the fixed file version
 * from an executable's resources without running its code. Trace lines go to the debugger.
 */
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "SharedRoutines.h"

namespace routines_platform {

// Any button combination other than the three recognised sets, such as OK alone or Yes with OK,
// shows a single OK button.
int ShowDialog(const MessageRequest& r) {
    UINT flags = MB_SETFOREGROUND;
    switch (r.dlgType) {
    case mtWarning: flags |= MB_ICONWARNING; break;
    case mtError: flags |= MB_ICONERROR; break;
    case mtInformation: flags |= MB_ICONINFORMATION; break;
    case mtConfirmation: flags |= MB_ICONQUESTION; break;
    default: break;
    }
    // The system box knows these sets; buttons appear in the order Yes, No, OK,
    // Cancel, which is also the order the default index counts in.
    int count = 1;
    const int set = r.buttons & (mbYes | mbNo | mbOK | mbCancel);
    if (set == (mbYes | mbNo | mbCancel)) flags |= MB_YESNOCANCEL, count = 3;
    else if (set == (mbYes | mbNo)) flags |= MB_YESNO, count = 2;
    else if (set == (mbOK | mbCancel)) flags |= MB_OKCANCEL, count = 2;
    else flags |= MB_OK;
    static const UINT kDefault[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};
    // An index outside the shown buttons is ignored; with Yes, No and Cancel, an index of 2 makes
    // Cancel the default.
    if (r.defaultIndex >= 0 && r.defaultIndex < count) flags |= kDefault[r.defaultIndex];

    std::string caption = r.caption;
    if (caption.empty()) {
        static const char* kNames[] = {"Warning", "Error", "Information", "Confirm"};
        // An empty caption takes the type's name, so dlgType 1 gives Error; a type outside 0..3
        // leaves the caption empty.
        caption = (r.dlgType >= 0 && r.dlgType <= 3) ? kNames[r.dlgType] : "";
    }
    HWND owner = GetActiveWindow();
    if (!owner) flags |= MB_TASKMODAL;
    int res = MessageBoxA(owner, r.text.c_str(), caption.c_str(), flags);
    switch (res) {
    case IDOK: return mrOk;
    case IDCANCEL: return mrCancel;
    case IDYES: return mrYes;
    case IDNO: return mrNo;
    default: return mrNone;
    }
}

// Once the dialog is up, selects the path passed as lParam, which SelectFolder sets only when
// folder is not empty.
static int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
    if (msg == BFFM_INITIALIZED && data)
        SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

bool SelectFolder(void* owner, const std::string& title, std::string& folder) {
    HRESULT co = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    LPITEMIDLIST root = nullptr;
    SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &root);
    BROWSEINFOA bi{};
    bi.hwndOwner = owner ? static_cast<HWND>(owner) : GetActiveWindow();
    bi.pidlRoot = root;
    bi.lpszTitle = title.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = BrowseCallback;
    // The pointer into folder stays valid because folder is assigned only after the dialog has
    // returned.
    bi.lParam = folder.empty() ? 0 : reinterpret_cast<LPARAM>(folder.c_str());
    LPITEMIDLIST chosen = SHBrowseForFolderA(&bi);
    bool ok = false;
    if (chosen) {
        char path[MAX_PATH];
        if (SHGetPathFromIDListA(chosen, path)) {
            folder = path;
            ok = true;
        }
        CoTaskMemFree(chosen);
    }
    if (root) CoTaskMemFree(root);
    // COM is released only when this call's initialisation succeeded.
    if (SUCCEEDED(co)) CoUninitialize();
    return ok;
}

// Read from the file's resources as data, not through GetFileVersionInfo: that
// would import version.dll, which is no KnownDLL (see SystemLibraries_win32.h).
bool ReadVersion(const std::string& exePath, int v[4]) {
    HMODULE image = LoadLibraryExA(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!image) return false;
    bool found = false;
    HRSRC r = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));  // VS_VERSION_INFO, RT_VERSION
    HGLOBAL g = r ? LoadResource(image, r) : nullptr;
    const auto* data = static_cast<const BYTE*>(g ? LockResource(g) : nullptr);
    const DWORD size = r ? SizeofResource(image, r) : 0;
    // VS_VERSIONINFO: three WORDs, the key "VS_VERSION_INFO" in UTF-16 with its
    // terminator, padding to 32 bits, then VS_FIXEDFILEINFO.
    constexpr DWORD kFixedAt = (6 + 32 + 3) & ~3u;
    // 6 header bytes plus 32 for the sixteen UTF-16 characters, rounded to a multiple of four,
    // gives 40.
    if (data && size >= kFixedAt + sizeof(VS_FIXEDFILEINFO)) {
        VS_FIXEDFILEINFO info{};
        CopyMemory(&info, data + kFixedAt, sizeof info);
        if (info.dwSignature == 0xFEEF04BD) {
            v[0] = HIWORD(info.dwFileVersionMS);
            v[1] = LOWORD(info.dwFileVersionMS);
            v[2] = HIWORD(info.dwFileVersionLS);
            v[3] = LOWORD(info.dwFileVersionLS);
            found = true;
        }
    }
    FreeLibrary(image);
    return found;
}

void TraceOut(const std::string& line) { OutputDebugStringA(line.c_str()); }

}  // namespace routines_platform
