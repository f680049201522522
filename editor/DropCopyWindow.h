// Files and folders dropped on the editor from outside the menu folder, copied
// into it on a thread of their own behind a small window with a progress bar,
// the file being copied, and Cancel. The editor's window goes on answering
// while the copy runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Form.h"
#include "ListControls.h"
#include "StdControls.h"

// One dropped file or folder to copy (the path as dropped).
struct CopyItem {
    std::string From;
    bool Folder = false;
};

enum class CopyOutcome {
    NotCopied,  // Cancel came first
    Copied,     // in the menu folder under Name, whole
    Failed,     // nothing of it is left in the menu folder; Error says why
};

struct CopyResult {
    CopyOutcome Outcome = CopyOutcome::NotCopied;
    std::string Name;  // in the menu folder
    std::string Error;
};

class DropCopyWindow : public ui::Form {
public:
    DropCopyWindow();
    // Cancels a copy still running and waits for its thread.
    ~DropCopyWindow() override;

    // Starts copying items into folder and shows the window over owner; false
    // when a copy runs already (one at a time) or the window could not be made.
    // An item goes in under its own name; a file of that name already there is
    // used when it holds the same bytes, and another is never replaced: the
    // copy takes a free name ("name (2).ext").
    bool Start(HWND owner, std::vector<CopyItem> items, const std::string& folder);
    bool Running() const { return work_ != nullptr; }
    bool Cancelling() const;
    // Stops between files and within a large one; what was half copied goes.
    void Cancel();

    // On the window's thread once the copying thread has ended and the window
    // has hidden: what became of each item, in the order given.
    std::function<void(const std::vector<CopyResult>& results, bool cancelled)> onEnded;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    struct Work;
    void ShowProgress();
    void Ended();

    // Posted by the copying thread to this window: its progress (at most one
    // waits in the queue at a time) and its end.
    static constexpr UINT kProgressMessage = WM_APP + 0x1010;
    static constexpr UINT kEndedMessage = WM_APP + 0x1011;

    std::unique_ptr<Work> work_;
    std::thread thread_;
    ui::StaticText intoText, fileText;
    ui::ProgressBar progressBar;
    ui::PushButton cancelButton;
};

// Whether two files hold the same bytes.
bool SameFileContents(const std::string& a, const std::string& b);
