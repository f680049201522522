// Files dragged onto a window from Explorer, or from any program that drags
// files, through the system's drag and drop.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <functional>
#include <string>
#include <vector>

class FileDrop {
public:
    FileDrop() = default;
    ~FileDrop();
    FileDrop(const FileDrop&) = delete;
    FileDrop& operator=(const FileDrop&) = delete;

    // Takes drops on window and its child windows. Needs OLE on this thread.
    bool Register(HWND window);
    void Revoke();

    // Whether files may be dropped at this screen point now (the pointer then
    // shows a copy); files go to onDrop with the point where they were let go.
    std::function<bool(POINT)> onAccepts;
    std::function<void(const std::vector<std::string>& files, POINT)> onDrop;

    // The program that dragged waits until the drop returns, so what the files do
    // (questions, a copy, a render) happens afterwards: the drop posts this
    // message to the window, whose handler calls Deliver.
    static constexpr UINT kDroppedMessage = WM_APP + 0x1002;
    void Deliver();

private:
    class Target;
    Target* target_ = nullptr;
    HWND window_ = nullptr;
    std::vector<std::string> dropped_;
    POINT droppedAt_{};
};
