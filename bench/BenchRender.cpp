// Whole renders of the style engine, with the system's fonts: a 20-button menu in an
// ordinary style must take less than one frame (16 ms); a 20-button photo-style
// menu (decode the JPEG, scale, blend, buttons, title) no longer than ImageMagick
// takes to decode and box-resize the same JPEG, and no longer than twice our own
// decode plus smooth scaling of the photo to the menu's size (what every photo
// render has to do at least), both timed in the same run.
#include <cstdio>
#include <filesystem>

#include "BenchUtil.h"
#include "GdiTextRenderer.h"
#include "MenuRender.h"
#include "PhotoLoad.h"
#include "PhotoScale.h"
#include "SkinResources.h"

using namespace bench;

namespace {

MenuDocument TwentyButtons(int style, const std::string& photo) {
    MenuDocument doc;
    std::string error;
    NewMenuDocument(doc, SkinsFromResources(), error);
    ApplyStyle(doc, style, SkinsFromResources(), error);
    doc.PhotoPath = photo;
    doc.Buttons.clear();
    for (int i = 0; i < 20; ++i) {
        MenuButtonData b;
        b.Caption = "Menu Button &" + std::to_string(i + 1);
        b.Description = "What this button opens on the disc, in a sentence or two of plain text.";
        doc.Buttons.push_back(b);
    }
    return doc;
}

}  // namespace

int main() {
    const std::string dir = (std::filesystem::temp_directory_path() / "halvane-bench-render").string();
    std::filesystem::create_directories(dir);
    GdiTextRenderer text;
    RenderOptions smooth{false};

    // An ordinary style: many renders, the median.
    MenuDocument plain = TwentyButtons(0, "");
    std::vector<double> plainTimes;
    for (int i = 0; i < 61; ++i) {
        MenuDocument doc = plain;
        PhotoScaler scaler;
        std::string error;
        plainTimes.push_back(TimeMs([&] { RenderMenuDocument(doc, text, SkinsFromResources(), scaler, smooth, error); }));
    }
    const double plainMs = Median(plainTimes);

    // A photo style from a 4000 x 3000 JPEG.
    const std::vector<uint8_t> jpeg = Jpeg(PhotoLike(kPhotoW, kPhotoH), 90);
    const std::string photo = (std::filesystem::path(dir) / "photo.jpg").string();
    WriteFile(photo, jpeg);
    MenuDocument photoMenu = TwentyButtons(10, photo);
    std::vector<double> photoTimes, magickTimes, baseTimes;
    int width = 0, height = 0;
    for (int i = 0; i < 5; ++i) {
        MenuDocument doc = photoMenu;
        PhotoScaler scaler;  // a fresh photo every time: decode and scale from scratch
        std::string error;
        photoTimes.push_back(TimeMs([&] {
            if (!RenderMenuDocument(doc, text, SkinsFromResources(), scaler, smooth, error)) std::puts(error.c_str());
        }));
        width = doc.Background.Width();
        height = doc.Background.Height();
        const std::string size = std::to_string(width) + "x" + std::to_string(height) + "!";
        magickTimes.push_back(TimeConvert(dir, "photo.jpg -limit thread 1 -filter Box -resize " + size + " out.bmp"));
        baseTimes.push_back(TimeMs([&] {
            PixelImage loaded, scaled;
            PhotoScaler fresh;
            std::string e;
            if (!LoadPhotoFile(photo, loaded, e) || !fresh.ResizeSmooth(loaded, scaled, width, height)) std::puts(e.c_str());
        }));
    }
    const double photoMs = Median(photoTimes), magickMs = Median(magickTimes), baseMs = Median(baseTimes);

    std::printf("20-button menu, \"Professional\": median %.2f ms over %zu renders (target under 16 ms): %s\n",
                plainMs, plainTimes.size(), plainMs < 16 ? "met" : "NOT MET");
    std::printf("20-button menu, \"My Photo Sharp\" from a %dx%d JPEG to %dx%d, smooth scaling: median %.1f ms\n",
                kPhotoW, kPhotoH, width, height, photoMs);
    std::printf("our decode and smooth scaling of the photo to %dx%d alone: median %.1f ms; ratio %.2f (target at most "
                "2): %s\n",
                width, height, baseMs, photoMs / baseMs, photoMs <= 2 * baseMs ? "met" : "NOT MET");
    if (magickMs > 0)
        std::printf("ImageMagick decode and box resize of the same JPEG: median %.1f ms; ratio %.2f (target at most "
                    "1): %s\n",
                    magickMs, photoMs / magickMs, photoMs <= magickMs ? "met" : "NOT MET");
    else
        std::printf("ImageMagick could not be run for the comparison\n");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
