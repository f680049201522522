// Scaling the user's photo to the menu size and mixing it with the composed skin.
//
// The engine owns one PhotoScaler for the photo on show: it keeps the photo's colour
// planes between smooth scalings (rebuilt only after a change of photo) and the
// last smooth result, so renders that keep the menu size do not scale again.
#pragma once

#include <cstdint>
#include <memory>

#include "PixelSurface.h"

class PhotoScaler {
public:
    // To be called when a photo is loaded and when the scaling mode is switched:
    // the next scaling ignores the cache and the next smooth scaling takes the
    // photo's planes afresh.
    void MarkPhotoChanged() { photoChanged_ = true; }
    bool PhotoChanged() const { return photoChanged_; }

    // Nearest neighbour. Neither fills nor clears the cache (but serves from it).
    // False, with the target untouched, for an empty photo, a size below 1 or when
    // memory runs out.
    bool ResizeFast(const PixelSurface& photo, PixelSurface& target, int width, int height);
    // Weighted area average over the window [(x - 1) * fx, x * fx] of each output
    // column (likewise rows), so output pixel 0 is the photo's pixel 0. A photo of
    // exactly the target size is copied without touching the cache or the flag.
    bool ResizeSmooth(const PixelSurface& photo, PixelSurface& target, int width, int height);

    int CachedWidth() const { return cacheW_; }
    int CachedHeight() const { return cacheH_; }
    // How often ResizeSmooth really scaled (not served from the cache or copied).
    long SmoothScalings() const { return smoothRuns_; }

private:
    bool ServeFromCache(PixelSurface& target, int width, int height) const;
    // Makes room for the photo's planes; `split` tells whether they must be taken
    // from the photo afresh.
    bool PreparePlanes(const PixelSurface& photo, bool& split);

    bool photoChanged_ = true;
    PixelImage cache_;
    int cacheW_ = 0, cacheH_ = 0;
    long smoothRuns_ = 0;
    // The photo as it was at the last change, one byte plane per colour, row by row.
    int planeW_ = 0, planeH_ = 0;
    size_t planeRoom_ = 0;
    std::unique_ptr<uint8_t[]> planes_[3];  // red, green, blue
};

// target := skin mixed with photo through the mask's blue component (255 shows the
// skin, 0 the photo); target takes the skin's size. The photo is read from
// (offsetX, offsetY) on. Where the photo has no pixel (beyond its edges, or a
// negative offset) the skin shows, and where the mask is smaller than the skin the
// skin shows too. The target may be the skin or the mask itself.
void MaskBlend(const PixelSurface& photo, const PixelSurface& skin, const PixelSurface& mask, PixelSurface& target,
               int offsetX, int offsetY);
