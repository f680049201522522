// The player as a disc drive delivers it:
//   size of the bare player                  against a budget of 1 MB (every
//     autorun disc carries it, and the drive reads all of it before the menu
//     appears)
//   start until the first menu is painted    against the smallest Win32 program
//     that paints one window (minimal_window), at most 1.5 times its time
//   Test Menu in the editor, from the command  against the start of the same
//     until the menu is painted                 menus from a disc, at most 1.2
//     times its time
// The disc is the player with one packed menu: a 400 x 300 background of one
// colour and one button, placed in the middle of the screen; minimal_window paints
// a window of the same size and colour at the same place. A start counts from
// just before CreateProcess until the screen itself shows the window's pixels
// (read back from the screen's device context, as a user would see them): for the
// menu its background at the middle and its button, for the minimal program its
// middle. Needs a display of its own where nothing covers the middle of the
// screen (tools/bench.sh runs it on a private Wine desktop).
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "FileSys.h"
#include "MenuDocument.h"
#include "Package.h"
#include "MenuFile.h"
#include "MenuBehavior.h"
#include "EditorIds.h"
#include "EditorSettings.h"

using namespace bench;

namespace {

constexpr uint32_t kBackground = 0x00203060, kButton = 0x00A03020;  // 0x00RRGGBB
constexpr int kW = 400, kH = 300;
constexpr int kButtonLeft = 20, kButtonTop = 20, kButtonW = 100, kButtonH = 30;
constexpr int kRuns = 12;  // starts of each program; the first is left out
constexpr DWORD kShowMs = 15000, kClearMs = 5000;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = fs::OpenRead(path)) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

// The autorun executable: the player with one menu packed behind it.
bool MakeDisc(const std::string& folder, const std::vector<uint8_t>& player) {
    MenuDocument d;
    d.Title = "Start";
    d.Position = 0;         // the middle of the screen
    d.ButtonAnimation = 0;  // the button is in its place at once
    d.Background = PixelImage(kW, kH, kBackground);
    MenuButtonData b;
    b.Caption = "E&xit";
    b.Shortcut = "x";
    b.ExitMenu = 1;
    b.Left = kButtonLeft;
    b.Top = kButtonTop;
    for (auto& img : b.Images) img = PixelImage(kButtonW, kButtonH, kButton);
    d.Buttons.push_back(b);
    for (auto& img : d.Glyph) img = PixelImage(17, 9, 0x808080);
    if (!SaveMenuDocument(d, "start.mng", folder, false, true)) return false;
    // An existing executable would make the writer ask before replacing it.
    DeleteFileA((folder + "Autorun.exe").c_str());
    ClearPackageFiles();
    PackageFiles[0] = folder + "start.mng";
    FileError = 0;
    const bool written = WritePackageWithPlayer(folder, "Autorun.exe", player);
    // The executable is complete, and in its place, only once its stream is closed.
    CloseMenuFile();
    return written && !FileError && fs::FileExists(folder + "Autorun.exe");
}

// A point of the screen and the colour the program's window paints there.
struct Probe {
    int x, y;
    uint32_t colour;
};

struct Program {
    const char* name;
    std::string exe;
    std::vector<Probe> probes;
};

uint32_t ScreenPixel(HDC screen, int x, int y) {
    const COLORREF c = GetPixel(screen, x, y);
    return c == CLR_INVALID ? 0xFFFFFFFFu : uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

// Waits until no probe shows its colour (the previous window has gone and the
// desktop is painted again), so that a start is not taken for painted at once.
bool ScreenClear(const Program& p, HDC screen) {
    for (const DWORD start = GetTickCount();;) {
        const Probe* shown = nullptr;
        for (const Probe& q : p.probes)
            if (!shown && ScreenPixel(screen, q.x, q.y) == q.colour) shown = &q;
        if (!shown) return true;
        if (GetTickCount() - start > kClearMs) {
            std::printf("start: before %s starts, the screen at (%d, %d) has shown its colour 0x%06X for 5 s;"
                        " something else covers the middle of the screen\n",
                        p.name, shown->x, shown->y, shown->colour);
            return false;
        }
        Sleep(10);
    }
}

double ElapsedMs(const LARGE_INTEGER& from) {
    LARGE_INTEGER f, now;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&now);
    return double(now.QuadPart - from.QuadPart) * 1000.0 / double(f.QuadPart);
}

// Starts a program and hands its process; false after saying why.
using Starter = std::function<bool(PROCESS_INFORMATION& pi)>;

