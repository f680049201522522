/*
 * Builds the two menus and two documents of the demo disc and writes them into a folder. Every
 * menu starts from BaseDocument's shared look; DemoMenus then sets each one's panel, footer and
 * colours, and Lay places its buttons and text box inside that panel. WriteDemoDisc first writes
 * DemoFiles, then hands each menu to the caller's paint callback before saving it, so whatever
 * paint changes in the document is saved.
 */
#include "DemoContent.h"

#include <filesystem>
#include <fstream>

#include "FileSys.h"
#include "ShownMenu.h"
#include "MenuFile.h"

namespace demo {

namespace {

// Menu texts break lines with the pilcrow of the ANSI code page.
const std::string kBreak = "\xB6";

// Red goes in the low byte and blue in the third, the Windows COLORREF order: (40, 90, 170) packs
// to 0xAA5A28.
int32_t Colorref(int r, int g, int b) { return int32_t(b << 16 | g << 8 | r); }

struct ButtonSpec {
    const char* caption;
    const char* command;
    const char* description;
    // 1 on buttons that close the menu, 0 elsewhere.
    int exitMenu;
};

MenuDocument BaseDocument(const std::string& title, const std::string& text, int animation) {
    MenuDocument d;
    d.Title = title;
    d.MenuText = text;
    d.Position = 0;  // middle of the screen
    d.StyleNumber = 0;
    d.MenuColor = Colorref(40, 90, 170);
    d.ButtonAnimation = animation;
    // The pictures drawn here have a fixed layout; when the style engine renders these
    // menus instead, it sizes them to their texts.
    d.AutoSizeMenu = 1;
    d.MenuWidth = kMenuWidth;
    d.MenuHeight = kMenuHeight;
    d.AutoSizeButtons = 1;
    d.ButtonWidth = kButtonWidth;
    d.ButtonHeight = kButtonHeight;
    d.ButtonGap = kButtonGap;
    d.TextFont = {"Verdana", 9, 0, 0, 0, 0, Colorref(236, 242, 252)};
    d.ButtonFont = {"Tahoma", 9, -1, 0, 0, 2, Colorref(255, 255, 255)};
    d.TitleFont = {"Tahoma", 16, -1, 0, 0, 0, Colorref(255, 255, 255)};
    d.TextShadowDepth = 1;
    d.TextShadowColor = Colorref(4, 10, 24);
    d.TitleShadowDepth = 2;
    d.TitleShadowColor = Colorref(8, 20, 48);
    d.ButtonShadowDepth = 1;
    d.ButtonShadowColor = Colorref(8, 20, 48);
    d.PhotoStyle = 0;
    return d;
}

// Buttons in one column from the top of the panel; the text sits inside the panel
// with a margin, so the frame painted into the background shows around it.
void Lay(DemoMenu& m, int buttonsLeft, const std::vector<ButtonSpec>& specs) {
    // Buttons start 16 pixels below the title bar.
    const int top = kTitleBarHeight + 16;
    for (size_t i = 0; i < specs.size(); ++i) {
        MenuButtonData b;
        b.Caption = specs[i].caption;
        b.Command = specs[i].command;
        b.Description = specs[i].description;
        b.ExitMenu = specs[i].exitMenu;
        b.Shortcut = ShortcutOf(b.Caption);
        b.Left = buttonsLeft;
        // The third button (i 2) sits two heights and two gaps below the first.
        b.Top = top + int(i) * (kButtonHeight + kButtonGap);
        m.doc.Buttons.push_back(b);
    }
    m.doc.FirstButtonLeft = buttonsLeft;
    m.doc.FirstButtonTop = top;
    // The text box is the panel shrunk by 12 on each side; a panel narrower or lower than 24 would
    // give a negative size.
    const int margin = 12;
    m.doc.TextLeft = m.panel.left + margin;
    m.doc.TextTop = m.panel.top + margin;
    m.doc.TextWidth = m.panel.width - 2 * margin;
    m.doc.TextHeight = m.panel.height - 2 * margin;
}

}  // namespace

std::vector<DemoMenu> DemoMenus() {
    std::vector<DemoMenu> menus;

    DemoMenu main;
    main.fileName = "main.mng";
    main.doc = BaseDocument("Halvane Demo Disc",
                            "Welcome to the Halvane demo disc." + kBreak + kBreak +
                                "Point at a button to see what it does, or press its underlined letter." + kBreak +
                                kBreak + "Everything you see here was drawn by the program that made this disc.",
                            2);  // glide in from the right, top down
    main.doc.AnimateTitle = 1;
    // The panel starts at x 216 and ends 18 from the right edge; its height fits six buttons and
    // five gaps, the column Lay places at x 20.
    main.panel = {216, kTitleBarHeight + 16, kMenuWidth - 216 - 18, 6 * kButtonHeight + 5 * kButtonGap};
    main.footer = "Demo disc  \xB7  made with Halvane";
    main.accent = 0x2E6FD0;
    main.backdrop = 0x14233F;
    Lay(main, 20,
        {{"&Read Me", "\\readme.txt", "Opens the Read Me file from the root of this disc: what is on it and how to use it.", 0},
         {"&Documents", "\\docs\\", "Opens the Docs folder of this disc, where the user guide lives.", 0},
         {"Visit our &Web Site", "www.example.com", "Opens www.example.com in your web browser.", 0},
         {"&More...", "more.mng", "Shows the second menu of this disc, with more buttons to try.", 0},
         {"&About this Disc",
          ("$Halvane Demo Disc" + kBreak + "Menus, pictures and documents on this disc were all made by code." +
           kBreak + kBreak + "Version 1.0")
              .c_str(),
          "A few words about this disc, in a message box.", 0},
         {"E&xit", "", "Closes this menu.", 1}});
    menus.push_back(std::move(main));

    DemoMenu more;
    more.fileName = "more.mng";
    more.doc = BaseDocument("More on this Disc",
                            "Here are a few more things to try." + kBreak + kBreak +
                                "Use the arrow keys or the mouse wheel to move between the buttons, and Enter to "
                                "choose one.",
                            8);  // glide in from the top, bottom up
    // Mirrors the main menu: panel on the left, buttons 20 from the right edge.
    more.panel = {18, kTitleBarHeight + 16, 244, 6 * kButtonHeight + 5 * kButtonGap};
    more.footer = "Press B to go back";
    more.accent = 0x1E9A8A;
    more.backdrop = 0x102C2C;
    Lay(more, kMenuWidth - 20 - kButtonWidth,
        {{"&Back", "main.mng", "Returns to the main menu.", 0},
         {"&Open Read Me", "%readme.txt", "Opens the Read Me file that lies beside this menu program.", 0},
         {"User &Guide", "\\docs\\guide.htm", "Opens the user guide in your web browser.", 0},
         {"E&xit", "", "Closes this menu.", 1}});
    menus.push_back(std::move(more));
    return menus;
}

std::vector<DiscFile> DemoFiles() {
    const char* readme =
        "Halvane Demo Disc\r\n"
        "=================\r\n"
        "\r\n"
        "This disc shows what an autorun menu made with Halvane looks like.\r\n"
        "\r\n"
        "When the disc is inserted, Windows reads Autorun.inf in its root folder and\r\n"
        "starts Autorun.exe, the menu player, which shows the main menu. If your\r\n"
        "computer does not start discs by itself, open the disc and start Autorun.exe.\r\n"
        "\r\n"
        "On this disc:\r\n"
        "  Autorun.exe    the menu player with the menus main.mng and more.mng\r\n"
        "  Autorun.inf    tells Windows to start Autorun.exe\r\n"
        "  readme.txt     this file\r\n"
        "  docs\\          the user guide (guide.htm)\r\n"
        "\r\n"
        "Keys in the menu: the underlined letter of a button chooses it; the arrow\r\n"
        "keys, Tab and the mouse wheel move between buttons; Enter chooses.\r\n";
    const char* guide =
        "<!DOCTYPE html>\r\n"
        "<html><head><meta charset=\"windows-1252\"><title>Halvane Demo Disc - User Guide</title>\r\n"
        "<style>body{font-family:Verdana,sans-serif;margin:2em;max-width:40em;color:#14233f}"
        "h1{color:#2e6fd0}</style></head>\r\n"
        "<body>\r\n"
        "<h1>User Guide</h1>\r\n"
        "<p>This page lives in the <b>docs</b> folder of the demo disc. The menu opens it with the\r\n"
        "command <code>\\docs\\guide.htm</code>: a path from the root of the disc, whatever drive\r\n"
        "letter the disc has.</p>\r\n"
        "<h2>Buttons</h2>\r\n"
        "<ul><li>Point at a button to read its description.</li>\r\n"
        "<li>Click it, or press its underlined letter, to run it.</li>\r\n"
        "<li>The small marks at the top right minimise or close the menu.</li></ul>\r\n"
        "</body></html>\r\n";
    // Paths use backslashes; WriteDemoDisc turns them into the platform's separator.
    return {{"readme.txt", readme}, {"docs\\guide.htm", guide}};
}

bool WriteDemoDisc(const std::string& folder, const std::function<void(DemoMenu&)>& paint, std::string& error) {
    std::error_code ec;
    for (const DiscFile& f : DemoFiles()) {
        std::string rel = f.path;
        for (char& c : rel)
            if (c == '\\') c = fs::Separator();
        // The path is joined by plain concatenation, so folder must already end in a separator.
        const std::filesystem::path path(folder + rel);
        // A failure here is not checked itself; it shows up when the stream below fails to open.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
        out.close();
        // Checked after close, so a failed open, write or close all report.
        if (!out) {
            error = "cannot write " + folder + rel;
            return false;
        }
    }
    for (DemoMenu& m : DemoMenus()) {
        // paint runs before the save, so anything it changes in the document is written.
        paint(m);
        // Reset first, so an error left from an earlier call is not taken for this save's.
        FileError = 0;
        if (!SaveMenuDocument(m.doc, m.fileName, folder, false, true) || FileError) {
            error = "cannot write " + folder + m.fileName;
            return false;
        }
    }
    return true;
}

}  // namespace demo
