// Command and control ids of the editor's main window. The window routes commands
// by these ids, and the tests that drive the running editor from outside find its
// controls and send its commands by them.
#pragma once

namespace editor_ids {

// Menu commands. Ids start above the dialog manager's IDOK and IDCANCEL.
enum Command : int {
    New1 = 1001, Open1, Save1, SaveAs1, CreateAutorunEXE1, Exit1,
    Undo1 = 1011, Redo1, Cut1, Copy1, Paste1, AddButton1, Delete1,
    View001 = 1021,  // View001..View005 are 1021..1025
    HighQualityPhotoScaling1 = 1031, CopyButtonStyle1, ResetFirstUseTips1, OnePaletteVisibleataTime1,
    HalvaneHelp1 = 1041, HalvaneontheWeb1, SubmitOnlieFeedback1, AboutHalvane1,
    // The preview's pop-up menu.
    AddButton2 = 1051, SaveMenu1, CreateAutorunEXE2, AnimateButtons1,
    // The pop-up menu of a button picture.
    AddButton3 = 1061, DeleteButton1, MoveUp1, MoveDown1, LaunchCommandWizard1,
    // The help topics pop-up: mnuMainHelp000..006 are 1070..1076.
    mnuMainHelp000 = 1070, mnuOnline = 1077,
    // The saved menus of the File menu: mnuMenuName000..019 are 1100..1119.
    mnuMenuName000 = 1100,
};

// Tool buttons: ToolButtonN has the id ToolButtonBase + N.
constexpr int ToolButtonBase = 1200;
constexpr int ToolButton(int n) { return ToolButtonBase + n; }

// Controls.
enum Control : int {
    titleBox = 2001, animateTitle, menuTextBox,
    PosiLabel = 2010,
    styleList = 2021, menuColorButton, autoAdjust, animationList,
    backgroundImageButton = 2031, CheckBox5, ScrollBar1, ScrollBar2, CheckBox2, CheckBox6, ScrollBar4, ScrollBar5, ScrollBar3,
    Label11, Label13, Label8, Label17, Label16,
    ToolBar2 = 2050, captionBox, descriptionBox, commandWizardButton, commandBox, argumentBox, minimizeAfterClick, exitAfterClick, maximizeOpenedWindow,
    ToolBar1 = 2060, ToolBar3, cmbTB000, cmbTB001, ToolBar3Buttons, ToolBar3Gauge,
    pnlPalCon001 = 2101,  // ..2105
    pnlPalBck001 = 2111,  // ..2115
    ScrollBox2 = 2120, ScrollBox1, pnlMenuBack, pnlMenuShd, StatusBar1,
    // The radio buttons Option1000..Option1010 are 3000..3010.
    Option1000 = 3000,
    // The tip window.
    TipLabel1 = 2201, TipCheck1,
    // The saving window.
    SaveLabel1 = 2211,
};

}  // namespace editor_ids
