/*
 * Builds test discs from the player executable and menus made in code, runs the player as a
 * separate process, and drives it from outside. PlayerProcess holds the process and thread
 * handles; its window lookups all enumerate top-level windows and keep those of the player's
 * process id. Mouse and keyboard helpers go through SendInput and sleep after each action so the
 * player can react before the next call. Screen readers turn pixels into the 0x00RRGGBB layout of
 * the menu pictures. DiscDrive maps a fresh Unix folder to a free drive letter of the Wine prefix
 * and undoes this when destroyed.
 */
#include "PlayerDriver.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "BmpFile.h"
#include "FileSys.h"
#include "ShownMenu.h"
#include "MenuBehavior.h"
#include "Package.h"
#include "TestUtil.h"
#include "MenuFile.h"

namespace player_driver {

PixelImage Solid(int w, int h, uint32_t pixel) { return PixelImage(w, h, pixel); }

// The three state pictures use the distinct colours kNormal, kHighlight and kPressed, so one
// screen pixel inside the button shows which state is drawn.
MenuButtonData MakeButton(const std::string& caption, const std::string& command, int top) {
    MenuButtonData b;
    b.Caption = caption;
    b.Shortcut = ShortcutOf(caption);
    b.Command = command;
    b.Description = "About " + caption;
    b.Left = 20;
    b.Top = top;
    b.Images = {Solid(100, 30, kNormal), Solid(100, 30, kHighlight), Solid(100, 30, kPressed)};
    return b;
}

MenuDocument MakeMenu(const std::string& title, int w, int h, int position, int animation) {
    MenuDocument d;
    d.Title = title;
    d.MenuText = "Default text of " + title;
    d.Position = position;
    d.ButtonAnimation = animation;
    d.TextFont = {"Tahoma", 9, 0, 0, 0, 0, 0x00FFFFFF};
    d.TextShadowDepth = 1;
    d.TextLeft = 140;
    d.TextTop = 40;
    // The text area starts at x 140 and ends 10 pixels short of the right edge; for a 400-wide
    // menu it is 250 wide.
    d.TextWidth = w - 150;
    d.TextHeight = 80;
    d.Background = Solid(w, h, kBackground);
    for (int s = 0; s < 3; ++s) d.Glyph[s] = Solid(17, 9, 0x00808080);
    return d;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

static std::string BuildFolder() { return fs::ProgramFolder() + "..\\"; }

std::string ProbeExe() { return BuildFolder() + "tests\\e2e_probe.exe"; }

bool BuildDisc(const std::string& folder, const std::vector<std::pair<std::string, MenuDocument>>& menus,
               const std::string& exeName) {
    // A missing player file leaves the vector empty, which the check below turns into false.
    std::ifstream in(BuildFolder() + "player\\Halvane.exe", std::ios::binary);
    std::vector<uint8_t> player((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (player.empty() || menus.empty()) return false;
    // Package slots are filled by index from 0, so the first menu given takes slot 0; clearing
    // first drops slots left by an earlier build.
    ClearPackageFiles();
    for (size_t i = 0; i < menus.size(); ++i) {
        if (!SaveMenuDocument(menus[i].second, menus[i].first, folder, false, true)) return false;
        PackageFiles[i] = folder + menus[i].first;
    }
    // FileError is cleared before the write and read after it, so a failure flagged only there
    // still makes the result false.
    FileError = 0;
    const bool ok = WritePackageWithPlayer(folder, exeName, player);
    // The menu file is closed whether or not the write succeeded.
    CloseMenuFile();
    return ok && !FileError;
}

std::string WindowText(HWND h) {
    char text[512] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

static std::string ClassOf(HWND h) {
    char cls[64] = {};
    GetClassNameA(h, cls, sizeof cls);
    return cls;
}

PlayerProcess::~PlayerProcess() { Stop(); }

bool PlayerProcess::Start(const std::string& exePath, const std::string& workFolder) {
    // Any process started earlier is ended first, so one object never holds two sets of handles.
    Stop();
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // The path is quoted so a folder with spaces stays one argument; CreateProcessA may write into
    // the command line, hence the buffer of a non-const string.
    std::string cmd = "\"" + exePath + "\"";
    return CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, workFolder.c_str(), &si, &pi_) !=
           FALSE;
}

void PlayerProcess::Stop() {
    if (!pi_.hProcess) return;
    // Only a process still running is terminated; either way both handles are closed and pi_ is
    // zeroed, so a second Stop or the destructor does nothing.
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(pi_.hProcess, 1);
        WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(testutil::Deadline(5000)));
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
    // After this, Running() is false and Start can be called again.
    pi_ = PROCESS_INFORMATION{};
}

bool PlayerProcess::Running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

bool PlayerProcess::WaitForExit(int ms) {
    return WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(testutil::Deadline(ms))) == WAIT_OBJECT_0;
}

namespace {

struct Search {
    DWORD pid;
    std::function<bool(HWND)> match;
    HWND found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND h, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    // Returning FALSE ends the enumeration, so the first visible top-level window of the process
    // that matches wins.
    if (pid == s->pid && IsWindowVisible(h) && s->match(h)) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND FindProcessWindow(DWORD pid, std::function<bool(HWND)> match) {
    Search s{pid, std::move(match)};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

}  // namespace

HWND PlayerProcess::MenuWindow() const {
    return FindProcessWindow(pi_.dwProcessId, [](HWND h) {
        // The menu is the player's form that has no owner; owned windows of the same class are
        // skipped.
        return ClassOf(h) == "HalvaneForm" && GetWindow(h, GW_OWNER) == nullptr;
    });
}

// The menu's title scrolls in the taskbar from its first timer tick on; a wait
// for the title standing alone would have to catch the moment before that tick.
static bool ShowsTitle(const std::string& text, const std::string& title) {
    if (text == title) return true;
    menu_behavior::TitleScroll scroll;
    // A fresh scroll is stepped title length plus five times, e.g. 12 steps for a seven-letter
    // title, and the window text matching any of those positions counts as showing the title.
    const size_t ticks = title.size() + 5;
    for (size_t tick = 0; tick < ticks; ++tick)
        if (scroll.Step(title) == text) return true;
    return false;
}

PlayerWindow PlayerProcess::WaitForWindow(const std::string& title, int ms) const {
    PlayerWindow w;
    WaitUntil(
        [&] {
            HWND h = MenuWindow();
            if (!h) return false;
            const std::string text = WindowText(h);
            if (!title.empty() && !ShowsTitle(text, title)) return false;
            w.hwnd = h;
            w.title = text;
            GetWindowRect(h, &w.rect);
            return true;
        },
        ms);
    return w;
}

HWND PlayerProcess::FindOtherWindow(const std::string& cls, const std::string& title) const {
    const HWND menu = MenuWindow();
    return FindProcessWindow(pi_.dwProcessId, [&](HWND h) {
        // The menu window is excluded, so this finds dialogs and other top-level windows of the
        // same process.
        return h != menu && (cls.empty() || ClassOf(h) == cls) && (title.empty() || WindowText(h) == title);
    });
}

HWND PlayerProcess::WaitForOtherWindow(const std::string& cls, const std::string& title, int ms) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindOtherWindow(cls, title)) != nullptr; }, ms);
    return found;
}

