// Opening topics of the editor's help file in the system's HTML help viewer.
#pragma once

#include <string>

constexpr const char* kHelpContents = "::html/tova6vxq.htm";

// Shows topic (such as "::html/tova6vxq.htm") of helpFile; a missing help file is
// reported to the user instead.
void OpenHelpTopic(const std::string& helpFile, const std::string& topic);
