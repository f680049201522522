// The generated sounds, icons and skins: the files kept in resources/ must be exactly
// what the generators write, and each must be a well-formed file that sounds and
// looks the way the programs need. The files are read back with parsers of their
// own here, so a writer mistake cannot hide behind itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "ArtGen.h"
#include "SkinGen.h"

using testutil::ReadBytes;
using testutil::TempDir;

namespace {

constexpr double kPi = 3.14159265358979323846;
const std::string kResources = std::string(HALVANE_SOURCE_DIR) + "/resources/";

uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& d, size_t at) { return uint16_t(d[at] | d[at + 1] << 8); }

bool Tag(const std::vector<uint8_t>& d, size_t at, const char* tag) {
    return at + 4 <= d.size() && std::memcmp(&d[at], tag, 4) == 0;
}

struct Wave {
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks the way a player does, so a wrong chunk size shows.
Wave ParseWave(const std::vector<uint8_t>& d) {
    Wave w;
    EXPECT_TRUE(Tag(d, 0, "RIFF") && Tag(d, 8, "WAVE"));
    if (d.size() < 12) return w;
    EXPECT_EQ(U32(d, 4), d.size() - 8) << "RIFF size";
    bool fmt = false, data = false;
    for (size_t at = 12; at + 8 <= d.size();) {
        const uint32_t size = U32(d, at + 4);
        EXPECT_LE(at + 8 + size, d.size()) << "chunk runs past the end";
        if (at + 8 + size > d.size()) break;
        if (Tag(d, at, "fmt ")) {
            fmt = true;
            w.format = U16(d, at + 8);
            w.channels = U16(d, at + 10);
            w.rate = int(U32(d, at + 12));
            w.bits = U16(d, at + 22);
            EXPECT_EQ(U32(d, at + 16), uint32_t(w.rate * w.channels * w.bits / 8)) << "bytes per second";
            EXPECT_EQ(U16(d, at + 20), w.channels * w.bits / 8) << "block align";
        } else if (Tag(d, at, "data")) {
            data = true;
            for (uint32_t i = 0; i + 1 < size; i += 2) w.samples.push_back(int16_t(U16(d, at + 8 + i)));
        }
        at += 8 + size + (size & 1);
    }
    EXPECT_TRUE(fmt && data);
    return w;
}

double PeakDb(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return 20.0 * std::log10(std::max(peak, 1) / 32768.0);
}

// The frequency between 200 Hz and 2.5 kHz with the most energy in the window
// [from, to) seconds.
double StrongestFrequency(const Wave& w, double from, double to) {
    const int a = int(from * w.rate), b = std::min(int(to * w.rate), int(w.samples.size()));
    double best = 0, bestPower = -1;
    for (double f = 200; f <= 2500; f += 5) {
        double re = 0, im = 0;
        for (int i = a; i < b; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * kPi * (i - a) / (b - a));
            const double ph = 2 * kPi * f * i / w.rate;
            re += hann * w.samples[i] * std::cos(ph);
            im += hann * w.samples[i] * std::sin(ph);
        }
        if (re * re + im * im > bestPower) bestPower = re * re + im * im, best = f;
    }
    return best;
}

struct Icon {
    int size = 0;
    std::vector<uint8_t> bgra;  // top row first
    std::vector<bool> maskTransparent;
};

