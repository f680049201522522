// Command and control ids of the editor's main window. The window routes commands
// by these ids, and the tests that drive the running editor from outside find its
// controls and send its commands by them.
#pragma once

namespace editor_ids {

// Menu commands. Ids start above the dialog manager's IDOK and IDCANCEL.
enum Command : int {
    cmdNew = 1001, cmdOpen, cmdSave, cmdSaveAs, cmdCreateAutorun, cmdExit, cmdTestMenu,
    cmdUndo = 1011, cmdRedo, cmdCut, cmdCopy, cmdPaste, cmdAddButton, cmdDeleteButton,
    // View: the five palettes, 1021..1025.
    cmdShowPaletteFirst = 1021,
    cmdHighQualityPhotoScaling = 1031, cmdCopyButtonStyle, cmdResetTips, cmdOnePaletteAtATime, cmdShowTips,
    cmdHelp = 1041, cmdWebSite, cmdFeedback, cmdAbout,
    // The preview's pop-up menu.
    cmdPreviewAddButton = 1051, cmdPreviewSave, cmdPreviewCreateAutorun, cmdAnimateButtons, cmdPreviewTestMenu,
    // The pop-up menu of a button picture.
    cmdButtonMenuAdd = 1061, cmdButtonMenuDelete, cmdMoveButtonUp, cmdMoveButtonDown, cmdCommandWizard,
    // The help drop-down: seven topics, 1070..1076, and the troubleshooter.
    cmdHelpTopicFirst = 1070, cmdHelpOnline = 1077,
    // The saved menus of the File menu: 1100..1119.
    cmdSavedMenuFirst = 1100,
    // File > Recent Menus: the menus opened or saved last from any folder, 1120..1128.
    cmdRecentMenuFirst = 1120,
};

// Tool buttons.
enum Tool : int {
    toolNew = 1201,
    toolOpen = 1202,
    toolSave = 1203,
    toolCut = 1205,
    toolCopy = 1206,
    toolPaste = 1207,
    toolUndo = 1209,
    toolRedo = 1210,
    toolAnimateNow = 1215,
    toolCreateAutorun = 1223,
    toolTestMenu = 1224,
    toolHelp = 1228,
    toolPreviousButton = 1229,
    toolNextButton = 1230,
    toolMoveUp = 1232,
    toolMoveDown = 1233,
    toolAddButton = 1235,
    toolDeleteButton = 1236,
    toolFontAvailability = 1237,
    toolFontColor = 1251,
    toolBold = 1253,
    toolItalic = 1254,
    toolUnderline = 1255,
    toolAlignLeft = 1257,
    toolCenter = 1258,
    toolAlignRight = 1259,
    toolShadowColor = 1261,
    toolShadowDepth = 1262,
};

// Controls.
enum Control : int {
    titleBox = 2001, animateTitle, menuTextBox,
    positionLabel = 2010,
    styleList = 2021, menuColorButton, autoAdjust, animationList,
    backgroundImageButton = 2031, autoSizeMenu, menuWidth, menuHeight, usePhotoAspectRatio, autoSizeButtons, buttonWidth, buttonHeight, buttonGap,
    menuWidthValue, menuHeightValue, buttonWidthValue, buttonHeightValue, buttonGapValue,
    buttonToolBar = 2050, captionBox, descriptionBox, commandWizardButton, commandBox, argumentBox, minimizeAfterClick, exitAfterClick, maximizeOpenedWindow,
    mainToolBar = 2060, formatBar, fontNameBox, fontSizeBox, formatButtons, fontAvailability,
    // The five palettes, and their bodies: 2101..2105 and 2111..2115.
    paletteFirst = 2101,
    paletteBodyFirst = 2111,
    paletteColumn = 2120, previewArea, menuPanel, menuShadowPanel, statusBar,
    // The eleven places of Display Position: 3000..3010.
    positionChoices = 3000,
    // The tip window.
    tipText = 2201, tipDontShowAgain,
    // The saving window.
    savingText = 2211,
    // The copy of dropped files into the menu folder.
    dropCopyInto = 2221, dropCopyFile, dropCopyProgress, dropCopyCancel,
};

}  // namespace editor_ids
