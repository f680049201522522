#include "MenuWindow.h"

#include <windowsx.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>
#include <stdexcept>

#include "FileSys.h"
#include "MenuDocument.h"
#include "Package.h"
#include "PictureScale.h"
#include "SharedRoutines.h"
#include "SystemLibraries_win32.h"
#include "AboutBox.h"
#include "MenuFile.h"
#include "MenuLoad.h"
#include "TargetSearch.h"

namespace {

constexpr int kKeyIdBase = 1000;

// The folder of "/disc FOLDER" on the command line, ending with a backslash: the
// editor's Test Menu plays the menus packed onto a copy of the player as if that
// folder were the disc. Empty without the switch or when the folder is not there.
std::string DiscFolderArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (lstrcmpiA(argv[i], "/disc") != 0) continue;
        char full[MAX_PATH] = {};
        const DWORD n = GetFullPathNameA(argv[i + 1], MAX_PATH, full, nullptr);
        if (n == 0 || n >= MAX_PATH) return {};
        std::string folder = full;
        if (folder.back() != '\\') folder += '\\';
        return fs::FolderExists(folder) ? folder : std::string();
    }
    return {};
}

// Colours with the top bit set name a system colour.
COLORREF ToColorRef(int32_t c) {
    uint32_t u = static_cast<uint32_t>(c);
    if (u & 0x80000000u) return GetSysColor(static_cast<int>(u & 0xFF));
    return u & 0x00FFFFFFu;
}

ui::Bitmap32& Picture(ShownButton& b, int state) { return static_cast<ui::Bitmap32&>(*b.Images[state]); }

}  // namespace

MenuWindow::MenuWindow() = default;
MenuWindow::~MenuWindow() = default;

void MenuWindow::CreateButtonControls() {
    Menu.Buttons[0].Images[0] = std::make_unique<ui::Bitmap32>();
    for (int i = 1; i <= 21; ++i) {
        auto img = std::make_unique<ui::Image>(this);
        img->SetNumber(i);
        img->SetVisible(false);
        img->onMouseDown = [this, p = img.get()](ui::MouseEvent& e) { ButtonPictureMouseDown(*p, e); };
        img->onMouseMove = [this, p = img.get()](ui::MouseEvent& e) { ButtonPictureMouseMove(*p, e); };
        img->onMouseUp = [this, p = img.get()](ui::MouseEvent& e) { ButtonPictureMouseUp(*p, e); };
        pictures_[i] = Add(std::move(img));
        ShownButton& b = Menu.Buttons[i];
        b.Shortcut.clear();
        b.PictureControl = pictures_[i];

        for (auto& image : b.Images) image = std::make_unique<ui::Bitmap32>();
    }
    CreateKeyControls(1);
}

void MenuWindow::CreateKeyControls(int count) {
    // Keyboard controls are windows, and making them is a good part of the
    // player's start: a menu gets as many as it has buttons (at least one), made in
    // order as menus ask for them, so that Tab still goes from one to the next.
    for (int i = 1; i <= std::min(count, 21); ++i) {
        if (keys_[i]) continue;
        keys_[i] = std::make_unique<ui::Button>();
        ui::Button& k = *keys_[i];
        k.Create(hwnd(), "", -40, -40, 20, 20, kKeyIdBase + i);
        k.SetNumber(i);
        k.onGotFocus = [this](ui::Button& btn) { KeyControlFocused(btn); };
        k.onClick = [this](ui::Button& btn) { KeyControlClicked(btn); };
        k.onKeyDown = [this](ui::Button& btn, ui::KeyEvent& e) { KeyControlKeyDown(btn, e); };
        k.onKeyPress = [this](ui::Button& btn, ui::KeyEvent& e) { KeyControlKeyPress(btn, e); };
        k.wantsChar = [](WPARAM ch) { return ch >= '1' && ch <= '8'; };
        k.onMouseWheel = [this](ui::Button&, int delta, bool& handled) { MouseWheel(delta, handled); };
        Menu.Buttons[i].KeyControl = &k;
    }
}

