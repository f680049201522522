// A list box and a progress bar, for the setup wizard's pages.
#pragma once

#include <functional>
#include <string>

#include "StdControls.h"

namespace ui {

class ListBox : public Control {
public:
    bool Create(HWND parent, int x, int y, int w, int h, int id);
    void Clear();
    void AddItem(const std::string& text);
    int Count() const;
    std::string Item(int index) const;
    int ItemIndex() const;  // -1 when nothing is selected
    // Selects from the program; no event.
    void SetItemIndex(int index);
    // The selection moved (a click, the arrow keys).
    std::function<void()> onClick;
    // A double click, or Enter on the selected item.
    std::function<void()> onDblClick;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool Notified(UINT msg, WPARAM wp, LPARAM lp) override;
};

// A progress bar from 0 to 100.
class ProgressBar : public Control {
public:
    bool Create(HWND parent, int x, int y, int w, int h, int id);
    void SetPosition(int percent);
    int Position() const;
};

}  // namespace ui
