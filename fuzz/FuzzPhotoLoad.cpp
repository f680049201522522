// Feeds arbitrary bytes to the photo loader (JPEG through libjpeg with its EXIF
// orientation, PNG through libpng, BMP) and sends whatever it accepts through
// both scalers and the mask blend.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PhotoLoad.h"
#include "PhotoScale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PixelImage photo;
    std::string error;
    // A low limit keeps each run quick; the limit's own check is the same code.
    if (!DecodePhoto(data, size, photo, error, int64_t(1) << 20)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const int w = 1 + int(size % 61), h = 1 + int((size / 61) % 47);
    PhotoScaler scaler;
    PixelImage scaled, blended;
    scaler.ResizeSmooth(photo, scaled, w, h);
    scaler.ResizeFast(photo, scaled, h, w);
    const PixelImage mask(w + 3, h + 2, 0x808080);
    MaskBlend(scaled, mask, mask, blended, w / 2, h / 3);
    return 0;
}
