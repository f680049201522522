#include "PictureArray.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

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

// Packing for saved files. Measured on rendered menus (drawn styles and photo
// styles), libdeflate's lazy level 6 packs about as small as zlib's level 9 in a
// fifth of its time or less. A picture that packs to under a tenth (gradients,
// flat colour: a drawn style's background and buttons) is packed again: level 9
// still leaves it 3 to 4 % larger than zlib's 9 does, near-optimal parsing
// (level 10) 4 to 8 % smaller, at about zlib's own time; only a very large one
// (a drawn menu several screens in size) takes level 9, whose time stays small.
// One that packs worse (cut from a photo) is packed again at level 10 too when it
// is small, such as a button; a large photo stays at level 6, which already
// packs it as small as zlib did. The smaller of the two streams is kept.
namespace {
constexpr int kQuickLevel = 1;
constexpr int kFirstLevel = 6;
constexpr int kRedundantLevel = 9;
constexpr int kPhotoLevel = 10;
constexpr size_t kRedundantRatio = 10;
constexpr size_t kSmallPictureBytes = 256 * 1024;
constexpr size_t kNearOptimalRedundantBytes = 4 * 1024 * 1024;
}  // namespace

PicturePacker::~PicturePacker() {
    for (libdeflate_compressor* c : compressors_) libdeflate_free_compressor(c);
}

void PicturePacker::PackAt(int level, const uint8_t* raw, size_t n, Buffer& out) {
    libdeflate_compressor*& c = compressors_[level];
    if (!c) c = libdeflate_alloc_compressor(level);
    if (!c) throw std::bad_alloc();
    const size_t bound = 16 + libdeflate_zlib_compress_bound(c, n);
    if (bound > out.capacity) {
        out.bytes.reset(new uint8_t[bound]);
        out.capacity = bound;
    }
    const size_t packed = libdeflate_zlib_compress(c, raw, n, out.bytes.get() + 16, out.capacity - 16);
    // The record counts its bytes in 32 bits.
    if (packed == 0 || packed > size_t(INT32_MAX) - 4) throw EMenuFileWrite("Could not compress a picture.");
    out.size = 16 + packed;
}

PicturePacker::Bytes PicturePacker::Pack(const uint32_t* pixels, int width, int height, PackEffort effort) {
    const uint64_t n64 = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) * 4;
    if (width < 0 || height < 0 || n64 > uint64_t(INT32_MAX)) throw EMenuFileWrite("Could not compress a picture.");
    const size_t n = static_cast<size_t>(n64);
    // An empty picture has no pixels to point at.
    static const uint32_t none = 0;
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(n ? pixels : &none);
    if (effort == PackEffort::Quick) {
        PackAt(kQuickLevel, raw, n, record_);
    } else {
        PackAt(kFirstLevel, raw, n, record_);
        const size_t first = record_.size - 16;
        const bool redundant = first * kRedundantRatio < n;
        const int again = redundant ? (n <= kNearOptimalRedundantBytes ? kPhotoLevel : kRedundantLevel)
                                    : n <= kSmallPictureBytes ? kPhotoLevel : 0;
        if (again) {
            PackAt(again, raw, n, trial_);
            if (trial_.size < record_.size) std::swap(trial_, record_);
        }
    }
    uint8_t* head = record_.bytes.get();
    PutInt(head, width);
    PutInt(head + 4, height);
    PutInt(head + 8, static_cast<int32_t>(record_.size - 16 + 4));
    PutInt(head + 12, static_cast<int32_t>(n));
    return {record_.bytes.get(), record_.size};
}

std::vector<std::vector<uint8_t>> PackPictures(const std::vector<const PixelSurface*>& pictures, PackEffort effort,
                                               int threads) {
    std::vector<std::vector<uint8_t>> records(pictures.size());
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = static_cast<int>(std::min<size_t>(static_cast<size_t>(threads), std::max<size_t>(pictures.size(), 1)));
    // The largest first, so that no thread is left with a large picture at the end.
    std::vector<size_t> order(pictures.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto pixelsOf = [&](size_t i) { return size_t(pictures[i]->Width()) * size_t(pictures[i]->Height()); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pixelsOf(a) > pixelsOf(b); });

    std::atomic<size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            // The packers live as long as one call: near-optimal parsing's memory
            // is not kept between saves.
            PicturePacker packer;
            for (size_t k; (k = next++) < order.size();) {
                const PixelSurface& p = *pictures[order[k]];
                const PicturePacker::Bytes b = packer.Pack(p.Pixels(), p.Width(), p.Height(), effort);
                records[order[k]].assign(b.data, b.data + b.size);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            next = order.size();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(threads));
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (...) {
            break;  // the threads there are do the work
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
    return records;
}

void PackPixels(const PictureArray& a, MenuStream& s) {
    PicturePacker packer;
    const PicturePacker::Bytes b = packer.Pack(a.pixels.data(), a.width, a.height, PackEffort::File);
    s.Write(b.data, b.size);
}

bool UnpackPixelsInto(MenuStream& s, PixelSurface& target, int64_t maxPixels, std::string* why) {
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
    if (w < 0 || h < 0) return fail();
    if (w > kMaxMenuPictureSide || h > kMaxMenuPictureSide || int64_t(w) * h > maxPixels) {
        if (why)
            *why = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, " +
                   (w > kMaxMenuPictureSide || h > kMaxMenuPictureSide
                        ? "more than a menu shows (at most " + std::to_string(kMaxMenuPictureSide) + " a side)"
                        : "more than the " + std::to_string(kMaxMenuFilePixels >> 20) +
                              " million pixels a menu's pictures may have together");
        return fail();
    }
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
