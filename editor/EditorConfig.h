// Addresses the editor opens in the browser.
#pragma once

namespace editor_config {
constexpr const char* kProductPage = "https://www.halvane.example/";
constexpr const char* kFeedbackPage = "https://www.halvane.example/feedback";
constexpr const char* kTroubleshooterPage = "https://www.halvane.example/support";
// The example under the Internet address prompt of the command wizard.
constexpr const char* kExamplePage = "https://www.halvane.example/products/index.htm";
}  // namespace editor_config
