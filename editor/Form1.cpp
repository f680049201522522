/*
 * Builds the editor's main window in two stages: FormCreate creates the window, its menus, tool
 * bars, palettes and preview, loads the settings and lays out the client area, then enables Timer3
 * so that Timer3Timer runs the second stage from the message loop about 10 ms later. The second
 * stage shows the splash, loads styles, opens the command-line file or starts a new menu, clears
 * the start-up undo history, then offers recovery and a first tip. Menu, tool bar and accelerator
 * commands all arrive as ids that Route hands to each menu in turn. Timer1, the sync cookie, the
 * ready property and the tip queue coordinate delayed renders, waiting commands, outside programs
 * and tips closing through posted messages. Closing runs FormCloseQuery, which asks about unsaved
 * changes, then FormClose, before the window is destroyed.
 */
#include "Form1.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>

#include "EditorArt.h"
#include "EditorConfig.h"
#include "EditorIds.h"
#include "FileSys.h"
#include "HelpFile.h"
#include "TesselUtils.h"
#include "frmColors.h"
#include "frmFUTip.h"
#include "frmSave.h"
#include "frmShadowSets.h"
#include "frmSplash.h"

using namespace editor_ids;

namespace {

// LayoutClient stacks the two bars, so the palette column and the preview start at their sum, 58
// pixels from the top.
constexpr int kToolBarHeight = 28;
constexpr int kFormatBarHeight = 30;

// Posted by a tip as it closes, with its number: it goes, and the next one comes,
// once its own handler has returned.
UINT TipClosedMessage() {
    // The same string yields the same number in every process, and the static registers it once; a
    // failed registration gives 0, which HandleMessage refuses to match.
    static const UINT message = RegisterWindowMessageA("HalvaneEditorTipClosed");
    return message;
}

}  // namespace

// Re-parses the wide command line so that CommandLineToArgvW removes the quotes around a path with
// spaces, then converts argv[1] to the ANSI code page.
std::string EditorCommandLineFile() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::string arg;
    if (argv && argc > 1) {
        // The first call only measures: with length -1 the count includes the terminating null, so
        // n of 1 is an empty argument and arg stays empty.
        const int n = WideCharToMultiByte(CP_ACP, 0, argv[1], -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            // The string holds n-1 characters; the second call writes n, and the last of them is
            // the null, which lands on the string's own terminator position.
            arg.assign(static_cast<size_t>(n - 1), '\0');
            WideCharToMultiByte(CP_ACP, 0, argv[1], -1, &arg[0], n, nullptr, nullptr);
        }
    }
    // The whole argv array is one block that is released with LocalFree, even when argc is 1.
    if (argv) LocalFree(argv);
    return arg;
}

void CopySlot(const ButtonSlot& from, ButtonSlot& to) {
    // Copying a slot onto itself returns at once, so no picture is copied from itself.
    if (&from == &to) return;
    for (int i = 0; i < 3; ++i) to.Images[i].CopyFrom(from.Images[i]);
    to.Caption = from.Caption;
    to.Command = from.Command;
    to.Argument = from.Argument;
    to.Shortcut = from.Shortcut;
    to.Description = from.Description;
    to.MinimizeMenu = from.MinimizeMenu;
    to.MaximizeWindow = from.MaximizeWindow;
    to.ExitMenu = from.ExitMenu;
}

EditorWindow::EditorWindow() = default;

EditorWindow::~EditorWindow() {
    // The timers are stopped first so that no tick reaches a window that is being torn down.
    Timer1.SetEnabled(false);
    Timer3.SetEnabled(false);
    // A window destroys the menu attached to it, so the menu bar is detached here and is not
    // destroyed along with the window.
    if (hwnd_) SetMenu(hwnd_, nullptr);
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
}

