/*
 * Reads and writes menu files through one current MenuStream held in g_stream: the Open and Create
 * functions replace it, the Write functions put down a header, typed fields, picture records and
 * an end byte, and CloseMenuFile finishes it. Readers never throw on bad data; they set the shared
 * FileError flag and deliver 0 or empty text. A per-menu pixel budget (g_picturePixelsLeft) bounds
 * what picture records may take. Each current-stream writer has a twin taking an explicit stream,
 * so a writer can work beside the current file. Reading expects a stream opened for reading, then
 * ReadMenuHeader, then fields and images in the order they were written.
 */
#include "MenuFile.h"

#include <cstring>
#include <cstdio>

#include "BmpFile.h"
#include "FileSys.h"
#include "MenuStream.h"
#include "PathVerdict.h"
#include "SharedRoutines.h"
#include "PictureArray.h"

// Sticky error flag, set to 1 by readers and by closing; in this file only ReadTypedField clears
// it, and it ORs the earlier value back, so callers reset it before a sequence and test it after.
uint8_t FileError = 0;
bool ExternalPictureMissing = false;
ImageRecordInfo LastImageRecord;
const char* const kStyleFileMarker = "HLVMENUSTYLEFILE";
const char* const kNotVersion8Message =
    "This is not an Halvane Version 8 file. If you have created the menu in a previous version of "
    "Halvane, you will need to manually recreate the menu in this new version.";

namespace {

std::unique_ptr<MenuStream> g_stream;
// What the pictures of the menu being read may still take (kMaxMenuFilePixels
// for each menu, counted from its header).
int64_t g_picturePixelsLeft = kMaxMenuFilePixels;

// Writers reach the current stream through this, so writing with nothing open throws instead of
// dereferencing null; readers test g_stream themselves and deliver zeros.
MenuStream& Stream() {
    if (!g_stream) throw EMenuFileWrite("No menu file is open.");
    return *g_stream;
}

void PutBytes(MenuStream& s, const void* p, size_t n) { s.Write(p, n); }

void PutByte(MenuStream& s, uint8_t b) { PutBytes(s, &b, 1); }

// Little-endian two's complement: -1 goes out as FF FF FF FF and 258 as 02 01 00 00.
void PutInt(MenuStream& s, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    PutBytes(s, b, 4);
}

// Reads past the end deliver zeros, as a short read leaves the value untouched.
uint8_t GetByte() {
    uint8_t b = 0;
    if (g_stream) g_stream->Read(&b, 1);
    return b;
}

// Assembles four bytes low first, mirroring PutInt; bytes a short read did not deliver stay zero.
int32_t GetInt() {
    uint8_t b[4] = {0, 0, 0, 0};
    if (g_stream) g_stream->Read(b, 4);
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                uint32_t(b[3]) << 24);
}

// A zero or negative length gives empty text without touching FileError or the stream position.
std::string GetText(int32_t len) {
    if (len <= 0 || !g_stream) return {};
    if (len > g_stream->Remaining()) {
        // A length beyond the end of the data is damage, not a text to allocate for.
        g_stream->SeekTo(g_stream->Size());
        FileError = 1;
        return {};
    }
    // The whole length is known to be present here, so the read fills the string completely.
    std::string s(static_cast<size_t>(len), '\0');
    g_stream->Read(&s[0], s.size());
    return s;
}

// On a mismatch the type byte is still consumed, and the caller returns 0 or empty text with
// FileError set.
bool CheckType(uint8_t expected) {
    if (GetByte() == expected) return true;
    FileError = 1;
    return false;
}

// Yes/No/Cancel confirmation; callers treat anything but mrYes as a refusal.
int Ask(const std::string& text) {
    return ShowMessageDialog(text, mtConfirmation, mbYesNoCancel, 0, -1, AppTitle());
}

// A picture name taken from a file may have been written on any system; only its
// last part counts, so it can never point outside the program's folder.
std::string BareFileName(const std::string& name) {
    // Cuts after the last backslash, slash or colon: C:\pics\a.bmp gives a.bmp, D:b.bmp gives
    // b.bmp, and a name ending in a separator gives empty text.
    size_t p = name.find_last_of("\\/:");
    return p == std::string::npos ? name : name.substr(p + 1);
}

// The glyph pictures may name a picture file beside the program instead of
// carrying pixels: "Menu.mng" uses the picture named on the first line of
// "Menu.txt" in the program's folder, when that text file exists.
std::string ExternalGlyphName(const std::string& menuFileName) {
    std::string name = fs::ExtractName(menuFileName);
    // A name shorter than four characters has no extension to strip, so it never has a companion
    // text.
    if (name.size() < 4) return {};
    // Drops the last four characters: Menu.mng becomes Menu.txt, looked for in the program folder
    // whatever folder the menu is in.
    std::string txt = fs::ProgramFolder() + name.substr(0, name.size() - 4) + ".txt";
    if (!fs::FileExists(txt)) return {};
    // Reads at most the longest accepted line plus two bytes for a CR LF, enough for
    // GlyphPictureName to tell a line that is too long.
    return GlyphPictureName(fs::ReadSmallFile(txt, kMaxGlyphNameLine + 2));
}

}  // namespace

