// Loading the user's photo (JPEG or BMP, told apart by content, not by the file's
// extension) as a 32-bit picture, with a message for the user when it cannot be.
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

enum class PhotoKind { Unknown, Jpeg, Bmp };
PhotoKind SniffPhoto(const uint8_t* data, size_t size);

// On failure `out` is left empty and `error` holds one sentence for the user, such
// as "The photo cannot be loaded: the JPEG data is damaged (Premature end of JPEG
// file)." A damaged or truncated JPEG is refused, not shown half grey.
bool DecodePhoto(const uint8_t* data, size_t size, PixelImage& out, std::string& error,
                 int64_t maxPixels = kMaxPhotoPixels);
// The same for a file; the message names the file.
bool LoadPhotoFile(const std::string& path, PixelImage& out, std::string& error,
                   int64_t maxPixels = kMaxPhotoPixels);
