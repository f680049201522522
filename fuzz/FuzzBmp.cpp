// Feeds arbitrary bytes to the BMP decoder that loads pictures named by menus.
#include <cstddef>
#include <cstdint>

#include "BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PixelImage img;
    DecodeBmp(data, size, img);
    return 0;
}
