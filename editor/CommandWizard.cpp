#include "CommandWizard.h"

#include "EditorConfig.h"
#include "EditorWindow.h"
#include "SharedRoutines.h"

namespace {

const char* const kActions[10] = {
    "Open a document (or file).",
    "Start an application.",
    "Open a folder in Windows Explorer.",
    "Go to an Internet site.",
    "Go to another Halvane menu (a sub-menu).",
    "Show a message to the user.",
    "No action, but play the 'noaction.wav' sound.",
    "No action (except for any specified menu action)",
    "Send an email.",
    "Exit button (no action, except for exiting menu).",
};

const char* const kTargetPrompts[5] = {
    "Locate the file you would like Halvane to open below:",
    "Locate the application you would like Halvane to start below:",
    "Locate the directory you would like Halvane to open below:",
    "",
    "Locate the menu you would like Halvane to open below:",
};

constexpr int kFrameX = 8, kFrameY = 6, kFrameW = 321, kFrameH = 276;

}  // namespace

bool CommandWizard::Run() {
    if (!Create("Button Command Wizard", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, main_.hwnd()))
        return false;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetClientSize(337, 324);
    CenterOn(main_.hwnd());
    const HWND h = hwnd_;
    auto group = [h](ui::GroupBox& frame, const std::string& caption) {
        frame.Create(h, caption, kFrameX, kFrameY, kFrameW, kFrameH);
    };

    group(Frame1, "Step 1 - Button Action");
    Label1.Create(h, "What would you like your button to do?", 20, 26, 300, 16, 0);
    for (int i = 0; i < 10; ++i) {
        ui::RadioButton& r = positionChoices[static_cast<size_t>(i)];
        r.Create(h, kActions[i], 24, 48 + 22 * i, 296, 20, 3100 + i);
        r.onClick = [this, i] { Option1_Click(i); };
    }

    group(Frame3, "Step 2 - Menu Action");
    Label2.Create(h, "When the user clicks this button, I would like Halvane to:", 20, 26, 300, 30, 0);
    static const char* const kMenuActions[3] = {"Remain on screen", "Minimize into the TaskBar", "Close (exit)"};
    for (int i = 0; i < 3; ++i) {
        ui::RadioButton& r = afterClickChoices[static_cast<size_t>(i)];
        r.Create(h, kMenuActions[i], 24, 60 + 22 * i, 280, 20, 3200 + i);
        r.onClick = [this, i] {
            for (int k = 0; k < 3; ++k) afterClickChoices[static_cast<size_t>(k)].SetCheckedSilently(k == i);
        };
    }
    afterClickChoices[0].SetCheckedSilently(true);
    Label4006.Create(h, "When Halvane launches your target, would you like the new window to be maximized?", 20, 136,
                     300, 30, 0);
    Check1.Create(h, "Maximize window", 24, 170, 200, 20, 3210);
    Label4005.Create(h, "Note: Some applications will refuse to have their window state set by another application.",
                     20, 200, 300, 30, 0);
    Label4005.TextColor = static_cast<long>(GetSysColor(COLOR_ACTIVECAPTION));

    group(Frame2, "Step 3 - Button Target");
    Label3.Create(h, "", 20, 30, 300, 30, 0);
    Text1.Create(h, 20, 66, 220, 21, 3220);
    Button1.Create(h, "Browse...", 246, 65, 74, 23, 3221);
    Button1.onClick = [this] { Button1Click(); };

    group(Frame4, "Step 3 - Internet Address");
    Label4000.Create(h, "Enter the Internet address you would like the user to be taken to when they click this button:",
                     20, 30, 300, 30, 0);
    Label4001.Create(h, "", 20, 100, 300, 44, 0);
    Label4003.Create(h, "Enter the email address you want the email sent to:", 20, 30, 300, 30, 0);
    Text2.Create(h, 20, 66, 300, 21, 3230);
    Label4004.Create(h, "If you would like the subject line already filled out for the user, enter the subject below:",
                     20, 140, 300, 30, 0);
    Text4.Create(h, 20, 176, 300, 21, 3231);

    group(Frame5, "Step 3 - Message Content");
    Label4002.Create(h, "Enter the message that you wish to pass to the user:", 20, 30, 300, 16, 0);
    Text3.Create(h, 20, 52, 300, 200, 3240, true);

    Command2000.Create(h, "<< &Back", 87, 291, 78, 25, 3250);
    Command2000.onClick = [this] { Command2_Click(false); };
    Command2001.Create(h, "&Next >>", 169, 291, 78, 25, 3251, true);
    Command2001.onClick = [this] { Command2_Click(true); };
    Command1.Create(h, "&Cancel", 251, 291, 78, 25, IDCANCEL);
    Command1.onClick = [this] { EndModal(2); };

    Form_Load();
    ShowModal();
    return wrote_;
}

void CommandWizard::Form_Load() {
    action_ = 0;
    step_ = 0;
    positionChoices[0].SetChecked(true);
    Command2000.SetEnabled(false);
    ShowStep();
}

