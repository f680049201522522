/*
 * Runs this thread's message loop for the ui layer. Every message that Run, HandleMessage or
 * ProcessMessages takes goes through Dispatch. Dispatch records key times and lets edit boxes, the
 * registered accelerator table and the dialog manager take a key before the normal translate and
 * dispatch. Application is one function-local static reached through Get. Its terminated_ flag and
 * a reposted WM_QUIT let nested loops, such as a modal form's or a long action's, unwind to the
 * main one. Each Timer is entered in a shared map under its thread timer id, so the single
 * callback can find the object it belongs to.
 */
#include "Application.h"

#include <map>

#include "Form.h"

namespace ui {

namespace {

// An edit box, or the edit part of a combo box.
bool IsTextBox(HWND window) {
    // Longer class names are cut to the buffer, which still holds "Edit" whole; the comparison
    // ignores case.
    char cls[16] = {};
    return window && GetClassNameA(window, cls, sizeof cls) && lstrcmpiA(cls, "Edit") == 0;
}

}  // namespace

bool Application::TextBoxKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !IsTextBox(msg.hwnd)) return false;
    // Only Ctrl without Alt counts, so Ctrl+Alt combinations go on to the window. The 0x8000 bit
    // means the key is down right now.
    if (!(GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return false;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (msg.wParam) {
    case 'A':
        // Ctrl+Shift+A is left to the window's own shortcuts; Z, X, C and V below do the same.
        if (shift) return false;
        // A start of 0 and an end of -1 select the whole text.
        SendMessageA(msg.hwnd, EM_SETSEL, 0, -1);
        return true;
    case 'Z':
        if (shift) return false;
        SendMessageA(msg.hwnd, WM_UNDO, 0, 0);
        return true;
    case 'X': case 'C': case 'V':
        // The box's own cut, copy and paste: on to it, past the window's shortcuts.
        if (shift) return false;
        // Dispatching here means the accelerator table in Dispatch never sees these keys.
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        return true;
    default:
        return false;
    }
}

Application& Application::Get() {
    static Application app;
    return app;
}

void Application::SetTitle(const std::string& title) {
    title_ = title;
    // The title is always stored, but it only reaches a main form whose window already exists.
    if (main_ && main_->hwnd()) main_->SetText(title);
}

void Application::SetIcon(HICON icon) {
    icon_ = icon;
    if (main_ && main_->hwnd()) {
        SendMessageA(main_->hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(main_->hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

void Application::Minimize() {
    if (main_ && main_->hwnd()) ShowWindow(main_->hwnd(), SW_MINIMIZE);
}

void Application::Terminate() {
    terminated_ = true;
    // terminated_ stops Run and the modal loops at their next check. The posted quit wakes a loop
    // that is waiting inside GetMessage.
    PostQuitMessage(exitCode_);
}

bool Application::Dispatch(MSG& msg) {
    // WM_QUIT is never dispatched; false tells the caller to stop its loop.
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return false;
    }
    // Key times are taken before any handling, so keys eaten by edit boxes or accelerators still
    // count.
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_CHAR) lastKeyTime_ = GetTickCount();
    // The top-level window of the message's target; null for thread messages, which then skip the
    // accelerator and dialog checks.
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    // In a text box the text keys act on the text, whatever the window's own
    // shortcuts for the same keys are.
    if (TextBoxKey(msg)) return true;
    // Accelerators apply only to messages whose top-level window is the one given to
    // SetAccelerators.
    if (accel_ && root == accelWindow_ && TranslateAcceleratorA(accelWindow_, accel_, &msg)) return true;
    // The dialog manager gives Tab order, Enter on the focused button and "&"
    // shortcuts to the buttons of our windows.
    if (root && (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)) {
        char cls[32] = {};
        GetClassNameA(root, cls, sizeof cls);
        // Only top-level windows of the HalvaneForm class go through IsDialogMessage; other
        // windows get plain dispatch.
        if (lstrcmpA(cls, "HalvaneForm") == 0 && IsDialogMessageA(root, &msg)) return true;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!Dispatch(msg)) {
            // Keep the quit for the main loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
    }
}

bool Application::HandleMessage() {
    MSG msg;
    const BOOL r = GetMessageA(&msg, nullptr, 0, 0);
    // GetMessage returns 0 for WM_QUIT and -1 on error; both end the program.
    if (r <= 0) {
        terminated_ = true;
        // Whoever runs the outer loop must see the quit too.
        PostQuitMessage(r == 0 ? static_cast<int>(msg.wParam) : 0);
        return false;
    }
    return Dispatch(msg);
}

void Application::SetAccelerators(HWND window, HACCEL table) {
    accelWindow_ = window;
    accel_ = table;
}

int Application::Run(const std::function<void()>& afterEach) {
    MSG msg;
    // Dispatch's result is ignored here, because a WM_QUIT makes GetMessage return 0 and ends the
    // loop anyway.
    while (!terminated_ && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        Dispatch(msg);
        if (afterEach) afterEach();
    }
    return exitCode_;
}

namespace {
// One map for every Timer, keyed by the ids that SetTimer hands out for timers without a window.
std::map<UINT_PTR, Timer*>& Timers() {
    static std::map<UINT_PTR, Timer*> timers;
    return timers;
}
}  // namespace

// Stopping the timer here removes its map entry, so Proc cannot reach a destroyed object.
Timer::~Timer() { SetEnabled(false); }

void Timer::SetInterval(unsigned ms) {
    interval_ = ms;
    // A running timer is restarted to take the new interval. A stopped one just keeps the value
    // for the next SetEnabled(true).
    if (id_) {
        SetEnabled(false);
        SetEnabled(true);
    }
}

void Timer::SetEnabled(bool on) {
    if (on && !id_) {
        // With no window, the system picks the id. A result of 0 means failure and leaves the
        // timer disabled.
        id_ = SetTimer(nullptr, 0, interval_, Proc);
        if (id_) Timers()[id_] = this;
    } else if (!on && id_) {
        KillTimer(nullptr, id_);
        Timers().erase(id_);
        id_ = 0;
    }
}

void CALLBACK Timer::Proc(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = Timers().find(id);
    // A WM_TIMER that arrives after KillTimer finds no entry and is ignored.
    if (it == Timers().end()) return;
    // Exceptions from the handler are swallowed, because they must not unwind through the system's
    // callback.
    try {
        if (it->second->onTimer) it->second->onTimer();
    } catch (...) {
    }
}

int ShowPopupMenu(HWND owner, const std::initializer_list<const char*>& items) {
    HMENU menu = CreatePopupMenu();
    // Item ids start at 1 because TPM_RETURNCMD returns 0 when nothing is chosen. The final chosen
    // - 1 then gives -1 for none and 0 for the first item.
    UINT id = 1;
    for (const char* item : items) AppendMenuA(menu, MF_STRING, id++, item);
    POINT pt;
    GetCursorPos(&pt);
    SetForegroundWindow(owner);
    int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, owner, nullptr);
    DestroyMenu(menu);
    return chosen - 1;
}

}  // namespace ui
