/*
 * Derives file names, window captions and message texts for the document commands, and keeps the
 * lists of saved and recent menus. Name comparisons and the ".mng" test for Save ignore the case
 * of ASCII letters only, through Lower, while SaveAsFileName compares exactly. Recent menus go
 * from text to a list with ParseRecentMenus, are updated with RememberRecentMenu and go back to
 * text with FormatRecentMenus.
 */
#include "DocumentNames.h"

#include <algorithm>

#include "FileSys.h"
#include "WizardLogic.h"

namespace {

// Only the ASCII letters A..Z change; the bytes of UTF-8 characters pass through unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string LowerCase(std::string s) {
    for (char& c : s) c = Lower(c);
    return s;
}

// File names compare as Windows shows them: without regard to letter case. Names
// that differ only in case (possible on other systems) still get a fixed order.
bool NameLess(const std::string& a, const std::string& b) {
    const std::string la = LowerCase(a), lb = LowerCase(b);
    return la != lb ? la < lb : a < b;
}

}  // namespace

bool SaveNeedsSaveAs(const std::string& fileName) { return !EndsWith(LowerCase(fileName), ".mng"); }

std::string SaveAsFileName(const std::string& chosen) {
    return EndsWith(chosen, ".mng") ? chosen : chosen + ".mng";
}

std::string MenuFileNameFromTitle(const std::string& title) {
    constexpr size_t kMaxNameLength = 120;
    std::string name;
    for (char c : title) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes and the nine forbidden characters are dropped, but bytes from 128 up stay,
        // so UTF-8 letters survive.
        if (u < 32 || std::string("\\/:*?\"<>|").find(c) != std::string::npos) continue;
        name += c;
    }
    auto trim = [](std::string& s) {
        const size_t first = s.find_first_not_of(" .");
        // A name made only of spaces and dots becomes empty and later falls through to "New
        // Menu.mng".
        if (first == std::string::npos) {
            s.clear();
            return;
        }
        s = s.substr(first, s.find_last_not_of(" .") - first + 1);
    };
    trim(name);
    if (name.size() > kMaxNameLength) {
        // Never inside a UTF-8 character.
        size_t cut = kMaxNameLength;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        // If byte 120 is a plain byte or starts a character, the cut falls there; if it continues
        // a character, the cut backs up to that character's lead byte and drops it whole. The
        // second trim removes any spaces or dots the cut left at the end.
        name.erase(cut);
        trim(name);
    }
    if (name.empty()) return "New Menu.mng";
    // "CON.mng" would open the console, whatever follows the dot.
    static const char* const kDevices[] = {"con", "prn", "aux", "nul", "com1", "com2", "com3", "com4", "com5",
                                           "com6", "com7", "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5",
                                           "lpt6", "lpt7", "lpt8", "lpt9"};
    // The stem runs up to the first dot, lower-cased and without trailing spaces, so "Con .txt"
    // gives "con" and the name becomes "_Con .txt.mng".
    const std::string stem = LowerCase(name.substr(0, name.find('.')));
    const std::string trimmedStem = stem.substr(0, stem.find_last_not_of(' ') + 1);
    if (std::any_of(std::begin(kDevices), std::end(kDevices), [&](const char* d) { return trimmedStem == d; }))
        name = "_" + name;
    return name + ".mng";
}

std::string PhotoPathForMenu(const std::string& photo, const std::string& menuFolder) {
    if (menuFolder.empty()) return photo;
    const DiscPath onDisc = PathOnDisc(photo, menuFolder);
    // PathOnDisc decides whether the photo lies under the folder. The path it gives loses its
    // first character, and a path of one character or less leaves the full photo path in place.
    return onDisc.OnDisc && onDisc.Path.size() > 1 ? onDisc.Path.substr(1) : photo;
}

std::string DocumentCaption(const std::string& fileName, const std::string& title, const std::string& appTitle,
                            bool changed) {
    return fileName + (changed ? "*" : "") + " (" + title + ") - " + appTitle;
}