void MenuWindow::LoadBuiltInSounds() {
    static const sounds::Event kEvents[] = {sounds::Event::Start, sounds::Event::Select, sounds::Event::Click,
                                            sounds::Event::Change, sounds::Event::Exit};
    for (int i = 0; i < 5; ++i) {
        HRSRC r = FindResourceA(nullptr, sounds::BuiltInName(kEvents[i]), "WAVE");
        HGLOBAL g = r ? LoadResource(nullptr, r) : nullptr;
        builtIn_[i] = g ? LockResource(g) : nullptr;
        if (!builtIn_[i]) {
            char text[256] = {};
            FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0,
                           text, sizeof text, nullptr);
            throw std::runtime_error(text);
        }
    }
}

namespace {

// winmm.dll is no KnownDLL: taken from the system folder, not imported.
BOOL PlaySystemSound(LPCSTR sound, DWORD flags) {
    using PlaySoundFn = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);
    static const auto play = SystemFunction<PlaySoundFn>(L"winmm.dll", "PlaySoundA");
    return play ? play(sound, nullptr, flags) : FALSE;
}

}  // namespace

void MenuWindow::PlayEventSound(sounds::Event e, int n, bool synchronous) {
    for (const std::string& name : sounds::Candidates(e, CurrentMenuName, n)) {
        const std::string path = PlayerFolder + name;
        if (fs::FileExists(path)) {
            PlaySystemSound(path.c_str(), SND_FILENAME | SND_NODEFAULT | (synchronous ? SND_SYNC : SND_ASYNC));
            return;
        }
    }
    const int index = static_cast<int>(e);
    // A built-in sound asked for synchronously (the exit sound, before the player
    // ends) plays to its end too.
    if (index < 5 && builtIn_[index])
        PlaySystemSound(static_cast<LPCSTR>(builtIn_[index]),
                        SND_MEMORY | SND_NODEFAULT | (synchronous ? SND_SYNC : SND_ASYNC));
}

