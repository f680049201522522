/*
 * Reads one menu file in order and turns it into a text listing or into BMP files. A Walker reads
 * the 11-byte header, the menu's own fields, each button's fields and then the picture records,
 * handing each part to one of its three callbacks and stopping at the first damage with a message
 * in error. The header and field callbacks run before the kind, version and type checks, so a
 * listing shows what was read up to the fault. ListingWalker fills the callbacks to print lines,
 * and ExtractMenuPictures fills them to write pictures into a folder. All reading goes through the
 * current menu stream and the globals FileError, LastImageRecord and ExternalPictureMissing.
 */
#include "MenuDump.h"

#include <zlib.h>

#include <cstdio>
#include <functional>

#include "AnsiText.h"
#include "BmpFile.h"
#include "FileSys.h"
#include "MenuDocument.h"
#include "MenuStream.h"
#include "MenuFile.h"

// Each '"' and '\\' gets a backslash before the text goes through ConsoleText and is wrapped in
// quotes; for a"b the text handed to ConsoleText is a\"b.
std::string QuoteText(const std::string& s) {
    // Quotes and backslashes first, so that a backslash shown alone always starts
    // an escaped control byte.
    std::string quoted;
    for (char c : s) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "\"" + ConsoleText(quoted) + "\"";
}

