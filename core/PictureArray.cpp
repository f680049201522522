#include "PictureArray.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "MenuStream.h"

namespace {

constexpr uint32_t kGrey = 0x00C0C0C0;
// Deflate cannot expand data by more than about 1032 : 1; a record claiming more
// is damaged, and believing it would allocate without bound.
constexpr uint64_t kMaxInflateRatio = 1032;

void PutInt(std::vector<uint8_t>& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    out.insert(out.end(), b, b + 4);
}

int32_t GetInt(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

bool ReadInt(MenuStream& s, int32_t& v) {
    uint8_t b[4];
    if (s.Read(b, 4) != 4) return false;
    v = GetInt(b);
    return true;
}

// Kept between calls, as the file routines read picture after picture.
std::vector<uint8_t>& PackBuffer() {
    static std::vector<uint8_t> buf;
    return buf;
}

}  // namespace

bool PictureArray::SetSize(int w, int h) {
    if (w < 0 || h < 0) return false;
    try {
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

PixelImage& PictureArray::Bitmap() {
    if (!bitmap_) bitmap_ = std::make_unique<PixelImage>(1, 1, kGrey);
    return *bitmap_;
}

void BitmapToPixels(const PixelSurface& bmp, PictureArray& a) {
    if (!a.SetSize(bmp.Width(), bmp.Height())) throw std::bad_alloc();
    if (!a.pixels.empty()) std::memcpy(a.pixels.data(), bmp.Pixels(), a.pixels.size() * 4);
}

bool PixelsToBitmap(const PictureArray& a, PixelSurface& bmp) {
    if (!bmp.SetSize(a.width, a.height)) return false;
    if (!a.pixels.empty()) std::memcpy(bmp.Pixels(), a.pixels.data(), a.pixels.size() * 4);
    return true;
}

void PackPixels(const PictureArray& a, MenuStream& s) { PackPixels(a, s, PackBuffer(), 9); }

void PackPixels(const PictureArray& a, MenuStream& s, std::vector<uint8_t>& out, int level) {
    const uLong raw = static_cast<uLong>(a.pixels.size() * 4);
    uLongf packed = compressBound(raw);
    out.resize(12 + 4 + packed);
    uint8_t* p = out.data();
    int rc = compress2(p + 16, &packed, reinterpret_cast<const Bytef*>(a.pixels.data()), raw, level);
    if (rc != Z_OK) throw EMenuFileWrite("Could not compress a picture.");
    out.resize(16 + packed);
    std::vector<uint8_t> head;
    PutInt(head, a.width);
    PutInt(head, a.height);
    PutInt(head, static_cast<int32_t>(4 + packed));
    PutInt(head, static_cast<int32_t>(raw));
    std::memcpy(p, head.data(), 16);
    s.Write(out.data(), out.size());
}

bool UnpackPixelsInto(MenuStream& s, PixelSurface& target) {
    int32_t w = 0, h = 0, n = 0;
    if (!ReadInt(s, w) || !ReadInt(s, h) || !ReadInt(s, n)) return false;
    if (n < 4 || n > s.Remaining()) {
        s.SeekTo(s.Size());
        return false;
    }
    const int64_t recordEnd = s.Position() + n;
    auto fail = [&] {
        s.SeekTo(recordEnd);
        return false;
    };
    if (w < 0 || h < 0 || w > kMaxPictureSide || h > kMaxPictureSide) return fail();
    int32_t u = 0;
    if (!ReadInt(s, u)) return fail();
    const uint64_t expected = uint64_t(w) * uint64_t(h) * 4;
    if (u < 0 || uint64_t(u) != expected) return fail();
    const uint64_t packedLen = uint64_t(n) - 4;
    if (expected > packedLen * kMaxInflateRatio + 64) return fail();

    // The packed bytes go to a buffer that only ever grows, and the pixels are
    // inflated straight into the target: no zero-filling, no second copy.
    static std::unique_ptr<uint8_t[]> in;
    static size_t capacity = 0;
    if (packedLen > capacity) {
        size_t grown = std::max<size_t>(static_cast<size_t>(packedLen), capacity * 2);
        in.reset(new (std::nothrow) uint8_t[grown]);
        capacity = in ? grown : 0;
        if (!in) return fail();
    }
    if (s.Read(in.get(), static_cast<size_t>(packedLen)) != packedLen) return fail();
    if (!target.SetSize(w, h)) return fail();

    z_stream z{};
    if (inflateInit(&z) != Z_OK) return fail();
    z.next_in = in.get();
    z.avail_in = static_cast<uInt>(packedLen);
    // zlib refuses a null output pointer, which an empty picture has.
    Bytef none = 0;
    z.next_out = expected ? reinterpret_cast<Bytef*>(target.Pixels()) : &none;
    z.avail_out = static_cast<uInt>(expected);
    int rc = inflate(&z, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && z.total_out == expected;
    inflateEnd(&z);
    return ok ? true : fail();
}

namespace {

// The pixel array seen as a surface, so both readers share one path.
class ArraySurface final : public PixelSurface {
public:
    explicit ArraySurface(PictureArray& a) : a_(a) {}
    bool SetSize(int w, int h) override { return a_.SetSize(w, h); }
    int Width() const override { return a_.width; }
    int Height() const override { return a_.height; }
    uint32_t* Pixels() override { return a_.pixels.data(); }
    const uint32_t* Pixels() const override { return a_.pixels.data(); }

private:
    PictureArray& a_;
};

}  // namespace

bool UnpackPixels(MenuStream& s, PictureArray& a) {
    ArraySurface surface(a);
    return UnpackPixelsInto(s, surface);
}
