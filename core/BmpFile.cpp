#include "BmpFile.h"

#include <cstdio>
#include <cstring>

#include "FileSys.h"
#include "UBmpArray.h"

namespace {

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
    v[at + 2] = uint8_t(x >> 16);
    v[at + 3] = uint8_t(x >> 24);
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, PixelImage& out) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t offBits = U32(data + 10);
    const uint32_t hdrSize = U32(data + 14);
    if (hdrSize < 40 || 14 + uint64_t(hdrSize) > size) return false;
    const int32_t w = static_cast<int32_t>(U32(data + 18));
    int32_t h = static_cast<int32_t>(U32(data + 22));
    const uint16_t bpp = U16(data + 28);
    const uint32_t compression = U32(data + 30);
    uint32_t colorsUsed = U32(data + 46);
    const bool topDown = h < 0;
    if (topDown) h = (h == INT32_MIN) ? 0 : -h;
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
    // BI_RGB, or BI_BITFIELDS with the usual masks for 32 bits.
    if (!(compression == 0 || (compression == 3 && bpp == 32))) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;

    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        const uint32_t maxColors = 1u << bpp;
        if (colorsUsed == 0 || colorsUsed > maxColors) colorsUsed = maxColors;
        const uint64_t palAt = 14 + uint64_t(hdrSize);
        if (palAt + uint64_t(colorsUsed) * 4 > size) return false;
        palette.resize(maxColors, 0);
        for (uint32_t i = 0; i < colorsUsed; ++i) palette[i] = U32(data + palAt + i * 4) & 0xFFFFFFu;
    }
    const uint64_t stride = ((uint64_t(w) * bpp + 31) / 32) * 4;
    if (offBits > size || stride * uint64_t(h) > size - offBits) return false;
    if (!out.SetSize(w, h)) return false;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = data + offBits + stride * uint64_t(topDown ? y : h - 1 - y);
        uint32_t* dst = out.Pixels() + size_t(y) * w;
        for (int32_t x = 0; x < w; ++x) {
            switch (bpp) {
            case 32: dst[x] = U32(row + x * 4) & 0xFFFFFFu; break;
            case 24: dst[x] = uint32_t(row[x * 3]) | uint32_t(row[x * 3 + 1]) << 8 | uint32_t(row[x * 3 + 2]) << 16; break;
            case 8: dst[x] = palette[row[x]]; break;
            case 4: dst[x] = palette[(row[x / 2] >> ((x & 1) ? 0 : 4)) & 15]; break;
            case 1: dst[x] = palette[(row[x / 8] >> (7 - (x & 7))) & 1]; break;
            }
        }
    }
    return true;
}

bool LoadBmpFile(const std::string& path, PixelImage& out) {
    std::FILE* f = fs::OpenRead(path);
    if (!f) return false;
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        data.insert(data.end(), buf, buf + n);
        if (data.size() > (size_t(1) << 31)) break;
    }
    std::fclose(f);
    return DecodeBmp(data.data(), data.size(), out);
}

std::vector<uint8_t> EncodeBmp32(const PixelSurface& img) {
    const uint32_t w = uint32_t(img.Width()), h = uint32_t(img.Height());
    const uint32_t dataSize = w * h * 4;
    std::vector<uint8_t> v(54 + size_t(dataSize), 0);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, 54 + dataSize);
    Put32(v, 10, 54);
    Put32(v, 14, 40);
    Put32(v, 18, w);
    Put32(v, 22, h);
    v[26] = 1;
    v[28] = 32;
    Put32(v, 34, dataSize);
    Put32(v, 38, 2835);
    Put32(v, 42, 2835);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* src = img.Pixels() + size_t(h - 1 - y) * w;
        uint8_t* dst = v.data() + 54 + size_t(y) * w * 4;
        for (uint32_t x = 0; x < w; ++x) Put32(v, size_t(dst - v.data()) + x * 4, src[x] & 0xFFFFFFu);
    }
    return v;
}

bool SaveBmpFile(const std::string& path, const PixelSurface& img) {
    std::vector<uint8_t> v = EncodeBmp32(img);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(v.data(), 1, v.size(), f) == v.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
