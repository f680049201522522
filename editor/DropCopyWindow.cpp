/*
 * Copies dropped files and folders into a folder on a worker thread, while the window shows
 * progress and offers Cancel. Start builds a Work and starts Work::Run, which first sizes the
 * whole drop and then copies each item through CopyIn and CopyOneFile. The thread shares only the
 * atomics and the mutex-guarded current text with the window, and reports by posting
 * kProgressMessage (at most one waiting) and finally kEndedMessage. Ended joins the thread, takes
 * the Work and hands its results to onEnded. Cancel sets a flag that the thread checks between
 * items, between files and before each megabyte.
 */
#include "DropCopyWindow.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "DiscWalk.h"
#include "EditorIds.h"
#include "FileSys.h"
#include "WizardLogic.h"

namespace stdfs = std::filesystem;

namespace {

// The copy works on wide paths: a folder's walk hands its names as the system
// gives them, and nothing is lost on the way to the system's calls.
std::wstring Wide(const std::string& ansi) {
    // The first call measures and the second converts; an empty string gives n = 0 and an empty
    // result.
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), w.data(), n);
    return w;
}

// For the window's text only.
std::string Shown(const std::wstring& w) {
    // Same two-pass measure-then-convert as Wide.
    const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// 0 when the attributes cannot be read, so a missing file counts as empty in the total and in
// SameFileContents. Example: high 1, low 5 gives 4294967301.
uint64_t FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// At the end of CopyIn, Cancelled becomes CopyOutcome::NotCopied and Failed becomes
// CopyOutcome::Failed.
enum class Step { Done, Cancelled, Failed };

}  // namespace

// b is opened only when a opens, and different sizes stop the comparison before any read. Two
// 20000-byte files are compared as a 16384-byte block and then a 3616-byte block; that short read
// ends the loop. Two empty files count as the same.
bool SameFileContents(const std::string& a, const std::string& b) {
    std::FILE* fa = fs::OpenRead(a);
    std::FILE* fb = fa ? fs::OpenRead(b) : nullptr;
    bool same = fa && fb && FileSize(Wide(a)) == FileSize(Wide(b));
    char ba[16384], bb[16384];
    while (same) {
        const size_t na = std::fread(ba, 1, sizeof ba, fa), nb = std::fread(bb, 1, sizeof bb, fb);
        same = na == nb && std::equal(ba, ba + na, bb);
        if (na < sizeof ba) break;
    }
    if (fa) std::fclose(fa);
    if (fb) std::fclose(fb);
    return same;
}

// What the copying thread and the window share. The thread owns items and
// results until it posts its end.
struct DropCopyWindow::Work {
    HWND window = nullptr;
    std::vector<CopyItem> items;
    std::string folder;  // ends with a backslash
    std::vector<CopyResult> results;
    std::atomic<bool> cancel{false};
    // True while a progress message waits in the queue: Post sets it and ShowProgress clears it.
    std::atomic<bool> progressPosted{false};
    // Read by the window without the mutex; total stays 0 until the sizing pass ends, so the bar
    // shows 0 until then.
    std::atomic<uint64_t> done{0}, total{0};
    // Reused for every file of one drop.
    std::vector<char> buffer;
    std::mutex mutex;
    std::string current;  // what is being copied, as the window shows it

    void Run();
    CopyResult CopyIn(const CopyItem& item, const DiscWalk& walk);
    Step CopyOneFile(const std::wstring& from, const std::wstring& to, const std::string& shown, std::string& error);
    void SetCurrent(const std::string& text) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            current = text;
        }
        Post();
    }
    // exchange returns the old value, so only the first Post after ShowProgress cleared the flag
    // sends a message; later ones are dropped until the window has read.
    void Post() {
        if (!progressPosted.exchange(true)) PostMessageA(window, kProgressMessage, 0, 0);
    }
};

void DropCopyWindow::Work::Run() {
    try {
        SetCurrent("Looking at what to copy...");
        // The folders are walked first, so that the bar follows the bytes of the
        // whole drop.
        std::vector<DiscWalk> walks(items.size());
        uint64_t bytes = 0;
        // A Cancel during sizing skips all copying; results were sized in Start, so every entry
        // stays NotCopied.
        for (size_t i = 0; i < items.size() && !cancel; ++i) {
            if (!items[i].Folder) {
                bytes += FileSize(Wide(items[i].From));
                continue;
            }
            // For a file, walks[i] stays empty and CopyIn never reads it.
            walks[i] = WalkDisc(RealDiscFileSystem(), stdfs::path(Wide(items[i].From)));
            for (const DiscItem& d : walks[i].items) bytes += d.size;
        }
        total = bytes;
        for (size_t i = 0; i < items.size() && !cancel; ++i) results[i] = CopyIn(items[i], walks[i]);
    } catch (const std::exception&) {
        // What was not copied by now stays NotCopied, as after a Cancel.
    }
    // Posted after the try block whether the copy finished, was cancelled or threw a
    // std::exception.
    PostMessageA(window, kEndedMessage, 0, 0);
}

