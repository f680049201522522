// Files dragged onto the editor as Explorer drags them: the shell's own data
// object for the files, carried by the system's drag and drop loop while the
// mouse moves from a corner of the screen to the editor and lets go.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "BmpFile.h"
#include "EditorDriver.h"
#include "FileSys.h"
#include "MenuDocument.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

class DragSource final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // The button's state as the drag loop reports it lags behind input sent from
    // another thread here, so the hand says itself when it has let go.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return released ? DRAGDROP_S_DROP : S_OK;
    }
    std::atomic<bool> released{false};
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// The shell's data object for files of one folder, as Explorer hands it to a drag.
IDataObject* ShellDataObject(const std::vector<std::string>& paths) {
    std::vector<PIDLIST_ABSOLUTE> absolute;
    std::vector<PCUITEMID_CHILD> children;
    IShellFolder* parent = nullptr;
    for (const std::string& p : paths) {
        std::wstring w(p.begin(), p.end());
        PIDLIST_ABSOLUTE id = nullptr;
        if (FAILED(SHParseDisplayName(w.c_str(), nullptr, &id, 0, nullptr))) break;
        absolute.push_back(id);
        PCUITEMID_CHILD child = nullptr;
        IShellFolder* folder = nullptr;
        if (FAILED(SHBindToParent(id, IID_IShellFolder, reinterpret_cast<void**>(&folder), &child))) break;
        children.push_back(child);
        if (parent) folder->Release();
        else parent = folder;
    }
    IDataObject* data = nullptr;
    if (parent && children.size() == paths.size())
        parent->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(), IID_IDataObject, nullptr,
                              reinterpret_cast<void**>(&data));
    if (parent) parent->Release();
    for (PIDLIST_ABSOLUTE id : absolute) CoTaskMemFree(id);
    return data;
}

// Drags the files with the left button from the top left of the screen to the
// point and lets go there; the effect the target chose (DROPEFFECT_NONE when it
// refused them).
DWORD DragFilesTo(const std::vector<std::string>& paths, POINT to) {
    IDataObject* data = ShellDataObject(paths);
    EXPECT_TRUE(data) << "no data object for the files";
    if (!data) return DROPEFFECT_NONE;
    pd::MoveMouse(5, 5);
    pd::MouseButton(true);
    DragSource source;
    // The drag loop holds this thread; the hand moves on another.
    std::thread hand([to, &source] {
        Sleep(300);
        for (int step = 1; step <= 10; ++step) {
            pd::MoveMouse(5 + (to.x - 5) * step / 10, 5 + (to.y - 5) * step / 10);
            Sleep(60);
        }
        Sleep(300);
        pd::MouseButton(false);
        source.released = true;
    });
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
    hand.join();
    data->Release();
    return effect;
}

struct OleForTheTest {
    OleForTheTest() { OleInitialize(nullptr); }
    ~OleForTheTest() { OleUninitialize(); }
};

const char* const kCopyWindow = "Copying into the Menu Folder";

// A file of size bytes that takes no room on the disk (the system reads zeros),
// yet takes its full time to copy.
bool WriteSparseFile(const std::string& path, int64_t size) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER end{};
    end.QuadPart = size;
    const bool ok = SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    return ok;
}

int64_t FileSizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The copy's window once its bar has moved (the copy is under way), asked with
// a time limit: a window that does not answer fails the wait.
HWND CopyUnderWay(const EditorProcess& e) {
    HWND window = nullptr;
    pd::WaitUntil(
        [&] {
            window = e.FindWindowTitled(kCopyWindow);
            DWORD_PTR position = 0;
            return window &&
                   SendMessageTimeoutA(GetDlgItem(window, dropCopyProgress), PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 2000,
                                       &position) &&
                   position > 0;
        },
        30000);
    return window;
}

// Waits until the copy's window has gone and the buttons it brings are made.
bool CopyEnded(const EditorProcess& e, int ms = 120000) {
    return pd::WaitUntil([&] { return !e.FindWindowTitled(kCopyWindow); }, ms) && e.Sync();
}

}  // namespace

