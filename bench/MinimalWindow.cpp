// The smallest Win32 program that shows a window: one class, one 400 x 300 popup
// in the middle of the screen, painted in one colour. The player's start is
// measured against it (bench_player).
#include <windows.h>

namespace {

constexpr COLORREF kColour = RGB(0x20, 0x30, 0x60);
constexpr int kW = 400, kH = 300;

LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH b = CreateSolidBrush(kColour);
        FillRect(dc, &ps.rcPaint, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(h, msg, wp, lp);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "MinimalWindow";
    if (!RegisterClassA(&wc)) return 1;
    HWND win = CreateWindowExA(0, wc.lpszClassName, "Minimal", WS_POPUP, (GetSystemMetrics(SM_CXSCREEN) - kW) / 2,
                               (GetSystemMetrics(SM_CYSCREEN) - kH) / 2, kW, kH, nullptr, nullptr, instance, nullptr);
    if (!win) return 1;
    ShowWindow(win, SW_SHOW);
    UpdateWindow(win);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return 0;
}
