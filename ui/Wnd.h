// The base of every window we create or wrap.
//
// Lifetime rules:
// - A Wnd owns its HWND. Our own window classes find `this` through the
//   lpCreateParams of WM_NCCREATE and keep it in GWLP_USERDATA; standard controls
//   are subclassed with SetWindowSubclass and carry `this` as reference data.
// - The destructor first detaches (clears USERDATA or removes the subclass), then
//   destroys the window; WM_NCDESTROY nulls the handle.
// - Controls are members of their form; forms live in unique_ptr. A form is never
//   deleted from inside its own handler: post a message and delete it later.
// - No exception crosses a Win32 callback: WndProc catches everything.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

class Wnd {
public:
    Wnd() = default;
    virtual ~Wnd();
    Wnd(const Wnd&) = delete;
    Wnd& operator=(const Wnd&) = delete;

    HWND hwnd() const { return hwnd_; }
    // A number of the owner's choosing, as the button number of a menu's controls.
    int Number() const { return number_; }
    void SetNumber(int number) { number_ = number; }

    void Show(bool visible = true);
    bool Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }
    void SetBounds(int x, int y, int w, int h);
    void SetText(const std::string& text);
    std::string Text() const;
    void SetFocus() { if (hwnd_) ::SetFocus(hwnd_); }
    // The control id a parent and other programs find the window by.
    void SetId(int id) { if (hwnd_) SetWindowLongPtrA(hwnd_, GWLP_ID, id); }

protected:
    // Registers (once) a window class of ours whose procedure dispatches to
    // HandleMessage, and creates the window with `this` as creation data.
    bool CreateOwn(const char* className, DWORD exStyle, DWORD style, const std::string& title, int x, int y,
                   int w, int h, HWND parent, HICON icon = nullptr);
    // Creates a standard control and subclasses it.
    bool CreateControl(const char* className, DWORD exStyle, DWORD style, const std::string& text, int x, int y,
                       int w, int h, HWND parent, int id);
    // Messages of our own windows, and of subclassed controls (call
    // DefaultHandling for what is not handled).
    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DefaultHandling(UINT msg, WPARAM wp, LPARAM lp);

    HWND hwnd_ = nullptr;

private:
    static LRESULT CALLBACK OwnProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);

    bool subclassed_ = false;
    int number_ = 0;
    // Set while DefaultHandling should reach the original control procedure.
    UINT curMsg_ = 0;
};

}  // namespace ui