CopyResult DropCopyWindow::Work::CopyIn(const CopyItem& item, const DiscWalk& walk) {
    CopyResult result;
    std::string from = item.From;
    while (from.size() > 3 && from.back() == '\\') from.pop_back();
    std::string name = FileNamePart(from);
    // An identical file already there counts as Copied under its own name, and its size is added
    // to done so that the bar still reaches its total.
    if (!item.Folder && fs::FileExists(folder + name) && SameFileContents(from, folder + name)) {
        done += FileSize(Wide(from));
        result.Outcome = CopyOutcome::Copied;
        result.Name = name;
        return result;
    }
    // The name counts as taken when a file or a folder of that name exists.
    name = FreeName(name, [&](const std::string& n) { return fs::FileExists(folder + n) || fs::FolderExists(folder + n); });
    const std::wstring target = Wide(folder + name);
    Step step = Step::Done;
    if (!item.Folder) {
        step = CopyOneFile(Wide(from), target, name, result.Error);
    } else {
        // A folder that cannot be read whole is not copied: its button uses it
        // where it is, and the user hears why, rather than get a copy that
        // quietly lacks files.
        for (const DiscLeftOut& left : walk.leftOut)
            if (left.kind == DiscLeftOutKind::Unreadable) {
                result.Outcome = CopyOutcome::Failed;
                // When relative is empty, the dropped folder itself could not be read, so only its
                // name is given.
                result.Error = (left.relative.empty() ? name : name + "\\" + Shown(left.relative.wstring())) + ": " +
                               DiscLeftOutReason(left);
                return result;
            }
        // When the top folder cannot be made, the loop below never runs and step is already
        // Failed.
        if (!CreateDirectoryW(target.c_str(), nullptr)) {
            step = Step::Failed;
            result.Error = name + ": " + fs::LastErrorText();
        }
        // Stops at the first step that is not Done. A folder in walk.items must come before what
        // it holds, because its files are created under it.
        for (size_t k = 0; k < walk.items.size() && step == Step::Done; ++k) {
            const DiscItem& d = walk.items[k];
            const std::wstring to = target + L"\\" + d.relative.wstring();
            if (!d.folder) {
                step = CopyOneFile(d.path.wstring(), to, name + "\\" + Shown(d.relative.wstring()), result.Error);
            } else if (!CreateDirectoryW(to.c_str(), nullptr)) {
                step = Step::Failed;
                result.Error = name + "\\" + Shown(d.relative.wstring()) + ": " + fs::LastErrorText();
            }
        }
        // The error_code keeps remove_all from throwing; removing the part already made keeps a
        // Failed or NotCopied folder out of the menu folder.
        if (step != Step::Done) {
            std::error_code ignored;
            stdfs::remove_all(stdfs::path(target), ignored);
        }
    }
    result.Outcome = step == Step::Done ? CopyOutcome::Copied : step == Step::Failed ? CopyOutcome::Failed
                                                                                    : CopyOutcome::NotCopied;
    if (step == Step::Done) result.Name = name;
    return result;
}

// A megabyte at a time, so that the bar moves and Cancel stops within a large
// file. CopyFileExW would do the same on Windows, but Wine, where the editor is
// tested, never calls its progress routine nor looks at its cancel flag.
Step DropCopyWindow::Work::CopyOneFile(const std::wstring& from, const std::wstring& to, const std::string& shown,
                                       std::string& error) {
    // Checked before anything is opened, so a Cancel between files leaves no empty target.
    if (cancel) return Step::Cancelled;
    SetCurrent(shown);
    auto failed = [&] {
        error = shown + ": " + fs::LastErrorText();
        return Step::Failed;
    };
    // Sharing read and write lets a source that another program has open still be read.
    HANDLE in = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) return failed();
    // CREATE_NEW fails when the target exists, so an existing file is never overwritten.
    HANDLE out = CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        const Step step = failed();
        CloseHandle(in);
        return step;
    }
    // Only the first file of a drop allocates; later calls keep the same megabyte.
    buffer.resize(1 << 20);
    Step step = Step::Done;
    for (;;) {
        if (cancel) {
            step = Step::Cancelled;
            break;
        }
        DWORD got = 0, put = 0;
        if (!ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            step = failed();
            break;
        }
        // A successful read of 0 bytes is the end of the file.
        if (got == 0) break;
        // A short write counts as a failure too.
        if (!WriteFile(out, buffer.data(), got, &put, nullptr) || put != got) {
            step = failed();
            break;
        }
        // Counts bytes written; the Post may be dropped when a progress message already waits.
        done += got;
        Post();
    }
    FILETIME created{}, accessed{}, written{};
    // Times are copied only for a whole copy, before the handles close.
    if (step == Step::Done && GetFileTime(in, &created, &accessed, &written))
        SetFileTime(out, &created, &accessed, &written);
    CloseHandle(in);
    CloseHandle(out);
    if (step != Step::Done) {
        // A half-written file is deleted on Cancel or failure; for a folder, remove_all in CopyIn
        // then clears the rest.
        DeleteFileW(to.c_str());
        return step;
    }
    // Hidden and system files stay so; read-only means nothing on a disc and
    // would only stand in the way of removing a folder copied in part.
    const DWORD attributes = GetFileAttributesW(from.c_str());
    // Only the hidden, system and archive bits are set, so read-only is dropped; a file with
    // neither hidden nor system keeps its default attributes.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
        SetFileAttributesW(to.c_str(), attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
    return step;
}

