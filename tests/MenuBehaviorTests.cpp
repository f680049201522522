// The menu window's arithmetic: placement, entry animations, title scrolling,
// keyboard selection and the sound files it looks for.
#include <gtest/gtest.h>

#include <cstdint>

#include "ShownMenu.h"
#include "MenuBehavior.h"
#include "Sounds.h"

using menu_behavior::AnimButton;
using menu_behavior::AnimationPlan;
using menu_behavior::Point;

TEST(PlaceWindow, ScreenPositions) {
    struct Case {
        int code, sw, sh, w, h;
        Point expected;
    } cases[] = {
        {0, 1024, 768, 300, 200, {362, 284}},  {5, 1024, 768, 300, 200, {106, 92}},
        {6, 1024, 768, 300, 200, {618, 92}},   {9, 1024, 768, 300, 200, {241, 92}},
        {10, 1024, 768, 300, 200, {436, 92}},  {1, 1024, 768, 300, 200, {0, 0}},
        {2, 1024, 768, 300, 200, {724, 0}},    {3, 1024, 768, 300, 200, {0, 568}},
        {4, 1024, 768, 300, 200, {724, 568}},  {7, 1024, 768, 300, 200, {106, 476}},
        {8, 1024, 768, 300, 200, {618, 476}},  {11, 1024, 768, 300, 200, {362, 284}},  // above 10: middle
        {2, 1024, 768, 1100, 200, {0, 0}},     // wider than the screen: left 0
        {4, 1024, 768, 1100, 900, {0, 0}},     // larger both ways: the top left corner stays visible
        {6, 1024, 768, 600, 500, {424, 0}},    // kept on screen at the right and top
    };
    for (const Case& c : cases) EXPECT_EQ(menu_behavior::PlaceWindow(c.code, c.sw, c.sh, c.w, c.h), c.expected) << c.code;
}

TEST(EntryAnimation, OrderAndEveryTrackEndsInPlace) {
    std::vector<AnimButton> buttons;
    for (int i = 0; i < 4; ++i) buttons.push_back({20, 40 + 30 * i, 100, 24});
    for (int code = 0; code <= 14; ++code) {
        auto plan = AnimationPlan(code, buttons, 300, 200);
        ASSERT_EQ(plan.size(), 4u) << code;
        // Codes above 7 visit the buttons bottom up: code 8 moves button 4 first.
        EXPECT_EQ(plan.front().button, code > 7 ? 3 : 0) << code;
        EXPECT_EQ(plan.back().button, code > 7 ? 0 : 3) << code;
        for (const auto& t : plan) {
            ASSERT_FALSE(t.steps.empty());
            EXPECT_EQ(t.steps.back(), (Point{buttons[t.button].finalLeft, buttons[t.button].finalTop})) << code;
        }
    }
    EXPECT_TRUE(AnimationPlan(3, {}, 300, 200).empty());
}

TEST(EntryAnimation, Movements) {
    const AnimButton b{20, 100, 80, 24};
    // Glide in from the top: 12 pixels a step from minus the height.
    auto top = AnimationPlan(1, {b}, 300, 200)[0].steps;
    EXPECT_EQ(top.front(), (Point{20, -24}));
    EXPECT_EQ(top[1], (Point{20, -12}));
    EXPECT_EQ(top.size(), 12u);  // -24 .. 96 by 12, then the final place
    // Glide in from the right starts at background width + 2 - 12.
    auto right = AnimationPlan(2, {b}, 300, 200)[0].steps;
    EXPECT_EQ(right.front(), (Point{290, 100}));
    EXPECT_EQ(right[1], (Point{278, 100}));
    // From the bottom starts at the background height, from the left at minus the width.
    EXPECT_EQ(AnimationPlan(3, {b}, 300, 200)[0].steps.front(), (Point{20, 200}));
    EXPECT_EQ(AnimationPlan(4, {b}, 300, 200)[0].steps.front(), (Point{-80, 100}));
    // Fly in from the corner: a seventh of the way plus one each step.
    auto fly = AnimationPlan(5, {b}, 300, 200)[0].steps;
    EXPECT_EQ(fly.front(), (Point{(20 + 80) / 7 - 80 + 1, (100 + 24) / 7 - 24 + 1}));
    EXPECT_LT(fly.size(), 403u);
    for (size_t i = 1; i < fly.size(); ++i) EXPECT_LE(fly[i - 1].x, fly[i].x);
    // Spill out: the first button at once, the next from the first one's top by 6.
    auto spill = AnimationPlan(6, {b, {20, 130, 80, 24}}, 300, 200);
    EXPECT_EQ(spill[0].steps.size(), 1u);
    EXPECT_EQ(spill[1].steps.front(), (Point{20, 100}));
    EXPECT_EQ(spill[1].steps[1], (Point{20, 106}));
    // Bottom up spills upwards from the button below.
    auto up = AnimationPlan(13, {b, {20, 130, 80, 24}}, 300, 200);
    EXPECT_EQ(up[0].button, 1);
    EXPECT_EQ(up[1].steps.front(), (Point{20, 130}));
    EXPECT_EQ(up[1].steps[1], (Point{20, 124}));
    // Glide in and spill out: the first one glides from the right.
    EXPECT_EQ(AnimationPlan(7, {b, {20, 130, 80, 24}}, 300, 200)[0].steps.front(), (Point{290, 100}));
}