std::vector<Icon> ParseIco(const std::vector<uint8_t>& d) {
    std::vector<Icon> icons;
    EXPECT_GE(d.size(), 6u);
    if (d.size() < 6) return icons;
    EXPECT_EQ(U16(d, 0), 0);
    EXPECT_EQ(U16(d, 2), 1) << "an icon, not a cursor";
    const int count = U16(d, 4);
    for (int i = 0; i < count; ++i) {
        const size_t e = 6 + 16 * size_t(i);
        const int size = d[e] == 0 ? 256 : d[e];
        EXPECT_EQ(d[e + 1], d[e]) << "square";
        EXPECT_EQ(U16(d, e + 6), 32) << "bits per pixel in the directory";
        const uint32_t bytes = U32(d, e + 8), offset = U32(d, e + 12);
        EXPECT_LE(size_t(offset) + bytes, d.size());
        if (size_t(offset) + bytes > d.size()) continue;
        const int maskStride = ((size + 31) / 32) * 4;
        EXPECT_EQ(bytes, 40u + uint32_t(size * size * 4 + maskStride * size));
        EXPECT_EQ(U32(d, offset), 40u);
        EXPECT_EQ(int(U32(d, offset + 4)), size);
        EXPECT_EQ(int(U32(d, offset + 8)), size * 2) << "image and mask heights";
        EXPECT_EQ(U16(d, offset + 14), 32);
        EXPECT_EQ(U32(d, offset + 16), 0u) << "uncompressed";
        if (bytes != 40u + uint32_t(size * size * 4 + maskStride * size)) continue;
        Icon icon;
        icon.size = size;
        icon.bgra.resize(size_t(size) * size * 4);
        icon.maskTransparent.resize(size_t(size) * size);
        const size_t pixels = offset + 40, mask = pixels + size_t(size) * size * 4;
        for (int y = 0; y < size; ++y) {
            const int row = size - 1 - y;  // stored bottom-up
            std::memcpy(&icon.bgra[size_t(y) * size * 4], &d[pixels + size_t(row) * size * 4], size_t(size) * 4);
            for (int x = 0; x < size; ++x)
                icon.maskTransparent[size_t(y) * size + x] =
                    (d[mask + size_t(row) * maskStride + x / 8] >> (7 - x % 8)) & 1;
        }
        icons.push_back(std::move(icon));
    }
    return icons;
}

int Alpha(const Icon& icon, double fx, double fy) {
    const int x = int(fx * icon.size), y = int(fy * icon.size);
    return icon.bgra[(size_t(y) * icon.size + x) * 4 + 3];
}

}  // namespace

TEST(ArtFiles, CommittedFilesMatchTheGenerators) {
    const struct {
        const char* folder;
        std::vector<artgen::NamedFile> files;
    } groups[] = {{"sounds", artgen::Sounds()}, {"icons", artgen::Icons()}, {"skins", skingen::SkinFiles()}};
    for (const auto& g : groups) {
        TempDir tmp;
        std::string error;
        ASSERT_TRUE(artgen::WriteFiles(tmp.Folder(), g.files, &error)) << error;
        for (const auto& f : g.files) {
            SCOPED_TRACE(f.name);
            const std::vector<uint8_t> fresh = ReadBytes(tmp.Path(f.name));
            EXPECT_EQ(fresh, f.bytes) << "written file differs from the generated bytes";
            EXPECT_TRUE(ReadBytes(kResources + g.folder + "/" + f.name) == fresh)
                << "resources/" << g.folder << "/" << f.name << " is stale: run tools/gen-art.sh";
        }
    }
}

TEST(ArtFiles, WriteFailsIntoAMissingFolder) {
    TempDir tmp;
    std::string error;
    EXPECT_FALSE(artgen::WriteFiles(tmp.Path("no-such-folder"), artgen::Sounds(), &error));
    EXPECT_NE(error.find("start.wav"), std::string::npos) << error;
}