HWND PlayerProcess::FocusWindow() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // The focus is asked of the player's first thread, the one CreateProcessA reported;
    // zero-filled info with cbSize set is required by GetGUIThreadInfo.
    return GetGUIThreadInfo(pi_.dwThreadId, &info) ? info.hwndFocus : nullptr;
}

std::string PlayerProcess::FocusDescription() const {
    HWND f = FocusWindow();
    if (!f) return "nothing";
    return ClassOf(f) + " id " + std::to_string(GetDlgCtrlID(f)) + " \"" + WindowText(f) + "\"";
}

std::string PlayerProcess::MessageBoxText(HWND box) {
    std::string text;
    // Only direct children are walked, in z order; empty static texts are skipped, so the result
    // holds the message lines alone.
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (ClassOf(c) != "Static") continue;
        const std::string t = WindowText(c);
        if (t.empty()) continue;
        if (!text.empty()) text += "\n";
        text += t;
    }
    return text;
}

static void SendMouse(DWORD flags, DWORD data = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.mouseData = data;
    SendInput(1, &in, sizeof in);
}

static void AbsoluteMove(int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute input runs from 0 to 65535 across the screen; on a 1920-wide screen x 959 becomes
    // 959 * 65535 / 1919 = 32750, and x 1919 becomes 65535.
    in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

void MoveMouse(int x, int y) {
    // Warping the cursor 3 pixels off first means the final move always changes position, so the
    // window gets a mouse move even when the cursor was already at x, y.
    SetCursorPos(x - 3, y - 3);
    Sleep(30);
    SetCursorPos(x, y);
    // SetCursorPos alone does not go through the input queue; the absolute SendInput move also
    // delivers the move as input.
    AbsoluteMove(x, y);
    Sleep(150);
}

void MouseButton(bool down, bool right) {
    if (right) SendMouse(down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP);
    else SendMouse(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    Sleep(100);
}

void Click(int x, int y) {
    MoveMouse(x, y);
    MouseButton(true);
    MouseButton(false);
}

void RightClick(int x, int y) {
    MoveMouse(x, y);
    MouseButton(true, true);
    MouseButton(false, true);
}

static bool CursorAt(int x, int y) {
    POINT c{};
    GetCursorPos(&c);
    return c.x == x && c.y == y;
}

void Drag(int fromX, int fromY, int toX, int toY, const std::function<bool(int dx, int dy)>& followed) {
    AbsoluteMove(fromX, fromY);
    // The cursor is checked to have reached the start before the button goes down, so the press
    // lands at from and not at a stale position.
    WaitUntil([&] { return CursorAt(fromX, fromY); }, 1000);
    Sleep(150);
    MouseButton(true);
    // Only input events here: a warped cursor comes back from the display late and
    // would put stale positions between the steps. Each step is longer than the one
    // before, as when a hand speeds up.
    const int tenths[] = {1, 3, 6, 10};
    for (int t : tenths) {
        // With tenths 1, 3, 6 and 10, a drag from x 100 to 300 stops at 120, 160, 220 and 300.
        const int x = fromX + (toX - fromX) * t / 10, y = fromY + (toY - fromY) * t / 10;
        AbsoluteMove(x, y);
        WaitUntil([&] { return CursorAt(x, y); }, 1000);
        if (followed) {
            // A late report of an earlier place can move what is dragged back
            // after the pointer came here; the system takes a move to where it
            // thinks the pointer already is for no move at all, so the pointer
            // comes back by way of a point beside.
            const auto there = [&] { return followed(x - fromX, y - fromY); };
            // At most three nudges per step; if followed still fails after them the drag goes on
            // to the next step.
            for (int again = 0; again < 3 && !WaitUntil(there, 1500); ++again) {
                AbsoluteMove(x - 1, y - 1);
                WaitUntil([&] { return CursorAt(x - 1, y - 1); }, 1000);
                AbsoluteMove(x, y);
                WaitUntil([&] { return CursorAt(x, y); }, 1000);
            }
        } else {
            Sleep(40);
        }
    }
    if (followed) {
        MouseButton(false);
        return;
    }
    // The display reports every move back once more, sometimes after a later one;
    // the last word must be the end point.
    Sleep(100);
    AbsoluteMove(toX, toY);
    Sleep(100);
    MouseButton(false);
}

void Wheel(int delta) {
    // A negative delta such as -120 is cast to 0xFFFFFF88, which the system reads back as a signed
    // wheel amount, scrolling down.
    SendMouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(delta));
    Sleep(100);
}

namespace {
// Sends the held keys down, one key stroke, then the held keys up in reverse.
void SendChord(const std::vector<WORD>& held, WORD vk) {
    // All events go out in one SendInput call so no other input can fall between them; held {Ctrl,
    // Shift} with 'S' sends Ctrl down, Shift down, S down, S up, Shift up, Ctrl up.
    std::vector<INPUT> keys;
    auto key = [&](WORD k, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = k;
        // Scan codes are filled in along with virtual keys, so a receiver reading either sees the
        // same key.
        in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(k, MAPVK_VK_TO_VSC));
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        keys.push_back(in);
    };
    for (WORD h : held) key(h, false);
    key(vk, false);
    key(vk, true);
    for (auto it = held.rbegin(); it != held.rend(); ++it) key(*it, true);
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}
}  // namespace

