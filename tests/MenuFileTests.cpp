// The menu file format byte for byte: header, typed fields, picture records, and
// how readers treat damaged data.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "MenuStream.h"
#include "TestUtil.h"
#include "PictureArray.h"
#include "MenuFile.h"

using testutil::Int32At;
using testutil::MessageRecorder;

namespace {

std::vector<uint8_t> Written(const std::function<void()>& write) {
    FileError = 0;
    CreateMenuMemory();
    write();
    std::vector<uint8_t> out = CurrentMenuStream()->MemoryData();
    CloseMenuFile();
    return out;
}

void OpenBytes(std::vector<uint8_t> bytes) {
    FileError = 0;
    OpenMenuMemory(std::move(bytes));
}

// Pictures as menus hold them: a rendered button (shaded, bevelled, strokes of
// text), one colour, noise that hardly packs, and the thin and empty shapes.
PixelImage RenderedButton(int w, int h) {
    PixelImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t r = 40 + 120 * y / h, g = 60 + 100 * x / w, b = 170;
            if (y < 2 || x < 2) r += 60, g += 60, b += 60;
            if (y >= h - 2 || x >= w - 2) r /= 2, g /= 2, b /= 2;
            if (y > h / 3 && y < 2 * h / 3 && (x * 7 + y * 3) % 11 < 4) r = g = b = 240;
            img.At(x, y) = std::min(r, 255u) << 16 | std::min(g, 255u) << 8 | std::min(b, 255u);
        }
    return img;
}

PixelImage Noise(int w, int h) {
    PixelImage img(w, h);
    uint32_t v = 12345;
    for (int i = 0; i < w * h; ++i) img.Pixels()[i] = (v = v * 1103515245u + 12345u) >> 8;
    return img;
}

// Smooth shading with the grain of a photo: packs to about a half.
PixelImage PhotoLike(int w, int h) {
    PixelImage img(w, h);
    uint32_t v = 777;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t grain = (v = v * 1103515245u + 12345u) >> 28;
            const uint32_t r = (80 + 100 * x / w + grain) & 0xFF, g = (50 + 120 * y / h + grain) & 0xFF;
            img.At(x, y) = r << 16 | g << 8 | ((r + g) / 2 & 0xFF);
        }
    return img;
}

// Small and large, packing very small and hardly at all: each way a saved file
// packs a picture.
std::vector<std::pair<const char*, PixelImage>> PictureKinds() {
    return {
        {"a rendered button", RenderedButton(220, 34)},
        {"a background of one colour", PixelImage(640, 480, 0x00336699)},
        {"a button cut from a photo", PhotoLike(128, 29)},
        {"a photo", PhotoLike(400, 300)},
        {"noise", Noise(97, 61)},
        {"one row", RenderedButton(1000, 1)},
        {"one column", RenderedButton(1, 700)},
        {"empty", PixelImage()},
    };
}

// Whether n bytes are the pixels; an empty picture has no pixels to point at.
bool SameBytes(const void* bytes, const PixelImage& img, size_t n) {
    return n == 0 || std::memcmp(bytes, img.Pixels(), n) == 0;
}

// A record written by the file routines, on a stream of its own.
std::vector<uint8_t> RecordWith(const PixelImage& img, PackEffort effort) {
    std::unique_ptr<MenuStream> s = MenuStream::NewMemory();
    PicturePacking packing;
    packing.effort = effort;
    WriteImageTo(*s, packing, 1, 0, 0, "m.mng", img, 0);
    return s->MemoryData();
}

}  // namespace

