/*
 * Loads a BMP stored as a raw-data resource of the running program into a Bitmap32.
 */
#include "EditorArt.h"

#include <windows.h>

#include "BmpFile.h"

bool LoadEditorArt(const char* name, ui::Bitmap32& out) {
    // Emptied first, so every failure below leaves out at 0 x 0.
    out.SetSize(0, 0);
    HRSRC r = FindResourceA(nullptr, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!r) return false;
    HGLOBAL g = LoadResource(nullptr, r);
    const void* data = g ? LockResource(g) : nullptr;
    PixelImage img;
    if (!data || !DecodeBmp(static_cast<const uint8_t*>(data), SizeofResource(nullptr, r), img)) return false;
    out.CopyFrom(img);
    return true;
}