void PressKey(WORD vk, bool alt) {
    SendChord(alt ? std::vector<WORD>{VK_MENU} : std::vector<WORD>{}, vk);
    Sleep(150);
}

bool BringToFront(HWND h) {
    // A window already in front returns at once without a SetForegroundWindow call.
    if (GetForegroundWindow() == h) return true;
    SetForegroundWindow(h);
    return WaitUntil([h] { return GetForegroundWindow() == h; }, 3000);
}

// The bottom-right corner, 4 pixels in from each edge.
void ParkMouse() { MoveMouse(GetSystemMetrics(SM_CXSCREEN) - 4, GetSystemMetrics(SM_CYSCREEN) - 4); }

uint32_t ScreenPixel(int x, int y) {
    HDC dc = GetDC(nullptr);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    // GetPixel gives a COLORREF, turned here into the layout the menu pictures use.
    return ColorToPixel(c);
}

bool WaitForPixel(int x, int y, uint32_t pixel, int ms) {
    return WaitUntil([&] { return ScreenPixel(x, y) == pixel; }, ms);
}

std::vector<uint32_t> ScreenArea(const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height asks for a top-down DIB, so row 0 of the result is the top row of r.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    GetDIBits(mem, bmp, 0, h, pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    // The high byte is cleared so values compare equal to constants such as kBackground.
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
    return pixels;
}

void SaveScreen(const std::string& name) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const std::vector<uint32_t> pixels = ScreenArea(RECT{0, 0, w, h});
    PixelImage img(w, h);
    std::copy(pixels.begin(), pixels.end(), img.Pixels());
    SaveBmpFile(fs::ProgramFolder() + name, img);
}

