/*
 * Checks a disc folder the way the player would see it on another machine. CheckDisc finds the
 * autorun executable through Autorun.inf and reads the menus packed behind it, while a message
 * hook turns the readers' dialogs into silent answers. It then resolves every button's command
 * against a DiscShell, a view of the folder as a drive whose letter no command names. Each button
 * becomes a DiscButton describing its action, and each problem becomes a finding. Checker then
 * walks the folder for Joliet name limits and the sector-rounded size. DiscShell answers file
 * queries only from the folder, ignoring case, and refuses to run or create anything.
 */
#include "DiscCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "AutorunInf.h"
#include "MenuDocument.h"
#include "MenuStream.h"
#include "Package.h"
#include "SharedRoutines.h"
#include "Launch.h"
#include "MenuFile.h"
#include "PathVerdict.h"
#include "TargetSearch.h"
#include "DiscWalk.h"

namespace stdfs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Names as the disc's files spell them, in the 8-bit code page the menus use.
std::string NameOf(const stdfs::path& p) {
#ifdef _WIN32
    return p.filename().string();
#else
    // On Windows the narrow form is the ANSI code page; elsewhere the UTF-8 form is taken.
    return p.filename().u8string();
#endif
}

// The disc folder seen as the drive another machine gives it: "Q:\..." names the
// folder's contents, in any case, as on a CD; nothing else exists.
class DiscShell final : public ShellServices, public SearchUi {
public:
    // drive is a two-character form such as "Q:"; Root appends the backslash.
    DiscShell(stdfs::path root, std::string drive) : root_(std::move(root)), drive_(std::move(drive)) {}

    std::string Root() const { return drive_ + "\\"; }

    // The file or folder a path of the disc's drive names, found in any case.
    bool Locate(const std::string& path, stdfs::path& found, bool& isFolder) {
        // Only paths whose first two characters match the drive, case ignored, are handled; "q:\x"
        // matches drive "Q:".
        if (path.size() < 2 || Lower(path.substr(0, 2)) != Lower(drive_)) return false;
        stdfs::path at = root_;
        isFolder = true;
        // Components are split on backslashes only, after the drive, so "Q:\\docs" gives an empty
        // part that is skipped.
        size_t from = 2;
        while (from < path.size()) {
            size_t end = path.find('\\', from);
            if (end == std::string::npos) end = path.size();
            const std::string part = path.substr(from, end - from);
            from = end + 1;
            if (part.empty() || part == ".") continue;
            // ".." is refused rather than climbed, so no path reaches outside root_.
            if (part == "..") return false;
            // A component after a file cannot be resolved.
            if (!isFolder) return false;
            // Links are not followed: a copy of the disc leaves them out.
            bool matched = false;
            std::vector<DiscEntry> entries;
            std::string why;
            // Each component lists its folder afresh; a listing that fails means the path is not
            // found.
            if (!RealDiscFileSystem().List(at, entries, why)) return false;
            for (const DiscEntry& e : entries) {
                // The first listed entry matching in lowercase wins, so of two names differing
                // only in case, the earlier one is taken.
                if (e.link || Lower(NameOf(e.name)) != Lower(part)) continue;
                at /= e.name;
                isFolder = e.folder;
                matched = true;
                break;
            }
            if (!matched) return false;
        }
        // "Q:" or "Q:\" resolves to root_ itself, as a folder.
        found = at;
        return true;
    }

    bool FileExists(const std::string& path) override {
        stdfs::path p;
        bool folder = false;
        // True only for files; a folder of that name does not count.
        return Locate(path, p, folder) && !folder;
    }
    bool NormalFileExists(const std::string& path) override { return FileExists(path); }
    bool ListFolder(const std::string& folder, const std::string& pattern, std::vector<DirEntry>& entries) override {
        stdfs::path p;
        bool isFolder = false;
        if (!Locate(folder, p, isFolder) || !isFolder) return false;
        std::vector<DiscEntry> found;
        std::string why;
        if (!RealDiscFileSystem().List(p, found, why)) return false;
        for (const DiscEntry& f : found) {
            DirEntry e;
            e.Name = NameOf(f.name);
            e.IsFolder = f.folder;
            e.Link = f.link;
            // "*.*" keeps every entry; any other pattern keeps only files ending in ".htm" in any
            // case, so "Guide.HTM" is kept and a file named just ".htm" is not.
            if (pattern == "*.*" || (!e.IsFolder && Lower(e.Name).size() > 4 &&
                                     Lower(e.Name).substr(e.Name.size() - 4) == ".htm"))
                entries.push_back(e);
        }
        return true;
    }
    // These return empty or failure, so a search or resolve during the check never writes, creates
    // or runs anything.
    std::string WindowsFolder() override { return {}; }
    std::string TempFolder() override { return {}; }
    bool CreateSmallFile(const std::string&, const std::string&) override { return false; }
    bool RemoveFile(const std::string&) override { return false; }
    bool FindAssociatedProgram(const std::string&, const std::string&, std::string&) override { return false; }
    int Execute(void*, const std::string&, const std::string&, const std::string&, const std::string&, int) override {
        // Running a program always reports the file as not found.
        return kExecFileNotFound;
    }