TEST(ArtSounds, FormatLengthAndLevel) {
    const struct {
        const char* name;
        double minSeconds, maxSeconds;
        double minPeakDb, maxPeakDb;
    } cases[] = {
        {"start.wav", 0.45, 0.8, -9, -3},   {"select.wav", 0.03, 0.07, -16, -6}, {"click.wav", 0.05, 0.12, -12, -3},
        {"change.wav", 0.2, 0.4, -12, -3}, {"exit.wav", 0.35, 0.65, -9, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Wave w = ParseWave(ReadBytes(kResources + "sounds/" + c.name));
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.bits, 16);
        ASSERT_FALSE(w.samples.empty());
        const double seconds = double(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        const double peak = PeakDb(w.samples);
        EXPECT_GE(peak, c.minPeakDb);
        EXPECT_LE(peak, c.maxPeakDb) << "too loud or clipping";
        // Starting and ending at silence: a jump at either end is heard as a click.
        EXPECT_LE(std::abs(int(w.samples.front())), 64);
        EXPECT_LE(std::abs(int(w.samples.back())), 64);
        // No offset from zero, which would thump at start and end.
        double sum = 0;
        for (int16_t s : w.samples) sum += s;
        EXPECT_LE(std::fabs(sum / w.samples.size()), 100.0);
    }
}

TEST(ArtSounds, StartChimeRisesAndExitChimeFalls) {
    const Wave start = ParseWave(ReadBytes(kResources + "sounds/start.wav"));
    const Wave exitSound = ParseWave(ReadBytes(kResources + "sounds/exit.wav"));
    ASSERT_GT(start.samples.size(), 0.5 * start.rate);
    ASSERT_GT(exitSound.samples.size(), 0.4 * exitSound.rate);
    const double startEarly = StrongestFrequency(start, 0.0, 0.08);
    const double startLate = StrongestFrequency(start, 0.3, 0.45);
    const double exitEarly = StrongestFrequency(exitSound, 0.0, 0.08);
    const double exitLate = StrongestFrequency(exitSound, 0.25, 0.4);
    EXPECT_GT(startLate, startEarly * 1.2) << startEarly << " Hz then " << startLate << " Hz";
    EXPECT_LT(exitLate, exitEarly / 1.2) << exitEarly << " Hz then " << exitLate << " Hz";
}

TEST(ArtIcons, SizesAlphaAndMask) {
    std::vector<std::vector<Icon>> all;
    for (const char* name : {"halvane.ico", "halvane-editor.ico", "halvane-setup.ico"}) {
        SCOPED_TRACE(name);
        const std::vector<Icon> icons = ParseIco(ReadBytes(kResources + "icons/" + name));
        std::vector<int> sizes;
        for (const Icon& icon : icons) sizes.push_back(icon.size);
        EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256}));
        for (const Icon& icon : icons) {
            SCOPED_TRACE(icon.size);
            // A round disc: the top right corner is empty, the disc and the
            // menu card in front of it are solid.
            EXPECT_EQ(Alpha(icon, 0.97, 0.03), 0);
            EXPECT_EQ(Alpha(icon, 0.30, 0.25), 255);
            EXPECT_EQ(Alpha(icon, 0.75, 0.75), 255);
            int partial = 0;
            for (size_t i = 0; i < icon.maskTransparent.size(); ++i) {
                const int a = icon.bgra[i * 4 + 3];
                partial += a > 0 && a < 255;
                ASSERT_EQ(icon.maskTransparent[i], a < 128) << "mask disagrees with alpha at pixel " << i;
            }
            EXPECT_GE(partial, icon.size / 2) << "edges are not anti-aliased";
        }
        all.push_back(icons);
    }
    // The editor and setup icons must be told apart from the player's at every size.
    ASSERT_EQ(all.size(), 3u);
    for (size_t k = 1; k < all.size(); ++k)
        for (size_t i = 0; i < all[0].size() && i < all[k].size(); ++i)
            EXPECT_NE(all[k][i].bgra, all[0][i].bgra) << "variant " << k << " size " << all[0][i].size;
}

// --- The editor's own pictures ---------------------------------------------------

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "EditorArtGen.h"

