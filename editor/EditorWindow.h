// The editor's main window: one menu document kept in the window's own controls
// (text boxes, check boxes, scroll bars, font carriers and the table of button
// slots), a live preview rendered by the style engine, the five tool palettes,
// two tool bars and the main menu.
//
// The class is split by concern; each .cpp file holds one:
//   EditorWindow.cpp          layout, command routing, start-up, timers, closing
//   EditorWindowPalettes.cpp  the palettes, the View menu, Display Position, Menu Description
//   EditorWindowDocument.cpp  New, Open, Save, Save As, the saved-menus list, the caption
//   EditorWindowDrop.cpp      files dropped from Explorer, and their copy into the menu folder
//   EditorWindowUndo.cpp      undo and redo
//   EditorWindowRecovery.cpp  the recovery copy, and the end of the Windows session
//   EditorWindowSettings.cpp  the settings file
//   EditorWindowStyles.cpp    the style list, style files, presets, the Menu Style palette
//   EditorWindowRender.cpp    the style engine behind the preview, Custom Properties
//   EditorWindowButtons.cpp   the Button Properties palette, selection, the preview's mouse
//   EditorWindowFormat.cpp    the text formatting tool bar
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <set>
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
#include "ShownMenu.h"
#include "PhotoScale.h"
#include "RecoveryCopy.h"
#include "ScrollBox.h"
#include "StdControls.h"
#include "TestRun.h"
#include "DropCopyWindow.h"
#include "FileDrop.h"
#include "MenuBehavior.h"
#include "ToolBar.h"
#include "UndoHistory.h"
#include "BuiltInStyles.h"

// The first argument of the editor's command line without its quotes (a menu or
// style file to open); empty when there is none.
std::string EditorCommandLineFile();

class SplashWindow;
class SavingWindow;
class TipWindow;
class ShadowDepthPicker;
class ColorPicker;
class CustomButtonStyleDialog;
class CommandWizard;
class AutorunWizard;

// Slot 0 is the clipboard, 1 to 20 the menu's buttons, 21 the minimise/exit glyph
// pictures and 22 scratch space for swaps.
constexpr int kSlotCount = 23;
constexpr int kClipboardSlot = 0;
constexpr int kScratchSlot = 22;

struct ButtonSlot {
    std::array<ui::Bitmap32, 3> Images;  // normal, highlighted, pressed
    ui::Image* Control = nullptr;        // on the preview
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
    FontFields TitleFont, TextFont, ButtonFont;  // sizes in points, alignment set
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
    ui::Form Container;
    ui::Form Body;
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
    bool Start(const std::string& commandLineFile);
    // True once the second stage has finished.
    bool Started() const { return started_; }

    // --- Document (EditorWindowDocument.cpp) ---
    void NewMenu();
    bool WriteMenuFile(const std::string& folder, const std::string& fileName, bool quiet, bool withoutImages);
    // False when nothing was opened (the document stays as it was).
    bool ReadMenuFile(const std::string& fileName, const std::string& folder, bool fromUndo);
    void ListSavedMenus();
    // File > Recent Menus, from the list kept beside the settings (shared by
    // every editor of this user).
    void ListRecentMenus();
    // A menu opened or saved: first among the recent menus, and in Windows'
    // recent documents (the jump list and the Start menu show it).
    void AddToRecentMenus(const std::string& path);
    void OpenRecentMenu(int n);
    std::string RecentMenusPath() const;
    // A file of the editor's own beside the settings: the settings file's name
    // without its extension, then suffix ("Halvane Menu Editor Discs.ini").
    std::string BesideSettings(const std::string& suffix) const;
    // The document as the window holds it, in the menu file's field order; with
    // pictures for a save.
    MenuDocument GatherDocument(bool withPictures) const;
    bool Dirty() const { return dirty_; }
    const std::string& FileName() const { return fileName_; }

    // --- Settings (EditorWindowSettings.cpp) ---
    void LoadSettings();
    void SaveSettings();
    const std::string& SettingsPath() const { return settingsPath_; }

    // --- Rendering (EditorWindowRender.cpp) ---
    void RenderPreview();
    // After a key in the title, the menu text or a caption: renders at the next
    // turn of the message loop, taking every key that came before it.
    void RenderSoon();
    void TintAndRender(bool takeTextColors);
    void TintPlainAndRender(bool takeTextColors);

