// Menus: a window's menu bar and pop-up menus, built from items with command ids
// and handlers. Hidden items are taken out of the system menu and put back in
// their place when shown again.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Menu {
public:
    explicit Menu(bool popup = true);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    HMENU handle() const { return menu_; }
    // Adds a sub-menu and returns it; it belongs to this menu.
    Menu& AddSub(const std::string& caption);
    // shortcut is the text shown at the right ("Ctrl+S"); the key itself is an
    // accelerator of the window.
    void Add(int id, const std::string& caption, std::function<void()> onClick, const std::string& shortcut = "");
    void AddSeparator();

    void SetChecked(int id, bool on);
    bool Checked(int id) const;
    void SetEnabled(int id, bool on);
    bool Enabled(int id) const;
    void SetVisible(int id, bool on);
    bool Visible(int id) const;
    void SetCaption(int id, const std::string& caption);
    std::string Caption(int id) const;
    // Runs the handler of item id, wherever it is in the tree; false if none.
    bool Dispatch(int id);
    // Shows a pop-up menu at screen point x, y and runs the chosen item's handler.
    void Popup(HWND owner, int x, int y);
    // Runs just before a pop-up shows (to enable or check items).
    std::function<void()> onPopup;

private:
    struct Item {
        int id = 0;  // 0: separator or sub-menu
        std::string caption;
        std::string shortcut;
        std::function<void()> onClick;
        std::unique_ptr<Menu> sub;
        bool checked = false, enabled = true, visible = true;
    };
    Item* Find(int id);
    const Item* Find(int id) const;
    Menu* Owner(int id);
    void Rebuild();
    static void Insert(HMENU m, const Item& it);

    HMENU menu_ = nullptr;
    std::vector<Item> items_;
};

}  // namespace ui