// Keeps the first line, trims trailing CRs and spaces, and refuses lines over kMaxGlyphNameLine;
// logo.bmp followed by a space, CR LF and more text gives logo.bmp.
std::string GlyphPictureName(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.size() > kMaxGlyphNameLine) return {};
    return BareFileName(line);
}

MenuStream* CurrentMenuStream() { return g_stream.get(); }

// Any current stream is closed first, so it is finished, and a completed write put in place,
// before the new one opens.
bool OpenMenuFile(const std::string& fileName, const std::string& folder, int mode, bool askOverwrite) {
    CloseMenuFile();
    const std::string path = folder + fileName;
    // Every mode other than the two write modes reads; OpenRead throws when the file cannot be
    // opened, so true here means a stream is open.
    if (mode != fmWrite && mode != fmWriteScratch) {
        g_stream = MenuStream::OpenRead(path);
        StartMenuPictures();
        return true;
    }
    // Both questions come up only when the target exists; a refusal sets FileError and leaves no
    // stream open.
    if (fs::FileExists(path)) {
        if (askOverwrite && Ask("File exists, do you wish to overwrite it?") != mrYes) {
            FileError = 1;
            return false;
        }
        if (fs::IsReadOnly(path)) {
            if (Ask("The menu file is marked as Read Only, would you like to save to it anyway?") != mrYes) {
                FileError = 1;
                return false;
            }
            fs::ClearAttributes(path);
        }
    }
    // Writes go to a temporary file beside path; only fmWrite waits for the disk when the stream
    // is finished.
    g_stream = MenuStream::CreateReplacing(path, mode == fmWrite ? fs::Durability::Flushed : fs::Durability::Scratch);
    return true;
}

// A memory block reads exactly like a file, so every reader works on either; the pixel budget
// restarts for the new data.
void OpenMenuMemory(std::vector<uint8_t> data) {
    CloseMenuFile();
    g_stream = MenuStream::FromMemory(std::move(data));
    StartMenuPictures();
}

void CreateMenuMemory() {
    CloseMenuFile();
    g_stream = MenuStream::NewMemory();
}

namespace {
std::string g_closeFailure;
}  // namespace

// The last failure text is cleared even when nothing is open.
void CloseMenuFile() {
    g_closeFailure.clear();
    if (!g_stream) return;
    // g_stream is emptied before Finish, so it is null afterwards even if Finish throws; the moved
    // stream's destructor runs when s leaves scope.
    std::unique_ptr<MenuStream> s = std::move(g_stream);
    try {
        if (!s->Finish()) {
            FileError = 1;
            g_closeFailure = s->Failure();
        }
    } catch (...) {
        // A throw from Finish sets FileError but leaves the failure text empty.
        FileError = 1;
    }
}

const std::string& MenuFileFailure() { return g_closeFailure; }

void MarkMenuFileComplete() {
    if (g_stream) g_stream->MarkComplete();
}

// Writes 11 bytes: MENU, the kind, the program's own major, minor and release numbers, the button
// count and the picture count as two little-endian bytes, the layout ReadMenuHeader takes back.
void WriteMenuHeaderTo(MenuStream& s, uint8_t buttonCount, int16_t pictureCount) {
    uint8_t major, minor, release;
    OwnVersion(major, minor, release);
    PutBytes(s, "MENU", 4);
    PutByte(s, kMenuFileKind);
    PutByte(s, major);
    PutByte(s, minor);
    PutByte(s, release);
    PutByte(s, buttonCount);
    uint16_t pc = static_cast<uint16_t>(pictureCount);
    uint8_t b[2] = {uint8_t(pc), uint8_t(pc >> 8)};
    PutBytes(s, b, 2);
}

// Each field is its type byte, a size word and the payload; the readers skip the size word and
// read by type, so only text uses it as a length. A byte value keeps its low 8 bits, so 300 goes
// out as 44.
void WriteFieldTo(MenuStream& s, uint8_t type, int32_t value, const std::string& text) {
    PutByte(s, type);
    switch (type) {
    case ftByte:
        PutInt(s, 1);
        PutByte(s, static_cast<uint8_t>(value));
        break;
    case ftInt:
        PutInt(s, 2);
        PutInt(s, value);
        break;
    case ftColor:
        PutInt(s, 4);
        PutInt(s, value);
        break;
    case ftText:
        PutInt(s, static_cast<int32_t>(text.size()));
        PutBytes(s, text.data(), text.size());
        break;
    // The type byte has already been written when this throws.
    default: throw EMenuFileWrite("Unknown field type.");
    }
}