    void ProcessMessages() override {}
    // The player's folder is the disc root.
    std::string PlayerFolder() const override { return Root(); }
    void ShowSearchWindow() override {}
    void ShowSearchFolder(const std::string&) override {}
    void FreeSearchWindow() override {}

private:
    stdfs::path root_;
    std::string drive_;
};

// The caption as the user reads it: "&&" is an ampersand, a single "&" marks the
// shortcut.
std::string PlainCaption(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        // "&&" skips the first ampersand and keeps the second; a lone "&" is dropped. "Save &&
        // &Quit" gives "Save & Quit".
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') ++i;
        else if (caption[i] == '&') continue;
        out += caption[i];
    }
    return out;
}

// "Q:\docs\x.pdf" as the disc's own path, "\docs\x.pdf".
std::string OnDisc(const std::string& path) { return path.size() > 2 ? path.substr(2) : "\\"; }

// Drive letters the commands name, so the disc's own stand-in letter is none of them.
std::string FreeDrive(const std::vector<std::string>& commands) {
    // Tries Q down to D. A letter counts as used if "X:" or "x:" appears anywhere in any command;
    // letter + 32 is its ASCII lowercase. With commands "q:\a" and "P:\b" the result is "O:". If
    // every letter is used, "Q:" is returned anyway.
    for (char letter = 'Q'; letter >= 'D'; --letter) {
        bool used = false;
        for (const std::string& c : commands)
            if (c.find(std::string(1, letter) + ":") != std::string::npos ||
                c.find(std::string(1, static_cast<char>(letter + 32)) + ":") != std::string::npos)
                used = true;
        if (!used) return std::string(1, letter) + ":";
    }
    return "Q:";
}

bool IsDriveLetterPath(const std::string& c) {
    // "C:foo" counts too, since only a letter and a colon are required.
    return c.size() >= 2 && std::isalpha(static_cast<unsigned char>(c[0])) && c[1] == ':';
}

// Characters a Joliet name may not hold.
bool JolietRefuses(unsigned char c) { return c < 0x20 || std::string("*/:;?\\").find(static_cast<char>(c)) != std::string::npos; }

// Characters of a name as Joliet counts them (UTF-16 units; the 8-bit code page
// gives one each, UTF-8 sequences one or two).
size_t JolietLength(const std::string& name) {
#ifdef _WIN32
    // On Windows names are in the ANSI code page, one byte per character.
    return name.size();
#else
    // UTF-8 continuation bytes are skipped, and four-byte sequences count twice, as a surrogate
    // pair. "é" counts 1 and an emoji counts 2.
    size_t n = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
#endif
}

std::string Megabytes(uint64_t bytes) {
    char buf[32];
    // Binary megabytes: 1572864 bytes print as "1.5 MB".
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return buf;
}

