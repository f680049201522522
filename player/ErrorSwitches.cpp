/*
 * Reads the player's err.txt, whose first three lines become the three switches in file order.
 * ReadErrorSwitches reads at most about the first four kilobytes and passes them to
 * ParseErrorSwitches. ParseErrorSwitches splits the text into lines and gives each line to
 * ParseBooleanText, which changes a switch only when the text parses.
 */
#include "ErrorSwitches.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "FileSys.h"

namespace {

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool EqualsNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both strings must end together, so "tru" and "trueX" do not match.
    return i == a.size() && b[i] == 0;
}

}  // namespace

bool ParseBooleanText(const std::string& text, bool& value) {
    std::string t = Trimmed(text);
    if (t.empty()) return false;
    if (EqualsNoCase(t, "true")) {
        value = true;
        return true;
    }
    if (EqualsNoCase(t, "false")) {
        value = false;
        return true;
    }
    // strtod alone would also take "inf", "nan" and hexadecimal forms; a switch file
    // holds plain decimal numbers.
    bool digit = false;
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digit = true;
        else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
            return false;
    }
    if (!digit) return false;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The whole text must be used. Text such as "1e" or "1-2" passes the character check, but
    // strtod stops after the "1", so it is refused.
    if (end != t.c_str() + t.size()) return false;
    // "0", "0.0", "-0" and "0e5" give false, while "2" and "0.5" give true.
    value = d != 0.0;
    return true;
}

ErrorSwitches ParseErrorSwitches(const std::string& contents) {
    ErrorSwitches s;
    // Pointers let the loop fill the switches in file order, one line each.
    bool* switches[3] = {&s.ReportMissingTargets, &s.ReportMissingViewers, &s.Third};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = contents.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = contents.size();
        ParseBooleanText(contents.substr(pos, end - pos), *switches[i]);
        // At the end of the text, any later switches keep their default of on.
        if (end == contents.size()) break;
        // CR LF counts as one break. For "1\r\r0", the second line is empty, so it keeps its
        // default, and the third line reads "0".
        pos = end + ((contents[end] == '\r' && end + 1 < contents.size() && contents[end + 1] == '\n') ? 2 : 1);
    }
    return s;
}

ErrorSwitches ReadErrorSwitches(const std::string& playerFolder) {
    std::FILE* f = fs::OpenRead(playerFolder + "err.txt");
    if (!f) return ErrorSwitches{};
    std::string contents;
    char buf[512];
    size_t n;
    // Three short lines; nothing past the first few kilobytes can matter.
    while (contents.size() < 4096 && (n = std::fread(buf, 1, sizeof buf, f)) > 0) contents.append(buf, n);
    std::fclose(f);
    return ParseErrorSwitches(contents);
}
