/*
 * Implements the shared test helpers. A time scale read once from the environment stretches each
 * deadline that WaitFor polls against. Temporary folders get unique names and are made writable
 * before they are removed. Files are read and written whole, and a message hook records dialogs
 * for as long as a recorder lives. Sample menus give every field a distinct value, and on
 * non-Windows builds a child program runs with its output sent to files.
 */
#include "TestUtil.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "FileSys.h"
#include "ShownMenu.h"

namespace testutil {

namespace sfs = std::filesystem;

namespace {

double TimeScale() {
    // Parsed only on the first call and kept. Text that is not wholly a number, or a value outside
    // (0, 1000], gives 1: "2.5" gives 2.5, "2x" gives 1.
    static const double scale = [] {
        const char* text = std::getenv("HALVANE_TEST_TIME_SCALE");
        if (!text || !*text) return 1.0;
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        return (end && *end == '\0' && v > 0 && v <= 1000) ? v : 1.0;
    }();
    return scale;
}

}  // namespace

// Zero and negative values pass through unscaled; others are rounded to the nearest millisecond,
// so 300 at scale 1.5 gives 450.
int Deadline(int ms) { return ms <= 0 ? ms : static_cast<int>(ms * TimeScale() + 0.5); }

bool WaitFor(const std::function<bool()>& condition, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Deadline(ms));
    for (;;) {
        // The condition is checked before the deadline, so one that already holds returns true
        // even with a deadline of zero.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TempDir::TempDir() {
    // The counter keeps folders made in one run apart even if the random device repeats a value.
    static std::atomic<unsigned> n{0};
    std::random_device rd;
    sfs::path p = sfs::temp_directory_path() /
                  ("halvane-test-" + std::to_string(rd()) + "-" + std::to_string(n++));
    sfs::create_directories(p);
    folder_ = p.string();
    if (folder_.back() != fs::Separator()) folder_ += fs::Separator();
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner write permission is added to every entry first so read-only files do not stop
    // remove_all; failures go into ec instead of throwing.
    for (auto& e : sfs::recursive_directory_iterator(folder_, ec))
        sfs::permissions(e.path(), sfs::perms::owner_write, sfs::perm_options::add, ec);
    sfs::remove_all(folder_, ec);
}

std::string SourceFile(const std::string& relative) {
    std::string path = std::string(HALVANE_SOURCE_DIR) + "/" + relative;
#ifdef _WIN32
    for (char& c : path)
        if (c == '/') c = '\\';
    // Under Wine the Z: drive shows the Linux root, so the POSIX source path becomes reachable
    // from the Windows build.
    path = "Z:" + path;
#endif
    return path;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

MessageRecorder::MessageRecorder(int a) : answer(a) {
    // The hook captures this pointer; the destructor clears it, so no dialog reaches a destroyed
    // recorder.
    SetMessageHook([this](const MessageRequest& r) {
        requests.push_back(r);
        return answer;
    });
}

MessageRecorder::~MessageRecorder() { SetMessageHook(nullptr); }

PixelImage Picture(int w, int h, uint32_t seed) {
    PixelImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.At(x, y) = ((seed * 2654435761u) ^ (uint32_t(x) * 40503u) ^ (uint32_t(y) << 9)) & 0xFFFFFFu;
    return img;
}

MenuDocument SampleMenu(int buttons, bool photo) {
    MenuDocument d;
    // Every number field gets a value of its own, so a field read into the wrong
    // place shows.
    for (int n = 1; n <= 51; ++n) {
        // Each field is either text or a number: menu field n gets 1000 + n, and button 2's field
        // 3 gets 203.
        FieldRef f = MenuField(d, n);
        if (f.text) *f.text = "menu field " + std::to_string(n);
        else *f.number = 1000 + n;
    }
    d.Title = "Sample \"quoted\" \\ title";
    d.MenuText = "Line one\xB6line two";
    d.TextFont.Bold = -1;
    d.TitleFont.Italic = 1;
    d.MenuColor = static_cast<int32_t>(0x80000005u);
    d.PhotoStyle = photo ? -1 : 0;
    for (int i = 0; i < buttons; ++i) {
        MenuButtonData b;
        for (int n = 1; n <= 10; ++n) {
            FieldRef f = ButtonField(b, n);
            if (f.text) *f.text = "b" + std::to_string(i + 1) + "f" + std::to_string(n);
            else *f.number = (i + 1) * 100 + n;
        }
        b.Caption = "Button &" + std::to_string(i + 1);
        b.Shortcut = ShortcutOf(b.Caption);
        for (int s = 0; s < 3; ++s) b.Images[s] = Picture(24 + i, 12 + s, uint32_t(i * 3 + s + 1));
        d.Buttons.push_back(b);
    }
    // Leaves the first button's description empty, and only when there is a button.
    d.Buttons.empty() ? void() : void(d.Buttons[0].Description.clear());
    d.Background = Picture(64, 48, 99);
    for (int s = 0; s < 3; ++s) d.Glyph[s] = Picture(30, 14, 200 + s);
    return d;
}

int32_t Int32At(const std::vector<uint8_t>& d, size_t at) {
    // Bytes combine lowest first: 01 02 00 00 gives 513. The caller keeps at + 3 inside d.
    return static_cast<int32_t>(uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
                                uint32_t(d[at + 3]) << 24);
}

std::string MngtoolPath() {
    const char sep = fs::Separator();
    std::string path = fs::ProgramFolder() + ".." + sep + "tools" + sep + "mngtool";
#ifdef _WIN32
    path += ".exe";
#endif
    return path;
}

#ifndef _WIN32
int RunProgram(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath) {
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    // argv points into the copy all, which outlives the spawn.
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The duplicate is made after standard output is opened, because the actions run in the order
    // they were added.
    if (errPath.empty()) posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int result = -1;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // result stays -1 when the spawn or the wait fails, or when the child ends without a
        // normal exit.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}
#endif

}  // namespace testutil
