// The small window that shows which folder a long search for a missing target is
// in, with a Cancel button.
#pragma once

#include "Button.h"
#include "Form.h"

class SearchWindow : public ui::Form {
public:
    bool Open(HWND owner);
    void ShowFolder(const std::string& folder);

private:
    void CancelSearch();
    ui::Label* folderLabel = nullptr;
    ui::Label* emptyLabel = nullptr;
    ui::Button cancelButton;
};
