// Wrappers of the standard Windows controls the editor's windows use. Their
// notifications come back from the parent form as reflected messages and become
// events. As in the form designer the editor was drawn in, setting a check box,
// radio button or scroll bar from the program runs its change handler when the
// value changes, so a handler always sees every change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Gdi.h"
#include "Wnd.h"

namespace ui {

// The font of the editor's windows (Tahoma 8 pt).
HFONT DefaultFont();

// Common to the wrappers: the font, enabling, focus events and an own colour.
class Control : public Wnd {
public:
    void SetEnabled(bool on);
    bool Enabled() const { return hwnd_ && IsWindowEnabled(hwnd_); }
    void SetFont(HFONT f);
    std::function<void()> onEnter;  // got the keyboard focus
    std::function<void()> onExit;   // lost it
    // Colours of the control's text and background; -1 keeps the parent's.
    long TextColor = -1;
    long BackgroundColor = -1;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    // The reflected notification of the parent (WM_COMMAND or WM_NOTIFY code).
    virtual bool Notified(UINT msg, WPARAM wp, LPARAM lp) { return false; }
    virtual void Scrolled(UINT msg, WPARAM wp) {}
    void Finish();  // after creation: font
    GdiObj<HBRUSH> brush_;
};

// A single-line edit box, or a memo with several lines.
class Edit : public Control {
public:
    bool Create(HWND parent, int x, int y, int w, int h, int id, bool multiLine = false);
    std::function<void()> onChange;
    // Sets the text; onChange runs once when it differs, for one line and many
    // alike (the system tells nothing for a memo).
    void SetText(const std::string& text);
    void SelectAll();
    void SetCaretToEnd();

protected:
    bool Notified(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    bool settingText_ = false;
};

class CheckBox : public Control {
public:
    bool Create(HWND parent, const std::string& caption, int x, int y, int w, int h, int id);
    bool Checked() const;
    // Runs onClick when the state changes.
    void SetChecked(bool on);
    // Without running onClick (keeping a group of radio buttons in step).
    void SetCheckedSilently(bool on);
    std::function<void()> onClick;

protected:
    bool Notified(UINT msg, WPARAM wp, LPARAM lp) override;
};

// A radio button; the window decides which one of a group is checked.
class RadioButton : public CheckBox {
public:
    bool Create(HWND parent, const std::string& caption, int x, int y, int w, int h, int id);

protected:
    bool Notified(UINT msg, WPARAM wp, LPARAM lp) override;
};

class PushButton : public Control {
public:
    bool Create(HWND parent, const std::string& caption, int x, int y, int w, int h, int id, bool isDefault = false);
    // Shows an icon instead of a caption; the button owns it from then on.
    void SetIcon(HICON icon);
    ~PushButton() override;
    std::function<void()> onClick;

protected:
    bool Notified(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    HICON icon_ = nullptr;
};

// A drop-down list (editable or not).
class ComboBox : public Control {
public:
    bool Create(HWND parent, int x, int y, int w, int h, int id, bool editable, int visibleRows);
    void Clear();
    void AddItem(const std::string& text);
    void InsertItem(int index, const std::string& text);
    int Count() const;
    std::string Item(int index) const;
    int FindExact(const std::string& text) const;  // -1 when not there
    int ItemIndex() const;
    // Selects from the program; no event, as with a user's choice only.
    void SetItemIndex(int index);
    // A choice from the list.
    std::function<void()> onSelect;
    // The text changed: a choice from the list or typing in an editable box.
    std::function<void()> onChange;
    // The box's new text while onChange runs (the box itself still shows the old
    // one while a choice from the list is being made).
    const std::string& ChangedText() const { return changedText_; }
    // While onSelect runs: the item chosen before this choice.
    int PreviousIndex() const { return previousIndex_; }

protected:
    bool Notified(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    std::string changedText_;
    int shownIndex_ = -1, previousIndex_ = -1;
};

// A horizontal scroll bar holding a whole number.
class ScrollBar : public Control {
public:
    bool Create(HWND parent, int x, int y, int w, int h, int id, int min, int max, int largeChange);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return pos_; }
    // Held to Min..Max; runs onChange when the position changes.
    void SetPosition(int pos);
    std::function<void()> onChange;
    // The user is about to move the bar (a drag, a click, a key): runs while the
    // bar still has its old position.
    std::function<void()> beforeUserChange;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Scrolled(UINT msg, WPARAM wp) override;

private:
    int min_ = 0, max_ = 100, pos_ = 0, large_ = 10;
};

// A frame with a caption around a group of controls.
class GroupBox : public Control {
public:
    bool Create(HWND parent, const std::string& caption, int x, int y, int w, int h, int id = 0);
};

// A static text that is a real window (its text can be read by other programs).
class StaticText : public Control {
public:
    bool Create(HWND parent, const std::string& text, int x, int y, int w, int h, int id, DWORD style = SS_LEFT);
    bool Transparent = false;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace ui
