// What a user does with the player's window: keys, the wheel, presses that are taken
// back, the glyph, dragging, the scrolling title, the About box, missing targets and
// the icon. Each test starts the real player and drives it with real input.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FileSys.h"
#include "Package.h"
#include "PlayerDriver.h"
#include "TestUtil.h"

namespace {

using namespace player_driver;

constexpr int kMenuW = 400, kMenuH = 260;
constexpr int kButtonTops[] = {40, 80, 120};
// Window-relative point on the bare background: no button, text or glyph there.
constexpr int kBackX = 10, kBackY = 220;
constexpr int kTextLeft = 140, kTextTop = 40, kTextW = 240, kTextH = 80;
constexpr int kTextPoints = 14;

// What the text area can show; the index of each is what ShownText returns.
const std::vector<std::string> kTexts = {"", "Pick one", "Alpha text", "Beta text", "Gamma text"};
constexpr int kDefaultText = 1;

MenuDocument InputMenu(const std::string& title) {
    MenuDocument m = MakeMenu(title, kMenuW, kMenuH, 0, 1);
    m.MenuText = kTexts[kDefaultText];
    m.TextFont = {"Tahoma", kTextPoints, -1, 0, 0, 0, 0x00FFFFFF};
    m.TextShadowDepth = 0;
    m.TextLeft = kTextLeft;
    m.TextTop = kTextTop;
    m.TextWidth = kTextW;
    m.TextHeight = kTextH;
    const char* captions[] = {"&Alpha", "&Beta", "&Gamma"};
    const char* args[] = {"alpha", "beta", "gamma"};
    for (int i = 0; i < 3; ++i) {
        m.Buttons.push_back(MakeButton(captions[i], "%probe.exe", kButtonTops[i]));
        m.Buttons.back().Argument = args[i];
        m.Buttons.back().Description = kTexts[2 + i];
    }
    return m;
}

// A length of the menu at a display scaling (dots per inch; 96 is 100%).
int AtDpi(int length, int dpi) { return MulDiv(length, dpi, 96); }

// Renders text as the menu's text label draws it, on the menu's background, at a
// display scaling: the font the editor measured (points at 96 dpi) in the box,
// both scaled alike.
std::vector<uint32_t> RenderText(const std::string& text, int dpi = 96) {
    const int w = AtDpi(kTextW, dpi), h = AtDpi(kTextH, dpi);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(kTextPoints, dpi, 72);
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    HFONT font = CreateFontIndirectA(&lf);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT r{0, 0, w, h};
    HBRUSH back = CreateSolidBrush(PixelToColor(kBackground));
    FillRect(dc, &r, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_NOPREFIX | DT_WORDBREAK);
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + w * h);
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(font);
    DeleteObject(bmp);
    DeleteDC(dc);
    return pixels;
}

long long Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    long long d = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            d += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
    return d;
}

// The display scaling programs started from now on get (Wine reads it from the
// registry when a program starts); the old one comes back at the end of the scope.
class DisplayScaling {
public:
    explicit DisplayScaling(int dpi) {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                            nullptr) != ERROR_SUCCESS)
            return;
        DWORD size = sizeof old_;
        had_ = RegQueryValueExA(key_, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) ==
               ERROR_SUCCESS;
        const DWORD value = static_cast<DWORD>(dpi);
        set_ = RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
               ERROR_SUCCESS;
    }
    ~DisplayScaling() {
        if (!key_) return;
        if (had_) RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof old_);
        else RegDeleteValueA(key_, "LogPixels");
        RegCloseKey(key_);
    }
    DisplayScaling(const DisplayScaling&) = delete;
    DisplayScaling& operator=(const DisplayScaling&) = delete;
    bool Set() const { return set_; }

private:
    HKEY key_ = nullptr;
    DWORD old_ = 96;
    bool had_ = false, set_ = false;
};