namespace {

struct Bmp {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Reads an uncompressed bottom-up 24-bit BMP the way the editor's loader does.
Bmp ParseBmp24(const std::vector<uint8_t>& d) {
    Bmp b;
    EXPECT_GE(d.size(), 54u);
    if (d.size() < 54) return b;
    EXPECT_TRUE(d[0] == 'B' && d[1] == 'M');
    EXPECT_EQ(U32(d, 2), d.size()) << "file size field";
    EXPECT_EQ(U32(d, 14), 40u) << "info header size";
    EXPECT_EQ(U16(d, 26), 1) << "planes";
    EXPECT_EQ(U16(d, 28), 24) << "bits per pixel";
    EXPECT_EQ(U32(d, 30), 0u) << "uncompressed";
    const int w = int(U32(d, 18)), h = int(U32(d, 22));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0) << "bottom-up rows";
    const size_t offset = U32(d, 10), stride = (size_t(w) * 3 + 3) & ~size_t(3);
    EXPECT_EQ(offset + stride * size_t(h), d.size());
    if (w <= 0 || h <= 0 || offset + stride * size_t(h) > d.size()) return b;
    b.width = w;
    b.height = h;
    b.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const size_t row = offset + size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x)
            b.pixels[size_t(y) * w + x] = uint32_t(d[row + 3 * x + 2]) << 16 | uint32_t(d[row + 3 * x + 1]) << 8 | d[row + 3 * x];
    }
    return b;
}

Bmp EditorPicture(const char* name) { return ParseBmp24(ReadBytes(kResources + "editor/" + name)); }

int R(uint32_t c) { return int(c >> 16 & 255); }
int G(uint32_t c) { return int(c >> 8 & 255); }
int B(uint32_t c) { return int(c & 255); }
double Brightness(uint32_t c) { return (0.2126 * R(c) + 0.7152 * G(c) + 0.0722 * B(c)) / 255.0; }

constexpr uint32_t kFuchsia = 0xFF00FF, kLime = 0x00FF00, kPureBlue = 0x0000FF;

}  // namespace

TEST(EditorArt, CommittedFilesMatchTheGenerator) {
    const std::vector<artgen::NamedFile> files = editorart::EditorFiles();
    TempDir tmp;
    std::string error;
    ASSERT_TRUE(artgen::WriteFiles(tmp.Folder(), files, &error)) << error;
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(ReadBytes(tmp.Path(f.name)), f.bytes);
        EXPECT_TRUE(ReadBytes(kResources + "editor/" + f.name) == f.bytes)
            << "resources/editor/" << f.name << " is stale: run tools/gen-art.sh";
    }
}

// Every picture is in the resource script under its upper-case name, and has the
// size the editor's window is laid out for; the keyed ones are see-through at
// their top left corner.
TEST(EditorArt, ResourcesSizesAndKeys) {
    const struct {
        const char* file;
        int width, height;
        bool keyed;
        uint32_t key;
    } cases[] = {
        {"palbar.bmp", 215, 19, false, 0},       {"palbtn.bmp", 68, 13, false, 0},
        {"palshadow.bmp", 215, 5, false, 0},     {"screen.bmp", 211, 200, true, kFuchsia},
        {"splash.bmp", 392, 212, true, kLime},   {"tipicon.bmp", 36, 54, true, kPureBlue},
        {"saving.bmp", 32, 32, true, kFuchsia},  {"toolstrip.bmp", 32 * 16, 16, true, kFuchsia},
    };
    const std::vector<uint8_t> rcBytes = ReadBytes(kResources + "Editor.rc");
    const std::string rc(rcBytes.begin(), rcBytes.end());
    ASSERT_EQ(editorart::EditorFiles().size(), std::size(cases)) << "a picture without a row here";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string id = c.file;
        id = id.substr(0, id.find('.'));
        for (char& ch : id) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_NE(rc.find(id + " RCDATA \"editor/" + c.file + "\""), std::string::npos) << "missing from Editor.rc";
        const Bmp b = EditorPicture(c.file);
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, c.height);
        if (b.pixels.empty() || !c.keyed) continue;
        EXPECT_EQ(b.At(0, 0), c.key);
        // (Each glyph of the tool strip is checked on its own below.)
        if (std::string(c.file) != "toolstrip.bmp")
            EXPECT_NE(b.At(b.width / 2, b.height / 2), c.key) << "nothing drawn in the middle";
    }
}

