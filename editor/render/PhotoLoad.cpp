#include "PhotoLoad.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "BmpFile.h"
#include "FileSys.h"

namespace {

// More scans than any encoder writes; a crafted progressive file with thousands of
// tiny scans would otherwise keep the decoder busy for minutes.
constexpr int kMaxJpegScans = 500;

std::string Mp(int64_t pixels) { return std::to_string(pixels >> 20) + " million pixels"; }

std::string TooLarge(int64_t w, int64_t h, int64_t maxPixels) {
    return "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
           Mp(maxPixels) + " a photo may have";
}

// ---- JPEG ----------------------------------------------------------------------
//
// libjpeg reports errors by calling error_exit, which must not return. It jumps
// back to Decode() with longjmp; every frame it crosses is libjpeg's or one of the
// callbacks below, and none of them holds an object with a destructor, so no C++
// cleanup is skipped. Everything with a destructor lives in the caller.

struct JpegErrors {
    jpeg_error_mgr mgr;  // first, so the libjpeg pointer converts back
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool tooLarge;
};

[[noreturn]] void Fail(j_common_ptr cinfo) {
    JpegErrors* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (!e->message[0]) (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

void OnErrorExit(j_common_ptr cinfo) { Fail(cinfo); }

// Warnings that mean the data is damaged or cut short are taken as errors: libjpeg
// would go on and fill the rest of the picture with grey. The harmless ones (an
// unknown JFIF revision, stray bytes before a marker) are let through, silently.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        Fail(cinfo);
    default:
        break;
    }
}

void OnProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        JpegErrors* e = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxJpegScans);
        Fail(cinfo);
    }
}

struct JpegJob {
    const uint8_t* data;
    size_t size;
    int64_t maxPixels;
    PixelImage* out;
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    int width, height;
};

// Adobe writes CMYK inverted (0 is full ink), and so do the files that carry its
// marker; plain CMYK is stored the ordinary way.
inline uint32_t FromCmyk(const JSAMPLE* p, bool inverted) {
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    const uint32_t r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
    return b | g << 8 | r << 16;
}

void ConvertRow(const jpeg_decompress_struct& cinfo, const JSAMPLE* in, uint32_t* out, bool inverted) {
    const int w = int(cinfo.output_width);
    switch (cinfo.out_color_space) {
    case JCS_GRAYSCALE:
        for (int x = 0; x < w; ++x) out[x] = uint32_t(in[x]) * 0x010101u;
        break;
    case JCS_CMYK:
        for (int x = 0; x < w; ++x) out[x] = FromCmyk(in + 4 * x, inverted);
        break;
#ifdef JCS_EXTENSIONS
    case JCS_EXT_BGRX:
        std::memcpy(out, in, size_t(w) * 4);
        for (int x = 0; x < w; ++x) out[x] &= 0xFFFFFFu;
        break;
#endif
    default:  // JCS_RGB
        for (int x = 0; x < w; ++x) out[x] = uint32_t(in[3 * x + 2]) | uint32_t(in[3 * x + 1]) << 8 | uint32_t(in[3 * x]) << 16;
        break;
    }
}

// 0: done; 1: libjpeg's error, message in job.errors; 2: too large; 3: no memory.
int Decode(JpegJob& job) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    cinfo.err = jpeg_std_error(&job.errors.mgr);
    job.errors.mgr.error_exit = OnErrorExit;
    job.errors.mgr.emit_message = OnMessage;
    job.errors.message[0] = 0;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return 1;
    }
    jpeg_create_decompress(&cinfo);
    job.progress.progress_monitor = OnProgress;
    cinfo.progress = &job.progress;
    // Bounds what a progressive file's coefficient store may take (about 6 bytes a
    // pixel at most); beyond it libjpeg stops with an error, having no disk store.
    const int64_t budget = job.maxPixels * 8 + (int64_t(32) << 20);
    cinfo.mem->max_memory_to_use = long(budget < LONG_MAX ? budget : LONG_MAX);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(job.data), static_cast<unsigned long>(job.size));
    jpeg_read_header(&cinfo, TRUE);
    job.width = int(cinfo.image_width);
    job.height = int(cinfo.image_height);
    if (int64_t(cinfo.image_width) * cinfo.image_height > job.maxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return 2;
    }
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE: cinfo.out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: cinfo.out_color_space = JCS_CMYK; break;
    default:
#ifdef JCS_EXTENSIONS
        cinfo.out_color_space = JCS_EXT_BGRX;
#else
        cinfo.out_color_space = JCS_RGB;
