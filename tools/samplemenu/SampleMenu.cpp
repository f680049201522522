// samplemenu FOLDER: writes sample.mng into FOLDER, the sample menu that setup
// installs as "Sample Menu.exe" beside the Menu Editor, its help file and the
// Internet shortcut. Its buttons start those from the menu program's own folder
// ("%"), go to the web site, or close the menu.
// Only the fields are written (a menu without pictures); `mngtool render --style N`
// draws the pictures with a built-in style and `mngtool pack` makes the program.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "DemoContent.h"
#include "FileSys.h"
#include "HalvaneWeb.h"
#include "MenuDocument.h"
#include "ShownMenu.h"
#include "SharedRoutines.h"

namespace {

constexpr const char* kFileName = "sample.mng";
// Menu texts break lines with the pilcrow of the ANSI code page.
const std::string kBreak = "\xB6";

// The address as people read it: "https://www.halvane.example/" gives
// "www.halvane.example".
std::string ShownAddress(std::string address) {
    const size_t scheme = address.find("://");
    if (scheme != std::string::npos) address.erase(0, scheme + 3);
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

MenuButtonData Button(const std::string& caption, const std::string& command, const std::string& description,
                       int exitMenu = 0) {
    MenuButtonData b;
    b.Caption = caption;
    b.Command = command;
    b.Description = description;
    b.ExitMenu = exitMenu;
    b.Shortcut = ShortcutOf(caption);
    return b;
}

MenuDocument SampleMenu() {
    // The demo disc's main menu lends the settings a hand-made menu would have
    // (placed in the middle of the screen, sized to its texts, fonts and shadows
    // for any style); everything it shows is the sample's own.
    MenuDocument doc = demo::DemoMenus().front().doc;
    doc.Title = "Halvane Sample Menu";
    // The player breaks lines at the pilcrows, but the style engine sizes the menu
    // without counting them: a short text keeps clear of the bottom.
    doc.MenuText = "Welcome to Halvane!" + kBreak + kBreak +
                   "This menu was made with Halvane, just as your own menus will be." + kBreak + kBreak +
                   "Point at a button to see what it does.";
    // The skin is tinted with Auto Adjust on, as in the editor's new menu.
    doc.AutoAdjust = 1;
    doc.Buttons = {
        Button("Start the &Menu Editor", "%Halvane Menu Editor.exe",
               "Starts the Halvane Menu Editor: design your menus and make your autorun programs."),
        Button("Read the &Help", "%Halvane Help.chm",
               "Opens the Halvane Help: how to make a menu, step by step."),
        Button("Visit the &Website", HALVANE_WEB_ADDRESS,
               "Opens " + ShownAddress(HALVANE_WEB_ADDRESS) + " in your web browser: news, updates and support."),
        Button("E&xit", "", "Closes this menu.", 1),
    };
    return doc;
}

}  // namespace

int main(int argc, char** argv) {
    SetAppTitle("samplemenu");
    // A console tool: reports go to standard error instead of message boxes, and
    // an existing sample.mng is simply replaced.
    SetMessageHook([](const MessageRequest& r) {
        std::fprintf(stderr, "samplemenu: %s\n", r.text.c_str());
        return (r.buttons & mbYes) ? mrYes : mrOk;
    });
    if (argc != 2 || !*argv[1]) {
        std::fprintf(stderr, "usage: samplemenu FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (folder.back() != '/' && folder.back() != '\\') folder += fs::Separator();

    const MenuDocument doc = SampleMenu();
    FileError = 0;
    if (!SaveMenuDocument(doc, kFileName, folder, false, false) || FileError) {
        std::fprintf(stderr, "samplemenu: cannot write %s%s\n", folder.c_str(), kFileName);
        return 1;
    }
    std::printf("%s%s  \"%s\", %zu buttons\n", folder.c_str(), kFileName, doc.Title.c_str(), doc.Buttons.size());
    return 0;
}