TEST(MenuFields, EncodeToExactBytes) {
    struct Case {
        const char* what;
        uint8_t type;
        int32_t value;
        std::string text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"byte field keeps the low byte", ftByte, 0x1234, "", {1, 1, 0, 0, 0, 0x34}},
        {"integer field is nine bytes with size word 2", ftInt, -2, "", {2, 2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"colour field has size word 4", ftColor, 0x00332211, "", {3, 4, 0, 0, 0, 0x11, 0x22, 0x33, 0}},
        {"empty text is five bytes", ftText, 0, "", {4, 0, 0, 0, 0}},
        {"text is stored without terminator", ftText, 7, "Ab\xB6", {4, 3, 0, 0, 0, 'A', 'b', 0xB6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written([&] { WriteField(c.type, c.value, c.text); }), c.bytes) << c.what;
    }
}

TEST(MenuFields, ReadBackAndTypeMismatch) {
    std::vector<uint8_t> bytes = Written([] {
        WriteField(ftText, 0, "Title");
        WriteField(ftInt, -1, "");
        WriteField(ftColor, 0x00FF8000, "");
        WriteField(ftByte, 7, "");
        WriteField(ftText, 0, "");
    });
    OpenBytes(bytes);
    EXPECT_EQ(ReadTextField(), "Title");
    EXPECT_EQ(ReadIntField(), -1);
    EXPECT_EQ(ReadColorField(), 0x00FF8000);
    EXPECT_EQ(ReadByteField(), 7);
    EXPECT_EQ(ReadTextField(), "");
    EXPECT_EQ(FileError, 0);
    CloseMenuFile();

    // A reader meeting another type sets the flag, returns nothing and has used only
    // the type byte, so the next read starts at the size word.
    OpenBytes(bytes);
    EXPECT_EQ(ReadIntField(), 0);
    EXPECT_EQ(FileError, 1);
    EXPECT_EQ(CurrentMenuStream()->Position(), 1);
    CloseMenuFile();

    OpenBytes({2, 2, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(ReadTextField(), "");
    EXPECT_EQ(FileError, 1);
    CloseMenuFile();
}

TEST(MenuFields, ReadersSkipTheSizeWordOfFixedTypes) {
    // Only the type decides the width; a size word that lies is passed over.
    OpenBytes({2, 99, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 0, 6, 0, 0, 0});
    EXPECT_EQ(ReadIntField(), 5);
    EXPECT_EQ(ReadColorField(), 6);
    EXPECT_EQ(FileError, 0);
    CloseMenuFile();
}

TEST(MenuFields, TextLengthBeyondTheDataIsDamage) {
    OpenBytes({4, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'});
    EXPECT_EQ(ReadTextField(), "");
    EXPECT_EQ(FileError, 1);
    CloseMenuFile();
    // A negative length is an empty text and no bytes follow.
    OpenBytes({4, 0xFF, 0xFF, 0xFF, 0xFF, 2, 2, 0, 0, 0, 9, 0, 0, 0});
    EXPECT_EQ(ReadTextField(), "");
    EXPECT_EQ(ReadIntField(), 9);
    EXPECT_EQ(FileError, 0);
    CloseMenuFile();
}

TEST(MenuFields, FlagAndSwitchValues) {
    EXPECT_TRUE(IsFlagSet(-1));
    EXPECT_FALSE(IsFlagSet(1));  // a bold flag stored as 1 reads as not bold
    EXPECT_TRUE(IsSwitchOn(-1)); // a check box stored as -1 reads as on
    EXPECT_TRUE(IsSwitchOn(1));
    EXPECT_FALSE(IsSwitchOn(0));
}

TEST(MenuHeader, WrittenLayout) {
    std::vector<uint8_t> with = Written([] { WriteMenuHeader(20, 61); });
    EXPECT_EQ(with, (std::vector<uint8_t>{'M', 'E', 'N', 'U', 3, 8, 0, 1, 20, 61, 0}));
    std::vector<uint8_t> without = Written([] { WriteMenuHeader(1, -1); });
    EXPECT_EQ(without, (std::vector<uint8_t>{'M', 'E', 'N', 'U', 3, 8, 0, 1, 1, 0xFF, 0xFF}));
}

TEST(MenuHeader, KindAndVersionChecks) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
    } cases[] = {
        {"our own header", {'M', 'E', 'N', 'U', 3, 8, 0, 1, 4, 13, 0}, true},
        {"the magic is not compared", {'X', 'Y', 'Z', 0, 3, 8, 9, 9, 4, 13, 0}, true},
        {"wrong kind", {'M', 'E', 'N', 'U', 2, 8, 0, 1, 4, 13, 0}, false},
        {"older major version", {'M', 'E', 'N', 'U', 3, 7, 0, 1, 4, 13, 0}, false},
        {"empty file", {}, false},
    };
    SetAppTitle("Test Title");
    for (const Case& c : cases) {
        MessageRecorder rec;
        OpenBytes(c.bytes);
        MenuHeader h;
        EXPECT_EQ(ReadMenuHeader(h), c.accepted) << c.what;
        EXPECT_EQ(FileError, c.accepted ? 0 : 1) << c.what;
        if (c.accepted) {
            EXPECT_TRUE(rec.requests.empty()) << c.what;
            EXPECT_EQ(h.buttonCount, 4);
            EXPECT_EQ(h.pictureCount, 13);
        } else {
            ASSERT_EQ(rec.requests.size(), 1u) << c.what;
            EXPECT_EQ(rec.requests[0].text, kNotVersion8Message);
            EXPECT_EQ(rec.requests[0].dlgType, mtInformation);
            EXPECT_EQ(rec.requests[0].buttons, mbOKOnly);
            EXPECT_EQ(rec.requests[0].caption, "Test Title");
        }
        CloseMenuFile();
    }
}

TEST(MenuPictures, OnePixelRecordLayout) {
    PixelImage one(1, 1, 0x00123456);
    std::vector<uint8_t> rec = Written([&] { WriteImage(1, 7, 2, "m.mng", one, 0); });
    ASSERT_GE(rec.size(), 24u);
    EXPECT_EQ(rec[0], 5);
    EXPECT_EQ(rec[1], 1);
    EXPECT_EQ(rec[2], 7);
    EXPECT_EQ(rec[3], 2);
    EXPECT_EQ(Int32At(rec, 4), 0);
    EXPECT_EQ(Int32At(rec, 8), 1);
    EXPECT_EQ(Int32At(rec, 12), 1);
    const int32_t n = Int32At(rec, 16);
    EXPECT_EQ(static_cast<size_t>(n), rec.size() - 20);
    EXPECT_EQ(Int32At(rec, 20), 4);  // U = W x H x 4
    // A zlib stream with header (deflate, 32K window; the second byte tells how
    // hard it was packed and makes the pair a multiple of 31) and Adler-32.
    EXPECT_EQ(rec[24], 0x78);
    EXPECT_EQ((rec[24] << 8 | rec[25]) % 31, 0);
    uint8_t out[8];
    uLongf outLen = sizeof out;
    ASSERT_EQ(uncompress(out, &outLen, rec.data() + 24, static_cast<uLong>(n - 4)), Z_OK);
    ASSERT_EQ(outLen, 4u);
    EXPECT_EQ(out[0], 0x56);  // blue, green, red, unused
    EXPECT_EQ(out[1], 0x34);
    EXPECT_EQ(out[2], 0x12);
    EXPECT_EQ(out[3], 0x00);

    OpenBytes(rec);
    PixelImage back;
    ASSERT_TRUE(ReadImage(back));
    EXPECT_EQ(back.Width(), 1);
    EXPECT_EQ(back.At(0, 0), 0x00123456u);
    EXPECT_EQ(LastImageRecord.group, 7);
    EXPECT_EQ(LastImageRecord.state, 2);
    CloseMenuFile();
}

TEST(MenuPictures, RowsTopFirst) {
    PixelImage img = testutil::Picture(5, 3, 11);
    std::vector<uint8_t> rec = Written([&] { WriteImage(1, 0, 0, "m.mng", img, 0); });
    std::vector<uint8_t> raw(5 * 3 * 4);
    uLongf len = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &len, rec.data() + 24, static_cast<uLong>(rec.size() - 24)), Z_OK);
    uint32_t secondRowFirst;
    std::memcpy(&secondRowFirst, raw.data() + 5 * 4, 4);
    EXPECT_EQ(secondRowFirst, img.At(0, 1));
}

// Any zlib reader unpacks what is written now, packed for a saved file and for
// the recovery copy: its stream fills the record's N bytes exactly and unpacks
// to the pixels; and the file routines read them back.
TEST(MenuPictures, WrittenStreamsInflateWithZlib) {
    for (PackEffort effort : {PackEffort::File, PackEffort::Quick}) {
        for (const auto& [what, img] : PictureKinds()) {
            const std::vector<uint8_t> rec = RecordWith(img, effort);
            const std::string name = std::string(what) + (effort == PackEffort::File ? " for a file" : " quickly");
            ASSERT_GE(rec.size(), 26u) << name;
            EXPECT_EQ(Int32At(rec, 8), img.Width()) << name;
            EXPECT_EQ(Int32At(rec, 12), img.Height()) << name;
            const int32_t n = Int32At(rec, 16);
            ASSERT_EQ(static_cast<size_t>(n), rec.size() - 20) << name;
            const size_t u = size_t(img.Width()) * img.Height() * 4;
            EXPECT_EQ(static_cast<size_t>(Int32At(rec, 20)), u) << name;

            std::vector<uint8_t> raw(u + 16, 0xEE);
            z_stream z{};
            ASSERT_EQ(inflateInit(&z), Z_OK);
            z.next_in = const_cast<Bytef*>(rec.data() + 24);
            z.avail_in = static_cast<uInt>(n - 4);
            z.next_out = raw.data();
            z.avail_out = static_cast<uInt>(raw.size());
            EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << name;
            EXPECT_EQ(z.avail_in, 0u) << name << ": the stream ends where the record does";
            EXPECT_EQ(z.total_out, u) << name;
            inflateEnd(&z);
            EXPECT_TRUE(SameBytes(raw.data(), img, u)) << name;

            OpenBytes(rec);
            PixelImage back(3, 3);
            ASSERT_TRUE(ReadImage(back)) << name;
            EXPECT_EQ(back.Width(), img.Width()) << name;
            EXPECT_EQ(back.Height(), img.Height()) << name;
            EXPECT_TRUE(SameBytes(back.Pixels(), img, u)) << name;
            CloseMenuFile();
        }
    }
}

// A menu's pictures are packed on several threads at once: each record comes
// out as one packer alone makes it, in the pictures' order, on any number of
// threads, also fewer pictures than threads.
TEST(MenuPictures, PackedSideBySideAsOneByOne) {
    const auto kinds = PictureKinds();
    std::vector<const PixelSurface*> pictures;
    for (const auto& kind : kinds) pictures.push_back(&kind.second);
    PicturePacker alone;
    for (int threads : {1, 2, 3, 0, 20}) {
        const std::vector<std::vector<uint8_t>> records = PackPictures(pictures, PackEffort::File, threads);
        ASSERT_EQ(records.size(), pictures.size());
        for (size_t i = 0; i < pictures.size(); ++i) {
            const PicturePacker::Bytes b =
                alone.Pack(pictures[i]->Pixels(), pictures[i]->Width(), pictures[i]->Height(), PackEffort::File);
            EXPECT_EQ(records[i], std::vector<uint8_t>(b.data, b.data + b.size))
                << kinds[i].first << " on " << threads << " threads";
        }
    }
    EXPECT_TRUE(PackPictures({}, PackEffort::File, 2).empty());
}

namespace {

// A picture larger than a record can count; its pixels are never looked at.
class OversizedPicture final : public PixelSurface {
public:
    bool SetSize(int, int) override { return false; }
    int Width() const override { return 40000; }
    int Height() const override { return 20000; }
    uint32_t* Pixels() override { return nullptr; }
    const uint32_t* Pixels() const override { return nullptr; }
};

}  // namespace

// A picture that cannot be packed fails the write with the reason, whichever
// thread met it.
TEST(MenuPictures, APictureThatCannotBePackedFailsTheWrite) {
    const PixelImage button = RenderedButton(220, 34);
    const OversizedPicture oversized;
    for (int threads : {1, 2}) {
        std::vector<const PixelSurface*> pictures(9, &button);
        pictures[5] = &oversized;
        EXPECT_THROW(PackPictures(pictures, PackEffort::File, threads), EMenuFileWrite) << threads << " threads";
    }
}

// Streams as zlib's writers make them, which the files of earlier versions
// hold: every level (0 stores), a small window and little memory, and a stream
// written in pieces, flushed between them into many blocks.
TEST(MenuPictures, StreamsFromZlibAreRead) {
    struct Writer {
        const char* what;
        int level, windowBits, memLevel;
        bool inPieces;
    };
    const Writer writers[] = {
        {"level 9, as saves were packed", 9, 15, 8, false},
        {"level 1, as recovery copies were", 1, 15, 8, false},
        {"level 6", 6, 15, 8, false},
        {"level 0, stored", 0, 15, 8, false},
        {"a 512-byte window, little memory", 9, 9, 1, false},
        {"in pieces, flushed between them", 6, 15, 8, true},
    };
    for (const Writer& w : writers) {
        for (const auto& [what, img] : PictureKinds()) {
            const std::string name = std::string(what) + ", " + w.what;
            const uLong u = static_cast<uLong>(size_t(img.Width()) * img.Height() * 4);
            z_stream z{};
            ASSERT_EQ(deflateInit2(&z, w.level, Z_DEFLATED, w.windowBits, w.memLevel, Z_DEFAULT_STRATEGY), Z_OK);
            std::vector<uint8_t> packed(deflateBound(&z, u) + 1024);
            z.next_out = packed.data();
            z.avail_out = static_cast<uInt>(packed.size());
            const Bytef* pixels = reinterpret_cast<const Bytef*>(img.Pixels());
            const uLong piece = w.inPieces ? 777 : u;
            for (uLong at = 0; at < u; at += piece) {
                z.next_in = const_cast<Bytef*>(pixels + at);
                z.avail_in = static_cast<uInt>(std::min(piece, u - at));
                ASSERT_EQ(deflate(&z, (at / piece) % 2 ? Z_FULL_FLUSH : Z_SYNC_FLUSH), Z_OK) << name;
            }
            ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END) << name;
            packed.resize(z.total_out);
            deflateEnd(&z);

            std::vector<uint8_t> rec = {5, 1, 0, 0, 0, 0, 0, 0};
            for (int32_t v : {img.Width(), img.Height(), static_cast<int32_t>(4 + packed.size()),
                              static_cast<int32_t>(u)})
                for (int i = 0; i < 4; ++i) rec.push_back(uint8_t(uint32_t(v) >> (8 * i)));
            rec.insert(rec.end(), packed.begin(), packed.end());
            OpenBytes(rec);
            PixelImage back;
            ASSERT_TRUE(ReadImage(back)) << name;
            EXPECT_EQ(back.Width(), img.Width()) << name;
            EXPECT_TRUE(SameBytes(back.Pixels(), img, u)) << name;
            CloseMenuFile();
        }
    }
}

