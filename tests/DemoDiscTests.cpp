// The demo disc holds together: every button leads somewhere the disc has, the
// layout leaves the buttons, the text and the glyph clear of each other, the
// keyboard shortcuts of a menu are distinct, and the menus read back as written.
#include <gtest/gtest.h>

#include <set>

#include "DemoContent.h"
#include "FileSys.h"
#include "ShownMenu.h"
#include "Package.h"
#include "TestUtil.h"
#include "MenuFile.h"

namespace {

bool Overlap(const demo::Rect& a, const demo::Rect& b) {
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}
bool Inside(const demo::Rect& inner, const demo::Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}
demo::Rect ButtonRect(const MenuButtonData& b) { return {b.Left, b.Top, demo::kButtonWidth, demo::kButtonHeight}; }

// Commands that need a file of the disc: the path after "\" (from the disc's
// root) or "%" (beside the player, which is the root too), or a packed menu.
std::string DiscPathOf(const std::string& command) {
    if (command.empty() || command[0] == '$') return {};
    if (command[0] == '\\' || command[0] == '%') return command.substr(1);
    if (command.size() > 4 && LowerName(command.substr(command.size() - 4)) == ".mng") return command;
    return {};
}

}  // namespace

TEST(DemoDisc, EveryButtonLeadsToSomethingOnTheDisc) {
    std::set<std::string> files;
    for (const demo::DiscFile& f : demo::DemoFiles()) {
        files.insert(LowerName(f.path));
        // A folder counts when a file lies in it.
        for (size_t p = f.path.find('\\'); p != std::string::npos; p = f.path.find('\\', p + 1))
            files.insert(LowerName(f.path.substr(0, p + 1)));
    }
    for (const demo::DemoMenu& m : demo::DemoMenus()) files.insert(LowerName(m.fileName));
    for (const demo::DemoMenu& m : demo::DemoMenus())
        for (const MenuButtonData& b : m.doc.Buttons) {
            const std::string path = DiscPathOf(b.Command);
            if (!path.empty()) {
                EXPECT_TRUE(files.count(LowerName(path))) << m.fileName << ": " << b.Command;
            }
            // Only the empty command is a pure exit; every button explains itself.
            EXPECT_EQ(b.ExitMenu != 0, b.Command.empty()) << m.fileName << ": " << b.Caption;
            EXPECT_FALSE(b.Description.empty()) << m.fileName << ": " << b.Caption;
        }
}

TEST(DemoDisc, LayoutKeepsButtonsTextAndGlyphApart) {
    const demo::Rect menu{0, 0, demo::kMenuWidth, demo::kMenuHeight};
    const demo::Rect titleBar{0, 0, demo::kMenuWidth, demo::kTitleBarHeight};
    const demo::Rect glyph{demo::GlyphLeft(demo::kMenuWidth), demo::kGlyphTop, demo::kGlyphWidth,
                           demo::kGlyphHeight};
    EXPECT_TRUE(Inside(glyph, titleBar));
    for (const demo::DemoMenu& m : demo::DemoMenus()) {
        SCOPED_TRACE(m.fileName);
        const MenuDocument& d = m.doc;
        const demo::Rect text{d.TextLeft, d.TextTop, d.TextWidth, d.TextHeight};
        // The text area lies inside the panel painted for it, shadow included.
        EXPECT_TRUE(Inside({text.left, text.top, text.width + d.TextShadowDepth, text.height + d.TextShadowDepth},
                           m.panel));
        EXPECT_TRUE(Inside(m.panel, menu));
        EXPECT_FALSE(Overlap(m.panel, titleBar));
        ASSERT_FALSE(d.Buttons.empty());
        EXPECT_LE(d.Buttons.size(), 20u);
        EXPECT_EQ(d.FirstButtonLeft, d.Buttons[0].Left);
        EXPECT_EQ(d.FirstButtonTop, d.Buttons[0].Top);
        std::set<std::string> shortcuts;
        for (size_t i = 0; i < d.Buttons.size(); ++i) {
            const MenuButtonData& b = d.Buttons[i];
            const demo::Rect r = ButtonRect(b);
            EXPECT_TRUE(Inside(r, menu)) << b.Caption;
            EXPECT_FALSE(Overlap(r, m.panel)) << b.Caption;
            EXPECT_FALSE(Overlap(r, titleBar)) << b.Caption;
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(r, ButtonRect(d.Buttons[j]))) << b.Caption;
            EXPECT_EQ(b.Shortcut, ShortcutOf(b.Caption));
            EXPECT_EQ(b.Shortcut.size(), 1u) << b.Caption;
            EXPECT_TRUE(shortcuts.insert(LowerName(b.Shortcut)).second) << "shortcut used twice: " << b.Caption;
        }
    }
}

TEST(DemoDisc, WrittenMenusReadBackWithTheirPictures) {
    testutil::TempDir dir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoDisc(dir.Folder(), [](demo::DemoMenu& m) {
        m.doc.Background = testutil::Picture(demo::kMenuWidth, demo::kMenuHeight, 1);
        for (MenuButtonData& b : m.doc.Buttons)
            for (int s = 0; s < 3; ++s) b.Images[s] = testutil::Picture(demo::kButtonWidth, demo::kButtonHeight, 2 + s);
        for (int s = 0; s < 3; ++s) m.doc.Glyph[s] = testutil::Picture(demo::kGlyphWidth, demo::kGlyphHeight, 9 + s);
    }, error)) << error;
    for (const demo::DiscFile& f : demo::DemoFiles()) {
        std::string rel = f.path;
        for (char& c : rel)
            if (c == '\\') c = fs::Separator();
        const std::vector<uint8_t> bytes = testutil::ReadBytes(dir.Path(rel));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), f.bytes) << f.path;
    }
    for (const demo::DemoMenu& m : demo::DemoMenus()) {
        MenuDocument back;
        ASSERT_TRUE(LoadMenuDocument(back, m.fileName, dir.Folder(), true)) << m.fileName;
        EXPECT_EQ(back.Title, m.doc.Title);
        EXPECT_EQ(back.TextLeft, m.doc.TextLeft);
        ASSERT_EQ(back.Buttons.size(), m.doc.Buttons.size());
        EXPECT_EQ(back.Buttons.back().Command, m.doc.Buttons.back().Command);
        EXPECT_EQ(back.Background.Width(), demo::kMenuWidth);
        EXPECT_EQ(back.Glyph[2].Height(), demo::kGlyphHeight);
    }
}
