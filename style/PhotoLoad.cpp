#include "PhotoLoad.h"

#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "BmpFile.h"
#include "FileSys.h"
#include "PathVerdict.h"

namespace {

// More scans than any encoder writes; a crafted progressive file with thousands of
// tiny scans would otherwise keep the decoder busy for minutes.
constexpr int kMaxJpegScans = 500;

std::string Mp(int64_t pixels) { return std::to_string(pixels >> 20) + " million pixels"; }

std::string TooLarge(int64_t w, int64_t h, int64_t maxPixels) {
    return "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
           Mp(maxPixels) + " a photo may have";
}

// What the JPEG and PNG decoders below return.
enum class Decoded { Done, Damaged, TooLarge, NoMemory };

// The reason for the user; `kind` names the format and `message` is the library's
// own account of the damage.
bool Outcome(Decoded result, const char* kind, const char* message, int w, int h, int64_t maxPixels,
             std::string& reason) {
    switch (result) {
    case Decoded::Done: return true;
    case Decoded::Damaged: reason = std::string("the ") + kind + " data is damaged (" + message + ")"; break;
    case Decoded::TooLarge: reason = TooLarge(w, h, maxPixels); break;
    case Decoded::NoMemory:
        reason = "there is not enough memory for a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                 " pixels";
        break;
    }
    return false;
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

// Damaged: libjpeg's message is in job.errors.
Decoded Decode(JpegJob& job) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    cinfo.err = jpeg_std_error(&job.errors.mgr);
    job.errors.mgr.error_exit = OnErrorExit;
    job.errors.mgr.emit_message = OnMessage;
    job.errors.message[0] = 0;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return Decoded::Damaged;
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
        return Decoded::TooLarge;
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
        return Decoded::NoMemory;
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
    return Decoded::Done;
}

bool DecodeJpeg(const uint8_t* data, size_t size, PixelImage& out, std::string& reason, int64_t maxPixels) {
    JpegJob job{};
    job.data = data;
    job.size = size;
    job.maxPixels = maxPixels;
    job.out = &out;
    const int orientation = JpegOrientation(data, size);
    Decoded result = Decode(job);
    if (result == Decoded::Done && !OrientUpright(out, orientation)) result = Decoded::NoMemory;
    // Messages give the size the user sees, upright.
    if (orientation >= 5) std::swap(job.width, job.height);
    return Outcome(result, "JPEG", job.errors.message, job.width, job.height, maxPixels, reason);
}

// ---- EXIF orientation ------------------------------------------------------------
//
// A phone stores a photo as its sensor saw it and says in the EXIF block how to turn
// it: an APP1 segment starting "Exif\0\0", then a TIFF header (byte order, 42, the
// offset of the first directory) and the directory's 12-byte entries, of which the
// orientation is tag 0x0112, one SHORT. Each read is checked against the block's
// end and only the first directory is read, so no offset can lead outside the block
// or round in a loop; a damaged block leaves the photo as stored.

struct TiffBlock {
    const uint8_t* data;
    size_t size;
    bool bigEndian;

