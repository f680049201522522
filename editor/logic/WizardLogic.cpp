/*
 * Turns the wizards' choices into command text and back, and works out page order, paths, menu
 * lists and remembered autorun settings, all as free functions with no shared state. WizardCommand
 * writes a command from an action and its texts; WizardStartFor reads a command back into an
 * action and texts, reversing the "$", "*", ".mng" and "mailto:" forms. MenuGraph, built fresh on
 * each call, links each menu to the sub-menus its commands name; ReachableMenus and
 * ProposedDefaultMenu walk it. ParseAutorunChoices and FormatAutorunChoices store the remembered
 * choices as one "|"-parted line per folder. Names are compared case-insensitively through Lower.
 */
#include "WizardLogic.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Only the end of s is lowered, so tail must already be lower case, as every caller's literal is.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == tail;
}

// Drops a dot and three-letter extension: "main.mng" gives "main". Anything shorter than four
// characters gives an empty string.
std::string WithoutLastFour(const std::string& s) { return s.size() >= 4 ? s.substr(0, s.size() - 4) : std::string(); }

}  // namespace

std::string WizardCommand(int action, const WizardTexts& t) {
    switch (action) {
    case kOpenDocument:
    case kStartApplication: return t.Target;
    // An empty target becomes "\\".
    case kOpenFolder: return !t.Target.empty() && t.Target.back() == '\\' ? t.Target : t.Target + "\\";
    case kInternetSite: return t.Address;
    // "intro" becomes "intro.mng", and "Intro.MNG" stays as it is.
    case kSubMenu: return EndsWithNoCase(t.Target, ".mng") ? t.Target : t.Target + ".mng";
    case kShowMessage: {
        // Menu texts break lines with the pilcrow.
        std::string out = "$";
        for (char c : t.Message) {
            // A CR becomes the pilcrow byte and each LF is dropped, so "a\r\nb" is written as "$a"
            // + pilcrow + "b". WizardStartFor turns each pilcrow back into CR LF.
            if (c == '\r') out += '\xB6';
            else if (c != '\n') out += c;
        }
        return out;
    }
    // "*" is the marker that WizardStartFor reads back as kNoActionSound.
    case kNoActionSound: return "*";
    // WizardStartFor finds the subject again by searching for "?subject=" in any letter case.
    case kSendEmail: return t.Subject.empty() ? "mailto:" + t.Address : "mailto:" + t.Address + "?Subject=" + t.Subject;
    default: return std::string();
    }
}

int WizardStep(int action, int step, bool forward) {
    // Forward from step 1 with kNoAction gives 2, which is then moved on to 3. Forward from 0 with
    // kSubMenu gives 1, which becomes 2, and back from 2 returns to 0.
    step += forward ? 1 : -1;
    if ((action == kNoActionSound || action == kNoAction) && step == 2) step = forward ? 3 : 1;
    if (action == kSubMenu && step == 1) step = forward ? 2 : 0;
    return std::max(0, step);
}

// "C:\docs\a.txt" becomes "\docs\a.txt".
std::string WithoutDrive(const std::string& path) { return path.size() >= 2 ? path.substr(2) : std::string(); }

std::string WithExeExtension(const std::string& text) { return EndsWithNoCase(text, ".exe") ? text : text + ".exe"; }

std::string AfterBrowse(const std::string& text) {
    std::string out = WithExeExtension(text);
    // Every ".mng" is erased, so "menu.mng" becomes "menu.mng.exe" and then "menu.exe".
    for (size_t p; (p = out.find(".mng")) != std::string::npos;) out.erase(p, 4);
    return out;
}

