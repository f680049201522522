// The editor's main window: one menu document kept in the window's own controls
// (text boxes, check boxes, scroll bars, font carriers and the table of button
// slots), a live preview rendered by the style engine, the five tool palettes,
// two tool bars and the main menu.
//
// The class is split by concern; each .cpp file holds one:
//   Form1.cpp          layout, command routing, start-up, timers, closing
//   Form1Palettes.cpp  the palettes, the View menu, Display Position, Menu Description
//   Form1Document.cpp  New, Open, Save, Save As, the saved-menus list, the caption
//   Form1Undo.cpp      undo and redo
//   Form1Recovery.cpp  the recovery copy, and the end of the Windows session
//   Form1Settings.cpp  the settings file
//   Form1Styles.cpp    the style list, style files, presets, the Menu Style palette
//   Form1Render.cpp    the style engine behind the preview, Custom Properties
//   Form1Buttons.cpp   the Button Properties palette, selection, the preview's mouse
//   Form1Format.cpp    the text formatting tool bar
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "Bitmap32.h"
#include "EditorSettings.h"
#include "Engine.h"
#include "Form.h"
#include "GdiTextRenderer.h"
#include "Menu.h"
#include "MenuDocument.h"
#include "MenuType.h"
#include "PhotoScale.h"
#include "RecoveryCopy.h"
#include "ScrollBox.h"
#include "StdControls.h"
#include "ToolBar.h"
#include "UndoHistory.h"
#include "BuiltInStyles.h"

// The first argument of the editor's command line without its quotes (a menu or
// style file to open); empty when there is none.
std::string EditorCommandLineFile();

class TfrmSplashCls;
class TfrmSaveCls;
class TipWindow;
class ShadowDepthPicker;
class ColorPicker;
class TfrmCopyCustom;
class TfrmBtnWizCls;
class TfrmEXEWizCls;

// Slot 0 is the clipboard, 1 to 20 the menu's buttons, 21 the minimise/exit glyph
// pictures and 22 scratch space for swaps.
constexpr int kSlotCount = 23;
constexpr int kClipboardSlot = 0;
constexpr int kScratchSlot = 22;

struct ButtonSlot {
    std::array<ui::Bitmap32, 3> Images;  // normal, highlighted, pressed
    ui::Image* Control = nullptr;        // "ImgBtn%.3d" on the preview
    std::string Caption, Command, Argument, Shortcut, Description;
    int32_t MinimizeMenu = 0, MaximizeWindow = 0, ExitMenu = 0;
    int32_t Left = 0, Top = 0;
};
// Copies the pictures by value, the five texts and the three flags; the target
// keeps its picture control and its place.
void CopySlot(const ButtonSlot& from, ButtonSlot& to);

// One entry of the style list: a built-in style or one added from a style file.
struct StyleEntry {
    std::string Name;
    PixelImage Skin, Mask;  // untinted; the mask only for photo styles
    TFontFields TitleFont, TextFont, ButtonFont;  // sizes in points, alignment set
    int TitleX = 0, TitleY = 0;
    int Animation = 0;
};
constexpr int kStyleTableSize = 21;
constexpr int kPhotoPathStyle = 10;  // "My Photo Sharp", chosen by Set Background Image
constexpr int kMyBackgroundStyle = 15;

// A caption on a palette, in the palettes' font.
ui::Label* AddPaletteLabel(ui::Form& f, const std::string& text, int x, int y, int w, int h);

// A collapsible tool palette of the left column.
struct Palette {
    int Number = 0;
    ui::Form Container;  // pnlPalCon00N
    ui::Form Body;       // pnlPalBck00N
    ui::Image* Bar = nullptr;
    ui::Image* Button = nullptr;
    ui::Image* ShadowStrip = nullptr;
    int ExpandedHeight = 0;
    int State = 0;  // 1 expanded
    int Top = 0;    // in the column's content
    int Height = 21;
};

class EditorWindow : public ui::Form, private UndoHost, private RecoveryHost {
public:
    EditorWindow();
    ~EditorWindow() override;

    // Creates the window (first stage of start-up) and arranges the second stage
    // 10 ms later; commandLineFile is the first argument of the command line.
    bool FormCreate(const std::string& commandLineFile);
    // True once the second stage has finished.
    bool Started() const { return started_; }