    // --- Buttons and selection (EditorWindowButtons.cpp) ---
    void ShowButtonProperties();
    void PlaceSelectionFrame();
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
    void OpenAutorunWizard();
    // Plays the document as it is now in the carried player, the menu folder
    // standing for the disc; a second time while it plays brings it to the front.
    void TestMenu();
    // Files dropped from Explorer (EditorWindowDrop.cpp, DropPlan.h): opened, set
    // as the photo, or made into buttons or the command of the button under the
    // pointer. Those from outside the menu folder are copied in, when the user
    // agrees, on a thread of their own; their buttons come when the copy ends.
    void FilesDropped(const std::vector<std::string>& files, POINT at);
    bool AcceptsDrop() const;
    // While dropped files are being copied into the menu folder, no command may
    // replace the document their buttons are going into.
    bool CopyRunning() const { return copyRunning_; }
    // The button of the preview at a screen point; 0 for none.
    int ButtonAt(POINT screen) const;
    // Sets file as the photo background and a photo style; a file outside the
    // menu's folder is offered a copy there, and is stored from that folder.
    void UsePhoto(const std::string& file);

    // --- Formatting tool bar (EditorWindowFormat.cpp) ---
    enum class FormatTarget { Title = 1, Text = 2, Buttons = 3 };
    void ShowFormatsOf(FormatTarget which);
    // A colour picked in the colour picker: 1 font colour, 2 shadow colour,
    // 3 menu colour of the selected text or the menu.
    void ApplyPickedColor(int mode, bool recordUndo);
    void SetColorGlyph(uint32_t color, int which);
    // The shadow depth of the selected text (0: none), as one edit.
    void SetShadowDepth(int depth);
    void SetTextAlignment(int alignment);
    void ShowFontAvailabilityGauge();

    // --- Palettes (EditorWindowPalettes.cpp) ---
    void TogglePalette(int n);
    void StackPalettes(int n);
    void ShowPaletteButton(int n, bool pressed);
    void PaletteColumnResized();

    // --- Small windows ---
    // Offers first-use tip n; true when it shows or waits for its turn.
    bool ShowTip(int n);
    bool TipMayCome(int n) const;
    bool TypingGoesOn() const;

    // For the benchmark: the same steps the commands take, without dialogs.
    UndoHistory& History() { return undo_; }
    RecoveryKeeper& Recovery() { return recovery_; }
    // A render that makes every part afresh, as every render did before the
    // engine kept its parts; and whether a render is asked for or under way.
    void RenderWhole() {
        keptRender_.Forget();
        RenderPreview();
    }
    bool RenderPending() const { return rerender_ >= 0 || rendering_ > 0; }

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
    friend class CustomButtonStyleDialog;
    friend class CommandWizard;
    friend class AutorunWizard;

    // EditorWindow.cpp
    void BuildMenus();
    void BuildMainToolBar();
    void BuildPreview();
    void LayoutClient();
    void Route(int id);
    void FinishStartUp();
    // After the splash: the recovery copies' offer, the first tip.
    void FinishAfterSplash();
    bool startUpFinished_ = false;
    void PreviewTimerTick();
    void MarkReady(bool ready);
    void CloseAfterAsking();
    void FinishClosing();
    void ExitEditor();
    void ShowHelp();
    void OpenHelpTopic(const std::string& topic);
    void OpenWebPage(const std::string& address);
    void ShowAbout();
    void ShowHelpDropDown();
    void ResetTips();
    void ToggleTips();  // Tools, Show First Use Tips
    void ShowNextTip();
    void TipWaited();
    void TipClosed(int n);
    void ScrollWithWheel(int delta, bool& handled);

    // EditorWindowPalettes.cpp
    void BuildPalettes();
    void BuildPalette(int n, const char* caption, int expandedHeight);
    void BuildDescriptionPalette();
    void BuildPositionPalette();
    void PressPaletteButton(int n);
    void ReleasePaletteButton(int n);
    void PaletteButtonClicked(int n);
    void TogglePaletteFromView(int n);
    void ToggleOnePaletteAtATime();
    void SetPaletteHeight(int n, int height);
    void ArrangePalettesAtStartUp();
    void ApplyPaletteStatesFromSettings();
    void ChoosePosition(int n);
    void TitleChanged();
    void TitleEntered();
    void MenuTextChanged();
    void AnimateTitleClicked();