#endif
        break;
    }
    jpeg_start_decompress(&cinfo);
    const bool inverted = cinfo.saw_Adobe_marker;
    const int w = int(cinfo.output_width), h = int(cinfo.output_height);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                JDIMENSION(w) * cinfo.output_components, 1);
    // The picture is allocated only once its first row has decoded, so a short
    // file that claims a huge size costs nothing.
    jpeg_read_scanlines(&cinfo, row, 1);
    if (!job.out->SetSize(w, h)) {
        jpeg_destroy_decompress(&cinfo);
        return 3;
    }
    ConvertRow(cinfo, row[0], job.out->Pixels(), inverted);
    while (cinfo.output_scanline < cinfo.output_height) {
        uint32_t* dst = job.out->Pixels() + size_t(cinfo.output_scanline) * w;
#ifdef JCS_EXTENSIONS
        if (cinfo.out_color_space == JCS_EXT_BGRX) {
            JSAMPROW direct = reinterpret_cast<JSAMPROW>(dst);
            jpeg_read_scanlines(&cinfo, &direct, 1);
            for (int x = 0; x < w; ++x) dst[x] &= 0xFFFFFFu;
            continue;
        }
#endif
        jpeg_read_scanlines(&cinfo, row, 1);
        ConvertRow(cinfo, row[0], dst, inverted);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

bool DecodeJpeg(const uint8_t* data, size_t size, PixelImage& out, std::string& reason, int64_t maxPixels) {
    JpegJob job{};
    job.data = data;
    job.size = size;
    job.maxPixels = maxPixels;
    job.out = &out;
    switch (Decode(job)) {
    case 0: return true;
    case 1: reason = std::string("the JPEG data is damaged (") + job.errors.message + ")"; break;
    case 2: reason = TooLarge(job.width, job.height, maxPixels); break;
    default:
        reason = "there is not enough memory for a picture of " + std::to_string(job.width) + " x " +
                 std::to_string(job.height) + " pixels";
        break;
    }
    return false;
}

// ---- BMP -----------------------------------------------------------------------

bool DecodeBmpPhoto(const uint8_t* data, size_t size, PixelImage& out, std::string& reason, int64_t maxPixels) {
    // The decoder limits each side; the pixel count is checked here first because
    // a 1-bit file expands thirty-two times.
    int64_t w = 0, h = 0;
    if (ReadBmpSize(data, size, w, h) && w > 0 && w * h > maxPixels) {
        reason = TooLarge(w, h, maxPixels);
        return false;
    }
    if (DecodeBmp(data, size, out)) return true;
    reason = "the BMP picture is damaged or of a kind that cannot be read (a JPEG or PNG picture inside a BMP "
             "cannot)";
    return false;
}

bool DecodeWithReason(const uint8_t* data, size_t size, PixelImage& out, std::string& reason, int64_t maxPixels) {
    switch (SniffPhoto(data, size)) {
    case PhotoKind::Jpeg: return DecodeJpeg(data, size, out, reason, maxPixels);
    case PhotoKind::Bmp: return DecodeBmpPhoto(data, size, out, reason, maxPixels);
    default: reason = size == 0 ? "the file is empty" : "the file is neither a JPEG nor a BMP picture"; return false;
    }
}

}  // namespace

PhotoKind SniffPhoto(const uint8_t* data, size_t size) {
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PhotoKind::Jpeg;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return PhotoKind::Bmp;
    return PhotoKind::Unknown;
}

bool DecodePhoto(const uint8_t* data, size_t size, PixelImage& out, std::string& error, int64_t maxPixels) {
    std::string reason;
    if (DecodeWithReason(data, size, out, reason, maxPixels)) return true;
    out.SetSize(0, 0);
    error = "The photo cannot be loaded: " + reason + ".";
    return false;
}

bool LoadPhotoFile(const std::string& path, PixelImage& out, std::string& error, int64_t maxPixels) {
    const std::string head = "The photo \"" + path + "\" cannot be loaded: ";
    std::FILE* f = fs::OpenRead(path);
    if (!f) {
        out.SetSize(0, 0);
        error = head + "the file cannot be opened.";
        return false;
    }
    std::vector<uint8_t> data;
    std::string reason;
    bool ok = true;
    try {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            data.insert(data.end(), buf, buf + n);
            if (int64_t(data.size()) > kMaxPhotoFileBytes) {
                reason = "the file is larger than " + std::to_string(kMaxPhotoFileBytes >> 20) + " MB";
                ok = false;
                break;
            }
        }
        if (ok && std::ferror(f)) {
            reason = "the file cannot be read";
            ok = false;
        }
    } catch (const std::bad_alloc&) {
        reason = "there is not enough memory to read the file";
        ok = false;
    }
    std::fclose(f);
    if (ok && DecodeWithReason(data.data(), data.size(), out, reason, maxPixels)) return true;
    out.SetSize(0, 0);
    error = head + reason + ".";
    return false;
}
