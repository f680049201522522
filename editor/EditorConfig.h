// Addresses the editor opens in the browser.
#pragma once

#include "HalvaneWeb.h"

namespace editor_config {
constexpr const char* kProductPage = HALVANE_WEB_ADDRESS;
constexpr const char* kFeedbackPage = HALVANE_WEB_ADDRESS "feedback";
constexpr const char* kTroubleshooterPage = HALVANE_WEB_ADDRESS "support";
// The example under the Internet address prompt of the command wizard.
constexpr const char* kExamplePage = HALVANE_WEB_ADDRESS "products/index.htm";
}  // namespace editor_config
