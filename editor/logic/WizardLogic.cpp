#include "WizardLogic.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == tail;
}

std::string WithoutLastFour(const std::string& s) { return s.size() >= 4 ? s.substr(0, s.size() - 4) : std::string(); }

}  // namespace

std::string WizardCommand(int action, const WizardTexts& t) {
    switch (action) {
    case kOpenDocument:
    case kStartApplication: return t.Target;
    case kOpenFolder: return !t.Target.empty() && t.Target.back() == '\\' ? t.Target : t.Target + "\\";
    case kInternetSite: return t.Address;
    case kSubMenu: return EndsWithNoCase(t.Target, ".mng") ? t.Target : t.Target + ".mng";
    case kShowMessage: {
        // Menu texts break lines with the pilcrow.
        std::string out = "$";
        for (char c : t.Message) {
            if (c == '\r') out += '\xB6';
            else if (c != '\n') out += c;
        }
        return out;
    }
    case kNoActionSound: return "*";
    case kSendEmail: return t.Subject.empty() ? "mailto:" + t.Address : "mailto:" + t.Address + "?Subject=" + t.Subject;
    default: return std::string();
    }
}

int WizardStep(int action, int step, bool forward) {
    step += forward ? 1 : -1;
    if ((action == kNoActionSound || action == kNoAction) && step == 2) step = forward ? 3 : 1;
    if (action == kSubMenu && step == 1) step = forward ? 2 : 0;
    return std::max(0, step);
}

std::string WithoutDrive(const std::string& path) { return path.size() >= 2 ? path.substr(2) : std::string(); }

std::string WithExeExtension(const std::string& text) { return EndsWithNoCase(text, ".exe") ? text : text + ".exe"; }

std::string AfterBrowse(const std::string& text) {
    std::string out = WithExeExtension(text);
    for (size_t p; (p = out.find(".mng")) != std::string::npos;) out.erase(p, 4);
    return out;
}

std::string FileNamePart(const std::string& path) {
    const size_t p = path.find_last_of("\\:");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string FolderPart(const std::string& path) {
    const size_t p = path.find_last_of("\\:");
    if (p == std::string::npos) return std::string();
    return WithBackslash(path.substr(0, p + 1));
}

std::string WithBackslash(const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

bool NameLongerThanEightThree(const std::string& fileName) { return fileName.size() > 12; }

std::vector<std::string> MenuChoices(const std::vector<std::string>& folderFiles, const std::string& documentFileName) {
    std::vector<std::string> out;
    if (folderFiles.empty()) return out;
    const std::string def = WithoutLastFour(documentFileName != "New Menu" ? documentFileName : folderFiles.front());
    const std::string first = WithoutLastFour(folderFiles.front());
    out.push_back(def);
    for (size_t i = 1; i < folderFiles.size(); ++i) {
        const std::string name = WithoutLastFour(folderFiles[i]);
        out.push_back(name == def ? first : name);
    }
    return out;
}

std::vector<std::string> PackageOrder(const std::vector<std::string>& ticked, const std::string& defaultCaption) {
    std::vector<std::string> files;
    for (const std::string& t : ticked) files.push_back(t + ".mng");
    const std::string def = defaultCaption + ".mng";
    auto it = std::find(files.begin(), files.end(), def);
    if (!files.empty() && files.front() != def && it != files.end()) std::iter_swap(files.begin(), it);
    return files;
}
