#include "PathVerdict.h"

#include <cctype>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Windows takes a name for a device when what comes before its first dot or colon,
// without trailing spaces, is a device's name: "con", "COM1.jpg", "nul .txt",
// "aux:x" all are. The name itself is taken without its trailing dots and spaces
// first, as Windows strips them ("CON." and "CON " are CON). COM and LPT take the
// digits 0 to 9 and the superscripts 1, 2 and 3 (in Windows-1252 or in UTF-8).
bool IsDeviceName(std::string name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    const size_t end = name.find_first_of(".:");
    std::string stem = name.substr(0, end);
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    stem = Upper(stem);
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$")
        return true;
    if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) return false;
    const std::string digit = stem.substr(3);
    if (digit.size() == 1 && std::isdigit(static_cast<unsigned char>(digit[0]))) return true;
    static const char* const kSuperscripts[] = {"\xB9", "\xB2", "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
    for (const char* s : kSuperscripts)
        if (digit == s) return true;
    return false;
}

}  // namespace

std::string NetworkHost(const std::string& path) {
    if (path.size() < 3 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return {};
    if (path[2] == '?' || path[2] == '.' || IsSeparator(path[2])) return {};
    size_t end = 2;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    return path.substr(2, end - 2);
}

PathVerdict PhotoPathVerdict(const std::string& path) {
    PathVerdict v;
    if (path.empty()) {
        v.Reason = "is empty";
        return v;
    }
    // "\\?\" and "\??\" hand the rest to the system unchecked, "\\.\" names devices
    // and pipes; nothing a menu names needs them.
    if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[3]) &&
        ((IsSeparator(path[1]) && (path[2] == '?' || path[2] == '.')) || (path[1] == '?' && path[2] == '?'))) {
        v.Reason = "names a device or a raw system path, which is never opened";
        return v;
    }
    for (size_t from = 0; from <= path.size();) {
        size_t end = from;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        if (IsDeviceName(path.substr(from, end - from))) {
            v.Reason = "names a device (" + path.substr(from, end - from) + "), which is never opened";
            return v;
        }
        from = end + 1;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        const std::string host = NetworkHost(path);
        v.Kind = PathVerdictKind::NeedsConsent;
        v.Reason = "is on another computer (" + (host.empty() ? std::string("a network share") : host) +
                   "): opening it sends your Windows sign-in to that computer";
        return v;
    }
    v.Kind = PathVerdictKind::Local;
    return v;
}