// Screen readers tell programs that they run through this setting.
// The setting as it was comes back at the end of the scope.
class ScreenReaderRunning {
public:
    ScreenReaderRunning() {
        SystemParametersInfoA(SPI_GETSCREENREADER, 0, &old_, 0);
        SystemParametersInfoA(SPI_SETSCREENREADER, TRUE, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    }
    ~ScreenReaderRunning() {
        SystemParametersInfoA(SPI_SETSCREENREADER, old_, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    }
    ScreenReaderRunning(const ScreenReaderRunning&) = delete;
    ScreenReaderRunning& operator=(const ScreenReaderRunning&) = delete;

private:
    BOOL old_ = FALSE;
};

// A 32 x 32 icon file of one opaque colour (0x00RRGGBB).
void WriteIcon(const std::string& path, uint32_t rgb) {
    const int n = 32;
    std::vector<uint8_t> d;
    auto u16 = [&](int v) { d.push_back(uint8_t(v)), d.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
    const uint32_t image = 40 + n * n * 4 + n * 4;
    u16(0), u16(1), u16(1);                                      // icon file, one image
    d.push_back(n), d.push_back(n), d.push_back(0), d.push_back(0);
    u16(1), u16(32), u32(image), u32(22);
    u32(40), u32(n), u32(2 * n), u16(1), u16(32), u32(0), u32(n * n * 4 + n * 4);
    for (int i = 0; i < 4; ++i) u32(0);
    for (int i = 0; i < n * n; ++i) u32(0xFF000000u | rgb);     // colour, opaque
    for (int i = 0; i < n; ++i) u32(0);                         // mask: all shown
    testutil::WriteBytes(path, d);
}

// The icon drawn 48 x 48 the way the About box draws it, once on black and once on
// white: pixels equal in both are the icon's opaque ones.
struct IconPixels {
    std::vector<uint32_t> onBlack, onWhite;
};

IconPixels RenderIcon(HICON icon) {
    IconPixels p;
    for (COLORREF back : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 48;
        bi.bmiHeader.biHeight = -48;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bmp);
        RECT r{0, 0, 48, 48};
        HBRUSH b = CreateSolidBrush(back);
        FillRect(dc, &r, b);
        DeleteObject(b);
        DrawIconEx(dc, 0, 0, icon, 48, 48, 0, nullptr, DI_NORMAL);
        GdiFlush();
        std::vector<uint32_t> px(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + 48 * 48);
        for (uint32_t& v : px) v &= 0x00FFFFFFu;
        (back ? p.onWhite : p.onBlack) = px;
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    return p;
}

// Share of the icon's opaque pixels that the screen shows in r, and their number.
double IconMatch(const IconPixels& icon, const std::vector<uint32_t>& screen, int& opaque) {
    opaque = 0;
    int same = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
        if (icon.onBlack[i] != icon.onWhite[i]) continue;
        ++opaque;
        if (Difference({screen[i]}, {icon.onBlack[i]}) <= 24) ++same;
    }
    return opaque ? double(same) / opaque : 0.0;
}

class PlayerInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testutil::TempDir;
        const std::string disc = dir_->Folder();
        CopyFileA(ProbeExe().c_str(), (disc + "probe.exe").c_str(), FALSE);
        ASSERT_TRUE(BuildDisc(disc, {{"main.mng", InputMenu("Input Main")}}));

        // A title that scrolls, and a sub-menu whose title does not.
        const std::string title = disc + "title\\";
        CreateDirectoryA(title.c_str(), nullptr);
        MenuDocument go = MakeMenu("Go", 300, 200, 0, 0);
        go.AnimateTitle = 1;
        go.Buttons.push_back(MakeButton("&Still", "still.mng", 40));
        MenuDocument still = MakeMenu("Still", 300, 200, 0, 0);
        still.Buttons.push_back(MakeButton("&Go", "go.mng", 40));
        ASSERT_TRUE(BuildDisc(title, {{"go.mng", go}, {"still.mng", still}}));

        // The same, with a sub-menu that is packed but cannot be read.
        const std::string broken = disc + "broken\\";
        CreateDirectoryA(broken.c_str(), nullptr);
        go.Buttons[0] = MakeButton("&Broken", "broken.mng", 40);
        ASSERT_TRUE(BuildDisc(broken, {{"go.mng", go}, {"broken.mng", still}}));
        ASSERT_TRUE(ReadPackageFile(broken + "Autorun.exe"));
        std::vector<uint8_t> exe = testutil::ReadBytes(broken + "Autorun.exe");
        for (int i = 0; i < PackageFileCount; ++i) {
            const PackageEntry& e = PackageTable[static_cast<size_t>(i)];
            if (e.Name == "broken.mng")
                for (int k = 0; k < 8; ++k) exe[static_cast<size_t>(e.Position + k)] = 0xEE;
        }
        testutil::WriteBytes(broken + "Autorun.exe", exe);
        for (const std::string& t : kTexts) rendered_.push_back(RenderText(t));

        // A menu of one button whose sub-menu has three.
        const std::string grow = disc + "grow\\";
        CreateDirectoryA(grow.c_str(), nullptr);
        CopyFileA(ProbeExe().c_str(), (grow + "probe.exe").c_str(), FALSE);
        MenuDocument small = MakeMenu("Small", 300, 200, 0, 0);
        small.Buttons.push_back(MakeButton("&More", "big.mng", 40));
        ASSERT_TRUE(BuildDisc(grow, {{"small.mng", small}, {"big.mng", InputMenu("Input Big")}}));

        // The same menu beside an icon named like the executable.
        const std::string icon = disc + "icon\\";
        CreateDirectoryA(icon.c_str(), nullptr);
        ASSERT_TRUE(BuildDisc(icon, {{"main.mng", InputMenu("Input Main")}}));
        WriteIcon(icon + "Autorun.ico", 0x00FF00FF);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
        rendered_.clear();
    }
    void SetUp() override { DeleteFileA((Disc() + "probe-out.txt").c_str()); }

    static std::string Disc() { return dir_->Folder(); }

    // Starts the player of folder and waits until its buttons are in place and the
    // mouse is out of the way.
    PlayerWindow StartPlayer(const std::string& folder, const std::string& title, int lastTop) {
        // Not over a button where the menu will show (an earlier test may have
        // left the pointer anywhere).
        ParkMouse();
        if (!player_.Start(folder + "Autorun.exe", folder)) return {};
        PlayerWindow w = player_.WaitForWindow(title);
        if (!w.hwnd) return w;
        if (!WaitForPixel(w.rect.left + 70, w.rect.top + lastTop + 15, kNormal)) {
            SaveScreen("input-buttons-missing.bmp");
            return {};
        }
        ParkMouse();
        return w;
    }
    PlayerWindow StartMain() { return StartPlayer(Disc(), "Input Main", kButtonTops[2]); }

