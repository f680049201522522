#include "BmpFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "FileSys.h"
#include "PictureArray.h"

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

// Values of the compression field.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // BITMAPCOREHEADER (OS/2 1.x, Windows 2.x)
constexpr uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER; V2 to V5 headers only add to it

// An RLE picture may leave any of its pixels out, so its size says little about
// the size of its data. It is taken up to 256 pixels for each byte of data (a run
// of 255 pixels takes two bytes, so data that writes every pixel stays within it),
// or up to a million pixels (1024 x 1024) however little data it has: a small
// picture left mostly blank still loads, but a few bytes never ask for a gigabyte.
constexpr uint64_t kRlePixelsPerByte = 256;
constexpr uint64_t kRleFreePixels = uint64_t(1) << 20;

// What the headers say, checked against each other and against the file's size.
struct BmpLayout {
    int32_t width = 0;
    int32_t height = 0;  // always positive; topDown tells the order of the rows
    bool topDown = false;
    uint16_t bpp = 0;
    uint32_t compression = kBiRgb;
    uint32_t masks[4] = {};  // red, green, blue, alpha: where bitfields apply
    size_t paletteAt = 0;
    uint32_t paletteEntries = 0;
    uint32_t paletteEntrySize = 4;  // 3 for the core header's RGBTRIPLEs
    size_t pixelsAt = 0;
};