    // --- Document (Form1Document.cpp) ---
    void NewMenu();
    bool BinMenuSave(const std::string& folder, const std::string& fileName, bool quiet, bool withoutImages);
    // False when nothing was opened (the document stays as it was).
    bool BinMenuOpen(const std::string& fileName, const std::string& folder, bool fromUndo);
    void GetMenus();
    // The document as the window holds it, in the menu file's field order; with
    // pictures for a save.
    TMenuDocument GatherDocument(bool withPictures) const;
    bool Dirty() const { return dirty_; }
    const std::string& FileName() const { return fileName_; }

    // --- Settings (Form1Settings.cpp) ---
    void INILoad();
    void INISave();
    const std::string& SettingsPath() const { return settingsPath_; }

    // --- Rendering (Form1Render.cpp) ---
    void CreateSkin();
    void ColorSkin(bool takeTextColors);
    void NewColorSkin(bool takeTextColors);

    // --- Buttons and selection (Form1Buttons.cpp) ---
    void ShowButtonProps();
    void SetSelectionBox();
    void AddMenuButton();
    void DeleteMenuButton();
    void MoveButtonUp();
    void MoveButtonDown();
    void SelectPreviousButton();
    void SelectNextButton();
    void CutMenuButton();
    void CopyMenuButton();
    void PasteMenuButton();
    void OpenCommandWizard();
    void RunCommandWizard();
    void CreateAutorunEXE1Click();

    // --- Formatting tool bar (Form1Format.cpp) ---
    enum class FormatTarget { Title = 1, Text = 2, Buttons = 3 };
    void SetToolbarFormats(FormatTarget which);
    // A colour picked in the colour picker: 1 font colour, 2 shadow colour,
    // 3 menu colour of the selected text or the menu.
    void ApplyPickedColor(int mode, bool recordUndo);
    void SetBoxColor(uint32_t color, int which);
    // The shadow depth of the selected text (0: none), as one edit.
    void SetShadowDepth(int depth);
    void SetAccAlignment(int alignment);
    void CheckFontBox();

    // --- Palettes (Form1Palettes.cpp) ---
    void TogglePalState(int n);
    void StackPalettes(int n);
    void CopyPalBtn(int n, bool pressed);
    void ScrollBox2Resize();

    // --- Small windows ---
    // Offers first-use tip n; true when it shows or waits for its turn.
    bool ShowTip(int n);

    // For the benchmark: the same steps the commands take, without dialogs.
    UndoHistory& History() { return undo_; }
    RecoveryKeeper& Recovery() { return recovery_; }

    // Programs that drive the editor from outside (its tests) post the message
    // registered as "HalvaneEditorSync" with a cookie; the cookie comes back as
    // the window's property "HalvaneEditorSynced" once everything posted before
    // it has run to its end (or waits for the user in a dialog), no command
    // waits for another and no render is pending.
    void AnswerSync(bool atTopLevel);
    // The main loop calls this after each message it handles, when no handler
    // of any window is running: it frees replaced pickers and answers the sync.
    void AfterTopLevelMessage();
    void FreeReplacedPickers();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    friend class ShadowDepthPicker;
    friend class ColorPicker;
    friend class TfrmCopyCustom;
    friend class TfrmBtnWizCls;
    friend class TfrmEXEWizCls;

    // Form1.cpp
    void BuildMenus();
    void BuildToolBar1();
    void BuildPreview();
    void LayoutClient();
    void Route(int id);
    void Timer3Timer();
    void Timer1Timer();
    void MarkReady(bool ready);
    void FormCloseQuery();
    void FormClose();
    void Exit1Click();
    void HalvaneHelp1Click();
    void OpenHelpTopic(const std::string& topic);
    void OpenWebPage(const std::string& address);
    void AboutHalvane1Click();
    void ShowHelpDropDown();
    void ResetFirstUseTips1Click();
    void ShowNextTip();
    void TipClosed(int n);
    void FormMouseWheel(int delta, bool& handled);

    // Form1Palettes.cpp
    void BuildPalettes();
    void BuildPalette(int n, const char* caption, int expandedHeight);
    void BuildDescriptionPalette();
    void BuildPositionPalette();
    void imgPalBtn001MouseDown(int n);
    void imgPalBtn001MouseUp(int n);
    void imgPalBtn001Click(int n);
    void View001Click(int n);
    void OnePaletteVisibleataTime1Click();
    void SetPaletteHeight(int n, int height);
    void PalettesAtStartup();
    void ApplyPaletteStatesFromSettings();
    void Option1Click(int n);
    void Edit1Change();
    void Edit1Enter();
    void Memo1Change();
    void CheckBox7Click();

