#include "StyleFile.h"

#include <exception>

#include "BuiltInStyles.h"
#include "FileSys.h"
#include "MenuStream.h"
#include "SharedRoutines.h"
#include "MenuFile.h"

namespace {

constexpr uint8_t kPictureKind = 1;
// The pictures go down as the background group's first two states; readers go by
// their order alone, so these only make the records look like a menu's.
constexpr uint8_t kStyleGroup = 0;
constexpr uint8_t kSkinState = 0, kMaskState = 1;

bool IsSkinSized(const PixelSurface& p) { return p.Width() == kSkinWidth && p.Height() == kSkinHeight; }

StyleFileFont ReadFont() {
    StyleFileFont f;
    f.Face = ReadTextField();
    f.Size = ReadColorField();
    f.Bold = IsFlagSet(ReadIntField());
    f.Italic = IsFlagSet(ReadIntField());
    f.Underline = IsFlagSet(ReadIntField());
    const int32_t a = ReadIntField();
    f.Alignment = (a == kAlignRight || a == kAlignCentre) ? a : kAlignLeft;
    f.Color = ReadColorField();
    return f;
}

void WriteFont(const StyleFileFont& f) {
    WriteField(ftText, 0, f.Face);
    WriteField(ftColor, f.Size, "");
    WriteField(ftInt, f.Bold ? -1 : 0, "");
    WriteField(ftInt, f.Italic ? -1 : 0, "");
    WriteField(ftInt, f.Underline ? -1 : 0, "");
    WriteField(ftInt, f.Alignment, "");
    WriteField(ftColor, f.Color, "");
}

int32_t Int32At(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Looks at the fixed part of the picture record ahead before anything is
// unpacked: a style's pictures are always skin-sized, so a record claiming any
// other size is refused without allocating for it, and a record that names a
// picture file elsewhere instead of carrying pixels is refused too, since a
// style file is meant to be complete in itself.
bool NextRecordIsSkinSized() {
    MenuStream* s = CurrentMenuStream();
    if (!s) return false;
    const int64_t at = s->Position();
    uint8_t head[16] = {};
    const size_t got = s->Read(head, sizeof head);
    s->SeekTo(at);
    if (got != sizeof head || head[0] != ftImage) return false;
    return Int32At(head + 4) != -1 && Int32At(head + 8) == kSkinWidth && Int32At(head + 12) == kSkinHeight;
}

bool ReadStylePicture(PixelImage& picture) {
    if (!NextRecordIsSkinSized()) {
        FileError = 1;
        return false;
    }
    PixelImage read;
    if (!ReadImage(read) || !IsSkinSized(read)) return false;
    picture = std::move(read);
    return true;
}

}  // namespace

std::string StyleFileMarker() {
    uint8_t major, minor, release;
    OwnVersion(major, minor, release);
    return std::string(kStyleFileMarker) + " VERSION " + std::to_string(major) + "." + std::to_string(minor);
}

bool SkinMarksPhotoStyle(const PixelSurface& skin) {
    const SkinPixel at = skinparam::kPhoto;
    if (skin.Width() <= at.x || skin.Height() <= at.y) return false;
    return ((skin.At(at.x, at.y) >> 16) & 0xFFu) > 128;
}

bool ReadStyleFromStream(StyleFile& style) {
    // One style is one read sequence: the flag afterwards speaks of this style only.
    FileError = 0;
    MenuHeader header;
    if (!ReadMenuHeader(header)) return false;
    StyleFile s;
    s.Marker = ReadTextField();
    s.Name = ReadTextField();
    s.Message = ReadTextField();
    s.Animation = ReadIntField();
    s.TextFont = ReadFont();
    s.ButtonFont = ReadFont();
    s.TitleFont = ReadFont();
    s.TitleX = ReadIntField();
    s.TitleY = ReadIntField();
    if (!ReadStylePicture(s.Skin)) return false;
    if (SkinMarksPhotoStyle(s.Skin) && !ReadStylePicture(s.Mask)) return false;
    style = std::move(s);
    return true;
}

bool ReadStyleFile(const std::string& path, StyleFile& style) {
    if (!fs::FileExists(path)) return false;
    bool ok = false;
    try {
        OpenMenuFile(path, "", fmRead, false);
        ok = ReadStyleFromStream(style);
    } catch (const std::exception&) {
        // The system refused the file, or memory ran out for a picture.
        ok = false;
    }
    CloseMenuFile();
    return ok;
}

bool WriteStyleFile(const std::string& path, const StyleFile& style) {
    const bool photo = SkinMarksPhotoStyle(style.Skin);
    // A file the editor could not take back is not written at all.
    if (!IsSkinSized(style.Skin) || (photo && !IsSkinSized(style.Mask))) return false;
    FileError = 0;
    try {
        if (!OpenMenuFile(path, "", fmWrite, false)) return false;
        // A style has no buttons; the picture count says how many picture records
        // follow, as it does for a menu. Readers make no use of either.
        WriteMenuHeader(0, photo ? 2 : 1);
        WriteField(ftText, 0, style.Marker.empty() ? StyleFileMarker() : style.Marker);
        WriteField(ftText, 0, style.Name);
        WriteField(ftText, 0, style.Message);
        WriteField(ftInt, style.Animation, "");
        WriteFont(style.TextFont);
        WriteFont(style.ButtonFont);
        WriteFont(style.TitleFont);
        WriteField(ftInt, style.TitleX, "");
        WriteField(ftInt, style.TitleY, "");
        WriteImage(kPictureKind, kStyleGroup, kSkinState, path, style.Skin, 0);
        if (photo) WriteImage(kPictureKind, kStyleGroup, kMaskState, path, style.Mask, 0);
        WriteMenuEnd();
    } catch (const std::exception&) {
        // Closing an incomplete file drops it and keeps the old one.
        CloseMenuFile();
        return false;
    }
    CloseMenuFile();
    return FileError == 0;
}