HWND WaitForTitledWindow(const std::vector<std::string>& titles, int ms) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (const std::string& t : titles)
                if ((found = FindWindowA(nullptr, t.c_str())) != nullptr) return true;
            return false;
        },
        ms);
    return found;
}

bool WaitForFile(const std::string& path, int ms) {
    // A file that exists but is still empty keeps the wait going, so a writer that has only
    // created it is not taken as done.
    return WaitUntil([&] { return fs::FileExists(path) && !ReadText(path).empty(); }, ms);
}

bool WaitUntil(const std::function<bool()>& condition, int ms) { return testutil::WaitFor(condition, ms); }

void RemoveTree(const std::string& folder) {
    std::error_code ec;
    // The error_code form does not throw; a folder that is missing or cannot be removed is
    // ignored.
    std::filesystem::remove_all(folder, ec);
}

namespace {

// Runs a program of the Unix side; Wine starts native executables given by their
// Z: path.
bool RunUnix(const std::string& program, const std::string& args) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = program + " " + args;
    // The program path serves as the first command-line argument; the result is true once it
    // started, whatever its exit code, after waiting up to a 10 s deadline.
    if (!CreateProcessA(("Z:" + program).c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, static_cast<DWORD>(testutil::Deadline(10000)));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

}  // namespace

bool DiscDrive::Map() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (!prefix || !*prefix) return false;
    // Process id and tick count in the name keep folders of parallel or repeated runs apart.
    unixRoot_ = "/tmp/halvane-disc-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
    root_ = "Z:" + unixRoot_ + "/";
    for (char& c : root_)
        if (c == '/') c = '\\';
    // CreateDirectoryA fails on an existing folder, so Map never reuses one.
    if (!CreateDirectoryA(root_.c_str(), nullptr)) return false;
    const DWORD used = GetLogicalDrives();
    // GetLogicalDrives sets bit 0 for A; with T and U taken, V is chosen, and with T to Y all
    // taken Map fails.
    for (char l = 'T'; l <= 'Y' && !letter_; ++l)
        if (!(used & (1u << (l - 'A')))) letter_ = l;
    if (!letter_) return false;
    // Wine names drive links in dosdevices with a lowercase letter and a colon, such as "v:".
    link_ = std::string(prefix) + "/dosdevices/" + char(letter_ - 'A' + 'a') + ":";
    if (!RunUnix("/bin/ln", "-sfn " + unixRoot_ + " " + link_)) return false;
    // The new drive appears only once Wine sees the link, so the root is polled for up to 3 s.
    return WaitUntil([&] { return GetFileAttributesA(Root().c_str()) != INVALID_FILE_ATTRIBUTES; }, 3000);
}

DiscDrive::~DiscDrive() {
    // Each step runs only if Map got that far, so a failed or unmapped drive removes nothing it
    // did not make.
    if (!link_.empty()) RunUnix("/bin/rm", "-f " + link_);
    if (!root_.empty()) RemoveTree(root_);
}

std::string ControlText(HWND h) {
    char text[4096] = {};
    DWORD_PTR n = 0;
    // The message is sent with a timeout so a hung window cannot block the test; n is the length
    // the window reported, and the string is built from exactly that many characters.
    SendMessageTimeoutA(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                        static_cast<UINT>(testutil::Deadline(10000)), &n);
    return std::string(text, static_cast<size_t>(n));
}

HWND ChildById(HWND window, int id) {
    struct Find {
        int id;
        HWND found;
    } f{id, nullptr};
    EnumChildWindows(
        window,
        [](HWND h, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<Find*>(p);
            if (GetDlgCtrlID(h) != f->id) return TRUE;
            f->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

void TypeText(const std::string& text) {
    for (char c : text) {
        const SHORT scan = VkKeyScanA(c);
        // Characters with no key on the current layout are skipped.
        if (scan == -1) continue;
        // Only the Shift bit of the high byte is used; 'A' is sent as Shift plus key 0x41.
        const bool shift = HIBYTE(scan) & 1;
        SendChord(shift ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{}, LOBYTE(scan));
        Sleep(30);
    }
    Sleep(100);
}

void PressCtrlKey(WORD vk) { PressKeyChord({VK_CONTROL}, vk); }

void PressKeyChord(std::initializer_list<WORD> held, WORD vk) {
    SendChord(std::vector<WORD>(held), vk);
    Sleep(150);
}

}  // namespace player_driver