// Documents dropped on the preview become buttons named after them, their
// commands from the root of the disc; a file from outside the menu folder is
// copied in when the user agrees; a file dropped on a button becomes its
// command; a picture becomes the photo; a menu dropped anywhere opens (after
// the save question). Opening and saving put the menu among Windows' recent
// documents.
TEST(EditorDrop, FilesFromExplorer) {
    FILETIME began{};
    GetSystemTimeAsFileTime(&began);
    OleForTheTest ole;
    testutil::TempDir elsewhere;
    QuietEditor q;
    EditorProcess& e = q.e;
    ASSERT_TRUE(fs::MakeFolder(q.dir.Path("docs")));
    pd::WriteText(q.dir.Path("docs\\Guide.pdf"), "%PDF");
    pd::WriteText(q.dir.Path("docs\\Read Me.txt"), "read me");
    pd::WriteText(q.dir.Path("notes.txt"), "notes");
    pd::WriteText(elsewhere.Path("price list.txt"), "prices");
    const MenuDocument first = q.Saved("menu.mng");  // the menu folder is the editor's folder
    ASSERT_EQ(first.Buttons.size(), 1u);

    RECT preview{};
    GetWindowRect(e.Control(previewArea), &preview);
    const POINT empty{preview.right - 60, preview.bottom - 60};
    EXPECT_NE(DragFilesTo({q.dir.Path("docs\\Guide.pdf"), q.dir.Path("docs\\Read Me.txt")}, empty),
              static_cast<DWORD>(DROPEFFECT_NONE));
    ASSERT_TRUE(e.Sync());
    MenuDocument d = q.Saved("menu.mng");
    ASSERT_EQ(d.Buttons.size(), 3u);
    EXPECT_EQ(d.Buttons[1].Caption, "Guide");
    EXPECT_EQ(d.Buttons[1].Command, "\\docs\\Guide.pdf");
    EXPECT_EQ(d.Buttons[2].Caption, "Read Me");
    EXPECT_EQ(d.Buttons[2].Command, "\\docs\\Read Me.txt");

    // From outside the menu folder: one question names them all, and Yes copies
    // them all in. A name taken by another file in the menu folder gives the copy
    // a free one; a file there with the same bytes is used as it is.
    pd::WriteText(elsewhere.Path("notes.txt"), "other notes");
    pd::WriteText(elsewhere.Path("order form.txt"), "order");
    pd::WriteText(q.dir.Path("order form.txt"), "order");
    const std::vector<std::string> outside = {elsewhere.Path("price list.txt"), elsewhere.Path("notes.txt"),
                                              elsewhere.Path("order form.txt")};
    DragFilesTo(outside, empty);
    ASSERT_TRUE(e.WaitForDialog(""));
    pd::SaveScreen("drop-copy-question.bmp");  // for a person to look at
    const std::string question = e.Answer(IDYES);
    EXPECT_EQ(question.rfind("These 3 files are not in the menu's folder, so they will not be on the disc", 0), 0u)
        << question;
    for (const std::string& path : outside) EXPECT_NE(question.find(path), std::string::npos) << question;
    ASSERT_TRUE(e.Sync());
    ASSERT_TRUE(CopyEnded(e));
    EXPECT_FALSE(e.FindDialog("")) << "one question for the whole drop, and no word after a copy that went well";
    d = q.Saved("menu.mng");
    ASSERT_EQ(d.Buttons.size(), 6u);
    EXPECT_EQ(d.Buttons[3].Caption, "price list");
    EXPECT_EQ(d.Buttons[3].Command, "\\price list.txt");
    EXPECT_EQ(d.Buttons[4].Caption, "notes");
    EXPECT_EQ(d.Buttons[4].Command, "\\notes (2).txt");
    EXPECT_EQ(d.Buttons[5].Command, "\\order form.txt");
    EXPECT_EQ(pd::ReadText(q.dir.Path("price list.txt")), "prices");
    EXPECT_EQ(pd::ReadText(q.dir.Path("notes (2).txt")), "other notes");
    EXPECT_EQ(pd::ReadText(q.dir.Path("notes.txt")), "notes");
    EXPECT_FALSE(fs::FileExists(q.dir.Path("order form (2).txt")));

    // On a button: its command, no new button.
    DragFilesTo({q.dir.Path("notes.txt")}, ButtonOnScreen(e, d, 2));
    ASSERT_TRUE(e.Sync());
    d = q.Saved("menu.mng");
    ASSERT_EQ(d.Buttons.size(), 6u);
    EXPECT_EQ(d.Buttons[1].Command, "\\notes.txt");
    EXPECT_EQ(d.Buttons[1].Caption, "Guide");

    // A picture: the photo, in the photo style.
    ASSERT_TRUE(SaveBmpFile(q.dir.Path("beach.bmp"), PixelImage(160, 120, 0x00336699)));
    DragFilesTo({q.dir.Path("beach.bmp")}, empty);
    ASSERT_TRUE(e.Sync());
    EXPECT_TRUE(pd::WaitUntil([&] { return e.ComboIndex(styleList) == 10; }, 10000)) << "My Photo Sharp";
    d = q.Saved("menu.mng");
    EXPECT_EQ(d.PhotoPath, "beach.bmp") << "beside the menu";

    // A menu: opened, after the question about the unsaved changes.
    WriteMenu(elsewhere.Path("other.mng"), "Other Menu", 2);
    e.SetText(titleBox, "Unsaved");
    ASSERT_TRUE(e.Sync());
    pd::WriteText(elsewhere.Path("about.txt"), "about");
    DragFilesTo({elsewhere.Path("about.txt"), elsewhere.Path("other.mng")}, empty);
    EXPECT_EQ(e.Answer(IDNO).rfind("Do you want to save the changes", 0), 0u);
    EXPECT_TRUE(pd::WaitUntil([&] { return e.Text(titleBox) == "Other Menu"; }, 10000));

    // Both menus, saved and opened, are among the recent documents.
    char recent[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_RECENT, nullptr, 0, recent)));
    // The shell numbers a link whose name an earlier document of the same name
    // had ("menu.mng (2).lnk"): a link of that name written since the test began.
    auto linkedSince = [&](const std::string& mask) {
        WIN32_FIND_DATAA found{};
        HANDLE h = FindFirstFileA((std::string(recent) + "\\" + mask).c_str(), &found);
        bool recentLink = false;
        for (bool more = h != INVALID_HANDLE_VALUE; more && !recentLink; more = FindNextFileA(h, &found) != FALSE)
            recentLink = CompareFileTime(&found.ftLastWriteTime, &began) >= 0;
        if (h != INVALID_HANDLE_VALUE) FindClose(h);
        return recentLink;
    };
    for (const char* link : {"menu.mng*.lnk", "other.mng*.lnk"})
        EXPECT_TRUE(pd::WaitUntil([&] { return linkedSince(link); }, 5000)) << link;
    // Closed at once, while the opened menu may still be drawn: nothing to ask.
    ASSERT_TRUE(e.Close());

    // The next editor lists both under File > Recent Menus, the last opened
    // first; a menu deleted since leaves the list when chosen.
    ASSERT_TRUE(e.Start(q.dir.Folder()));
    ASSERT_TRUE(e.WaitReady());
    e.CommandAndWait(cmdRecentMenuFirst);
    EXPECT_TRUE(pd::WaitUntil([&] { return e.Text(titleBox) == "Other Menu"; }, 10000));
    ASSERT_TRUE(fs::RemoveFile(elsewhere.Path("other.mng")));
    e.Command(cmdRecentMenuFirst);
    EXPECT_NE(e.Answer(IDOK).find(elsewhere.Path("other.mng")), std::string::npos);
    ASSERT_TRUE(e.Sync());
    e.CommandAndWait(cmdRecentMenuFirst);
    EXPECT_TRUE(pd::WaitUntil([&] { return e.Caption().rfind("menu.mng (", 0) == 0; }, 10000)) << e.Caption();
    ASSERT_TRUE(e.Close());
}