    // 1 to 3: the one button showing its highlight picture; 0 none; -1 several.
    int Highlighted() const {
        int lit = 0;
        for (int i = 0; i < 3; ++i) {
            if (ScreenPixel(w_.rect.left + 70, w_.rect.top + kButtonTops[i] + 15) != kHighlight) continue;
            lit = lit ? -1 : i + 1;
        }
        return lit;
    }
    // Index into kTexts of what the text area shows.
    int ShownText() const {
        const RECT r{w_.rect.left + kTextLeft, w_.rect.top + kTextTop, w_.rect.left + kTextLeft + kTextW,
                     w_.rect.top + kTextTop + kTextH};
        const std::vector<uint32_t> screen = ScreenArea(r);
        int best = 0;
        long long bestDiff = -1;
        for (size_t i = 0; i < rendered_.size(); ++i) {
            const long long d = Difference(screen, rendered_[i]);
            if (bestDiff < 0 || d < bestDiff) bestDiff = d, best = static_cast<int>(i);
        }
        return best;
    }
    // Button n shows its highlight, the others not, and the text area its description.
    bool WaitForSelection(int n, int ms = 3000) const {
        return WaitUntil([&] { return Highlighted() == n && ShownText() == 1 + n; }, ms);
    }
    std::string Selection() const {
        std::string lit;
        for (int i = 0; i < 3; ++i)
            if (ScreenPixel(w_.rect.left + 70, w_.rect.top + kButtonTops[i] + 15) == kHighlight)
                lit += (lit.empty() ? "" : ", ") + std::to_string(i + 1);
        char focus[64] = "none";
        if (HWND f = player_.FocusWindow()) {
            GetClassNameA(f, focus, sizeof focus);
            if (GetDlgCtrlID(f)) std::snprintf(focus + strlen(focus), 16, " %d", GetDlgCtrlID(f));
        }
        return "lit: " + (lit.empty() ? std::string("none") : lit) + "; text \"" + kTexts[ShownText()] +
               "\"; focus: " + focus;
    }
    // Tab brings the focus to the buttons when it is elsewhere; digits and arrows
    // act only on a focused button.
    void EnterButtons() {
        HWND f = player_.FocusWindow();
        char cls[32] = {};
        if (f) GetClassNameA(f, cls, sizeof cls);
        if (lstrcmpiA(cls, "Button") != 0) PressKey(VK_TAB);
    }
    // Right-click on the background and choose the pop-up's only item.
    HWND OpenAbout(int x = kBackX, int y = kBackY) {
        RightClick(X(x), Y(y));
        HWND popup = player_.WaitForOtherWindow("#32768", "", 3000);
        if (!popup) {
            SaveScreen("input-no-popup.bmp");
            ADD_FAILURE() << "no pop-up menu";
            return nullptr;
        }
        RECT pr;
        GetWindowRect(popup, &pr);
        Click((pr.left + pr.right) / 2, (pr.top + pr.bottom) / 2);
        HWND about = player_.WaitForOtherWindow("", "About", 5000);
        if (!about) SaveScreen("input-no-about.bmp");
        return about;
    }
    int X(int x) const { return w_.rect.left + x; }
    int Y(int y) const { return w_.rect.top + y; }

    static testutil::TempDir* dir_;
    static std::vector<std::vector<uint32_t>> rendered_;
    PlayerProcess player_;
    PlayerWindow w_;
};

testutil::TempDir* PlayerInput::dir_ = nullptr;
std::vector<std::vector<uint32_t>> PlayerInput::rendered_;

struct SelectCase {
    const char* name;
    int from;       // the button selected first, with its digit key
    WORD key;       // 0: the wheel instead
    int wheel;      // wheel distance, negative downwards
    int expected;
};

TEST_F(PlayerInput, KeysAndWheelMoveTheSelection) {
    w_ = StartMain();
    ASSERT_TRUE(w_.hwnd) << "the player showed no menu";
    ASSERT_TRUE(BringToFront(w_.hwnd)) << "the player cannot be brought to the front";
    ASSERT_EQ(ShownText(), kDefaultText) << "the menu's own text is not shown at start";
    ASSERT_EQ(Highlighted(), 0);

    // A keyboard user must not need the mouse or Tab first.
    PressKey('2');
    if (!WaitForSelection(2)) SaveScreen("input-first-key.bmp");
    EXPECT_TRUE(WaitForSelection(2, 0)) << "a digit right after start: " << Selection() << "; focus on "
                                        << player_.FocusDescription();
    // The cases below start from a button that has the focus.
    EnterButtons();

    const SelectCase cases[] = {
        {"Tab goes to the next button", 1, VK_TAB, 0, 2},
        {"Tab again", 2, VK_TAB, 0, 3},
        {"Down goes to the next button", 1, VK_DOWN, 0, 2},
        {"Right on the last wraps to the first", 3, VK_RIGHT, 0, 1},
        {"Down on the last wraps to the first", 3, VK_DOWN, 0, 1},
        {"Left on the first wraps to the last", 1, VK_LEFT, 0, 3},
        {"Up on the first wraps to the last", 1, VK_UP, 0, 3},
        {"Up goes to the previous button", 3, VK_UP, 0, 2},
        {"digit 2", 3, '2', 0, 2},
        {"digit 4 of 3 buttons changes nothing", 2, '4', 0, 2},
        {"wheel down selects the next", 1, 0, -WHEEL_DELTA, 2},
        {"wheel down on the last wraps", 3, 0, -WHEEL_DELTA, 1},
        {"wheel up on the first wraps to the last", 1, 0, WHEEL_DELTA, 3},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        BringToFront(w_.hwnd);
        // The wheel turns over the menu, on its bare background; keys need no mouse.
        if (c.key) ParkMouse();
        else MoveMouse(X(kBackX), Y(kBackY));
        // Focus comes to the starting button from another one: a digit for the button
        // that already has the focus changes nothing, not even a lost highlight.
        PressKey(static_cast<WORD>('0' + c.from % 3 + 1));
        WaitForSelection(c.from % 3 + 1);
        PressKey(static_cast<WORD>('0' + c.from));
        ASSERT_TRUE(WaitForSelection(c.from)) << "digit " << c.from << ": " << Selection();
        if (c.key) PressKey(c.key);
        else Wheel(c.wheel);
        int expected = c.expected;
        if (c.expected == c.from) {
            // Nothing to wait for when nothing may change: a Down after it, handled
            // after it, must move on from where the selection was.
            PressKey(VK_DOWN);
            expected = c.from % 3 + 1;
        }
        const bool ok = WaitForSelection(expected);
        if (!ok) SaveScreen(std::string("input-select-") + std::to_string(&c - cases) + ".bmp");
        EXPECT_TRUE(ok) << "expected button " << expected << ", " << Selection();
    }
}

