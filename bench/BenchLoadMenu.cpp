// The player's menu loading against plain zlib inflation of its pictures: a
// packaged 20-button menu is loaded from the package file into the records (on
// Windows into the same DIB sections the window paints) and compared, in the same
// run, with zlib's inflation of the very same picture data. The player unpacks
// with libdeflate, so the whole load must take well under zlib's inflation alone.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "BenchUtil.h"
#include "FileSys.h"
#include "MenuDocument.h"
#include "MenuStream.h"
#include "Package.h"
#include "SharedRoutines.h"
#include "MenuFile.h"
#include "MenuLoad.h"
#ifdef _WIN32
#include "Bitmap32.h"
using Surface = ui::Bitmap32;
#else
using Surface = PixelImage;
#endif

using bench::Median;
using bench::TimeMs;

namespace {

// Pictures like the rendered ones: shaded gradients with bevels and text-like strokes.
PixelImage Rendered(int w, int h, uint32_t seed) {
    PixelImage img(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 40 + 120 * y / h, g = 60 + 100 * x / w, b = 150 + ((seed * 7) & 63);
            if (y < 2 || x < 2) r += 50, g += 50, b += 50;
            if (y >= h - 2 || x >= w - 2) r /= 2, g /= 2, b /= 2;
            img.At(x, y) = uint32_t(std::min(r, 255)) << 16 | uint32_t(std::min(g, 255)) << 8 | uint32_t(std::min(b, 255));
        }
    // Strokes of anti-aliased "text".
    for (int line = 0; line < h / 18; ++line) {
        int y0 = 6 + line * 18;
        for (int x = 8; x < w - 8; ++x) {
            if ((rng() % 7) == 0) continue;
            int height = 3 + int(rng() % 9);
            for (int y = y0; y < std::min(h - 1, y0 + height); ++y) {
                uint32_t shade = 160 + rng() % 96;
                img.At(x, y) = shade << 16 | shade << 8 | shade;
            }
        }
    }
    return img;
}

struct Stream {
    size_t at, len, unpacked;
};

}  // namespace

int main() {
    SetAppTitle("bench_loadmenu");
    const std::string dir = (std::filesystem::temp_directory_path() / "halvane-bench").string() + fs::Separator();
    std::filesystem::create_directories(dir);

    MenuDocument d;
    d.Title = "Benchmark menu";
    d.Background = Rendered(640, 480, 1);
    for (int i = 0; i < 20; ++i) {
        MenuButtonData b;
        b.Caption = "Button &" + std::to_string(i + 1);
        b.Shortcut = ShortcutOf(b.Caption);
        b.Left = 20;
        b.Top = 20 + 22 * i;
        for (int s = 0; s < 3; ++s) b.Images[s] = Rendered(220, 34, uint32_t(10 + 3 * i + s));
        d.Buttons.push_back(b);
    }
    for (int s = 0; s < 3; ++s) d.Glyph[s] = Rendered(17, 9, uint32_t(100 + s));
    if (!SaveMenuDocument(d, "menu.mng", dir, false, true)) return 1;

    std::vector<uint8_t> player(256 * 1024, 0x90);
    ClearPackageFiles();
    PackageFiles[0] = dir + "menu.mng";
    FileError = 0;
    bool packed = WritePackageWithPlayer(dir, "bench.exe", player);
    CloseMenuFile();
    if (!packed || FileError || !ReadPackageFile(dir + "bench.exe")) return 1;

    // The zlib streams of the pictures, found by walking the menu file.
    std::ifstream in(dir + "menu.mng", std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    size_t at = 11;
    for (int i = 0; i < 51 + 10 * 20; ++i) {
        uint8_t t = file[at];
        uint32_t size;
        std::memcpy(&size, &file[at + 1], 4);
        at += 5 + (t == 1 ? 1 : t == 4 ? size : 4);
    }
    std::vector<Stream> streams;
    size_t packedBytes = 0, unpackedBytes = 0;
    while (at + 24 <= file.size() && file[at] == 5) {
        uint32_t n, u;
        std::memcpy(&n, &file[at + 16], 4);
        std::memcpy(&u, &file[at + 20], 4);
        streams.push_back({at + 24, n - 4, u});
        packedBytes += n - 4;
        unpackedBytes += u;
        at += 20 + n;
    }
    std::vector<uint8_t> out(unpackedBytes / streams.size() * 8 + 4 * 640 * 480);

    ShownMenu menu;
    for (ShownButton& b : menu.Buttons)
        for (auto& img : b.Images) img = std::make_unique<Surface>();
    auto load = [&] {
        FileError = 0;
        OpenMenuFile("bench.exe", dir, fmRead, false);
        SeekPackageMenu("menu.mng");
        LoadedMenu loaded;
        ReadMenuIntoRecords(menu, loaded);
        CloseMenuFile();
        if (FileError) std::abort();
    };
    auto inflateAll = [&] {
        for (const Stream& s : streams) {
            uLongf len = static_cast<uLongf>(out.size());
            if (uncompress(out.data(), &len, &file[s.at], static_cast<uLong>(s.len)) != Z_OK || len != s.unpacked)
                std::abort();
        }
    };
    load();  // first use creates the records' bitmaps, as the player's first menu does
    std::vector<double> a, b;
    for (int i = 0; i < 41; ++i) {
        a.push_back(TimeMs(load));
        b.push_back(TimeMs(inflateAll));
    }
    const double la = Median(a), lb = Median(b);
    std::printf("menu: 20 buttons, %zu pictures, %.1f MB of pixels packed into %.2f MB\n", streams.size(),
                unpackedBytes / 1048576.0, packedBytes / 1048576.0);
    std::printf("LoadMenu reading (package, fields, pictures into %s): median %.2f ms\n",
#ifdef _WIN32
                "DIB sections",
#else
                "pixel arrays",
#endif
                la);
    std::printf("plain zlib inflation of the same picture data:         median %.2f ms\n", lb);
    std::printf("ratio %.3f (target at most 0.7): %s\n", la / lb, la / lb <= 0.7 ? "met" : "NOT MET");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
