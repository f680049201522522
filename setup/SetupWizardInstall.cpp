// The installation: folders, files, the Start menu group and its shortcuts, the
// desktop copies and the file type, each written into setup.log as it is made.
#include <windows.h>
#include <shlobj.h>

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "Application.h"
#include "InstallationRemoval.h"
#include "SetupWizard.h"
#include "SetupLog.h"
#include "SetupRules.h"
#include "SetupServices.h"
#include "SharedRoutines.h"

namespace {

// The date in the system's short date format and the time in its long format.
std::string Now() {
    char date[80] = {}, time[80] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, sizeof time);
    return std::string(date) + " " + time;
}

bool FolderExists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A copy that failed stops the installation: what was made so far is in the
// log, the file that failed is not (RunInstall reports why).
void CopyOrFail(const std::string& from, const std::string& to) {
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
        throw std::runtime_error("Unable to copy \"" + from + "\" to \"" + to + "\". " + SystemErrorText(GetLastError()));
}

bool Names(const std::vector<std::string>& paths, const std::string& path) {
    for (const std::string& p : paths)
        if (lstrcmpiA(p.c_str(), path.c_str()) == 0) return true;
    return false;
}

// What the log of an installation already in the folder says it made. Setup run
// again into that folder keeps these in its own log (where they still exist),
// so that the uninstall removes what either run made.
struct EarlierInstallation {
    std::vector<std::string> folders, files;
};

EarlierInstallation ReadEarlierLog(const std::string& log) {
    EarlierInstallation e;
    if (!FileExists(log)) return e;
    try {
        for (int n = 1;; ++n) {
            const std::string folder = ReadLogValue(log, "created folder (" + std::to_string(n) + "):");
            if (folder.empty()) break;
            e.folders.push_back(folder);
        }
        for (int n = 1;; ++n) {
            const std::string file = ReadLogValue(log, "created file (" + std::to_string(n) + "):");
            if (file.empty()) break;
            e.files.push_back(file);
        }
    } catch (const std::exception&) {
        // An unreadable log names nothing.
    }
    return e;
}

}  // namespace

void SetupWizard::RunInstall() {
    busy_ = true;
    cancelButton.SetEnabled(false);
    try {
        InstallSteps();
    } catch (const std::exception& e) {
        // What was done so far stays, and the log says what it was and why it
        // stopped.
        if (log_.IsOpen()) {
            try {
                log_.Write(e.what());
            } catch (const std::exception&) {
                // A log that cannot be written has nothing more to say.
            }
        }
        log_.Close();
        busy_ = false;
        cancelButton.SetEnabled(true);
        if (!silent_) ShowAppMessage(e.what(), mtError, mbOKOnly);
        return;
    }
    busy_ = false;
    cancelButton.SetEnabled(true);
}

bool SetupWizard::ReplaceEarlierInstallation(const std::string& folder) {
    switch (WhatToDoWith(earlier_, folder, setupFolder_)) {
        case PlanForEarlier::none:
        case PlanForEarlier::update:
            return true;
        case PlanForEarlier::setupInside: {
            // The wizard refused it on its folder page already.
            const std::string why = SetupInsideText(earlier_.folder.substr(0, earlier_.folder.size() - 1));
            log_.Write(why);
            if (!silent_) ShowAppMessage(why, mtError, mbOKOnly);
            return false;
        }
        case PlanForEarlier::remove:
            break;
    }
    // The wizard asked on leaving its folder page; a silent run does not ask.
    if (!silent_ && ComparablePath(removalConfirmed_) != ComparablePath(folder)) return true;
    log_.Write("Removing the earlier installation: " + earlier_.folder);
    InstallationRemoval removal;
    try {
        removal = RemoveInstallation(earlier_.folder, "", [](int, bool) { ui::Application::Get().ProcessMessages(); });
    } catch (const std::exception& e) {
        removal.unremoved.push_back(e.what());  // nothing was removed
    }
    earlier_ = {};
    std::string items;
    for (const std::string& line : removal.unremoved) {
        // A file type it never registered is nothing left behind.
        if (removal.typeFailed && !removal.registered && line == "Error removing file association") continue;
        log_.Write(line);
        items += (items.empty() ? "" : "\r\n") + line;
    }
    if (!silent_ && !items.empty())
        ShowAppMessage("Some items could not be removed, these items may be removed manually.\r\n\r\n" + items,
                       mtWarning, mbOKOnly);
    return true;
}