    // EditorWindowDocument.cpp
    bool AskToSaveChanges();  // false: the command stops
    void NewMenuAfterAsking();
    void OpenMenuAfterAsking();
    void OpenSavedMenu(int n);
    // Save and Save As: true when the menu was saved.
    bool SaveMenu();
    bool SaveMenuAs();
    // Where Save As starts.
    std::string SaveAsFolder() const;
    // After a save that did not happen: true when the user wants Save As.
    bool SaveElsewhere();
    void SpreadDocument(const MenuDocument& d);
    void HideButtonImages();
    void ShowSavingWindow(const std::string& text);
    void FinishSavingWindow(const std::string& text);
    void HideSavingWindow();
    void OpenStyleFileDocument(const std::string& fileName, const std::string& folder, const std::string& marker);
    void SetTextFont(const FontFields& f);
    void PlaceTextShadowLabel();

    // EditorWindowUndo.cpp (the history's host)
    bool SaveSnapshot(const std::string& folder, const std::string& fileName) override;
    void OpenSnapshot(const std::string& folder, const std::string& fileName) override;
    bool Loading() const override { return loading_; }
    void MarkDirty() override { dirty_ = true; }
    void SelectTitle() override { selected_ = -1; }
    void RecordUndoStep();
    std::string DocumentBytes();
    // The document as it is now counts as saved (after a save or an open).
    void MarkUnchanged();
    void ForgetUnchangedState();
    void CompareWithUnchanged();
    void UndoEdit();
    void RedoEdit();
    void PrepareUndoFolder();
    void DiscardUndoHistory();

    // EditorWindowRecovery.cpp (the recovery copy's host)
    bool ReadyForRecoveryLook() const override;
    bool HasUnsavedChanges() const override { return dirty_; }
    MenuDocument DocumentForRecovery(bool withPictures) const override;
    RecoveryInfo DocumentIdentity() const override;
    // At start-up: offers the copies that editors no longer running left; true
    // when one was restored into the window.
    bool OfferRecovery();
    // Opens this editor's own copy; false when it could not be opened.
    bool RestoreRecoveryCopy(const RecoveryInfo& info);
    // A left-over copy this editor cannot read: set aside, and the user told where.
    void ReportUnreadableCopy(const std::string& path);
    // Whether path is a recovery copy: never listed among the recent menus, never
    // saved over.
    bool IsRecoveryCopy(const std::string& path) const;
    // WM_QUERYENDSESSION: false refuses the end of the session.
    bool QueryEndSession(LPARAM reason);
    // WM_ENDSESSION
    void EndSession(bool ending);

    // EditorWindowSettings.cpp
    void ChooseSettingsPath();

    // EditorWindowStyles.cpp
    void BuildStylePalette();
    void LoadBuiltInStyles();
    void GetStyles();
    bool OpenStyle(const std::string& path, std::string* name = nullptr, std::string* message = nullptr);
    StyleParams StyleParamsOf(int s) const;
    void StyleChosen();
    void AnimationChosen();
    void ApplyStyleFrom(int s);
    bool IsPhotoStyle(int s) const;
    void PresetClick(int n);
    void AutoAdjustClicked();
    void SetMenuColor(COLORREF c);
    COLORREF MenuColor() const;

    // EditorWindowRender.cpp
    void BuildCustomPalette();
    void TintWorkingSkin(bool adjustToColor, bool takeTextColors);
    // Reports a photo that cannot be read and leaves the loaded one as it was.
    bool LoadPhoto(const std::string& path);
    // The file the document's photo path names, and whether photo_ was loaded
    // from it: a photo loaded for another document or path is not this one's.
    std::string PhotoFile() const;
    bool PhotoReady() const { return photoLoaded_ && photoSource_ == PhotoFile(); }
    // Loads the document's own photo, or lets the saved background stand for it
    // when it is missing; false when neither is there.
    bool UseDocumentPhoto();
    // The rule for a photo path a menu names (PathVerdict.h): a local file, one
    // on another computer after the user's yes, never a device.
    bool PhotoMayBeOpened(const std::string& file);
    std::set<std::string> networkPhotosAllowed_;
    bool StandInSavedBackground();
    // The background a menu file holds, kept for its missing photo.
    void KeepSavedBackground(const std::string& fileName, const std::string& folder);
    // The photo's sides to render the stand-in with: the menu keeps its shape.
    void StandInShape(const MenuDocument& doc, int& width, int& height);
    // The background shown and saved: the file's own while the photo is missing
    // and nothing drawn into it has changed, else the one rendered.
    const PixelImage& BackgroundToShow(const MenuDocument& doc, const RenderResult& result);
    void SetBackgroundImage();
    void AutoSizeMenuClicked();
    void AutoSizeButtonsClicked();
    void PhotoAspectRatioClicked();
    void MenuWidthChanged();
    void MenuHeightChanged();
    void ButtonSizeBarChanged(ui::ScrollBar& bar, ui::StaticText& label);
    void ToggleHighQualityScaling();
    // The entry animation of the buttons, played in the preview.
    void AnimateButtonsInPreview();
    void CopyButtonStyle();

