/*
 * Shows one of 17 first-use tips in a tool window that is never activated: a white panel with a
 * gradient and an icon, the tip's text, a "do not show again" box and OK. The table kTips holds
 * each tip's text and the box's starting state, which TipText and TipTickedAtStart read. Show
 * builds and shows the window. OK and the IDOK or IDCANCEL commands go through Dismiss with the
 * box's state, and the close box goes through Close with false. Close hides the window and calls
 * onClosed once. Clicks never activate the window, so the keyboard focus stays where the user left
 * it.
 */
#include "TipWindow.h"

#include "EditorArt.h"
#include "EditorIds.h"
#include "EditorPixels.h"
#include "FileSys.h"
#include "HelpFile.h"

namespace {

// Each line: the box's starting state, "|", the text; "\xB6" parts paragraphs.
const char* const kTips[TipWindow::kTipCount] = {
    "0|Creating your menu is easy, you just add your buttons and enter your menu description. You can then select "
    "your style and create your autorun EXE.\xB6" "For detailed help on getting started you can get to Help at any time "
    "by pressing F1.",
    "1|You can expand and collapse the tool palettes by clicking on the small arrow in the upper right of each "
    "palette's title bar. You can also click View (menu) and the name of the tool palette.",
    "1|Selecting your style is just the first part. Remember your menu can be any color you wish, just set the Menu "
    "Color. Remember to check Auto Adjust for best results.\xB6You can also format the text on your menu by clicking "
    "on it and using the formatting toolbar.",
    "1|The My Photo styles allow you to create menus based on your own photo.\xB6Remember you can still choose a color "
    "to change the accents on your menu, and you can still format the text by clicking on it and using the formatting "
    "toolbar.",
    "1|By default Halvane resizes your image using common resize methods, however if you want high quality results, "
    "make sure Tools (menu), High Quality Photo Scaling is checked",
    "1|The menu will be displayed in the chosen location when the autorun application is started.",
    "0|By default Halvane will format your menu in the chosen color, but remember you can click on the text on your "
    "menu and format the text in your title, buttons and menu text in any color you chose.\xB6You can format the text "
    "by clicking on it and using the formatting toolbar.",
    "0|It is recommended to use the Auto Adjust setting for best effect. Auto Adjust allows Halvane to dynamically "
    "adjust the brightness and saturation of the chosen color for the best results.",
    "0|The My Background option allows you to create a menu using your own background without any style accents "
    "applied to it.\xB6If you wish to use a button style other than the default style, click Tools (menu), Copy Button "
    "Style. This will allow you to use any other menu style's buttons on your background.",
    "1|The Auto Size Menu setting allows Halvane to dynamically size your menu so all the buttons and text will fit. "
    "If you choose to size the menu yourself you should make sure the menu contains enough room for these elements.",
    "1|Unckecking the Use Photo Aspect Ratio allows your photo based menu to be sized freely, however the photo may "
    "become vertically or horizontally compressed.\xB6" "Auto Size will still ensure your menu elements fit on your "
    "menu with Use Photo Aspect Ratio unchecked.",
    "0|The Command Wizard allows you full access to the many command options available. It will fill out all the "
    "command settings for you based on simple step-by-step choices.",
    "1|Remember you can click Wizard in the Button Properties tool palette to launch the Command Wizard. It allows you "
    "full access to the command options available through an easy to use wizard.",
    "0|You can set a keyboard shortcut for the user by preceding the character of your choice with an ampersand (&&) "
    "in your button caption.\xB6The end user of your menu can then press ALT+[the character] to click the button.",
    "0|Normally you should always leave the Commandline Argument field blank.\xB6" "Commandline Arguments are only for "
    "advanced users who wish to directly launch an application while passing an argument to instruct that "
    "application. Commandline arguments are not needed to open a document, start an application etc. ",
    "0|The Menu Title will be shown on your menu and will be the title of your autorun application when you create "
    "it. The title of the application is the text shown in the Windows task bar.",
    "1|The small arrows adjacent to the color box allow you to change the brightness (vertical) and saturation "
    "(horizontal) quickly and easily. Just click an arrow and slide it for immediate results.",
};

// The white panel's rectangle in client pixels; the gradient and the icon fill it less its 1-pixel
// edge.
constexpr int kPanelX = 4, kPanelY = 4, kPanelW = 341, kPanelH = 125;

}  // namespace

std::string TipWindow::TipText(int n) {
    // An n out of range gives an empty text.
    if (n < 0 || n >= kTipCount) return {};
    std::string out;
    // The state digit and "|" are skipped, and each "\xB6" becomes an empty line between
    // paragraphs: "a&&b\xB6c" gives "a&b", CRLF CRLF, "c".
    for (const char* p = kTips[n] + 2; *p; ++p) {
        if (static_cast<unsigned char>(*p) == 0xB6) out += "\r\n\r\n";
        // "&&" in a text shows one "&".
        else if (*p == '&' && p[1] == '&') out += *p++;
        else out += *p;
    }
    return out;
}

