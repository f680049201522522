// What the photo styles cost: smooth scaling of a 12-megapixel photo to a 640 x 480
// menu, and loading plus scaling, against ImageMagick's box filter resize of the
// same photo, measured on the same machine in the same run.
//
// ImageMagick is timed as whole commands, so its resize is taken as the difference
// between converting with the resize and converting to a crop of the same output
// size (the same decode and a write of the same size).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>  // after <cstdio>: it needs FILE and size_t

#include "BenchUtil.h"
#include "BmpFile.h"
#include "PhotoLoad.h"
#include "PhotoScale.h"
#include "SmoothReference.h"
#ifdef _WIN32
#include <windows.h>
#endif

using namespace bench;

int main() {
    const std::string dir = (std::filesystem::temp_directory_path() / "halvane-bench-photo").string();
    std::filesystem::create_directories(dir);
    const std::string jpgPath = (std::filesystem::path(dir) / "photo.jpg").string();
    const std::string bmpPath = (std::filesystem::path(dir) / "photo.bmp").string();

    const PixelImage made = PhotoLike(kPhotoW, kPhotoH);
    const std::vector<uint8_t> jpg = Jpeg(made, 90);
    if (!WriteFile(jpgPath, jpg) || !SaveBmpFile(bmpPath, made)) {
        std::fprintf(stderr, "cannot write the photo into %s\n", dir.c_str());
        return 1;
    }
    std::printf("photo: %d x %d, JPEG %.1f MB (quality 90), BMP %.1f MB; scaled to %d x %d\n", kPhotoW, kPhotoH,
                jpg.size() / 1048576.0, std::filesystem::file_size(bmpPath) / 1048576.0, kMenuW, kMenuH);

    PixelImage photo;
    std::string error;
    if (!LoadPhotoFile(jpgPath, photo, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // Ours and ImageMagick's in turns, so that a busy spell of the machine falls on
    // both alike. Ours runs every time after a photo change: the colour planes are
    // split afresh each time.
    const std::string size = std::to_string(kMenuW) + "x" + std::to_string(kMenuH);
    // Run in the photo's folder, so the commands need no paths.
    const std::string imArgs[4] = {
        "photo.bmp -limit thread 1 -filter Box -resize " + size + "! out.bmp",
        "photo.bmp -limit thread 1 -crop " + size + "+0+0 +repage out.bmp",
        "photo.bmp -limit thread 1 out.bmp",
        "photo.jpg -limit thread 1 -filter Box -resize " + size + "! out.bmp",
    };
    std::vector<double> im[4];
    bool haveIm = true;
    PhotoScaler scaler;
    PixelImage scaled;
    std::vector<double> smooth, smoothKept, load;
    for (int i = 0; i < 7; ++i) {
        // As in the editor: the photo is loaded, then scaled for the menu.
        load.push_back(TimeMs([&] {
            std::string e;
            if (!LoadPhotoFile(jpgPath, photo, e)) std::abort();
        }));
        smooth.push_back(TimeMs([&] {
            scaler.MarkPhotoChanged();
            scaler.ResizeSmooth(photo, scaled, kMenuW, kMenuH);
        }));
        // A new menu size with the same photo keeps the planes.
        smoothKept.push_back(TimeMs([&] { scaler.ResizeSmooth(photo, scaled, kMenuW - 1 - i, kMenuH); }));
        for (int k = 0; k < 4 && haveIm; ++k) {
            const double ms = TimeConvert(dir, imArgs[k]);
            if (ms < 0) haveIm = false;
            im[k].push_back(ms);
        }
    }
    // Each figure as the fastest of the runs and as their median: the machine is
    // shared, and the fastest run is the one least disturbed by other work, for
    // ImageMagick and for us alike. The ratios are taken from the fastest.
    struct Figure {
        double best, median;
    };
    auto figure = [](const std::vector<double>& v) {
        return Figure{*std::min_element(v.begin(), v.end()), Median(v)};
    };
    const Figure ours = figure(smooth), oursKept = figure(smoothKept), ourLoad = figure(load);

    scaler.MarkPhotoChanged();
    scaler.ResizeSmooth(photo, scaled, kMenuW, kMenuH);
    const PixelImage ref = ReferenceSmooth(photo, kMenuW, kMenuH);
    int off = 0, worst = 0;
    for (int i = 0; i < kMenuW * kMenuH; ++i) {
        const uint32_t a = scaled.Pixels()[i], b = ref.Pixels()[i];
        off += a != b;
        for (int sh = 0; sh < 24; sh += 8)
            worst = std::max(worst, std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)));
    }

    auto line = [](const char* what, const Figure& f) {
        std::printf("  %-52s %8.1f ms   (median %8.1f ms)\n", what, f.best, f.median);
    };
    std::printf("\nours (one thread; fastest of %zu runs):\n", smooth.size());
    line("smooth scaling after a photo change", ours);
    line("smooth scaling to a new size, planes kept", oursKept);
    line("JPEG load (file read + decode)", ourLoad);
    std::printf("  result against the plain algorithm: %d of %d pixels differ, by at most %d (allowed 1): %s\n", off,
                kMenuW * kMenuH, worst, worst <= 1 ? "same" : "DIFFERENT");

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!haveIm) {
        std::printf("\nImageMagick (/usr/bin/convert) could not be run: no comparison (install it with "
                    "tools/install-deps.sh)\n");
        return worst <= 1 ? 0 : 1;
    }
    const Figure imResize = figure(im[0]), imBase = figure(im[1]), imPlain = figure(im[2]), imJpeg = figure(im[3]);
    const double imShare = imResize.best - imBase.best;
    std::printf("\nImageMagick convert, -limit thread 1 (whole commands, wall time; fastest of %zu runs):\n",
                im[0].size());
    line(("BMP, box resize to " + size).c_str(), imResize);
    line(("BMP, crop to " + size + " (decode + same write)").c_str(), imBase);
    line("BMP, no resize (full-size write)", imPlain);
    std::printf("  %-52s %8.1f ms\n", "its box resize alone (first two apart)", imShare);
    line(("JPEG, box resize to " + size).c_str(), imJpeg);

    const double ra = ours.best / imShare, rb = (ourLoad.best + ours.best) / imJpeg.best;
    std::printf("\n(a) smooth scaling / ImageMagick's box resize: %.3f (target at most 0.5): %s\n", ra,
                ra <= 0.5 ? "met" : "NOT MET");
    std::printf("    with the planes kept:                      %.3f\n", oursKept.best / imShare);
    std::printf("(b) JPEG load + smooth scaling / ImageMagick's JPEG convert with box resize: %.3f\n", rb);
    return worst <= 1 ? 0 : 1;
}
