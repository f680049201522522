// What the two wizards decide without a window: command texts, page order,
// target names, the menus offered and the package order.
#include <gtest/gtest.h>

#include <algorithm>

#include "DropPlan.h"
#include "WizardLogic.h"

// The four texts fill Target, Address, Message and Subject, in that order. A folder gains a
// trailing backslash and an empty one becomes "\". A sub-menu gains .mng unless it already has it
// in any case. A message gets a leading $ and each CRLF becomes the single byte \xB6. An email
// adds ?Subject= only when a subject is given.
TEST(CommandWizard, CommandTexts) {
    const struct {
        int action;
        WizardTexts texts;
        const char* command;
    } cases[] = {
        {kOpenDocument, {"\\Docs\\guide.pdf", "", "", ""}, "\\Docs\\guide.pdf"},
        {kStartApplication, {"\\setup.exe", "", "", ""}, "\\setup.exe"},
        {kOpenFolder, {"\\Docs", "", "", ""}, "\\Docs\\"},
        {kOpenFolder, {"\\Docs\\", "", "", ""}, "\\Docs\\"},
        {kOpenFolder, {"", "", "", ""}, "\\"},
        {kInternetSite, {"", "https://www.example.org/", "", ""}, "https://www.example.org/"},
        {kSubMenu, {"Intro", "", "", ""}, "Intro.mng"},
        {kSubMenu, {"Intro.MNG", "", "", ""}, "Intro.MNG"},
        {kSubMenu, {"", "", "", ""}, ".mng"},
        {kShowMessage, {"", "", "First line\r\nSecond line", ""}, "$First line\xB6Second line"},
        {kNoActionSound, {"ignored", "", "", ""}, "*"},
        {kNoAction, {"ignored", "", "", ""}, ""},
        {kSendEmail, {"", "me@example.org", "", "Hello"}, "mailto:me@example.org?Subject=Hello"},
        {kSendEmail, {"", "me@example.org", "", ""}, "mailto:me@example.org"},
        {kSendEmail, {"", "", "", ""}, "mailto:"},
        {kExitButton, {"ignored", "", "", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(WizardCommand(c.action, c.texts), c.command);
    }
}

// Forward and back through the pages of each kind of action.
TEST(CommandWizard, PageOrder) {
    // Starts at page 0 and records each page WizardStep gives going forward, until page 3 is
    // reached.
    auto walk = [](int action) {
        std::vector<int> steps{0};
        for (int step = 0; step < 3;) steps.push_back(step = WizardStep(action, step, true));
        return steps;
    };
    EXPECT_EQ(walk(kOpenDocument), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(walk(kSubMenu), (std::vector<int>{0, 2, 3})) << "no menu action page for a sub-menu";
    EXPECT_EQ(walk(kNoAction), (std::vector<int>{0, 1, 3})) << "no target page";
    EXPECT_EQ(walk(kNoActionSound), (std::vector<int>{0, 1, 3}));
    // Going back depends on the action: from the target page a sub-menu returns to page 0, a
    // message to page 1, and from page 0 it stays at 0.
    EXPECT_EQ(WizardStep(kSubMenu, 2, false), 0) << "back from a sub-menu's target straight to the actions";
    EXPECT_EQ(WizardStep(kShowMessage, 2, false), 1);
    EXPECT_EQ(WizardStep(kShowMessage, 0, false), 0);
    // Only the drive letter and colon are dropped, so a drive root becomes "\".
    EXPECT_EQ(WithoutDrive("C:\\Docs"), "\\Docs");
    EXPECT_EQ(WithoutDrive("D:\\"), "\\");
}

TEST(AutorunWizard, TargetNames) {
    EXPECT_EQ(WithExeExtension("Menu"), "Menu.exe");
    EXPECT_EQ(WithExeExtension("MENU.EXE"), "MENU.EXE");
    // With an empty name, AfterBrowse still swaps in the extension and gives ".exe"; a chosen .mng
    // becomes the same name with .exe.
    EXPECT_EQ(AfterBrowse(""), ".exe") << "Browse cancelled with an empty box";
    EXPECT_EQ(AfterBrowse("C:\\Disc\\main.mng"), "C:\\Disc\\main.exe");
    EXPECT_EQ(FileNamePart("C:\\Disc\\Autorun.exe"), "Autorun.exe");
    EXPECT_EQ(FileNamePart("Autorun.exe"), "Autorun.exe");
    EXPECT_EQ(FolderPart("C:\\Disc\\Autorun.exe"), "C:\\Disc\\");
    EXPECT_EQ(FolderPart("Autorun.exe"), "");
    EXPECT_EQ(WithBackslash("C:\\"), "C:\\");
    EXPECT_EQ(WithBackslash("C:\\Menus"), "C:\\Menus\\");
    // "Autorun12" has nine characters before the extension, one more than eight, while "Autorun1"
    // has exactly eight.
    EXPECT_TRUE(NameLongerThanEightThree("Autorun12.exe"));
    EXPECT_FALSE(NameLongerThanEightThree("Autorun1.exe"));
}

TEST(AutorunWizard, MenusAndPackageOrder) {
    const std::vector<std::string> folder{"a.mng", "b.mng", "c.mng"};
    // The choices drop .mng; the current menu swaps places with the first one, so b,a,c, and a
    // name not in the folder leaves the order as it is.
    EXPECT_EQ(MenuChoices(folder, "b.mng"), (std::vector<std::string>{"b", "a", "c"}))
        << "the current menu first, the first file in its place";
    EXPECT_EQ(MenuChoices(folder, "New Menu"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(MenuChoices({}, "New Menu").empty());
    // Package order puts the default first and adds .mng, swapping in the same way: with a,b,c and
    // default c, a moves to c's old place, giving c,b,a.
    EXPECT_EQ(PackageOrder({"a", "c"}, "c"), (std::vector<std::string>{"c.mng", "a.mng"}));
    EXPECT_EQ(PackageOrder({"a", "b", "c"}, "c"), (std::vector<std::string>{"c.mng", "b.mng", "a.mng"}));
    EXPECT_EQ(PackageOrder({"a", "b"}, "a"), (std::vector<std::string>{"a.mng", "b.mng"}));
}

// A chosen path inside the menu folder, matched without case, becomes relative with a leading
// backslash, and the folder itself becomes "\". MyDisc2 only shares a prefix and stays outside.
// Outside paths keep everything after the drive, and an empty menu folder makes every path
// outside.
TEST(CommandWizard, PathsOnTheDisc) {
    const std::string disc = "C:\\Users\\Anna\\MyDisc\\";
    const struct {
        const char* chosen;
        const char* menuFolder;
        bool onDisc;
        const char* path;
    } cases[] = {
        {"C:\\Users\\Anna\\MyDisc\\docs\\manual.txt", disc.c_str(), true, "\\docs\\manual.txt"},
        {"C:\\Users\\Anna\\MyDisc\\manual.txt", disc.c_str(), true, "\\manual.txt"},
        {"c:\\users\\anna\\mydisc\\Manual.TXT", disc.c_str(), true, "\\Manual.TXT"},  // letter case of the folder
        {"C:\\Users\\Anna\\MyDisc\\docs", disc.c_str(), true, "\\docs"},                // a folder
        {"C:\\Users\\Anna\\MyDisc", disc.c_str(), true, "\\"},                          // the disc's root itself
        {"C:\\Users\\Anna\\MyDisc2\\manual.txt", disc.c_str(), false, "\\Users\\Anna\\MyDisc2\\manual.txt"},
        {"D:\\manual.txt", disc.c_str(), false, "\\manual.txt"},
        {"C:\\Users\\Anna\\MyDisc\\manual.txt", "", false, "\\Users\\Anna\\MyDisc\\manual.txt"},  // no folder known
        {"E:\\docs\\a.pdf", "E:\\", true, "\\docs\\a.pdf"},  // a disc made from a drive's root
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const DiscPath p = PathOnDisc(c.chosen, c.menuFolder);
        EXPECT_EQ(p.OnDisc, c.onDisc);
        EXPECT_EQ(p.Path, c.path);
    }
}

TEST(CommandWizard, FreeNamesForCopies) {
    const std::vector<std::string> there{"manual.txt", "manual (2).txt", "docs", "README"};
    auto taken = [&](const std::string& n) { return std::find(there.begin(), there.end(), n) != there.end(); };
    // A free name is returned unchanged. Otherwise " (n)" goes before the extension, counting from
    // 2 past each taken number, so manual (2) being taken gives manual (3); a name with no
    // extension gets it at the end.
    EXPECT_EQ(FreeName("guide.pdf", taken), "guide.pdf");
    EXPECT_EQ(FreeName("manual.txt", taken), "manual (3).txt");
    EXPECT_EQ(FreeName("docs", taken), "docs (2)");
    EXPECT_EQ(FreeName("README", taken), "README (2)");
}

// The wizard opened on a button starts at the page of its command, filled in.
TEST(CommandWizard, StartsFromTheButtonsCommand) {
    // AfterClick is 1 with minimize and 2 with exitMenu, even when maximize is also set, and
    // Maximize is passed through. An empty command opens a document, or becomes no action with
    // minimize and an exit button with exitMenu. A path with a folder is a document even when it
    // ends in .mng.
    const struct {
        const char* command;
        bool minimize, exitMenu, maximize;
        int action;
        WizardTexts texts;
        int afterClick;
    } cases[] = {
        {"", false, false, false, kOpenDocument, {}, 0},  // a new button
        {"\\docs\\manual.txt", false, true, true, kOpenDocument, {"\\docs\\manual.txt", "", "", ""}, 2},
        {"\\setup.EXE", true, false, false, kStartApplication, {"\\setup.EXE", "", "", ""}, 1},
        {"\\docs\\", false, false, false, kOpenFolder, {"\\docs\\", "", "", ""}, 0},
        {"www.example.org", false, false, false, kInternetSite, {"", "www.example.org", "", ""}, 0},
        {"next.mng", false, false, false, kSubMenu, {"next.mng", "", "", ""}, 0},
        {"menus\\next.mng", false, false, false, kOpenDocument, {"menus\\next.mng", "", "", ""}, 0},
        {"$Line one\xB6Line two", false, false, false, kShowMessage, {"", "", "Line one\r\nLine two", ""}, 0},
        {"*", false, false, false, kNoActionSound, {}, 0},
        {"", true, false, false, kNoAction, {}, 1},
        {"mailto:me@example.org?Subject=Hello", false, false, false, kSendEmail, {"", "me@example.org", "", "Hello"}, 0},
        {"mailto:me@example.org", false, false, false, kSendEmail, {"", "me@example.org", "", ""}, 0},
        {"", false, true, false, kExitButton, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const WizardStart s = WizardStartFor(c.command, c.minimize, c.exitMenu, c.maximize);
        EXPECT_EQ(s.Action, c.action);
        EXPECT_EQ(s.Texts.Target, c.texts.Target);
        EXPECT_EQ(s.Texts.Address, c.texts.Address);
        EXPECT_EQ(s.Texts.Message, c.texts.Message);
        EXPECT_EQ(s.Texts.Subject, c.texts.Subject);
        EXPECT_EQ(s.AfterClick, c.afterClick);
        EXPECT_EQ(s.Maximize, c.maximize);
        // Finishing straight away writes the command the button had.
        if (c.action != kExitButton && c.action != kNoAction && c.command[0]) {
            EXPECT_EQ(WizardCommand(s.Action, s.Texts), c.command);
        }
    }
}

// Links match saved menus regardless of case, as Sub.MNG reaches sub.mng, while "*", "",
// documents, paths with a folder and unsaved names lead nowhere. In a cycle each menu is still
// listed once. The proposed menu comes first in the reached list.
TEST(AutorunWizard, MenusReachedAndTheProposedDefault) {
    using Links = std::vector<MenuLinks>;
    const struct {
        const char* what;
        Links menus;
        const char* open;
        const char* proposed;
        std::vector<std::string> reached;  // from the proposed menu
    } cases[] = {
        {"a chain, opened at its end",
         {{"deeper.mng", {"\\docs\\a.pdf"}}, {"main.mng", {"Sub.MNG", ""}}, {"sub.mng", {"deeper.mng"}}},
         "deeper.mng", "main.mng", {"main.mng", "sub.mng", "deeper.mng"}},
        {"sub-menus that go back to the main menu",
         {{"a.mng", {"main.mng"}}, {"b.mng", {"main.mng"}}, {"main.mng", {"a.mng", "b.mng", "*"}}},
         "a.mng", "main.mng", {"main.mng", "a.mng", "b.mng"}},
        {"a cycle below the main menu",
         {{"main.mng", {"x.mng"}}, {"x.mng", {"y.mng"}}, {"y.mng", {"x.mng", "y.mng"}}},
         "y.mng", "main.mng", {"main.mng", "x.mng", "y.mng"}},
        {"a sub-menu that is not saved, and a path that only looks like one",
         {{"main.mng", {"gone.mng", "menus\\sub.mng"}}, {"sub.mng", {}}},
         "sub.mng", "sub.mng", {"sub.mng"}},
        {"two roots reaching as many: the open one",
         {{"install.mng", {"help.mng"}}, {"main.mng", {"sub.mng"}}, {"help.mng", {}}, {"sub.mng", {}}},
         "main.mng", "main.mng", {"main.mng", "sub.mng"}},
        {"two roots, the open one not among them: the first by name",
         {{"install.mng", {"help.mng"}}, {"main.mng", {"sub.mng"}}, {"help.mng", {}}, {"sub.mng", {}}},
         "sub.mng", "install.mng", {"install.mng", "help.mng"}},
        {"a menu left over in the folder beside a main menu named back",
         {{"aaa.mng", {}}, {"main.mng", {"sub.mng"}}, {"sub.mng", {"main.mng"}}},
         "aaa.mng", "main.mng", {"main.mng", "sub.mng"}},
        {"a new menu, never saved", {{"b.mng", {}}, {"a.mng", {}}}, "New Menu", "a.mng", {"a.mng"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProposedDefaultMenu(c.menus, c.open), c.proposed);
        EXPECT_EQ(ReachableMenus(c.menus, c.proposed), c.reached);
    }
    // No menus give no proposal, and a start menu that is not among the saved ones reaches
    // nothing.
    EXPECT_TRUE(ProposedDefaultMenu({}, "main.mng").empty());
    EXPECT_TRUE(ReachableMenus({{"main.mng", {}}}, "gone.mng").empty());
}

// Remembering puts the newest entry first and drops an older one for the same folder, compared
// without case.
TEST(AutorunWizard, ChoicesRememberedPerFolder) {
    std::vector<AutorunChoices> all;
    RememberAutorunChoices(all, {"C:\\Disc\\", "main.mng", {"main.mng", "sub.mng"}});
    RememberAutorunChoices(all, {"C:\\Other\\", "start.mng", {"start.mng"}});
    RememberAutorunChoices(all, {"c:\\disc\\", "sub.mng", {"sub.mng"}});  // the same folder again
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Default, "sub.mng") << "the newest first, the older one for the folder gone";

    const std::vector<AutorunChoices> back = ParseAutorunChoices(FormatAutorunChoices(all));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Folder, "C:\\Other\\");
    EXPECT_EQ(back[1].Menus, std::vector<std::string>{"start.mng"});
    // The lookup ignores both letter case and the trailing backslash, so "C:\DISC" finds
    // "c:\disc\".
    const AutorunChoices* found = FindAutorunChoices(back, "C:\\DISC");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Menus, std::vector<std::string>{"sub.mng"});
    EXPECT_FALSE(FindAutorunChoices(back, "C:\\Elsewhere\\"));

    // Lines that do not fit are passed over; the memory never grows beyond its size.
    EXPECT_EQ(ParseAutorunChoices("garbage\r\n|x.mng|x.mng\nC:\\D|d.mng|d.mng").size(), 1u);
    // Fifty new folders overflow the memory; it stays at kRememberedDiscFolders with the newest,
    // F49, first.
    for (int i = 0; i < 50; ++i) RememberAutorunChoices(all, {"C:\\F" + std::to_string(i) + "\\", "m.mng", {"m.mng"}});
    EXPECT_EQ(all.size(), kRememberedDiscFolders);
    EXPECT_EQ(all.front().Folder, "C:\\F49\\");
}

// Files dropped on the editor: what each mix of files does.
TEST(DropPlan, WhatDroppedFilesDo) {
    // From these cases, any .mng (in any case) or .hlvsty file wins and opens the first such file,
    // pictures alone set the photo, a drop on a button sets the command from the first file, and
    // otherwise all files become buttons in order.
    const struct {
        const char* what;
        std::vector<std::string> files;
        bool onButton;
        DropAction action;
        std::vector<std::string> used;
    } cases[] = {
        {"nothing", {}, false, DropAction::Nothing, {}},
        {"documents become buttons, in order", {"C:\\d\\a.pdf", "C:\\d\\b.txt"}, false, DropAction::AddButtons,
         {"C:\\d\\a.pdf", "C:\\d\\b.txt"}},
        {"on a button: its command, the first file", {"C:\\d\\a.pdf", "C:\\d\\b.txt"}, true, DropAction::SetCommand,
         {"C:\\d\\a.pdf"}},
        {"a menu among them opens, whatever else", {"C:\\d\\a.pdf", "C:\\d\\Sub.MNG", "C:\\d\\c.mng"}, true,
         DropAction::OpenFile, {"C:\\d\\Sub.MNG"}},
        {"a style file opens", {"C:\\d\\blue.hlvsty"}, false, DropAction::OpenFile, {"C:\\d\\blue.hlvsty"}},
        {"pictures alone: the first is the photo", {"C:\\p\\beach.JPG", "C:\\p\\b.png"}, true, DropAction::SetPhoto,
         {"C:\\p\\beach.JPG"}},
        {"pictures among documents are documents", {"C:\\p\\beach.jpeg", "C:\\d\\a.pdf"}, false,
         DropAction::AddButtons, {"C:\\p\\beach.jpeg", "C:\\d\\a.pdf"}},
        {"a dot in a folder's name is no extension", {"C:\\my.mng\\notes"}, false, DropAction::AddButtons,
         {"C:\\my.mng\\notes"}},
    };
    for (const auto& c : cases) {
        const DropPlan plan = PlanDrop(c.files, c.onButton);
        EXPECT_EQ(plan.Action, c.action) << c.what;
        EXPECT_EQ(plan.Files, c.used) << c.what;
    }
    // A caption is the name without its last extension. A folder given with a trailing backslash
    // uses the folder's name, and a name that starts with a dot is kept whole.
    const std::pair<const char*, const char*> captions[] = {
        {"C:\\Docs\\Read Me.txt", "Read Me"}, {"C:\\Docs\\archive.tar.gz", "archive.tar"},
        {"C:\\Docs\\Photos\\", "Photos"},      {"C:\\Docs\\.profile", ".profile"},
        {"D:\\setup.exe", "setup"},
    };
    for (const auto& [path, caption] : captions) EXPECT_EQ(CaptionForDroppedFile(path), caption) << path;
}

// Dropped files from outside the menu folder: which are offered a copy, and the
// one question that names them all.
TEST(DropPlan, OneQuestionForTheFilesOutsideTheMenuFolder) {
    const std::string menus = "C:\\Discs\\Menu\\";
    const struct {
        const char* path;
        const char* menuFolder;
        bool offered;
    } offers[] = {
        {"D:\\Docs\\price list.txt", "C:\\Discs\\Menu\\", true},
        {"D:\\Docs\\Photos", "C:\\Discs\\Menu", true},
        {"c:\\discs\\menu\\docs\\a.pdf", "C:\\Discs\\Menu\\", false},  // on the disc already
        {"C:\\Discs\\Menu", "C:\\Discs\\Menu\\", false},                  // the menu folder itself
        {"C:\\Discs", "C:\\Discs\\Menu\\", false},                          // holds the menu folder
        {"C:\\Discs\\", "C:\\Discs\\Menu\\", false},
        {"C:\\Disc", "C:\\Discs\\Menu\\", true},                            // only a name alike
        {"D:\\", "C:\\Discs\\Menu\\", false},                               // a drive has no name to copy under
        {"D:\\Docs\\a.txt", "", false},                                     // no menu folder yet
    };
    // Paths are compared without case and with or without trailing backslashes. No copy is offered
    // for the menu folder itself, for a folder above it, for a drive root, or when no menu folder
    // is known; a name that is only alike is still offered.
    for (const auto& c : offers) EXPECT_EQ(OffersCopyIntoMenuFolder(c.path, c.menuFolder), c.offered) << c.path;

    const std::string one = CopyIntoMenuFolderQuestion({"D:\\Docs\\price list.txt"}, menus);
    // One path is quoted and named in the sentence. The menu folder is shown without its trailing
    // backslash, yet "E:\" below keeps its own, and paragraphs are separated by \r\r.
    EXPECT_EQ(one, "\"D:\\Docs\\price list.txt\" is not in the menu's folder, so it will not be on the disc.\r\r"
                   "Copy it into C:\\Discs\\Menu?\r\rNo keeps it where it is; Cancel drops nothing.");
    const std::string three = CopyIntoMenuFolderQuestion({"D:\\a.txt", "D:\\Photos\\", "D:\\b.txt"}, "E:\\");
    // Files and folders are counted apart, a folder being a path that ends with a backslash, and
    // the word "folder" stays singular for one.
    EXPECT_EQ(three, "These 2 files and 1 folder are not in the menu's folder, so they will not be on the disc:\r\r"
                     "D:\\a.txt\rD:\\Photos\\\rD:\\b.txt\r\rCopy them into E:\\?\r\r"
                     "No keeps them where they are; Cancel drops nothing.");

    // Nineteen files: the first several and how many more, never a wall of names.
    std::vector<std::string> many;
    for (int i = 1; i <= 19; ++i) many.push_back("D:\\f" + std::to_string(i) + ".txt");
    const std::string listed = ListedPaths(many, kPathsShownInMessages);
    EXPECT_EQ(listed.substr(0, 16), "D:\\f1.txt\rD:\\f2.") << listed;
    // Seven paths are shown, then "and 12 more" for the remaining twelve of nineteen; f8 is never
    // named.
    EXPECT_NE(listed.find("D:\\f7.txt\rand 12 more"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("f8.txt"), std::string::npos) << listed;
    // With exactly as many paths as the limit, all are listed and no "more" line is added.
    EXPECT_EQ(ListedPaths(std::vector<std::string>(many.begin(), many.begin() + 8), 8).find("more"), std::string::npos);
    EXPECT_NE(CopyIntoMenuFolderQuestion(many, menus).find("These 19 files are"), std::string::npos);
}
