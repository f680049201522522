#include "Launch.h"

#include <cctype>

#include "PathVerdict.h"
#include "SharedRoutines.h"

namespace {

// Times the click sound lets messages run after it starts, so that the button's
// pressed picture is drawn while the sound begins.
constexpr int kClickMessageRounds = 100;

constexpr unsigned char kPilcrow = 182;  // line break of menu texts

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool StartsNoCase(const std::string& s, const char* prefix) {
    const std::string p = prefix;
    return s.size() >= p.size() && Lower(s.substr(0, p.size())) == p;
}

bool EndsNoCase(const std::string& s, const char* suffix) {
    const std::string p = suffix;
    return s.size() >= p.size() && Lower(s.substr(s.size() - p.size())) == p;
}

bool EndsWithBackslash(const std::string& s) { return !s.empty() && s.back() == '\\'; }

std::string WithBackslash(const std::string& folder) {
    return EndsWithBackslash(folder) ? folder : folder + "\\";
}

// Up to and including the last backslash; empty for a bare name.
std::string FolderOf(const std::string& path) {
    size_t p = path.rfind('\\');
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ReplaceAll(std::string s, const std::string& what, const std::string& with) {
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size()))
        s.replace(p, what.size(), with);
    return s;
}

int ShowCommandOf(int32_t maximizeWindow) {
    switch (ShowStateOf(maximizeWindow)) {
        case ShowState::Normal: return kShowNormal;
        case ShowState::Maximized: return kShowMaximized;
        case ShowState::Hidden: break;
    }
    return kShowHidden;
}

// The first ordinary "*.htm" file of folder, with its folder; empty when none.
std::string FirstPage(ShellServices& shell, const std::string& folder) {
    std::vector<DirEntry> entries;
    if (!shell.ListFolder(folder, "*.htm", entries)) return {};
    for (const DirEntry& e : entries)
        if (!e.IsFolder && !e.Hidden && !e.System && !e.Name.empty() && e.Name[0] != '.') return folder + e.Name;
    return {};
}

// Clears the busy flag however a command ends.
struct BusyRelease {
    bool& busy;
    ~BusyRelease() { busy = false; }
};

}  // namespace

ResolvedCommand ResolveCommand(const std::string& command, const std::string& argument,
                               const std::string& playerFolder, const std::string& discRoot) {
    ResolvedCommand r;
    std::string c = command;
    if (c == "*") {
        r.Kind = CommandKind::NoAction;
        return r;
    }
    if (!c.empty() && c[0] == '$') {
        for (char& ch : c)
            if (static_cast<unsigned char>(ch) == kPilcrow) ch = '\r';
        r.Kind = CommandKind::Message;
        r.Target = c.substr(1);
        return r;
    }
    if (EndsNoCase(c, ".mng") && c.find_first_of("/\\") == std::string::npos) {
        r.Kind = CommandKind::SubMenu;
        r.Target = Lower(c);
        return r;
    }
    if (c.empty()) {
        r.Kind = CommandKind::Nothing;
        return r;
    }
    r.Argument = ReplaceAll(argument, "%CD%", playerFolder.substr(0, 1));
    if (c[0] == '%') c = playerFolder + c.substr(1);
    const bool web = StartsNoCase(c, "http") || StartsNoCase(c, "www") || StartsNoCase(c, "ftp");
    const bool local = !web && !StartsNoCase(c, "mailto");
    r.Kind = web ? CommandKind::Web : local ? CommandKind::Local : CommandKind::Mail;
    // Quotes around a whole path keep the argument unquoted; the file itself is
    // tested, searched and opened without them.
    r.Quoted = c[0] == '"';
    if (local && r.Quoted && c.size() > 2 && c.back() == '"') c = c.substr(1, c.size() - 2);
    if (local)
        for (char& ch : c)
            if (ch == '/') ch = '\\';
    // "\\server\share\..." names a network path of its own, not a folder on the
    // player's drive.
    if (local && !c.empty() && c[0] == '\\' && c.compare(0, 2, "\\\\") != 0)
        c = (discRoot.empty() ? DriveOf(playerFolder) : discRoot) + c;
    // The address goes to the browser in quotes: a quote inside it would end them
    // and hand the rest to the browser as switches of its own. No address holds
    // one; it is written as the browser itself writes it.
    if (web) c = ReplaceAll(c, "\"", "%22");
    r.Target = c;
    return r;
}

void Launcher::PlayClick(bool synchronous) {
    if (clickPlayed_) return;
    clickPlayed_ = true;
    ui_.PlayClickSound(button_, synchronous);
    for (int i = 0; i < kClickMessageRounds; ++i) ui_.ProcessMessages();
}

bool Launcher::LoadPackagedMenu(const std::string& name) {
    if (!ui_.PackageHasMenu(name)) return false;
    const bool loaded = ui_.LoadMenu(name);
    ui_.ProcessMessages();
    // A menu that could not be read changed nothing, so there is no change to sound.
    if (loaded) ui_.PlayChangeSound(name);
    return true;
}

void Launcher::ApplyWindowSwitches(const std::string& command, int32_t exitMenu, int32_t minimizeMenu) {
    ui_.ProcessMessages();
    if (exitMenu != 0) {
        if (command.empty()) PlayClick(false);
        ui_.HideWindow();
        ui_.FormUnload();
        ui_.ProcessMessages();
        busy_ = false;
        ui_.EndPlayer();
        return;
    }
    if (minimizeMenu != 0) ui_.MinimizePlayer();
    ui_.ProcessMessages();
}

