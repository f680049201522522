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
#include "artgen.h"
#include "skingen.h"

using testutil::ReadBytes;
using testutil::TempDir;

namespace {

// Used for the Hann window and the phase of each test frequency in StrongestFrequency.
constexpr double kPi = 3.14159265358979323846;
// Ends in a slash so a folder name and a file name can be appended directly, as in kResources +
// "sounds/" + name.
const std::string kResources = std::string(HALVANE_SOURCE_DIR) + "/resources/";

// Reads four bytes little-endian, so the bytes 0x24 0x08 0x00 0x00 give 2084; the caller keeps at
// + 4 within d.size().
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}
// Two bytes little-endian; the caller keeps at + 2 within d.size().
uint16_t U16(const std::vector<uint8_t>& d, size_t at) { return uint16_t(d[at] | d[at + 1] << 8); }

// Checks the length first, so a file too short for the tag gives false.
bool Tag(const std::vector<uint8_t>& d, size_t at, const char* tag) {
    return at + 4 <= d.size() && std::memcmp(&d[at], tag, 4) == 0;
}

// The format fields come from the "fmt " chunk, and samples holds the "data" chunk read as signed
// 16-bit values.
struct Wave {
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks the way a player does, so a wrong chunk size shows.
Wave ParseWave(const std::vector<uint8_t>& d) {
    Wave w;
    EXPECT_TRUE(Tag(d, 0, "RIFF") && Tag(d, 8, "WAVE"));
    // Under 12 bytes there is no RIFF header to walk; the expectation above has already recorded
    // the failure.
    if (d.size() < 12) return w;
    // The RIFF size counts everything after its own 8-byte header, so a 44-byte header with 1000
    // data bytes gives 1036.
    EXPECT_EQ(U32(d, 4), d.size() - 8) << "RIFF size";
    bool fmt = false, data = false;
    // Each chunk needs 8 bytes for its tag and size before its body can be read.
    for (size_t at = 12; at + 8 <= d.size();) {
        const uint32_t size = U32(d, at + 4);
        EXPECT_LE(at + 8 + size, d.size()) << "chunk runs past the end";
        // Stops at an oversized chunk rather than reading past the buffer; the failure is already
        // recorded.
        if (at + 8 + size > d.size()) break;
        if (Tag(d, at, "fmt ")) {
            fmt = true;
            // The fmt body holds the format tag at +8, channels at +10, rate at +12, bytes per
            // second at +16, block align at +20 and bits at +22.
            w.format = U16(d, at + 8);
            w.channels = U16(d, at + 10);
            w.rate = int(U32(d, at + 12));
            w.bits = U16(d, at + 22);
            // For mono 16-bit at 22050 Hz: 22050 * 1 * 16 / 8 = 44100.
            EXPECT_EQ(U32(d, at + 16), uint32_t(w.rate * w.channels * w.bits / 8)) << "bytes per second";
            EXPECT_EQ(U16(d, at + 20), w.channels * w.bits / 8) << "block align";
        } else if (Tag(d, at, "data")) {
            data = true;
            // An odd trailing byte is dropped because i + 1 < size needs both bytes of a sample.
            for (uint32_t i = 0; i + 1 < size; i += 2) w.samples.push_back(int16_t(U16(d, at + 8 + i)));
        }
        // Chunk bodies are padded to even length and the pad byte is not counted in size, so a
        // chunk of size 7 advances 8 + 7 + 1 = 16 bytes.
        at += 8 + size + (size & 1);
    }
    EXPECT_TRUE(fmt && data);
    return w;
}

// Full scale 32768 is 0 dB, so a peak of 16384 gives about -6.02 dB; max(peak, 1) keeps silence at
// about -90.3 dB instead of log10(0).
double PeakDb(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return 20.0 * std::log10(std::max(peak, 1) / 32768.0);
}

// The frequency between 200 Hz and 2.5 kHz with the most energy in the window
// [from, to) seconds.
double StrongestFrequency(const Wave& w, double from, double to) {
    // Seconds become sample indices and the end is clamped to the samples, so 0.08 s at 22050 Hz
    // gives b = 1764.
    const int a = int(from * w.rate), b = std::min(int(to * w.rate), int(w.samples.size()));
    double best = 0, bestPower = -1;
    // Tests 461 frequencies in 5 Hz steps and keeps the one with the largest windowed correlation.
    for (double f = 200; f <= 2500; f += 5) {
        double re = 0, im = 0;
        for (int i = a; i < b; ++i) {
            // The Hann taper fades the window's cut ends, so they spread less energy into
            // neighbouring frequencies.
            const double hann = 0.5 - 0.5 * std::cos(2 * kPi * (i - a) / (b - a));
            // The phase uses the absolute index i; only the magnitude is compared, so the offset
            // does not matter.
            const double ph = 2 * kPi * f * i / w.rate;
            re += hann * w.samples[i] * std::cos(ph);
            im += hann * w.samples[i] * std::sin(ph);
        }
        // The strict comparison keeps the lower frequency on a tie, and the starting power of -1
        // lets 200 Hz win even on silence.
        if (re * re + im * im > bestPower) bestPower = re * re + im * im, best = f;
    }
    return best;
}

// Both vectors run top row first, with 4 bytes per pixel in bgra and one flag per pixel in the
// mask.
struct Icon {
    int size = 0;
    std::vector<uint8_t> bgra;  // top row first
    std::vector<bool> maskTransparent;
};

// The header is 6 bytes (reserved, type, count), followed by one 16-byte directory entry per
// image.
std::vector<Icon> ParseIco(const std::vector<uint8_t>& d) {
    std::vector<Icon> icons;
    EXPECT_GE(d.size(), 6u);
    if (d.size() < 6) return icons;
    EXPECT_EQ(U16(d, 0), 0);
    EXPECT_EQ(U16(d, 2), 1) << "an icon, not a cursor";
    const int count = U16(d, 4);
    for (int i = 0; i < count; ++i) {
        const size_t e = 6 + 16 * size_t(i);
        // A width byte of 0 stands for 256.
        const int size = d[e] == 0 ? 256 : d[e];
        EXPECT_EQ(d[e + 1], d[e]) << "square";
        EXPECT_EQ(U16(d, e + 6), 32) << "bits per pixel in the directory";
        const uint32_t bytes = U32(d, e + 8), offset = U32(d, e + 12);
        EXPECT_LE(size_t(offset) + bytes, d.size());
        if (size_t(offset) + bytes > d.size()) continue;
        // Mask rows are padded to 32 bits: 4 bytes for 16 or 32 pixels, 8 for 48, 32 for 256.
        const int maskStride = ((size + 31) / 32) * 4;
        // For 32 pixels: 40 + 32 * 32 * 4 + 4 * 32 = 4264 bytes.
        EXPECT_EQ(bytes, 40u + uint32_t(size * size * 4 + maskStride * size));
        EXPECT_EQ(U32(d, offset), 40u);
        EXPECT_EQ(int(U32(d, offset + 4)), size);
        // The bitmap header's height covers the colour image and the AND mask together, hence
        // twice the size.
        EXPECT_EQ(int(U32(d, offset + 8)), size * 2) << "image and mask heights";
        EXPECT_EQ(U16(d, offset + 14), 32);
        EXPECT_EQ(U32(d, offset + 16), 0u) << "uncompressed";
        // Only an image whose byte count matches is copied, so the reads below stay within the
        // directory's extent.
        if (bytes != 40u + uint32_t(size * size * 4 + maskStride * size)) continue;
        Icon icon;
        icon.size = size;
        icon.bgra.resize(size_t(size) * size * 4);
        icon.maskTransparent.resize(size_t(size) * size);
        const size_t pixels = offset + 40, mask = pixels + size_t(size) * size * 4;
        for (int y = 0; y < size; ++y) {
            // Pixels and mask are both stored bottom row first; row flips them to top first.
            const int row = size - 1 - y;  // stored bottom-up
            std::memcpy(&icon.bgra[size_t(y) * size * 4], &d[pixels + size_t(row) * size * 4], size_t(size) * 4);
            // Bit 7 of each mask byte is the leftmost of its eight pixels.
            for (int x = 0; x < size; ++x)
                icon.maskTransparent[size_t(y) * size + x] =
                    (d[mask + size_t(row) * maskStride + x / 8] >> (7 - x % 8)) & 1;
        }
        icons.push_back(std::move(icon));
    }
    return icons;
}

// The fractions must be below 1: 0.97 picks x = 15 at size 16 and x = 248 at size 256.
int Alpha(const Icon& icon, double fx, double fy) {
    const int x = int(fx * icon.size), y = int(fy * icon.size);
    return icon.bgra[(size_t(y) * icon.size + x) * 4 + 3];
}

}  // namespace

