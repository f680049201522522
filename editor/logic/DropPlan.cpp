#include "DropPlan.h"

#include <cctype>

namespace {

std::string LowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool Opens(const std::string& path) {
    const std::string ext = LowerExtension(path);
    return ext == "mng" || ext == "hlvsty";
}

bool IsPicture(const std::string& path) {
    const std::string ext = LowerExtension(path);
    return ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "bmp";
}

}  // namespace

DropPlan PlanDrop(const std::vector<std::string>& files, bool onButton) {
    DropPlan plan;
    if (files.empty()) return plan;
    for (const std::string& f : files)
        if (Opens(f)) {
            plan.Action = DropAction::OpenFile;
            plan.Files = {f};
            return plan;
        }
    bool pictures = true;
    for (const std::string& f : files) pictures = pictures && IsPicture(f);
    if (pictures) {
        plan.Action = DropAction::SetPhoto;
        plan.Files = {files.front()};
        return plan;
    }
    plan.Action = onButton ? DropAction::SetCommand : DropAction::AddButtons;
    plan.Files = onButton ? std::vector<std::string>{files.front()} : files;
    return plan;
}

std::string CaptionForDroppedFile(const std::string& path) {
    std::string name = path;
    while (name.size() > 1 && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    const size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
}