    // Form1Document.cpp
    bool AskToSaveChanges();  // false: the command stops
    void NewMenuAfterAsking();
    void OpenMenuAfterAsking();
    void mnuMenuName000Click(int n);
    // Save and Save As: true when the menu was saved.
    bool SaveMenu();
    bool SaveMenuAs();
    // After a save that did not happen: true when the user wants Save As.
    bool SaveElsewhere();
    void SpreadDocument(const TMenuDocument& d);
    void HideButtonImages();
    void ShowSavingWindow(const std::string& text);
    void FinishSavingWindow(const std::string& text);
    void HideSavingWindow();
    void OpenStyleFileDocument(const std::string& fileName, const std::string& folder, const std::string& marker);
    void SetAccTextFont(const TFontFields& f);
    void PlaceTextShadowLabel();

    // Form1Undo.cpp (the history's host)
    bool SaveSnapshot(const std::string& folder, const std::string& fileName) override;
    void OpenSnapshot(const std::string& folder, const std::string& fileName) override;
    bool Loading() const override { return loading_; }
    void MarkDirty() override { dirty_ = true; }
    void SelectTitle() override { selected_ = -1; }
    void ProcessMessages() override { ui::Application::Get().ProcessMessages(); }
    void UndoMake();
    std::string DocumentBytes();
    // The document as it is now counts as saved (after a save or an open).
    void MarkUnchanged();
    void ForgetUnchangedState();
    void CompareWithUnchanged();
    void UndoEdit();
    void RedoEdit();
    void PrepareUndoFolder();
    void UndoKill();

    // Form1Recovery.cpp (the recovery copy's host)
    bool ReadyForRecoveryLook() const override;
    bool HasUnsavedChanges() const override { return dirty_; }
    TMenuDocument DocumentForRecovery(bool withPictures) const override;
    RecoveryInfo DocumentIdentity() const override;
    // At start-up: offers the copies that editors no longer running left; true
    // when one was restored into the window.
    bool OfferRecovery();
    // Opens this editor's own copy; false when it could not be opened.
    bool RestoreRecoveryCopy(const RecoveryInfo& info);
    // WM_QUERYENDSESSION: false refuses the end of the session.
    bool QueryEndSession(LPARAM reason);
    // WM_ENDSESSION
    void EndSession(bool ending);
    // Until the splash has gone; false when the program is ending.
    bool WaitForSplash();

    // Form1Settings.cpp
    void ChooseSettingsPath();

    // Form1Styles.cpp
    void BuildStylePalette();
    void LoadBuiltInStyles();
    void GetStyles();
    bool OpenStyle(const std::string& path, std::string* name = nullptr, std::string* message = nullptr);
    StyleParams StyleParamsOf(int s) const;
    void ComboBox1Select();
    void ApplyStyleFrom(int s);
    bool IsPhotoStyle(int s) const;
    void PresetClick(int n);
    void CheckBox1Click();
    void SetMenuColor(COLORREF c);
    COLORREF MenuColor() const;

    // Form1Render.cpp
    void BuildCustomPalette();
    void TintWorkingSkin(bool adjustToColor, bool takeTextColors);
    bool LoadPhoto(const std::string& path);
    void SetBackgroundImage();
    void CheckBox5Click();
    void CheckBox6Click();
    void CheckBox2Click();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void SizeBarChange(ui::ScrollBar& bar, ui::StaticText& label);
    void HighQualityPhotoScaling1Click();
    // The entry animation of the buttons, played in the preview.
    void ButtAni();
    void CopyButtonStyle1Click();

    // A command that changes the button list or restores a state runs alone:
    // recording its undo step and rendering let messages run, and a command
    // arriving then (a repeated key, a posted command) waits until the running
    // one has ended, so it never works on a count the first one is about to
    // change, and a key the user pressed once is not lost. An open in progress
    // counts as a running command too.
    using EditorCommand = void (EditorWindow::*)();
    class CommandScope {
    public:
        CommandScope(EditorWindow& form, EditorCommand command);
        ~CommandScope();
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;
        bool Runs() const { return runs_; }