// Reads the header, whatever its kind, up to the width and height.
bool ReadSize(const uint8_t* data, size_t size, BmpLayout& l, uint32_t& headerSize) {
    if (!data || size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') return false;
    headerSize = U32(data + 14);
    if (headerSize == kCoreHeaderSize) {
        if (size < kFileHeaderSize + kCoreHeaderSize) return false;
        // Unsigned 16-bit sides: a core picture is always stored bottom-up.
        l.width = U16(data + 18);
        l.height = U16(data + 20);
        return true;
    }
    if (headerSize < kInfoHeaderSize || kFileHeaderSize + uint64_t(headerSize) > size) return false;
    l.width = static_cast<int32_t>(U32(data + 18));
    const int32_t h = static_cast<int32_t>(U32(data + 22));
    if (h == INT32_MIN) return false;
    l.topDown = h < 0;
    l.height = l.topDown ? -h : h;
    return true;
}

// True when `mask` is one run of set bits within the low `bpp` bits.
bool ContiguousWithin(uint32_t mask, uint16_t bpp) {
    if (mask == 0) return false;
    if (bpp < 32 && (mask >> bpp) != 0) return false;
    const uint64_t low = uint64_t(mask) >> __builtin_ctz(mask);
    return (low & (low + 1)) == 0;
}

bool ReadLayout(const uint8_t* data, size_t size, BmpLayout& l, int maxSide) {
    uint32_t headerSize = 0;
    if (!ReadSize(data, size, l, headerSize)) return false;
    if (l.width <= 0 || l.height <= 0 || l.width > maxSide || l.height > maxSide) return false;
    size_t headerEnd = kFileHeaderSize + headerSize;
    if (headerSize == kCoreHeaderSize) {
        l.bpp = U16(data + 24);
        if (l.bpp != 1 && l.bpp != 4 && l.bpp != 8 && l.bpp != 24) return false;
        l.paletteEntrySize = 3;
    } else {
        l.bpp = U16(data + 28);
        l.compression = U32(data + 30);
        if (l.bpp <= 8) l.paletteEntries = U32(data + 46);  // 0: as many as the bit count allows
        switch (l.compression) {
        case kBiRgb:
            if (l.bpp != 1 && l.bpp != 4 && l.bpp != 8 && l.bpp != 16 && l.bpp != 24 && l.bpp != 32) return false;
            break;
        case kBiRle8:
        case kBiRle4:
            // RLE data runs from the bottom row up; a top-down picture cannot be compressed.
            if (l.bpp != (l.compression == kBiRle8 ? 8 : 4) || l.topDown) return false;
            break;
        case kBiBitfields:
        case kBiAlphaBitfields: {
            if (l.bpp != 16 && l.bpp != 32) return false;
            const int count = l.compression == kBiAlphaBitfields ? 4 : 3;
            size_t masksAt = 0;
            if (headerSize == kInfoHeaderSize) {
                // After a plain info header the masks follow it.
                masksAt = headerEnd;
                headerEnd += size_t(count) * 4;
                if (headerEnd > size) return false;
            } else if (headerSize >= kInfoHeaderSize + size_t(count) * 4) {
                masksAt = kFileHeaderSize + kInfoHeaderSize;  // the V2 to V5 headers hold them
            } else {
                return false;
            }
            for (int i = 0; i < count; ++i) l.masks[i] = U32(data + masksAt + size_t(i) * 4);
            break;
        }
        default:  // JPEG and PNG inside a BMP, CMYK and whatever else
            return false;
        }
    }
    if (l.compression == kBiRgb && l.bpp == 16) {
        l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;  // 5-5-5, the top bit unused
    } else if (l.compression == kBiRgb && l.bpp == 32) {
        l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
    }
    if (l.bpp == 16 || l.bpp == 32) {
        // Each colour's bits in one piece, none shared; alpha (only with
        // BI_ALPHABITFIELDS) may be missing but not overlap a colour. Alpha is not
        // taken into the picture.
        for (int i = 0; i < 3; ++i)
            if (!ContiguousWithin(l.masks[i], l.bpp)) return false;
        if (l.masks[3] != 0 && !ContiguousWithin(l.masks[3], l.bpp)) return false;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                if (l.masks[i] & l.masks[j]) return false;
    }

    // The pixels start after all headers, within the file.
    const uint32_t offBits = U32(data + 10);
    if (offBits < headerEnd || offBits > size) return false;
    l.pixelsAt = offBits;
    if (l.bpp <= 8) {
        // The palette lies between the headers and the pixels. A count of 0, or one
        // beyond what the bit count can use, means the full 2^bits; a palette cut
        // short by the pixels' offset has only the entries that fit (indices past
        // them are black).
        const uint32_t full = 1u << l.bpp;
        if (l.paletteEntries == 0 || l.paletteEntries > full) l.paletteEntries = full;
        const size_t fits = (offBits - headerEnd) / l.paletteEntrySize;
        if (fits < l.paletteEntries) l.paletteEntries = uint32_t(fits);
        if (l.paletteEntries == 0) return false;
        l.paletteAt = headerEnd;
    }

    const uint64_t available = size - offBits;
    if (l.compression == kBiRle8 || l.compression == kBiRle4) {
        const uint64_t pixels = uint64_t(l.width) * uint64_t(l.height);
        if (pixels > kRleFreePixels && pixels > available * kRlePixelsPerByte) return false;
    } else {
        // Every row whole; only the last row's padding may be missing.
        const uint64_t rowBytes = (uint64_t(l.width) * l.bpp + 7) / 8;
        const uint64_t stride = (rowBytes + 3) & ~uint64_t(3);
        if (stride * uint64_t(l.height - 1) + rowBytes > available) return false;
    }
    return true;
}

// One colour of a 16- or 32-bit pixel, scaled to eight bits: more bits keep their
// top eight, fewer are repeated to fill eight (5 bits abcde give abcdeabc), so
// that the largest value is 255.
struct Channel {
    uint32_t mask;
    int shift;
    int bits;
    uint8_t scaled[256];

    explicit Channel(uint32_t m) : mask(m), shift(__builtin_ctz(m)), bits(__builtin_popcount(m)), scaled() {
        if (bits >= 8) return;
        for (uint32_t v = 0; v < (1u << bits); ++v) {
            uint32_t wide = 0;
            int filled = 0;
            for (; filled < 8; filled += bits) wide = wide << bits | v;
            scaled[v] = uint8_t(wide >> (filled - 8));
        }
    }
    uint32_t Of(uint32_t pixel) const {
        const uint32_t v = (pixel & mask) >> shift;
        return bits >= 8 ? v >> (bits - 8) : scaled[v];
    }
};

void DecodeRows(const uint8_t* data, const BmpLayout& l, const uint32_t* palette, PixelImage& img) {
    const int32_t w = l.width, h = l.height;
    const uint64_t stride = ((uint64_t(w) * l.bpp + 31) / 32) * 4;
    const Channel r(l.masks[0] ? l.masks[0] : 1), g(l.masks[1] ? l.masks[1] : 1), b(l.masks[2] ? l.masks[2] : 1);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = data + l.pixelsAt + stride * uint64_t(l.topDown ? y : h - 1 - y);
        uint32_t* dst = img.Pixels() + size_t(y) * size_t(w);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t v = 0;
            switch (l.bpp) {
            case 32: v = U32(row + size_t(x) * 4); break;
            case 16: v = U16(row + size_t(x) * 2); break;
            case 24:
                dst[x] = uint32_t(row[x * 3]) | uint32_t(row[x * 3 + 1]) << 8 | uint32_t(row[x * 3 + 2]) << 16;
                continue;
            case 8: dst[x] = palette[row[x]]; continue;
            case 4: dst[x] = palette[(row[x / 2] >> ((x & 1) ? 0 : 4)) & 15]; continue;
            case 1: dst[x] = palette[(row[x / 8] >> (7 - (x & 7))) & 1]; continue;
            }
            dst[x] = r.Of(v) << 16 | g.Of(v) << 8 | b.Of(v);
        }
    }
}

