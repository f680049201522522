/*
 * Binds a MenuDocument's fields to the numbered field tables and runs whole-document save, load
 * and comparison through them. MenuField and ButtonField return a FieldRef that points into the
 * document given. The same number-to-field mapping therefore serves writing, reading, type lookup
 * and SameFields. The file's order is the loop order: menu fields 1..kMenuFieldCount, then each
 * button's fields 1..kButtonFieldCount, then the pictures. Save and load open the shared current
 * menu stream, run the writer or reader and close it, and they report through the global FileError
 * rather than through exceptions.
 */
#include "MenuDocument.h"

#include <algorithm>

#include "FileSys.h"
#include "MenuStream.h"
#include "MenuFile.h"

namespace {

// A numeric FieldRef carries only number and a text one only text; the other pointer stays null.
FieldRef Num(uint8_t type, int32_t& v) { return FieldRef{type, &v, nullptr}; }
FieldRef Txt(std::string& s) { return FieldRef{ftText, nullptr, &s}; }

// Fields 18-24, 25-31 and 32-38 are the same seven fields for three fonts.
FieldRef FontField(FontFields& f, int k) {
    // Within each font group the order is name, size, bold, italic, underline, alignment, colour;
    // any k above 5 gives the colour. Size is stored with the colour field type.
    switch (k) {
    case 0: return Txt(f.Name);
    case 1: return Num(ftColor, f.Size);
    case 2: return Num(ftInt, f.Bold);
    case 3: return Num(ftInt, f.Italic);
    case 4: return Num(ftInt, f.Underline);
    case 5: return Num(ftInt, f.Alignment);
    default: return Num(ftColor, f.Color);
    }
}

}  // namespace

FieldRef MenuField(MenuDocument& d, int n) {
    // For example, n=27 is ButtonFont with k=2, its Bold field.
    if (n >= 18 && n <= 24) return FontField(d.TextFont, n - 18);
    if (n >= 25 && n <= 31) return FontField(d.ButtonFont, n - 25);
    if (n >= 32 && n <= 38) return FontField(d.TitleFont, n - 32);
    switch (n) {
    case 1: return Txt(d.Title);
    case 2: return Num(ftInt, d.AnimateTitle);
    case 3: return Txt(d.MenuText);
    case 4: return Num(ftInt, d.Position);
    case 5: return Num(ftInt, d.StyleNumber);
    case 6: return Num(ftColor, d.MenuColor);
    case 7: return Num(ftInt, d.AutoAdjust);
    case 8: return Num(ftInt, d.ButtonAnimation);
    case 9: return Txt(d.PhotoPath);
    case 10: return Num(ftInt, d.AutoSizeMenu);
    case 11: return Num(ftInt, d.MenuWidth);
    case 12: return Num(ftInt, d.MenuHeight);
    case 13: return Num(ftInt, d.UsePhotoAspect);
    case 14: return Num(ftInt, d.AutoSizeButtons);
    case 15: return Num(ftInt, d.ButtonWidth);
    case 16: return Num(ftInt, d.ButtonHeight);
    case 17: return Num(ftInt, d.ButtonGap);
    case 39: return Num(ftInt, d.TextShadowDepth);
    case 40: return Num(ftColor, d.TextShadowColor);
    case 41: return Num(ftInt, d.TitleShadowDepth);
    case 42: return Num(ftColor, d.TitleShadowColor);
    case 43: return Num(ftInt, d.ButtonShadowDepth);
    case 44: return Num(ftColor, d.ButtonShadowColor);
    case 45: return Num(ftInt, d.FirstButtonLeft);
    case 46: return Num(ftInt, d.FirstButtonTop);
    case 47: return Num(ftInt, d.TextLeft);
    case 48: return Num(ftInt, d.TextTop);
    case 49: return Num(ftInt, d.TextWidth);
    case 50: return Num(ftInt, d.TextHeight);
    case 51: return Num(ftInt, d.PhotoStyle);
    // Numbers outside the table give type 0 with both pointers null; ReadRef skips type 0.
    default: return FieldRef{};
    }
}

