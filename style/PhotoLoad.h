// Loading the user's photo (JPEG, PNG or BMP, told apart by content, not by the
// file's extension) as a 32-bit picture, with a message for the user when it cannot
// be. A JPEG from a phone or camera is turned upright by its EXIF orientation; a
// PNG's transparent parts are laid over white, as a photo has no transparency.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "PixelSurface.h"

// The largest photo taken: 64 million pixels (256 MB as a 32-bit picture). A header
// may claim any size; only a photo within this is allocated for.
constexpr int64_t kMaxPhotoPixels = int64_t(64) << 20;
// Files above this are not read into memory at all.
constexpr int64_t kMaxPhotoFileBytes = int64_t(512) << 20;

enum class PhotoKind { Unknown, Jpeg, Png, Bmp };
PhotoKind SniffPhoto(const uint8_t* data, size_t size);

// The EXIF orientation of a JPEG file, 1 to 8: how the stored picture is to be
// turned to stand upright. 1 as it is, 2 mirrored left to right, 3 a half turn, 4
// mirrored top to bottom, 5 mirrored across the diagonal from the top left corner,
// 6 a quarter turn clockwise, 7 mirrored across the other diagonal, 8 a quarter turn
// anticlockwise. 1 where the file has none or its EXIF block is damaged.
int JpegOrientation(const uint8_t* data, size_t size);
// Turns a picture stored with `orientation` upright; false (the picture left as it
// was) when the memory for the turned copy cannot be had.
bool OrientUpright(PixelImage& picture, int orientation);

// On failure `out` is left empty and `error` holds one sentence for the user, such
// as "The photo cannot be loaded: the JPEG data is damaged (Premature end of JPEG
// file)." A damaged or truncated JPEG or PNG is refused, not shown half grey.
bool DecodePhoto(const uint8_t* data, size_t size, PixelImage& out, std::string& error,
                 int64_t maxPixels = kMaxPhotoPixels);
// The same for a file; the message names the file. A path PhotoPathVerdict
// refuses, or one that names no plain file, is not opened; a path on another
// computer is opened, so the caller asks the user first.
bool LoadPhotoFile(const std::string& path, PixelImage& out, std::string& error,
                   int64_t maxPixels = kMaxPhotoPixels);