void SetupWizard::InstallSteps() {
    ui::Application& app = ui::Application::Get();
    auto progress = [&](int percent) {
        installProgress.SetPosition(percent);
        app.ProcessMessages();
    };
    const std::string logPath = setupFolder_ + "setup.log";
    // The folder in one form from here on, however it was typed (a doubled
    // backslash, "..", a short name, a trailing blank or dot): the uninstall
    // compares the logged paths with the folder it runs from.
    const std::string typed = CanonicalFolderOnDisk(installFolderBox.Text());
    // Read before the new log is made: setup may run from the installation folder.
    const EarlierInstallation earlier =
        HasDriveLetter(typed) ? ReadEarlierLog(typed + "setup.log") : EarlierInstallation{};
    log_.Create(logPath);
    log_.Write("Setup start: " + Now());
    const std::string desktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\";
    log_.Write("Desktop directory detected as: " + desktop);
    installFolder_ = typed;
    log_.Write("Installation Path: " + installFolder_);
    // A drive's root is no installation folder: its uninstall could remove nothing.
    if (!HasDriveLetter(installFolder_) || installFolder_.size() <= 3) {
        if (!silent_) ShowAppMessage("Invalid installation path entered.", mtError, mbOKOnly);
        log_.Write("Invalid installation path entered.");
        log_.Close();
        return;
    }
    // The wizard checked the folder on its first page; a silent run checks it here.
    const SetupMessage check = CheckInstallPath(installFolderBox.Text());
    if (silent_ && !check.text.empty()) {
        log_.Write(check.text);
        log_.Close();
        return;
    }
    // Checked again here: a silent run has no folder page, and the folder may
    // have been made since the page was left.
    const std::string refusal = RefusalOfExistingFolder(installFolder_);
    if (!refusal.empty()) {
        if (!silent_) ShowAppMessage(refusal, mtError, mbOKOnly);
        log_.Write(refusal);
        log_.Close();
        return;
    }
    if (!ReplaceEarlierInstallation(installFolder_)) {
        log_.Close();
        return;
    }

    progress(5);
    std::vector<std::string> logged;
    for (const std::string& folder : FoldersOnTheWay(installFolder_)) {
        if (FolderExists(folder)) {
            if (Names(earlier.folders, folder)) {
                log_.LogCreatedFolder(folder);
                logged.push_back(folder);
            }
            continue;
        }
        if (!CreateProtectedFolder(folder))
            throw std::runtime_error("Unable to create the folder \"" + folder + "\". " + SystemErrorText(GetLastError()));
        log_.LogCreatedFolder(folder);
    }

    progress(20);
    for (const char* name : InstalledFiles()) {
        CopyOrFail(setupFolder_ + name, installFolder_ + name);
        log_.LogCreatedFile(installFolder_ + name);
        logged.push_back(installFolder_ + name);
    }

    progress(40);
    const std::string group = groupNameBox.Text();
    const std::string groupFolder = SpecialFolder(CSIDL_PROGRAMS) + "\\" + group + "\\";
    log_.LogCreatedFolder(groupFolder);
    CreateGroupFolder(group);
    logged.push_back(groupFolder);
    for (const std::string& folder : earlier.folders)
        if (!Names(logged, folder) && FolderExists(folder)) log_.LogCreatedFolder(folder);

    progress(60);
    for (size_t i = 0; i < ShortcutRows().size(); ++i) {
        const ShortcutRow& row = ShortcutRows()[i];
        const std::string link = groupFolder + row.Caption + ".lnk";
        CreateShortcut(installFolder_ + row.Target, link, row.Caption, row.Arguments);
        if (FileExists(link)) {
            log_.LogCreatedFile(link);
            logged.push_back(link);
            if (desktopShortcutBoxes[i].Checked()) {
                const std::string copy = desktop + row.Caption + ".lnk";
                CopyOrFail(link, copy);
                log_.LogCreatedFile(copy);
                logged.push_back(copy);
            }
        }
        progress(65 + 5 * static_cast<int>(i + 1));
    }
    for (const std::string& file : earlier.files)
        if (!Names(logged, file) && FileExists(file)) log_.LogCreatedFile(file);

    if (fileTypeBox.Checked()) {
        RegisterFileType(".mng", installFolder_ + "Halvane Menu Editor.exe", "Halvane Menu");
        log_.Write("Created association: .mng");
    }

    RecordInstallation(installFolder_, group);

    progress(100);
    log_.Write("Setup End: " + Now());
    log_.Close();
    // Without its log beside it the installation could not be removed.
    CopyOrFail(logPath, installFolder_ + "setup.log");
    samplePath_ = installFolder_ + "Sample Menu.exe";
    succeeded_ = true;

    StagePanel(installing).Show(false);
    ShowStage(finished);
    cancelButton.SetText("&Close");
    launchSampleButton.SetFocus();
}