// The autorun executable Autorun.inf names, if it names one.
std::string AutorunOpen(const stdfs::path& root, bool& haveInf) {
    // Only the root folder is searched, for any casing of "autorun.inf". Reading is capped at
    // kMaxAutorunInfBytes, and gcount trims the text to what was read. The first file with an
    // open= line wins.
    haveInf = false;
    std::error_code ec;
    for (stdfs::directory_iterator it(root, ec), last; !ec && it != last; it.increment(ec)) {
        if (Lower(NameOf(it->path())) != "autorun.inf") continue;
        haveInf = true;
        std::ifstream in(it->path(), std::ios::binary);
        std::string text(kMaxAutorunInfBytes, '\0');
        in.read(&text[0], static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        const std::string open = AutorunInfOpen(text);
        if (!open.empty()) return open;
    }
    return {};
}

class Checker {
public:
    // Holds references, so root and result must outlive the Checker.
    Checker(const stdfs::path& root, DiscCheckResult& result) : root_(root), r_(result) {}

    void Add(DiscFindingKind kind, const std::string& text, const std::string& menu = "", int button = 0,
             const std::string& caption = "", bool problem = true) {
        // The braces follow DiscFinding's field order: Kind, Problem, Menu, Button, Caption, Text.
        r_.Findings.push_back({kind, problem, menu, button, caption, text});
    }

    void CheckNamesAndSize() {
        uint64_t bytes = 0;
        // Entries the walk leaves out (links, unreadable items) become findings below and add no
        // bytes.
        const DiscWalk walk = WalkDisc(RealDiscFileSystem(), root_);
        for (const DiscItem& item : walk.items) {
            const std::string name = NameOf(item.relative);
            const std::string where = DiscPath(item.relative);
            // Only the item's own last name is measured; folders are items too, so their names are
            // checked as well.
            if (JolietLength(name) > kJolietNameLength)
                Add(DiscFindingKind::NameTooLong,
                    where + ": the name is " + std::to_string(JolietLength(name)) +
                        " characters long; a CD or DVD holds at most " + std::to_string(kJolietNameLength));
            if (std::any_of(name.begin(), name.end(), [](char c) { return JolietRefuses(static_cast<unsigned char>(c)); }))
                Add(DiscFindingKind::NameCharacters, where + ": a CD or DVD cannot hold the characters * / : ; ? \\ in names");
            // Each folder takes one 2048-byte sector, and each file is rounded up to whole
            // sectors: 1 byte takes 2048, 4097 bytes take 6144, and an empty file takes 0.
            bytes += item.folder ? 2048 : (item.size + 2047) / 2048 * 2048;
        }
        for (const DiscLeftOut& left : walk.leftOut)
            Add(left.kind == DiscLeftOutKind::Link ? DiscFindingKind::Link : DiscFindingKind::Unreadable,
                DiscPath(left.relative) + ": " + DiscLeftOutReason(left));
        r_.Bytes = bytes;
        std::string media;
        // 700000000 bytes exceed 681984000 (650 MB CD) but not 737280000, so they fit only a 700
        // MB CD. A fitting size is a note, not a problem.
        if (bytes <= kCd650Bytes) media = "fits a 650 MB CD";
        else if (bytes <= kCd700Bytes) media = "too big for a 650 MB CD; fits a 700 MB CD";
        else if (bytes <= kDvdBytes) media = "too big for a CD; fits a 4.7 GB DVD";
        if (!media.empty()) Add(DiscFindingKind::Size, "the disc holds " + Megabytes(bytes) + ": " + media, "", 0, "", false);
        else Add(DiscFindingKind::TooBig, "the disc holds " + Megabytes(bytes) + ": too big for a 4.7 GB DVD");
    }

    // "\docs\guide.htm" for docs/guide.htm below the disc folder.
    static std::string DiscPath(const stdfs::path& relative) {
        // generic_string uses '/', which is turned into backslashes and given a leading one.
        std::string rel = relative.generic_string();
        for (char& c : rel)
            if (c == '/') c = '\\';
        return "\\" + rel;
    }

    const stdfs::path& root_;
    DiscCheckResult& r_;
};

// The packaged menus of the executable, read quietly: what cannot be read is a finding.
bool ReadMenus(const std::string& exePath, std::vector<std::pair<std::string, MenuDocument>>& menus,
               std::vector<std::string>& unreadable) {
    try {
        // A package that cannot be read, by failure or by exception, yields false, and the caller
        // reports no menus.
        if (!ReadPackageFile(exePath)) return false;
    } catch (const std::exception&) {
        return false;
    }
    // Only the first PackageFileCount entries of PackageTable belong to the package.
    const std::vector<PackageEntry> table(PackageTable.begin(), PackageTable.begin() + PackageFileCount);
    for (const PackageEntry& e : table) {
        MenuDocument doc;
        bool ok = false;
        try {
            // Each menu reopens the executable and seeks to its entry's position.
            OpenMenuFile(exePath, "", fmRead, false);
            CurrentMenuStream()->SeekTo(e.Position);
            // FileError is cleared, so only this menu's read decides its outcome.
            FileError = 0;
            ok = ReadMenuDocumentFromStream(doc, false) && !FileError;
        } catch (const std::exception&) {
            ok = false;
        }
        // Runs after success, failure and exception alike, so no menu file stays open for the next
        // entry.
        CloseMenuFile();
        if (ok) menus.emplace_back(e.Name, std::move(doc));
        else unreadable.push_back(e.Name);
    }
    return true;
}

}  // namespace