FieldRef ButtonField(MenuButtonData& b, int n) {
    switch (n) {
    case 1: return Txt(b.Caption);
    case 2: return Txt(b.Command);
    case 3: return Txt(b.Argument);
    case 4: return Txt(b.Description);
    case 5: return Num(ftInt, b.MinimizeMenu);
    case 6: return Num(ftInt, b.ExitMenu);
    case 7: return Txt(b.Shortcut);
    case 8: return Num(ftInt, b.MaximizeWindow);
    case 9: return Num(ftInt, b.Left);
    case 10: return Num(ftInt, b.Top);
    default: return FieldRef{};
    }
}

uint8_t MenuFieldType(int n) {
    // A throwaway document exists only so the table can be asked for the field's type.
    MenuDocument d;
    return MenuField(d, n).type;
}

uint8_t ButtonFieldType(int n) {
    MenuButtonData b;
    return ButtonField(b, n).type;
}

namespace {

bool SameRef(const FieldRef& a, const FieldRef& b) {
    // Both refs come from the same field number, so their types match; text and numbers are
    // compared by value.
    return a.type == ftText ? *a.text == *b.text : *a.number == *b.number;
}

}  // namespace

bool SameFields(const MenuDocument& a, const MenuDocument& b) {
    // The tables hand out pointers into a document; comparing only reads through them.
    MenuDocument& x = const_cast<MenuDocument&>(a);
    MenuDocument& y = const_cast<MenuDocument&>(b);
    // Button counts are compared first so the per-button loop below can index both documents.
    if (x.Buttons.size() != y.Buttons.size()) return false;
    for (int n = 1; n <= kMenuFieldCount; ++n)
        if (!SameRef(MenuField(x, n), MenuField(y, n))) return false;
    for (size_t i = 0; i < x.Buttons.size(); ++i)
        for (int n = 1; n <= kButtonFieldCount; ++n)
            if (!SameRef(ButtonField(x.Buttons[i], n), ButtonField(y.Buttons[i], n))) return false;
    return true;
}

namespace {

void WriteRef(MenuStream& s, const FieldRef& f) {
    // Text fields are written with the number 0 and numeric fields with an empty text.
    if (f.type == ftText) WriteFieldTo(s, ftText, 0, *f.text);
    else WriteFieldTo(s, f.type, *f.number, std::string());
}

void ReadRef(const FieldRef& f) {
    switch (f.type) {
    case ftText: *f.text = ReadTextField(); break;
    case ftInt: *f.number = ReadIntField(); break;
    case ftColor: *f.number = ReadColorField(); break;
    case ftByte: *f.number = ReadByteField(); break;
    default: break;
    }
}

}  // namespace

void WriteMenuDocumentTo(MenuStream& s, const PicturePacking& packing, const MenuDocument& doc, const std::string& fileName,
                         bool withPictures) {
    // The tables hand out pointers into a document; writing only reads through them.
    MenuDocument& d = const_cast<MenuDocument&>(doc);
    const int count = static_cast<int>(d.Buttons.size());
    // The picture count is one background plus three per button (4 buttons give 13), or -1 without
    // pictures, which the reader checks. The count is narrowed to uint8_t, and SaveMenuDocument
    // checks kMaxButtons before it gets here.
    WriteMenuHeaderTo(s, static_cast<uint8_t>(count), withPictures ? static_cast<int16_t>(3 * count + 1) : -1);
    for (int n = 1; n <= kMenuFieldCount; ++n) WriteRef(s, MenuField(d, n));
    for (MenuButtonData& b : d.Buttons)
        for (int n = 1; n <= kButtonFieldCount; ++n) WriteRef(s, ButtonField(b, n));
    if (withPictures) {
        // Packing is nearly all of a save's time: the pictures are packed side by
        // side first, then written in the file's order.
        std::vector<const PixelSurface*> pictures{&d.Background};
        for (const MenuButtonData& b : d.Buttons)
            for (const PixelImage& image : b.Images) pictures.push_back(&image);
        for (const PixelImage& image : d.Glyph) pictures.push_back(&image);
        const std::vector<std::vector<uint8_t>> packed = PackPictures(pictures, packing.effort, packing.threads);
        size_t next = 0;
        // Group 0 is the background, group i+1 is button i and kGlyphGroup holds the glyphs; each
        // takes states 0 to 2.
        WritePackedImageTo(s, 1, 0, 0, fileName, packed[next++], 0);
        for (int i = 0; i < count; ++i)
            for (uint8_t st = 0; st < 3; ++st)
                WritePackedImageTo(s, 1, static_cast<uint8_t>(i + 1), st, fileName, packed[next++], 0);
        for (uint8_t st = 0; st < 3; ++st) WritePackedImageTo(s, 1, kGlyphGroup, st, fileName, packed[next++], 0);
    }
    WriteMenuEndTo(s);
}

