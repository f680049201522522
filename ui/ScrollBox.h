// A panel with scroll bars whose children are placed in content coordinates: the
// panel shows the part of the content its scroll position points at, and moves
// the child windows when it scrolls.
#pragma once

#include "Form.h"

namespace ui {

class ScrollBox : public Form {
public:
    bool Create(HWND parent, int x, int y, int w, int h, bool vertical, bool horizontal);
    // The size of what can be scrolled; shows or hides the scroll bars.
    void SetContentSize(int w, int h);
    int ContentWidth() const { return contentW_; }
    int ContentHeight() const { return contentH_; }
    // Places a child window at content coordinates.
    void Place(HWND child, int x, int y, int w, int h);
    void Place(HWND child, int x, int y);
    int ScrollX() const { return x_; }
    int ScrollY() const { return y_; }
    void ScrollTo(int x, int y);
    // Scrolls as little as needed to show content rows y to y + h.
    void ScrollRowsInView(int y, int h);
    bool VerticalBarShown() const;
    // A scroll bar appeared or went away.
    std::function<void()> onBarsChanged;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void UpdateBars();
    void Scrolled(int bar, WPARAM wp);
    int Clamp(int bar, int pos) const;

    bool vertical_ = false, horizontal_ = false;
    int contentW_ = 0, contentH_ = 0;
    int x_ = 0, y_ = 0;
    bool updating_ = false;
    bool barsSet_ = false;  // UpdateBars has run
};

class StatusBar : public Wnd {
public:
    bool Create(HWND parent, int id);
    int Height() const;
    // Keeps it at the bottom of its parent.
    void Fit();
};

// The system's open and save dialogs. The filter is given as "Text|*.EXT|...".
// fileName holds the chosen full path on return.
// fileMustExist: the dialog itself refuses names of files that are not there.
bool RunOpenDialog(HWND owner, const std::string& filter, const std::string& title, std::string& fileName,
                   bool fileMustExist = false);
// The save dialog starts in initialFolder when one is given, with fileName (a
// name without folder) proposed.
bool RunSaveDialog(HWND owner, const std::string& filter, const std::string& title, std::string& fileName,
                   const std::string& initialFolder = "");

}  // namespace ui
