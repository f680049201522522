// Helpers shared by the benchmarks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PixelSurface.h"

namespace bench {

constexpr int kPhotoW = 4000, kPhotoH = 3000, kMenuW = 640, kMenuH = 480;

double Median(std::vector<double> v);
double TimeMs(const std::function<void()>& f);
// Like a photo: soft gradients and a vignette, sensor noise, hard-edged shapes.
PixelImage PhotoLike(int w, int h);
std::vector<uint8_t> Jpeg(const PixelImage& img, int quality);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& data);
// Wall time of one ImageMagick command (its arguments; it writes out.bmp) run in
// dir, -1 when it cannot be run.
double TimeConvert(const std::string& dir, const std::string& args);

}  // namespace bench
