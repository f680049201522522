// The shadow depth picker of the formatting tool bar: "None" and the depths 1 to
// 5, each shown by a sample. It acts on the element selected in the preview and
// closes when it loses the focus.
#pragma once

#include "Form.h"

class EditorWindow;

class ShadowDepthPicker : public ui::Form {
public:
    explicit ShadowDepthPicker(EditorWindow& main) : main_(main) {}
    // Shows the picker with its top left corner at screen point x, y.
    void ShowAt(int x, int y);

protected:
    void PaintExtra(HDC dc) override;

private:
    // k: 1 to 5 for the depths, 6 for "None".
    void Mark(int k);
    void Choose(int k);
    int Depth() const;

    EditorWindow& main_;
    ui::Label* labels_[7] = {};
    RECT mark_{0, 0, 0, 0};
    bool marked_ = false;
};
