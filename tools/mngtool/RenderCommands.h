// mngtool render and mngtool new: menus rendered with the built-in styles.
#pragma once

// mngtool render IN.mng OUT.mng
int RenderCommand(int argc, char** argv);
// mngtool new OUT.mng
int NewCommand(int argc, char** argv);
