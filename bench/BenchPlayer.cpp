// The player as a disc drive delivers it:
//   size of the bare player                  against a budget of 1 MB (every
//     autorun disc carries it, and the drive reads all of it before the menu
//     appears)
//   start until the first menu is painted    against the smallest Win32 program
//     that paints one window (minimal_window), at most 1.5 times its time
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
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "FileSys.h"
#include "MenuDocument.h"
#include "Package.h"
#include "MenuFile.h"
#include "MenuBehavior.h"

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

// Milliseconds from the start of the program until every probe shows its colour
// on the screen; -1 (after saying why) when that does not happen in time. The
// program is ended afterwards and awaited.
double StartToPainted(const Program& p, const std::string& folder) {
    HDC screen = GetDC(nullptr);
    double ms = -1;
    if (ScreenClear(p, screen)) {
        std::string line = "\"" + p.exe + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        LARGE_INTEGER t0;
        QueryPerformanceCounter(&t0);
        if (!CreateProcessA(p.exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                            &pi)) {
            std::printf("start: %s could not be started (%s, error %lu)\n", p.name, p.exe.c_str(), GetLastError());
        } else {
            size_t painted = 0;  // probes in order: each is awaited after the one before
            bool ended = false;
            while (painted < p.probes.size() && !ended && ElapsedMs(t0) < kShowMs) {
                const Probe& q = p.probes[painted];
                if (ScreenPixel(screen, q.x, q.y) == q.colour) {
                    ++painted;
                    continue;
                }
                ended = WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0;
            }
            if (painted == p.probes.size()) {
                ms = ElapsedMs(t0);
            } else {
                const Probe& q = p.probes[painted];
                std::printf("start: %s %s: the screen at (%d, %d) shows 0x%06X, not its 0x%06X\n", p.name,
                            ended ? "ended before its window was painted" : "did not paint its window within 15 s",
                            q.x, q.y, ScreenPixel(screen, q.x, q.y), q.colour);
            }
            TerminateProcess(pi.hProcess, 0);
            WaitForSingleObject(pi.hProcess, 5000);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
    }
    ReleaseDC(nullptr, screen);
    return ms;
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
            const double ms = StartToPainted(*p, folder);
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
    return 0;
}
