// A whole menu file in memory: every field exactly as stored (switches and flags
// keep their raw values, so a file read and written again is unchanged) and,
// optionally, its pictures. The field tables here are the one description of the
// file's field order that writers, readers and tools share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PixelSurface.h"
#include "MenuFile.h"

struct FontFields {
    std::string Name;
    int32_t Size = 0;
    int32_t Bold = 0;       // -1 set, 0 not set
    int32_t Italic = 0;
    int32_t Underline = 0;
    int32_t Alignment = 0;  // 0 left, 1 right, 2 centred
    int32_t Color = 0;
};

struct MenuButtonData {
    std::string Caption;
    std::string Command;
    std::string Argument;
    std::string Description;
    int32_t MinimizeMenu = 0;
    int32_t ExitMenu = 0;
    std::string Shortcut;
    int32_t MaximizeWindow = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    std::array<PixelImage, 3> Images;
};

struct MenuDocument {
    std::string Title;
    int32_t AnimateTitle = 0;
    std::string MenuText;
    int32_t Position = 0;
    int32_t StyleNumber = 0;
    int32_t MenuColor = 0;
    int32_t AutoAdjust = 0;
    int32_t ButtonAnimation = 0;
    std::string PhotoPath;
    int32_t AutoSizeMenu = 0;
    int32_t MenuWidth = 0;
    int32_t MenuHeight = 0;
    int32_t UsePhotoAspect = 0;
    int32_t AutoSizeButtons = 0;
    int32_t ButtonWidth = 0;
    int32_t ButtonHeight = 0;
    int32_t ButtonGap = 0;
    FontFields TextFont;
    FontFields ButtonFont;
    FontFields TitleFont;
    int32_t TextShadowDepth = 0;
    int32_t TextShadowColor = 0;
    int32_t TitleShadowDepth = 0;
    int32_t TitleShadowColor = 0;
    int32_t ButtonShadowDepth = 0;
    int32_t ButtonShadowColor = 0;
    int32_t FirstButtonLeft = 0;
    int32_t FirstButtonTop = 0;
    int32_t TextLeft = 0;
    int32_t TextTop = 0;
    int32_t TextWidth = 0;
    int32_t TextHeight = 0;
    int32_t PhotoStyle = 0;  // -1 for a photo style
    std::vector<MenuButtonData> Buttons;

    PixelImage Background;
    std::array<PixelImage, 3> Glyph;
};

// One field of the tables: its type and where its value lives.
struct FieldRef {
    uint8_t type = 0;
    int32_t* number = nullptr;     // types 1 to 3
    std::string* text = nullptr;   // type 4
};
// n counts from 1, as the field tables do.
FieldRef MenuField(MenuDocument& doc, int n);
FieldRef ButtonField(MenuButtonData& button, int n);
uint8_t MenuFieldType(int n);
uint8_t ButtonFieldType(int n);

// The file a menu's stored photo path names. The editor stores a photo in the
// menu's folder (or below) from that folder, so the folder can move whole; a
// full path ("C:\...", "\\server\...", "/..."), as older files store every
// photo, is taken as it is; any other path against menuFolder (a leading
// backslash, as the commands' paths from the root of the disc have, too).
std::string ResolvePhotoPath(const std::string& stored, const std::string& menuFolder);

// Whether two documents hold the same fields (their pictures are not compared).
bool SameFields(const MenuDocument& a, const MenuDocument& b);

// Writes the document as folder + fileName. The button shortcuts are written as
// they stand in the document. False (with FileError set) when the user declined a
// question or the file could not be written; the old file is then untouched.
bool SaveMenuDocument(const MenuDocument& doc, const std::string& fileName, const std::string& folder,
                      bool askOverwrite, bool withPictures);
// Reads folder + fileName. withPictures also reads the background, the button
// pictures and the glyph pictures. False (with FileError set) when the file cannot
// be opened or read; what could be read is left in doc.
bool LoadMenuDocument(MenuDocument& doc, const std::string& fileName, const std::string& folder,
                      bool withPictures);
// The same from the current menu stream, already positioned at the header.
bool ReadMenuDocumentFromStream(MenuDocument& doc, bool withPictures);
// The rest of a menu whose header and first menu fields have been read already:
// menu fields firstField to the last, the buttons the header counts and, with
// withPictures, the pictures.
bool ReadMenuDocumentRest(MenuDocument& doc, const MenuHeader& header, int firstField, bool withPictures);
void WriteMenuDocumentToStream(const MenuDocument& doc, const std::string& fileName, bool withPictures);
// The same on a stream and with scratch space of the caller's, beside the current
// stream (see WriteMenuHeaderTo).
void WriteMenuDocumentTo(MenuStream& s, const PicturePacking& packing, const MenuDocument& doc, const std::string& fileName,
                         bool withPictures);