bool EditorWindow::FormCreate(const std::string& commandLineFile) {
    commandLineFile_ = commandLineFile;
    // busy_ stays set until Timer3Timer has opened or created the first document, and ShowTip
    // refuses every tip while it is set.
    busy_ = true;
    editorFolder_ = fs::ProgramFolder();
    helpFile_ = editorFolder_ + "Halvane Help.chm";
    ui::Application& app = ui::Application::Get();

    // WS_CLIPCHILDREN keeps the form's background painting off its child controls;
    // WS_EX_CONTROLPARENT lets Tab move into the controls inside child windows.
    if (!Create(app.Title(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, nullptr,
                app.Icon()))
        return false;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetClientSize(677, 710);
    BuildMenus();

    // Tool bar pictures; without them the buttons are blank but work.
    ui::Bitmap32 strip;
    if (LoadEditorArt("TOOLSTRIP", strip)) images_.CreateFromStrip(strip.handle(), 16, RGB(255, 0, 255));
    BuildToolBar1();
    BuildFormatToolBar();
    StatusBar1.Create(hwnd_, editor_ids::StatusBar1);
    ScrollBox2.Create(hwnd_, 0, 0, 221, 100, true, false);
    ScrollBox2.SetId(editor_ids::ScrollBox2);
    // A changed extended style is not drawn or measured until the window is told that its frame
    // changed, hence the SWP_FRAMECHANGED call that follows.
    SetWindowLongPtrA(ScrollBox2.hwnd(), GWL_EXSTYLE,
                      GetWindowLongPtrA(ScrollBox2.hwnd(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(ScrollBox2.hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ScrollBox2.SetBackColor(GetSysColor(COLOR_BTNFACE));
    ScrollBox2.onBarsChanged = [this] { ScrollBox2Resize(); };
    ScrollBox1.Create(hwnd_, 221, 0, 100, 100, true, true);
    ScrollBox1.SetId(editor_ids::ScrollBox1);
    ScrollBox1.SetBackColor(GetSysColor(COLOR_WINDOW));

    FillFontBoxes();
    BuildPalettes();
    fastScaling_ = true;
    BuildPreview();
    CreateButtonImages();
    LoadBuiltInStyles();
    // Each View entry is checked when its palette's State is 1 (expanded); entry n has id View001
    // + n - 1.
    for (int n = 1; n <= 5; ++n) MainMenu1.SetChecked(View001 + n - 1, palettes_[n - 1].State == 1);
    INILoad();
    PrepareUndoFolder();

    // The handlers are attached only once every control exists; the earlier SetClientSize ran
    // without onResize, so LayoutClient is called once by hand.
    onResize = [this] { LayoutClient(); };
    onCommand = [this](int id) { Route(id); };
    onClose = [this] { FormCloseQuery(); };
    onMouseWheel = [this](int delta, bool& handled) { FormMouseWheel(delta, handled); };
    LayoutClient();

    // Timer1 ticks every 100 ms but is enabled only at the end of Timer3Timer; Timer3 is a
    // one-shot that switches itself off.
    Timer1.SetInterval(100);
    Timer1.onTimer = [this] { Timer1Timer(); };
    Timer3.SetInterval(10);
    Timer3.onTimer = [this] { Timer3Timer(); };
    Timer3.SetEnabled(true);
    ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
    UpdateWindow(hwnd_);
    return true;
}

// Each item is registered with its id and handler; WM_COMMAND ids reach these handlers later
// through Route.
void EditorWindow::BuildMenus() {
    ui::Menu& file = MainMenu1.AddSub("&File");
    file.Add(New1, "New", [this] { NewMenuAfterAsking(); });
    file.Add(Open1, "&Open", [this] { OpenMenuAfterAsking(); });
    file.Add(Save1, "&Save", [this] { SaveMenu(); }, "Ctrl+S");
    file.Add(SaveAs1, "Save &As...", [this] { SaveMenuAs(); }, "Ctrl+A");
    file.AddSeparator();
    file.Add(CreateAutorunEXE1, "Create Autorun EXE", [this] { CreateAutorunEXE1Click(); }, "Ctrl+E");
    file.AddSeparator();
    // Twenty entries for the saved-menus list start with empty captions; i is captured by value,
    // so each entry passes its own index.
    for (int i = 0; i < 20; ++i) file.Add(mnuMenuName000 + i, "", [this, i] { mnuMenuName000Click(i); });
    file.AddSeparator();
    file.Add(Exit1, "E&xit", [this] { Exit1Click(); });

    ui::Menu& edit = MainMenu1.AddSub("&Edit");
    edit.Add(Undo1, "&Undo", [this] { UndoEdit(); });
    edit.Add(Redo1, "&Redo", [this] { RedoEdit(); });
    edit.AddSeparator();
    edit.Add(Cut1, "Cu&t", [this] { CutMenuButton(); });
    edit.Add(Copy1, "&Copy", [this] { CopyMenuButton(); });
    edit.Add(Paste1, "&Paste", [this] { PasteMenuButton(); });
    edit.AddSeparator();
    edit.Add(AddButton1, "&Add Button", [this] { AddMenuButton(); }, "Ctrl+B");
    edit.Add(Delete1, "&Delete Button", [this] { DeleteMenuButton(); });

    ui::Menu& view = MainMenu1.AddSub("&View");
    static const char* const kViews[5] = {"Menu &Description", "Display &Position", "Menu &Style",
                                          "&Custom Properties", "&Button Properties"};
    for (int n = 1; n <= 5; ++n) view.Add(View001 + n - 1, kViews[n - 1], [this, n] { View001Click(n); });

    ui::Menu& tools = MainMenu1.AddSub("&Tools");
    tools.Add(HighQualityPhotoScaling1, "High Quality Photo Scaling", [this] { HighQualityPhotoScaling1Click(); });
    tools.Add(CopyButtonStyle1, "Copy Button Style", [this] { CopyButtonStyle1Click(); });
    tools.AddSeparator();
    tools.Add(ResetFirstUseTips1, "Reset First Use Tips", [this] { ResetFirstUseTips1Click(); });
    tools.Add(OnePaletteVisibleataTime1, "One Palette Visible at a Time", [this] { OnePaletteVisibleataTime1Click(); });

    ui::Menu& help = MainMenu1.AddSub("&Help");
    help.Add(HalvaneHelp1, "&Contents and Index", [this] { HalvaneHelp1Click(); }, "F1");
    help.AddSeparator();
    help.Add(HalvaneontheWeb1, "Halvane on the &Web", [this] { OpenWebPage(editor_config::kProductPage); });
    help.Add(SubmitOnlieFeedback1, "Submit Online &Feedback", [this] { OpenWebPage(editor_config::kFeedbackPage); });
    help.AddSeparator();
    help.Add(AboutHalvane1, "&About Halvane", [this] { AboutHalvane1Click(); });
    SetMenu(hwnd_, MainMenu1.handle());

    // The help topics of the tool bar's Help button.
    struct Topic {
        int id;
        const char* caption;
        const char* topic;
    };
    // A null caption becomes a separator. The ids are tied to the topics rather than to the list
    // order, so Contents is listed first with offset 5.
    static const Topic kTopics[] = {
        {mnuMainHelp000 + 5, "Contents", "::html/tova6vxq.htm"},
        {0, nullptr, nullptr},
        {mnuMainHelp000 + 0, "Introduction", "::html/tova2bjj.htm"},
        {mnuMainHelp000 + 1, "Getting Started", "::html/tova8h7r.htm"},
        {mnuMainHelp000 + 2, "Working with Buttons", "::html/tova7c32.htm"},
        {mnuMainHelp000 + 3, "Creating your Autorun Application", "::html/tova4351.htm"},
        {mnuMainHelp000 + 4, "Menu Enhancement Options", "::html/tova4704.htm"},
        {mnuMainHelp000 + 6, "Setting Up Custom Sounds", "::html/tova4jms.htm"},
        {0, nullptr, nullptr},
    };
    for (const Topic& t : kTopics) {
        if (!t.caption) {
            PopupMenu3.AddSeparator();
            continue;
        }
        // The topic is captured in its own string so that each lambda keeps its text.
        const std::string topic = t.topic;
        PopupMenu3.Add(t.id, t.caption, [this, topic] { OpenHelpTopic(topic); });
    }
    PopupMenu3.Add(mnuOnline, "Online Troubleshooter...", [this] { OpenWebPage(editor_config::kTroubleshooterPage); });

    previewMenu.Add(AddButton2, "Add Button", [this] { AddMenuButton(); });
    previewMenu.Add(SaveMenu1, "Save Menu", [this] { SaveMenu(); });
    previewMenu.Add(CreateAutorunEXE2, "Create Autorun EXE", [this] { CreateAutorunEXE1Click(); });
    previewMenu.Add(AnimateButtons1, "Animate Buttons", [this] { ButtAni(); });

    buttonMenu.Add(AddButton3, "Add Button", [this] { AddMenuButton(); });
    buttonMenu.Add(DeleteButton1, "Delete Button", [this] { DeleteMenuButton(); });
    buttonMenu.AddSeparator();
    buttonMenu.Add(MoveUp1, "Move Up", [this] { MoveButtonUp(); });
    buttonMenu.Add(MoveDown1, "Move Down", [this] { MoveButtonDown(); });
    buttonMenu.AddSeparator();
    buttonMenu.Add(LaunchCommandWizard1, "Launch Command Wizard", [this] { OpenCommandWizard(); });

    // The keys send the same ids as the menu items, so a shortcut reaches its handler through
    // Route just as a click does.
    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'S', Save1},
        {FCONTROL | FVIRTKEY, 'A', SaveAs1},
        {FCONTROL | FVIRTKEY, 'E', CreateAutorunEXE1},
        {FCONTROL | FVIRTKEY, 'B', AddButton1},
        {FVIRTKEY, VK_F1, HalvaneHelp1},
    };
    // sizeof the array over sizeof one entry gives 5; the table is destroyed in the destructor.
    accelerators_ = CreateAcceleratorTableA(keys, static_cast<int>(sizeof keys / sizeof keys[0]));
    ui::Application::Get().SetAccelerators(hwnd_, accelerators_);
}

void EditorWindow::BuildToolBar1() {
    ToolBar1.Create(hwnd_, 0, 0, 600, kToolBarHeight, editor_ids::ToolBar1, images_.handle());
    ToolBar1.AddButton(ToolButton(1), art::New, "New", [this] { NewMenuAfterAsking(); });
    ToolBar1.AddButton(ToolButton(2), art::Open, "Open", [this] { OpenMenuAfterAsking(); });
    ToolBar1.AddButton(ToolButton(3), art::Save, "Save", [this] { SaveMenu(); });
    ToolBar1.AddSeparator();
    ToolBar1.AddButton(ToolButton(23), art::Autorun, "Create Autorun EXE", [this] { CreateAutorunEXE1Click(); });
    ToolBar1.AddSeparator();
    ToolBar1.AddButton(ToolButton(5), art::Cut, "Cut (Button)", [this] { CutMenuButton(); });
    ToolBar1.AddButton(ToolButton(6), art::Copy, "Copy (Button)", [this] { CopyMenuButton(); });
    ToolBar1.AddButton(ToolButton(7), art::Paste, "Paste (Button)", [this] { PasteMenuButton(); });
    ToolBar1.AddSeparator();
    ToolBar1.AddButton(ToolButton(9), art::Undo, "Undo", [this] { UndoEdit(); });
    ToolBar1.AddButton(ToolButton(10), art::Redo, "Redo", [this] { RedoEdit(); });
    ToolBar1.AddSeparator();
    // The drop-down Help button opens PopupMenu3 beneath itself through ShowHelpDropDown.
    ToolBar1.AddButton(ToolButton(28), art::Help, "Help", [this] { ShowHelpDropDown(); }, ui::ToolStyle::DropDown);
}

void EditorWindow::BuildPreview() {
    // The grey shadow panel sits at (8,8) and the white menu panel at (4,4), so once the shadow is
    // sent to the bottom, 4 pixels of it show to the right of and below the menu.
    pnlMenuShd.CreateChild(ScrollBox1.hwnd(), 8, 8, 100, 100);
    pnlMenuShd.SetId(editor_ids::pnlMenuShd);
    pnlMenuShd.SetBackColor(RGB(96, 96, 96));
    pnlMenuBack.CreateChild(ScrollBox1.hwnd(), 4, 4, 100, 100);
    pnlMenuBack.SetId(editor_ids::pnlMenuBack);
    pnlMenuBack.SetBackColor(RGB(255, 255, 255));
    // The shadow lies behind the menu.
    SetWindowPos(pnlMenuShd.hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    imgMenuBack = pnlMenuBack.Add(std::make_unique<ui::Image>(&pnlMenuBack));
    imgMenuBack->SetName("imgMenuBack");
    imgMenuBack->onClick = [this] { imgMenuBackClick(); };
    shpSelection = pnlMenuBack.Add(std::make_unique<ui::SelectionFrame>(&pnlMenuBack));
    shpSelection->SetName("shpSelection");
    shpSelection->SetVisible(false);
    lblMenuTxtShd = pnlMenuBack.Add(std::make_unique<ui::Label>(&pnlMenuBack));
    lblMenuTxtShd->SetName("lblMenuTxtShd");
    lblMenuTxtShd->SetVisible(false);
    lblMenuText = pnlMenuBack.Add(std::make_unique<ui::Label>(&pnlMenuBack));
    lblMenuText->SetName("lblMenuText");
    lblMenuText->onClick = [this] { lblMenuTextClick(); };
    imgTitleSel = pnlMenuBack.Add(std::make_unique<ui::Image>(&pnlMenuBack));
    imgTitleSel->SetName("imgTitleSel");
    imgTitleSel->AutoSize = false;
    imgTitleSel->onClick = [this] { imgTitleSelClick(); };
    imgMinEx = pnlMenuBack.Add(std::make_unique<ui::Image>(&pnlMenuBack));
    imgMinEx->SetName("imgMinEx");
    imgMinEx->AutoSize = false;
    imgMinEx->SetVisible(false);
    // The point arrives in pnlMenuBack's client coordinates, and popups need screen coordinates.
    auto popup5 = [this](int x, int y) {
        POINT p{x, y};
        ClientToScreen(pnlMenuBack.hwnd(), &p);
        previewMenu.Popup(hwnd_, p.x, p.y);
    };
    // All four controls share the preview's context menu and its mouse-move handler.
    for (ui::GraphicControl* c : {static_cast<ui::GraphicControl*>(imgMenuBack), static_cast<ui::GraphicControl*>(lblMenuText),
                                  static_cast<ui::GraphicControl*>(imgTitleSel), static_cast<ui::GraphicControl*>(imgMinEx)}) {
        c->onContextMenu = popup5;
        c->onMouseMove = [this](ui::MouseEvent&) { imgMenuBackMouseMove(); };
    }
    // Leaving the panel calls the same handler, so it sees the pointer go as well as move.
    pnlMenuBack.onMouseLeave = [this] { imgMenuBackMouseMove(); };
    imgMinEx->onMouseDown = [](ui::MouseEvent&) {};
}

// Returns early when called before the palette column exists.
void EditorWindow::LayoutClient() {
    if (!hwnd_ || !ScrollBox2.hwnd()) return;
    RECT r{};
    GetClientRect(hwnd_, &r);
    const int cw = r.right, ch = r.bottom;
    SetWindowPos(ToolBar1.hwnd(), nullptr, 0, 0, cw, kToolBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(ToolBar3.hwnd(), nullptr, 0, kToolBarHeight, cw, kFormatBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    StatusBar1.Fit();
    const int top = kToolBarHeight + kFormatBarHeight;
    const int bottom = ch - StatusBar1.Height();
    RECT col{};
    // The column keeps its current width; the preview gets the rest. For example, a 1000×700
    // client area with a 22-pixel status bar gives a column 221 wide from y 58 to 678 (620 high),
    // and a preview at x 221 that is 779 wide.
    GetWindowRect(ScrollBox2.hwnd(), &col);
    const int colW = col.right - col.left;
    // std::max keeps the heights at 0 when the window is shorter than the bars.
    SetWindowPos(ScrollBox2.hwnd(), nullptr, 0, top, colW, std::max(0, bottom - top), SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(ScrollBox1.hwnd(), nullptr, colW, top, std::max(0, cw - colW), std::max(0, bottom - top),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT EditorWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    static const UINT syncMessage = RegisterWindowMessageA("HalvaneEditorSync");
    // A failed registration yields 0, which must not match a message numbered 0.
    if (msg == syncMessage && syncMessage) {
        syncCookie_ = wp;
        // Inside a handler this answers only when a modal dialog has disabled the window;
        // otherwise AfterTopLevelMessage answers once the message has returned.
        AnswerSync(false);
        return 0;
    }
    if (msg == TipClosedMessage() && msg) {
        TipClosed(static_cast<int>(wp));
        return 0;
    }
    switch (msg) {
    case kRunWaitingCommandMessage:
        RunWaitingCommand();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
        RECT r{0, 0, 600, 400};
        // The minimum tracking size is the window size whose client area, with a menu bar (TRUE)
        // and an overlapped frame, is 600×400.
        AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, TRUE, 0);
        mm->ptMinTrackSize.x = r.right - r.left;
        mm->ptMinTrackSize.y = r.bottom - r.top;
        return 0;
    }
    case WM_ENTERIDLE:
        // A dialog waits for the user: the saving notice steps aside.
        if (wp == MSGF_DIALOGBOX) HideSavingWindow();
        break;
    // Returning FALSE refuses the end of the session.
    case WM_QUERYENDSESSION: return QueryEndSession(lp) ? TRUE : FALSE;
    case WM_ENDSESSION:
        EndSession(wp != FALSE);
        return 0;
    case WM_DESTROY:
        // Destroying the main window ends the message loop; the base class still sees WM_DESTROY.
        PostQuitMessage(0);
        break;
    default: break;
    }
    return ui::Form::HandleMessage(msg, wp, lp);
}

// Each Dispatch returns true when it owns the id; whatever the first three do not take goes to
// PopupMenu3.
void EditorWindow::Route(int id) {
    if (MainMenu1.Dispatch(id)) return;
    if (previewMenu.Dispatch(id)) return;
    if (buttonMenu.Dispatch(id)) return;
    PopupMenu3.Dispatch(id);
}

void EditorWindow::Timer3Timer() {
    // Disabling the timer first matters because the ProcessMessages calls below dispatch WM_TIMER,
    // which would otherwise start this stage again.
    Timer3.SetEnabled(false);
    ui::Application& app = ui::Application::Get();
    splash_ = std::make_unique<TfrmSplashCls>();
    splash_->onClosed = [this] { splashClosed_ = true; };
    splash_->ShowSplash(hwnd_);
    // Pumping messages here lets the splash paint before the slower work that follows.
    app.ProcessMessages();
    app.ProcessMessages();
    GetStyles();
    // Sending shpSelection to the back and then imgMenuBack leaves imgMenuBack lowest, with the
    // selection frame just above it.
    pnlMenuBack.SendToBack(shpSelection);
    pnlMenuBack.SendToBack(imgMenuBack);
    AddMenuButton();
    ScrollBox2Resize();
    // A command line consisting only of two quote characters counts as having no file.
    const bool withFile = !commandLineFile_.empty() && commandLineFile_ != "\"\"";
    if (withFile) {
        // With a file the splash closes after 400 ms; without one it closes after 1400 ms.
        splash_->CloseAfter(400);
        const std::string folder = fs::ExtractFolder(commandLineFile_);
        menuFolder_ = folder;
        BinMenuOpen(fs::ExtractName(commandLineFile_), folder, false);
        busy_ = false;
    } else {
        splash_->CloseAfter(1400);
        NewMenu();
        SetMenuColor(presets_[0]->Color());
        busy_ = false;
        ColorSkin(true);
        CreateSkin();
    }
    app.ProcessMessages();
    GetMenus();
    // -1 means that no render is pending; AnswerSync withholds its answer while rerender_ is 0 or
    // more.
    rerender_ = -1;
    Timer1.SetEnabled(true);
    // What start-up itself recorded is no history of the user's.
    undo_.Kill();
    // The document as start-up left it becomes the saved state, so Dirty compares against it.
    MarkUnchanged();
    started_ = true;
    // Only without a file is the splash waited for; a false result means the program is ending, so
    // recovery, readiness and tips are skipped.
    if (!withFile && !WaitForSplash()) return;
    const bool restored = OfferRecovery();
    // Recovery is armed after the offer is answered, and the ready mark comes last, so outside
    // programs see readiness only after both.
    recovery_.Arm(true);
    MarkReady(true);
    // ShowTip refuses a tip whose flag is set, so once tip 0 has been dismissed (flag 0 set), tip
    // 1 is offered instead.
    if (!withFile && !restored) ShowTip(settings_.TipFlags[0] ? 1 : 0);
}

void EditorWindow::MarkReady(bool ready) {
    // Other programs (the tests that drive the editor) see from this that the
    // window has finished starting and is not opening a menu.
    if (!hwnd_) return;
    // Any non-null handle serves as the mark; 1 is stored.
    if (ready) SetPropA(hwnd_, "HalvaneEditorReady", reinterpret_cast<HANDLE>(1));
    else RemovePropA(hwnd_, "HalvaneEditorReady");
}

void EditorWindow::Timer1Timer() {
    // A countdown in 100 ms ticks: a value of 3 renders on the third tick and returns to -1, while
    // a value of 0 only drops to -1 without a render.
    if (rerender_ >= 0 && --rerender_ == 0) {
        rerender_ = -1;
        CreateSkin();
    }
    RunWaitingCommand();
    // A dialog that opened after the cookie came waits for the user now.
    AnswerSync(false);
}

void EditorWindow::AfterTopLevelMessage() {
    // Pickers replaced during the message are freed before the sync is answered.
    FreeReplacedPickers();
    AnswerSync(true);
}

void EditorWindow::AnswerSync(bool atTopLevel) {
    // No answer is given without a cookie or a window, or while a render is pending.
    if (!syncCookie_ || !hwnd_ || rerender_ >= 0) return;
    // Waiting commands hold back the answer unless a modal dialog has disabled the window.
    if (!waitingCommands_.empty() && IsWindowEnabled(hwnd_)) return;
    // Below the main loop a handler is still running, unless it waits in a
    // modal dialog (which disables this window) for an answer.
    if (!atTopLevel && IsWindowEnabled(hwnd_)) return;
    // The cookie becomes the property's value and is then cleared, so each cookie is answered
    // once.
    SetPropA(hwnd_, "HalvaneEditorSynced", reinterpret_cast<HANDLE>(syncCookie_));
    syncCookie_ = 0;
}

void EditorWindow::FormCloseQuery() {
    // Once closing has been decided, further close requests return at once; when AskToSaveChanges
    // returns false, the window stays open.
    if (quitting_) return;
    if (!AskToSaveChanges()) return;
    quitting_ = true;
    // FormClose runs while the controls still exist, then the window is destroyed.
    FormClose();
    DestroyWindow(hwnd_);
}

void EditorWindow::FormClose() {
    // Timer1 is stopped first, so no render or waiting command runs during shutdown.
    Timer1.SetEnabled(false);
    recovery_.Arm(false);
    INISave();
    UndoKill();
    // The changes were saved or let go.
    recovery_.Forget();
}

void EditorWindow::Exit1Click() {
    ui::Application::Get().ProcessMessages();
    // Sending WM_CLOSE routes Exit through FormCloseQuery, so it asks about unsaved changes just
    // as the close box does.
    if (hwnd_) SendMessageA(hwnd_, WM_CLOSE, 0, 0);
}

void EditorWindow::FormMouseWheel(int delta, bool& handled) {
    // Each notch moves the palette column 30 pixels, wherever the pointer is.
    const int notches = delta / WHEEL_DELTA;
    if (notches == 0) return;
    ScrollBox2.ScrollTo(0, ScrollBox2.ScrollY() - notches * 30);
    handled = true;
}

void EditorWindow::OpenHelpTopic(const std::string& topic) { ::OpenHelpTopic(helpFile_, topic); }

void EditorWindow::HalvaneHelp1Click() { OpenHelpTopic(kHelpContents); }

void EditorWindow::OpenWebPage(const std::string& address) {
    // The address opens in the system's default handler; the result is not checked.
    ShellExecuteA(hwnd_, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void EditorWindow::ShowHelpDropDown() {
    const RECT r = ToolBar1.ButtonScreenRect(ToolButton(28));
    // The menu opens at the Help button's lower-left corner, in screen coordinates.
    PopupMenu3.Popup(hwnd_, r.left, r.bottom);
}

void EditorWindow::AboutHalvane1Click() {
    TfrmSplashCls about;
    about.ShowAbout(hwnd_);
}

void EditorWindow::ResetFirstUseTips1Click() {
    // Every flag is cleared, so each tip can show again; the settings are written at close through
    // INISave.
    settings_.TipFlags.fill(0);
    ShowMessageDialog("Tips have now been reset.", mtInformation, mbOKOnly, 0, -1, "");
}

bool EditorWindow::ShowTip(int n) {
    // False means refused: during start-up, for a number out of range, or for a tip already
    // dismissed.
    if (busy_ || n < 0 || n >= TipWindow::kTipCount || settings_.TipFlags[static_cast<size_t>(n)]) return false;
    // One tip at a time, and each once for what offered it: a tip that shows or
    // waits is not offered twice.
    const bool waiting = std::find(waitingTips_.begin(), waitingTips_.end(), n) != waitingTips_.end();
    // For example, with tip 2 on screen and tips 3 and 5 waiting, offering 3 again returns true
    // without queueing it twice.
    if ((tip_ && tip_->Visible() && tip_->Tip() == n) || waiting) return true;
    waitingTips_.push_back(n);
    if (!tip_ || !tip_->Visible()) ShowNextTip();
    return true;
}

void EditorWindow::ShowNextTip() {
    // The previous tip is released before the next one is created.
    tip_.reset();
    while (!waitingTips_.empty()) {
        const int n = waitingTips_.front();
        waitingTips_.pop_front();
        // A tip dismissed while it waited, or offered while busy_ is set, is dropped.
        if (busy_ || settings_.TipFlags[static_cast<size_t>(n)]) continue;
        tip_ = std::make_unique<TipWindow>();
        tip_->onClosed = [this, n](bool dontShowAgain) {
            if (dontShowAgain) settings_.TipFlags[static_cast<size_t>(n)] = 1;
            // Posting rather than calling ShowNextTip directly keeps the tip from being destroyed
            // inside its own onClosed handler.
            PostMessageA(hwnd_, TipClosedMessage(), static_cast<WPARAM>(n), 0);
        };
        // When a tip fails to show, the loop tries the next waiting one.
        if (tip_->Show(hwnd_, n, helpFile_)) return;
        tip_.reset();
    }
}

void EditorWindow::TipClosed(int n) {
    // When tip 11 closes with wizardAfterTip_ set, the wizard runs only if a button is still
    // selected, and the flag is cleared either way.
    if (n == 11 && wizardAfterTip_) {
        wizardAfterTip_ = false;
        if (SelectedButton()) RunCommandWizard();
    }
    ShowNextTip();
}