// A dropped folder is copied on a thread of its own behind a progress window:
// the editor goes on answering while it runs, and the folder's button comes
// when the copy has ended.
TEST(EditorDrop, AFolderIsCopiedWhileTheEditorAnswers) {
    OleForTheTest ole;
    testutil::TempDir elsewhere;
    QuietEditor q;
    EditorProcess& e = q.e;
    const std::string videos = elsewhere.Path("Videos");
    ASSERT_TRUE(fs::MakeFolder(videos + "\\Extras"));
    pd::WriteText(videos + "\\Read Me.txt", "read me");
    pd::WriteText(videos + "\\Extras\\notes.txt", "notes");
    constexpr int64_t kFilm = int64_t{3} << 30;
    ASSERT_TRUE(WriteSparseFile(videos + "\\film.bin", kFilm));
    ASSERT_EQ(q.Saved("menu.mng").Buttons.size(), 1u);

    RECT preview{};
    GetWindowRect(e.Control(previewArea), &preview);
    const POINT empty{preview.right - 60, preview.bottom - 60};
    DragFilesTo({videos}, empty);
    const std::string question = e.Answer(IDYES);
    EXPECT_NE(question.find("\"" + videos + "\\\""), std::string::npos) << question;
    ASSERT_TRUE(e.Sync());
    HWND copying = CopyUnderWay(e);
    ASSERT_TRUE(copying) << "no progress while copying";
    pd::SaveScreen("drop-copy-progress.bmp");  // for a person to look at
    EXPECT_TRUE(e.Sync(5000)) << "the editor does not answer while it copies";
    EXPECT_TRUE(IsWindowVisible(copying)) << "the copy ended too soon to show the editor answering";

    ASSERT_TRUE(CopyEnded(e));
    const MenuDocument d = q.Saved("menu.mng");
    ASSERT_EQ(d.Buttons.size(), 2u);
    EXPECT_EQ(d.Buttons[1].Caption, "Videos");
    EXPECT_EQ(d.Buttons[1].Command, "\\Videos\\");
    EXPECT_EQ(pd::ReadText(q.dir.Path("Videos\\Extras\\notes.txt")), "notes");
    EXPECT_EQ(pd::ReadText(q.dir.Path("Videos\\Read Me.txt")), "read me");
    EXPECT_EQ(FileSizeOf(q.dir.Path("Videos\\film.bin")), kFilm);
    ASSERT_TRUE(e.Close());
}