TEST(EditorArt, PaletteBarCarriesWhiteCaption) {
    const Bmp bar = EditorPicture("palbar.bmp");
    ASSERT_EQ(bar.pixels.size(), 215u * 19u);
    // The caption is white with a navy shadow, from x = 6 to about 180.
    for (int y = 2; y <= 16; ++y)
        for (int x = 6; x <= 180; ++x) ASSERT_LE(Brightness(bar.At(x, y)), 0.5) << x << "," << y;
}

// The expand button: a chevron pointing down when collapsed and up when
// expanded; pressed, darker and with its chevron one pixel right and down.
TEST(EditorArt, PaletteButtonStates) {
    const Bmp strip = EditorPicture("palbtn.bmp");
    ASSERT_EQ(strip.width, 68);
    struct Mark {
        int left = 99, top = 99, right = -1, bottom = -1;
        int topWidth = 0, bottomWidth = 0;
        double meanBrightness = 0;
    };
    const auto read = [&](int index) {
        Mark m;
        std::vector<int> widths(13, 0);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 17; ++x) {
                const uint32_t c = strip.At(17 * index + x, y);
                m.meanBrightness += Brightness(c) / (17 * 13);
                // the chevron, inside the button's border
                if (x < 2 || x > 14 || y < 2 || y > 10 || Brightness(c) > 0.3) continue;
                m.left = std::min(m.left, x), m.right = std::max(m.right, x);
                m.top = std::min(m.top, y), m.bottom = std::max(m.bottom, y);
                ++widths[y];
            }
        if (m.bottom >= 0) m.topWidth = widths[m.top], m.bottomWidth = widths[m.bottom];
        return m;
    };
    for (int expanded = 0; expanded < 2; ++expanded) {
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        const Mark up = read(2 * expanded), down = read(2 * expanded + 1);
        ASSERT_GE(up.bottom, 0) << "no chevron";
        ASSERT_GE(down.bottom, 0) << "no chevron when pressed";
        if (expanded) EXPECT_LT(up.topWidth, up.bottomWidth) << "points up";
        else EXPECT_GT(up.topWidth, up.bottomWidth) << "points down";
        EXPECT_EQ(down.left, up.left + 1);
        EXPECT_EQ(down.top, up.top + 1);
        EXPECT_EQ(down.right - down.left, up.right - up.left);
        EXPECT_LT(down.meanBrightness, up.meanBrightness - 0.03);
    }
}

// The shadow under each palette bar is tinted at start-up; put through that tint
// with two different sets of system colours it must give a caption-coloured line,
// a paler one, and a face-coloured shadow fading out, all the same along the bar.
TEST(EditorArt, PaletteShadowTintsIntoCaptionLinesAndAFadingShadow) {
    const Bmp t = EditorPicture("palshadow.bmp");
    ASSERT_EQ(t.height, 5);
    struct Rgb {
        double r, g, b;
    };
    const auto tint = [](uint32_t p, Rgb caption, Rgb face) {
        const double j = B(p) / 255.0, k = G(p) / 255.0;
        const auto ch = [&](double c, double f) {
            if (R(p) >= 128) {
                // whatever pale the editor picks, it lies towards white
                const double pale = c + (255 - c) * 0.6;
                const double v = pale + (c - pale) * j;
                return v + (255 - v) * k;
            }
            return G(p) > 200 ? 255.0 : f * j;
        };
        return Rgb{ch(caption.r, face.r), ch(caption.g, face.g), ch(caption.b, face.b)};
    };
    for (const auto& [caption, face] : {std::pair<Rgb, Rgb>{{0, 84, 227}, {236, 233, 216}},
                                        std::pair<Rgb, Rgb>{{10, 36, 106}, {212, 208, 200}}}) {
        for (int x = 0; x < t.width; ++x)
            for (int y = 0; y < 5; ++y) ASSERT_EQ(t.At(x, y), t.At(0, y)) << "not uniform along the bar at " << x;
        const Rgb line = tint(t.At(0, 0), caption, face), pale = tint(t.At(0, 1), caption, face);
        EXPECT_NEAR(line.r, caption.r, 1);
        EXPECT_NEAR(line.g, caption.g, 1);
        EXPECT_NEAR(line.b, caption.b, 1);
        EXPECT_GT(pale.r + pale.g + pale.b, line.r + line.g + line.b + 30) << "second line paler";
        double previous = 0;
        for (int y = 2; y < 5; ++y) {
            const Rgb s = tint(t.At(0, y), caption, face);
            EXPECT_LT(s.r, face.r) << "row " << y << " is a shadow";
            EXPECT_NEAR(s.r / face.r, s.b / face.b, 0.01) << "row " << y << " keeps the face's hue";
            EXPECT_GT(s.r, previous) << "row " << y << " fades out";
            previous = s.r;
        }
    }
}

