/*
 * Wraps a Win32 window handle in an object and routes its messages to the virtual HandleMessage.
 * Windows of the program's own classes reach the object through OwnProc, which picks up `this` at
 * WM_NCCREATE, and standard controls reach it through SubclassProc. Both paths go through
 * Dispatch, and DefaultHandling picks the default procedure that matches how the window was
 * attached.
 */
#include "Wnd.h"

#include <commctrl.h>

#include <cstdlib>
#include <exception>

#include "SharedRoutines.h"

namespace ui {

Wnd::~Wnd() {
    if (!hwnd_) return;
    // Detaching first keeps the messages DestroyWindow sends from reaching this object while it is
    // being destroyed.
    if (subclassed_) RemoveWindowSubclass(hwnd_, SubclassProc, 1);
    else SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    HWND h = hwnd_;
    hwnd_ = nullptr;
    DestroyWindow(h);
}

void Wnd::Show(bool visible) {
    if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

void Wnd::SetBounds(int x, int y, int w, int h) {
    if (hwnd_) SetWindowPos(hwnd_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Wnd::SetText(const std::string& text) {
    if (hwnd_) SetWindowTextA(hwnd_, text.c_str());
}

std::string Wnd::Text() const {
    if (!hwnd_) return {};
    int n = GetWindowTextLengthA(hwnd_);
    // Room for the terminating null: for "Hi", n is 2, the buffer holds 3 and the resize trims it
    // back to 2 characters.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(hwnd_, &s[0], n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

bool Wnd::CreateOwn(const char* className, DWORD exStyle, DWORD style, const std::string& title, int x, int y,
                    int w, int h, HWND parent, HICON icon) {
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    // A class name is registered only on its first use in the process, so later calls with the
    // same name ignore their icon.
    if (!GetClassInfoExA(inst, className, &wc)) {
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = OwnProc;
        wc.hInstance = inst;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hIcon = icon;
        wc.hIconSm = icon;
        wc.lpszClassName = className;
        RegisterClassExA(&wc);
    }
    CreateWindowExA(exStyle, className, title.c_str(), style, x, y, w, h, parent, nullptr, inst, this);
    // OwnProc sets hwnd_ at WM_NCCREATE and clears it at WM_NCDESTROY, so this is false if
    // creation failed.
    return hwnd_ != nullptr;
}

bool Wnd::CreateControl(const char* className, DWORD exStyle, DWORD style, const std::string& text, int x, int y,
                        int w, int h, HWND parent, int id) {
    hwnd_ = CreateWindowExA(exStyle, className, text.c_str(), style, x, y, w, h, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_) return false;
    // If subclassing fails the control still counts as created, but its messages never reach
    // HandleMessage.
    subclassed_ = SetWindowSubclass(hwnd_, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
    return true;
}

LRESULT Wnd::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return DefaultHandling(msg, wp, lp); }

LRESULT Wnd::DefaultHandling(UINT msg, WPARAM wp, LPARAM lp) {
    if (subclassed_) return DefSubclassProc(hwnd_, msg, wp, lp);
    return DefWindowProcA(hwnd_, msg, wp, lp);
}

LRESULT Wnd::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return HandleMessage(msg, wp, lp);
    } catch (const std::exception& e) {
        DebugTrace(std::string("unhandled error in a window: ") + e.what(), 0);
    } catch (...) {
        DebugTrace("unhandled error in a window", 0);
    }
    return 0;
}

LRESULT CALLBACK Wnd::OwnProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Wnd* self = reinterpret_cast<Wnd*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        self = static_cast<Wnd*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
        self->hwnd_ = h;
        SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Messages before WM_NCCREATE, or after USERDATA is cleared, have no object and get default
    // handling.
    if (!self) return DefWindowProcA(h, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        LRESULT r = self->Dispatch(msg, wp, lp);
        SetWindowLongPtrA(h, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return r;
    }
    return self->Dispatch(msg, wp, lp);
}

LRESULT CALLBACK Wnd::SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    Wnd* self = reinterpret_cast<Wnd*>(ref);
    if (msg == WM_NCDESTROY) {
        // Unlike OwnProc, this path does not pass WM_NCDESTROY to HandleMessage.
        RemoveWindowSubclass(h, SubclassProc, 1);
        self->hwnd_ = nullptr;
        self->subclassed_ = false;
        return DefSubclassProc(h, msg, wp, lp);
    }
    return self->Dispatch(msg, wp, lp);
}

}  // namespace ui
