/*
 * Keeps a tree of Menu objects, each owning one system menu handle and a list of items that
 * mirrors it in order, hidden items included. Insert appends one item to a handle. The setters
 * change the item, then the system menu of the Menu that holds the id, found through Owner. Hiding
 * or showing an item rebuilds only that menu from its list. Find, Owner and Dispatch search the
 * whole tree depth first, so with a duplicate id the first match wins.
 */
#include "Menu.h"

namespace ui {

Menu::Menu(bool popup) : menu_(popup ? CreatePopupMenu() : CreateMenu()) {}

Menu::~Menu() {
    // Sub-menus are destroyed by their own objects; detach them first so that
    // destroying this menu does not destroy them twice.
    if (!menu_) return;
    while (GetMenuItemCount(menu_) > 0) RemoveMenu(menu_, 0, MF_BYPOSITION);
    DestroyMenu(menu_);
}

Menu& Menu::AddSub(const std::string& caption) {
    Item it;
    it.caption = caption;
    it.sub = std::make_unique<Menu>(true);
    items_.push_back(std::move(it));
    Insert(menu_, items_.back());
    // The sub-menu lives on the heap, so the returned reference stays valid when items_ grows and
    // moves its Items.
    return *items_.back().sub;
}

void Menu::Add(int id, const std::string& caption, std::function<void()> onClick, const std::string& shortcut) {
    Item it;
    it.id = id;
    it.caption = caption;
    it.shortcut = shortcut;
    it.onClick = std::move(onClick);
    items_.push_back(std::move(it));
    Insert(menu_, items_.back());
}

void Menu::AddSeparator() {
    items_.push_back(Item{});
    Insert(menu_, items_.back());
}

void Menu::Insert(HMENU m, const Item& it) {
    if (it.sub) {
        AppendMenuA(m, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(it.sub->handle()), it.caption.c_str());
        return;
    }
    if (it.id == 0) {
        AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
        return;
    }
    // The tab puts the shortcut in the right-hand column of the menu.
    const std::string text = it.shortcut.empty() ? it.caption : it.caption + "\t" + it.shortcut;
    UINT flags = MF_STRING | (it.checked ? MF_CHECKED : MF_UNCHECKED) | (it.enabled ? MF_ENABLED : MF_GRAYED);
    AppendMenuA(m, flags, static_cast<UINT_PTR>(it.id), text.c_str());
}

void Menu::Rebuild() {
    while (GetMenuItemCount(menu_) > 0) RemoveMenu(menu_, 0, MF_BYPOSITION);
    for (const Item& it : items_)
        if (it.visible) Insert(menu_, it);
}

Menu::Item* Menu::Find(int id) {
    for (Item& it : items_) {
        // id 0 never matches, because separators and sub-menu entries all carry it.
        if (it.id == id && id != 0) return &it;
        if (it.sub)
            if (Item* f = it.sub->Find(id)) return f;
    }
    return nullptr;
}

const Menu::Item* Menu::Find(int id) const { return const_cast<Menu*>(this)->Find(id); }

Menu* Menu::Owner(int id) {
    for (Item& it : items_) {
        if (it.id == id && id != 0) return this;
        if (it.sub)
            if (Menu* m = it.sub->Owner(id)) return m;
    }
    return nullptr;
}

void Menu::SetChecked(int id, bool on) {
    Item* it = Find(id);
    if (!it) return;
    it->checked = on;
    // Owner cannot be null here: it follows the same search as Find, which has just found this id.
    CheckMenuItem(Owner(id)->menu_, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

bool Menu::Checked(int id) const {
    const Item* it = Find(id);
    return it && it->checked;
}

void Menu::SetEnabled(int id, bool on) {
    Item* it = Find(id);
    if (!it) return;
    it->enabled = on;
    EnableMenuItem(Owner(id)->menu_, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

bool Menu::Enabled(int id) const {
    const Item* it = Find(id);
    return it && it->enabled;
}

void Menu::SetVisible(int id, bool on) {
    Item* it = Find(id);
    if (!it || it->visible == on) return;
    it->visible = on;
    // Only the menu that holds the item is rebuilt; setting the visibility it already has does
    // nothing.
    Owner(id)->Rebuild();
}

bool Menu::Visible(int id) const {
    const Item* it = Find(id);
    return it && it->visible;
}

void Menu::SetCaption(int id, const std::string& caption) {
    Item* it = Find(id);
    if (!it || it->caption == caption) return;
    it->caption = caption;
    // A hidden item is not in the system menu; its new caption goes in when Rebuild puts it back.
    if (it->visible) {
        const std::string text = it->shortcut.empty() ? caption : caption + "\t" + it->shortcut;
        ModifyMenuA(Owner(id)->menu_, static_cast<UINT>(id),
                    MF_BYCOMMAND | MF_STRING | (it->checked ? MF_CHECKED : 0) | (it->enabled ? 0 : MF_GRAYED),
                    static_cast<UINT_PTR>(id), text.c_str());
    }
}

std::string Menu::Caption(int id) const {
    const Item* it = Find(id);
    return it ? it->caption : std::string();
}

bool Menu::Dispatch(int id) {
    Item* it = Find(id);
    if (!it || !it->enabled || !it->visible || !it->onClick) return false;
    // The handler may rebuild this very menu; keep a copy of it.
    std::function<void()> f = it->onClick;
    f();
    return true;
}

void Menu::Popup(HWND owner, int x, int y) {
    if (onPopup) onPopup();
    // Bringing the owner to the front first, and posting it a message afterwards, lets the menu
    // close when the user clicks outside it.
    SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, so the
    // handler runs through Dispatch instead of through a WM_COMMAND to the owner.
    const int chosen = TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, x, y, 0, owner, nullptr);
    PostMessageA(owner, WM_NULL, 0, 0);
    if (chosen > 0) Dispatch(chosen);
}

}  // namespace ui