struct RunCase {
    const char* name;
    int select;  // digit pressed first, 0 none
    WORD key;
    bool alt;
    const char* runs;
};

TEST_F(PlayerInput, ShortcutsAndEnterRunTheCommand) {
    w_ = StartMain();
    ASSERT_TRUE(w_.hwnd);
    ASSERT_TRUE(BringToFront(w_.hwnd));
    const RunCase cases[] = {
        {"shortcut letter alone", 0, 'B', false, "beta"},
        {"shortcut letter with Alt", 0, 'G', true, "gamma"},
        {"Enter runs the focused button", 1, VK_RETURN, false, "alpha"},
        {"Space runs the focused button", 2, VK_SPACE, false, "beta"},
    };
    const std::string out = Disc() + "probe-out.txt";
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each way of running starts from a fresh menu: a started program takes the
        // foreground, and what the keyboard does after that is a case of its own.
        player_.Stop();
        w_ = StartMain();
        ASSERT_TRUE(w_.hwnd);
        ASSERT_TRUE(BringToFront(w_.hwnd));
        if (c.select) {
            EnterButtons();
            PressKey(static_cast<WORD>('0' + c.select));
            ASSERT_TRUE(WaitForSelection(c.select)) << Selection();
        }
        DeleteFileA(out.c_str());
        PressKey(c.key, c.alt);
        const bool ran = WaitForFile(out);
        if (!ran) SaveScreen(std::string("input-run-") + std::to_string(&c - cases) + ".bmp");
        EXPECT_TRUE(ran) << "no command ran; focus on " << player_.FocusDescription();
        if (ran) {
            EXPECT_NE(ReadText(out).find(std::string("args=\"") + c.runs + "\""), std::string::npos) << ReadText(out);
        }
    }
}



// Waits until no process of that executable name runs any more.
bool WaitForProgramsToEnd(const char* exeName, int ms) {
    return WaitUntil(
        [exeName] {
            HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
            if (snap == INVALID_HANDLE_VALUE) return false;
            PROCESSENTRY32 pe{};
            pe.dwSize = sizeof pe;
            bool running = false;
            for (BOOL ok = Process32First(snap, &pe); ok; ok = Process32Next(snap, &pe))
                if (lstrcmpiA(pe.szExeFile, exeName) == 0) running = true;
            CloseHandle(snap);
            return !running;
        },
        ms);
}

TEST_F(PlayerInput, KeyboardWorksAgainAfterAStartedProgram) {
    w_ = StartMain();
    ASSERT_TRUE(w_.hwnd);
    ASSERT_TRUE(BringToFront(w_.hwnd));
    const std::string out = Disc() + "probe-out.txt";
    DeleteFileA(out.c_str());
    PressKey('G', true);
    ASSERT_TRUE(WaitForFile(out));
    // The started program has to be gone first: its end hands the foreground on.
    ASSERT_TRUE(WaitForProgramsToEnd("probe.exe", 10000));
    // A console program's window outlives its process for a moment and takes the
    // foreground as it goes; when it closes, Wine activates no window at all. The
    // user then brings the menu back (a click, Alt+Tab): that is where the keys
    // must work again, on the button that was selected.
    WaitUntil([&] { return FindWindowA("WineConsoleClass", nullptr) != nullptr; }, 1500);
    WaitUntil([&] { return FindWindowA("WineConsoleClass", nullptr) == nullptr; }, 3000);
    ASSERT_TRUE(BringToFront(w_.hwnd));
    EXPECT_TRUE(WaitUntil([&] { return player_.FocusDescription() == "Button id 1003 \"&Gamma\""; }, 3000))
        << "the keyboard is not back on the selected button: " << player_.FocusDescription();
    PressKey('2');
    ASSERT_TRUE(WaitForSelection(2)) << Selection();
    DeleteFileA(out.c_str());
    PressKey(VK_SPACE);
    EXPECT_TRUE(WaitForFile(out)) << "no command ran; focus on " << player_.FocusDescription();
}

