#include "SplashWindow.h"

#include <vector>

#include "EditorArt.h"
#include "Version.h"

namespace {

constexpr COLORREF kLime = RGB(0, 255, 0);

// The window's shape: every pixel of the picture that is not lime.
HRGN ShapeOf(const ui::Bitmap32& picture) {
    std::vector<RECT> runs;
    const int w = picture.Width(), h = picture.Height();
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = picture.Pixels() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w;) {
            while (x < w && (row[x] & 0x00FFFFFFu) == 0x0000FF00u) ++x;
            const int start = x;
            while (x < w && (row[x] & 0x00FFFFFFu) != 0x0000FF00u) ++x;
            if (x > start) runs.push_back(RECT{start, y, x, y + 1});
        }
    }
    // RGNDATA is the header followed directly by the rectangles. A picture with no non-lime pixels
    // gives a count of zero.
    std::vector<char> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* rd = reinterpret_cast<RGNDATA*>(data.data());
    rd->rdh.dwSize = sizeof(RGNDATAHEADER);
    rd->rdh.iType = RDH_RECTANGLES;
    rd->rdh.nCount = static_cast<DWORD>(runs.size());
    rd->rdh.rcBound = RECT{0, 0, w, h};
    std::copy(runs.begin(), runs.end(), reinterpret_cast<RECT*>(rd->Buffer));
    return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), rd);
}

ui::Label* AddText(ui::Form& f, const std::string& text, int x, int y, int w, int h, const ui::FontSpec& font,
                   COLORREF color) {
    ui::Label* l = f.Add(std::make_unique<ui::Label>(&f));
    l->SetBounds(x, y, w, h);
    l->SetText(text);
    l->SetFont(font);
    l->SetColor(color);
    return l;
}

}  // namespace

// The timer is stopped so that it cannot call CloseSplash while the object is being destroyed.
SplashWindow::~SplashWindow() { delayedClose.SetEnabled(false); }

bool SplashWindow::Build(HWND owner, bool about) {
    about_ = about;
    if (!Create("Halvane Menu Editor", WS_POPUP, WS_EX_TOOLWINDOW | (about ? 0 : WS_EX_TOPMOST), owner)) return false;
    SetBackColor(RGB(0, 0, 0));
    if (!LoadEditorArt("SPLASH", picture_)) {
        // Without the art, a plain 392 by 212 picture with no lime is used, so the window stays
        // rectangular.
        picture_.SetSize(392, 212);
        picture_.Fill(0x00102040u);
    }
    SetWindowPos(hwnd_, nullptr, 0, 0, 392, 212, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterOn(nullptr);
    // Once SetWindowRgn succeeds, the system owns the region, so it is not deleted here.
    SetWindowRgn(hwnd_, ShapeOf(picture_), FALSE);
    ui::Image* pic = Add(std::make_unique<ui::Image>(this));
    pic->SetPicture(&picture_);
    AddText(*this, "Halvane", 170, 38, 210, 34, ui::FontSpec{"Tahoma", 0, true, false, false, 30}, RGB(255, 255, 255));
    AddText(*this, "Menu Editor", 172, 72, 210, 22, ui::FontSpec{"Tahoma", 0, false, false, false, 18},
            RGB(200, 225, 255));
    AddText(*this, "Version " HALVANE_VER_TEXT, 172, 100, 210, 16, ui::FontSpec{"Tahoma", 8}, RGB(170, 200, 230));
    shortCopyrightLabel = AddText(*this, "Copyright \xA9 Zuvirez Evivevev", 172, 166, 210, 16,
                                  ui::FontSpec{"Tahoma", 8}, RGB(170, 200, 230));
    fullCopyrightLabel = AddText(*this, "Copyright \xA9 Zuvirez Evivevev.\r\nAll rights reserved.", 172, 124, 205, 44,
                                 ui::FontSpec{"Tahoma", 8}, RGB(170, 200, 230));
    fullCopyrightLabel->SetVisible(about);
    closeLabel = AddText(*this, "[Close]", 330, 184, 50, 16, ui::FontSpec{"Tahoma", 8, false, false, true},
                         RGB(255, 255, 255));
    closeLabel->SetVisible(about);
    closeLabel->onClick = [this] { EndModal(1); };
    if (about) shortCopyrightLabel->SetVisible(false);
    delayedClose.onTimer = [this] { CloseSplash(); };
    return true;
}

void SplashWindow::ShowSplash(HWND owner) {
    if (!Build(owner, false)) return;
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    // The window is painted now rather than when the message loop next runs.
    UpdateWindow(hwnd_);
}

void SplashWindow::CloseAfter(unsigned ms) {
    delayedClose.SetInterval(ms);
    delayedClose.SetEnabled(true);
}

void SplashWindow::CloseSplash() {
    // The timer is disarmed first so that it calls CloseSplash only once.
    delayedClose.SetEnabled(false);
    if (hwnd_)
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // The window goes away with this object; the flag is what start-up waits for.
    if (onClosed) onClosed();
}

void SplashWindow::ShowAbout(HWND owner) {
    if (!Build(owner, true)) return;
    onCommand = [this](int id) {
        if (id == IDOK || id == IDCANCEL) EndModal(1);
    };
    ShowModal();
}

void SplashWindow::PaintExtra(HDC) {}

LRESULT SplashWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // These keys end only the About box; the splash passes them on.
    if (about_ && msg == WM_KEYDOWN && (wp == VK_ESCAPE || wp == VK_RETURN)) {
        EndModal(1);
        return 0;
    }
    return ui::Form::HandleMessage(msg, wp, lp);
}
