// A push button. Notifications come back from the parent as reflected messages
// and become events.
#pragma once

#include <functional>

#include "Wnd.h"

namespace ui {

struct KeyEvent {
    WPARAM key = 0;  // virtual key (onKeyDown) or character (onKeyPress)
    bool handled = false;
};

class Button : public Wnd {
public:
    bool Create(HWND parent, const std::string& caption, int x, int y, int w, int h, int id);
    std::function<void(Button&)> onClick;
    std::function<void(Button&)> onGotFocus;
    std::function<void(Button&, KeyEvent&)> onKeyDown;
    std::function<void(Button&, KeyEvent&)> onKeyPress;
    std::function<void(Button&, int delta, bool& handled)> onMouseWheel;
    // Characters the button takes itself instead of letting the dialog manager treat
    // them as shortcuts (digits that select buttons).
    std::function<bool(WPARAM ch)> wantsChar;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace ui