std::string UntitledCaption(const std::string& appTitle, bool changed) {
    return changed ? "Untitled* - " + appTitle : appTitle;
}

std::string SaveChangesQuestion(const std::string& fileName) {
    return "Do you want to save the changes you made to " + fileName;
}

std::string ExitButtonWarning() {
    return "An exit button was not found on this menu.\r"
           "\r"
           "Remember to add a button with no command and \"Exit the\"\r"
           "menu system when this button is clicked.\" Set To allow\r"
           "your users to close the menu without executing a command.\r";
}

std::string KeptStyleFileName(const std::string& fileName) {
    std::string name = fs::ExtractName(fileName);
    const size_t dot = name.find_last_of('.');
    // Only the last extension goes: a name "a.b.c" gives "a.b.hlvsty".
    if (dot != std::string::npos) name.erase(dot);
    return name + ".hlvsty";
}

std::vector<std::string> SavedMenuFiles(const std::string& folder) {
    std::vector<std::string> names = fs::ListFiles(folder, "*.mng");
    // The sort comes before the cut, so the list holds the first 20 names in alphabetical order,
    // not the first 20 the file system returned.
    std::sort(names.begin(), names.end(), NameLess);
    if (names.size() > static_cast<size_t>(kSavedMenuItems)) names.resize(kSavedMenuItems);
    return names;
}

std::vector<std::string> StyleFilesIn(const std::string& folder) { return fs::ListFiles(folder, "*.hlvsty"); }

std::vector<std::string> ParseRecentMenus(const std::string& text) {
    std::vector<std::string> paths;
    size_t start = 0;
    // Lines are split at "\n" and lose one trailing "\r", so both line endings read. Blank lines
    // are skipped, a later copy of a path in another letter case is dropped, and reading stops
    // once nine paths are kept.
    while (start < text.size() && static_cast<int>(paths.size()) < kRecentMenuItems) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (line.empty()) continue;
        const std::string lower = LowerCase(line);
        if (std::none_of(paths.begin(), paths.end(), [&](const std::string& p) { return LowerCase(p) == lower; }))
            paths.push_back(line);
    }
    return paths;
}

std::string FormatRecentMenus(const std::vector<std::string>& paths) {
    std::string text;
    // Every path, the last one included, ends in "\r\n", and ParseRecentMenus reads this back as
    // the same list.
    for (const std::string& p : paths) text += p + "\r\n";
    return text;
}

void RememberRecentMenu(std::vector<std::string>& paths, const std::string& path) {
    if (path.empty()) return;
    const std::string lower = LowerCase(path);
    // The new spelling replaces any older one: remembering "c:\a.mng" over ["C:\A.mng", "B.mng"]
    // gives ["c:\a.mng", "B.mng"].
    paths.erase(std::remove_if(paths.begin(), paths.end(), [&](const std::string& p) { return LowerCase(p) == lower; }),
                paths.end());
    paths.insert(paths.begin(), path);
    if (paths.size() > static_cast<size_t>(kRecentMenuItems)) paths.resize(kRecentMenuItems);
}

std::string RecentMenuCaption(int index, const std::string& path) {
    auto shown = [](const std::string& s) {
        std::string out;
        for (char c : s) {
            // The "&" is doubled so that the Windows menu does not take it as an access-key
            // marker.
            if (c == '&') out += '&';
            out += c;
        }
        return out;
    };
    std::string folder = fs::ExtractFolder(path);
    // A folder shows without its closing backslash; a drive's root keeps it.
    const bool driveRoot = folder.size() == 3 && folder[1] == ':';
    // "C:\Discs\Demo\" gives "C:\Discs\Demo", while "C:\" and a one-character folder keep their
    // backslash.
    if (folder.size() > 1 && !driveRoot && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return "&" + std::to_string(index + 1) + " " + shown(fs::ExtractName(path)) + "  (" + shown(folder) + ")";
}
