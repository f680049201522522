// The player as a disc drive delivers it:
//   size of the bare player                 against a budget of 1 MB
//   start until the menu is on the screen   against the smallest Win32 program
//                                           that shows one window       at most 1.5
// Both programs show a 400 x 300 window of the same colour in the middle of the
// screen; a start counts from CreateProcess until the program's window is
// visible and the program waits for input, its first paint done. Needs a display
// (run by tools/bench.sh under Wine).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "FileSys.h"
#include "MenuDocument.h"
#include "Package.h"

using namespace bench;

namespace {

constexpr uint32_t kColour = 0x203060;  // 0x00RRGGBB
constexpr int kW = 400, kH = 300;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = fs::OpenRead(path)) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

// A menu of one colour with one button, placed in the middle of the screen.
bool MakeDisc(const std::string& folder, const std::vector<uint8_t>& player) {
    TMenuDocument d;
    d.Title = "Start";
    d.Position = 0;
    d.Background = PixelImage(kW, kH, kColour);
    TMenuButtonData b;
    b.Caption = "E&xit";
    b.ExitMenu = 1;
    b.Left = 20;
    b.Top = 20;
    for (auto& img : b.Images) img = PixelImage(100, 30, 0xA03020);
    d.Buttons.push_back(b);
    for (auto& img : d.Glyph) img = PixelImage(17, 9, 0x808080);
    if (!SaveMenuDocument(d, "start.mng", folder, false, true)) return false;
    ClearPackageFiles();
    PackageFiles[0] = folder + "start.mng";
    return WritePackageWithPlayer(folder, "Autorun.exe", player);
}

struct Find {
    DWORD pid;
    bool shown;
};

BOOL CALLBACK Visible(HWND h, LPARAM p) {
    auto* f = reinterpret_cast<Find*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == f->pid && IsWindowVisible(h)) {
        f->shown = true;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds from the start of exe until its window is on the screen and it
// has painted it (it waits for input then); -1 when that never happens.
double StartToShown(const std::string& exe, const std::string& folder) {
    std::string line = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    double ms = -1;
    if (CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) {
        const DWORD start = GetTickCount();
        Find find{pi.dwProcessId, false};
        while (!find.shown && GetTickCount() - start < 15000) {
            EnumWindows(Visible, reinterpret_cast<LPARAM>(&find));
            if (!find.shown) Sleep(1);
        }
        if (find.shown && WaitForInputIdle(pi.hProcess, 15000) == 0) {
            QueryPerformanceCounter(&t1);
            ms = double(t1.QuadPart - t0.QuadPart) * 1000.0 / double(f.QuadPart);
        }
        TerminateProcess(pi.hProcess, 0);
        WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    Sleep(200);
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
    const std::string minimal = here + "minimal_window.exe";
    std::vector<double> menu, baseline;
    for (int run = 0; run < 6; ++run) {
        // Alternating, so that both see the same state of the machine.
        baseline.push_back(StartToShown(minimal, folder));
        menu.push_back(StartToShown(folder + "Autorun.exe", folder));
    }
    // The first start of each warms the system's caches; it is left out.
    menu.erase(menu.begin());
    baseline.erase(baseline.begin());
    const double m = Median(menu), b = Median(baseline);
    if (m < 0 || b < 0) {
        std::printf("start: a window never showed (menu %.1f ms, minimal %.1f ms)\n", m, b);
        return 1;
    }
    const double ratio = m / b;
    std::printf("start until the menu shows: %.1f ms; minimal window: %.1f ms; ratio %.2f (at most 1.5) %s\n", m, b,
                ratio, ratio <= 1.5 ? "MET" : "NOT MET");
    return 0;
}
