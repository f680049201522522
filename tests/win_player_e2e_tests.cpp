// The player as a user meets it: an autorun executable made from the real player
// and menus, started as its own process, driven with real mouse input under the
// window system, and watched from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BmpFile.h"
#include "FileSys.h"
#include "MenuDocument.h"
#include "MenuType.h"
#include "Package.h"
#include "TestUtil.h"
#include "mdlfilebin.h"
#include "menulogic.h"

namespace {

constexpr uint32_t kNormal = 0x00A03020, kHighlight = 0x0020C040, kPressed = 0x002040C0;

PixelImage Solid(int w, int h, uint32_t pixel) { return PixelImage(w, h, pixel); }

TMenuButtonData MakeButton(const std::string& caption, const std::string& command, int top) {
    TMenuButtonData b;
    b.Caption = caption;
    b.Shortcut = ShortcutOf(caption);
    b.Command = command;
    b.Description = "About " + caption;
    b.Left = 20;
    b.Top = top;
    b.Images = {Solid(100, 30, kNormal), Solid(100, 30, kHighlight), Solid(100, 30, kPressed)};
    return b;
}

TMenuDocument MakeMenu(const std::string& title, int w, int h, int position, int animation) {
    TMenuDocument d;
    d.Title = title;
    d.MenuText = "Default text of " + title;
    d.Position = position;
    d.ButtonAnimation = animation;
    d.TextFont = {"Tahoma", 9, 0, 0, 0, 0, 0x00FFFFFF};
    d.TextShadowDepth = 1;
    d.TextLeft = 140;
    d.TextTop = 40;
    d.TextWidth = w - 150;
    d.TextHeight = 80;
    d.Background = Solid(w, h, 0x00203060);
    for (int s = 0; s < 3; ++s) d.Glyph[s] = Solid(17, 9, 0x00808080);
    return d;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PlayerWindow {
    HWND hwnd = nullptr;
    RECT rect{};
    std::string title;
};

BOOL CALLBACK FindProcessWindow(HWND h, LPARAM lp) {
    auto* p = reinterpret_cast<std::pair<DWORD, HWND>*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    char cls[64] = {};
    GetClassNameA(h, cls, sizeof cls);
    if (pid == p->first && IsWindowVisible(h) && lstrcmpA(cls, "HalvaneForm") == 0) {
        p->second = h;
        return FALSE;
    }
    return TRUE;
}

class PlayerDisc : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testutil::TempDir;
        const std::string disc = dir_->Folder();
        const std::string build = fs::ProgramFolder() + "..\\";
        CopyFileA((build + "tests\\e2e_probe.exe").c_str(), (disc + "probe.exe").c_str(), FALSE);
        CreateDirectoryA((disc + "deep").c_str(), nullptr);
        CopyFileA((build + "tests\\e2e_probe.exe").c_str(), (disc + "deep\\probe2.exe").c_str(), FALSE);

        TMenuDocument main = MakeMenu("E2E Main", 320, 240, 0, 1);
        main.Buttons.push_back(MakeButton("&Probe", "%probe.exe", 40));
        main.Buttons.back().Argument = "hello world";
        main.Buttons.push_back(MakeButton("&Find", "\\nowhere\\probe2.exe", 80));
        main.Buttons.push_back(MakeButton("&Sub", "Sub.MNG", 120));
        main.Buttons.push_back(MakeButton("E&xit", "", 160));
        main.Buttons.back().ExitMenu = 1;
        main.Buttons.back().Description.clear();
        ASSERT_TRUE(SaveMenuDocument(main, "main.mng", disc, false, true));
        TMenuDocument sub = MakeMenu("E2E Sub", 200, 150, 1, 0);
        sub.Buttons.push_back(MakeButton("&Back", "main.mng", 40));
        ASSERT_TRUE(SaveMenuDocument(sub, "sub.mng", disc, false, true));

        std::ifstream in(build + "player\\Halvane.exe", std::ios::binary);
        std::vector<uint8_t> player((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(player.empty());
        ClearPackageFiles();
        PackageFiles[0] = disc + "main.mng";
        PackageFiles[1] = disc + "sub.mng";
        FileError = 0;
        bool ok = WritePackageWithPlayer(disc, "Autorun.exe", player);
        CloseMenuFile();
        ASSERT_TRUE(ok && !FileError);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        DeleteFileA((Disc() + "probe-out.txt").c_str());
        DeleteFileA((Disc() + "deep\\probe-out.txt").c_str());
        STARTUPINFOA si{};
        si.cb = sizeof si;
        std::string cmd = "\"" + Disc() + "Autorun.exe\"";
        ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, Disc().c_str(), &si, &pi_));
    }
    void TearDown() override {
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(pi_.hProcess, 1);
            WaitForSingleObject(pi_.hProcess, 5000);
        }
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }

    static std::string Disc() { return dir_->Folder(); }

    // Waits until the player shows a window with this title.
    PlayerWindow WaitForWindow(const std::string& title, int ms = 15000) {
        PlayerWindow w;
        for (int waited = 0; waited < ms; waited += 50) {
            std::pair<DWORD, HWND> p{pi_.dwProcessId, nullptr};
            EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&p));
            if (p.second) {
                char text[256] = {};
                GetWindowTextA(p.second, text, sizeof text);
                if (title == text) {
                    w.hwnd = p.second;
                    w.title = text;
                    GetWindowRect(w.hwnd, &w.rect);
                    return w;
                }
            }
            Sleep(50);
        }
        return w;
    }

    static void MoveMouse(int x, int y) {
        // Come from a step away, so the window sees a move even when the cursor
        // already rested there.
        SetCursorPos(x - 3, y - 3);
        Sleep(30);
        SetCursorPos(x, y);
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &in, sizeof in);
        Sleep(150);
    }

    static void Click(int x, int y) {
        MoveMouse(x, y);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &in[0], sizeof(INPUT));
        Sleep(100);
        SendInput(1, &in[1], sizeof(INPUT));
        Sleep(100);
    }

    static uint32_t ScreenPixel(int x, int y) {
        HDC dc = GetDC(nullptr);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(nullptr, dc);
        return ColorToPixel(c);
    }

    // Saves what the screen shows beside the test program, for a person to look at.
    static void SaveScreen(const std::string& name) {
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        PixelImage img(w, h);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        GetDIBits(mem, bmp, 0, h, img.Pixels(), &bi, DIB_RGB_COLORS);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        SaveBmpFile(fs::ProgramFolder() + name, img);
    }

    static bool WaitForFile(const std::string& path, int ms = 10000) {
        for (int waited = 0; waited < ms; waited += 50) {
            if (fs::FileExists(path) && !ReadText(path).empty()) return true;
            Sleep(50);
        }
        return false;
    }

    // The buttons glide in from the top one after the other, each passing over the
    // places of the ones before; the last one in place means all are.
    bool WaitForButtonsInPlace(const PlayerWindow& w, int lastTop) {
        return WaitForPixel(w.rect.left + 70, w.rect.top + lastTop + 15, kNormal);
    }

    bool WaitForPixel(int x, int y, uint32_t pixel, int ms = 5000) {
        for (int waited = 0; waited < ms; waited += 50) {
            if (ScreenPixel(x, y) == pixel) return true;
            Sleep(50);
        }
        return false;
    }

    static testutil::TempDir* dir_;
    PROCESS_INFORMATION pi_{};
};

