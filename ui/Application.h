// The application object: title (the taskbar text), icon, minimise, terminate,
// and the one message loop, which also runs when a long action lets pending
// messages run.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace ui {

class Form;

class Application {
public:
    static Application& Get();

    void SetMainForm(Form* f) { main_ = f; }
    Form* MainForm() const { return main_; }
    void SetTitle(const std::string& title);
    const std::string& Title() const { return title_; }
    void SetIcon(HICON icon);
    HICON Icon() const { return icon_; }
    void Minimize();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Lets every pending message run, then returns.
    void ProcessMessages();
    // Waits for one message and handles it; false when the program is to end.
    bool HandleMessage();
    // The main loop; afterEach (when given) runs after each message it handles.
    int Run(const std::function<void()>& afterEach = nullptr);
    // Keyboard shortcuts of one window's commands, translated while the focus is
    // anywhere in that window.
    void SetAccelerators(HWND window, HACCEL table);
    // When the last key came to any window of this thread (GetTickCount);
    // 0 before the first.
    DWORD LastKeyTime() const { return lastKeyTime_; }

private:
    bool Dispatch(MSG& msg);
    // Ctrl+A (select all), Ctrl+Z (undo the box's typing), Ctrl+X, C and V in
    // an edit box; true when the key was handled.
    static bool TextBoxKey(const MSG& msg);
    HWND accelWindow_ = nullptr;
    HACCEL accel_ = nullptr;
    DWORD lastKeyTime_ = 0;

    Form* main_ = nullptr;
    std::string title_;
    HICON icon_ = nullptr;
    bool terminated_ = false;
    int exitCode_ = 0;
};

// A timer on the message loop of this thread.
class Timer {
public:
    Timer() = default;
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    void SetInterval(unsigned ms);
    unsigned Interval() const { return interval_; }
    void SetEnabled(bool on);
    bool Enabled() const { return id_ != 0; }
    std::function<void()> onTimer;

private:
    static void CALLBACK Proc(HWND, UINT, UINT_PTR id, DWORD);
    unsigned interval_ = 1000;
    UINT_PTR id_ = 0;
};

// Shows a pop-up menu of the given item texts at the cursor; returns the index
// chosen, or -1.
int ShowPopupMenu(HWND owner, const std::initializer_list<const char*>& items);

}  // namespace ui