    private:
        EditorWindow& form_;
        bool runs_;
    };
    // A few presses during a slow render all count; more than this waiting is a
    // held key's repeat, refused with a beep rather than run long after the
    // key was let go.
    static constexpr size_t kMaxWaitingCommands = 4;
    // Posted to the window when a command ends and others wait (above the
    // range ui::Form uses to hand notifications back to their controls).
    static constexpr UINT kRunWaitingCommandMessage = WM_APP + 0x1000;
    std::deque<EditorCommand> waitingCommands_;
    // Runs the first waiting command when nothing else runs.
    void RunWaitingCommand();
    void PostRunWaitingCommand();

    // Form1Buttons.cpp
    void BuildButtonPalette();
    void CreateButtonImages();
    void imgBtn2MouseDown(int slot);
    void imgBtn2Click(int slot);
    void imgBtn2MouseMove(int slot);
    void imgMenuBackMouseMove();
    void ShowAccessoryText(const std::string& text);
    void imgMenuBackClick();
    void imgTitleSelClick();
    void lblMenuTextClick();
    void Edit2Change();
    void Memo2Change();
    void Edit4Change();
    void Edit3Change();
    void CheckBox4Click();
    void CheckBox3Click();
    void CheckBox8Click();
    void ExpandPalette(int n);
    void MoveButton(int direction);
    int SelectedButton() const { return selected_ >= 1 && selected_ <= buttonCount_ ? selected_ : 0; }

    // Form1Format.cpp
    void BuildFormatToolBar();
    void FillFontBoxes();
    void PickShadowDepth();
    void PickFontColor();
    void PickShadowColor();
    void ShowFontAvailability();
    void cmbTB000Change();
    void cmbTB001Change();
    void StyleBitClick(int n);
    void AlignClick(int alignment);
    void OpenColorPicker(int target, uint32_t color, int x, int y);
    TFontFields& TargetFont();
    int32_t& TargetShadowColor();
    int32_t& TargetShadowDepth();

    // --- Menus and tool bars ---
    ui::Menu MainMenu1{false};
    ui::Menu PopupMenu3, previewMenu, buttonMenu;
    ui::ImageList images_;
    ui::ToolBar ToolBar1;
    ui::Form ToolBar3;
    ui::ToolBar ToolBar3Gauge, ToolBar3Buttons;
    ui::ComboBox cmbTB000, cmbTB001;
    HACCEL accelerators_ = nullptr;

    // --- Layout ---
    ui::ScrollBox ScrollBox2;  // the palette column
    ui::ScrollBox ScrollBox1;  // the preview
    ui::StatusBar StatusBar1;
    std::array<Palette, 5> palettes_;
    ui::Bitmap32 Image3, Image4, Image8;  // title bar, button glyphs, shadow strip
    std::array<ui::Bitmap32, 4> palGlyphs_;

    // Menu Description
    ui::Edit titleBox, menuTextBox;
    ui::CheckBox animateTitle;
    // Display Position
    ui::Bitmap32 Image6Picture;
    ui::Image* Image6 = nullptr;
    std::array<ui::RadioButton, 11> Option1000;
    ui::Label* PosiLabel = nullptr;
    // Menu Style
    ui::ComboBox styleList, animationList;
    ui::ColorBox* menuColorBox = nullptr;
    std::array<ui::ColorBox*, 5> presets_{};  // Panel6..Panel10
    ui::PushButton menuColorButton;
    ui::CheckBox autoAdjust;
    ui::ToolBar ToolBar4;  // holds ToolButton15, "Animate buttons now"
    // Custom Properties
    ui::PushButton backgroundImageButton;
    ui::CheckBox CheckBox5, CheckBox2, CheckBox6;
    ui::ScrollBar ScrollBar1, ScrollBar2, ScrollBar4, ScrollBar5, ScrollBar3;
    ui::StaticText Label11, Label13, Label8, Label17, Label16;
    std::vector<ui::Label*> sizeLabels_;  // the captions beside the scroll bars
    // Button Properties
    ui::ToolBar ToolBar2;
    ui::Edit captionBox, descriptionBox, commandBox, argumentBox;
    ui::PushButton commandWizardButton;
    ui::CheckBox minimizeAfterClick, exitAfterClick, maximizeOpenedWindow;