    // A command that reads or replaces the document runs alone. No message runs
    // inside a command except in a modal dialog's own loop (a question, a file
    // dialog, a wizard); a command arriving then (a posted command, a close, a
    // drop) waits until the running one has ended, so it never works on a
    // document the first one is about to change, and a key the user pressed
    // once is not lost. An open in progress counts as a running command too.
    using EditorCommand = void (EditorWindow::*)();
    class CommandScope {
    public:
        CommandScope(EditorWindow& form, EditorCommand command);
        CommandScope(EditorWindow& form, std::function<void()> again);
        ~CommandScope();
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;
        bool Runs() const { return runs_; }

    private:
        EditorWindow& form_;
        bool runs_;
    };
    // Runs a command through the one guard (CommandScope).
    void RunCommand(EditorCommand command);
    void RunCommand(const std::function<void()>& command);
    std::function<void()> Guarded(EditorCommand command) {
        return [this, command] { RunCommand(command); };
    }
    // A copy of dropped files holds the document too: what it copies becomes
    // buttons of this document when it ends.
    bool CommandRuns() const { return commandRunning_ || loading_ || copyRunning_; }
    // Save and Save As from the menus, the tool bar and the keys.
    void SaveCommand() { SaveMenu(); }
    void SaveAsCommand() { SaveMenuAs(); }
    // A few presses during a slow render all count; more than this waiting is a
    // held key's repeat, refused with a beep rather than run long after the
    // key was let go.
    static constexpr size_t kMaxWaitingCommands = 4;
    // Posted to the window when a command ends and others wait (above the
    // range ui::Form uses to hand notifications back to their controls).
    static constexpr UINT kRunWaitingCommandMessage = WM_APP + 0x1000;
    static constexpr UINT kRenderPreviewMessage = WM_APP + 0x1001;
    static constexpr UINT kSplashClosedMessage = WM_APP + 0x1010;
    void RenderPosted();
    // A save, Test Menu and the recovery copy take the pictures of the fields as
    // they are now: a render asked for and not yet made is made first.
    void BringPicturesUpToDate();
    // The entry animation in the preview runs on a timer, one step a tick.
    struct PreviewAnimation {
        std::vector<menu_behavior::AnimTrack> tracks;
        size_t track = 0, step = 0;
    } previewAnimation_;
    ui::Timer previewAnimationTimer;
    void AnimationStep();
    // Puts every button at its place at once.
    void StopPreviewAnimation();
    // A quiet note in the status bar while the menu is wider than a small screen.
    void ShowWidthWarning(int menuWidth);
    std::deque<std::function<void()>> waitingCommands_;
    bool closeWaiting_ = false;  // a close came while a command ran
    // Runs the first waiting command when nothing else runs.
    void RunWaitingCommand();
    void PostRunWaitingCommand();

    // EditorWindowButtons.cpp
    void BuildButtonPalette();
    void CreateButtonImages();
    void ButtonPictureMouseDown(int slot);
    void ButtonPictureClicked(int slot);
    // Delete on the preview deletes the selected button.
    void PreviewKeyDown(WPARAM key, bool& handled);
    void ButtonPictureMouseMove(int slot);
    void PreviewMouseMove();
    void ShowMenuText(const std::string& text);
    void MenuBackgroundClicked();
    void TitleClicked();
    void MenuTextClicked();
    void CaptionChanged();
    void DescriptionChanged();
    void CommandChanged();
    void ArgumentChanged();
    void MinimizeAfterClickChanged();
    void ExitAfterClickChanged();
    void MaximizeOpenedWindowChanged();
    void ExpandPalette(int n);
    void MoveButton(int direction);
    int SelectedButton() const { return selected_ >= 1 && selected_ <= buttonCount_ ? selected_ : 0; }