// Places and sizes from a hostile file: near int's ends a step past the final
// place overflows (UBSan) or never comes, and a place far out makes a track of
// hundreds of millions of steps. Every code keeps each track bounded and ending
// at the place the window will use.
TEST(EntryAnimation, ExtremePlacesGiveBoundedTracks) {
    const struct {
        const char* what;
        AnimButton button;
        int backWidth, backHeight;
    } cases[] = {
        {"near INT_MAX", {INT32_MAX - 5, INT32_MAX - 5, 100, 24}, 300, 200},
        {"near INT_MIN", {INT32_MIN + 5, INT32_MIN + 5, 100, 24}, 300, 200},
        {"huge size", {20, 40, INT32_MAX, INT32_MAX}, 300, 200},
        {"negative size", {20, 40, INT32_MIN, INT32_MIN}, 300, 200},
        {"huge background", {20, 40, 100, 24}, INT32_MAX, INT32_MAX},
        {"negative background", {20, 40, 100, 24}, INT32_MIN, INT32_MIN},
        {"far below a large menu", {0, 1000000, 100, 24}, 4096, 4096},
    };
    for (const auto& c : cases) {
        const std::vector<AnimButton> buttons = {{20, 10, 100, 24}, c.button, {20, 70, 100, 24}};
        for (int code = 0; code <= 14; ++code) {
            const auto plan = AnimationPlan(code, buttons, c.backWidth, c.backHeight);
            ASSERT_EQ(plan.size(), buttons.size()) << c.what << ", code " << code;
            for (const auto& t : plan) {
                EXPECT_LE(t.steps.size(), menu_behavior::kMaxTrackSteps) << c.what << ", code " << code;
                const AnimButton& b = buttons[static_cast<size_t>(t.button)];
                EXPECT_EQ(t.steps.back(), (Point{menu_behavior::ClampPlace(b.finalLeft),
                                                 menu_behavior::ClampPlace(b.finalTop)}))
                    << c.what << ", code " << code;
            }
        }
    }
    // The slowest animation of the largest menu keeps every step.
    const auto spill = AnimationPlan(6, {{20, 0, 100, 24}, {20, 4096, 100, 24}}, 4096, 4096);
    EXPECT_EQ(spill[1].steps.front(), (Point{20, 0}));
}

TEST(TitleScroll, TicksOfAShortTitle) {
    menu_behavior::TitleScroll s;
    EXPECT_EQ(s.Step("Go"), "Go     G");
    EXPECT_EQ(s.text, "Go     ");
    EXPECT_EQ(s.Step("Go"), "o     Go");
    for (int i = 3; i <= 7; ++i) s.Step("Go");
    EXPECT_EQ(s.Step("Go"), "Go     G");  // the eighth tick shows what the first did
    s.Clear();
    EXPECT_EQ(s.Step("Hi"), "Hi     H");
}

TEST(KeyboardSelection, WrapsAround) {
    EXPECT_EQ(menu_behavior::NextButton(3, 3), 1);
    EXPECT_EQ(menu_behavior::PreviousButton(1, 3), 3);
    EXPECT_EQ(menu_behavior::PreviousButton(0, 3), 3);  // nothing selected yet: wheel up goes to the last
    EXPECT_EQ(menu_behavior::NextButton(0, 3), 1);
    EXPECT_EQ(menu_behavior::NextButton(1, 3), 2);
}

TEST(KeyboardSelection, KeyControlsCarryTheCaptionWithTheShortcutAsTheirOnlyMnemonic) {
    // The keyboard control's text is what a screen reader says, and its mnemonic is
    // the key that presses the button: the character after the caption's first "&".
    struct Case {
        const char* caption;
        const char* text;
    } cases[] = {
        {"&Gamma", "&Gamma"},
        {"E&xit", "E&xit"},
        {"Read me", "Read me"},              // no shortcut
        {"Tom && Jerry", "Tom && Jerry"},    // the first "&" gives the shortcut "&": no mnemonic
        {"A&&B&C", "A&&BC"},                 // nor may a later "&" make one
        {"&Save && go", "&Save && go"},
        {"&Open &file", "&Open file"},       // one mnemonic only
        {"Last&", "Last"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menu_behavior::KeyCaption(c.caption, ShortcutOf(c.caption)), c.text) << c.caption;
}

TEST(SoundFiles, CandidatesInOrder) {
    using sounds::Event;
    EXPECT_EQ(sounds::Candidates(Event::Select, "main.mng", 12),
              (std::vector<std::string>{"mains12.wav", "select12.wav", "select.wav"}));
    EXPECT_EQ(sounds::Candidates(Event::Click, "intro.menu.mng", 3),
              (std::vector<std::string>{"introc3.wav", "click3.wav", "click.wav"}));
    EXPECT_EQ(sounds::Candidates(Event::Change, "sub.mng", 0), (std::vector<std::string>{"sub.wav", "change.wav"}));
    EXPECT_EQ(sounds::Candidates(Event::Start, "x", 0), (std::vector<std::string>{"start.wav"}));
    EXPECT_EQ(std::string(sounds::BuiltInName(Event::Exit)), "exit_wav");
    EXPECT_EQ(sounds::BuiltInName(Event::NoAction), nullptr);
}
