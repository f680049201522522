// The menu editor's help file, "Halvane Help.chm", as Windows reads and shows it:
// every topic the editor opens is stored under the name the editor asks for and
// is the page meant for it, the help viewer opens a window for each, and the
// editor's own Help commands reach the viewer with the file beside the program.
// The file comes from the build folder (HALVANE_BUILD, a Unix path that Wine
// shows under Z:, or else the build folder above this program), in help\; the
// tests are skipped when it has not been built.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "EditorDriver.h"
#include "FileSys.h"
#include "HelpFile.h"
#include "PlayerDriver.h"

namespace pd = player_driver;
using namespace editor_driver;

namespace {

struct Topic {
    const char* name;   // inside the help file
    const char* title;  // the page's title
    int command;        // the editor's command that opens it
};

// The topics of the tool bar's Help button (editor/Form1.cpp), each titled as
// the entry that opens it; Contents is the start page.
const Topic kTopics[] = {
    {"html/tova6vxq.htm", "Halvane Help", editor_ids::mnuMainHelp000 + 5},
    {"html/tova2bjj.htm", "Introduction", editor_ids::mnuMainHelp000 + 0},
    {"html/tova8h7r.htm", "Getting Started", editor_ids::mnuMainHelp000 + 1},
    {"html/tova7c32.htm", "Working with Buttons", editor_ids::mnuMainHelp000 + 2},
    {"html/tova4351.htm", "Creating your Autorun Application", editor_ids::mnuMainHelp000 + 3},
    {"html/tova4704.htm", "Menu Enhancement Options", editor_ids::mnuMainHelp000 + 4},
    {"html/tova4jms.htm", "Setting Up Custom Sounds", editor_ids::mnuMainHelp000 + 6},
};

constexpr UINT kDisplayTopic = 0;  // HH_DISPLAY_TOPIC
constexpr const char* kViewerClass = "HH Parent";
constexpr const char* kViewerTitle = "Halvane Help";

std::string HelpFilePath() {
    std::string folder;
    if (const char* build = std::getenv("HALVANE_BUILD"); build && *build) {
        folder = build;
        if (folder[0] == '/') folder = "Z:" + folder;
        for (char& c : folder)
            if (c == '/') c = '\\';
        if (folder.back() != '\\') folder += '\\';
    } else {
        folder = fs::ProgramFolder() + "..\\";
    }
    return folder + "help\\Halvane Help.chm";
}

std::wstring Wide(const std::string& s) {
    std::wstring w(s.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], static_cast<int>(w.size()));
    w.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return w;
}

std::string ClassOf(HWND h) {
    char name[64] = {};
    GetClassNameA(h, name, sizeof name);
    return name;
}

// Runs the messages of this thread, where the viewer's window lives when this
// program opens it.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The storage interface of itss.dll, the system's reader of compiled help files,
// through which the viewer reads its pages; only the methods up to the one used.
struct IITStorage : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE StgCreateDocfile(const WCHAR*, DWORD, DWORD, IStorage**) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgCreateDocfileOnILockBytes(ILockBytes*, DWORD, DWORD, IStorage**) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgIsStorageFile(const WCHAR*) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgIsStorageILockBytes(ILockBytes*) = 0;
    virtual HRESULT STDMETHODCALLTYPE StgOpenStorage(const WCHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) = 0;
};
const CLSID kClsidITStorage = {0x5d02926a, 0x212e, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};
const IID kIidITStorage = {0x88cc31de, 0x27ab, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};

template <class T>
struct ComPtr {
    T* p = nullptr;
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { Reset(); }
    void Reset() {
        if (p) p->Release();
        p = nullptr;
    }
    T* operator->() const { return p; }
    void** Out() { return reinterpret_cast<void**>(&p); }
};

std::string TitleOf(const std::string& page) {
    const size_t b = page.find("<title>");
    const size_t e = b == std::string::npos ? b : page.find("</title>", b);
    return e == std::string::npos ? std::string() : page.substr(b + 7, e - b - 7);
}