void WriteMenuDocumentToStream(const MenuDocument& doc, const std::string& fileName, bool withPictures) {
    MenuStream* s = CurrentMenuStream();
    // Writing needs a stream opened first by OpenMenuFile.
    if (!s) throw EMenuFileWrite("No menu file is open.");
    WriteMenuDocumentTo(*s, PicturePacking{}, doc, fileName, withPictures);
}

bool SaveMenuDocument(const MenuDocument& doc, const std::string& fileName, const std::string& folder,
                      bool askOverwrite, bool withPictures) {
    // Cleared first so that an earlier failure does not decide this save's result.
    FileError = 0;
    if (doc.Buttons.size() > static_cast<size_t>(kMaxButtons)) {
        FileError = 1;
        return false;
    }
    try {
        // A declined question or failed open returns at once without the CloseMenuFile call below.
        if (!OpenMenuFile(fileName, folder, fmWrite, askOverwrite)) return false;
        WriteMenuDocumentToStream(doc, fileName, withPictures);
    } catch (const std::exception&) {
        // Any exception while opening or writing becomes FileError 1, and the stream is still
        // closed below.
        FileError = 1;
    }
    CloseMenuFile();
    return FileError == 0;
}

bool ReadMenuDocumentFromStream(MenuDocument& doc, bool withPictures) {
    MenuHeader h;
    if (!ReadMenuHeader(h)) return false;
    return ReadMenuDocumentRest(doc, h, 1, withPictures);
}

bool ReadMenuDocumentRest(MenuDocument& doc, const MenuHeader& h, int firstField, bool withPictures) {
    // firstField lets a caller that has already read the leading fields carry on; a value below 1
    // starts at field 1.
    for (int n = std::max(firstField, 1); n <= kMenuFieldCount; ++n) ReadRef(MenuField(doc, n));
    // The buttons are replaced with as many default buttons as the header counts, before their
    // fields are read into them.
    doc.Buttons.assign(h.buttonCount, MenuButtonData{});
    for (MenuButtonData& b : doc.Buttons)
        for (int n = 1; n <= kButtonFieldCount; ++n) ReadRef(ButtonField(b, n));
    // Pictures are skipped when the header's count is -1 or an earlier read set FileError; they
    // are read in the writer's order.
    if (withPictures && h.pictureCount != -1 && !FileError) {
        ReadImage(doc.Background);
        for (MenuButtonData& b : doc.Buttons)
            for (PixelImage& img : b.Images) ReadImage(img);
        for (PixelImage& img : doc.Glyph) ReadImage(img);
    }
    return FileError == 0;
}

bool LoadMenuDocument(MenuDocument& doc, const std::string& fileName, const std::string& folder,
                      bool withPictures) {
    FileError = 0;
    try {
        // OpenMenuFile's return value is not checked here; only an exception counts as a failure
        // to open.
        OpenMenuFile(fileName, folder, fmRead, false);
    } catch (const std::exception&) {
        FileError = 1;
        return false;
    }
    // The read's own result is not used; FileError after closing decides the answer.
    ReadMenuDocumentFromStream(doc, withPictures);
    CloseMenuFile();
    return FileError == 0;
}

std::string ResolvePhotoPath(const std::string& stored, const std::string& menuFolder) {
    // A full path is a drive form ("C:..."), a "\\server" path or an absolute POSIX path; any of
    // these is returned unchanged.
    const bool full = (stored.size() >= 2 && stored[1] == ':') || stored.rfind("\\\\", 0) == 0 ||
                      (!stored.empty() && stored[0] == '/');
    if (stored.empty() || full || menuFolder.empty()) return stored;
    std::string folder = menuFolder;
    if (folder.back() != '\\' && folder.back() != '/')
        folder += folder.find('\\') != std::string::npos ? '\\' : fs::Separator();
    // A leading backslash is dropped: "\pics\a.jpg" with menuFolder "D:\menus" gives
    // "D:\menus\pics\a.jpg".
    return folder + (stored[0] == '\\' ? stored.substr(1) : stored);
}
