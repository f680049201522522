// The settings file: read once at start-up, written once when the window closes.
// It lives beside the program; where that folder cannot be written (an editor
// installed under Program Files), it lives in the user's application data.
#include <windows.h>
#include <shlobj.h>

#include "EditorIds.h"
#include "FileSys.h"
#include "EditorWindow.h"

using namespace editor_ids;

namespace {

std::string IniName() {
    std::string name = fs::ExtractName(fs::ProgramPath());
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name + ".ini";
}

std::string UserSettingsFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, path))) return {};
    std::string folder = path;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + "Halvane\\";
}

}  // namespace

void EditorWindow::ChooseSettingsPath() {
    const std::string own = editorFolder_ + IniName();
    const std::string userFolder = UserSettingsFolder();
    const std::string user = userFolder.empty() ? own : userFolder + IniName();
    const bool ownWritable = fs::FolderIsWritable(editorFolder_);
    settingsPath_ = ownWritable ? own : user;
    otherSettingsPath_ = ownWritable ? user : own;
}

void EditorWindow::LoadSettings() {
    ChooseSettingsPath();
    settings_ = DefaultEditorSettings(editorFolder_, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // The file where it is written, else the other place: the user's copy when
    // the program's own could not be written last time, or the program's copy
    // until the user has one of their own.
    if (!ReadEditorSettingsFile(settingsPath_, settings_) && otherSettingsPath_ != settingsPath_)
        ReadEditorSettingsFile(otherSettingsPath_, settings_);
    menuFolder_ = settings_.MenuFolder;
    if (!menuFolder_.empty() && menuFolder_.back() != '\\') menuFolder_ += '\\';
    fastScaling_ = settings_.FastScaling;
    mainMenu.SetChecked(cmdHighQualityPhotoScaling, !fastScaling_);
    mainMenu.SetChecked(cmdShowTips, !settings_.TipsOff());
    ApplyPaletteStatesFromSettings();
}

void EditorWindow::SaveSettings() {
    settings_.MenuFolder = menuFolder_;
    for (int n = 1; n <= 5; ++n) settings_.PaletteStates[static_cast<size_t>(n - 1)] = palettes_[n - 1].State;
    settings_.FastScaling = fastScaling_;
    settings_.OnePaletteAtATime = mainMenu.Checked(cmdOnePaletteAtATime);
    if (WriteEditorSettingsFile(settingsPath_, settings_)) return;
    // The program's folder may have become read-only since start-up, or the file
    // there cannot be replaced: the user's folder takes it.
    const std::string userFolder = UserSettingsFolder();
    if (userFolder.empty()) return;
    const std::string user = userFolder + IniName();
    if (user == settingsPath_) return;
    fs::MakeFolder(userFolder);
    WriteEditorSettingsFile(user, settings_);
}
