#include "EditorWindow.h"
#include "DocumentNames.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>

#include "EditorArt.h"
#include "EditorConfig.h"
#include "EditorIds.h"
#include "FileSys.h"
#include "HelpFile.h"
#include "SharedRoutines.h"
#include "ColorPicker.h"
#include "TipWindow.h"
#include "SavingWindow.h"
#include "ShadowDepthPicker.h"
#include "SplashWindow.h"

using namespace editor_ids;

namespace {

constexpr int kToolBarHeight = 28;
constexpr int kFormatBarHeight = 30;

// Posted by a tip as it closes, with its number: it goes, and the next one comes,
// once its own handler has returned.
UINT TipClosedMessage() {
    static const UINT message = RegisterWindowMessageA("HalvaneEditorTipClosed");
    return message;
}

}  // namespace

std::string EditorCommandLineFile() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::string arg;
    if (argv && argc > 1) {
        const int n = WideCharToMultiByte(CP_ACP, 0, argv[1], -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            arg.assign(static_cast<size_t>(n - 1), '\0');
            WideCharToMultiByte(CP_ACP, 0, argv[1], -1, &arg[0], n, nullptr, nullptr);
        }
    }
    if (argv) LocalFree(argv);
    return arg;
}

void CopySlot(const ButtonSlot& from, ButtonSlot& to) {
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
    previewTimer.SetEnabled(false);
    startUpTimer.SetEnabled(false);
    if (hwnd_) SetMenu(hwnd_, nullptr);
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
}

