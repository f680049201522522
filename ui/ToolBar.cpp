/*
 * Builds tool bars from picture strips. ImageList owns an HIMAGELIST cut from a bitmap strip, and
 * the tool bar draws its buttons from it by picture index. ToolBar keeps a map from command id to
 * hint and click handler. Reflected WM_COMMAND and TBN_DROPDOWN notifications run that handler.
 * The tooltip window's TTN_GETDISPINFO requests, in ANSI or wide form, are answered from the same
 * map.
 */
#include "ToolBar.h"

namespace ui {

ImageList::~ImageList() {
    if (list_) ImageList_Destroy(list_);
}

bool ImageList::CreateFromStrip(HBITMAP strip, int size, COLORREF key) {
    // Any earlier list is freed first. The initial count is the strip width divided by size: a
    // strip 160 pixels wide with size 16 gives room for 10, growing by 4.
    if (list_) ImageList_Destroy(list_);
    BITMAP bm{};
    if (!strip || !GetObjectA(strip, sizeof bm, &bm)) return false;
    list_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, bm.bmWidth / size, 4);
    if (!list_) return false;
    return ImageList_AddMasked(list_, strip, key) >= 0;
}

int ImageList::Count() const { return list_ ? ImageList_GetImageCount(list_) : 0; }

void ImageList::Replace(int index, HBITMAP picture, COLORREF key) {
    if (!list_ || !picture) return;
    // ImageList_Replace takes a mask of its own; adding masked and swapping in
    // the new entry keeps the transparent colour as for the strip.
    const int added = ImageList_AddMasked(list_, picture, key);
    if (added < 0) return;
    // ILCF_MOVE puts the new picture at index, and removing the added slot brings the count back
    // to what it was.
    ImageList_Copy(list_, index, list_, added, ILCF_MOVE);
    ImageList_Remove(list_, added);
}