bool MenuWindow::Start() {
    ui::Application& app = ui::Application::Get();
    const std::string exe = fs::ProgramPath();
    ProgramFolder = fs::ExtractFolder(exe);
    if (ProgramFolder.empty() || ProgramFolder.back() != '\\') ProgramFolder += '\\';
    PlayerFolder = ProgramFolder;
    DiscRoot = DriveOf(PlayerFolder);
    const std::string disc = DiscFolderArgument(__argc, __argv);
    if (!disc.empty()) {
        PlayerFolder = disc;
        DiscRoot = disc.substr(0, disc.size() - 1);
    }
    MessageCaption = app.Title();
    SetAppTitle(MessageCaption);
    ExeName = fs::ExtractName(exe);

    if (!Create(app.Title())) return false;
    app.SetMainForm(this);

    // An icon named like the executable, beside it, replaces the built-in one.
    const size_t dot = ExeName.find_last_of('.');
    const std::string iconPath = PlayerFolder + ExeName.substr(0, dot) + ".ico";
    if (fs::FileExists(iconPath)) {
        HICON icon = static_cast<HICON>(LoadImageA(nullptr, iconPath.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
        if (icon) app.SetIcon(icon);
    } else {
        app.SetIcon(LoadIconA(GetModuleHandleA(nullptr), "MAINICON"));
    }

    background = Add(std::make_unique<ui::Image>(this));
    background->onMouseDown = [this](ui::MouseEvent& e) { BackgroundMouseDown(e); };
    background->onMouseMove = [this](ui::MouseEvent& e) { BackgroundMouseMove(e); };
    background->onMouseUp = [this](ui::MouseEvent& e) { BackgroundMouseUp(e); };
    menuTextShadow = Add(std::make_unique<ui::Label>(this));
    menuTextShadow->SetVisible(false);
    menuText = Add(std::make_unique<ui::Label>(this));
    menuText->SetVisible(false);
    for (ui::Label* l : {menuTextShadow, menuText})
        l->onMouseMove = [this, l](ui::MouseEvent& e) { MenuTextMouseMove(*l, e); };
    minimizeExitGlyph = Add(std::make_unique<ui::Image>(this));
    minimizeExitGlyph->AutoSize = false;
    minimizeExitGlyph->SetVisible(false);
    minimizeExitGlyph->onMouseDown = [this](ui::MouseEvent& e) { GlyphMouseDown(e); };
    minimizeExitGlyph->onMouseUp = [this](ui::MouseEvent& e) { GlyphMouseUp(e); };
    onMouseWheel = [this](int delta, bool& handled) { MouseWheel(delta, handled); };
    // The right mouse button offers About anywhere on the window: the background,
    // the text, the glyph and the buttons alike.
    onContextMenu = [this](int, int) {
        if (ui::ShowPopupMenu(hwnd(), {"About"}) == 0) ShowAbout();
    };
    onClose = [this] {
        PlayExitSoundToItsEnd();
        ui::Application::Get().Terminate();
    };
    titleScrollTimer.SetInterval(160);
    titleScrollTimer.onTimer = [this] { ScrollTitle(); };
    endTimer.SetInterval(200);
    endTimer.onTimer = [this] { EndAfterExit(); };

    CreateButtonControls();
    scroll_.Clear();
    LoadBuiltInSounds();

    bool ok = false;
    try {
        ok = ReadPackage(ExeName);
    } catch (const std::exception&) {
        FileError = 1;
    }
    if (!ok || FileError) {
        ShowMessageDialog("Error in loading internal menu.", mtError, mbOKOnly, 0, -1, MessageCaption);
        PlayExitSoundToItsEnd();
        return false;
    }
    Switches = ReadErrorSwitches(PlayerFolder);
    if (!LoadMenu(PackageTable[0].Name)) {
        // With no menu on screen a hidden player would only linger unseen.
        PlayExitSoundToItsEnd();
        return false;
    }
    app.ProcessMessages();
    PlayEventSound(sounds::Event::Start, 0, false);
    return true;
}

bool MenuWindow::LoadMenu(const std::string& name) {
    ui::Application& app = ui::Application::Get();
    FileError = 0;
    HighlightedButton = wantedHighlight_ = 0;
    ++menuLoads_;
    const std::string shownMenu = CurrentMenuName;
    CurrentMenuName = name;
    titleScrollTimer.SetEnabled(false);
    scroll_.Clear();

    // A menu that cannot be read leaves the one on screen (if any) as it was: its
    // buttons at rest (the clicked one is no longer lit), its text and its title
    // scrolling again.
    auto refuse = [&] {
        ShowMessageDialog("Menu could not be read.", mtError, mbOKOnly, 0, -1, MessageCaption);
        CloseMenuFile();
        if (Ready) {
            CurrentMenuName = shownMenu;
            for (int i = 1; i <= Menu.ButtonCount; ++i) {
                pictures_[i]->SetPicture(&Shown(i, 0));
                pictureStates_[i] = 0;
                pictures_[i]->SetPos(Scaled(Menu.Buttons[i].Left), Scaled(Menu.Buttons[i].Top));
                pictures_[i]->SetVisible(true);
            }
            pressedButton_ = 0;
            ShowWindow(hwnd(), SW_SHOW);
            ShowDescription(-2);
            if (Menu.AnimateTitle) titleScrollTimer.SetEnabled(true);
        }
        return false;
    };
    try {
        OpenMenuFile(ExeName, ProgramFolder, fmRead, false);
    } catch (const std::exception&) {
        return refuse();
    }
    Show(false);
    LoadedMenu loaded;
    if (!SeekPackageMenu(name) || FileError) return refuse();
    // The window is hidden, so the picture controls can be put away before the
    // header is known.
    for (int i = 1; i <= 20; ++i) {
        pictures_[i]->SetVisible(false);
        pictures_[i]->SetPos(-400, -400);
    }
    if (!ReadMenuIntoRecords(Menu, loaded)) return refuse();
    CloseMenuFile();

    SetText(Menu.Title);
    app.SetTitle(Menu.Title);
    text_ = loaded.Text;
    photoStyle_ = loaded.PhotoStyle;
    CreateKeyControls(Menu.ButtonCount);
    for (int i = 1; i <= Menu.ButtonCount; ++i)
        keys_[i]->SetText(menu_behavior::KeyCaption(Menu.Buttons[i].Caption, Menu.Buttons[i].Shortcut));
    dpi_ = WindowDpi();
    ApplyScaling(false);
    if (FileError) ShowMessageDialog("Error loading binary menu data.", mtWarning, mbOKOnly, 0, -1, "");

    PlaceWindow(Menu.Position);
    // Buttons that do not fly in are in place before the window shows, so its first
    // paint is the whole menu.
    const bool flyIn = Menu.ButtonAnimation != 0;
    for (int i = 1; i <= Menu.ButtonCount; ++i) {
        pictures_[i]->SetPicture(&Shown(i, 0));
        pictureStates_[i] = 0;
        if (!flyIn) pictures_[i]->SetPos(Scaled(Menu.Buttons[i].Left), Scaled(Menu.Buttons[i].Top));
        pictures_[i]->SetVisible(true);
    }

    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    // The keyboard reaches the buttons only through their keyboard controls: the
    // first menu starts with the first one focused, as a dialog would.
    if (!Ready && !IsChild(hwnd(), GetFocus())) keys_[1]->SetFocus();
    app.ProcessMessages();
    Ready = true;
    app.ProcessMessages();
    // A key or the pointer may have highlighted a button already: its text stays.
    ShowDescription(HighlightedButton > 0 ? HighlightedButton : -2);
    if (flyIn) AnimateButtons();
    if (Menu.AnimateTitle) titleScrollTimer.SetEnabled(true);
    return true;
}

int MenuWindow::WindowDpi() const {
    // Windows 10 gives each monitor its own scaling; earlier systems have one.
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto forWindow =
        reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    int dpi = forWindow ? static_cast<int>(forWindow(hwnd())) : 0;
    if (dpi <= 0) {
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

int MenuWindow::Scaled(int length) const { return ScaleForDpi(length, dpi_); }

ui::Bitmap32& MenuWindow::Shown(int slot, int state) {
    if (dpi_ == 96) return Picture(Menu.Buttons[slot], state);
    ui::Bitmap32& picture = scaled_[static_cast<size_t>(slot)][static_cast<size_t>(state)];
    // A picture that could not be scaled is shown as it is rather than not at all.
    return picture.Empty() ? Picture(Menu.Buttons[slot], state) : picture;
}

void MenuWindow::ApplyScaling(bool placeButtons) {
    for (auto& slot : scaled_)
        for (ui::Bitmap32& picture : slot) picture.SetSize(0, 0);
    if (dpi_ != 96) {
        auto scale = [this](int slot, int state) {
            const ui::Bitmap32& from = Picture(Menu.Buttons[slot], state);
            if (from.Empty()) return;
            ScalePictureSmooth(from, scaled_[static_cast<size_t>(slot)][static_cast<size_t>(state)],
                               std::max(1, Scaled(from.Width())), std::max(1, Scaled(from.Height())));
        };
        scale(kBackgroundSlot, 0);
        for (int i = 1; i <= Menu.ButtonCount; ++i)
            for (int state = 0; state < 3; ++state) scale(i, state);
        if (!photoStyle_)
            for (int state = 0; state < 3; ++state) scale(kGlyphSlot, state);
    }

    // The font's height is the one the editor measured the text with (points at
    // 96 dpi), times the scaling: never the screen's own font scaling alone, which
    // would wrap or cut the text in a box that keeps its size.
    const MenuTextFormat& t = text_;
    ui::FontSpec font{t.FontName, t.FontSize, t.Bold, t.Italic, t.Underline};
    if (t.FontSize > 0) font.pixels = std::max(1, MulDiv(t.FontSize, dpi_, 72));
    for (ui::Label* l : {menuText, menuTextShadow}) {
        l->SetFont(font);
        if (t.Alignment >= 0 && t.Alignment <= 2) l->SetAlignment(static_cast<ui::Align>(t.Alignment));
    }
    menuText->SetColor(ToColorRef(t.Color));
    menuTextShadow->SetColor(ToColorRef(t.ShadowColor));
    const int shadow = Scaled(Menu.MenuTextShadow);
    const int left = Scaled(t.Left), top = Scaled(t.Top), width = Scaled(t.Width), height = Scaled(t.Height);
    menuText->SetBounds(left, top, width, height);
    menuText->SetVisible(true);
    menuTextShadow->SetBounds(left + shadow, top + shadow, width, height);
    menuTextShadow->SetVisible(Menu.MenuTextShadow > 0);

    const ui::Bitmap32& design = Picture(Menu.Buttons[kBackgroundSlot], 0);
    background->SetPicture(&Shown(kBackgroundSlot, 0));
    background->SetPos(0, 0);
    if (photoStyle_) {
        minimizeExitGlyph->SetVisible(false);
    } else {
        const ui::Bitmap32& glyph = Shown(kGlyphSlot, 0);
        minimizeExitGlyph->SetBounds(Scaled(design.Width() - 22), Scaled(5), std::max(1, Scaled(17)), std::max(1, Scaled(9)));
        minimizeExitGlyph->SetPicture(&glyph);
        minimizeExitGlyph->SetVisible(true);
    }
    if (!placeButtons) return;
    for (int i = 1; i <= Menu.ButtonCount; ++i) {
        const int state = pictureStates_[i] >= 0 && pictureStates_[i] <= 2 ? pictureStates_[i] : 0;
        pictures_[i]->SetPicture(&Shown(i, state));
        pictures_[i]->SetPos(Scaled(Menu.Buttons[i].Left), Scaled(Menu.Buttons[i].Top));
    }
}

void MenuWindow::PlayExitSoundToItsEnd() {
    ui::Application::Get().ProcessMessages();
    PlayEventSound(sounds::Event::Exit, 0, true);
}

void MenuWindow::PlaceWindow(int code) {
    const int w = background->Width(), h = background->Height();
    menu_behavior::Point p =
        menu_behavior::PlaceWindow(code, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), w, h);
    SetWindowPos(hwnd(), nullptr, p.x, p.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MenuWindow::AnimateButtons() {
    std::vector<menu_behavior::AnimButton> buttons;
    for (int i = 1; i <= Menu.ButtonCount; ++i) {
        const ShownButton& b = Menu.Buttons[i];
        buttons.push_back({Scaled(b.Left), Scaled(b.Top), pictures_[i]->Width(), pictures_[i]->Height()});
    }
    const int bw = background->Width(), bh = background->Height();
    for (int i = 1; i <= Menu.ButtonCount; ++i) {
        pictures_[i]->SetPos(bw, -pictures_[i]->Height());
        pictures_[i]->SetVisible(true);
    }
    ui::Application& app = ui::Application::Get();
    for (const menu_behavior::AnimTrack& t : menu_behavior::AnimationPlan(Menu.ButtonAnimation, buttons, bw, bh)) {
        ui::Image* img = pictures_[t.button + 1];
        for (size_t s = 0; s < t.steps.size(); ++s) {
            img->SetPos(t.steps[s].x, t.steps[s].y);
            if (s + 1 == t.steps.size()) break;  // the exact final place needs no pause
            Repaint();
            Sleep(menu_behavior::kAnimSleepMs);
            app.ProcessMessages();
        }
    }
    Repaint();
}

void MenuWindow::ShowDescription(int n) {
    std::string text;
    if (n >= 0) {
        const ShownButton& b = Menu.Buttons[std::min(n, 21)];
        text = b.Description.empty() ? Menu.MenuText : b.Description;
    } else {
        if (Menu.MenuText.empty()) return;
        text = Menu.MenuText;
    }
    if (text == menuText->Text()) return;
    menuText->SetText(text);
    menuTextShadow->SetText(text);
}

void MenuWindow::HighlightButton(int n) {
    if (!Ready) return;
    wantedHighlight_ = n;
    // Showing a highlight lets messages run, and one of them may ask for another
    // highlight (a key, the pointer): the running call shows that one next, so
    // that only one button is ever lit and its description is the one shown.
    if (highlightGuard_) return;
    struct Guard {
        bool& held;
        explicit Guard(bool& h) : held(h) { held = true; }
        ~Guard() { held = false; }
    } guard(highlightGuard_);
    while (Ready && wantedHighlight_ != HighlightedButton) {
        const int next = wantedHighlight_;
        if (next >= 0) PlayEventSound(sounds::Event::Select, next, false);
        ShowButtonState(HighlightedButton, 0, false);
        HighlightedButton = next;
        if (next > 0) ShowButtonState(next, 1, true);
        ui::Application::Get().ProcessMessages();
    }
}

void MenuWindow::ShowButtonState(int n, int state, bool withDescription) {
    if (!Ready || n < 1 || n > 21) return;
    ui::Image* img = pictures_[n];
    if (pictureStates_[n] != state) {
        img->SetPicture(&Shown(n, state));
        pictureStates_[n] = state;
    }
    if (withDescription) {
        ui::Application::Get().ProcessMessages();
        ShowDescription(n);
    }
}

void MenuWindow::RunSelected() {
    try {
        if (RunCommand) RunCommand(SelectedButton);
    } catch (...) {
        // The window stays usable whatever the command did.
    }
}

void MenuWindow::ButtonPictureMouseDown(ui::GraphicControl& c, ui::MouseEvent& e) {
    // Only the left button presses a button; the right one is for the About menu.
    if (e.button != 1) return;
    const int n = c.Number();
    // The pressed button is the one a release runs, even when no mouse move came
    // first (a menu loaded under a resting mouse, or a keyboard selection elsewhere).
    if (Ready) SelectedButton = n;
    pressedButton_ = n;
    ui::Application::Get().ProcessMessages();
    // A quick click may have been released, and its command run (perhaps loading
    // another menu), while messages ran: then nothing is pressed any more.
    if (pressedButton_ == n) ShowButtonState(n, 2, false);
}

void MenuWindow::ButtonPictureMouseMove(ui::GraphicControl& c, ui::MouseEvent&) {
    if (!Ready) return;
    SelectedButton = c.Number();
    HighlightButton(SelectedButton);
}

void MenuWindow::ButtonPictureMouseUp(ui::GraphicControl& c, ui::MouseEvent& e) {
    if (e.button != 1) return;
    pressedButton_ = 0;
    ShowButtonState(c.Number(), 1, false);
    if (e.x > 0 && e.x < c.Width() && e.y > 0 && e.y < c.Height()) RunSelected();
}

namespace {
constexpr UINT kRestoreFocus = WM_APP + 100;
}

LRESULT MenuWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE) {
        // Coming back to the menu (after a started program took the foreground, for
        // one) must bring the keyboard back to the selected button, as a dialog
        // does; later, once activation has settled.
        PostMessageA(hwnd(), kRestoreFocus, 0, 0);
    } else if (msg == WM_DPICHANGED) {
        // Moved to a monitor of another scaling: the menu takes that monitor's
        // size, where the system suggests.
        dpi_ = std::max(48, static_cast<int>(LOWORD(wp)));
        if (Ready) {
            ApplyScaling(true);
            const RECT* r = reinterpret_cast<const RECT*>(lp);
            SetWindowPos(hwnd(), nullptr, r->left, r->top, background->Width(), background->Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            Repaint();
        }
        return 0;
    } else if (msg == kRestoreFocus) {
        if (Ready && IsWindowVisible(hwnd()) && GetActiveWindow() == hwnd() && !IsChild(hwnd(), GetFocus())) {
            const int n = SelectedButton >= 1 && SelectedButton <= 21 && keys_[SelectedButton] ? SelectedButton : 1;
            // The same button again: no new highlight or sound.
            restoringFocus_ = true;
            keys_[n]->SetFocus();
            restoringFocus_ = false;
        }
        return 0;
    }
    return Form::HandleMessage(msg, wp, lp);
}

void MenuWindow::KeyControlFocused(ui::Button& b) {
    if (restoringFocus_) return;
    const int n = b.Number();
    SelectedButton = n;
    HighlightButton(n);
    ui::Application::Get().ProcessMessages();
    // Lit afresh even when it was the highlighted one already (it may show
    // pressed), unless another button has been highlighted since.
    if (HighlightedButton != n) return;
    pictureStates_[n] = -1;
    ShowButtonState(n, 1, false);
}

void MenuWindow::FocusKeyControl(int n) {
    if (n < 1 || n > 21 || !keys_[n]) return;
    // A control that has the focus already gets no focus event, yet a key that
    // names its button must still show that button selected (the first button is
    // focused silently when the menu appears).
    if (GetFocus() == keys_[n]->hwnd()) KeyControlFocused(*keys_[n]);
    else keys_[n]->SetFocus();
}

void MenuWindow::KeyControlClicked(ui::Button& b) {
    ui::Application& app = ui::Application::Get();
    const int n = b.Number();
    SelectedButton = n;
    HighlightButton(n);
    app.ProcessMessages();
    pictureStates_[n] = -1;
    ShowButtonState(n, 2, false);
    app.ProcessMessages();
    const int loadsBefore = menuLoads_;
    RunSelected();
    app.ProcessMessages();
    // A command that loaded a menu (a sub-menu, or this one again) left its
    // buttons at rest, none lit: button n is another menu's now.
    if (menuLoads_ == loadsBefore && HighlightedButton == n) ShowButtonState(n, 1, false);
}

void MenuWindow::KeyControlKeyDown(ui::Button&, ui::KeyEvent& e) {
    const int count = Menu.ButtonCount;
    if (count < 1) return;
    if (e.key == VK_LEFT || e.key == VK_UP) SelectedButton = menu_behavior::PreviousButton(SelectedButton, count);
    else if (e.key == VK_RIGHT || e.key == VK_DOWN) SelectedButton = menu_behavior::NextButton(SelectedButton, count);
    else return;
    e.handled = true;
    FocusKeyControl(SelectedButton);
}

void MenuWindow::KeyControlKeyPress(ui::Button&, ui::KeyEvent& e) {
    if (e.key < '1' || e.key > '8') return;
    e.handled = true;
    const int n = static_cast<int>(e.key - '0');
    if (n <= Menu.ButtonCount) FocusKeyControl(n);
}

void MenuWindow::MouseWheel(int delta, bool& handled) {
    const int count = Menu.ButtonCount;
    handled = true;
    if (count < 1) return;
    SelectedButton = delta < 0 ? menu_behavior::NextButton(SelectedButton, count)
                               : menu_behavior::PreviousButton(SelectedButton, count);
    FocusKeyControl(SelectedButton);
}

void MenuWindow::BackgroundMouseDown(ui::MouseEvent& e) {
    if (e.button != 1) return;
    // The drag is measured on the screen: positions within the window shift as
    // the window itself moves, and moves already queued would carry it too far.
    const DWORD at = GetMessagePos();
    downX_ = GET_X_LPARAM(at);
    downY_ = GET_Y_LPARAM(at);
    RECT r{};
    GetWindowRect(hwnd(), &r);
    dragLeft_ = r.left;
    dragTop_ = r.top;
    dragging_ = true;
    CursorOverride = LoadCursor(nullptr, IDC_SIZEALL);
    SetCursor(CursorOverride);
}

void MenuWindow::BackgroundMouseMove(ui::MouseEvent& e) {
    // Off the buttons, even when this move came while an earlier one was handled:
    // the last highlight asked for is the one shown.
    try {
        HighlightButton(-1);
    } catch (...) {
    }
    if (moveGuard_) return;
    moveGuard_ = true;
    ShowDescription(-2);
    if (e.x != lastX_ || e.y != lastY_) {
        if (dragging_) {
            const DWORD at = GetMessagePos();
            SetWindowPos(hwnd(), nullptr, dragLeft_ + GET_X_LPARAM(at) - downX_, dragTop_ + GET_Y_LPARAM(at) - downY_,
                         0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        lastX_ = e.x;
        lastY_ = e.y;
    }
    moveGuard_ = false;
}

void MenuWindow::BackgroundMouseUp(ui::MouseEvent&) {
    dragging_ = false;
    CursorOverride = nullptr;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void MenuWindow::MenuTextMouseMove(ui::GraphicControl& c, ui::MouseEvent& e) {
    ui::MouseEvent back = e;
    back.x += c.Left();
    back.y += c.Top();
    BackgroundMouseMove(back);
}

void MenuWindow::GlyphMouseDown(ui::MouseEvent& e) {
    // The glyph's halves are measured in its own pixels, whatever the scaling.
    const bool minimise = MulDiv(e.x, 96, dpi_) < 9;
    minimiseRemembered_ = minimise;
    exitRemembered_ = !minimise;
    minimizeExitGlyph->SetPicture(&Shown(kGlyphSlot, minimise ? 1 : 2));
}

void MenuWindow::GlyphMouseUp(ui::MouseEvent& e) {
    minimizeExitGlyph->SetPicture(&Shown(kGlyphSlot, 0));
    const int x = MulDiv(e.x, 96, dpi_), y = MulDiv(e.y, 96, dpi_);
    if (x < 1 || x > 17 || y < 1 || y > 9) return;
    if (x > 8 && exitRemembered_) {
        PlayExitSoundToItsEnd();
        ui::Application::Get().ProcessMessages();
        Show(false);
        endTimer.SetEnabled(true);
    } else if (x <= 8 && minimiseRemembered_) {
        ui::Application::Get().Minimize();
    }
}

void MenuWindow::ScrollTitle() {
    // A screen reader reads the window's title whenever it changes: while one runs
    // the title stands still and whole.
    BOOL reader = FALSE;
    if (SystemParametersInfoA(SPI_GETSCREENREADER, 0, &reader, 0) && reader) {
        if (Text() != Menu.Title) {
            SetText(Menu.Title);
            ui::Application::Get().SetTitle(Menu.Title);
        }
        return;
    }
    const std::string shown = scroll_.Step(Menu.Title);
    SetText(shown);
    ui::Application::Get().SetTitle(shown);
    Repaint();
    ui::Application::Get().ProcessMessages();
}

void MenuWindow::EndAfterExit() {
    ui::Application::Get().ProcessMessages();
    endTimer.SetEnabled(false);
    ui::Application::Get().Terminate();
}

void MenuWindow::ShowAbout() {
    about_ = std::make_unique<AboutBox>();
    about_->ShowAbout(hwnd(), ui::Application::Get().Icon());
}
