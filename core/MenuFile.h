// The menu file routines: one current file stream per program, a header, typed
// fields and packed picture records. Readers never raise errors for bad data; they
// set FileError and deliver 0 or an empty text, and callers test the flag after a
// sequence of calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PixelSurface.h"
#include "PictureArray.h"

class MenuStream;

extern uint8_t FileError;
// Set by ReadImage when a record refers to a picture file that is not there.
extern bool ExternalPictureMissing;

enum : int { fmRead = 0, fmWrite = 1, fmWriteScratch = 2 };
enum : uint8_t { ftByte = 1, ftInt = 2, ftColor = 3, ftText = 4, ftImage = 5 };
constexpr uint8_t kMenuFileKind = 3;
constexpr uint8_t kMenuFileVersion = 8;
constexpr int kMaxButtons = 20;
constexpr int kMenuFieldCount = 51;
constexpr int kButtonFieldCount = 10;
constexpr uint8_t kGlyphGroup = 21;
extern const char* const kStyleFileMarker;       // "HLVMENUSTYLEFILE"
extern const char* const kNotVersion8Message;

struct MenuHeader {
    uint8_t kind = 0;
    uint8_t version = 0;
    uint8_t minorVersion = 0;
    uint8_t release = 0;
    uint8_t buttonCount = 0;
    int16_t pictureCount = 0;
};

// What the last ReadImage found in the record's fixed part.
struct ImageRecordInfo {
    uint8_t kind = 0, group = 0, state = 0;
    int32_t marker = 0;
    int32_t width = 0, height = 0;
    std::string externalName;
    // Why a record was refused for its size, for a listing; empty otherwise.
    std::string refusal;
};
extern ImageRecordInfo LastImageRecord;

// A generic typed field, for tools that look inside files without knowing them.
struct TypedField {
    uint8_t type = 0;
    int32_t sizeWord = 0;
    int32_t value = 0;
    std::string text;
};

// Mode fmWrite creates the file (asking before overwriting when askOverwrite is
// set, and about read-only files); fmWriteScratch does the same for a file no one
// needs after a power cut (an undo snapshot), which does not wait for the disk;
// any other mode opens it for reading. The path is folder + fileName. Throws
// EMenuFileOpen when the system refuses.
bool OpenMenuFile(const std::string& fileName, const std::string& folder, int mode, bool askOverwrite);
// Makes a block of memory the current stream, for reading.
void OpenMenuMemory(std::vector<uint8_t> data);
// Makes a fresh memory block the current stream, for writing.
void CreateMenuMemory();
// Closes the current stream. A file being written replaces the old file only when
// it was completed (WriteMenuEnd, or MarkMenuFileComplete) and written out whole;
// otherwise the old file stays as it was and FileError is set.
void CloseMenuFile();
// Why the last CloseMenuFile could not put the written file in place, in the
// system's words; empty when it could.
const std::string& MenuFileFailure();
// Declares the current written stream complete, for writers that end without
// WriteMenuEnd (the package writer).
void MarkMenuFileComplete();
MenuStream* CurrentMenuStream();

void WriteMenuHeader(uint8_t buttonCount, int16_t pictureCount);
void WriteField(uint8_t type, int32_t value, const std::string& text);
void WriteImage(uint8_t kind, uint8_t group, uint8_t state, const std::string& menuFileName,
                const PixelSurface& bitmap, int32_t marker);
void WriteMenuEnd();

// How the writers pack pictures: how hard (a copy that only needs to be there
// soon may be packed quickly, which every reader unpacks alike), and on how many
// threads a menu's pictures are packed side by side (0: the machine's cores).
struct PicturePacking {
    PackEffort effort = PackEffort::File;
    int threads = 0;
};
// The same writers on a stream of the caller's, for a writer that works beside
// the program's current file (the editor's recovery copy is written on a thread
// of its own).
void WriteMenuHeaderTo(MenuStream& s, uint8_t buttonCount, int16_t pictureCount);
void WriteFieldTo(MenuStream& s, uint8_t type, int32_t value, const std::string& text);
void WriteImageTo(MenuStream& s, const PicturePacking& packing, uint8_t kind, uint8_t group, uint8_t state,
                  const std::string& menuFileName, const PixelSurface& bitmap, int32_t marker);
// The same with the picture packed beforehand (PackPictures).
void WritePackedImageTo(MenuStream& s, uint8_t kind, uint8_t group, uint8_t state, const std::string& menuFileName,
                        const std::vector<uint8_t>& packed, int32_t marker);
void WriteMenuEndTo(MenuStream& s);

// Starts a menu's count of picture pixels (kMaxMenuFilePixels for all its
// pictures together); ReadMenuHeader and opening a stream start it.
void StartMenuPictures();
bool ReadMenuHeader(MenuHeader& header);
uint8_t ReadByteField();
int32_t ReadIntField();
int32_t ReadColorField();
std::string ReadTextField();
bool ReadTypedField(TypedField& field);
// Reads one picture record into bitmap (32 bits per pixel afterwards). False, with
// FileError set, for a damaged record; the bitmap is then left as it was.
bool ReadImage(PixelSurface& bitmap);

// The glyph pictures may name a picture file beside the program: "Menu.mng" the
// one its "Menu.txt" names. The name from that text's first line, without any
// folder; empty when the line is longer than a Windows path.
constexpr size_t kMaxGlyphNameLine = 260;
std::string GlyphPictureName(const std::string& text);

inline bool IsFlagSet(int32_t v) { return v == -1; }
inline bool IsSwitchOn(int32_t v) { return v != 0; }
bool IsStyleFileTitle(const std::string& firstText);
