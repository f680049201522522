/*
 * Holds the menu window's arithmetic: where the window goes, each button's entry track, the
 * rotating title and keyboard selection. None of these functions touch a window. They take sizes
 * and places and return points or text, and the caller applies a track step by step. AnimationPlan
 * chooses a track builder for each button, ends every track at the button's final place and caps
 * its length. TitleScroll keeps its rotating text between calls until Clear.
 */
#include "MenuBehavior.h"

#include <algorithm>
#include <cstddef>

namespace menu_behavior {

Point PlaceWindow(int code, int sw, int sh, int w, int h) {
    Point p;
    switch (code) {
    case 1: p = {0, 0}; break;
    case 2: p = {sw - w, 0}; break;
    case 3: p = {0, sh - h}; break;
    case 4: p = {sw - w, sh - h}; break;
    // Codes 5 to 8 centre the window in one quarter of the screen: with sw=1024 and w=200, code 5
    // gives x=(512-200)/2=156 and code 6 gives x=512+156=668.
    case 5: p = {(sw / 2 - w) / 2, (sh / 2 - h) / 2}; break;
    case 6: p = {sw / 2 + (sw / 2 - w) / 2, (sh / 2 - h) / 2}; break;
    case 7: p = {(sw / 2 - w) / 2, sh / 2 + (sh / 2 - h) / 2}; break;
    case 8: p = {sw / 2 + (sw / 2 - w) / 2, sh / 2 + (sh / 2 - h) / 2}; break;
    // Codes 9 and 10 use the top half, a third and about three fifths of the way across: with
    // sw=1000 and w=100 they give x=300 and x=900/1.66=542.
    case 9: p = {(sw - w) / 3, (sh / 2 - h) / 2}; break;
    case 10: p = {static_cast<int>((sw - w) / 1.66), (sh / 2 - h) / 2}; break;
    // Code 0 and any code not listed centre the window on the screen.
    default: p = {(sw - w) / 2, (sh - h) / 2}; break;
    }
    // A menu larger than the screen keeps its top left corner (title and first
    // buttons) on screen, so the clamps to the far edges come first.
    if (p.x + w > sw) p.x = sw - w;
    if (p.y + h > sh) p.y = sh - h;
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
    return p;
}

namespace {

void GlideFromRight(std::vector<Point>& s, const AnimButton& b, int backWidth) {
    // Starts just inside the back's right edge and moves left 12 pixels at a time; when that start
    // is already left of finalLeft, no steps are added and only the final place is used.
    for (int l = backWidth + 2 - kAnimStep; l >= b.finalLeft; l -= kAnimStep) s.push_back({l, b.finalTop});
}

void Spill(std::vector<Point>& s, const AnimButton& b, int fromTop, bool down) {
    // Moves in 6-pixel steps from the previous button's top; when the direction does not lead
    // towards finalTop, no steps are added.
    const int step = 6;
    if (down)
        for (int t = fromTop; t <= b.finalTop; t += step) s.push_back({b.finalLeft, t});
    else
        for (int t = fromTop; t >= b.finalTop; t -= step) s.push_back({b.finalLeft, t});
}

void FlyFromCorner(std::vector<Point>& s, const AnimButton& b) {
    int l = -b.width, t = -b.height;
    // Each step covers a seventh of the remaining distance plus one pixel, so it always advances:
    // from -70 towards 100 the next left is 170/7-70+1=-45. The loop stops after 401 steps or when
    // both axes would reach the target.
    for (int i = 0; i < 401; ++i) {
        int nl = (b.finalLeft - l) / 7 + l + 1, nt = (b.finalTop - t) / 7 + t + 1;
        bool ax = false, ay = false;
        // An axis that would reach or pass its target is held there; the loop ends only once both
        // are held.
        if (nl > b.finalLeft) nl = b.finalLeft, ax = true;
        if (nt > b.finalTop) nt = b.finalTop, ay = true;
        if (ax && ay) break;
        l = nl;
        t = nt;
        s.push_back({l, t});
    }
}

}  // namespace

std::vector<AnimTrack> AnimationPlan(int code, const std::vector<AnimButton>& buttons, int backWidth,
                                     int backHeight) {
    std::vector<AnimTrack> plan;
    const int n = static_cast<int>(buttons.size());
    if (n == 0) return plan;
    // Codes 8 to 14 replay kinds 1 to 7 with the buttons visited last to first; code 0 and unknown
    // kinds give only the final place.
    const bool bottomUp = code > 7;
    const int kind = bottomUp ? code - 7 : code;
    int previousTop = 0;
    // Clamping keeps every loop below bounded and its int arithmetic away from overflow.
    backWidth = std::max(0, ClampPlace(backWidth));
    backHeight = std::max(0, ClampPlace(backHeight));
    for (int k = 0; k < n; ++k) {
        const int i = bottomUp ? n - 1 - k : k;
        const AnimButton& given = buttons[i];
        const AnimButton b{ClampPlace(given.finalLeft), ClampPlace(given.finalTop), std::max(0, ClampPlace(given.width)),
                           std::max(0, ClampPlace(given.height))};
        AnimTrack track;
        track.button = i;
        std::vector<Point>& s = track.steps;
        switch (kind) {
        case 1:
            for (int t = -b.height; t <= b.finalTop; t += kAnimStep) s.push_back({b.finalLeft, t});
            break;
        case 2: GlideFromRight(s, b, backWidth); break;
        case 3:
            for (int t = backHeight; t >= b.finalTop; t -= kAnimStep) s.push_back({b.finalLeft, t});
            break;
        case 4:
            for (int l = -b.width; l <= b.finalLeft; l += kAnimStep) s.push_back({l, b.finalTop});
            break;
        case 5: FlyFromCorner(s, b); break;
        case 6:
        case 7:
            // In kinds 6 and 7 the first button visited appears in place (kind 6) or glides from
            // the right (kind 7); each later one spills from the previous button's top, downwards
            // when visiting top to bottom.
            if (k == 0) {
                if (kind == 7) GlideFromRight(s, b, backWidth);
            } else {
                Spill(s, b, previousTop, !bottomUp);
            }
            break;
        default: break;
        }
        // Pushed last so that every track ends exactly in place even when a loop stepped past it.
        s.push_back({b.finalLeft, b.finalTop});
        // Drops the oldest steps, so the final place is always kept.
        if (s.size() > kMaxTrackSteps) s.erase(s.begin(), s.end() - static_cast<std::ptrdiff_t>(kMaxTrackSteps));
        // The top of the button just visited, in visiting order rather than index order, is where
        // the next spill starts.
        previousTop = b.finalTop;
        plan.push_back(std::move(track));
    }
    return plan;
}

std::string TitleScroll::Step(const std::string& title) {
    // Built from the first title only and kept until Clear; later titles are ignored. Five spaces
    // separate the title's end from its start.
    if (text.empty()) {
        text = title + "     ";
        length = static_cast<int>(text.size());
    }
    if (++position > length) position = 1;
    // position cycles through 1..length: with "ab     ", step 1 gives "ab     a" and step 2 gives
    // "b     ab".
    return text.substr(static_cast<size_t>(position - 1)) + text.substr(0, static_cast<size_t>(position));
}

// Buttons count from 1, and both functions wrap: past count comes back to 1, and before 1 goes to
// count.
int NextButton(int selected, int count) { return selected >= count ? 1 : selected + 1; }
int PreviousButton(int selected, int count) { return selected <= 1 ? count : selected - 1; }

std::string KeyCaption(const std::string& caption, const std::string& shortcut) {
    // "&&" is an ampersand as it stands; "&" and a character underline that
    // character, and only the caption's first "&" may make it the mnemonic.
    const bool mnemonic = shortcut.size() == 1 && shortcut != "&";
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            text += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            text += "&&";
            ++i;
        } else if (mnemonic && caption.find('&') == i) {
            text += '&';
        }
    }
    return text;
}

}  // namespace menu_behavior