void Launcher::RunCommand(int n, const ShownButton& button) {
    ui_.ProcessMessages();
    if (busy_) return;
    busy_ = true;
    BusyRelease release{busy_};
    clickPlayed_ = false;
    button_ = n;

    // The record belongs to the menu on screen, which a sub-menu replaces on the way.
    const std::string stored = button.Command;
    const std::string argument = button.Argument;
    const int32_t exitMenu = button.ExitMenu;
    const int32_t minimizeMenu = button.MinimizeMenu;
    const int32_t maximizeWindow = button.MaximizeWindow;
    const ResolvedCommand r = ResolveCommand(stored, argument, ui_.PlayerFolder(), ui_.DiscRoot());
    std::string c = r.Target;

    switch (r.Kind) {
        case CommandKind::NoAction:
            ui_.PlayNoActionSound();
            return;
        case CommandKind::Message:
            PlayClick(true);
            ui_.ShowMessage(c, mtInformation);
            ApplyWindowSwitches(stored, exitMenu, minimizeMenu);
            return;
        case CommandKind::SubMenu:
            PlayClick(true);
            if (!LoadPackagedMenu(c)) ui_.ShowMessage("Could not find menu:\r" + stored, mtWarning);
            return;
        case CommandKind::Nothing:
            PlayClick(false);
            ApplyWindowSwitches(c, exitMenu, minimizeMenu);
            return;
        default:
            break;
    }
    std::string a = r.Argument;
    const bool web = r.Kind == CommandKind::Web, local = r.Kind == CommandKind::Local;
    const bool quotedCommand = r.Quoted;

    std::string w;
    // A device ("\\.\COM1", "CON") is never handed to the shell.
    const PathVerdict verdict = PhotoPathVerdict(c);
    if (local && verdict.Kind == PathVerdictKind::Refused) {
        PlayClick(true);
        ui_.ShowMessage(ui_.MessageCaption() + " cannot open:\r\r" + stored + "\r\rIt " + verdict.Reason + ".",
                        mtWarning);
        return;
    }
    if (local) {
        if (!EndsWithBackslash(c) && !shell_.FileExists(c)) {
            PlayClick(true);
            c = FindTarget(c, shell_, ui_);
        }
        w = FolderOf(c);
    }
    // What the user is told could not be opened: the file as found, not the
    // command, which may name a place the search did not find it in.
    const std::string tried = c;
    if (web) {
        a = c;
        std::string browser = FindBrowser(a);
        if (!browser.empty()) {
            c = browser;
            w.clear();
        } else {
            a.clear();
        }
    }
    if (EndsNoCase(c, "pdx")) {
        a = c;
        std::string program;
        if (shell_.FindAssociatedProgram(a, "", program) && !program.empty()) {
            c = program;
            w = FolderOf(program);
        } else {
            c = a;
            a.clear();
        }
    }
    if (!a.empty() && !quotedCommand && c[0] != '"' && a[0] != '\\' && a[0] != '/' && a[0] != '-')
        a = '"' + a + '"';

    const char* verb = EndsWithBackslash(c) ? "explore" : "open";
    const int error = shell_.Execute(ui_.OwnerWindow(), verb, c, a, w, ShowCommandOf(maximizeWindow));
    ui_.ProcessMessages();
    PlayClick(true);

    if (error == kExecFileNotFound) {
        if (ui_.ErrorSwitch(1))
            ui_.ShowMessage(ui_.MessageCaption() + " cannot find the specified file:\r\r" + stored, mtInformation);
        return;
    }
    if (error == kExecNoAssociation) {
        // A package may carry its own viewer for a file type as a menu named after the
        // extension.
        size_t dot = c.rfind('.');
        std::string ext = dot == std::string::npos ? c.substr(1) : c.substr(dot + 1);
        if (LoadPackagedMenu(Lower(ext + ".mng"))) return;
        if (ui_.ErrorSwitch(2))
            ui_.ShowMessage("You do not appear to have a suitable viewer (or version) able to open the file:\r\n\r\n" +
                                tried,
                            mtWarning);
        return;
    }
    ApplyWindowSwitches(c, exitMenu, minimizeMenu);
}

std::string Launcher::FindBrowser(const std::string& address) {
    std::string page;
    if (!address.empty() && shell_.FileExists(address)) page = address;

    if (page.empty()) {
        // Any page will do: the program associated with it is the browser.
        std::string windows = shell_.WindowsFolder();
        if (windows.empty()) windows = "C:\\Windows";
        const std::string win = WithBackslash(windows);
        const std::string places[] = {
            win,
            WithBackslash(ui_.PlayerFolder()),
            windows.substr(0, 1) + ":\\Program Files\\Common Files\\Microsoft Shared\\Stationery\\",
            win + "system\\",
            win + "help\\",
            win + "web\\",
        };
        for (const std::string& place : places) {
            page = FirstPage(shell_, place);
            if (!page.empty()) break;
        }
    }

    std::string probe;
    bool probeMade = false;
    if (page.empty()) {
        // No page anywhere: make one. The root of the system drive is not writable for
        // a normal user, the user's temporary folder is.
        const std::string temp = shell_.TempFolder();
        if (!temp.empty()) {
            const std::string folder = WithBackslash(temp);
            probe = folder + "brwsrchk.htm";
            probeMade = shell_.CreateSmallFile(probe, " \r\n");
            page = FirstPage(shell_, folder);
        }
    }

    std::string program;
    const bool found = !page.empty() && shell_.FindAssociatedProgram(page, "", program);
    if (probeMade) shell_.RemoveFile(probe);
    return found ? program : std::string();
}
