/*
 * Holds the process-wide title, message hook and version numbers, and routes each request either
 * to a set hook or to the routines_platform functions. OwnVersion captures the version numbers
 * once through GetVersionText, which overwrites them on every successful read.
 */
#include "SharedRoutines.h"

#include <cerrno>
#include <cstdlib>

#include "FileSys.h"
#include "Version.h"

int VersionMajor = HALVANE_VER_MAJOR;
int VersionMinor = HALVANE_VER_MINOR;
int VersionRelease = HALVANE_VER_RELEASE;
int VersionBuild = HALVANE_VER_BUILD;

namespace {
std::string g_appTitle;
MessageHook g_hook;
}  // namespace

void SetAppTitle(const std::string& title) { g_appTitle = title; }
const std::string& AppTitle() { return g_appTitle; }
MessageHook SetMessageHook(MessageHook hook) {
    // Moving the old hook out before storing the new one lets the caller restore it later with a
    // second call.
    MessageHook old = std::move(g_hook);
    g_hook = std::move(hook);
    return old;
}

int ShowMessageDialog(const std::string& text, int dlgType, int buttons, int /*helpContext*/,
                      int defaultIndex, const std::string& caption) {
    MessageRequest r{text, dlgType, buttons, defaultIndex, caption};
    // helpContext is not part of the request, so neither a hook nor the platform dialog sees it.
    if (g_hook) return g_hook(r);
    return routines_platform::ShowDialog(r);
}

int ShowAppMessage(const std::string& text, int dlgType, int buttons) {
    return ShowMessageDialog(text, dlgType, buttons, 0, -1, AppTitle());
}

bool SelectFolder(void* owner, const std::string& title, std::string& folder) {
    return routines_platform::SelectFolder(owner, title, folder);
}

std::string GetVersionText(const std::string& exePath, int mode) {
    int v[4];
    if (!routines_platform::ReadVersion(exePath, v)) return {};
    // The numbers are stored before the mode is checked, so even an unknown mode updates all four.
    VersionMajor = v[0];
    VersionMinor = v[1];
    VersionRelease = v[2];
    VersionBuild = v[3];
    switch (mode) {
    case 1:
        return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
               std::to_string(v[3]);
    case 2: return std::to_string(v[0]);
    case 3: return std::to_string(v[0]) + "." + std::to_string(v[1]);
    default: return {};
    }
}

void OwnVersion(uint8_t& major, uint8_t& minor, uint8_t& release) {
    // Read once, by whichever thread asks first (the editor also writes menus on
    // a thread of its own).
    struct Numbers {
        int v[3];
    };
    // A function-local static is initialised once, even when several threads call at the same
    // time. When the resource cannot be read, the globals' current values are captured instead.
    // Each number keeps only its low eight bits.
    static const Numbers own = [] {
        GetVersionText(fs::ProgramPath(), 1);
        return Numbers{{VersionMajor, VersionMinor, VersionRelease}};
    }();
    major = static_cast<uint8_t>(own.v[0]);
    minor = static_cast<uint8_t>(own.v[1]);
    release = static_cast<uint8_t>(own.v[2]);
}

bool ParseIntegerText(const std::string& text, int32_t& result) {
    // Leading blanks, an optional sign, then decimal digits, or hexadecimal behind
    // "$" or "0x"; the value must fit 32 signed bits (hexadecimal may use all 32).
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after the sign or prefix, as in "", "-" or "0x", is refused; trailing blanks
    // are refused later, like any other non-digit.
    if (i >= text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        value = value * base + d;
        // Checked after every digit, so value never exceeds 0xFFFFFFFF × 16 + 15 and the long long
        // cannot overflow.
        if (value > 0xFFFFFFFFLL) return false;
    }
    // Hexadecimal keeps the bit pattern: "$FFFFFFFF" gives -1 and "-$80000000" gives the lowest
    // int32, while "-$80000001" is refused.
    if (base == 16) {
        if (neg && value > 0x80000000LL) return false;
        result = static_cast<int32_t>(static_cast<uint32_t>(neg ? -value : value));
        return true;
    }
    // Decimal allows -2147483648 but refuses 2147483648. result is written only on success, so a
    // refused text leaves it untouched.
    if (neg ? value > 0x80000000LL : value > 0x7FFFFFFFLL) return false;
    result = static_cast<int32_t>(neg ? -value : value);
    return true;
}

bool IsIntegerText(const std::string& text) {
    int32_t value = 0;
    return ParseIntegerText(text, value);
}

std::string FormatTraceLine(const std::string& text, int number) {
    return "**** " + (text.empty() ? std::to_string(number) : text) + " **** ";
}

void DebugTrace(const std::string& text, int number) {
    routines_platform::TraceOut(FormatTraceLine(text, number));
}
