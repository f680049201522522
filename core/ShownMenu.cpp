/*
 * Derives a button's shortcut from its caption and maps MaximizeWindow to a started program's
 * window state.
 */
#include "ShownMenu.h"

std::string ShortcutOf(const std::string& caption) {
    size_t p = caption.find('&');
    if (p == std::string::npos || p + 1 >= caption.size()) return {};
    return caption.substr(p + 1, 1);
}

ShowState ShowStateOf(int32_t maximizeWindow) {
    if (maximizeWindow == 0) return ShowState::Normal;
    if (maximizeWindow == 1 || maximizeWindow == -1) return ShowState::Maximized;
    return ShowState::Hidden;
}
