// Choosing styles, photo styles without a photo, and style files, on the
// running editor.
#include <gtest/gtest.h>

#include "BmpFile.h"
#include "EditorDriver.h"
#include "FileSys.h"
#include "StyleFile.h"
#include "TestUtil.h"
#include "MenuFile.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

using Editor = QuietEditor;

// A style file made from a built-in style's skin, as mngtool style makes them.
StyleFile StyleFrom(int builtIn, const std::string& name, const std::string& marker) {
    // The fonts, animation and title position are fixed values, so files built here differ only in
    // marker, name, skin and whatever the caller sets afterwards.
    StyleFile f;
    f.Marker = marker;
    f.Name = name;
    f.Animation = 4;
    f.TextFont = {"Arial", 10, false, false, false, 0, 0};
    f.ButtonFont = {"Arial", 11, true, false, false, 2, 0};
    f.TitleFont = {"Arial", 20, false, true, false, 0, 0xFFFFFF};
    f.TitleX = 30;
    f.TitleY = 20;
    char skin[64];
    // The skin is named with two digits from builtIn, so 0 gives "SKIN00" and 1 gives "SKIN01". It
    // is looked up among the test executable's own resources of type 10 (RT_RCDATA).
    std::snprintf(skin, sizeof skin, "SKIN%02d", builtIn);
    HRSRC r = FindResourceA(nullptr, skin, MAKEINTRESOURCEA(10));
    // EXPECT rather than ASSERT because the function returns a value; a missing resource records a
    // failure and returns the file with its skin left as constructed.
    EXPECT_TRUE(r);
    if (r) {
        const void* data = LockResource(LoadResource(nullptr, r));
        DecodeBmp(static_cast<const uint8_t*>(data), SizeofResource(nullptr, r), f.Skin);
    }
    return f;
}

}  // namespace

// A style brings its colour, fonts, shadows, animation and gap; "XP Style"
// gives #0054AD, title shadow 2 and the others 0, and a gap of 8.
TEST(EditorStyles, ApplyingAStyleResetsItsDefaults) {
    Editor ed;
    EditorProcess& e = ed.e;
    e.SelectCombo(styleList, 7);  // "Headlines": shadows 2 / 1 / 1
    // Paging right moves the gap to 12, away from the 8 the next style brings, so the reset can be
    // seen.
    e.PageRight(buttonGap);
    EXPECT_EQ(e.ScrollPos(buttonGap), 12);
    const MenuDocument headlines = ed.Saved("headlines.mng");
    EXPECT_EQ(headlines.StyleNumber, 7);
    EXPECT_EQ(headlines.ButtonGap, 12);
    EXPECT_EQ(std::vector<int>({headlines.TitleShadowDepth, headlines.TextShadowDepth, headlines.ButtonShadowDepth}),
              std::vector<int>({2, 1, 1}));
    EXPECT_EQ(headlines.TitleFont.Name, "Arial");

    // Index 5 is the "XP Style" described above; selecting it with no other edit must put the gap
    // back to 8.
    e.SelectCombo(styleList, 5);
    EXPECT_EQ(e.ScrollPos(buttonGap), 8);
    const MenuDocument xp = ed.Saved("xp.mng");
    // MenuColor is held as 0x00BBGGRR. For #0054AD, red 00, green 54 and blue AD give 0x00AD5400.
    EXPECT_EQ(static_cast<uint32_t>(xp.MenuColor), 0x00AD5400u) << "#0054AD";
    EXPECT_EQ(std::vector<int>({xp.TitleShadowDepth, xp.TextShadowDepth, xp.ButtonShadowDepth}),
              std::vector<int>({2, 0, 0}));
    EXPECT_EQ(xp.TitleFont.Name, "Verdana");
    EXPECT_EQ(xp.TitleFont.Size, 24) << "32 pixels";
    EXPECT_EQ(xp.ButtonFont.Alignment, 2);
    EXPECT_EQ(xp.ButtonAnimation, 0);
    // The title saved under "Headlines" must survive the style change unchanged.
    EXPECT_EQ(xp.Title, headlines.Title) << "texts stay";
}

