// The menu window's arithmetic, kept apart from the window so it can be checked
// on its own: where the window goes, how buttons fly in, how the title scrolls,
// which button the keys select.
#pragma once

#include <string>
#include <vector>

namespace menu_behavior {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

// Left and top of a W x H window for a screen position code 0..10 on an SW x SH
// screen, kept on the screen.
Point PlaceWindow(int code, int sw, int sh, int w, int h);

struct AnimButton {
    int finalLeft = 0, finalTop = 0, width = 0, height = 0;
};
struct AnimTrack {
    int button = 0;              // index into the buttons given
    std::vector<Point> steps;    // each step: move, sleep 8 ms, let messages run
};
constexpr int kAnimStep = 12;
constexpr int kAnimSleepMs = 8;
// Places and sizes a file may give are held within this, either way from the
// window's corner: far beyond any menu (4096 a side), far from int's ends.
constexpr int kMaxPlace = 16384;
inline int ClampPlace(int v) { return v < -kMaxPlace ? -kMaxPlace : v > kMaxPlace ? kMaxPlace : v; }
// The most steps one button's track takes: more than the slowest animation of
// the largest menu needs (a spill down 4096 pixels in steps of 6), so a hostile
// place cannot keep the window animating for minutes.
constexpr size_t kMaxTrackSteps = 1024;
// The moves of an entry animation code 0..14, buttons in visiting order; every
// track ends at the button's final place. Places and sizes are taken through
// ClampPlace, and a longer track keeps only its last kMaxTrackSteps steps.
std::vector<AnimTrack> AnimationPlan(int code, const std::vector<AnimButton>& buttons, int backWidth,
                                     int backHeight);

// The title scrolling in the taskbar.
struct TitleScroll {
    std::string text;
    int position = 0;
    int length = 0;
    void Clear() { text.clear(), position = 0, length = 0; }
    // One tick: the text to show.
    std::string Step(const std::string& title);
};

// The text of a button's keyboard control: its caption, which is what a screen
// reader announces on the control, with the shortcut (the character after the
// caption's first "&") as its only mnemonic; every other "&" is shown as it stands.
std::string KeyCaption(const std::string& caption, const std::string& shortcut);

int NextButton(int selected, int count);
int PreviousButton(int selected, int count);

}  // namespace menu_behavior