Starter StartExe(const Program& p, const std::string& folder) {
    return [&p, folder](PROCESS_INFORMATION& pi) {
        std::string line = "\"" + p.exe + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        if (CreateProcessA(p.exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
            return true;
        std::printf("start: %s could not be started (%s, error %lu)\n", p.name, p.exe.c_str(), GetLastError());
        return false;
    };
}

// Milliseconds from the start of the program until every probe shows its colour
// on the screen; -1 (after saying why) when that does not happen in time. The
// program is ended afterwards and awaited.
double StartToPainted(const Program& p, const Starter& start) {
    HDC screen = GetDC(nullptr);
    double ms = -1;
    if (ScreenClear(p, screen)) {
        PROCESS_INFORMATION pi{};
        LARGE_INTEGER t0;
        QueryPerformanceCounter(&t0);
        if (start(pi)) {
            size_t painted = 0;  // probes in order: each is awaited after the one before
            bool ended = false;
            while (painted < p.probes.size() && !ended && ElapsedMs(t0) < kShowMs) {
                const Probe& q = p.probes[painted];
                if (ScreenPixel(screen, q.x, q.y) == q.colour) {
                    ++painted;
                    continue;
                }
                if (pi.hProcess)
                    ended = WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0;
                else
                    Sleep(1);
            }
            if (painted == p.probes.size()) {
                ms = ElapsedMs(t0);
            } else {
                const Probe& q = p.probes[painted];
                std::printf("start: %s %s: the screen at (%d, %d) shows 0x%06X, not its 0x%06X\n", p.name,
                            ended ? "ended before its window was painted" : "did not paint its window within 15 s",
                            q.x, q.y, ScreenPixel(screen, q.x, q.y), q.colour);
            }
            // A program started by someone else is ended by its starter's owner.
            if (pi.hProcess) {
                TerminateProcess(pi.hProcess, 0);
                WaitForSingleObject(pi.hProcess, 5000);
                CloseHandle(pi.hThread);
                CloseHandle(pi.hProcess);
            }
        }
    }
    ReleaseDC(nullptr, screen);
    return ms;
}

// --- Test Menu ----------------------------------------------------------------

struct WindowSearch {
    DWORD process;
    bool other;  // any process but this one
    std::string title;
    HWND found;
};

// A visible top-level window of the process (or, with other, of any other
// process) whose title is title (empty: any, and then one with the editor's mark).
HWND FindWindowOf(DWORD process, bool other, const std::string& title) {
    WindowSearch s{process, other, title, nullptr};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<WindowSearch*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(h, &owner);
            if ((owner == s->process) == s->other) return TRUE;
            char text[256] = {};
            GetWindowTextA(h, text, sizeof text);
            if (!s->title.empty() ? (s->title != text || !IsWindowVisible(h)) : !GetPropA(h, "HalvaneEditorReady"))
                return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

bool WaitFor(const std::function<bool()>& condition, DWORD ms) {
    for (const DWORD start = GetTickCount(); !condition();) {
        if (GetTickCount() - start > ms) return false;
        Sleep(5);
    }
    return true;
}

// The folder of the editor's test run, once it holds the packed player.
std::string RunFolder(DWORD editor) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    WIN32_FIND_DATAA f{};
    HANDLE h = FindFirstFileA((std::string(temp) + "Halvane Test Menu " + std::to_string(editor) + "-*").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return {};
    FindClose(h);
    return std::string(temp) + f.cFileName + "\\";
}

class Editor {
public:
    ~Editor() {
        if (!pi_.hProcess) return;
        TerminateProcess(pi_.hProcess, 0);
        WaitForSingleObject(pi_.hProcess, 5000);
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    // The editor, quiet (no tips), in a folder of its own, with menu open.
    bool Start(const std::string& folder, const std::string& menu) {
        const std::string exe = folder + "Halvane Menu Editor.exe";
        EditorSettings quiet = DefaultEditorSettings(folder, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        quiet.TipFlags.fill(1);
        if (!CopyFileA((fs::ProgramFolder() + "..\\editor\\Halvane Menu Editor.exe").c_str(), exe.c_str(), FALSE) ||
            !WriteEditorSettingsFile(folder + "Halvane Menu Editor.ini", quiet)) {
            std::printf("test menu: the editor could not be put in %s\n", folder.c_str());
            return false;
        }
        std::string line = "\"" + exe + "\" \"" + menu + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi_)) {
            std::printf("test menu: the editor could not be started (error %lu)\n", GetLastError());
            return false;
        }
        if (!WaitFor([&] { return (main_ = FindWindowOf(pi_.dwProcessId, false, "")) != nullptr; }, 30000)) {
            std::printf("test menu: the editor did not get ready within 30 s\n");
            return false;
        }
        return true;
    }
    // F5, as its accelerator gives it.
    void TestMenu() const { PostMessageA(main_, WM_COMMAND, MAKEWPARAM(editor_ids::cmdTestMenu, 0), 0); }
    // Ends the test run's player showing title and waits until the editor has
    // removed what the run wrote.
    bool EndTestRun(const std::string& title) const {
        HWND player = nullptr;
        if (!WaitFor([&] { return (player = FindWindowOf(pi_.dwProcessId, true, title)) != nullptr; }, 15000)) {
            std::printf("test menu: no player window titled %s\n", title.c_str());
            return false;
        }
        DWORD id = 0;
        GetWindowThreadProcessId(player, &id);
        if (HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(h, 0);
            WaitForSingleObject(h, 5000);
            CloseHandle(h);
        }
        if (!WaitFor([&] { return RunFolder(pi_.dwProcessId).empty(); }, 10000)) {
            std::printf("test menu: the run's folder stayed after its player ended\n");
            return false;
        }
        return true;
    }
    DWORD Id() const { return pi_.dwProcessId; }

private:
    PROCESS_INFORMATION pi_{};
    HWND main_ = nullptr;
};

// Where a menu shows on the screen: placed by its own rule, scaled with the screen.
struct Placement {
    int x, y;
    int dpi;
    int Scaled(int v) const { return MulDiv(v, dpi, 96); }
};

Placement PlaceMenu(int position, int w, int h) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const menu_behavior::Point at = menu_behavior::PlaceWindow(position, GetSystemMetrics(SM_CXSCREEN),
                                                               GetSystemMetrics(SM_CYSCREEN), MulDiv(w, dpi, 96),
                                                               MulDiv(h, dpi, 96));
    return {at.x, at.y, dpi};
}

// The editor's Test Menu against the same menus started from a disc. The editor
// renders the disc's menu in its own style, so the disc compared is the package
// the editor's first run made: both start the same bytes, and the probes are its
// first button's picture.
bool TestMenuAgainstDisc() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string editorFolder = std::string(temp) + "halvane-bench-editor\\";
    const std::string disc = std::string(temp) + "halvane-bench-testmenu\\";
    CreateDirectoryA(editorFolder.c_str(), nullptr);
    CreateDirectoryA(disc.c_str(), nullptr);
    // A menu as the editor makes them: one of its styles, sized by its contents.
    MenuDocument d;
    d.Title = "Start";
    d.MenuText = "Everything on this disc, a click away.";
    d.StyleNumber = 5;
    d.MenuColor = 0x00AD5400;
    d.AutoAdjust = d.AutoSizeMenu = d.AutoSizeButtons = d.UsePhotoAspect = 1;
    d.MenuWidth = 400;
    d.MenuHeight = 300;
    d.ButtonWidth = 100;
    d.ButtonHeight = 28;
    d.ButtonGap = 8;
    d.TitleFont = {"Verdana", 24, 0, 0, 0, 0, 0x00FFFFFF};
    d.ButtonFont = {"Verdana", 10, 0, 0, 0, 2, 0};
    d.TextFont = {"Verdana", 10, 0, 0, 0, 0, 0};
    for (int k = 1; k <= 5; ++k) {
        MenuButtonData b;
        b.Caption = "Button &" + std::to_string(k);
        b.ExitMenu = k == 5 ? 1 : 0;
        d.Buttons.push_back(b);
    }
    DeleteFileA((disc + "Autorun.exe").c_str());
    if (!SaveMenuDocument(d, "start.mng", disc, false, false)) {
        std::printf("test menu: the menu could not be written in %s\n", disc.c_str());
        return false;
    }
    Editor editor;
    if (!editor.Start(editorFolder, disc + "start.mng")) return false;

    // A first run, which also gives the package.
    editor.TestMenu();
    std::string run;
    if (!WaitFor([&] { return !(run = RunFolder(editor.Id())).empty() && fs::FileExists(run + "start.mng") &&
                              FindWindowOf(editor.Id(), true, "Start"); },
                 15000)) {
        std::printf("test menu: the first run did not show its menu within 15 s\n");
        return false;
    }
    MenuDocument shown;
    if (!LoadMenuDocument(shown, "start.mng", run, true) || shown.Buttons.empty() ||
        !CopyFileA((run + "Autorun.exe").c_str(), (disc + "Autorun.exe").c_str(), FALSE)) {
        std::printf("test menu: the first run's package could not be read\n");
        return false;
    }
    if (!editor.EndTestRun("Start")) return false;

    const MenuButtonData& b = shown.Buttons[0];
    const PixelImage& picture = b.Images[0];
    const Placement at = PlaceMenu(shown.Position, shown.Background.Width(), shown.Background.Height());
    // Two points of the picture inside areas of one colour (not its caption's
    // letters, not the see-through key), one in each half.
    std::vector<Probe> probes;
    const int w = picture.Width(), h = picture.Height();
    auto plain = [&](int u, int v) {
        const uint32_t c = picture.At(u, v) & 0xFFFFFFu;
        if (c == 0xFF00FFu) return false;
        for (int dv = -2; dv <= 2; ++dv)
            for (int du = -2; du <= 2; ++du)
                if ((picture.At(u + du, v + dv) & 0xFFFFFFu) != c) return false;
        return true;
    };
    for (const auto& [from, to] : {std::pair{2, w / 2}, std::pair{w / 2, w - 2}}) {
        bool found = false;
        for (int v = 2; v < h - 2 && !found; ++v)
            for (int u = from; u < to && !found; ++u)
                if (plain(u, v)) {
                    probes.push_back({at.x + at.Scaled(b.Left + u), at.y + at.Scaled(b.Top + v), picture.At(u, v) & 0xFFFFFFu});
                    found = true;
                }
    }
    if (probes.size() != 2) {
        std::printf("test menu: the first button's picture has no plain area to look for\n");
        return false;
    }
    const Program fromDisc{"the disc", disc + "Autorun.exe", probes};
    const Program testMenu{"Test Menu", "", probes};
    const Starter pressF5 = [&editor](PROCESS_INFORMATION&) {
        editor.TestMenu();
        return true;
    };

    std::vector<double> discMs, testMs;
    for (int run = 0; run < kRuns; ++run) {
        const double d = StartToPainted(fromDisc, StartExe(fromDisc, disc));
        if (d < 0) return false;
        discMs.push_back(d);
        const double t = StartToPainted(testMenu, pressF5);
        if (t < 0 || !editor.EndTestRun("Start")) return false;
        testMs.push_back(t);
    }
    discMs.erase(discMs.begin());
    testMs.erase(testMs.begin());
    const double m = Median(testMs), b0 = Median(discMs);
    std::printf("Test Menu until the menu is painted: %.1f ms; the same menus from a disc: %.1f ms; ratio %.2f "
                "(at most 1.2) %s\n",
                m, b0, m / b0, m / b0 <= 1.2 ? "MET" : "NOT MET");
    return true;
}

}  // namespace

