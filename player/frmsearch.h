// The small window that shows which folder a long search for a missing target is
// in, with a Cancel button.
#pragma once

#include "Button.h"
#include "Form.h"

class TfrmSearchCls : public ui::Form {
public:
    bool Open(HWND owner);
    void ShowFolder(const std::string& folder);

private:
    void Command1_Click();
    ui::Label* lblDir = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Button Command1;
};
