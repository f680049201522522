#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "SharedRoutines.h"

namespace routines_platform {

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
    if (r.defaultIndex >= 0 && r.defaultIndex < count) flags |= kDefault[r.defaultIndex];

    std::string caption = r.caption;
    if (caption.empty()) {
        static const char* kNames[] = {"Warning", "Error", "Information", "Confirm"};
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
    if (SUCCEEDED(co)) CoUninitialize();
    return ok;
}

bool ReadVersion(const std::string& exePath, int v[4]) {
    DWORD dummy = 0;
    DWORD size = GetFileVersionInfoSizeA(exePath.c_str(), &dummy);
    if (size == 0) return false;
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(exePath.c_str(), 0, size, data.data())) return false;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &len) || !info ||
        len < sizeof(VS_FIXEDFILEINFO))
        return false;
    v[0] = HIWORD(info->dwFileVersionMS);
    v[1] = LOWORD(info->dwFileVersionMS);
    v[2] = HIWORD(info->dwFileVersionLS);
    v[3] = LOWORD(info->dwFileVersionLS);
    return true;
}

void TraceOut(const std::string& line) { OutputDebugStringA(line.c_str()); }

}  // namespace routines_platform