DiscCheckResult CheckDisc(const std::string& folder, const std::string& exeName) {
    DiscCheckResult result;
    const stdfs::path root = stdfs::path(folder);
    Checker check(root, result);
    // The reports of the menu readers become findings, not message boxes.
    MessageHook previous = SetMessageHook([](const MessageRequest& m) { return (m.buttons & mbYes) ? mrNo : mrOk; });
    struct Restore {
        MessageHook& hook;
        // Puts the previous hook back on every return, the early one included.
        ~Restore() { SetMessageHook(std::move(hook)); }
    } restore{previous};

    std::error_code ec;
    if (!stdfs::is_directory(root, ec)) {
        check.Add(DiscFindingKind::NoPlayer, folder + " is not a folder");
        return result;
    }
    bool haveInf = false;
    const std::string named = AutorunOpen(root, haveInf);
    // The caller's name wins, then Autorun.inf's open= program, then "Autorun.exe".
    std::string exe = !exeName.empty() ? exeName : !named.empty() ? named : "Autorun.exe";
    // A mismatch is possible only when the caller named the executable; the comparison ignores
    // case.
    if (!haveInf)
        check.Add(DiscFindingKind::NoAutorunInf, "there is no Autorun.inf: Windows will not start the menu by itself");
    else if (named.empty())
        check.Add(DiscFindingKind::NoAutorunInf, "Autorun.inf names no program to start (no open= line)");
    else if (Lower(named) != Lower(exe))
        check.Add(DiscFindingKind::NoAutorunInf, "Autorun.inf starts " + named + ", not " + exe);

    // This drive serves only to find the executable below root; the buttons use a second shell
    // whose letter is chosen later.
    DiscShell probe(root, "Q:");
    stdfs::path exePath;
    bool exeIsFolder = false;
    std::vector<std::pair<std::string, MenuDocument>> menus;
    std::vector<std::string> unreadable;
    // A missing executable, a folder of that name, an unreadable package or an empty package each
    // give one NoPlayer finding.
    if (!probe.Locate("Q:\\" + exe, exePath, exeIsFolder) || exeIsFolder) {
        check.Add(DiscFindingKind::NoPlayer, exe + " is not on the disc");
    } else if (!ReadMenus(exePath.string(), menus, unreadable) || (menus.empty() && unreadable.empty())) {
        check.Add(DiscFindingKind::NoPlayer, exe + " has no menus packed behind it");
    }
    // Unreadable menus carry the menu's name and button 0.
    for (const std::string& name : unreadable)
        check.Add(DiscFindingKind::UnreadableMenu, "the packaged menu cannot be read", name);
    // Counts readable menus only.
    result.Menus = static_cast<int>(menus.size());

    std::vector<std::string> commands;
    for (const auto& m : menus)
        for (const MenuButtonData& b : m.second.Buttons) commands.push_back(b.Command);
    // The letter is one no command mentions, so a command naming "Q:\..." is reported as another
    // drive instead of matching the disc by chance.
    DiscShell disc(root, FreeDrive(commands));

    for (const auto& menu : menus) {
        const std::string& menuName = menu.first;
        const MenuDocument& doc = menu.second;
        bool exits = false;
        // n is the 1-based button number used in findings.
        int n = 0;
        for (const MenuButtonData& b : doc.Buttons) {
            ++n;
            const std::string caption = PlainCaption(b.Caption);
            auto problem = [&](DiscFindingKind kind, const std::string& text) {
                check.Add(kind, text, menuName, n, caption);
            };
            // A button ending the menu counts, whatever its command also does.
            if (b.ExitMenu != 0) exits = true;
            DiscButton shown{menuName, n, caption, b.Command, ""};
            const ResolvedCommand r = ResolveCommand(b.Command, b.Argument, disc.Root());
            switch (r.Kind) {
                case CommandKind::NoAction: shown.Action = "does nothing"; break;
                case CommandKind::Message: shown.Action = "shows a message"; break;
                // An empty command on an exit button ends the menu.
                case CommandKind::Nothing: shown.Action = b.ExitMenu ? "ends the menu" : "does nothing"; break;
                case CommandKind::Web: shown.Action = "opens the web address " + r.Target; break;
                case CommandKind::Mail: shown.Action = "writes an e-mail: " + r.Target; break;
                case CommandKind::SubMenu: {
                    std::string name = r.Target;
                    // The action is still shown when the sub-menu is missing.
                    if (!PackageHasMenu(name))
                        problem(DiscFindingKind::MissingSubMenu, "the sub-menu " + b.Command + " is not packed");
                    shown.Action = "shows menu " + name;
                    break;
                }
                case CommandKind::Local: {
                    const std::string& c = r.Target;
                    // A trailing backslash marks a folder target; below, the found item must be of
                    // the same kind.
                    const bool folder = !c.empty() && c.back() == '\\';
                    const PathVerdict verdict = PhotoPathVerdict(c);
                    // A refused device path ends this button's checks.
                    if (verdict.Kind == PathVerdictKind::Refused) {
                        problem(DiscFindingKind::DevicePath, b.Command + " " + verdict.Reason + "; the player refuses it");
                        shown.Action = "refuses " + c;
                        break;
                    }
                    // A "\\" prefix is a network share, reported without further checks.
                    if (c.compare(0, 2, "\\\\") == 0) {
                        problem(DiscFindingKind::NetworkPath, b.Command + " is on a network share, not on the disc");
                        shown.Action = "opens " + c;
                        break;
                    }
                    std::string path = c;
                    // A path without a drive starts where the player starts: the disc's root.
                    if (!IsDriveLetterPath(path)) path = disc.Root() + path;
                    // Only the drive letters are compared.
                    const bool onDisc = Lower(path.substr(0, 2)) == Lower(disc.Root().substr(0, 2));
                    // Checking goes on: Locate fails for other drives, so the search below decides
                    // what the player would open.
                    if (!onDisc)
                        problem(DiscFindingKind::OtherDrive,
                                b.Command + " names drive " + path.substr(0, 2) +
                                    ": on another machine the disc has a drive letter of its own; write the path "
                                    "from the root of the disc (\\...) instead");
                    stdfs::path found;
                    bool isFolder = false;
                    // A file named "docs" does not satisfy the folder target "docs\".
                    const bool exists = disc.Locate(path, found, isFolder) && isFolder == folder;
                    if (exists) {
                        shown.Action = "opens " + OnDisc(path);
                        break;
                    }
                    // Folders are not searched. Off the disc, the OtherDrive finding stands alone.
                    if (folder) {
                        if (onDisc) problem(DiscFindingKind::MissingTarget, "the folder " + OnDisc(path) + " is not on the disc");
                        shown.Action = "opens a folder that is not there";
                        break;
                    }
                    // The disc serves as both shell and search window, as the player would use
                    // them. A result counts only if it differs from the path and is a file on the
                    // disc.
                    const std::string searched = FindTarget(path, disc, disc);
                    if (searched != path && disc.FileExists(searched)) {
                        problem(DiscFindingKind::FoundElsewhere,
                                (onDisc ? OnDisc(path) : b.Command) + " is not on the disc there; the player's search finds " +
                                    OnDisc(searched) + " instead");
                        shown.Action = "opens " + OnDisc(searched) + " (after a search)";
                    } else {
                        problem(DiscFindingKind::MissingTarget,
                                (onDisc ? OnDisc(path) : b.Command) + " is not on the disc, nor found anywhere on it");
                        shown.Action = "reports a missing file";
                    }
                    break;
                }
            }
            // Every button is listed, with or without problems.
            result.Buttons.push_back(shown);
        }
        // This is a menu-level finding, with button 0.
        if (!exits) check.Add(DiscFindingKind::NoExitButton, "no button ends the menu", menuName);
        // The editor opens the photo again when the menu is opened there: one on
        // another computer or a device is no photo to hand on with a disc.
        if (!doc.PhotoPath.empty()) {
            // Refused photo paths become DevicePath, and any other non-local path NetworkPath.
            const PathVerdict photo = PhotoPathVerdict(doc.PhotoPath);
            if (photo.Kind != PathVerdictKind::Local)
                check.Add(photo.Kind == PathVerdictKind::Refused ? DiscFindingKind::DevicePath : DiscFindingKind::NetworkPath,
                          "the photo " + doc.PhotoPath + " " + photo.Reason, menuName);
        }
    }
    // Runs last, so name and size findings follow all menu findings.
    check.CheckNamesAndSize();
    return result;
}

std::string DiscFindingLine(const DiscFinding& f) {
    std::string line;
    // Disc-wide findings (no menu, button 0) give the text alone; a menu finding gives "main.mng,
    // button 2 "Read Me": text".
    if (!f.Menu.empty()) line = f.Menu;
    if (f.Button > 0) line += ", button " + std::to_string(f.Button) + " \"" + f.Caption + "\"";
    if (!line.empty()) line += ": ";
    return line + f.Text;
}