int main() {
    const std::string here = fs::ProgramFolder();
    const std::string playerPath = here + "..\\player\\Halvane.exe";
    const std::vector<uint8_t> player = ReadAll(playerPath);
    if (player.empty()) {
        std::printf("bench_player: no player at %s\n", playerPath.c_str());
        return 1;
    }
    const double mb = 1024.0 * 1024.0;
    std::printf("bare player: %zu bytes (%.2f MB), budget 1 MB: ratio %.2f %s\n", player.size(), player.size() / mb,
                player.size() / mb, player.size() <= 1024 * 1024 ? "MET" : "NOT MET");

    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "halvane-bench-player\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!MakeDisc(folder, player)) {
        std::printf("bench_player: could not make the disc in %s\n", folder.c_str());
        return 1;
    }

    // Where each program puts its window: the player by its own placement rule
    // (scaled with the screen), the minimal program in the middle, unscaled.
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    auto scaled = [dpi](int v) { return MulDiv(v, dpi, 96); };
    const menu_behavior::Point at = menu_behavior::PlaceWindow(0, sw, sh, scaled(kW), scaled(kH));
    const Program menu{"the player",
                       folder + "Autorun.exe",
                       {{at.x + scaled(kW) / 2, at.y + scaled(kH) / 2, kBackground},
                        {at.x + scaled(kButtonLeft + kButtonW / 2), at.y + scaled(kButtonTop + kButtonH / 2), kButton}}};
    const Program minimal{"minimal_window", here + "minimal_window.exe", {{sw / 2, sh / 2, kBackground}}};

    std::vector<double> menuMs, minimalMs;
    for (int run = 0; run < kRuns; ++run) {
        // Alternating, so that both see the same state of the machine.
        for (auto [p, times] : {std::pair{&minimal, &minimalMs}, std::pair{&menu, &menuMs}}) {
            const double ms = StartToPainted(*p, StartExe(*p, folder));
            if (ms < 0) return 1;
            times->push_back(ms);
        }
    }
    // The first start of each warms the system's caches; it is left out.
    menuMs.erase(menuMs.begin());
    minimalMs.erase(minimalMs.begin());
    auto list = [](const std::vector<double>& v) {
        std::string s;
        for (double ms : v) s += (s.empty() ? "" : " ") + std::to_string(int(ms + 0.5));
        return s;
    };
    std::printf("starts (ms): player %s; minimal window %s\n", list(menuMs).c_str(), list(minimalMs).c_str());
    const double m = Median(menuMs), b = Median(minimalMs);
    const double ratio = m / b;
    std::printf("start until the first menu is painted: %.1f ms; minimal window: %.1f ms; ratio %.2f (at most 1.5) %s\n",
                m, b, ratio, ratio <= 1.5 ? "MET" : "NOT MET");
    return TestMenuAgainstDisc() ? 0 : 1;
}