// A '1' before the "|" starts the box ticked; any other digit, or an n out of range, leaves it
// clear.
bool TipWindow::TipTickedAtStart(int n) { return n >= 0 && n < kTipCount && kTips[n][0] == '1'; }

void TipWindow::DrawPanelPictures() {
    // The panel's gradient runs from the window colour down to the tooltip colour;
    // the icon takes the gradient where it is blue.
    panelGradient_.SetSize(kPanelW - 2, kPanelH - 2);
    PaintTipBackground(panelGradient_, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_INFOBK));
    // Without the icon art, the panel shows the gradient alone.
    if (LoadEditorArt("TIPICON", tipIcon_)) BlendTipIcon(tipIcon_, panelGradient_, 0, 0);
}

bool TipWindow::Show(HWND owner, int n, const std::string& helpFile) {
    helpFile_ = helpFile;
    tip_ = n;
    // With WS_EX_NOACTIVATE, showing the window does not make it the active window. A false return
    // leaves nothing shown.
    if (!Create(" Tip", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_NOACTIVATE,
                owner))
        return false;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetClientSize(349, 169);
    CenterOn(nullptr);
    DrawPanelPictures();
    // The text starts at x 51, y 13, which is 46 pixels in from the panel's inner left edge and 8
    // down. At 285 wide it ends at 336, inside the inner right edge at 344.
    tipLabel.Create(hwnd_, TipText(n), kPanelX + 1 + 46, kPanelY + 1 + 8, 285, 105, editor_ids::tipText, SS_LEFT);
    tipLabel.SetFont(ui::SharedFont(ui::FontSpec{"Verdana", 8}));
    // The label is transparent so that the gradient shows under the text.
    tipLabel.Transparent = true;
    tipLabel.TextColor = static_cast<long>(GetSysColor(COLOR_INFOTEXT));
    dontShowAgainCheck.Create(hwnd_, "Do not show this message again.", 8, 140, 230, 18, editor_ids::tipDontShowAgain);
    dontShowAgainCheck.SetCheckedSilently(TipTickedAtStart(n));
    okButton.Create(hwnd_, "OK", 266, 137, 75, 25, IDOK, true);
    okButton.onClick = [this] { Dismiss(); };
    onCommand = [this](int id) {
        if (id == IDOK || id == IDCANCEL) Dismiss();
    };
    // The window is shown on top without being activated, since activating it would take the keys
    // from the owner.
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

// OK reports whether the box is ticked.
void TipWindow::Dismiss() { Close(dontShowAgainCheck.Checked()); }

void TipWindow::Close(bool dontShowAgain) {
    // OK and a later close can both reach here; this guard makes onClosed run only once.
    if (closed_) return;
    closed_ = true;
    // The window is hidden, not destroyed.
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (onClosed) onClosed(dontShowAgain);
}

void TipWindow::PaintBackground(HDC dc, const RECT& clip) {
    ui::Form::PaintBackground(dc, clip);
    // The white panel: a frame in the active border colour around a raised edge,
    // the gradient and the icon.
    RECT frame{kPanelX - 1, kPanelY - 1, kPanelX + kPanelW + 1, kPanelY + kPanelH + 1};
    ui::GdiObj<HBRUSH> border(CreateSolidBrush(GetSysColor(COLOR_ACTIVEBORDER)));
    FrameRect(dc, &frame, border.get());
    RECT panel{kPanelX, kPanelY, kPanelX + kPanelW, kPanelY + kPanelH};
    FillRect(dc, &panel, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The gradient and then the icon are drawn at the same origin inside the edge, so the icon
    // lines up with the gradient it was blended with.
    panelGradient_.Draw(dc, kPanelX + 1, kPanelY + 1);
    tipIcon_.Draw(dc, kPanelX + 1, kPanelY + 1);
    // The edge is drawn last so that neither picture covers it.
    DrawEdge(dc, &panel, BDR_RAISEDINNER, BF_RECT);
}

LRESULT TipWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_HELP) {
        // F1: the help file's contents.
        OpenHelpTopic(helpFile_, kHelpContents);
        // Returning TRUE marks WM_HELP as handled, so it is not passed on to the owner.
        return TRUE;
    }
    // Clicks on the window or on its buttons do not activate it.
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (msg == WM_CLOSE) {
        // The close box leaves the tip's flag alone.
        Close(false);
        // WM_CLOSE is answered here instead of being passed on, so the only effect is the hiding
        // done in Close.
        return 0;
    }
    return ui::Form::HandleMessage(msg, wp, lp);
}