    bool Has(size_t at, size_t n) const { return at <= size && size - at >= n; }
    uint16_t U16(size_t at) const {
        return uint16_t(bigEndian ? data[at] << 8 | data[at + 1] : data[at + 1] << 8 | data[at]);
    }
    uint32_t U32(size_t at) const {
        return bigEndian ? uint32_t(U16(at)) << 16 | U16(at + 2) : uint32_t(U16(at + 2)) << 16 | U16(at);
    }
};

int TiffOrientation(const uint8_t* data, size_t size) {
    constexpr uint16_t kOrientationTag = 0x0112, kShort = 3;
    constexpr size_t kHeader = 8, kEntry = 12;
    if (size < kHeader) return 1;
    TiffBlock tiff{data, size, data[0] == 'M'};
    if (!(data[0] == 'I' && data[1] == 'I') && !(data[0] == 'M' && data[1] == 'M')) return 1;
    if (tiff.U16(2) != 42) return 1;
    const size_t dir = tiff.U32(4);
    if (dir < kHeader || !tiff.Has(dir, 2)) return 1;
    const size_t entries = tiff.U16(dir);
    for (size_t i = 0; i < entries; ++i) {
        const size_t at = dir + 2 + i * kEntry;
        if (!tiff.Has(at, kEntry)) return 1;
        if (tiff.U16(at) != kOrientationTag) continue;
        const uint16_t value = tiff.U16(at + 8);
        if (tiff.U16(at + 2) != kShort || tiff.U32(at + 4) != 1 || value < 1 || value > 8) return 1;
        return value;
    }
    return 1;
}

// ---- PNG -----------------------------------------------------------------------
//
// libpng reports errors by calling OnPngError, which jumps back to DecodePngRows()
// with longjmp as the JPEG decoder's handler does: the frames it crosses are
// libpng's and OnPngRead's, and everything with a destructor lives in the caller.

struct PngJob {
    const uint8_t* data;
    size_t size;
    int64_t maxPixels;
    PixelImage* out;
    size_t read;  // bytes handed to libpng so far
    png_structp png;
    png_infop info;
    png_bytep firstRow;
    std::jmp_buf jump;
    char message[200];
    int width, height;
};

void OnPngError(png_structp png, png_const_charp message) {
    PngJob* job = static_cast<PngJob*>(png_get_error_ptr(png));
    if (!job->message[0]) std::snprintf(job->message, sizeof job->message, "%s", message);
    std::longjmp(job->jump, 1);
}

// Warnings are about ancillary chunks, which are dropped; the picture is whole.
void OnPngWarning(png_structp, png_const_charp) {}

void OnPngRead(png_structp png, png_bytep to, size_t n) {
    PngJob* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (n > job->size - job->read) png_error(png, "Premature end of PNG file");
    std::memcpy(to, job->data + job->read, n);
    job->read += n;
}

// A row as libpng leaves it (blue, green, red, alpha in memory) laid over white.
void OverWhite(uint32_t* row, int w) {
    for (int x = 0; x < w; ++x) {
        const uint32_t p = row[x], a = p >> 24;
        uint32_t q = p & 0xFFFFFFu;
        if (a != 255) {
            q = 0;
            for (int shift = 0; shift < 24; shift += 8)
                q |= ((((p >> shift) & 0xFF) * a + 255 * (255 - a) + 127) / 255) << shift;
        }
        row[x] = q;
    }
}

void EndPng(PngJob& job) {
    png_free(job.png, job.firstRow);
    job.firstRow = nullptr;
    png_destroy_read_struct(&job.png, &job.info, nullptr);
}

// Damaged: libpng's message is in job.message.
Decoded DecodePngRows(PngJob& job) {
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
    if (job.png) job.info = png_create_info_struct(job.png);
    if (!job.info) {
        png_destroy_read_struct(&job.png, nullptr, nullptr);
        return Decoded::NoMemory;
    }
    if (setjmp(job.jump)) {
        EndPng(job);
        return Decoded::Damaged;
    }
    png_set_read_fn(job.png, &job, OnPngRead);
    png_read_info(job.png, job.info);
    job.width = int(png_get_image_width(job.png, job.info));
    job.height = int(png_get_image_height(job.png, job.info));
    if (int64_t(job.width) * job.height > job.maxPixels) {
        EndPng(job);
        return Decoded::TooLarge;
    }
    // Every kind (palette, grey, 1 to 16 bits, with or without transparency) comes
    // out as 8-bit blue, green, red, alpha: one 32-bit pixel each.
    png_set_expand(job.png);
    png_set_scale_16(job.png);
    png_set_gray_to_rgb(job.png);
    png_set_bgr(job.png);
    png_set_filler(job.png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(job.png);
    png_read_update_info(job.png, job.info);
    const size_t rowBytes = size_t(job.width) * 4;
    if (png_get_rowbytes(job.png, job.info) != rowBytes) png_error(job.png, "unexpected row layout");
    // As with JPEG, the picture is allocated once the first row has decoded.
    job.firstRow = static_cast<png_bytep>(png_malloc_warn(job.png, rowBytes));
    if (!job.firstRow) {
        EndPng(job);
        return Decoded::NoMemory;
    }
    std::memset(job.firstRow, 0, rowBytes);
    png_read_row(job.png, job.firstRow, nullptr);
    if (!job.out->SetSize(job.width, job.height)) {
        EndPng(job);
        return Decoded::NoMemory;
    }
    uint32_t* const pixels = job.out->Pixels();
    std::memcpy(pixels, job.firstRow, rowBytes);
    // An interlaced file gives each row once in each of its passes; each pass fills
    // in its own pixels of the row, so rows are read into the picture itself.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = pass == 0 ? 1 : 0; y < job.height; ++y)
            png_read_row(job.png, reinterpret_cast<png_bytep>(pixels + size_t(y) * job.width), nullptr);
    png_read_end(job.png, nullptr);
    EndPng(job);
    for (int y = 0; y < job.height; ++y) OverWhite(pixels + size_t(y) * job.width, job.width);
    return Decoded::Done;
}

bool DecodePng(const uint8_t* data, size_t size, PixelImage& out, std::string& reason, int64_t maxPixels) {
    PngJob job{};
    job.data = data;
    job.size = size;
    job.maxPixels = maxPixels;
    job.out = &out;
    const Decoded result = DecodePngRows(job);
    return Outcome(result, "PNG", job.message, job.width, job.height, maxPixels, reason);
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
    case PhotoKind::Png: return DecodePng(data, size, out, reason, maxPixels);
    case PhotoKind::Bmp: return DecodeBmpPhoto(data, size, out, reason, maxPixels);
    default: reason = size == 0 ? "the file is empty" : "the file is not a JPEG, PNG or BMP picture"; return false;
    }
}

}  // namespace