// Cancel in the question drops nothing; another drop is refused while a copy
// runs; Cancel while a large file is copied stops within it and leaves neither
// half a file nor a button; closing the editor during a copy asks to stop it,
// and stops it.
TEST(EditorDrop, CancelLeavesNoHalfFileAndNoButton) {
    OleForTheTest ole;
    testutil::TempDir elsewhere;
    QuietEditor q;
    EditorProcess& e = q.e;
    constexpr int64_t kLarge = int64_t{8} << 30;
    ASSERT_TRUE(WriteSparseFile(elsewhere.Path("large.bin"), kLarge));
    ASSERT_EQ(q.Saved("menu.mng").Buttons.size(), 1u);
    RECT preview{};
    GetWindowRect(e.Control(previewArea), &preview);
    const POINT empty{preview.right - 60, preview.bottom - 60};
    auto nothingLeft = [&] {
        EXPECT_TRUE(fs::ListFiles(q.dir.Folder(), "large*").empty());
        EXPECT_FALSE(fs::FileExists(q.dir.Path("late.txt")));
        EXPECT_EQ(q.Saved("menu.mng").Buttons.size(), 1u);
    };

    DragFilesTo({elsewhere.Path("large.bin")}, empty);
    EXPECT_NE(e.Answer(IDCANCEL).find("Cancel drops nothing"), std::string::npos);
    ASSERT_TRUE(e.Sync());
    EXPECT_FALSE(e.FindWindowTitled(kCopyWindow));
    nothingLeft();

    DragFilesTo({elsewhere.Path("large.bin")}, empty);
    e.Answer(IDYES);
    ASSERT_TRUE(e.Sync());
    HWND copying = CopyUnderWay(e);
    ASSERT_TRUE(copying);
    ASSERT_TRUE(fs::FileExists(q.dir.Path("large.bin"))) << "the copy is under way";
    pd::WriteText(elsewhere.Path("late.txt"), "late");
    EXPECT_EQ(DragFilesTo({elsewhere.Path("late.txt")}, empty), static_cast<DWORD>(DROPEFFECT_NONE))
        << "another drop while the copy runs";
    ASSERT_TRUE(IsWindowVisible(copying));
    EditorProcess::Press(copying, dropCopyCancel);
    ASSERT_TRUE(CopyEnded(e, 20000)) << "Cancel did not stop the copy within the file";
    EXPECT_FALSE(e.FindDialog("")) << "a Cancel that stopped the whole drop needs no word";
    nothingLeft();

    DragFilesTo({elsewhere.Path("large.bin")}, empty);
    e.Answer(IDYES);
    ASSERT_TRUE(e.Sync());
    ASSERT_TRUE(CopyUnderWay(e));
    PostMessageA(e.Main(), WM_CLOSE, 0, 0);
    EXPECT_NE(e.Answer(IDYES).find("Stop copying and close"), std::string::npos);
    EXPECT_TRUE(e.WaitForExit(20000));
    EXPECT_TRUE(fs::ListFiles(q.dir.Folder(), "large*").empty());
}
