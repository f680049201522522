// The disc image of a full 700 MB CD against xorriso's mkisofs of the same folder
// (ISO 9660 with Joliet names), in the same run, in turns. The folder holds what
// a menu disc often carries: a few large videos and many small documents in
// folders. Target: at most 1.5 times xorriso's time.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BenchUtil.h"
#include "DiscImage.h"

using namespace bench;
namespace stdfs = std::filesystem;

namespace {

constexpr uint64_t kDiscBytes = 700ull * 1024 * 1024;
constexpr int kLargeFiles = 4;
constexpr uint64_t kLargeBytes = 140ull * 1024 * 1024;
constexpr int kFolders = 20, kSmallPerFolder = 100;
constexpr uint64_t kSmallBytes = (kDiscBytes - kLargeFiles * kLargeBytes) / (kFolders * kSmallPerFolder);

// Bytes that do not compress and differ from file to file.
bool WriteNoise(const stdfs::path& path, uint64_t size, uint64_t seed) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::vector<uint64_t> block(128 * 1024);
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    bool ok = true;
    for (uint64_t left = size; ok && left > 0;) {
        for (uint64_t& v : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            v = x;
        }
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size() * sizeof(uint64_t)));
        ok = std::fwrite(block.data(), 1, n, f) == n;
        left -= n;
    }
    return std::fclose(f) == 0 && ok;
}

bool MakeDisc(const stdfs::path& disc) {
    std::error_code ec;
    stdfs::create_directories(disc / "video", ec);
    uint64_t seed = 1;
    for (int i = 0; i < kLargeFiles; ++i)
        if (!WriteNoise(disc / "video" / ("part" + std::to_string(i + 1) + ".mpg"), kLargeBytes, seed++)) return false;
    for (int d = 0; d < kFolders; ++d) {
        const stdfs::path folder = disc / "docs" / ("chapter " + std::to_string(d + 1));
        stdfs::create_directories(folder, ec);
        for (int i = 0; i < kSmallPerFolder; ++i)
            if (!WriteNoise(folder / ("page " + std::to_string(i + 1) + ".pdf"), kSmallBytes, seed++)) return false;
    }
    return true;
}

}  // namespace

int main() {
    if (std::system("xorriso -version >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "bench_discimage: xorriso is not installed (tools/install-deps.sh installs it)\n");
        return 1;
    }
    const stdfs::path dir = stdfs::temp_directory_path() / "halvane-bench-disc";
    const stdfs::path disc = dir / "disc";
    std::error_code ec;
    stdfs::remove_all(dir, ec);
    if (!MakeDisc(disc)) {
        std::fprintf(stderr, "bench_discimage: cannot write the disc folder in %s\n", dir.c_str());
        stdfs::remove_all(dir, ec);
        return 1;
    }
    std::printf("disc folder: %.0f MB, %d files of %.0f MB and %d of %.0f KB in %d folders\n",
                kDiscBytes / 1048576.0, kLargeFiles, kLargeBytes / 1048576.0, kFolders * kSmallPerFolder,
                kSmallBytes / 1024.0, kFolders);

    const std::string ours = (dir / "ours.iso").string(), theirs = (dir / "xorriso.iso").string();
    const std::string xorriso =
        "xorriso -as mkisofs -quiet -J -o '" + theirs + "' '" + disc.string() + "' >/dev/null 2>&1";
    std::vector<double> oursMs, theirsMs;
    bool failed = false;
    // In turns, so that a busy spell of the machine falls on both alike; each
    // image is removed before the next run, so both write a new file.
    for (int i = 0; i < 5 && !failed; ++i) {
        std::string error;
        oursMs.push_back(TimeMs([&] { failed = !WriteDiscImage(disc.string(), ours, "BENCH", error) || failed; }));
        if (failed) std::fprintf(stderr, "bench_discimage: %s\n", error.c_str());
        theirsMs.push_back(TimeMs([&] { failed = std::system(xorriso.c_str()) != 0 || failed; }));
        if (i == 0 && !failed)
            std::printf("images: ours %.1f MB, xorriso's %.1f MB\n", stdfs::file_size(ours) / 1048576.0,
                        stdfs::file_size(theirs) / 1048576.0);
        stdfs::remove(ours, ec);
        stdfs::remove(theirs, ec);
    }
    stdfs::remove_all(dir, ec);
    if (failed) {
        std::fprintf(stderr, "bench_discimage: an image could not be written\n");
        return 1;
    }
    const double a = Median(oursMs), b = Median(theirsMs);
    std::printf("disc image of 700 MB: ours %.0f ms, xorriso -as mkisofs -J %.0f ms (medians of 5)\n", a, b);
    std::printf("ratio %.2f (at most 1.5) %s\n", a / b, a / b <= 1.5 ? "MET" : "NOT MET");
    return 0;
}