TEST_F(PlayerInput, PressTakenBackOffThePictureRunsNothing) {
    w_ = StartMain();
    ASSERT_TRUE(w_.hwnd);
    const int bx = X(70), by = Y(kButtonTops[0] + 15);
    struct {
        const char* name;
        int x, y;
    } releases[] = {
        {"released over the background", X(kBackX), Y(kBackY)},
        {"released outside the window", w_.rect.left - 30, Y(kBackY)},
    };
    for (const auto& r : releases) {
        SCOPED_TRACE(r.name);
        MoveMouse(bx, by);
        MouseButton(true);
        ASSERT_TRUE(WaitForPixel(bx, by, kPressed)) << "the press did not show the pressed picture";
        MoveMouse(r.x, r.y);
        MouseButton(false);
        const bool lit = WaitForPixel(bx, by, kHighlight);
        if (!lit) SaveScreen("input-taken-back.bmp");
        EXPECT_TRUE(lit) << "the picture should go back to its highlight, pixel " << std::hex << ScreenPixel(bx, by);
        EXPECT_FALSE(WaitForFile(Disc() + "probe-out.txt", 800)) << "the button's command ran";
    }
}

TEST_F(PlayerInput, GlyphHalvesMinimiseAndExit) {
    w_ = StartMain();
    ASSERT_TRUE(w_.hwnd);
    const int gy = Y(5 + 4), minimiseX = X(kMenuW - 22 + 4), exitX = X(kMenuW - 22 + 13);

    // Pressed on the minimise half, released on the exit half: neither happens.
    MoveMouse(minimiseX, gy);
    MouseButton(true);
    MoveMouse(exitX, gy);
    MouseButton(false);
    // Input is handled in order: once a button lights under the mouse, the
    // release has been handled.
    MoveMouse(X(70), Y(kButtonTops[0] + 15));
    EXPECT_TRUE(WaitForPixel(X(70), Y(kButtonTops[0] + 15), kHighlight)) << "the menu took no input after the release";
    EXPECT_TRUE(player_.Running()) << "the player ended";
    EXPECT_FALSE(IsIconic(w_.hwnd)) << "the player was minimised";

    Click(minimiseX, gy);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(w_.hwnd) != FALSE; }, 3000)) << "the left half did not minimise";
    EXPECT_TRUE(player_.Running());

    ShowWindow(w_.hwnd, SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(w_.hwnd); }, 3000));
    ASSERT_TRUE(WaitForPixel(exitX, gy, 0x00808080)) << "the glyph is not back after restoring";
    Click(exitX, gy);
    EXPECT_TRUE(player_.WaitForExit(5000)) << "the right half did not end the player";
}

TEST_F(PlayerInput, DraggingTheBackgroundMovesTheWindow) {
    w_ = StartMain();
    ASSERT_TRUE(w_.hwnd);
    const int dx = 40, dy = 25;
    const RECT before = w_.rect;
    RECT after{};
    Drag(X(kBackX), Y(kBackY), X(kBackX) + dx, Y(kBackY) + dy, [&](int x, int y) {
        GetWindowRect(w_.hwnd, &after);
        return after.left == before.left + x && after.top == before.top + y;
    });
    const bool moved = WaitUntil(
        [&] {
            GetWindowRect(w_.hwnd, &after);
            return after.left == before.left + dx && after.top == before.top + dy;
        },
        2000);
    EXPECT_TRUE(moved) << "dragged by " << dx << "," << dy << ": moved by " << after.left - before.left << ","
                       << after.top - before.top;
    EXPECT_EQ(after.right - after.left, kMenuW);
    EXPECT_EQ(after.bottom - after.top, kMenuH);
}

// A packaged sub-menu that cannot be read leaves the menu on screen as it was:
// the clicked button at rest once the mouse leaves it, and the title scrolling.
TEST_F(PlayerInput, UnreadableSubMenuLeavesTheMenuAsItWas) {
    const std::string folder = Disc() + "broken\\";
    const PlayerWindow w = StartPlayer(folder, "", 40);  // the button in its place
    ASSERT_TRUE(w.hwnd);
    const int bx = w.rect.left + 70, by = w.rect.top + 55;
    Click(bx, by);
    // What is wrong with the file, then that the menu could not be read.
    std::vector<std::string> said;
    for (HWND box; (box = player_.WaitForOtherWindow("#32770", "", said.empty() ? 5000 : 1500)) != nullptr;) {
        said.push_back(PlayerProcess::MessageBoxText(box));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    }
    ASSERT_FALSE(said.empty()) << "no message about the menu";
    EXPECT_EQ(said.back(), "Menu could not be read.");

    MoveMouse(w.rect.left + 10, w.rect.bottom - 20);
    EXPECT_TRUE(WaitForPixel(bx, by, kNormal, 3000))
        << "the clicked button stays lit: " << std::hex << ScreenPixel(bx, by);
    const std::string before = WindowText(w.hwnd);
    EXPECT_TRUE(WaitUntil([&] { return WindowText(w.hwnd) != before; }, 1500)) << "the title stopped scrolling";
    EXPECT_TRUE(player_.Running());
}