// The editor fills every place button's background with the documented desktop
// colour, so the picture must be exactly that colour around each of them; the
// monitor's foot must be dark where the place's name is written in silver.
TEST(EditorArt, ScreenPlaceButtonsSitOnFlatDesktop) {
    const Bmp s = EditorPicture("screen.bmp");
    ASSERT_EQ(s.pixels.size(), 211u * 200u);
    const int spots[11][2] = {{101, 108}, {22, 54}, {178, 54}, {22, 160}, {178, 160}, {58, 77},
                              {140, 77},  {58, 132}, {140, 132}, {87, 77},  {114, 77}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(testing::Message() << spot[0] << "," << spot[1]);
        for (int y = spot[1] - 3; y <= spot[1] + 16; ++y)
            for (int x = spot[0] - 3; x <= spot[0] + 16; ++x)
                ASSERT_EQ(s.At(x, y), editorart::kScreenDesktopColor) << x << "," << y;
    }
    // A desktop, not a hole: neither see-through nor a grey.
    const uint32_t desk = editorart::kScreenDesktopColor;
    EXPECT_NE(desk, kFuchsia);
    EXPECT_GT(B(desk) - std::min(R(desk), G(desk)), 40);
    for (int y = editorart::kScreenCaptionTop; y <= editorart::kScreenCaptionBottom; ++y)
        for (int x = editorart::kScreenCaptionLeft; x <= editorart::kScreenCaptionRight; ++x)
            ASSERT_LE(std::max({R(s.At(x, y)), G(s.At(x, y)), B(s.At(x, y))}), 0x60) << x << "," << y;
    EXPECT_GE(editorart::kScreenCaptionRight - editorart::kScreenCaptionLeft, 90) << "room for a place's name";
    EXPECT_EQ(s.At(0, 199), kFuchsia) << "beside the foot";
    EXPECT_EQ(s.At(105, 5), kFuchsia) << "above the monitor";
}

// The splash window takes the shape of everything that is not lime: lime must
// fill exactly the four rounded-off corners, with no specks of it inside and no
// near-lime edge pixels that would show as a green fringe.
TEST(EditorArt, SplashShapeIsCleanRoundedPanel) {
    const Bmp s = EditorPicture("splash.bmp");
    ASSERT_EQ(s.pixels.size(), 392u * 212u);
    int lime = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const uint32_t c = s.At(x, y);
            if (c != kLime) {
                ASSERT_FALSE(G(c) > 150 && R(c) < 100 && B(c) < 100) << "lime-ish edge at " << x << "," << y;
                continue;
            }
            ++lime;
            // Only in a corner, and the outside of a convex shape: towards the
            // picture's edge from a lime pixel everything is lime too.
            const bool left = x < 16, top = y < 16, right = x >= s.width - 16, bottom = y >= s.height - 16;
            ASSERT_TRUE((left || right) && (top || bottom)) << "lime inside the panel at " << x << "," << y;
            const int sx = left ? -1 : 1, sy = top ? -1 : 1;
            if (x + sx >= 0 && x + sx < s.width) {
                ASSERT_EQ(s.At(x + sx, y), kLime) << x << "," << y;
            }
            if (y + sy >= 0 && y + sy < s.height) {
                ASSERT_EQ(s.At(x, y + sy), kLime) << x << "," << y;
            }
        }
    for (const auto& corner : {std::pair<int, int>{0, 0}, {391, 0}, {0, 211}, {391, 211}})
        EXPECT_EQ(s.At(corner.first, corner.second), kLime);
    // A radius near 14: each corner loses about (1 - pi/4) * 14^2 = 42 pixels.
    EXPECT_GE(lime, 4 * 25);
    EXPECT_LE(lime, 4 * 65);
    // Edges are solid: the middle of each side is panel right up to the border.
    EXPECT_NE(s.At(196, 0), kLime);
    EXPECT_NE(s.At(0, 106), kLime);
    // The text area on the right is calm: neighbouring pixels differ only gently.
    for (int y = 30; y <= 185; ++y)
        for (int x = 165; x < 380; ++x) {
            const uint32_t a = s.At(x, y), b = s.At(x + 1, y);
            ASSERT_LE(std::abs(R(a) - R(b)) + std::abs(G(a) - G(b)) + std::abs(B(a) - B(b)), 6) << x << "," << y;
        }
}