// RLE8 and RLE4 data: runs of one index (RLE4: two alternating indices), literal
// runs padded to an even number of bytes, and the escapes end of line, end of
// picture and delta (move right and up). Pixels the data leaves out take palette
// entry 0, as Windows' picture viewer shows them. Some writers encode the padded
// row, so a run may reach into the row's padding (its pixels are dropped); a run
// beyond that, a move out of the picture or data that ends before the picture is
// finished makes the picture damaged.
bool DecodeRle(const uint8_t* data, size_t size, const BmpLayout& l, const uint32_t* palette, PixelImage& img) {
    const bool rle4 = l.compression == kBiRle4;
    const int64_t w = l.width, h = l.height;
    // Pixels a row holds with its padding to four bytes.
    const int64_t paddedWidth = rle4 ? (w + 7) / 8 * 8 : (w + 3) / 4 * 4;
    uint32_t* pixels = img.Pixels();
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) pixels[i] = palette[0];
    auto put = [&](int64_t x, int64_t y, uint8_t index) {
        if (x < w) pixels[size_t(h - 1 - y) * size_t(w) + size_t(x)] = palette[index];
    };

    int64_t x = 0, y = 0;  // y counts rows from the bottom
    size_t p = l.pixelsAt;
    for (;;) {
        if (size - p < 2) {
            // Data that ends without the end-of-picture escape is taken only when
            // no pixel is left out by it.
            return y == h || (y == h - 1 && x >= w);
        }
        const uint8_t count = data[p], value = data[p + 1];
        p += 2;
        if (count > 0) {
            if (y >= h || count > paddedWidth - x) return false;
            for (int i = 0; i < count; ++i)
                put(x + i, y, rle4 ? uint8_t((i & 1) ? value & 15 : value >> 4) : value);
            x += count;
            continue;
        }
        switch (value) {
        case 0:  // end of line
            if (y >= h) return false;
            x = 0;
            ++y;
            break;
        case 1:  // end of picture
            return true;
        case 2:  // delta
            if (size - p < 2) return false;
            x += data[p];
            y += data[p + 1];
            p += 2;
            if (x > w || y > h) return false;
            break;
        default: {  // a literal run of `value` pixels
            const size_t bytes = rle4 ? (size_t(value) + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (y >= h || value > paddedWidth - x || size - p < padded) return false;
            for (int i = 0; i < value; ++i)
                put(x + i, y, rle4 ? uint8_t((i & 1) ? data[p + size_t(i) / 2] & 15 : data[p + size_t(i) / 2] >> 4)
                                   : data[p + size_t(i)]);
            x += value;
            p += padded;
            break;
        }
        }
    }
}

}  // namespace

bool ReadBmpSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height) {
    BmpLayout l;
    uint32_t headerSize = 0;
    if (!ReadSize(data, size, l, headerSize)) return false;
    width = l.width;
    height = l.height;
    return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, PixelImage& out, int maxSide) {
    BmpLayout l;
    if (!ReadLayout(data, size, l, std::min(maxSide, kMaxPictureSide))) return false;
    uint32_t palette[256] = {};
    for (uint32_t i = 0; i < l.paletteEntries; ++i) {
        const uint8_t* e = data + l.paletteAt + size_t(i) * l.paletteEntrySize;
        palette[i] = uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16;
    }
    PixelImage img;
    if (!img.SetSize(l.width, l.height)) return false;
    if (l.compression == kBiRle8 || l.compression == kBiRle4) {
        if (!DecodeRle(data, size, l, palette, img)) return false;
    } else {
        DecodeRows(data, l, palette, img);
    }
    out = std::move(img);
    return true;
}

bool LoadBmpFile(const std::string& path, PixelImage& out, int maxSide) {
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
    return DecodeBmp(data.data(), data.size(), out, maxSide);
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
