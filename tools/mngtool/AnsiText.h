// Texts in menu files (titles, captions, descriptions, commands, font names, the
// menu text with its "¶" line breaks) are in the Windows ANSI code page,
// Windows-1252. The Windows console shows them as they are; a terminal elsewhere
// expects UTF-8.
#pragma once

#include <cstdint>
#include <string>

// Windows-1252 to UTF-8. 0x00-0x7F stay as they are, 0xA0-0xFF are U+00A0-U+00FF,
// and 0x80-0x9F are the code page's typographic characters (0x80 the euro sign,
// 0x93 and 0x94 the double quotes). The five bytes the code page leaves undefined,
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D, become U+FFFD: Windows itself turns them into
// the C1 controls U+0081 and so on, but a terminal takes U+0090 and U+009D as the
// start of a control string and would swallow the text after them.
inline std::string Windows1252ToUtf8(const std::string& text) {
    static const uint16_t k80To9F[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 88-8F
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 98-9F
    };
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const uint8_t b = static_cast<uint8_t>(c);
        const uint32_t u = b >= 0x80 && b <= 0x9F ? k80To9F[b - 0x80] : b;
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | u >> 6);
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | u >> 12);
            out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Reports carry carriage returns as line breaks for the message box; on the
// console each run of them is one space.
inline std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') out += c;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    return out;
}

// Control bytes (below 0x20, and 0x7F) as "\xNN": a menu from anyone may hold
// ESC, BEL, CR or BS, which a terminal would obey (moving the cursor, rewriting
// lines already shown, changing its title) instead of showing.
inline std::string EscapeControls(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b >= 0x20 && b != 0x7F) {
            out += c;
            continue;
        }
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

// A text from a menu file as this platform's console shows it: in the ANSI code
// page as the files hold it on Windows, in UTF-8 elsewhere; control bytes
// escaped on both.
inline std::string ConsoleText(const std::string& text) {
#ifdef _WIN32
    return EscapeControls(text);
#else
    return EscapeControls(Windows1252ToUtf8(text));
#endif
}