std::string FileNamePart(const std::string& path) {
    // A colon counts as a separator, so "C:setup.exe" gives "setup.exe".
    const size_t p = path.find_last_of("\\:");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string FolderPart(const std::string& path) {
    const size_t p = path.find_last_of("\\:");
    if (p == std::string::npos) return std::string();
    // The kept part ends in its separator, so WithBackslash adds one only after a colon: "C:x.exe"
    // gives "C:\".
    return WithBackslash(path.substr(0, p + 1));
}

std::string WithBackslash(const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

// Eight characters plus ".exe" make exactly 12.
bool NameLongerThanEightThree(const std::string& fileName) { return fileName.size() > 12; }

std::vector<std::string> MenuChoices(const std::vector<std::string>& folderFiles, const std::string& documentFileName) {
    std::vector<std::string> out;
    if (folderFiles.empty()) return out;
    // "New Menu" marks a document never saved, whose default falls back to the folder's first
    // file.
    const std::string def = WithoutLastFour(documentFileName != "New Menu" ? documentFileName : folderFiles.front());
    const std::string first = WithoutLastFour(folderFiles.front());
    out.push_back(def);
    for (size_t i = 1; i < folderFiles.size(); ++i) {
        const std::string name = WithoutLastFour(folderFiles[i]);
        // The entry equal to def takes the first file's name, so the two trade places. Files [a,
        // b, c] with document "c.mng" give [c, b, a]. The comparison is exact case.
        out.push_back(name == def ? first : name);
    }
    return out;
}

std::vector<std::string> PackageOrder(const std::vector<std::string>& ticked, const std::string& defaultCaption) {
    std::vector<std::string> files;
    for (const std::string& t : ticked) files.push_back(t + ".mng");
    const std::string def = defaultCaption + ".mng";
    auto it = std::find(files.begin(), files.end(), def);
    // Ticked [b, a, c] with default "a" give [a.mng, b.mng, c.mng]. With no match, or the default
    // already first, the order stays.
    if (!files.empty() && files.front() != def && it != files.end()) std::iter_swap(files.begin(), it);
    return files;
}

namespace {

bool StartsWithNoCase(const std::string& s, const std::string& head) {
    return s.size() >= head.size() && Lower(s.substr(0, head.size())) == head;
}

size_t FindNoCase(const std::string& s, const std::string& what) { return Lower(s).find(Lower(what)); }

}  // namespace

DiscPath PathOnDisc(const std::string& chosen, const std::string& menuFolder) {
    if (!menuFolder.empty()) {
        const std::string root = WithBackslash(menuFolder);
        // root is lowered because StartsWithNoCase lowers only chosen. "D:\Menu\docs\x.txt" under
        // "D:\Menu\" gives "\docs\x.txt".
        if (StartsWithNoCase(chosen, Lower(root))) return {true, "\\" + chosen.substr(root.size())};
        // The menu folder itself, as a folder dialog gives it (without the backslash).
        if (Lower(WithBackslash(chosen)) == Lower(root)) return {true, "\\"};
    }
    return {false, WithoutDrive(chosen)};
}

std::string FreeName(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    if (!taken(name)) return name;
    const size_t dot = name.find_last_of('.');
    // A name with no dot, or one whose only dot is its first character such as ".cfg", is all stem
    // and has no extension.
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = stem.size() == name.size() ? std::string() : name.substr(dot);
    // The loop ends only when taken refuses a candidate: "pic.jpg" tries "pic (2).jpg", then "pic
    // (3).jpg", and so on.
    for (int n = 2;; ++n) {
        const std::string candidate = stem + " (" + std::to_string(n) + ")" + ext;
        if (!taken(candidate)) return candidate;
    }
}

WizardStart WizardStartFor(const std::string& command, bool minimize, bool exitMenu, bool maximize) {
    WizardStart s;
    // exitMenu outranks minimize when both are set.
    s.AfterClick = exitMenu ? 2 : minimize ? 1 : 0;
    s.Maximize = maximize;
    // The same order of tests as the player's.
    if (command == "*") {
        s.Action = kNoActionSound;
    } else if (!command.empty() && command[0] == '$') {
        s.Action = kShowMessage;
        for (size_t i = 1; i < command.size(); ++i)
            s.Texts.Message += command[i] == '\xB6' ? std::string("\r\n") : std::string(1, command[i]);
    } else if (!SubMenuOf(command).empty()) {
        s.Action = kSubMenu;
        s.Texts.Target = command;
    } else if (command.empty()) {
        // A new button has no command and no switches; "open a document" is where
        // the wizard starts for it.
        if (exitMenu) s.Action = kExitButton;
        else if (minimize || maximize) s.Action = kNoAction;
    } else if (StartsWithNoCase(command, "http") || StartsWithNoCase(command, "www") ||
               StartsWithNoCase(command, "ftp")) {
        s.Action = kInternetSite;
        s.Texts.Address = command;
    } else if (StartsWithNoCase(command, "mailto")) {
        s.Action = kSendEmail;
        // 6 is the length of "mailto", and the colon after it is optional.
        std::string address = command.substr(6);
        if (!address.empty() && address[0] == ':') address.erase(0, 1);
        const size_t subject = FindNoCase(address, "?subject=");
        if (subject != std::string::npos) {
            // 9 is the length of "?subject=". "mailto:x?Subject=Hi" gives address "x" and subject
            // "Hi".
            s.Texts.Subject = address.substr(subject + 9);
            address.erase(subject);
        }
        s.Texts.Address = address;
    } else {
        // command is not empty here, because the empty case was taken above.
        s.Action = command.back() == '\\'             ? kOpenFolder
                   : EndsWithNoCase(command, ".exe") ? kStartApplication
                                                     : kOpenDocument;
        s.Texts.Target = command;
    }
    return s;
}

std::string SubMenuOf(const std::string& command) {
    // A slash or backslash means a path, not a menu in the same folder.
    if (!EndsWithNoCase(command, ".mng") || command.find_first_of("/\\") != std::string::npos) return std::string();
    return Lower(command);
}

namespace {

// The folder's menus by lower-case name, and for each the menus it names.
struct MenuGraph {
    std::vector<std::string> files;
    std::vector<std::vector<size_t>> names;

    // names[i] holds the distinct menus that menu i's commands name, in the order first named.
    // Commands naming menus outside the folder are dropped, and a menu naming itself is kept.
    explicit MenuGraph(const std::vector<MenuLinks>& menus) {
        for (const MenuLinks& m : menus) files.push_back(m.File);
        for (const MenuLinks& m : menus) {
            std::vector<size_t> out;
            for (const std::string& c : m.Commands) {
                const size_t to = Find(SubMenuOf(c));
                if (to != npos && std::find(out.begin(), out.end(), to) == out.end()) out.push_back(to);
            }
            names.push_back(out);
        }
    }
    static constexpr size_t npos = static_cast<size_t>(-1);
    // Linear and case-insensitive. With duplicate names, the first index wins.
    size_t Find(const std::string& name) const {
        if (name.empty()) return npos;
        for (size_t i = 0; i < files.size(); ++i)
            if (Lower(files[i]) == Lower(name)) return i;
        return npos;
    }
    // Breadth-first: order grows while it is read, so the start comes first and each menu appears
    // once.
    std::vector<size_t> Reach(size_t start) const {
        std::vector<size_t> order{start};
        std::vector<bool> seen(files.size(), false);
        seen[start] = true;
        for (size_t k = 0; k < order.size(); ++k)
            for (size_t to : names[order[k]])
                if (!seen[to]) {
                    seen[to] = true;
                    order.push_back(to);
                }
        return order;
    }
};

}  // namespace

std::vector<std::string> ReachableMenus(const std::vector<MenuLinks>& menus, const std::string& start) {
    const MenuGraph g(menus);
    std::vector<std::string> out;
    const size_t s = g.Find(start);
    // An empty result means start is not in the folder.
    if (s == MenuGraph::npos) return out;
    for (size_t i : g.Reach(s)) out.push_back(g.files[i]);
    return out;
}

std::string ProposedDefaultMenu(const std::vector<MenuLinks>& menus, const std::string& openMenu) {
    const MenuGraph g(menus);
    const size_t n = g.files.size();
    if (n == 0) return std::string();
    // reaches[i][j] is true when menu i leads to menu j, itself included.
    std::vector<std::vector<bool>> reaches(n, std::vector<bool>(n, false));
    std::vector<size_t> reachCount(n);
    for (size_t i = 0; i < n; ++i) {
        const std::vector<size_t> r = g.Reach(i);
        reachCount[i] = r.size();
        for (size_t j : r) reaches[i][j] = true;
    }
    // A candidate reaches every menu that names it: nothing outside its circle does.
    std::vector<size_t> candidates;
    std::vector<bool> namedByOther(n, false);
    for (size_t i = 0; i < n; ++i) {
        bool source = true;
        for (size_t p = 0; p < n; ++p) {
            // A menu naming itself does not count.
            const bool names = p != i && std::find(g.names[p].begin(), g.names[p].end(), i) != g.names[p].end();
            if (names) namedByOther[i] = true;
            // Example: main names a and b, and a names main. Then a is a candidate too, since it
            // reaches main, and both reach 3 menus.
            if (names && !reaches[i][p]) source = false;
        }
        if (source) candidates.push_back(i);
    }
    size_t most = 0;
    for (size_t i : candidates) most = std::max(most, reachCount[i]);
    std::vector<size_t> best;
    for (size_t i : candidates)
        if (reachCount[i] == most) best.push_back(i);
    auto byName = [&](size_t a, size_t b) { return Lower(g.files[a]) < Lower(g.files[b]); };
    std::vector<size_t> roots;
    for (size_t i : best)
        if (!namedByOther[i]) roots.push_back(i);
    // In that example each is named by the other, so roots is empty. The tie-break below picks
    // main, which names 2 menus to a's 1.
    if (!roots.empty()) {
        const size_t open = g.Find(openMenu);
        if (std::find(roots.begin(), roots.end(), open) != roots.end()) return g.files[open];
        return g.files[*std::min_element(roots.begin(), roots.end(), byName)];
    }
    return g.files[*std::min_element(best.begin(), best.end(), [&](size_t a, size_t b) {
        if (g.names[a].size() != g.names[b].size()) return g.names[a].size() > g.names[b].size();
        return byName(a, b);
    })];
}

std::vector<AutorunChoices> ParseAutorunChoices(const std::string& text) {
    std::vector<AutorunChoices> all;
    size_t start = 0;
    // Only lines that parse count towards the limit of 20.
    while (start < text.size() && all.size() < kRememberedDiscFolders) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> parts;
        for (size_t p = 0;;) {
            const size_t bar = line.find('|', p);
            parts.push_back(line.substr(p, bar == std::string::npos ? std::string::npos : bar - p));
            if (bar == std::string::npos) break;
            p = bar + 1;
        }
        // A line needs a non-empty folder and default and at least one more field, even an empty
        // one. "D:\Menu|main.mng|main.mng|help.mng" gives folder "D:\Menu\" and two menus.
        if (parts.size() < 3 || parts[0].empty() || parts[1].empty()) continue;
        AutorunChoices c{WithBackslash(parts[0]), parts[1], {}};
        for (size_t i = 2; i < parts.size(); ++i)
            if (!parts[i].empty()) c.Menus.push_back(parts[i]);
        all.push_back(std::move(c));
    }
    return all;
}

std::string FormatAutorunChoices(const std::vector<AutorunChoices>& all) {
    std::string out;
    for (const AutorunChoices& c : all) {
        out += c.Folder + "|" + c.Default;
        for (const std::string& m : c.Menus) out += "|" + m;
        // ParseAutorunChoices strips the CR again.
        out += "\r\n";
    }
    return out;
}

void RememberAutorunChoices(std::vector<AutorunChoices>& all, const AutorunChoices& c) {
    // Any earlier entry for the same folder, in any letter case, is removed before c goes to the
    // front.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const AutorunChoices& e) { return Lower(e.Folder) == Lower(c.Folder); }),
              all.end());
    all.insert(all.begin(), c);
    if (all.size() > kRememberedDiscFolders) all.resize(kRememberedDiscFolders);
}

const AutorunChoices* FindAutorunChoices(const std::vector<AutorunChoices>& all, const std::string& folder) {
    for (const AutorunChoices& c : all)
        if (Lower(c.Folder) == Lower(WithBackslash(folder))) return &c;
    return nullptr;
}