// Each group is written to a fresh folder, then read back and compared with both the generated
// bytes and the file kept in resources.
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
            // EXPECT_TRUE on == prints only the stale-file message, not both byte vectors.
            EXPECT_TRUE(ReadBytes(kResources + g.folder + "/" + f.name) == fresh)
                << "resources/" << g.folder << "/" << f.name << " is stale: run tools/gen-art.sh";
        }
    }
}

TEST(ArtFiles, WriteFailsIntoAMissingFolder) {
    TempDir tmp;
    std::string error;
    // The folder does not exist, so writing must fail, and the error must name start.wav.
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
        // A format tag of 1 is uncompressed PCM.
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.bits, 16);
        ASSERT_FALSE(w.samples.empty());
        // The sound is mono, so the sample count over the rate is the length; 11025 samples make
        // 0.5 s.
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
        // A mean over 100 would be a DC offset.
        EXPECT_LE(std::fabs(sum / w.samples.size()), 100.0);
    }
}

TEST(ArtSounds, StartChimeRisesAndExitChimeFalls) {
    const Wave start = ParseWave(ReadBytes(kResources + "sounds/start.wav"));
    const Wave exitSound = ParseWave(ReadBytes(kResources + "sounds/exit.wav"));
    // Guarantees the analysis windows that follow (up to 0.45 s and 0.4 s) lie inside the samples,
    // for example 11025 samples at 22050 Hz.
    ASSERT_GT(start.samples.size(), 0.5 * start.rate);
    ASSERT_GT(exitSound.samples.size(), 0.4 * exitSound.rate);
    const double startEarly = StrongestFrequency(start, 0.0, 0.08);
    const double startLate = StrongestFrequency(start, 0.3, 0.45);
    const double exitEarly = StrongestFrequency(exitSound, 0.0, 0.08);
    const double exitLate = StrongestFrequency(exitSound, 0.25, 0.4);
    // A 20% change is required, so small pitch drift does not count as a rise or fall.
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
        // The directory order must also be smallest first.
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
                // Transparent in the mask exactly where alpha is below 128; the ASSERT ends the
                // test at the first mismatch.
                ASSERT_EQ(icon.maskTransparent[i], a < 128) << "mask disagrees with alpha at pixel " << i;
            }
            // At least half the size in partially transparent pixels, e.g. 8 at 16 pixels.
            EXPECT_GE(partial, icon.size / 2) << "edges are not anti-aliased";
        }
        all.push_back(icons);
    }
    // The editor and setup icons must be told apart from the player's at every size.
    ASSERT_EQ(all.size(), 3u);
    // Compares the images size by size, bounded by both lists, so a shorter list only skips the
    // missing sizes.
    for (size_t k = 1; k < all.size(); ++k)
        for (size_t i = 0; i < all[0].size() && i < all[k].size(); ++i)
            EXPECT_NE(all[k][i].bgra, all[0][i].bgra) << "variant " << k << " size " << all[0][i].size;
}
