// Drives the real player from outside, as a user would: builds an autorun disc from
// the player executable and menus made in code, starts it as its own process, finds
// its windows, sends it mouse and keyboard input and reads what the screen shows.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "MenuDocument.h"

namespace player_driver {

// Button pictures are solid colours, one per state, so a single screen pixel tells
// which state a button shows.
constexpr uint32_t kNormal = 0x00A03020, kHighlight = 0x0020C040, kPressed = 0x002040C0;
constexpr uint32_t kBackground = 0x00203060;

PixelImage Solid(int w, int h, uint32_t pixel);
// A 100 x 30 button with the description "About " + caption.
MenuButtonData MakeButton(const std::string& caption, const std::string& command, int top);
// A menu of w x h with a solid background, a text area at 140, 40 and a glyph.
MenuDocument MakeMenu(const std::string& title, int w, int h, int position, int animation);

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

// Writes each menu to folder as name, then packs them, first one the default, behind
// a copy of the player built beside the tests as folder + exeName.
bool BuildDisc(const std::string& folder, const std::vector<std::pair<std::string, MenuDocument>>& menus,
               const std::string& exeName = "Autorun.exe");
// The build folder's probe program, which records how it was started.
std::string ProbeExe();

struct PlayerWindow {
    HWND hwnd = nullptr;
    RECT rect{};
    std::string title;
};

std::string WindowText(HWND h);
// The text of a window of another process (a control's too), asked of the
// window itself; a window that does not answer within 10 s gives what came.
std::string ControlText(HWND h);
// A child window of window, at any depth, by its control id.
HWND ChildById(HWND window, int id);

// One running player; ends it when it goes out of scope.
class PlayerProcess {
public:
    PlayerProcess() = default;
    ~PlayerProcess();
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    bool Start(const std::string& exePath, const std::string& workFolder);
    void Stop();
    HANDLE Process() const { return pi_.hProcess; }
    DWORD Id() const { return pi_.dwProcessId; }
    bool Running() const;
    bool WaitForExit(int ms);

    // The menu window: the player's visible window that no other window owns.
    HWND MenuWindow() const;
    // The menu window once it shows title (standing or scrolling; empty: any).
    PlayerWindow WaitForWindow(const std::string& title, int ms = 15000) const;
    // A visible top-level window of the player with this class (empty: any) and title
    // (empty: any) other than the menu window.
    HWND FindOtherWindow(const std::string& cls, const std::string& title) const;
    HWND WaitForOtherWindow(const std::string& cls, const std::string& title, int ms = 10000) const;
    // The window of the player that has the keyboard focus, and a description of it
    // (class, control id and text) for failure messages.
    HWND FocusWindow() const;
    std::string FocusDescription() const;
    // The text of a system message box: its static texts joined by line breaks.
    static std::string MessageBoxText(HWND box);

private:
    PROCESS_INFORMATION pi_{};
};

// Input. Mouse moves come from a step away, so the window sees a move even when the
// cursor already rested there.
void MoveMouse(int x, int y);
void MouseButton(bool down, bool right = false);
void Click(int x, int y);
void RightClick(int x, int y);
// Presses the left button at from, moves to to in a few steps and releases it there.
// followed(dx, dy), when given, tells whether what is dragged has followed the
// pointer to dx, dy from the start: each step waits for it (the pointer is moved
// there again, in case a late report of an earlier place came after it)
// before the next, and the button is released only once it holds at the end.
void Drag(int fromX, int fromY, int toX, int toY, const std::function<bool(int dx, int dy)>& followed = {});
void Wheel(int delta);
void PressKey(WORD vk, bool alt = false);
// Makes the window the foreground window so that key input reaches it.
bool BringToFront(HWND h);
// A point away from every window the tests look at.
void ParkMouse();

// Screen pixels, as 0x00RRGGBB like the menu pictures.
uint32_t ScreenPixel(int x, int y);
bool WaitForPixel(int x, int y, uint32_t pixel, int ms = 5000);
// The screen's pixels in r, rows top down.
std::vector<uint32_t> ScreenArea(const RECT& r);
// Saves what the screen shows beside the test program, for a person to look at.
void SaveScreen(const std::string& name);

bool WaitForFile(const std::string& path, int ms = 10000);
// A top-level window with one of these titles (a viewer names its window after the
// document, with or without its extension); nullptr when none came within ms.
HWND WaitForTitledWindow(const std::vector<std::string>& titles, int ms = 15000);
// Checks condition until it holds (true) or the deadline of ms has passed
// (testutil::Deadline: stretched on slow machines).
bool WaitUntil(const std::function<bool()>& condition, int ms);

// Removes a folder and everything in it.
void RemoveTree(const std::string& folder);

// A disc of its own for a test: a fresh folder on the Unix side behind a free
// drive letter of the Wine prefix, so that paths from the root of the drive work
// as on a CD (under Wine the system drive is the whole Unix file system).
// Unmapped and removed when it goes out of scope.
class DiscDrive {
public:
    DiscDrive() = default;
    ~DiscDrive();
    DiscDrive(const DiscDrive&) = delete;
    DiscDrive& operator=(const DiscDrive&) = delete;
    // False when there is no Wine prefix or no free letter.
    bool Map();
    // "T:\" and the like.
    std::string Root() const { return std::string(1, letter_) + ":\\"; }

private:
    std::string unixRoot_, root_, link_;
    char letter_ = 0;
};

// Types text with the keyboard into whatever has the focus.
void TypeText(const std::string& text);
// Presses a key with Ctrl held, or with the given keys held.
void PressCtrlKey(WORD vk);
void PressKeyChord(std::initializer_list<WORD> held, WORD vk);
// Waits, with the test's own messages left alone.
inline void Sleep(int ms) { ::Sleep(static_cast<DWORD>(ms)); }

}  // namespace player_driver