namespace {

// Writes a picture record up to its width; false when the picture went in by
// name (a glyph kept beside the program), which ends the record.
bool WriteImageStart(MenuStream& s, uint8_t kind, uint8_t group, uint8_t state, const std::string& menuFileName,
                     int32_t marker) {
    // Only glyph-group records look for a companion text; other groups always carry pixels.
    std::string external = group == kGlyphGroup ? ExternalGlyphName(menuFileName) : std::string();
    PutByte(s, ftImage);
    PutByte(s, kind);
    PutByte(s, group);
    PutByte(s, state);
    if (!external.empty()) {
        // Name record: marker -1, two zero words, the count of what follows (4 plus the name
        // length) and the length-prefixed name; for logo.bmp that is 12, then 8, then its eight
        // characters.
        PutInt(s, -1);
        PutInt(s, 0);
        PutInt(s, 0);
        PutInt(s, static_cast<int32_t>(4 + external.size()));
        PutInt(s, static_cast<int32_t>(external.size()));
        PutBytes(s, external.data(), external.size());
        return false;
    }
    // A pixel record goes on with the caller's marker and the packed bytes the caller appends.
    PutInt(s, marker);
    return true;
}

}  // namespace

void WriteImageTo(MenuStream& s, const PicturePacking& packing, uint8_t kind, uint8_t group, uint8_t state,
                  const std::string& menuFileName, const PixelSurface& bitmap, int32_t marker) {
    // When the glyph went in by name nothing is packed and the bitmap is not used.
    if (!WriteImageStart(s, kind, group, state, menuFileName, marker)) return;
    PicturePacker packer;
    const PicturePacker::Bytes packed = packer.Pack(bitmap.Pixels(), bitmap.Width(), bitmap.Height(), packing.effort);
    PutBytes(s, packed.data, packed.size);
}

void WritePackedImageTo(MenuStream& s, uint8_t kind, uint8_t group, uint8_t state, const std::string& menuFileName,
                        const std::vector<uint8_t>& packed, int32_t marker) {
    if (WriteImageStart(s, kind, group, state, menuFileName, marker)) PutBytes(s, packed.data(), packed.size());
}

// The zero byte ends the menu, and marking completion is what lets Finish replace the target file.
void WriteMenuEndTo(MenuStream& s) {
    PutByte(s, 0);
    s.MarkComplete();
}


// These current-stream writers throw EMenuFileWrite through Stream() when nothing is open.
void WriteMenuHeader(uint8_t buttonCount, int16_t pictureCount) { WriteMenuHeaderTo(Stream(), buttonCount, pictureCount); }

void WriteField(uint8_t type, int32_t value, const std::string& text) { WriteFieldTo(Stream(), type, value, text); }

void WriteImage(uint8_t kind, uint8_t group, uint8_t state, const std::string& menuFileName,
                const PixelSurface& bitmap, int32_t marker) {
    WriteImageTo(Stream(), PicturePacking{}, kind, group, state, menuFileName, bitmap, marker);
}

void WriteMenuEnd() { WriteMenuEndTo(Stream()); }

// Reset at each header and each stream opened for reading, so one menu's pictures never spend
// another's budget.
void StartMenuPictures() { g_picturePixelsLeft = kMaxMenuFilePixels; }

// The four opening bytes are read past; only the kind and version decide. Either mismatch shows
// the same notice and sets FileError, leaving the stream partly read.
bool ReadMenuHeader(MenuHeader& h) {
    StartMenuPictures();
    uint8_t magic[4];
    for (uint8_t& b : magic) b = GetByte();
    h.kind = GetByte();
    if (h.kind != kMenuFileKind) {
        ShowMessageDialog(kNotVersion8Message, mtInformation, mbOKOnly, 0, -1, AppTitle());
        FileError = 1;
        return false;
    }
    h.version = GetByte();
    if (h.version != kMenuFileVersion) {
        ShowMessageDialog(kNotVersion8Message, mtInformation, mbOKOnly, 0, -1, AppTitle());
        FileError = 1;
        return false;
    }
    h.minorVersion = GetByte();
    h.release = GetByte();
    h.buttonCount = GetByte();
    uint8_t lo = GetByte(), hi = GetByte();
    // Two bytes low first, taken as signed: FF FF gives -1.
    h.pictureCount = static_cast<int16_t>(uint16_t(lo) | uint16_t(hi) << 8);
    return true;
}

// Type byte, a discarded size word, then one byte; the int and color readers differ only in the
// type they expect and read a four-byte value.
uint8_t ReadByteField() {
    if (!CheckType(ftByte)) return 0;
    GetInt();
    return GetByte();
}

