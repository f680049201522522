// The weighted area average of smooth photo scaling written out as plainly as
// possible, sample by sample, to hold the fast scaler against (tests and benchmark).
#pragma once

#include <cstdint>
#include <vector>

#include "PixelSurface.h"

inline PixelImage ReferenceSmooth(const PixelImage& photo, int width, int height) {
    const int pw = photo.Width(), ph = photo.Height();
    // Planes are indexed [channel][x][y], with channel 1 red, 2 green and 3 blue; channel 0 stays
    // zero and is never read, and the extra column and row beyond the photo are never reached by
    // the loops below.
    std::vector<std::vector<std::vector<uint8_t>>> plane(
        4, std::vector<std::vector<uint8_t>>(size_t(pw + 1), std::vector<uint8_t>(size_t(ph + 1), 0)));
    for (int x = 0; x < pw; ++x)
        for (int y = 0; y < ph; ++y) {
            const uint32_t p = photo.At(x, y);
            plane[3][size_t(x)][size_t(y)] = uint8_t(p);
            plane[2][size_t(x)][size_t(y)] = uint8_t(p >> 8);
            plane[1][size_t(x)][size_t(y)] = uint8_t(p >> 16);
        }
    // fx and fy are source pixels per output pixel: a photo 200 wide scaled to 100 gives fx = 2.
    const double fx = 1 / (double(width) / pw), fy = 1 / (double(height) / ph);
    PixelImage out(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            // Output pixel x averages the source span from (x - 1) * fx to x * fx, clamped into
            // the photo, so x = 0 collapses to the single sample at column 0.
            double x0 = (x - 1) * fx, x1 = x * fx, y0 = (y - 1) * fy, y1 = y * fy;
            if (x0 < 0) x0 = 0;
            if (y0 < 0) y0 = 0;
            if (x1 > pw - 1) x1 = pw - 1;
            if (y1 > ph - 1) y1 = ph - 1;
            double s[4] = {0, 0, 0, 0}, S = 0;
            // Walks columns from the floor of x0; a column partly before x0 or after x1 counts by
            // the part that overlaps. For fx = 2 and x = 3 the span is 4 to 6, and columns 4, 5
            // and 6 each weigh 1.
            for (double sx = int(x0);; sx += 1) {
                double wx = 1;
                if (sx < x0) wx = 1 - (x0 - sx);
                else if (sx > x1) wx = 1 - (sx - x1);
                for (double sy = int(y0);; sy += 1) {
                    double wy = 1;
                    if (sy < y0) wy = 1 - (y0 - sy);
                    else if (sy > y1) wy = 1 - (sy - y1);
                    const double w = wx * wy;
                    S += w;
                    for (int c = 1; c <= 3; ++c) s[c] += w * plane[size_t(c)][size_t(sx)][size_t(sy)];
                    // Stops once the sample reaches the span's end or the photo's last row,
                    // whichever comes first.
                    if (!(sy < y1) || sy + 1 >= ph) break;
                }
                if (!(sx < x1) || sx + 1 >= pw) break;
            }
            uint32_t v[4] = {0, 0, 0, 0};
            for (int c = 1; c <= 3; ++c) {
                double t = S > 0 ? s[c] / S : s[c];
                // The average is truncated, not rounded, after being held to 0..255.
                t = t < 0 ? 0 : t > 255 ? 255 : t;
                v[c] = uint32_t(t);
            }
            // Reassembled as 0xRRGGBB with zero in the top byte.
            out.At(x, y) = v[3] | v[2] << 8 | v[1] << 16;
        }
    return out;
}