void CommandWizard::Option1_Click(int n) {
    action_ = n;
    for (int i = 0; i < 10; ++i) positionChoices[static_cast<size_t>(i)].SetCheckedSilently(i == n);
    Command2001.SetText(n == kExitButton ? "&Finish" : "&Next >>");
    Label4000.Show(true);
    Label4001.Show(true);
    Label4002.Show(true);
    Label4003.Show(false);
    Label4004.Show(false);
    Text4.Show(false);
    switch (n) {
    case kOpenDocument:
    case kStartApplication:
    case kOpenFolder:
    case kSubMenu: Label3.SetText(kTargetPrompts[n]); break;
    case kInternetSite:
        Label4001.SetText(std::string("Include the full path to the page you wish to be opened,\r\ne.g. ") +
                          editor_config::kExamplePage);
        Label4001.Show(true);
        Frame4.SetText("Step 3 - Internet Address");
        break;
    case kSendEmail:
        Label4000.Show(false);
        Label4001.Show(false);
        Label4003.Show(true);
        Label4004.Show(true);
        Text4.Show(true);
        Frame4.SetText("Step 3 - Email Details");
        break;
    default: break;
    }
    // The page of step 3 shows only while it is the page on screen.
    if (step_ != 2) ShowStep();
}

void CommandWizard::Command2_Click(bool forward) {
    if (action_ == kExitButton) {
        WriteExitButton();
        return;
    }
    step_ = WizardStep(action_, step_, forward);
    Command2000.SetEnabled(step_ != 0);
    Command2001.SetText(step_ == 2 ? "&Finish" : "&Next >>");
    if (step_ >= 3) {
        Finish();
        return;
    }
    ShowStep();
}

void CommandWizard::ShowStep() {
    const bool target = step_ == 2;
    const bool onFrame2 = target && (action_ <= kOpenFolder || action_ == kSubMenu);
    const bool onFrame4 = target && (action_ == kInternetSite || action_ == kSendEmail);
    const bool onFrame5 = target && action_ == kShowMessage;
    Frame1.Show(step_ == 0);
    Label1.Show(step_ == 0);
    for (ui::RadioButton& r : positionChoices) r.Show(step_ == 0);
    for (ui::Wnd* w : std::initializer_list<ui::Wnd*>{&Frame3, &Label2, &Label4006, &Label4005, &Check1})
        w->Show(step_ == 1);
    for (ui::RadioButton& r : afterClickChoices) r.Show(step_ == 1);
    for (ui::Wnd* w : std::initializer_list<ui::Wnd*>{&Frame2, &Label3, &Text1, &Button1}) w->Show(onFrame2);
    Frame4.Show(onFrame4);
    Text2.Show(onFrame4);
    const bool email = action_ == kSendEmail;
    Label4000.Show(onFrame4 && !email);
    Label4001.Show(onFrame4 && !email);
    Label4003.Show(onFrame4 && email);
    Label4004.Show(onFrame4 && email);
    Text4.Show(onFrame4 && email);
    Frame5.Show(onFrame5);
    Label4002.Show(onFrame5);
    Text3.Show(onFrame5);
}

void CommandWizard::WriteExitButton() {
    main_.commandBox.SetText("");
    main_.argumentBox.SetText("");
    main_.minimizeAfterClick.SetChecked(false);
    main_.exitAfterClick.SetChecked(true);
    wrote_ = true;
    EndModal(1);
}

void CommandWizard::Finish() {
    const WizardTexts texts{Text1.Text(), Text2.Text(), Text3.Text(), Text4.Text()};
    main_.commandBox.SetText(WizardCommand(action_, texts));
    main_.minimizeAfterClick.SetChecked(afterClickChoices[1].Checked());
    main_.exitAfterClick.SetChecked(afterClickChoices[2].Checked());
    main_.maximizeOpenedWindow.SetChecked(Check1.Checked());
    wrote_ = true;
    ui::Application::Get().ProcessMessages();
    ui::Application::Get().ProcessMessages();
    const int action = action_;
    EndModal(1);
    if (action <= kOpenFolder)
        ShowAppMessage("The Command Wizard has now filled out the command parameters for you.\r\rIf you plan to move the "
                       "files when you write the CD, you should adjust any\rpaths in the command now.",
                       mtInformation, mbOKOnly);
}

void CommandWizard::Button1Click() {
    std::string path;
    switch (action_) {
    case kOpenFolder:
        if (SelectFolder(hwnd(), "Open Target Folder", path)) Text1.SetText(WithoutDrive(path));
        break;
    case kSubMenu:
        if (ui::RunOpenDialog(hwnd_, "Halvane Menu (*.mng)|*.MNG", "Open Target Menu", path, true))
            Text1.SetText(FileNamePart(path));
        break;
    case kStartApplication:
        if (ui::RunOpenDialog(hwnd_, "Applications (*.exe)|*.EXE", "Open Target Application", path, true))
            Text1.SetText(WithoutDrive(path));
        break;
    default:
        if (ui::RunOpenDialog(hwnd_, "All Files (*.*)|*.*", "Open Target File", path, true))
            Text1.SetText(WithoutDrive(path));
        break;
    }
}