int32_t ReadIntField() {
    if (!CheckType(ftInt)) return 0;
    GetInt();
    return GetInt();
}

int32_t ReadColorField() {
    if (!CheckType(ftColor)) return 0;
    GetInt();
    return GetInt();
}

std::string ReadTextField() {
    if (!CheckType(ftText)) return {};
    // The size word is the text's length; GetText refuses one reaching beyond the data.
    return GetText(GetInt());
}

// Reads any one field without expecting a type, keeping the size word for tools that list it;
// fails at the end of the data or on an unknown type byte.
bool ReadTypedField(TypedField& f) {
    f = TypedField{};
    if (!g_stream || g_stream->Remaining() == 0) {
        FileError = 1;
        return false;
    }
    f.type = GetByte();
    switch (f.type) {
    case ftByte:
        f.sizeWord = GetInt();
        f.value = GetByte();
        return true;
    case ftInt:
    case ftColor:
        f.sizeWord = GetInt();
        f.value = GetInt();
        return true;
    case ftText: {
        f.sizeWord = GetInt();
        // FileError is cleared for this read so the field's own failure can be told apart, then
        // the earlier value is ORed back so a failure already recorded is kept.
        uint8_t before = FileError;
        FileError = 0;
        f.text = GetText(f.sizeWord);
        bool ok = !FileError;
        FileError = FileError | before;
        return ok;
    }
    default: FileError = 1; return false;
    }
}

bool ReadImage(PixelSurface& bitmap) {
    // What the record holds is kept in LastImageRecord even when it fails part way.
    LastImageRecord = ImageRecordInfo{};
    if (GetByte() != ftImage) {
        GetByte();
        FileError = 1;
        return false;
    }
    LastImageRecord.kind = GetByte();
    LastImageRecord.group = GetByte();
    LastImageRecord.state = GetByte();
    LastImageRecord.marker = GetInt();
    // After the fixed part, fewer than 12 bytes left counts as damage for either form.
    if (!g_stream || g_stream->Remaining() < 12) {
        FileError = 1;
        return false;
    }
    // A marker of -1 is a name record as WriteImageStart writes it; any other marker means packed
    // pixels.
    if (LastImageRecord.marker == -1) {
        GetInt();
        GetInt();
        int32_t n = GetInt();
        // n counts the rest of the record; it must at least hold the length word and fit in the
        // data.
        if (n < 4 || n > g_stream->Remaining()) {
            FileError = 1;
            return false;
        }
        // end is where the record stops by its own count; every exit from here on seeks there, so
        // the next record starts in the right place.
        const int64_t end = g_stream->Position() + n;
        int32_t len = GetInt();
        if (len < 0 || len > n - 4) {
            g_stream->SeekTo(end);
            FileError = 1;
            return false;
        }
        std::string name = GetText(len);
        g_stream->SeekTo(end);
        // Reduced to its last part, the stored name can only name a file in the program folder.
        name = BareFileName(name);
        LastImageRecord.externalName = name;
        PixelImage loaded;
        // A device's name ("COM1.bmp") would block the reader; it counts as missing.
        if (name.empty() || PhotoPathVerdict(name).Kind != PathVerdictKind::Local ||
            !LoadBmpFile(fs::ProgramFolder() + name, loaded, kMaxMenuPictureSide) ||
            int64_t(loaded.Width()) * loaded.Height() > g_picturePixelsLeft) {
            // A missing, unloadable, non-local or over-budget picture is not damage: the flag is
            // set, the bitmap stays as it was, and reading goes on.
            ExternalPictureMissing = true;
            return true;
        }
        // Only a picture actually used spends the budget.
        g_picturePixelsLeft -= int64_t(loaded.Width()) * loaded.Height();
        bitmap.CopyFrom(loaded);
        LastImageRecord.width = loaded.Width();
        LastImageRecord.height = loaded.Height();
        return true;
    }
    // The unpacker is handed the remaining budget and a place for the refusal text.
    if (!UnpackPixelsInto(*g_stream, bitmap, g_picturePixelsLeft, &LastImageRecord.refusal)) {
        FileError = 1;
        return false;
    }
    LastImageRecord.width = bitmap.Width();
    LastImageRecord.height = bitmap.Height();
    // With 1,000,000 pixels left, a 640 by 480 picture leaves 692,800.
    g_picturePixelsLeft -= int64_t(bitmap.Width()) * bitmap.Height();
    return true;
}

bool IsStyleFileTitle(const std::string& firstText) {
    // True when the text starts with the 16 characters of kStyleFileMarker; a shorter text never
    // matches.
    return firstText.compare(0, 16, kStyleFileMarker) == 0 && firstText.size() >= 16;
}