    // --- Preview ---
    ui::Form pnlMenuShd, pnlMenuBack;
    ui::Bitmap32 menuPicture_;  // slot 0: the composed menu
    ui::Image* imgMenuBack = nullptr;
    ui::Label* lblMenuTxtShd = nullptr;
    ui::Label* lblMenuText = nullptr;
    ui::Image* imgTitleSel = nullptr;
    ui::Image* imgMinEx = nullptr;
    ui::Bitmap32 minExPicture_;
    ui::SelectionFrame* shpSelection = nullptr;
    std::array<ButtonSlot, kSlotCount> slots_;

    // --- Document values held outside controls ---
    TFontFields lblTitle, lblAcc, lblBtn;  // fonts with colour and alignment
    int32_t lblTitleShd = 0, lblButtonShd = 0, lblMenuTxtShdColor = 0;  // shadow colours
    int32_t titleShadowDepth_ = 0, buttonShadowDepth_ = 0, textShadowDepth_ = 0;
    int position_ = 0;
    std::string photoPath_;
    int buttonCount_ = 0;

    // --- Document state ---
    std::string fileName_ = "New Menu";
    std::string folder_;
    bool hasFile_ = false;
    bool dirty_ = false;
    std::string unchangedBytes_;  // the document as last saved or opened, as DocumentBytes()
    // Why the last save did not happen.
    enum class SaveProblem { None, Cancelled, ReadOnlyRefused, Failed } saveProblem_ = SaveProblem::None;
    std::string saveFailure_;  // the system's reason when it Failed
    int selected_ = 0;
    bool busy_ = false;
    bool commandRunning_ = false;  // see CommandScope
    bool loading_ = false;
    bool updating_ = false;
    int rerender_ = -1;
    std::string restingText_;
    bool started_ = false;
    bool splashClosed_ = false;
    WPARAM syncCookie_ = 0;  // a cookie not answered yet (0: none)
    bool quitting_ = false;

    // --- Editor folders and settings ---
    std::string editorFolder_;
    std::string menuFolder_;
    std::string helpFile_;
    std::string settingsPath_;       // where the settings are written
    std::string otherSettingsPath_;  // the other place they may be read from
    std::string commandLineFile_;
    TEditorSettings settings_;
    std::array<std::string, 20> menuPaths_;

    // --- Style engine state, kept between renders ---
    GdiTextRenderer text_;
    std::vector<StyleEntry> styles_;
    PixelImage workingSkin_;
    PixelImage photo_;
    bool photoLoaded_ = false;
    PhotoScaler scaler_;
    bool fastScaling_ = true;
    bool photoStyle_ = false;
    bool couplingGuard_ = false;
    RenderLayout lastLayout_;

    UndoHistory undo_{*this};
    RecoveryKeeper recovery_{*this};
    // The session's end was asked about and the question answered: the changes
    // were saved or let go.
    bool sessionAnswered_ = false;
    ui::Timer Timer1, Timer3;
    std::unique_ptr<TfrmSplashCls> splash_;
    std::unique_ptr<TfrmSaveCls> saving_;
    std::unique_ptr<ShadowDepthPicker> shadowPicker_;
    // A picker opened anew replaces the one before, whose handler may still be
    // running below (its pick renders the preview, which lets messages run): the
    // old one is hidden before the new one shows and kept here until the main
    // loop frees it between messages, once no picker is open (destroying it
    // while the new one is open would take the new one's activation, which
    // closes it).
    std::vector<std::unique_ptr<ui::Form>> replacedWindows_;
    template <class Window>
    void Replace(std::unique_ptr<Window>& slot, std::unique_ptr<Window> replacement) {
        if (slot) {
            if (slot->hwnd()) ShowWindow(slot->hwnd(), SW_HIDE);
            replacedWindows_.push_back(std::move(slot));
        }
        slot = std::move(replacement);
    }
    // The tip on screen, and those offered while it shows, in their order.
    std::unique_ptr<TipWindow> tip_;
    std::deque<int> waitingTips_;
    bool wizardAfterTip_ = false;  // the command wizard opens once its tip is closed

    // --- Colour picker and formatting bar ---
    int colorTarget_ = 0;
    uint32_t pickedColor_ = 0;
    bool pickerTipShowing_ = false;
    std::unique_ptr<ColorPicker> picker_;
    ui::Bitmap32 fontColorGlyph_, shadowColorGlyph_, gaugeTemplate_, fontRareGlyph_, fontSafeGlyph_;
    int availabilityImage_ = 0;
    int availabilityTag_ = -1;
    int lastCopiedStyle_ = 0;
};