TEST_F(PlayerInput, TitleScrollsUntilAMenuWithoutScrollingLoads) {
    const std::string folder = Disc() + "title\\";
    ASSERT_TRUE(player_.Start(folder + "Autorun.exe", folder));
    PlayerWindow w = player_.WaitForWindow("");
    ASSERT_TRUE(w.hwnd);
    // The scroll text is the title and five spaces; each tick starts it one place
    // further and repeats its first characters behind, up to the new start.
    const std::vector<std::string> cycle = {"Go     G", "o     Go", "     Go ", "    Go  ",
                                            "   Go   ", "  Go    ", " Go     "};
    std::vector<std::string> seen;
    std::vector<DWORD> at;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < static_cast<DWORD>(testutil::Deadline(2500)) && seen.size() < 12) {
        const std::string t = WindowText(w.hwnd);
        if (seen.empty() || t != seen.back()) {
            seen.push_back(t);
            at.push_back(GetTickCount());
        }
        Sleep(10);
    }
    ASSERT_GE(seen.size(), 9u) << "the title did not scroll";
    // The first caption seen may be the plain title, before the first tick.
    size_t first = seen[0] == "Go" ? 1 : 0;
    size_t pos = 0;
    while (pos < cycle.size() && cycle[pos] != seen[first]) ++pos;
    ASSERT_LT(pos, cycle.size()) << "unexpected caption \"" << seen[first] << "\"";
    for (size_t i = first + 1; i < seen.size(); ++i) {
        pos = (pos + 1) % cycle.size();
        EXPECT_EQ(seen[i], cycle[pos]) << "caption " << i;
    }
    const double interval = double(at.back() - at[first + 1]) / double(seen.size() - first - 2);
    EXPECT_GT(interval, 100.0) << "the title scrolls too fast";
    EXPECT_LT(interval, 400.0) << "the title scrolls too slowly";

    Click(w.rect.left + 70, w.rect.top + 55);
    PlayerWindow still = player_.WaitForWindow("Still");
    ASSERT_TRUE(still.hwnd) << "the sub-menu did not load";
    // For six ticks of a timer that must be stopped, the title stays.
    const DWORD stillSince = GetTickCount();
    while (GetTickCount() - stillSince < 1000) {
        ASSERT_EQ(WindowText(still.hwnd), "Still") << "the title scrolls on";
        Sleep(20);
    }
}

// At 125%, 150% and 200% the menu is as large as the user expects, pictures and
// text alike, and the text wraps in its box as the editor drew it; at 100% every
// pixel of the text is what GDI draws at the editor's size.
TEST_F(PlayerInput, MenuFollowsTheDisplayScalingAndItsTextFitsItsBox) {
    for (int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        DisplayScaling scaling(dpi);
        ASSERT_TRUE(scaling.Set());
        ASSERT_TRUE(player_.Start(Disc() + "Autorun.exe", Disc()));
        w_ = player_.WaitForWindow("Input Main");
        ASSERT_TRUE(w_.hwnd);
        auto at = [dpi](int v) { return AtDpi(v, dpi); };
        ASSERT_TRUE(WaitForPixel(X(at(70)), Y(at(kButtonTops[2] + 15)), kNormal)) << "the last button is not in place";
        ParkMouse();
        EXPECT_EQ(w_.rect.right - w_.rect.left, at(kMenuW));
        EXPECT_EQ(w_.rect.bottom - w_.rect.top, at(kMenuH));
        EXPECT_EQ(ScreenPixel(X(at(kBackX)), Y(at(kBackY))), kBackground);
        for (int top : kButtonTops) {
            // Inside each button (100 x 30 at left 20), just within its scaled edges.
            EXPECT_EQ(ScreenPixel(X(at(20) + 1), Y(at(top) + 1)), kNormal) << "button at " << top;
            EXPECT_EQ(ScreenPixel(X(at(120) - 2), Y(at(top + 30) - 2)), kNormal) << "button at " << top;
        }
        EXPECT_EQ(ScreenPixel(X(at(kMenuW - 22) + 2), Y(at(5) + 2)), 0x00808080u) << "the glyph";

        const RECT box{X(at(kTextLeft)), Y(at(kTextTop)), X(at(kTextLeft)) + at(kTextW), Y(at(kTextTop)) + at(kTextH)};
        const std::vector<uint32_t> expected = RenderText(kTexts[kDefaultText], dpi);
        const bool same = WaitUntil([&] { return Difference(ScreenArea(box), expected) == 0; }, 3000);
        if (!same) SaveScreen("input-scaled-" + std::to_string(dpi) + ".bmp");
        EXPECT_TRUE(same) << "the text differs from the editor's, scaled, by " << Difference(ScreenArea(box), expected);

        // The glyph's exit half, in scaled pixels, ends the player.
        Click(X(at(kMenuW - 22 + 13)), Y(at(5 + 4)));
        EXPECT_TRUE(player_.WaitForExit(5000)) << "the glyph's exit half did not end the player";
        player_.Stop();
    }
}