DropCopyWindow::DropCopyWindow() = default;

// The thread checks cancel before each megabyte, so the join waits at most for the current chunk.
DropCopyWindow::~DropCopyWindow() {
    if (!work_) return;
    work_->cancel = true;
    if (thread_.joinable()) thread_.join();
}

bool DropCopyWindow::Start(HWND owner, std::vector<CopyItem> items, const std::string& folder) {
    // Only one copy at a time; Running stays true until Ended takes work_.
    if (work_) return false;
    // The window and its controls are built once, and later Starts reuse them.
    if (!hwnd_) {
        if (!Create("Copying into the Menu Folder", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                    WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, owner))
            return false;
        SetBackColor(GetSysColor(COLOR_BTNFACE));
        SetClientSize(380, 118);
        intoText.Create(hwnd_, "", 12, 12, 356, 16, editor_ids::dropCopyInto, SS_PATHELLIPSIS);
        fileText.Create(hwnd_, "", 12, 34, 356, 16, editor_ids::dropCopyFile, SS_PATHELLIPSIS);
        progressBar.Create(hwnd_, 12, 58, 356, 18, editor_ids::dropCopyProgress);
        cancelButton.Create(hwnd_, "&Cancel", 288, 86, 80, 24, editor_ids::dropCopyCancel);
        cancelButton.onClick = [this] { Cancel(); };
        // Closing the window cancels the copy instead of closing it.
        onClose = [this] { Cancel(); };
    }
    auto work = std::make_unique<Work>();
    work->window = hwnd_;
    work->folder = WithBackslash(folder);
    // Sized before the thread starts; each entry defaults to NotCopied, which is what a cancelled
    // or thrown-out item keeps.
    work->results.resize(items.size());
    work->items = std::move(items);
    std::string shownFolder = work->folder;
    // The trailing backslash is dropped for display, except for a root such as "C:\".
    if (shownFolder.size() > 3) shownFolder.pop_back();
    intoText.SetText("Copying into " + shownFolder);
    fileText.SetText("");
    progressBar.SetPosition(0);
    cancelButton.SetEnabled(true);
    // The thread gets a raw pointer; work_ keeps ownership, and Ended and the destructor join
    // before the Work can go.
    Work* w = work.get();
    thread_ = std::thread([w] { w->Run(); });
    work_ = std::move(work);
    CenterOn(owner);
    ShowWindow(hwnd_, SW_SHOW);
    return true;
}

void DropCopyWindow::Cancel() {
    // A second Cancel, or one with no copy running, does nothing.
    if (!work_ || work_->cancel) return;
    work_->cancel = true;
    cancelButton.SetEnabled(false);
    fileText.SetText("Cancelling...");
}

bool DropCopyWindow::Cancelling() const { return work_ && work_->cancel; }

LRESULT DropCopyWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case kProgressMessage: ShowProgress(); return 0;
    case kEndedMessage: Ended(); return 0;
    case WM_COMMAND:
        // Escape, from the dialog manager.
        if (LOWORD(wp) == IDCANCEL && !lp) {
            Cancel();
            return 0;
        }
        break;
    default: break;
    }
    return ui::Form::HandleMessage(msg, wp, lp);
}

void DropCopyWindow::ShowProgress() {
    if (!work_) return;
    Work& w = *work_;
    // Cleared before reading, so a Post made during this read queues a fresh message.
    w.progressPosted = false;
    // While cancelling, the text stays "Cancelling...".
    if (w.cancel) return;
    std::string current;
    {
        const std::lock_guard<std::mutex> lock(w.mutex);
        current = w.current;
    }
    fileText.SetText(current);
    const uint64_t total = w.total, done = w.done;
    // Percent of bytes, with done clamped to total: 3 MiB done of 12 MiB gives 25; a total of 0
    // gives 0.
    progressBar.SetPosition(total ? static_cast<int>(std::min<uint64_t>(done, total) * 100 / total) : 0);
}

void DropCopyWindow::Ended() {
    if (!work_) return;
    // The end message is the thread's last act, so this join returns almost at once.
    if (thread_.joinable()) thread_.join();
    // work_ is emptied before onEnded, so the handler sees Running() false and may Start again;
    // the results live in ended until the call returns.
    const std::unique_ptr<Work> ended = std::move(work_);
    ShowWindow(hwnd_, SW_HIDE);
    if (onEnded) onEnded(ended->results, ended->cancel);
}
