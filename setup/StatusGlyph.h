// The tick or cross of one group of the uninstaller: the Wingdings characters
// 252 and 251 as its text. Where the Wingdings font is missing the same marks
// are drawn as lines, so that no stray letter stands in for them.
#pragma once

#include "StdControls.h"

class StatusGlyph : public ui::StaticText {
protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};