testutil::TempDir* PlayerDisc::dir_ = nullptr;

TEST_F(PlayerDisc, ShowsTheMenuInPlaceAndHighlightsUnderTheMouse) {
    PlayerWindow w = WaitForWindow("E2E Main");
    ASSERT_TRUE(w.hwnd) << "the player showed no menu";
    const menulogic::Point p =
        menulogic::PlaceWindow(0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 320, 240);
    EXPECT_EQ(w.rect.left, p.x);
    EXPECT_EQ(w.rect.top, p.y);
    EXPECT_EQ(w.rect.right - w.rect.left, 320);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 240);

    const int bx = w.rect.left + 70, by = w.rect.top + 55;  // the middle of button 1
    ASSERT_TRUE(WaitForButtonsInPlace(w, 160)) << "the buttons did not arrive";
    SaveScreen("e2e-main-menu.bmp");
    EXPECT_EQ(ScreenPixel(w.rect.left + 5, w.rect.top + 30), 0x00203060u);  // background
    MoveMouse(bx, by);
    const bool lit = WaitForPixel(bx, by, kHighlight);
    if (!lit) SaveScreen("e2e-no-highlight.bmp");
    EXPECT_TRUE(lit) << "no highlight under the mouse";
    // Off the button, over the background: the button goes back to normal.
    MoveMouse(w.rect.left + 5, w.rect.top + 200);
    EXPECT_TRUE(WaitForPixel(bx, by, kNormal));
}