PhotoKind SniffPhoto(const uint8_t* data, size_t size) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PhotoKind::Jpeg;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return PhotoKind::Png;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return PhotoKind::Bmp;
    return PhotoKind::Unknown;
}

int JpegOrientation(const uint8_t* data, size_t size) {
    if (SniffPhoto(data, size) != PhotoKind::Jpeg) return 1;
    // The segments before the image data: FF, a marker, a big-endian length that
    // counts itself. Fill bytes (FF FF) may come between them.
    size_t at = 2;
    while (size - at >= 4) {
        if (data[at] != 0xFF) return 1;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return 1;  // start of scan, end of image
        const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || length > size - at - 2) return 1;
        const uint8_t* body = data + at + 4;
        const size_t bodySize = length - 2;
        if (marker == 0xE1 && bodySize >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0)
            return TiffOrientation(body + 6, bodySize - 6);
        at += 2 + length;
    }
    return 1;
}

bool OrientUpright(PixelImage& picture, int orientation) {
    if (orientation < 2 || orientation > 8 || picture.Empty()) return true;
    const ptrdiff_t w = picture.Width(), h = picture.Height();
    // For each orientation: where in the stored picture the upright one's top left
    // pixel lies, and the steps there for one pixel right and one row down upright.
    struct Walk {
        ptrdiff_t start, right, down;
    };
    const Walk walks[9] = {
        {0, 1, w},                  // 0: not used
        {0, 1, w},                  // 1: as stored
        {w - 1, -1, w},             // 2: mirrored left to right
        {w * h - 1, -1, -w},        // 3: half turn
        {(h - 1) * w, 1, -w},       // 4: mirrored top to bottom
        {0, w, 1},                  // 5: across the main diagonal
        {(h - 1) * w, -w, 1},       // 6: quarter turn clockwise
        {w * h - 1, -w, -1},        // 7: across the other diagonal
        {w - 1, w, -1},             // 8: quarter turn anticlockwise
    };
    const Walk& walk = walks[orientation];
    const bool across = orientation >= 5;
    PixelImage upright;
    if (!upright.SetSize(int(across ? h : w), int(across ? w : h))) return false;
    const uint32_t* src = picture.Pixels();
    uint32_t* dst = upright.Pixels();
    for (int y = 0; y < upright.Height(); ++y) {
        ptrdiff_t from = walk.start + y * walk.down;
        for (int x = 0; x < upright.Width(); ++x, from += walk.right) *dst++ = src[from];
    }
    picture = std::move(upright);
    return true;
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
    // A device or a pipe would block the read for ever; a path on another
    // computer is the caller's to ask about before it gets here.
    const PathVerdict verdict = PhotoPathVerdict(path);
    if (verdict.Kind == PathVerdictKind::Refused) {
        out.SetSize(0, 0);
        error = head + "it " + verdict.Reason + ".";
        return false;
    }
    std::FILE* f = fs::FileExists(path) ? fs::OpenRead(path) : nullptr;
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