// A sub-menu with more buttons than the menu before it: every one of them works
// from the keyboard, in order.
TEST_F(PlayerInput, KeysReachEveryButtonOfALargerSubMenu) {
    const std::string folder = Disc() + "grow\\";
    ASSERT_TRUE(player_.Start(folder + "Autorun.exe", folder));
    PlayerWindow small = player_.WaitForWindow("Small");
    ASSERT_TRUE(small.hwnd);
    ASSERT_TRUE(BringToFront(small.hwnd));
    PressKey(VK_RETURN);  // the first button has the focus
    w_ = player_.WaitForWindow("Input Big");
    ASSERT_TRUE(w_.hwnd) << "the sub-menu did not load";
    ASSERT_TRUE(WaitForPixel(X(70), Y(kButtonTops[2] + 15), kNormal));
    ParkMouse();
    BringToFront(w_.hwnd);
    // The first button may have the focus already, and a digit for the focused
    // button changes nothing: the focus comes to it from another one.
    PressKey('2');
    ASSERT_TRUE(WaitForSelection(2)) << Selection();
    PressKey('1');
    ASSERT_TRUE(WaitForSelection(1)) << Selection();
    PressKey(VK_TAB);
    EXPECT_TRUE(WaitForSelection(2)) << "Tab from the first: " << Selection();
    PressKey(VK_TAB);
    EXPECT_TRUE(WaitForSelection(3)) << "Tab from the second: " << Selection();
    const std::string out = folder + "probe-out.txt";
    DeleteFileA(out.c_str());
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitForFile(out));
    EXPECT_NE(ReadText(out).find("gamma"), std::string::npos) << ReadText(out);
}

// What a screen reader announces: the focused keyboard control's caption and the
// window's title, which stands still while a screen reader runs.
TEST_F(PlayerInput, ScreenReadersHearButtonCaptionsAndAStillTitle) {
    w_ = StartMain();
    ASSERT_TRUE(w_.hwnd);
    const char* captions[] = {"&Alpha", "&Beta", "&Gamma"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ControlText(ChildById(w_.hwnd, 1001 + i)), captions[i]);
    player_.Stop();

    ScreenReaderRunning reader;
    const std::string folder = Disc() + "title\\";
    ASSERT_TRUE(player_.Start(folder + "Autorun.exe", folder));
    PlayerWindow w = player_.WaitForWindow("Go");
    ASSERT_TRUE(w.hwnd);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500) {
        ASSERT_EQ(WindowText(w.hwnd), "Go") << "the title scrolls under a screen reader";
        Sleep(20);
    }
}

// The About menu belongs to the whole window; a right click on a button only
// offers it and runs nothing.
TEST_F(PlayerInput, RightClickOffersAboutWhichShowsTheAboutBox) {
    w_ = StartMain();
    ASSERT_TRUE(w_.hwnd);
    const struct {
        const char* where;
        int x, y;
    } places[] = {
        {"the background", kBackX, kBackY},
        {"a button", 70, kButtonTops[0] + 15},
        {"the menu text", kTextLeft + 20, kTextTop + 10},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.where);
        HWND about = OpenAbout(p.x, p.y);
        ASSERT_TRUE(about) << "choosing About showed no About box";
        HWND close = FindWindowExA(about, nullptr, "Button", "&Close");
        ASSERT_TRUE(close);
        RECT cr;
        GetWindowRect(close, &cr);
        Click((cr.left + cr.right) / 2, (cr.top + cr.bottom) / 2);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(about); }, 3000)) << "Close left the About box open";
        EXPECT_TRUE(player_.Running());
    }
    EXPECT_FALSE(WaitForFile(Disc() + "probe-out.txt", 800)) << "a right click ran the button's command";
}

