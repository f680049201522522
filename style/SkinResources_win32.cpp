/*
 * Gives the skin loader that reads built-in skins from the program's resources, each found by name
 * as raw data and decoded as a BMP; photo styles also load a mask.
 */
#include "SkinResources.h"

#include <windows.h>

#include <cstdio>

#include "BmpFile.h"
#include "BuiltInStyles.h"

namespace {

bool LoadResourceBmp(const char* name, PixelImage& out) {
    HRSRC r = FindResourceA(nullptr, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!r) return false;
    HGLOBAL g = LoadResource(nullptr, r);
    const void* data = g ? LockResource(g) : nullptr;
    return data && DecodeBmp(static_cast<const uint8_t*>(data), SizeofResource(nullptr, r), out);
}

}  // namespace

SkinLoader SkinsFromResources() {
    return [](int style, PixelImage& skin, PixelImage& mask) {
        char name[16];
        // Two digits, so style 9 asks for "SKIN09".
        std::snprintf(name, sizeof name, "SKIN%02d", style);
        if (!LoadResourceBmp(name, skin)) return false;
        // Emptied first, so a style below kFirstPhotoStyle returns no mask rather than the
        // previous one.
        mask = PixelImage();
        if (style >= kFirstPhotoStyle) {
            std::snprintf(name, sizeof name, "MASK%02d", style);
            if (!LoadResourceBmp(name, mask)) return false;
        }
        return true;
    };
}
