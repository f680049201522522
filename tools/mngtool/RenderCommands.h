// mngtool render and mngtool new: menus rendered with the built-in styles.
#pragma once

#include <string>

// mngtool render [--style N] IN.mng OUT.mng; style -1 keeps the menu's own style.
int RenderCommand(const std::string& in, const std::string& out, int style);
// mngtool new OUT.mng
int NewCommand(const std::string& out);
