// Helpers shared by the benchmarks: made-up photos, JPEG writing, timing, and
// timing ImageMagick's commands on the same machine (also from under Wine).
#include "BenchUtil.h"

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

#include "BmpFile.h"
#include "JpegFixture.h"
#ifdef _WIN32
#include <windows.h>
#endif

namespace bench {


double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double TimeMs(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Like a photo: soft gradients and a vignette, sensor noise, hard-edged shapes.
PixelImage PhotoLike(int w, int h) {
    PixelImage img(w, h);
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0.0f, 6.0f);
    struct Disc {
        float x, y, r;
        int c[3];
    };
    std::vector<Disc> discs;
    for (int i = 0; i < 40; ++i)
        discs.push_back({float(rng() % w), float(rng() % h), float(40 + rng() % 400),
                         {int(rng() % 256), int(rng() % 256), int(rng() % 256)}});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = float(x) / w, v = float(y) / h;
            const float vig = 1.0f - 0.5f * ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
            float c[3] = {(90 + 120 * v) * vig, (60 + 100 * u * v) * vig, (200 - 150 * v + 30 * std::sin(u * 9)) * vig};
            for (const Disc& d : discs) {
                const float dx = x - d.x, dy = y - d.y;
                if (dx * dx + dy * dy < d.r * d.r)
                    for (int k = 0; k < 3; ++k) c[k] = 0.6f * d.c[k] + 0.4f * c[k];
            }
            uint32_t p = 0;
            for (int k = 0; k < 3; ++k) p |= uint32_t(std::clamp(int(c[k] + noise(rng)), 0, 255)) << (8 * k);
            img.At(x, y) = p;
        }
    return img;
}

std::vector<uint8_t> Jpeg(const PixelImage& img, int quality) {
    // As a camera writes it: chroma subsampled.
    testutil::JpegOptions o;
    o.quality = quality;
    o.fullResolution = false;
    return testutil::EncodeJpeg(img, o);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

#ifdef _WIN32
// The host's path of a file as Wine maps it; empty outside Wine.
std::string HostPath(const std::string& p) {
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    const std::wstring w = std::filesystem::path(p).wstring();
    char* u = toUnix(w.c_str());
    if (!u) return {};
    std::string r = u;
    HeapFree(GetProcessHeap(), 0, u);
    return r;
}
#endif

// Wall time of one ImageMagick command run in `dir`, -1 when it cannot be run.
double TimeConvert(const std::string& dir, const std::string& args) {
#ifdef _WIN32
    // Under Wine "start /unix" runs a host program but does not wait for it, so a
    // host shell script times the command and leaves the figure in a file.
    const std::string hostDir = HostPath(dir);
    if (hostDir.empty()) return -1;
    const std::string script = (std::filesystem::path(dir) / "time-convert.sh").string();
    const std::string result = (std::filesystem::path(dir) / "time.done").string();
    std::error_code ec;
    std::filesystem::remove(result, ec);
    std::FILE* f = std::fopen(script.c_str(), "wb");
    if (!f) return -1;
    std::fprintf(f,
                 "cd '%s' || exit 1\nrm -f out.bmp\ns=$(date +%%s%%N)\n"
                 "if /usr/bin/convert %s >/dev/null 2>&1 && [ -f out.bmp ]; then\n"
                 "  e=$(date +%%s%%N); echo $(( (e - s) / 1000 )) > time.tmp\n"
                 "else\n  echo -1 > time.tmp\nfi\nmv time.tmp time.done\n",
                 hostDir.c_str(), args.c_str());
    std::fclose(f);
    const std::string cmd = "start /unix /bin/sh " + HostPath(script) + " >NUL 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1;
    for (int waited = 0; !std::filesystem::exists(result, ec); waited += 20) {
        if (waited > 120000) return -1;
        Sleep(20);
    }
    f = std::fopen(result.c_str(), "rb");
    if (!f) return -1;
    long us = -1;
    const bool read = std::fscanf(f, "%ld", &us) == 1;
    std::fclose(f);
    return read && us >= 0 ? us / 1000.0 : -1;
#else
    const std::string out = (std::filesystem::path(dir) / "out.bmp").string();
    const std::string cmd = "cd '" + dir + "' && /usr/bin/convert " + args + " >/dev/null 2>&1";
    std::error_code ec;
    std::filesystem::remove(out, ec);
    int rc = 0;
    const double ms = TimeMs([&] { rc = std::system(cmd.c_str()); });
    return rc == 0 && std::filesystem::exists(out, ec) ? ms : -1;
#endif
}

}  // namespace bench
