// JPEG fixtures of the photo loader's tests, made at test time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "PixelSurface.h"

namespace testutil {

// How a JPEG fixture is written.
struct JpegOptions {
    J_COLOR_SPACE space = JCS_RGB;
    int quality = 100;
    bool fullResolution = true;  // no chroma subsampling
    bool progressive = false;
    // The bodies (without marker and length) of APP1 segments, such as an EXIF
    // block, written after the JFIF header.
    std::vector<std::vector<uint8_t>> app1;
};

// A JPEG from libjpeg's own compressor. CMYK is written inverted, as in the files
// that carry Adobe's marker (libjpeg writes it).
inline std::vector<uint8_t> EncodeJpeg(const PixelImage& img, const JpegOptions& o) {
    const J_COLOR_SPACE space = o.space;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(img.Width());
    c.image_height = JDIMENSION(img.Height());
    c.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, o.quality, TRUE);
    if (o.fullResolution)
        for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    if (o.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    for (const std::vector<uint8_t>& segment : o.app1)
        jpeg_write_marker(&c, JPEG_APP0 + 1, segment.data(), unsigned(segment.size()));
    std::vector<uint8_t> row(size_t(img.Width()) * 4);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < img.Width(); ++x) {
            const uint32_t p = img.At(x, int(c.next_scanline));
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (space == JCS_GRAYSCALE) {
                row[size_t(x)] = uint8_t(g);
            } else if (space == JCS_CMYK) {
                const int k = 255 - std::max(r, std::max(g, b));
                auto ink = [&](int v) { return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k); };
                // Inverted, as in files that carry the Adobe marker.
                row[size_t(x) * 4] = uint8_t(255 - ink(r));
                row[size_t(x) * 4 + 1] = uint8_t(255 - ink(g));
                row[size_t(x) * 4 + 2] = uint8_t(255 - ink(b));
                row[size_t(x) * 4 + 3] = uint8_t(255 - k);
            } else {
                row[size_t(x) * 3] = uint8_t(r);
                row[size_t(x) * 3 + 1] = uint8_t(g);
                row[size_t(x) * 3 + 2] = uint8_t(b);
            }
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&c, &rp, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// At quality 100 without subsampling, as the loader's tests want it.
inline std::vector<uint8_t> MakeJpeg(const PixelImage& img, J_COLOR_SPACE space, bool progressive = false,
                                     const std::vector<std::vector<uint8_t>>& app1 = {}) {
    JpegOptions o;
    o.space = space;
    o.progressive = progressive;
    o.app1 = app1;
    return EncodeJpeg(img, o);
}

}  // namespace testutil
