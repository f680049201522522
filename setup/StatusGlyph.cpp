/*
 * Draws one status mark. When the Wingdings font exists the static control shows its text
 * unchanged. Otherwise WM_SETTEXT forces a repaint and WM_PAINT is taken over to draw a tick or a
 * cross with lines. WingdingsInstalled asks the system once and keeps the answer for every later
 * message.
 */
#include "StatusGlyph.h"

#include <algorithm>
#include <string>

namespace {

bool WingdingsInstalled() {
    // The lambda runs once per process, so fonts installed while the program runs do not change
    // the answer.
    static const bool installed = [] {
        HDC dc = GetDC(nullptr);
        LOGFONTA want{};
        want.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(want.lfFaceName, "Wingdings", LF_FACESIZE);
        bool found = false;
        EnumFontFamiliesExA(
            dc, &want, [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM p) -> int {
                *reinterpret_cast<bool*>(p) = true;
                return 0;
            },
            reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, dc);
        return found;
    }();
    return installed;
}

}  // namespace

LRESULT StatusGlyph::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (WingdingsInstalled()) return ui::StaticText::HandleMessage(msg, wp, lp);
    if (msg == WM_SETTEXT) {
        // The system's static control paints a new text at once; paint ours over it.
        const LRESULT r = ui::StaticText::HandleMessage(msg, wp, lp);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return r;
    }
    if (msg != WM_PAINT) return ui::StaticText::HandleMessage(msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT r{};
    GetClientRect(hwnd_, &r);
    // A negative BackgroundColor or TextColor means no colour was set, so the button-face colour
    // and blue are used instead.
    const COLORREF back = BackgroundColor >= 0 ? static_cast<COLORREF>(BackgroundColor) : GetSysColor(COLOR_BTNFACE);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    const std::string text = Text();
    if (!text.empty()) {
        // The mark fills a square 6 pixels smaller than the shorter side, 3 pixels in from the
        // left and centred in height. A 20 by 16 client area gives s = 10, x = 3 and y = 3, so the
        // tick runs through (3,8), (6,11) and (13,5).
        const int s = std::min(r.right, r.bottom) - 6, x = 3, y = (r.bottom - s) / 2;
        HPEN pen = CreatePen(PS_SOLID, 3, TextColor >= 0 ? static_cast<COLORREF>(TextColor) : RGB(0, 0, 255));
        HGDIOBJ old = SelectObject(dc, pen);
        // Only the 252 character gives a tick; any other non-empty text gives a cross.
        if (static_cast<unsigned char>(text[0]) == 252) {
            const POINT tick[3] = {{x, y + s / 2}, {x + s / 3, y + s - 2}, {x + s, y + 2}};
            Polyline(dc, tick, 3);
        } else {
            MoveToEx(dc, x + 2, y + 2, nullptr);
            LineTo(dc, x + s - 2, y + s - 2);
            MoveToEx(dc, x + s - 2, y + 2, nullptr);
            LineTo(dc, x + 2, y + s - 2);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    EndPaint(hwnd_, &ps);
    return 0;
}
