#include "PictureArray.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "MenuStream.h"

namespace {

constexpr uint32_t kGrey = 0x00C0C0C0;
// Deflate cannot expand data by more than about 1032 : 1; a record claiming more
// is damaged, and believing it would allocate without bound.
constexpr uint64_t kMaxInflateRatio = 1032;

void PutInt(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
    p[2] = uint8_t(u >> 16);
    p[3] = uint8_t(u >> 24);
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

PicturePacker::~PicturePacker() { libdeflate_free_compressor(compressor_); }

void PicturePacker::Pack(const uint32_t* pixels, int width, int height, int level, MenuStream& s) {
    // The record counts its bytes in 32 bits.
    const uint64_t raw64 = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) * 4;
    if (width < 0 || height < 0 || raw64 > uint64_t(INT32_MAX))
        throw EMenuFileWrite("Could not compress a picture.");
    const size_t raw = static_cast<size_t>(raw64);
    if (!compressor_ || compressorLevel_ != level) {
        libdeflate_free_compressor(compressor_);
        compressor_ = libdeflate_alloc_compressor(level);
        compressorLevel_ = compressor_ ? level : -1;
        if (!compressor_) throw std::bad_alloc();
    }
    const size_t bound = libdeflate_zlib_compress_bound(compressor_, raw);
    buffer_.resize(16 + bound);
    // An empty picture has no pixels to point at.
    static const uint32_t none = 0;
    const size_t packed =
        libdeflate_zlib_compress(compressor_, raw ? pixels : &none, raw, buffer_.data() + 16, bound);
    if (packed == 0 || packed > size_t(INT32_MAX) - 4) throw EMenuFileWrite("Could not compress a picture.");
    uint8_t* head = buffer_.data();
    PutInt(head, width);
    PutInt(head + 4, height);
    PutInt(head + 8, static_cast<int32_t>(4 + packed));
    PutInt(head + 12, static_cast<int32_t>(raw));
    s.Write(buffer_.data(), 16 + packed);
}

void PackPixels(const PictureArray& a, MenuStream& s) {
    static PicturePacker packer;
    packer.Pack(a.pixels.data(), a.width, a.height, kFilePackLevel, s);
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
    // unpacked straight into the target: no zero-filling, no second copy. The
    // readers work on one thread at a time.
    static std::unique_ptr<uint8_t[]> in;
    static size_t capacity = 0;
    static libdeflate_decompressor* decompressor = nullptr;
    if (packedLen > capacity) {
        size_t grown = std::max<size_t>(static_cast<size_t>(packedLen), capacity * 2);
        in.reset(new (std::nothrow) uint8_t[grown]);
        capacity = in ? grown : 0;
        if (!in) return fail();
    }
    if (!decompressor) decompressor = libdeflate_alloc_decompressor();
    if (!decompressor) return fail();
    if (s.Read(in.get(), static_cast<size_t>(packedLen)) != packedLen) return fail();
    if (!target.SetSize(w, h)) return fail();

    // The size is known from the record, so the stream must unpack to exactly that
    // many bytes; bytes after the stream's checksum are ignored, as zlib does.
    uint32_t none = 0;
    void* out = expected ? static_cast<void*>(target.Pixels()) : &none;
    const libdeflate_result rc = libdeflate_zlib_decompress(decompressor, in.get(), static_cast<size_t>(packedLen),
                                                            out, static_cast<size_t>(expected), nullptr);
    return rc == LIBDEFLATE_SUCCESS ? true : fail();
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