TEST_F(PlayerDisc, ClickStartsTheProgramWithItsArgumentAndFolder) {
    PlayerWindow w = WaitForWindow("E2E Main");
    ASSERT_TRUE(w.hwnd);
    const int bx = w.rect.left + 70, by = w.rect.top + 55;
    ASSERT_TRUE(WaitForButtonsInPlace(w, 160));
    Click(bx, by);
    ASSERT_TRUE(WaitForFile(Disc() + "probe-out.txt")) << "the button's program did not run";
    std::string out = ReadText(Disc() + "probe-out.txt");
    EXPECT_NE(out.find("args=\"hello world\""), std::string::npos) << out;
    std::string folder = Disc();
    folder.pop_back();
    EXPECT_NE(out.find("cwd=" + folder), std::string::npos) << out;
}

TEST_F(PlayerDisc, MissingTargetIsFoundOnTheDisc) {
    PlayerWindow w = WaitForWindow("E2E Main");
    ASSERT_TRUE(w.hwnd);
    const int bx = w.rect.left + 70, by = w.rect.top + 95;
    ASSERT_TRUE(WaitForButtonsInPlace(w, 160));
    Click(bx, by);
    const bool found = WaitForFile(Disc() + "deep\\probe-out.txt");
    if (!found) SaveScreen("e2e-missing-target.bmp");
    ASSERT_TRUE(found) << "the search did not find deep\\probe2.exe";
    EXPECT_NE(ReadText(Disc() + "deep\\probe-out.txt").find("cwd=" + Disc() + "deep"), std::string::npos);
}

TEST_F(PlayerDisc, SubMenuLoadsAndExitEndsThePlayer) {
    PlayerWindow w = WaitForWindow("E2E Main");
    ASSERT_TRUE(w.hwnd);
    ASSERT_TRUE(WaitForButtonsInPlace(w, 160));
    Click(w.rect.left + 70, w.rect.top + 135);
    PlayerWindow sub = WaitForWindow("E2E Sub");
    ASSERT_TRUE(sub.hwnd) << "the sub-menu did not load";
    EXPECT_EQ(sub.rect.left, 0);
    EXPECT_EQ(sub.rect.top, 0);
    EXPECT_EQ(sub.rect.right, 200);
    ASSERT_TRUE(WaitForPixel(70, 55, kNormal));
    Click(70, 55);
    w = WaitForWindow("E2E Main");
    ASSERT_TRUE(w.hwnd) << "Back did not return to the main menu";
    ASSERT_TRUE(WaitForButtonsInPlace(w, 160));
    Click(w.rect.left + 70, w.rect.top + 175);
    EXPECT_EQ(WaitForSingleObject(pi_.hProcess, 10000), WAIT_OBJECT_0) << "the exit button did not end the player";
}

}  // namespace