// Background of the tip bulb is pure blue; darker pure blues are background in
// shadow. Everything else is bulb, and none of it may have blue leading, or the
// editor would punch it out as background.
TEST(EditorArt, TipIconBackgroundRule) {
    const Bmp t = EditorPicture("tipicon.bmp");
    ASSERT_EQ(t.pixels.size(), 36u * 54u);
    int bulb = 0, shade = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const uint32_t c = t.At(x, y);
            if (B(c) > R(c) && B(c) > G(c)) {
                ASSERT_EQ(R(c) | G(c), 0) << "background tinted at " << x << "," << y;
                ASSERT_GE(B(c), 0x3A) << "shadow too deep at " << x << "," << y;
                shade += B(c) < 255;
            } else {
                ++bulb;
            }
        }
    EXPECT_GT(bulb, 400);
    EXPECT_GT(shade, 60) << "no drop shadow";
    // The glass is lit warm and the frame round the picture is background.
    const uint32_t glass = t.At(18, 17);
    EXPECT_GT(R(glass), 200);
    EXPECT_GT(G(glass), 150);
    // Bulb and shadow fit inside: nothing is cut off at the picture's border.
    for (int x = 0; x < t.width; ++x) {
        EXPECT_EQ(t.At(x, 0), kPureBlue) << x;
        EXPECT_EQ(t.At(x, t.height - 1), kPureBlue) << x;
    }
    for (int y = 0; y < t.height; ++y) {
        EXPECT_EQ(t.At(0, y), kPureBlue) << y;
        EXPECT_EQ(t.At(t.width - 1, y), kPureBlue) << y;
    }
}

TEST(EditorArt, ToolbarGlyphs) {
    const Bmp strip = EditorPicture("toolstrip.bmp");
    ASSERT_EQ(strip.height, 16);
    ASSERT_EQ(strip.width, 16 * 32) << "thirty-two glyphs";
    ASSERT_EQ(editorart::kToolbarGlyphCount, 32);
    for (int i = 0; i < editorart::kToolbarGlyphCount; ++i) {
        SCOPED_TRACE(i);
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) drawn += strip.At(16 * i + x, y) != kFuchsia;
        EXPECT_GE(drawn, 12) << "empty glyph";
        EXPECT_LE(drawn, 16 * 15) << "no see-through margin";
    }
    // The colour glyphs leave their bottom rows see-through for the colour bar.
    for (int i : {17, 24})
        for (int y = 12; y < 16; ++y)
            for (int x = 0; x < 16; ++x) EXPECT_EQ(strip.At(16 * i + x, y), kFuchsia) << i << ": " << x << "," << y;
    // The font gauge: a bar texture in columns 3..12 over every row, black or
    // see-through everywhere else.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t c = strip.At(16 * 26 + x, y);
            if (x >= 3 && x <= 12) {
                EXPECT_NE(c, 0u) << x << "," << y;
                EXPECT_NE(c, kFuchsia) << x << "," << y;
            } else {
                EXPECT_TRUE(c == 0 || c == kFuchsia) << x << "," << y;
            }
        }
}