namespace {

// Eight uppercase hex digits with leading zeros, so 0x1A2B gives 00001A2B; the 16-byte buffer
// holds the eight digits and the terminator.
std::string Hex8(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

// Group 0 is the background, kGlyphGroup the glyphs and any other group a button, so group 3 with
// state 1 gives button03-highlight.bmp; state indexes three-entry tables and must be 0..2.
std::string PictureName(int group, int state, int buttons) {
    static const char* kButtonStates[] = {"normal", "highlight", "pressed"};
    static const char* kGlyphStates[] = {"normal", "minimise", "exit"};
    char buf[64];
    if (group == 0) return "background.bmp";
    if (group != kGlyphGroup) std::snprintf(buf, sizeof buf, "button%02d-%s.bmp", group, kButtonStates[state]);
    else std::snprintf(buf, sizeof buf, "glyph-%s.bmp", kGlyphStates[state]);
    return buf;
}

// Walks a menu file: header, fields and pictures, handing each part to the
// callbacks. Returns false with error set at the first damage.
struct Walker {
    // Called once, after all 11 header bytes were read and before the kind and version are
    // checked.
    std::function<void(const MenuHeader&)> onHeader;
    // Called for each field as soon as it is read, before its type is compared with the expected
    // one.
    std::function<void(const std::string& name, const TypedField&)> onField;
    // Called for each picture that decoded, with group and state worked out from its place in the
    // file.
    std::function<void(int group, int state, const PixelImage&)> onPicture;

    // Resets FileError so an earlier failure does not carry over; an exception from opening
    // becomes the error, and the stream is closed after Walk whether it succeeded or not.
    bool Run(const std::string& path, std::string& error) {
        FileError = 0;
        try {
            OpenMenuFile(path, "", fmRead, false);
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
        bool ok = Walk(error);
        CloseMenuFile();
        return ok;
    }

    // Walks from the current stream's present position and leaves it open; with no current stream
    // it returns false without setting error.
    bool RunOnCurrent(std::string& error) {
        FileError = 0;
        return CurrentMenuStream() && Walk(error);
    }

    bool Walk(std::string& error) {
        MenuStream& s = *CurrentMenuStream();
        // Zero-filled so the header fields copied below are zeros after a short read; bytes 0 to 3
        // are not examined here.
        uint8_t raw[11] = {};
        size_t got = s.Read(raw, sizeof raw);
        MenuHeader h;
        h.kind = raw[4];
        h.version = raw[5];
        h.minorVersion = raw[6];
        h.release = raw[7];
        h.buttonCount = raw[8];
        // Little-endian signed 16 bits from bytes 9 and 10, so FF FF gives -1.
        h.pictureCount = static_cast<int16_t>(raw[9] | raw[10] << 8);
        // Checked only after h is filled, and onHeader is not called for a file this short.
        if (got < sizeof raw) {
            error = "The file is too short to hold a menu header.";
            return false;
        }
        onHeader(h);
        // The header was already handed to onHeader, so a listing shows the refused kind and
        // version.
        if (h.kind != kMenuFileKind || h.version != kMenuFileVersion) {
            error = kNotVersion8Message;
            return false;
        }
        // A damaged count would have up to 255 buttons' fields and 769 pictures read.
        if (h.buttonCount > kMaxButtons) {
            error = "The header claims " + std::to_string(h.buttonCount) + " buttons; a menu holds at most " +
                    std::to_string(kMaxButtons) + ".";
            return false;
        }
        StartMenuPictures();
        // Reads one field at the current position, keeping its offset for the messages; nothing
        // left with no type byte counts as the file ending, anything else as damage.
        auto field = [&](const std::string& name, uint8_t expected) {
            TypedField f;
            int64_t at = s.Position();
            if (!ReadTypedField(f)) {
                error = (s.Remaining() == 0 && f.type == 0 ? "The file ends before field " + name
                                                           : "Field " + name + " at offset " + std::to_string(at) +
                                                                 " is damaged (type byte " + std::to_string(f.type) +
                                                                 ")") + ".";
                return false;
            }
            onField(name, f);
            if (f.type != expected) {
                error = "Field " + name + " at offset " + std::to_string(at) + " has type " +
                        std::to_string(f.type) + " where type " + std::to_string(expected) + " belongs.";
                return false;
            }
            return true;
        };
        // The menu's own fields come first, numbered from 1; then each button's kButtonFieldCount
        // fields, named like button.2.5 for the fifth field of the second button.
        for (int n = 1; n <= kMenuFieldCount; ++n)
            if (!field("menu." + std::to_string(n), MenuFieldType(n))) return false;
        for (int b = 1; b <= h.buttonCount; ++b)
            for (int n = 1; n <= kButtonFieldCount; ++n)
                if (!field("button." + std::to_string(b) + "." + std::to_string(n), ButtonFieldType(n)))
                    return false;
        // A count of -1 skips the picture records; for any other value the number of records comes
        // from the button count, not from this count: one background, three per button and three
        // glyphs, so 4 buttons give 1 + 12 + 3 = 16.
        if (h.pictureCount != -1) {
            const int records = 1 + 3 * h.buttonCount + 3;
            for (int i = 0; i < records; ++i) {
                // Pictures are placed by their order in the file alone.
                const int group = i == 0 ? 0 : (i - 1) / 3 + 1 > h.buttonCount ? kGlyphGroup : (i - 1) / 3 + 1;
                const int state = i == 0 ? 0 : (i - 1) % 3;
                int64_t at = s.Position();
                PixelImage img;
                // Cleared before each read so a flag raised by an earlier picture does not reach
                // this one's listing line.
                ExternalPictureMissing = false;
                // Tested before ReadImage so a file that simply ends gets its own message rather
                // than a damaged-picture one.
                if (s.Remaining() == 0) {
                    error = "The file ends before picture " + std::to_string(i + 1) + " of " +
                            std::to_string(records) + ".";
                    return false;
                }
                if (!ReadImage(img)) {
                    error = "Picture " + std::to_string(i + 1) + " of " + std::to_string(records) +
                            " at offset " + std::to_string(at) +
                            (LastImageRecord.refusal.empty() ? " is damaged." : " is refused: " + LastImageRecord.refusal + ".");
                    return false;
                }
                onPicture(group, state, img);
            }
        }
        // At least one byte must remain after the last record; it is neither read nor checked for
        // its value.
        if (s.Remaining() == 0) {
            error = "The file ends without its closing byte.";
            return false;
        }
        return true;
    }
};

}  // namespace

namespace {

// The callbacks capture out by reference, so the Walker returned must not outlive that stream.
Walker ListingWalker(std::ostream& out) {
    Walker w;
    w.onHeader = [&](const MenuHeader& h) {
        out << "header kind=" << int(h.kind) << " version=" << int(h.version) << " minor=" << int(h.minorVersion)
            << " release=" << int(h.release) << " buttons=" << int(h.buttonCount)
            << " pictures=" << h.pictureCount << "\n";
    };
    w.onField = [&](const std::string& name, const TypedField& f) {
        out << name << " = ";
        if (f.type == ftText) out << QuoteText(f.text);
        else out << f.value;
        out << "\n";
    };
    w.onPicture = [&](int group, int state, const PixelImage& img) {
        // The listing shows the group and state the record itself names.
        out << "picture " << int(LastImageRecord.group) << "." << int(LastImageRecord.state) << " ";
        // A marker of -1 is a picture held outside the file, listed by its name, with "missing"
        // when ExternalPictureMissing is set; no checksum is taken.
        if (LastImageRecord.marker == -1) {
            out << "external " << QuoteText(LastImageRecord.externalName)
                << (ExternalPictureMissing ? " missing" : "") << "\n";
            return;
        }
        // CRC-32 over width × height × 4 bytes, one 32-bit pixel each, with the size computed in
        // size_t before it is narrowed to uInt.
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(img.Pixels()),
                    static_cast<uInt>(size_t(img.Width()) * img.Height() * 4));
        out << img.Width() << "x" << img.Height() << " crc32=" << Hex8(static_cast<uint32_t>(crc)) << "\n";
    };
    return w;
}

}  // namespace

// Flushes so that a listing cut short by damage reaches out before the caller reports error.
bool DumpMenuFile(const std::string& path, std::ostream& out, std::string& error) {
    bool ok = ListingWalker(out).Run(path, error);
    out.flush();
    return ok;
}

bool DumpCurrentMenu(std::ostream& out, std::string& error) {
    bool ok = ListingWalker(out).RunOnCurrent(error);
    out.flush();
    return ok;
}

// The button count comes from the header callback, which runs before any picture. Empty images are
// skipped, and after the first refused or failed write nothing more is written, though the walk
// goes on. folder must end in a separator, since names are appended to it.
int ExtractMenuPictures(const std::string& path, const std::string& folder, std::string& error) {
    Walker w;
    int buttons = 0, written = 0;
    bool writeFailed = false;
    w.onHeader = [&](const MenuHeader& h) { buttons = h.buttonCount; };
    w.onField = [](const std::string&, const TypedField&) {};
    w.onPicture = [&](int group, int state, const PixelImage& img) {
        if (img.Empty() || writeFailed) return;
        std::string name = folder + PictureName(group, state, buttons);
        if (fs::IsLink(name)) {
            writeFailed = true;
            error = "\"" + name + "\" is a link; no picture is written through it.";
        } else if (fs::ReplaceWithBytesNotThroughLink(name, EncodeBmp32(img))) {
            ++written;
        } else {
            writeFailed = true, error = "Could not write \"" + name + "\".";
        }
    };
    bool ok = w.Run(path, error);
    // The count is returned only when both the walk and every write succeeded; otherwise -1.
    return ok && !writeFailed ? written : -1;
}