bool EditorWindow::Start(const std::string& commandLineFile) {
    commandLineFile_ = commandLineFile;
    busy_ = true;
    editorFolder_ = fs::ProgramFolder();
    helpFile_ = editorFolder_ + "Halvane Help.chm";
    ui::Application& app = ui::Application::Get();

    if (!Create(app.Title(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, nullptr,
                app.Icon()))
        return false;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetClientSize(677, 710);
    BuildMenus();

    // Tool bar pictures; without them the buttons are blank but work.
    ui::Bitmap32 strip;
    if (LoadEditorArt("TOOLSTRIP", strip)) images_.CreateFromStrip(strip.handle(), 16, RGB(255, 0, 255));
    BuildMainToolBar();
    BuildFormatToolBar();
    statusBar.Create(hwnd_, editor_ids::statusBar);
    paletteColumn.Create(hwnd_, 0, 0, 221, 100, true, false);
    paletteColumn.SetId(editor_ids::paletteColumn);
    SetWindowLongPtrA(paletteColumn.hwnd(), GWL_EXSTYLE,
                      GetWindowLongPtrA(paletteColumn.hwnd(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(paletteColumn.hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    paletteColumn.SetBackColor(GetSysColor(COLOR_BTNFACE));
    paletteColumn.onBarsChanged = [this] { PaletteColumnResized(); };
    previewArea.Create(hwnd_, 221, 0, 100, 100, true, true);
    previewArea.SetId(editor_ids::previewArea);
    previewArea.SetBackColor(GetSysColor(COLOR_WINDOW));

    FillFontBoxes();
    BuildPalettes();
    fastScaling_ = true;
    BuildPreview();
    CreateButtonImages();
    LoadBuiltInStyles();
    for (int n = 1; n <= 5; ++n) mainMenu.SetChecked(cmdShowPaletteFirst + n - 1, palettes_[n - 1].State == 1);
    LoadSettings();
    PrepareUndoFolder();

    onResize = [this] { LayoutClient(); };
    onCommand = [this](int id) { Route(id); };
    onClose = [this] { CloseAfterAsking(); };
    onMouseWheel = [this](int delta, bool& handled) { ScrollWithWheel(delta, handled); };
    LayoutClient();

    fileDrop_.onAccepts = [this](POINT) { return AcceptsDrop(); };
    fileDrop_.onDrop = [this](const std::vector<std::string>& files, POINT at) { FilesDropped(files, at); };
    fileDrop_.Register(hwnd_);
    testRunTimer.SetInterval(500);
    testRunTimer.onTimer = [this] {
        if (!testRun_.Running() && !testRun_.Pending()) testRunTimer.SetEnabled(false);
    };
    tipWait.SetInterval(250);
    tipWait.onTimer = [this] { TipWaited(); };
    previewTimer.SetInterval(100);
    previewTimer.onTimer = [this] { PreviewTimerTick(); };
    startUpTimer.SetInterval(10);
    startUpTimer.onTimer = [this] { FinishStartUp(); };
    startUpTimer.SetEnabled(true);
    ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
    UpdateWindow(hwnd_);
    return true;
}

void EditorWindow::BuildMenus() {
    ui::Menu& file = mainMenu.AddSub("&File");
    file.Add(cmdNew, "&New", Guarded(&EditorWindow::NewMenuAfterAsking), "Ctrl+N");
    file.Add(cmdOpen, "&Open...", Guarded(&EditorWindow::OpenMenuAfterAsking), "Ctrl+O");
    ui::Menu& recent = file.AddSub("&Recent Menus");
    for (int i = 0; i < kRecentMenuItems; ++i) recent.Add(cmdRecentMenuFirst + i, "", [this, i] { RunCommand([this, i] { OpenRecentMenu(i); }); });
    file.Add(cmdSave, "&Save", Guarded(&EditorWindow::SaveCommand), "Ctrl+S");
    file.Add(cmdSaveAs, "Save &As...", Guarded(&EditorWindow::SaveAsCommand), "Ctrl+Shift+S");
    file.AddSeparator();
    file.Add(cmdTestMenu, "&Test Menu", Guarded(&EditorWindow::TestMenu), "F5");
    file.Add(cmdCreateAutorun, "Create Autorun EXE", Guarded(&EditorWindow::OpenAutorunWizard), "Ctrl+E");
    file.AddSeparator();
    for (int i = 0; i < 20; ++i) file.Add(cmdSavedMenuFirst + i, "", [this, i] { RunCommand([this, i] { OpenSavedMenu(i); }); });
    file.AddSeparator();
    file.Add(cmdExit, "E&xit", [this] { ExitEditor(); });

    ui::Menu& edit = mainMenu.AddSub("&Edit");
    edit.Add(cmdUndo, "&Undo", [this] { UndoEdit(); }, "Ctrl+Z");
    edit.Add(cmdRedo, "&Redo", [this] { RedoEdit(); }, "Ctrl+Y");
    edit.AddSeparator();
    edit.Add(cmdCut, "Cu&t", [this] { CutMenuButton(); }, "Ctrl+X");
    edit.Add(cmdCopy, "&Copy", [this] { CopyMenuButton(); }, "Ctrl+C");
    edit.Add(cmdPaste, "&Paste", [this] { PasteMenuButton(); }, "Ctrl+V");
    edit.AddSeparator();
    edit.Add(cmdAddButton, "&Add Button", [this] { AddMenuButton(); }, "Ctrl+B");
    edit.Add(cmdDeleteButton, "&Delete Button", [this] { DeleteMenuButton(); }, "Del");

    ui::Menu& view = mainMenu.AddSub("&View");
    static const char* const kViews[5] = {"Menu &Description", "Display &Position", "Menu &Style",
                                          "&Custom Properties", "&Button Properties"};
    for (int n = 1; n <= 5; ++n) view.Add(cmdShowPaletteFirst + n - 1, kViews[n - 1], [this, n] { TogglePaletteFromView(n); });

    ui::Menu& tools = mainMenu.AddSub("&Tools");
    tools.Add(cmdHighQualityPhotoScaling, "High Quality Photo Scaling", [this] { ToggleHighQualityScaling(); });
    tools.Add(cmdCopyButtonStyle, "Copy Button Style", [this] { CopyButtonStyle(); });
    tools.AddSeparator();
    tools.Add(cmdShowTips, "Show First Use Tips", [this] { ToggleTips(); });
    tools.Add(cmdResetTips, "Reset First Use Tips", [this] { ResetTips(); });
    tools.Add(cmdOnePaletteAtATime, "One Palette Visible at a Time", [this] { ToggleOnePaletteAtATime(); });

    ui::Menu& help = mainMenu.AddSub("&Help");
    help.Add(cmdHelp, "&Contents and Index", [this] { ShowHelp(); }, "F1");
    help.AddSeparator();
    help.Add(cmdWebSite, "Halvane on the &Web", [this] { OpenWebPage(editor_config::kProductPage); });
    help.Add(cmdFeedback, "Submit Online &Feedback", [this] { OpenWebPage(editor_config::kFeedbackPage); });
    help.AddSeparator();
    help.Add(cmdAbout, "&About Halvane", [this] { ShowAbout(); });
    SetMenu(hwnd_, mainMenu.handle());

    // The help topics of the tool bar's Help button.
    struct Topic {
        int id;
        const char* caption;
        const char* topic;
    };
    static const Topic kTopics[] = {
        {cmdHelpTopicFirst + 5, "Contents", "::html/tova6vxq.htm"},
        {0, nullptr, nullptr},
        {cmdHelpTopicFirst + 0, "Introduction", "::html/tova2bjj.htm"},
        {cmdHelpTopicFirst + 1, "Getting Started", "::html/tova8h7r.htm"},
        {cmdHelpTopicFirst + 2, "Working with Buttons", "::html/tova7c32.htm"},
        {cmdHelpTopicFirst + 3, "Creating your Autorun Application", "::html/tova4351.htm"},
        {cmdHelpTopicFirst + 4, "Menu Enhancement Options", "::html/tova4704.htm"},
        {cmdHelpTopicFirst + 6, "Setting Up Custom Sounds", "::html/tova4jms.htm"},
        {0, nullptr, nullptr},
    };
    for (const Topic& t : kTopics) {
        if (!t.caption) {
            helpTopicsMenu.AddSeparator();
            continue;
        }
        const std::string topic = t.topic;
        helpTopicsMenu.Add(t.id, t.caption, [this, topic] { OpenHelpTopic(topic); });
    }
    helpTopicsMenu.Add(cmdHelpOnline, "Online Troubleshooter...", [this] { OpenWebPage(editor_config::kTroubleshooterPage); });

    previewMenu.Add(cmdPreviewAddButton, "Add Button", [this] { AddMenuButton(); }, "Ctrl+B");
    previewMenu.Add(cmdPreviewSave, "Save Menu", Guarded(&EditorWindow::SaveCommand), "Ctrl+S");
    previewMenu.Add(cmdPreviewTestMenu, "Test Menu", Guarded(&EditorWindow::TestMenu), "F5");
    previewMenu.Add(cmdPreviewCreateAutorun, "Create Autorun EXE", Guarded(&EditorWindow::OpenAutorunWizard), "Ctrl+E");
    previewMenu.Add(cmdAnimateButtons, "Animate Buttons", [this] { AnimateButtonsInPreview(); });

    buttonMenu.Add(cmdButtonMenuAdd, "Add Button", [this] { AddMenuButton(); }, "Ctrl+B");
    buttonMenu.Add(cmdButtonMenuDelete, "Delete Button", [this] { DeleteMenuButton(); }, "Del");
    buttonMenu.AddSeparator();
    buttonMenu.Add(cmdMoveButtonUp, "Move Up", [this] { MoveButtonUp(); });
    buttonMenu.Add(cmdMoveButtonDown, "Move Down", [this] { MoveButtonDown(); });
    buttonMenu.AddSeparator();
    buttonMenu.Add(cmdCommandWizard, "Launch Command Wizard", [this] { OpenCommandWizard(); }, "Double-click");

    // Beside the keys Windows users know (Ctrl+N, O, S, Shift+S, Z, Y, X, C, V),
    // Ctrl+A saves as; in a text box the text keys act on the text instead
    // (ui::Application). Del deletes the selected button from the preview.
    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'N', cmdNew},
        {FCONTROL | FVIRTKEY, 'O', cmdOpen},
        {FCONTROL | FVIRTKEY, 'S', cmdSave},
        {FCONTROL | FSHIFT | FVIRTKEY, 'S', cmdSaveAs},
        {FCONTROL | FVIRTKEY, 'A', cmdSaveAs},
        {FCONTROL | FVIRTKEY, 'Z', cmdUndo},
        {FCONTROL | FVIRTKEY, 'Y', cmdRedo},
        {FCONTROL | FVIRTKEY, 'X', cmdCut},
        {FCONTROL | FVIRTKEY, 'C', cmdCopy},
        {FCONTROL | FVIRTKEY, 'V', cmdPaste},
        {FCONTROL | FVIRTKEY, 'E', cmdCreateAutorun},
        {FCONTROL | FVIRTKEY, 'B', cmdAddButton},
        {FVIRTKEY, VK_F1, cmdHelp},
        {FVIRTKEY, VK_F5, cmdTestMenu},
    };
    accelerators_ = CreateAcceleratorTableA(keys, static_cast<int>(sizeof keys / sizeof keys[0]));
    ui::Application::Get().SetAccelerators(hwnd_, accelerators_);
}

void EditorWindow::BuildMainToolBar() {
    mainToolBar.Create(hwnd_, 0, 0, 600, kToolBarHeight, editor_ids::mainToolBar, images_.handle());
    mainToolBar.AddButton(toolNew, art::New, "New (Ctrl+N)", Guarded(&EditorWindow::NewMenuAfterAsking));
    mainToolBar.AddButton(toolOpen, art::Open, "Open (Ctrl+O)", Guarded(&EditorWindow::OpenMenuAfterAsking));
    mainToolBar.AddButton(toolSave, art::Save, "Save (Ctrl+S)", Guarded(&EditorWindow::SaveCommand));
    mainToolBar.AddSeparator();
    mainToolBar.AddButton(toolTestMenu, art::TestMenu, "Test Menu (F5)", Guarded(&EditorWindow::TestMenu));
    mainToolBar.AddButton(toolCreateAutorun, art::Autorun, "Create Autorun EXE (Ctrl+E)", Guarded(&EditorWindow::OpenAutorunWizard));
    mainToolBar.AddSeparator();
    mainToolBar.AddButton(toolCut, art::Cut, "Cut (Button, Ctrl+X)", [this] { CutMenuButton(); });
    mainToolBar.AddButton(toolCopy, art::Copy, "Copy (Button, Ctrl+C)", [this] { CopyMenuButton(); });
    mainToolBar.AddButton(toolPaste, art::Paste, "Paste (Button, Ctrl+V)", [this] { PasteMenuButton(); });
    mainToolBar.AddSeparator();
    mainToolBar.AddButton(toolUndo, art::Undo, "Undo (Ctrl+Z)", [this] { UndoEdit(); });
    mainToolBar.AddButton(toolRedo, art::Redo, "Redo (Ctrl+Y)", [this] { RedoEdit(); });
    mainToolBar.AddSeparator();
    mainToolBar.AddButton(toolHelp, art::Help, "Help (F1)", [this] { ShowHelpDropDown(); }, ui::ToolStyle::DropDown);
}

void EditorWindow::BuildPreview() {
    menuShadowPanel.CreateChild(previewArea.hwnd(), 8, 8, 100, 100);
    menuShadowPanel.SetId(editor_ids::menuShadowPanel);
    menuShadowPanel.SetBackColor(RGB(96, 96, 96));
    menuPanel.CreateChild(previewArea.hwnd(), 4, 4, 100, 100);
    menuPanel.SetId(editor_ids::menuPanel);
    menuPanel.SetBackColor(RGB(255, 255, 255));
    // The shadow lies behind the menu.
    SetWindowPos(menuShadowPanel.hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    menuImage = menuPanel.Add(std::make_unique<ui::Image>(&menuPanel));
    menuImage->onClick = [this] { MenuBackgroundClicked(); };
    selectionFrame = menuPanel.Add(std::make_unique<ui::SelectionFrame>(&menuPanel));
    selectionFrame->SetVisible(false);
    menuTextShadowLabel = menuPanel.Add(std::make_unique<ui::Label>(&menuPanel));
    menuTextShadowLabel->SetVisible(false);
    menuTextLabel = menuPanel.Add(std::make_unique<ui::Label>(&menuPanel));
    menuTextLabel->onClick = [this] { MenuTextClicked(); };
    titleHotspot = menuPanel.Add(std::make_unique<ui::Image>(&menuPanel));
    titleHotspot->AutoSize = false;
    titleHotspot->onClick = [this] { TitleClicked(); };
    minimizeExitImage = menuPanel.Add(std::make_unique<ui::Image>(&menuPanel));
    minimizeExitImage->AutoSize = false;
    minimizeExitImage->SetVisible(false);
    auto popup5 = [this](int x, int y) {
        POINT p{x, y};
        ClientToScreen(menuPanel.hwnd(), &p);
        previewMenu.Popup(hwnd_, p.x, p.y);
    };
    for (ui::GraphicControl* c : {static_cast<ui::GraphicControl*>(menuImage), static_cast<ui::GraphicControl*>(menuTextLabel),
                                  static_cast<ui::GraphicControl*>(titleHotspot), static_cast<ui::GraphicControl*>(minimizeExitImage)}) {
        c->onContextMenu = popup5;
        c->onMouseMove = [this](ui::MouseEvent&) { PreviewMouseMove(); };
    }
    menuPanel.onMouseLeave = [this] { PreviewMouseMove(); };
    menuPanel.onKeyDown = [this](WPARAM key, bool& handled) { PreviewKeyDown(key, handled); };
    // A click on the design surface takes the keys from the boxes: Ctrl+Z is
    // then the editor's Undo, Delete deletes the selected button.
    previewArea.onBackgroundMouseDown = [this] { ::SetFocus(menuPanel.hwnd()); };
    minimizeExitImage->onMouseDown = [](ui::MouseEvent&) {};
}

void EditorWindow::LayoutClient() {
    if (!hwnd_ || !paletteColumn.hwnd()) return;
    RECT r{};
    GetClientRect(hwnd_, &r);
    const int cw = r.right, ch = r.bottom;
    SetWindowPos(mainToolBar.hwnd(), nullptr, 0, 0, cw, kToolBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(formatBar.hwnd(), nullptr, 0, kToolBarHeight, cw, kFormatBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    statusBar.Fit();
    const int top = kToolBarHeight + kFormatBarHeight;
    const int bottom = ch - statusBar.Height();
    RECT col{};
    GetWindowRect(paletteColumn.hwnd(), &col);
    const int colW = col.right - col.left;
    SetWindowPos(paletteColumn.hwnd(), nullptr, 0, top, colW, std::max(0, bottom - top), SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(previewArea.hwnd(), nullptr, colW, top, std::max(0, cw - colW), std::max(0, bottom - top),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT EditorWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    static const UINT syncMessage = RegisterWindowMessageA("HalvaneEditorSync");
    if (msg == syncMessage && syncMessage) {
        syncCookie_ = wp;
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
    case kRenderPreviewMessage:
        RenderPosted();
        return 0;
    case kSplashClosedMessage:
        FinishAfterSplash();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
        RECT r{0, 0, 600, 400};
        AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, TRUE, 0);
        mm->ptMinTrackSize.x = r.right - r.left;
        mm->ptMinTrackSize.y = r.bottom - r.top;
        return 0;
    }
    case WM_ENTERIDLE:
        // A dialog waits for the user: the saving notice steps aside.
        if (wp == MSGF_DIALOGBOX) HideSavingWindow();
        break;
    case WM_QUERYENDSESSION: return QueryEndSession(lp) ? TRUE : FALSE;
    case WM_ENDSESSION:
        EndSession(wp != FALSE);
        return 0;
    case FileDrop::kDroppedMessage:
        fileDrop_.Deliver();
        return 0;
    case WM_DESTROY:
        fileDrop_.Revoke();
        PostQuitMessage(0);
        break;
    default: break;
    }
    return ui::Form::HandleMessage(msg, wp, lp);
}

void EditorWindow::Route(int id) {
    if (mainMenu.Dispatch(id)) return;
    if (previewMenu.Dispatch(id)) return;
    if (buttonMenu.Dispatch(id)) return;
    helpTopicsMenu.Dispatch(id);
}

void EditorWindow::FinishStartUp() {
    startUpTimer.SetEnabled(false);
    splash_ = std::make_unique<SplashWindow>();
    // The rest of start-up comes once the splash has gone, from the main loop.
    splash_->onClosed = [this] {
        splashClosed_ = true;
        if (hwnd_) PostMessageA(hwnd_, kSplashClosedMessage, 0, 0);
    };
    splash_->ShowSplash(hwnd_);
    // The splash shows while the styles load.
    if (splash_->hwnd()) UpdateWindow(splash_->hwnd());
    else splashClosed_ = true;
    GetStyles();
    menuPanel.SendToBack(selectionFrame);
    menuPanel.SendToBack(menuImage);
    AddMenuButton();
    PaletteColumnResized();
    const bool withFile = !commandLineFile_.empty() && commandLineFile_ != "\"\"";
    if (withFile) {
        splash_->CloseAfter(400);
        const std::string folder = fs::ExtractFolder(commandLineFile_);
        menuFolder_ = folder;
        ReadMenuFile(fs::ExtractName(commandLineFile_), folder, false);
        busy_ = false;
    } else {
        splash_->CloseAfter(1400);
        NewMenu();
        SetMenuColor(presets_[0]->Color());
        busy_ = false;
        TintAndRender(true);
        RenderPreview();
    }
    // Before this editor's own first test run.
    TestRun::RemoveLeftOverFolders();
    ListSavedMenus();
    ListRecentMenus();
    rerender_ = -1;
    previewTimer.SetEnabled(true);
    // What start-up itself recorded is no history of the user's.
    undo_.Kill();
    ShowUndoState();
    MarkUnchanged();
    started_ = true;
    if (splashClosed_) FinishAfterSplash();
}

void EditorWindow::FinishAfterSplash() {
    // Once, and as a command of its own: a dialog a command opened meanwhile
    // is answered first.
    if (!started_ || startUpFinished_ || quitting_ || !hwnd_) return;
    const CommandScope command(*this, &EditorWindow::FinishAfterSplash);
    if (!command.Runs()) return;
    startUpFinished_ = true;
    const bool restored = OfferRecovery();
    // Closed during a question, or the session ended: the copies left over
    // stay for the next editor.
    if (quitting_ || !hwnd_) return;
    recovery_.Arm(true);
    MarkReady(true);
    const bool withFile = !commandLineFile_.empty() && commandLineFile_ != "\"\"";
    if (!withFile && !restored) ShowTip(settings_.TipFlags[0] ? 1 : 0);
}

void EditorWindow::MarkReady(bool ready) {
    // Other programs (the tests that drive the editor) see from this that the
    // window has finished starting and is not opening a menu.
    if (!hwnd_) return;
    if (ready) SetPropA(hwnd_, "HalvaneEditorReady", reinterpret_cast<HANDLE>(1));
    else RemovePropA(hwnd_, "HalvaneEditorReady");
}

void EditorWindow::PreviewTimerTick() {
    // The size bars' render waits for a pause in the dragging, and for the end
    // of a command that waits for the user.
    if (rerender_ > 0) --rerender_;
    if (rerender_ == 0 && !commandRunning_ && !loading_ && !busy_) RenderPreview();
    RunWaitingCommand();
    // A dialog that opened after the cookie came waits for the user now.
    AnswerSync(false);
}

void EditorWindow::AfterTopLevelMessage() {
    FreeReplacedPickers();
    ShowChangedInCaption();
    AnswerSync(true);
}

void EditorWindow::AnswerSync(bool atTopLevel) {
    if (!syncCookie_ || !hwnd_ || rerender_ >= 0 || previewAnimationTimer.Enabled()) return;
    // Keys and clicks already on their way are handled first: posted messages
    // overtake input, and the cookie comes after what the user did before it.
    if (HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)) != 0) return;
    if ((!waitingCommands_.empty() || closeWaiting_) && IsWindowEnabled(hwnd_)) return;
    // Below the main loop a handler is still running, unless it waits in a
    // modal dialog (which disables this window) for an answer.
    if (!atTopLevel && IsWindowEnabled(hwnd_)) return;
    SetPropA(hwnd_, "HalvaneEditorSynced", reinterpret_cast<HANDLE>(syncCookie_));
    syncCookie_ = 0;
}

void EditorWindow::CloseAfterAsking() {
    if (quitting_ || DropHoldsClose()) return;
    // A close that arrives while an open or a command runs (their drawing lets
    // messages through) waits until it has ended: the question is then about
    // the document as it ends up, and the window outlives the work on it.
    if (CommandRuns()) {
        closeWaiting_ = true;
        return;
    }
    // The question and the save it may start are a command of their own: a
    // second close, or a command, arriving while they wait for the user waits.
    bool answered = false;
    {
        const CommandScope asking(*this, &EditorWindow::CloseAfterAsking);
        answered = asking.Runs() && AskToSaveChanges();
    }
    if (!answered) return;
    quitting_ = true;
    FinishClosing();
    DestroyWindow(hwnd_);
}

void EditorWindow::FinishClosing() {
    previewTimer.SetEnabled(false);
    testRunTimer.SetEnabled(false);
    testRun_.End();
    recovery_.Arm(false);
    SaveSettings();
    DiscardUndoHistory();
    // The changes were saved or let go.
    recovery_.Forget();
}

void EditorWindow::ExitEditor() {
    // The close comes once the menu command that asked for it has returned.
    if (hwnd_) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
}

void EditorWindow::ScrollWithWheel(int delta, bool& handled) {
    // Each notch moves the palette column 30 pixels, wherever the pointer is.
    const int notches = delta / WHEEL_DELTA;
    if (notches == 0) return;
    paletteColumn.ScrollTo(0, paletteColumn.ScrollY() - notches * 30);
    handled = true;
}

void EditorWindow::OpenHelpTopic(const std::string& topic) { ::OpenHelpTopic(helpFile_, topic); }

void EditorWindow::ShowHelp() { OpenHelpTopic(kHelpContents); }

void EditorWindow::OpenWebPage(const std::string& address) {
    ShellExecuteA(hwnd_, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void EditorWindow::ShowHelpDropDown() {
    const RECT r = mainToolBar.ButtonScreenRect(toolHelp);
    helpTopicsMenu.Popup(hwnd_, r.left, r.bottom);
}

void EditorWindow::ShowAbout() {
    SplashWindow about;
    about.ShowAbout(hwnd_);
}

void EditorWindow::ResetTips() {
    // Every tip comes again, once, from now on: the switch is on too.
    settings_.TipFlags.fill(0);
    tipsShown_.fill(false);
    mainMenu.SetChecked(cmdShowTips, true);
    ShowMessageDialog("Tips have now been reset.", mtInformation, mbOKOnly, 0, -1, "");
}

void EditorWindow::ToggleTips() {
    settings_.SetTipsOff(!settings_.TipsOff());
    mainMenu.SetChecked(cmdShowTips, !settings_.TipsOff());
    if (!settings_.TipsOff()) return;
    waitingTips_.clear();
    tipWait.SetEnabled(false);
    tip_.reset();
}

// A tip comes once a session at most, whatever its box said when it went: its
// box decides whether it comes in later sessions.
bool EditorWindow::TipMayCome(int n) const {
    return n >= 0 && n < TipWindow::kTipCount && !settings_.TipsOff() && !settings_.TipFlags[static_cast<size_t>(n)] &&
           !tipsShown_[static_cast<size_t>(n)];
}

// A tip offered while the user types into a box waits until the keys pause:
// it would take the eye from the text, and a key meant for the box may land on
// it.
bool EditorWindow::TypingGoesOn() const {
    char cls[16] = {};
    const HWND focus = GetFocus();
    if (!focus || !GetClassNameA(focus, cls, sizeof cls) || lstrcmpiA(cls, "Edit") != 0) return false;
    const DWORD lastKey = ui::Application::Get().LastKeyTime();
    return lastKey != 0 && GetTickCount() - lastKey < kTypingPauseMs;
}

bool EditorWindow::ShowTip(int n) {
    if (busy_ || !TipMayCome(n)) return false;
    // One tip at a time: those offered meanwhile wait in their order.
    const bool waiting = std::find(waitingTips_.begin(), waitingTips_.end(), n) != waitingTips_.end();
    if ((tip_ && tip_->Visible() && tip_->Tip() == n) || waiting) return true;
    waitingTips_.push_back(n);
    if (!tip_ || !tip_->Visible()) ShowNextTip();
    return true;
}

void EditorWindow::ShowNextTip() {
    tip_.reset();
    if (!waitingTips_.empty() && TypingGoesOn()) {
        tipWait.SetEnabled(true);
        return;
    }
    while (!waitingTips_.empty()) {
        const int n = waitingTips_.front();
        waitingTips_.pop_front();
        if (busy_ || !TipMayCome(n)) continue;
        tip_ = std::make_unique<TipWindow>();
        tip_->onClosed = [this, n](bool dontShowAgain) {
            if (dontShowAgain) settings_.TipFlags[static_cast<size_t>(n)] = 1;
            PostMessageA(hwnd_, TipClosedMessage(), static_cast<WPARAM>(n), 0);
        };
        if (tip_->Show(hwnd_, n, helpFile_)) {
            tipsShown_[static_cast<size_t>(n)] = true;
            return;
        }
        tip_.reset();
    }
}

void EditorWindow::TipWaited() {
    if (busy_ || TypingGoesOn()) return;
    tipWait.SetEnabled(false);
    if (!tip_ || !tip_->Visible()) ShowNextTip();
}

void EditorWindow::TipClosed(int) { ShowNextTip(); }
