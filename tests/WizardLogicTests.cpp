// What the two wizards decide without a window: command texts, page order,
// target names, the menus offered and the package order.
#include <gtest/gtest.h>

#include "WizardLogic.h"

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
    auto walk = [](int action) {
        std::vector<int> steps{0};
        for (int step = 0; step < 3;) steps.push_back(step = WizardStep(action, step, true));
        return steps;
    };
    EXPECT_EQ(walk(kOpenDocument), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(walk(kSubMenu), (std::vector<int>{0, 2, 3})) << "no menu action page for a sub-menu";
    EXPECT_EQ(walk(kNoAction), (std::vector<int>{0, 1, 3})) << "no target page";
    EXPECT_EQ(walk(kNoActionSound), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(WizardStep(kSubMenu, 2, false), 0) << "back from a sub-menu's target straight to the actions";
    EXPECT_EQ(WizardStep(kShowMessage, 2, false), 1);
    EXPECT_EQ(WizardStep(kShowMessage, 0, false), 0);
    EXPECT_EQ(WithoutDrive("C:\\Docs"), "\\Docs");
    EXPECT_EQ(WithoutDrive("D:\\"), "\\");
}

TEST(AutorunWizard, TargetNames) {
    EXPECT_EQ(WithExeExtension("Menu"), "Menu.exe");
    EXPECT_EQ(WithExeExtension("MENU.EXE"), "MENU.EXE");
    EXPECT_EQ(AfterBrowse(""), ".exe") << "Browse cancelled with an empty box";
    EXPECT_EQ(AfterBrowse("C:\\Disc\\main.mng"), "C:\\Disc\\main.exe");
    EXPECT_EQ(FileNamePart("C:\\Disc\\Autorun.exe"), "Autorun.exe");
    EXPECT_EQ(FileNamePart("Autorun.exe"), "Autorun.exe");
    EXPECT_EQ(FolderPart("C:\\Disc\\Autorun.exe"), "C:\\Disc\\");
    EXPECT_EQ(FolderPart("Autorun.exe"), "");
    EXPECT_EQ(WithBackslash("C:\\"), "C:\\");
    EXPECT_EQ(WithBackslash("C:\\Menus"), "C:\\Menus\\");
    EXPECT_TRUE(NameLongerThanEightThree("Autorun12.exe"));
    EXPECT_FALSE(NameLongerThanEightThree("Autorun1.exe"));
}

TEST(AutorunWizard, MenusAndPackageOrder) {
    const std::vector<std::string> folder{"a.mng", "b.mng", "c.mng"};
    EXPECT_EQ(MenuChoices(folder, "b.mng"), (std::vector<std::string>{"b", "a", "c"}))
        << "the current menu first, the first file in its place";
    EXPECT_EQ(MenuChoices(folder, "New Menu"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(MenuChoices({}, "New Menu").empty());
    EXPECT_EQ(PackageOrder({"a", "c"}, "c"), (std::vector<std::string>{"c.mng", "a.mng"}));
    EXPECT_EQ(PackageOrder({"a", "b", "c"}, "c"), (std::vector<std::string>{"c.mng", "b.mng", "a.mng"}));
    EXPECT_EQ(PackageOrder({"a", "b"}, "a"), (std::vector<std::string>{"a.mng", "b.mng"}));
}