bool ToolBar::Create(HWND parent, int x, int y, int w, int h, int id, HIMAGELIST images) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN |
                        CCS_NORESIZE | CCS_NODIVIDER;
    if (!CreateControl(TOOLBARCLASSNAMEA, 0, style, "", x, y, w, h, parent, id)) return false;
    // TB_BUTTONSTRUCTSIZE has to be sent before any button is added.
    SendMessageA(hwnd_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // TBSTYLE_EX_DRAWDDARROWS gives drop-down buttons a separate arrow, which sends TBN_DROPDOWN.
    SendMessageA(hwnd_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    SendMessageA(hwnd_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    // No text rows are shown: labels appear only as tooltips.
    SendMessageA(hwnd_, TB_SETMAXTEXTROWS, 0, 0);
    return true;
}

void ToolBar::AddButton(int id, int image, const std::string& hint, std::function<void()> onClick, ToolStyle style) {
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = id;
    b.fsState = TBSTATE_ENABLED;
    switch (style) {
    case ToolStyle::Button: b.fsStyle = BTNS_BUTTON; break;
    case ToolStyle::Check: b.fsStyle = BTNS_CHECK; break;
    case ToolStyle::CheckGroup: b.fsStyle = BTNS_CHECKGROUP; break;
    case ToolStyle::DropDown: b.fsStyle = BTNS_DROPDOWN; break;
    }
    b.iString = -1;
    SendMessageA(hwnd_, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
    // Adding a second button with the same id replaces its hint and handler in the map.
    buttons_[id] = Entry{hint, std::move(onClick)};
}

void ToolBar::AddSeparator(int width) {
    TBBUTTON b{};
    // For a separator, iBitmap holds its width in pixels, not a picture index.
    b.iBitmap = width;
    b.fsStyle = BTNS_SEP;
    SendMessageA(hwnd_, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
}

void ToolBar::SetEnabled(int id, bool on) { SendMessageA(hwnd_, TB_ENABLEBUTTON, id, MAKELONG(on ? TRUE : FALSE, 0)); }

bool ToolBar::Enabled(int id) const { return SendMessageA(hwnd_, TB_ISBUTTONENABLED, id, 0) != 0; }

void ToolBar::SetDown(int id, bool down) { SendMessageA(hwnd_, TB_CHECKBUTTON, id, MAKELONG(down ? TRUE : FALSE, 0)); }

bool ToolBar::Down(int id) const { return SendMessageA(hwnd_, TB_ISBUTTONCHECKED, id, 0) != 0; }

void ToolBar::SetHint(int id, const std::string& hint) {
    auto it = buttons_.find(id);
    if (it != buttons_.end()) it->second.hint = hint;
}

void ToolBar::SetImage(int id, int image) { SendMessageA(hwnd_, TB_CHANGEBITMAP, id, MAKELPARAM(image, 0)); }

RECT ToolBar::ButtonScreenRect(int id) const {
    RECT r{};
    // TB_GETRECT finds the button by command id in client coordinates. Mapping its two corner
    // points to a null window converts them to screen coordinates.
    SendMessageA(hwnd_, TB_GETRECT, id, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int ToolBar::Height() const {
    RECT r{};
    const LRESULT n = SendMessageA(hwnd_, TB_BUTTONCOUNT, 0, 0);
    if (n > 0) SendMessageA(hwnd_, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    // This is the first button's bottom plus 2. With no buttons, or a zero rectangle, it falls
    // back to 26.
    return r.bottom > 0 ? r.bottom + 2 : 26;
}

int ToolBar::Width() const {
    const LRESULT n = SendMessageA(hwnd_, TB_BUTTONCOUNT, 0, 0);
    RECT r{};
    // This is the right edge of the last item, separators included, and 0 when the bar is empty.
    if (n > 0) SendMessageA(hwnd_, TB_GETITEMRECT, n - 1, reinterpret_cast<LPARAM>(&r));
    return r.right;
}

LRESULT ToolBar::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_APP + WM_COMMAND: {
        // LOWORD(wp) is the command id. An id without an entry returns 0 as unhandled.
        auto it = buttons_.find(LOWORD(wp));
        if (it == buttons_.end()) return 0;
        if (it->second.onClick) it->second.onClick();
        return 1;
    }
    case WM_APP + WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr->code == TBN_DROPDOWN) {
            auto* tb = reinterpret_cast<NMTOOLBARA*>(lp);
            auto it = buttons_.find(tb->iItem);
            if (it != buttons_.end() && it->second.onClick) it->second.onClick();
            return 1;  // TBDDRET_DEFAULT
        }
        return 0;
    }
    case WM_NOTIFY: {
        // Hints come from the tool bar's own tooltip window.
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr->code == TTN_GETDISPINFOA) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lp);
            auto it = buttons_.find(static_cast<int>(hdr->idFrom));
            if (it != buttons_.end()) {
                // The tooltip reads the text after this handler returns, so it points into storage
                // that outlives the call: the map's string here, and the hintW_ member for the
                // wide copy below.
                info->lpszText = const_cast<char*>(it->second.hint.c_str());
                info->hinst = nullptr;
            }
            return 0;
        }
        if (hdr->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
            auto it = buttons_.find(static_cast<int>(hdr->idFrom));
            if (it != buttons_.end()) {
                hintW_.assign(it->second.hint.size() + 1, L'\0');
                // The buffer holds the hint's byte count plus one, and the conversion uses the
                // ANSI code page.
                MultiByteToWideChar(CP_ACP, 0, it->second.hint.c_str(), -1, &hintW_[0], static_cast<int>(hintW_.size()));
                info->lpszText = &hintW_[0];
                info->hinst = nullptr;
            }
            return 0;
        }
        break;
    }
    default: break;
    }
    // Everything not handled here goes to Wnd's default handling.
    return Wnd::HandleMessage(msg, wp, lp);
}

}  // namespace ui
