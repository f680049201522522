// The About box of the player: name, maker, version and a link to the maker's page.
#pragma once

#include "Button.h"
#include "Form.h"

class AboutBox : public ui::Form {
public:
    void ShowAbout(HWND owner, HICON icon);

protected:
    void PaintExtra(HDC dc) override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Close();
    ui::Button closeButton;
    ui::Label* linkLabel = nullptr;
    HICON icon_ = nullptr;
};
