// A tool bar of picture buttons with hints. Buttons are addressed by command id;
// check buttons stay down, grouped check buttons release each other, and a
// drop-down button runs the same handler from its arrow as from its face.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <string>

#include "Wnd.h"

namespace ui {

class ImageList {
public:
    ImageList() = default;
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;
    // 16 x 16 pictures cut from a strip; `key` (0x00BBGGRR) is transparent.
    bool CreateFromStrip(HBITMAP strip, int size, COLORREF key);
    HIMAGELIST handle() const { return list_; }
    int Count() const;
    // Replaces picture `index` (pixels of `key` transparent).
    void Replace(int index, HBITMAP picture, COLORREF key);

private:
    HIMAGELIST list_ = nullptr;
};

enum class ToolStyle { Button, Check, CheckGroup, DropDown };

class ToolBar : public Wnd {
public:
    // A flat tool bar placed by its parent (it does not align itself).
    bool Create(HWND parent, int x, int y, int w, int h, int id, HIMAGELIST images);
    void AddButton(int id, int image, const std::string& hint, std::function<void()> onClick,
                   ToolStyle style = ToolStyle::Button);
    void AddSeparator(int width = 6);
    void SetEnabled(int id, bool on);
    bool Enabled(int id) const;
    void SetDown(int id, bool down);
    bool Down(int id) const;
    void SetHint(int id, const std::string& hint);
    void SetImage(int id, int image);
    // The button's rectangle in screen coordinates.
    RECT ButtonScreenRect(int id) const;
    int Height() const;
    int Width() const;  // of all its buttons together

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    struct Entry {
        std::string hint;
        std::function<void()> onClick;
    };
    std::map<int, Entry> buttons_;
    std::wstring hintW_;
};

}  // namespace ui