TEST_F(PlayerInput, IconNamedLikeTheExecutableBecomesTheApplicationIcon) {
    HMODULE player = LoadLibraryExA((Disc() + "Autorun.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(player);
    HICON builtIn = static_cast<HICON>(LoadImageA(player, "MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    ASSERT_TRUE(builtIn) << "the player carries no MAINICON";
    const std::string iconFolder = Disc() + "icon\\";
    HICON fromFile = static_cast<HICON>(
        LoadImageA(nullptr, (iconFolder + "Autorun.ico").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    ASSERT_TRUE(fromFile);
    const struct {
        const char* name;
        std::string folder;
        HICON expected, other;
    } cases[] = {
        {"Autorun.ico beside the player", iconFolder, fromFile, builtIn},
        {"no icon file: the built-in icon", Disc(), builtIn, fromFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w_ = StartPlayer(c.folder, "Input Main", kButtonTops[2]);
        ASSERT_TRUE(w_.hwnd);
        // The icon handle lives in the player's process and Wine answers WM_GETICON
        // from outside with nothing; the About box draws the application icon.
        HWND about = OpenAbout();
        ASSERT_TRUE(about);
        POINT at{20, 20};
        ClientToScreen(about, &at);
        const IconPixels expected = RenderIcon(c.expected), unexpected = RenderIcon(c.other);
        std::vector<uint32_t> shown;
        int opaque = 0, otherOpaque = 0;
        double match = 0;
        WaitUntil(
            [&] {
                shown = ScreenArea(RECT{at.x, at.y, at.x + 48, at.y + 48});
                return (match = IconMatch(expected, shown, opaque)) >= 0.9;
            },
            3000);
        const double other = IconMatch(unexpected, shown, otherOpaque);
        if (match < 0.9) SaveScreen(std::string("input-icon-") + std::to_string(&c - cases) + ".bmp");
        EXPECT_GT(opaque, 100);
        EXPECT_GE(match, 0.9) << "the About box shows another icon";
        EXPECT_LT(other, 0.5) << "the About box shows the wrong icon";
        player_.Stop();
    }
    DestroyIcon(fromFile);
    FreeLibrary(player);
}

// The search for a missing target ends by walking the whole drive the player runs
// from. Under Wine the system drive is the whole Unix file system, so the disc gets
// a drive of its own: a fresh folder under /tmp behind a new drive letter, with the
// player one folder down (the drive's root is then searched apart from it).
class PlayerSearch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("WINEPREFIX")) GTEST_SKIP() << "needs a Wine prefix to map a drive letter";
        ASSERT_TRUE(drive_.Map()) << "no drive letter for the disc";
        CreateDirectoryA(Disc().c_str(), nullptr);
        CopyFileA(ProbeExe().c_str(), (Disc() + "probe.exe").c_str(), FALSE);
        MenuDocument m = MakeMenu("Search Main", 320, 200, 0, 0);
        m.Buttons.push_back(MakeButton("&Lost", kLost, 40));
        m.Buttons.push_back(MakeButton("&Probe", "%probe.exe", 80));
        m.Buttons.back().Argument = "after";
        ASSERT_TRUE(BuildDisc(Disc(), {{"main.mng", m}}));
    }
    void TearDown() override { player_.Stop(); }

    std::string Drive() const { return drive_.Root(); }
    std::string Disc() const { return Drive() + "disc\\"; }

    PlayerWindow Start() {
        if (!player_.Start(Disc() + "Autorun.exe", Disc())) return {};
        PlayerWindow w = player_.WaitForWindow("Search Main");
        if (w.hwnd && !WaitForPixel(w.rect.left + 70, w.rect.top + 95, kNormal)) return {};
        return w;
    }

    static constexpr const char* kLost = "\\nothere\\lost.exe";
    DiscDrive drive_;
    PlayerProcess player_;
};

TEST_F(PlayerSearch, MissingTargetIsReportedWithTheCommand) {
    PlayerWindow w = Start();
    ASSERT_TRUE(w.hwnd);
    Click(w.rect.left + 70, w.rect.top + 55);
    bool searchWindowSeen = false;
    HWND box = nullptr;
    WaitUntil(
        [&] {
            searchWindowSeen |= player_.FindOtherWindow("", " Target not found... searching:") != nullptr;
            return (box = player_.FindOtherWindow("#32770", "")) != nullptr;
        },
        30000);
    if (!box) SaveScreen("search-no-message.bmp");
    ASSERT_TRUE(box) << "no message after the search";
    const std::string text = PlayerProcess::MessageBoxText(box);
    EXPECT_EQ(WindowText(box), "Halvane");
    EXPECT_EQ(text.rfind("Halvane cannot find the specified file:", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - std::string(kLost).size()), kLost) << text;
    // Fewer than 20 folders on the drive: the search is over before its window shows.
    EXPECT_FALSE(searchWindowSeen);
}

TEST_F(PlayerSearch, ErrTxtFirstLineOffSuppressesTheMissingTargetMessage) {
    WriteText(Disc() + "err.txt", "0\r\n1\r\n1\r\n");
    PlayerWindow w = Start();
    ASSERT_TRUE(w.hwnd);
    Click(w.rect.left + 70, w.rect.top + 55);
    // Clicks while a command runs are ignored, so the Probe button runs only once
    // the missing target's command is over.
    const std::string out = Disc() + "probe-out.txt";
    HWND box = nullptr;
    const bool probed = WaitUntil(
        [&] {
            if ((box = player_.FindOtherWindow("#32770", "")) != nullptr) return true;
            Click(w.rect.left + 70, w.rect.top + 95);
            return WaitForFile(out, 500);
        },
        30000);
    ASSERT_TRUE(probed) << "the player did not come back from the missing target";
    EXPECT_FALSE(box) << "message shown: " << PlayerProcess::MessageBoxText(box);
    EXPECT_TRUE(WaitForFile(out, 0));
}

TEST_F(PlayerSearch, CancelEndsTheDriveSearch) {
    // Enough folders that the walk outlasts a click on Cancel; the missing file lies
    // one level below all of them, so a search that goes on finds and runs it.
    for (int a = 0; a < 30; ++a) {
        const std::string level1 = Drive() + "a" + std::to_string(a) + "\\";
        CreateDirectoryA(level1.c_str(), nullptr);
        for (int b = 0; b < 60; ++b) CreateDirectoryA((level1 + "b" + std::to_string(b)).c_str(), nullptr);
    }
    const std::string hidden = Drive() + "a29\\b59\\c\\";
    CreateDirectoryA(hidden.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(ProbeExe().c_str(), (hidden + "lost.exe").c_str(), FALSE));

    PlayerWindow w = Start();
    ASSERT_TRUE(w.hwnd);
    Click(w.rect.left + 70, w.rect.top + 55);
    HWND search = player_.WaitForOtherWindow("", " Target not found... searching:", 30000);
    if (!search) SaveScreen("search-no-window.bmp");
    ASSERT_TRUE(search) << "no search window while walking the drive";
    HWND cancel = FindWindowExA(search, nullptr, "Button", "&Cancel");
    ASSERT_TRUE(cancel);
    RECT r;
    GetWindowRect(cancel, &r);
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);

    HWND box = player_.WaitForOtherWindow("#32770", "", 30000);
    if (!box) SaveScreen("search-cancel.bmp");
    ASSERT_TRUE(box) << "no message after cancelling";
    const std::string text = PlayerProcess::MessageBoxText(box);
    EXPECT_NE(text.find("cannot find the specified file:"), std::string::npos) << text;
    EXPECT_FALSE(IsWindow(search) && IsWindowVisible(search)) << "the search window stays";
    EXPECT_FALSE(WaitForFile(hidden + "probe-out.txt", 0)) << "the search went on and found the file";
}

}  // namespace