// Builds a picture record from its parts, for damaged variants.
std::vector<uint8_t> Record(int32_t w, int32_t h, int32_t n, int32_t u, const std::vector<uint8_t>& z) {
    std::vector<uint8_t> r = {5, 1, 0, 0, 0, 0, 0, 0};
    auto put = [&](int32_t v) {
        for (int i = 0; i < 4; ++i) r.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    put(w);
    put(h);
    put(n);
    put(u);
    r.insert(r.end(), z.begin(), z.end());
    return r;
}

std::vector<uint8_t> Zlib(size_t bytes, uint8_t fill = 0) {
    std::vector<uint8_t> raw(bytes, fill), out(compressBound(static_cast<uLong>(bytes)));
    uLongf len = static_cast<uLongf>(out.size());
    compress2(out.data(), &len, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(len);
    return out;
}

TEST(MenuPictures, DamagedRecordsAreRefused) {
    const std::vector<uint8_t> z16 = Zlib(16);            // 2 x 2 pixels
    const int32_t n16 = static_cast<int32_t>(4 + z16.size());
    const std::vector<uint8_t> zBig = Zlib(64 * 1024 * 1024);  // a 4096 x 4096 picture of zeros
    std::vector<uint8_t> badAdler = z16;
    badAdler.back() ^= 0xFF;
    // A real picture's stream with one byte of its packed data changed.
    const PixelImage button = RenderedButton(220, 34);
    const std::vector<uint8_t> zButton = RecordWith(button, PackEffort::File);
    std::vector<uint8_t> changedInside(zButton.begin() + 24, zButton.end());
    changedInside[changedInside.size() / 2] ^= 0x10;
    const int32_t nButton = static_cast<int32_t>(4 + changedInside.size());
    std::vector<uint8_t> cutInside(z16.begin(), z16.end() - 6);  // the record says so
    std::vector<uint8_t> presetDictionary = z16;
    presetDictionary[1] = 0xF9;  // FDICT set, header check bits still right: 0x78F9 % 31 == 0
    std::vector<uint8_t> hugeWindow = z16;
    hugeWindow[0] = 0x88;  // CINFO 8, beyond deflate's 32K window
    hugeWindow[1] = 0x1C;  // 0x881C % 31 == 0
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool sizeKnownBad;  // refused before any pixel is touched
    } cases[] = {
        {"wrong record type", {6, 1, 0, 0}, true},
        {"negative width", Record(-2, 2, n16, 16, z16), true},
        {"width beyond any screen", Record(100000, 1, n16, 400000, z16), true},
        {"unpacked length disagrees with the size", Record(2, 3, n16, 16, z16), true},
        {"stated unpacked length is not what the data holds", Record(3, 2, n16, 24, z16), false},
        {"byte count beyond the end of the data", Record(2, 2, n16 + 1000, 16, z16), true},
        {"byte count too small to hold U", Record(2, 2, 3, 16, z16), true},
        {"more pixels than the packed data can hold", Record(16384, 16384, n16, 0x40000000, z16), true},
        {"checksum wrong", Record(2, 2, n16, 16, badAdler), false},
        {"not a zlib stream", Record(2, 2, 8, 16, {1, 2, 3, 4}), false},
        {"more data than the size holds", Record(1, 2, n16, 8, z16), false},
        {"stream cut short inside its record", Record(2, 2, static_cast<int32_t>(4 + cutInside.size()), 16, cutInside),
         false},
        {"a preset dictionary asked for", Record(2, 2, n16, 16, presetDictionary), false},
        {"a window larger than deflate's", Record(2, 2, n16, 16, hugeWindow), false},
        {"a byte inside the packed pixels changed", Record(220, 34, nButton, 220 * 34 * 4, changedInside), false},
        {"cut short", [&] { auto r = Record(2, 2, n16, 16, z16); r.resize(r.size() - 3); return r; }(), true},
        {"only the fixed part", {5, 1, 0, 0, 0, 0, 0, 0, 2, 0}, true},
    };
    for (const Case& c : cases) {
        OpenBytes(c.bytes);
        PixelImage target(3, 3, 0x00ABCDEF);
        EXPECT_FALSE(ReadImage(target)) << c.what;
        EXPECT_EQ(FileError, 1) << c.what;
        if (c.sizeKnownBad) EXPECT_EQ(target.Width(), 3) << c.what << ": the target must stay as it was";
        CloseMenuFile();
    }
    // A big picture that really packs small is fine.
    OpenBytes(Record(4096, 4096, static_cast<int32_t>(4 + zBig.size()), 64 * 1024 * 1024, zBig));
    PixelImage big;
    EXPECT_TRUE(ReadImage(big));
    EXPECT_EQ(big.Width(), 4096);
    CloseMenuFile();
}

namespace {

// A picture that counts what is asked of it and never allocates.
class SizeSpy final : public PixelSurface {
public:
    bool SetSize(int w, int h) override {
        ++calls;
        asked = int64_t(w) * h;
        return false;
    }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    uint32_t* Pixels() override { return nullptr; }
    const uint32_t* Pixels() const override { return nullptr; }
    int calls = 0;
    int64_t asked = 0;
};

}  // namespace

// A megabyte of deflate data may claim a gigabyte of pixels: such a record is
// refused from its sizes, with a reason, before anything is allocated.
TEST(MenuPictures, AmplifiedPicturesAreRefusedBeforeAllocating) {
    // Enough bytes that the deflate ratio alone would let each claim pass.
    const std::vector<uint8_t> megabyte(1100 * 1024, 0x5A);
    const int32_t n = static_cast<int32_t>(4 + megabyte.size());
    struct Case {
        const char* what;
        int32_t w, h;
        const char* reason;
    } cases[] = {
        {"16384 x 16384", 16384, 16384, "at most 4096 a side"},
        {"one side beyond a menu", 4097, 64, "at most 4096 a side"},
        {"the other side beyond a menu", 64, 4097, "at most 4096 a side"},
    };
    for (const Case& c : cases) {
        OpenBytes(Record(c.w, c.h, n, c.w * c.h * 4, megabyte));
        SizeSpy spy;
        EXPECT_FALSE(ReadImage(spy)) << c.what;
        EXPECT_EQ(spy.calls, 0) << c.what << ": asked for " << spy.asked << " pixels";
        EXPECT_NE(LastImageRecord.refusal.find(c.reason), std::string::npos) << c.what << ": " << LastImageRecord.refusal;
        EXPECT_EQ(CurrentMenuStream()->Remaining(), 0) << c.what << ": the record is passed over";
        CloseMenuFile();
    }
}

// Every picture within a menu's size, but more of them than a menu has: the
// pictures of one menu together are held to kMaxMenuFilePixels, counted afresh
// from each menu's start.
TEST(MenuPictures, AMenusPicturesTogetherAreBounded) {
    const std::vector<uint8_t> z = Zlib(64 * 1024 * 1024);
    const std::vector<uint8_t> one = Record(4096, 4096, static_cast<int32_t>(4 + z.size()), 64 * 1024 * 1024, z);
    const int fit = static_cast<int>(kMaxMenuFilePixels / (4096 * 4096));
    std::vector<uint8_t> many;
    for (int i = 0; i <= fit; ++i) many.insert(many.end(), one.begin(), one.end());
    OpenBytes(many);
    PixelImage picture;
    for (int i = 0; i < fit; ++i) EXPECT_TRUE(ReadImage(picture)) << i;
    SizeSpy spy;
    EXPECT_FALSE(ReadImage(spy));
    EXPECT_EQ(spy.calls, 0);
    EXPECT_NE(LastImageRecord.refusal.find("million pixels"), std::string::npos) << LastImageRecord.refusal;
    StartMenuPictures();  // the next menu of a package
    CurrentMenuStream()->SeekTo(0);
    EXPECT_TRUE(ReadImage(picture));
    CloseMenuFile();
}

TEST(MenuPictures, ZeroSizedPictureRoundTrips) {
    PixelImage empty;
    std::vector<uint8_t> rec = Written([&] { WriteImage(1, 0, 0, "m.mng", empty, 0); });
    OpenBytes(rec);
    PixelImage back(2, 2);
    EXPECT_TRUE(ReadImage(back));
    EXPECT_EQ(back.Width(), 0);
    EXPECT_EQ(FileError, 0);
    CloseMenuFile();
}

TEST(PixelArray, PackAndUnpackKeepEveryPixel) {
    PictureArray a;
    BitmapToPixels(testutil::Picture(7, 5, 3), a);
    EXPECT_EQ(a.At(6, 4), testutil::Picture(7, 5, 3).At(6, 4));
    std::unique_ptr<MenuStream> s = MenuStream::NewMemory();
    PackPixels(a, *s);
    std::unique_ptr<MenuStream> r = MenuStream::FromMemory(s->MemoryData());
    PictureArray b;
    ASSERT_TRUE(UnpackPixels(*r, b));
    EXPECT_EQ(b.width, 7);
    EXPECT_EQ(b.height, 5);
    EXPECT_EQ(b.pixels, a.pixels);
    PixelImage img;
    ASSERT_TRUE(PixelsToBitmap(b, img));
    EXPECT_EQ(img.At(3, 2), a.At(3, 2));
    EXPECT_EQ(a.Bitmap().At(0, 0), 0x00C0C0C0u);
}