    // EditorWindowFormat.cpp
    void BuildFormatToolBar();
    void FillFontBoxes();
    void PickShadowDepth();
    void PickFontColor();
    void PickShadowColor();
    void ShowFontAvailability();
    void FontNameChanged();
    void FontSizeChanged();
    void ToggleFontStyle(int tool);
    void AlignText(int alignment);
    // The alignment buttons show one of 0 left, 1 right, 2 centre.
    void ShowAlignment(int alignment);
    void OpenColorPicker(int target, uint32_t color, int x, int y);
    FontFields& TargetFont();
    int32_t& TargetShadowColor();
    int32_t& TargetShadowDepth();

    // --- Menus and tool bars ---
    ui::Menu mainMenu{false};
    ui::Menu helpTopicsMenu, previewMenu, buttonMenu;
    ui::ImageList images_;
    ui::ToolBar mainToolBar;
    ui::Form formatBar;
    ui::ToolBar fontAvailability, formatButtons;
    ui::ComboBox fontNameBox, fontSizeBox;
    HACCEL accelerators_ = nullptr;

    // --- Layout ---
    ui::ScrollBox paletteColumn;  // the palette column
    ui::ScrollBox previewArea;  // the preview
    ui::StatusBar statusBar;
    std::array<Palette, 5> palettes_;
    ui::Bitmap32 paletteBarPicture, paletteButtonsPicture, paletteShadowPicture;  // title bar, button glyphs, shadow strip
    std::array<ui::Bitmap32, 4> paletteButtonGlyphs_;

    // Menu Description
    ui::Edit titleBox, menuTextBox;
    ui::CheckBox animateTitle;
    // Display Position
    ui::Bitmap32 screenPicture_;
    ui::Image* screenImage = nullptr;
    std::array<ui::RadioButton, 11> positionChoices;
    ui::Label* positionLabel = nullptr;
    // Menu Style
    ui::ComboBox styleList, animationList;
    ui::ColorBox* menuColorBox = nullptr;
    std::array<ui::ColorBox*, 5> presets_{};
    ui::PushButton menuColorButton;
    ui::CheckBox autoAdjust;
    ui::ToolBar animateNowBar;  // "Animate buttons now"
    // Custom Properties
    ui::PushButton backgroundImageButton;
    ui::CheckBox autoSizeMenu, usePhotoAspectRatio, autoSizeButtons;
    ui::ScrollBar menuWidth, menuHeight, buttonWidth, buttonHeight, buttonGap;
    ui::StaticText menuWidthValue, menuHeightValue, buttonWidthValue, buttonHeightValue, buttonGapValue;
    std::vector<ui::Label*> sizeLabels_;  // the captions beside the scroll bars
    // Button Properties
    ui::ToolBar buttonToolBar;
    ui::Edit captionBox, descriptionBox, commandBox, argumentBox;
    ui::PushButton commandWizardButton;
    ui::CheckBox minimizeAfterClick, exitAfterClick, maximizeOpenedWindow;

    // --- Preview ---
    ui::Form menuShadowPanel, menuPanel;
    ui::Bitmap32 menuPicture_;  // slot 0: the composed menu
    ui::Image* menuImage = nullptr;
    ui::Label* menuTextShadowLabel = nullptr;
    ui::Label* menuTextLabel = nullptr;
    ui::Image* titleHotspot = nullptr;
    ui::Image* minimizeExitImage = nullptr;
    ui::Bitmap32 minExPicture_;
    ui::SelectionFrame* selectionFrame = nullptr;
    std::array<ButtonSlot, kSlotCount> slots_;

    // --- Document values held outside controls ---
    FontFields titleFont_, textFont_, buttonFont_;  // fonts with colour and alignment
    int32_t titleShadowColor_ = 0, buttonShadowColor_ = 0, textShadowColor_ = 0;  // shadow colours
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
    EditorSettings settings_;
    std::array<std::string, 20> menuPaths_;
    std::vector<std::string> recentMenus_;