// The help file opened as the viewer reads it, for each test of its own.
class EditorHelp : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = HelpFilePath();
        if (!fs::FileExists(file_)) GTEST_SKIP() << "no help file at " << file_ << " (the halvane_help target needs chmcmd)";
        com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        ASSERT_HRESULT_SUCCEEDED(
            CoCreateInstance(kClsidITStorage, nullptr, CLSCTX_INPROC_SERVER, kIidITStorage, reader_.Out()));
        ASSERT_HRESULT_SUCCEEDED(reader_->StgOpenStorage(Wide(file_).c_str(), nullptr,
                                                         STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &chm_.p))
            << "the help file cannot be opened: " << file_;
    }
    void TearDown() override {
        chm_.Reset();
        reader_.Reset();
        if (com_) CoUninitialize();
    }

    // The whole stream `name` ("/html/..."); false when the file has none.
    bool Read(const std::string& name, std::string& text) const {
        ComPtr<IStream> s;
        if (FAILED(chm_->OpenStream(Wide(name).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &s.p)) || !s.p)
            return false;
        text.clear();
        char buf[4096];
        ULONG n = 0;
        while (SUCCEEDED(s->Read(buf, sizeof buf, &n)) && n > 0) text.append(buf, n);
        return true;
    }

    // Wine's viewer does not refuse a damaged file, it crashes on it and the test
    // would only end by its time limit: the viewer tests first make sure every
    // topic reads whole.
    void RequireWholeTopics() const {
        for (const Topic& t : kTopics) {
            std::string page;
            ASSERT_TRUE(Read(std::string("/") + t.name, page) && page.find("</html>") != std::string::npos)
                << t.name << " cannot be read whole from " << file_;
        }
    }

    std::string file_;
    bool com_ = false;
    ComPtr<IITStorage> reader_;
    ComPtr<IStorage> chm_;
};

}  // namespace

// Each topic is stored under the name the editor asks for and is the page of its
// entry, not a neighbour's; a name that is not stored reads as missing.
TEST_F(EditorHelp, TopicsAreStoredUnderTheirNames) {
    for (const Topic& t : kTopics) {
        SCOPED_TRACE(t.name);
        std::string page;
        ASSERT_TRUE(Read(std::string("/") + t.name, page)) << "not in the help file";
        EXPECT_EQ(TitleOf(page), t.title);
    }
    std::string page;
    EXPECT_FALSE(Read("/html/tova0000.htm", page)) << "a missing topic must read as missing";
    EXPECT_TRUE(Read("/html/help.css", page)) << "the style sheet is not in the help file";
}

// The viewer opens a window of its own for each topic, named as stored
// ("::/html/...") and, for the start page, as the editor names it ("::html/...").
TEST_F(EditorHelp, ViewerShowsEveryTopic) {
    using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    const HMODULE viewer = LoadLibraryA("hhctrl.ocx");
    ASSERT_TRUE(viewer) << "hhctrl.ocx cannot be loaded";
    const auto show = reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(viewer, "HtmlHelpA")));
    ASSERT_TRUE(show) << "hhctrl.ocx has no HtmlHelpA";
    ASSERT_NO_FATAL_FAILURE(RequireWholeTopics());

    std::vector<std::string> targets;
    for (const Topic& t : kTopics) targets.push_back(file_ + "::/" + t.name);
    targets.push_back(file_ + kHelpContents);
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const HWND w = show(GetDesktopWindow(), target.c_str(), kDisplayTopic, 0);
        ASSERT_TRUE(w) << "no viewer window";
        EXPECT_EQ(ClassOf(w), kViewerClass);
        EXPECT_TRUE(pd::WaitUntil(
            [&] {
                Pump();
                return IsWindowVisible(w) != FALSE;
            },
            10000))
            << "the viewer window stays hidden";
        EXPECT_EQ(pd::WindowText(w), kViewerTitle) << "the viewer did not take the title from the file";
        PostMessageA(w, WM_CLOSE, 0, 0);
        EXPECT_TRUE(pd::WaitUntil(
            [&] {
                Pump();
                return !IsWindow(w);
            },
            10000))
            << "the viewer window does not close";
    }
}

// With the help file beside the editor, F1 and every entry of the tool bar's Help
// button open the viewer (and no message about a missing file or viewer).
TEST_F(EditorHelp, EditorCommandsOpenTheViewer) {
    ASSERT_NO_FATAL_FAILURE(RequireWholeTopics());
    QuietEditor ed;
    ASSERT_TRUE(CopyFileA(file_.c_str(), ed.dir.Path("Halvane Help.chm").c_str(), FALSE));
    std::vector<std::pair<std::string, int>> commands{{"Contents and Index (F1)", editor_ids::HalvaneHelp1}};
    for (const Topic& t : kTopics) commands.emplace_back(t.name, t.command);
    for (const auto& [name, id] : commands) {
        SCOPED_TRACE(name);
        ed.e.Command(id);
        HWND w = nullptr;
        if (!pd::WaitUntil([&] { return (w = ed.e.FindWindowTitled(kViewerTitle)) != nullptr; }, 20000)) {
            const HWND box = ed.e.FindDialog("");
            ADD_FAILURE() << "no viewer window"
                          << (box ? "; the editor says: " + EditorProcess::DialogText(box) : std::string());
            if (box) EditorProcess::Press(box, IDOK);
            continue;
        }
        EXPECT_EQ(ClassOf(w), kViewerClass);
        PostMessageA(w, WM_CLOSE, 0, 0);
        EXPECT_TRUE(pd::WaitUntil([&] { return !IsWindow(w); }, 10000)) << "the viewer window does not close";
    }
}