// A photo style asks for a photo; declining it leaves "Professional"; choosing
// one from "Set Background Image..." selects "My Photo Sharp".
TEST(EditorStyles, PhotoStyles) {
    Editor ed;
    EditorProcess& e = ed.e;
    // Async because choosing a photo style opens a file dialog, which must be answered before the
    // editor goes on.
    e.SelectComboAsync(styleList, 9);
    ASSERT_TRUE(e.CancelFileDialog("Open Photo..."));
    // Once the dialog is cancelled, the list falls back to index 0, "Professional"; the wait
    // allows up to 10 seconds before the check.
    pd::WaitUntil([&] { return e.ComboIndex(styleList) == 0; }, 10000);
    EXPECT_EQ(e.ComboIndex(styleList), 0) << "no photo, no photo style";
    EXPECT_FALSE(IsWindowEnabled(e.Control(usePhotoAspectRatio)));

    // 64 by 48 is 4:3, the shape checked at the end.
    PixelImage photo(64, 48, 0x00336699);
    ASSERT_TRUE(SaveBmpFile(ed.dir.Path("photo.bmp"), photo));
    e.ClickAsync(backgroundImageButton);
    ASSERT_TRUE(e.ChooseFile("Open Photo...", ed.dir.Path("photo.bmp")));
    // Choosing the photo moves the list to index 10, "My Photo Sharp".
    pd::WaitUntil([&] { return e.ComboIndex(styleList) == 10; }, 10000);
    EXPECT_EQ(e.ComboIndex(styleList), 10);
    EXPECT_TRUE(IsWindowEnabled(e.Control(usePhotoAspectRatio)));
    const MenuDocument d = ed.Saved("photo.mng");
    EXPECT_EQ(d.PhotoPath, "photo.bmp") << "named from the folder the menu was saved in";
    EXPECT_EQ(d.PhotoStyle, -1);
    // With "Use Photo Aspect Ratio", the menu has the photo's shape (4:3).
    const MenuDocument full = [&] {
        MenuDocument m;
        LoadMenuDocument(m, "photo.mng", ed.dir.Folder(), true);
        return m;
    }();
    ASSERT_FALSE(full.Background.Empty());
    // 64 / 48 = 1.333; the background may differ from that ratio by 0.02.
    EXPECT_NEAR(double(full.Background.Width()) / full.Background.Height(), 4.0 / 3.0, 0.02);
}

// A style file opened like a menu: kept (copied into styles\ and listed at the
// next start), declined, or of another version.
TEST(EditorStyles, StyleFiles) {
    // The style files live in a folder of their own, so a styles folder beside the editor appears
    // only when a style is kept.
    testutil::TempDir files;
    ASSERT_TRUE(WriteStyleFile(files.Path("Green Glow.hlvsty"), [] {
        StyleFile f = StyleFrom(0, "Green Glow", StyleFileMarker());
        f.Message = "Thanks for using Green Glow.";
        return f;
    }()));
    // This marker differs from StyleFileMarker(), and the third block expects it to be reported as
    // an unrecognized format.
    ASSERT_TRUE(WriteStyleFile(files.Path("old.hlvsty"), StyleFrom(1, "Old One", "HLVMENUSTYLEFILE VERSION 7.0")));
    const std::string keepQuestion =
        "The opened file contained a new menu style (Green Glow), which has been added to the Menu Style list. Do you "
        "wish to keep this style for use in other menus?";
    {
        // The path is quoted on the command line because the file name contains a space.
        Editor ed("\"" + files.Path("Green Glow.hlvsty") + "\"", false);
        EditorProcess& e = ed.e;
        // Yes keeps the style; the longer wait covers the editor's start.
        EXPECT_EQ(e.Answer(IDYES, 30000), keepQuestion);
        EXPECT_EQ(e.Answer(IDOK), "Thanks for using Green Glow.");
        ASSERT_TRUE(e.WaitReady());
        // The 16 styles listed without a style file, plus the new one, give 17; the new one is
        // last, at index 16.
        EXPECT_EQ(e.ComboCount(styleList), 17);
        EXPECT_EQ(e.ComboIndex(styleList), 16) << "a new menu in the new style";
        EXPECT_EQ(e.Text(titleBox), "My Disc Menu");
        EXPECT_TRUE(fs::FileExists(ed.dir.Path("styles\\Green Glow.hlvsty")));
        ASSERT_TRUE(e.Close()) << "a new menu closes without a question";

        // A second process started on the same folder, so its list can only come from the styles
        // folder the first run wrote.
        EditorProcess next;
        ASSERT_TRUE(next.Start(ed.dir.Folder()));
        ASSERT_TRUE(next.WaitReady());
        EXPECT_EQ(next.ComboCount(styleList), 17) << "kept styles are there at the next start";
        next.SelectCombo(styleList, 16);
        EXPECT_EQ(next.ComboIndex(styleList), 16);
        EXPECT_TRUE(next.Running());
        next.Kill();
    }
    {
        Editor ed("\"" + files.Path("Green Glow.hlvsty") + "\"", false);
        // No still lists the style at index 16 for this session, but writes no styles folder.
        EXPECT_EQ(ed.e.Answer(IDNO, 30000), keepQuestion);
        EXPECT_EQ(ed.e.Answer(IDOK), "Thanks for using Green Glow.") << "the style's message comes after No too";
        ASSERT_TRUE(ed.e.WaitReady());
        EXPECT_EQ(ed.e.ComboIndex(styleList), 16) << "listed for this session";
        EXPECT_FALSE(fs::FolderExists(ed.dir.Path("styles")));
        ed.e.Kill();
    }
    {
        Editor ed("\"" + files.Path("old.hlvsty") + "\"", false);
        // Only an OK is offered; nothing is added, so the count stays at 16 and a new menu opens.
        EXPECT_EQ(ed.e.Answer(IDOK, 30000), "The opened file contained a new menu style in an unrecognized format");
        ASSERT_TRUE(ed.e.WaitReady());
        EXPECT_EQ(ed.e.ComboCount(styleList), 16);
        EXPECT_EQ(ed.e.Text(titleBox), "My Disc Menu");
        ed.e.Kill();
    }
}