    // --- Style engine state, kept between renders ---
    GdiTextRenderer text_;
    std::vector<StyleEntry> styles_;
    PixelImage workingSkin_;
    PixelImage photo_;
    bool photoLoaded_ = false;
    std::string photoSource_;  // the file photo_ was loaded from
    // A photo menu opened without its photo keeps the background its file holds:
    // shown and saved as it is while nothing drawn into it changes, and standing
    // in for the photo (photo_) when something does. Kept for the document, so
    // an undo back to the missing photo finds it again.
    struct SavedBackground {
        std::string PhotoFile;    // the photo it stands for
        PixelImage Picture;
        std::string DrawnFrom;    // what the first render drew it from
    } savedBackground_;
    bool photoStandsIn_ = false;  // photo_ is savedBackground_.Picture
    PhotoScaler scaler_;
    bool fastScaling_ = true;
    bool photoStyle_ = false;
    bool couplingGuard_ = false;
    RenderLayout lastLayout_;
    KeptRender keptRender_;      // the parts of the last render, for the next
    uint64_t photoVersion_ = 0;  // counts the photos loaded and the scaling switches
    int rendering_ = 0;          // renders under way (one lets messages run)
    bool renderPosted_ = false;  // RenderSoon's message waits in the queue

    UndoHistory undo_{*this};
    RecoveryKeeper recovery_{*this};
    // The session's end was asked about and the question answered: the changes
    // were saved or let go.
    bool sessionAnswered_ = false;
    ui::Timer previewTimer, startUpTimer;
    TestRun testRun_;
    // Typing is undone a run at a time: the keys typed into one field, one after
    // another, are one undo step, recorded before the first of them. A run ends
    // when another field is typed in, the field loses the focus, another edit is
    // recorded, or the keys pause for kTypingPauseMs.
    enum class TypingField {
        None, Title, MenuText, Caption, Description, Command, Argument,
        MenuWidth, MenuHeight, ButtonWidth, ButtonHeight, ButtonGap, Animation
    };
    static constexpr DWORD kTypingPauseMs = 1500;
    void TypedIn(TypingField field);
    // The next change of field is part of the run typed before it.
    bool TypingRunGoesOn(TypingField field) const;
    TypingField typingField_ = TypingField::None;
    int typingButton_ = 0;
    DWORD lastTypingTick_ = 0;
    // The title and the menu text as their boxes last showed them; while the
    // step before a run is recorded, the document takes the text from before
    // its first key.
    std::string shownTitle_, shownMenuText_;
    const std::string* titleBeforeTyping_ = nullptr;
    const std::string* menuTextBeforeTyping_ = nullptr;
    // The caption names the document's file (empty: none yet) and title as last
    // opened or saved, with a "*" while it has unsaved changes.
    void SetDocumentCaption(const std::string& fileName, const std::string& title);
    void ShowChangedInCaption();
    std::string captionFile_, captionTitle_;
    bool captionChanged_ = false;
    // Undo and Redo (menu and tool bar) are greyed when nothing is left to take
    // back or do again.
    void ShowUndoState();
    // A button picture was double-clicked: its release opens the command wizard.
    bool wizardOnRelease_ = false;
    FileDrop fileDrop_;
    // A drop as a command (EditorWindowDrop.cpp): the files wait in droppedFiles_
    // for DropFiles, which turns them into drop_; a copy into the menu folder
    // fills in the commands of those it copies, and FinishDrop makes the buttons.
    struct DroppedFile {
        std::string Path;
        bool Folder = false;
        bool Copy = false;     // goes into the menu folder first
        std::string Command;   // empty: no button (not copied)
    };
    struct PendingDrop {
        int Button = 0;  // whose command the file becomes; 0: new buttons
        std::vector<DroppedFile> Files;
        size_t OverLimit = 0;  // files left out: the menu had no room for them
        std::string MenuFolder;
        std::vector<std::string> Failures, NotCopied;
    };
    void DropFiles();
    void DropCopyEnded(const std::vector<CopyResult>& results);
    void FinishDrop();
    void MakeDroppedButtons();
    // A close while the copy runs asks to stop it, then waits until its buttons
    // are made; true when the close must not go on now.
    bool DropHoldsClose();
    std::vector<std::string> droppedFiles_;
    POINT droppedAt_{};
    PendingDrop drop_;
    DropCopyWindow dropCopy_;
    bool copyRunning_ = false;
    bool finishDropWaits_ = false;  // the buttons of a finished copy wait for a command to end
    // Removes what a test run wrote once its player has ended.
    ui::Timer testRunTimer;
    std::unique_ptr<SplashWindow> splash_;
    std::unique_ptr<SavingWindow> saving_;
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
    std::array<bool, kTipFlagCount> tipsShown_{};  // this session
    ui::Timer tipWait;  // while a tip waits for the keys to pause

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
