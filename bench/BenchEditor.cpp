// The editor's document operations on a 20-button photo-style menu, each against
// a baseline timed in the same run:
//   open until the preview is rendered  vs  what mngtool render does with the
//                                           same file (read, render, save)   at most 1.5
//   save (fields and 64 pictures)        vs  zlib level 9 of the same pixels  at most 0.4
//   (and, for a person to compare, the save with a key's render pending)
//   and the saved file's size            vs  the same file with its pictures
//                                            packed by zlib level 9          at most 1.0
//   the same save and size of a drawn 20-button "Professional" menu (size at most 1.0)
//   undo, redo                           vs  the open above                  at most 1.5
//   a typed key while the recovery copy  vs  the same typing without it     at most 1.1
//   is kept (median and slowest 5%)
//   a key in the title, and in a caption  vs  a whole render of the menu     at most 0.2
//   (until the preview shows it)
// and the same keys in a 20-button "Professional" menu against one frame (16 ms).
// The editor's window runs in this process, as the program runs it.
#include <windows.h>
#include <commctrl.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "Application.h"
#include "BenchUtil.h"
#include "EditorIds.h"
#include "FileSys.h"
#include "EditorWindow.h"
#include "GdiTextRenderer.h"
#include "MenuRender.h"
#include "PictureArray.h"
#include "SkinResources.h"
#include "SharedRoutines.h"

using namespace bench;

namespace {

MenuDocument TwentyButtonPhotoMenu(const std::string& photo) {
    MenuDocument doc;
    std::string error;
    NewMenuDocument(doc, SkinsFromResources(), error);
    ApplyStyle(doc, 10, SkinsFromResources(), error);
    doc.PhotoPath = photo;
    doc.Buttons.clear();
    for (int i = 0; i < 20; ++i) {
        MenuButtonData b;
        b.Caption = "Menu Button &" + std::to_string(i + 1);
        b.Description = "What this button opens on the disc, in a sentence or two of plain text.";
        b.Command = i == 19 ? "" : "docs\\file" + std::to_string(i) + ".txt";
        b.ExitMenu = i == 19 ? 1 : 0;
        doc.Buttons.push_back(b);
    }
    return doc;
}

// The pictures a save packs: the background, three per button and the glyph's
// three.
std::vector<const PixelSurface*> SavedPictures(const MenuDocument& doc) {
    std::vector<const PixelSurface*> pictures{&doc.Background};
    for (const MenuButtonData& b : doc.Buttons)
        for (const PixelImage& p : b.Images) pictures.push_back(&p);
    for (const PixelImage& p : doc.Glyph) pictures.push_back(&p);
    return pictures;
}

// zlib level 9 of those pictures: the time, and the bytes of its streams.
double ZlibOfPictures(const MenuDocument& doc, uint64_t& packedBytes) {
    const std::vector<const PixelSurface*> pictures = SavedPictures(doc);
    packedBytes = 0;
    return TimeMs([&] {
        for (const PixelSurface* p : pictures) {
            const uLong n = static_cast<uLong>(size_t(p->Width()) * p->Height() * 4);
            std::vector<Bytef> out(compressBound(n));
            uLongf size = static_cast<uLongf>(out.size());
            compress2(out.data(), &size, reinterpret_cast<const Bytef*>(p->Pixels()), n, 9);
            packedBytes += size;
        }
    });
}

// The bytes of the streams a save writes for those pictures: their records less
// the 16 bytes of sizes before each stream.
uint64_t SavedStreamBytes(const MenuDocument& doc) {
    PicturePacker packer;
    uint64_t bytes = 0;
    for (const PixelSurface* p : SavedPictures(doc))
        bytes += packer.Pack(p->Pixels(), p->Width(), p->Height(), PackEffort::File).size - 16;
    return bytes;
}

HWND ControlWithId(HWND parent, int id) {
    struct Find {
        int id;
        HWND found = nullptr;
    } f{id};
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM lp) -> BOOL {
            auto* f = reinterpret_cast<Find*>(lp);
            if (GetDlgCtrlID(h) != f->id) return TRUE;
            f->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Lets the window's messages and timers run for ms, as between a user's keys.
void RunFor(ui::Application& app, double ms) {
    const auto start = std::chrono::steady_clock::now();
    while (MsSince(start) < ms) {
        app.ProcessMessages();
        Sleep(1);
    }
}

// How long each typed key waits until the window has taken it: three bursts of
// 60 keys, one every 35 ms, into a button caption (each key an unsaved change),
// with a pause of 1.5 s after each, in which a kept recovery copy is handed to
// its writer, which works on while the next burst is typed.
std::vector<double> TypedKeys(ui::Application& app, HWND box) {
    std::vector<double> keys;
    for (int burst = 0; burst < 3; ++burst) {
        SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Typed "));
        for (int k = 0; k < 60; ++k) {
            const int before = GetWindowTextLengthA(box);
            const auto start = std::chrono::steady_clock::now();
            PostMessageA(box, WM_CHAR, static_cast<WPARAM>('a' + k % 26), 0);
            while (GetWindowTextLengthA(box) == before && MsSince(start) < 5000) app.ProcessMessages();
            keys.push_back(MsSince(start));
            RunFor(app, 35 - keys.back());
        }
        RunFor(app, 1500);
    }
    return keys;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

MenuDocument TwentyButtonProfessionalMenu() {
    MenuDocument doc = TwentyButtonPhotoMenu("");
    std::string error;
    ApplyStyle(doc, 0, SkinsFromResources(), error);
    return doc;
}

// Keys typed into a box one after the other, each timed from its arrival until
// the preview has been drawn for it (and painted). Growing: letters only, so
// the text gets longer with every key; otherwise a letter and a backspace in
// turn, so it keeps its length.
std::vector<double> KeysUntilDrawn(ui::Application& app, EditorWindow& form, HWND box, int keys, bool growing) {
    std::vector<double> times;
    for (int k = 0; k < keys; ++k) {
        const char key = growing || k % 2 == 0 ? static_cast<char>('a' + k % 26) : '\b';
        RunFor(app, 5);
        const auto start = std::chrono::steady_clock::now();
        PostMessageA(box, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(key)), 0);
        do app.ProcessMessages();
        while (form.RenderPending() && MsSince(start) < 5000);
        times.push_back(MsSince(start));
    }
    return times;
}

// The keys of one menu against its whole render: a key in the title and one in
// the caption of the first button (not the widest: the buttons keep their
// width), each keeping the layout; a title growing with every key; and a key in
// the widest caption, which moves every button.
struct KeyFigures {
    double whole, title, caption, growingTitle, widestCaption, slowestTitle, slowestCaption;
};

KeyFigures TimeKeys(ui::Application& app, EditorWindow& form) {
    HWND title = ControlWithId(form.hwnd(), editor_ids::titleBox);
    HWND caption = ControlWithId(form.hwnd(), editor_ids::captionBox);
    auto setText = [&](HWND box, const char* text) {
        SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        do app.ProcessMessages();
        while (form.RenderPending());
    };
    std::vector<double> whole;
    for (int i = 0; i < 9; ++i) whole.push_back(TimeMs([&] { form.RenderWhole(); }));
    KeyFigures f{};
    f.whole = Median(whole);
    setText(title, "Disc Menu");
    const std::vector<double> t = KeysUntilDrawn(app, form, title, 60, false);
    f.title = Median(t);
    f.slowestTitle = Percentile(t, 0.95);
    setText(title, "A title that grows with every key typed into it, on and on: ");
    f.growingTitle = Median(KeysUntilDrawn(app, form, title, 20, true));
    setText(title, "Disc Menu");
    form.SelectNextButton();  // the caption box edits the first button
    setText(caption, "Open");
    const std::vector<double> c = KeysUntilDrawn(app, form, caption, 60, false);
    f.caption = Median(c);
    f.slowestCaption = Percentile(c, 0.95);
    setText(caption, "The widest caption of them all");
    f.widestCaption = Median(KeysUntilDrawn(app, form, caption, 20, false));
    return f;
}

}  // namespace

int main() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    ui::Application& app = ui::Application::Get();
    app.SetTitle("Halvane Menu Editor");
    SetAppTitle("Halvane Menu Editor");
    // Answer every question of the window without showing it.
    SetMessageHook([](const MessageRequest& r) { return (r.buttons & mbYes) ? mrYes : mrOk; });
    // An editor without first-use tips.
    EditorSettings quiet = DefaultEditorSettings(fs::ProgramFolder(), 1280, 1024);
    quiet.TipFlags.fill(1);
    std::string ini = fs::ProgramPath();
    ini = ini.substr(0, ini.size() - 3) + "ini";
    WriteEditorSettingsFile(ini, quiet);

    const std::string dir = (std::filesystem::temp_directory_path() / "halvane-bench-editor").string() + "\\";
    std::filesystem::create_directories(dir);
    WriteFile(dir + "photo.jpg", Jpeg(PhotoLike(kPhotoW, kPhotoH), 90));
    MenuDocument menu = TwentyButtonPhotoMenu(dir + "photo.jpg");
    SaveMenuDocument(menu, "menu.mng", dir, false, false);

    EditorWindow form;
    app.SetMainForm(&form);
    if (!form.Start("")) return 1;
    while (!form.Started()) app.HandleMessage();

    HWND titleBox = ControlWithId(form.hwnd(), editor_ids::titleBox);
    // A key in the title just before the save: the save draws it first.
    auto keyThenSave = [&](int i) {
        SetWindowTextA(titleBox, i % 2 ? "My Disc Menu" : "My Disc Menus");
        return TimeMs([&] { form.WriteMenuFile(dir, "saved.mng", false, false); });
    };
    std::vector<double> open, render, save, zlib, undo, redo, pending;
    uint64_t zlibStreamBytes = 0, savedStreamBytes = 0;
    for (int i = 0; i < 5; ++i) {
        // What mngtool render does with the file.
        render.push_back(TimeMs([&] {
            MenuDocument doc;
            LoadMenuDocument(doc, "menu.mng", dir, false);
            GdiTextRenderer text;
            PhotoScaler scaler;
            std::string error;
            RenderMenuDocument(doc, text, SkinsFromResources(), scaler, RenderOptions{}, error);
            SaveMenuDocument(doc, "rendered.mng", dir, false, true);
        }));
        open.push_back(TimeMs([&] { form.ReadMenuFile("menu.mng", dir, false); }));
        save.push_back(TimeMs([&] { form.WriteMenuFile(dir, "saved.mng", false, false); }));
        MenuDocument saved;
        LoadMenuDocument(saved, "saved.mng", dir, true);
        zlib.push_back(ZlibOfPictures(saved, zlibStreamBytes));
        savedStreamBytes = SavedStreamBytes(saved);
        form.History().Make();
        undo.push_back(TimeMs([&] { form.History().Undo(); }));
        redo.push_back(TimeMs([&] { form.History().Redo(); }));
        app.ProcessMessages();
        pending.push_back(keyThenSave(i));
        app.ProcessMessages();
    }
    // A drawn menu: gradients and flat colour, whose pictures pack very small.
    SaveMenuDocument(TwentyButtonProfessionalMenu(), "drawn.mng", dir, false, false);
    form.ReadMenuFile("drawn.mng", dir, false);
    std::vector<double> drawnSave, drawnZlib, drawnPending;
    uint64_t drawnZlibBytes = 0, drawnSavedBytes = 0;
    for (int i = 0; i < 5; ++i) {
        drawnSave.push_back(TimeMs([&] { form.WriteMenuFile(dir, "drawn-saved.mng", false, false); }));
        MenuDocument saved;
        LoadMenuDocument(saved, "drawn-saved.mng", dir, true);
        drawnZlib.push_back(ZlibOfPictures(saved, drawnZlibBytes));
        drawnSavedBytes = SavedStreamBytes(saved);
        app.ProcessMessages();
        drawnPending.push_back(keyThenSave(i));
        app.ProcessMessages();
    }
    const uint64_t drawnFile = std::filesystem::file_size(dir + "drawn-saved.mng");
    // The photo menu again, for the typing below.
    form.ReadMenuFile("menu.mng", dir, false);
    const double openMs = Median(open), renderMs = Median(render), saveMs = Median(save), zlibMs = Median(zlib);
    const double undoMs = Median(undo), redoMs = Median(redo);
    auto line = [](const char* what, double ms, const char* base, double baseMs, double target) {
        const double ratio = ms / baseMs;
        std::printf("%s: median %.1f ms; %s: %.1f ms; ratio %.2f (target at most %.1f): %s\n", what, ms, base, baseMs,
                    ratio, target, ratio <= target ? "met" : "NOT MET");
    };
    std::printf("20-button \"My Photo Sharp\" menu from a %dx%d JPEG, 5 runs each\n", kPhotoW, kPhotoH);
    line("open until rendered", openMs, "mngtool render of the file", renderMs, 1.5);
    line("save", saveMs, "zlib level 9 of its pictures", zlibMs, 0.4);
    // The saved file against the same file with zlib's streams in place of its own.
    const uint64_t savedFile = std::filesystem::file_size(dir + "saved.mng");
    const uint64_t zlibFile = savedFile - savedStreamBytes + zlibStreamBytes;
    const double sizeRatio = double(savedFile) / double(zlibFile);
    std::printf("saved file: %llu bytes; with zlib level 9 pictures: %llu bytes; ratio %.3f (target at most 1.0): "
                "%s\n",
                static_cast<unsigned long long>(savedFile), static_cast<unsigned long long>(zlibFile), sizeRatio,
                savedFile <= zlibFile ? "met" : "NOT MET");
    std::printf("save with a key's render pending: median %.1f ms (%.2f of zlib level 9)\n", Median(pending),
                Median(pending) / zlibMs);
    std::printf("20-button \"Professional\" menu (drawn):\n");
    line("  save", Median(drawnSave), "zlib level 9 of its pictures", Median(drawnZlib), 0.4);
    std::printf("  save with a key's render pending: median %.1f ms\n", Median(drawnPending));
    {
        const uint64_t zlibDrawn = drawnFile - drawnSavedBytes + drawnZlibBytes;
        const double ratio = double(drawnFile) / double(zlibDrawn);
        std::printf("  saved file: %llu bytes; with zlib level 9 pictures: %llu bytes; ratio %.3f (target at most "
                    "1.0): %s\n",
                    static_cast<unsigned long long>(drawnFile), static_cast<unsigned long long>(zlibDrawn), ratio,
                    drawnFile <= zlibDrawn ? "met" : "NOT MET");
    }
    line("undo", undoMs, "open", openMs, 1.5);
    line("redo", redoMs, "open", openMs, 1.5);

    // Typing with and without the recovery copy, alternating so that the machine's
    // other work falls on both alike.
    HWND caption = ControlWithId(form.hwnd(), editor_ids::captionBox);
    form.SelectNextButton();  // the caption box edits the first button
    std::vector<double> without, with;
    for (int round = 0; round < 4; ++round) {
        form.Recovery().Arm(false);
        const std::vector<double> a = TypedKeys(app, caption);
        without.insert(without.end(), a.begin(), a.end());
        form.Recovery().Arm(true);
        const std::vector<double> b = TypedKeys(app, caption);
        with.insert(with.end(), b.begin(), b.end());
    }
    form.Recovery().Writer().Wait();
    std::vector<double> look, handOver;
    for (int i = 0; i < 20; ++i) {
        look.push_back(TimeMs([&] { form.GatherDocument(false); }));
        handOver.push_back(TimeMs([&] { form.GatherDocument(true); }));
    }
    const double withMedian = Median(with), withoutMedian = Median(without);
    const double withSlow = Percentile(with, 0.95), withoutSlow = Percentile(without, 0.95);
    std::printf("typed key, median: %.3f ms with the recovery copy kept; %.3f ms without; ratio %.2f (target at most "
                "1.1): %s\n",
                withMedian, withoutMedian, withMedian / withoutMedian,
                withMedian <= 1.1 * withoutMedian ? "met" : "NOT MET");
    std::printf("typed key, slowest 5%%: %.3f ms with; %.3f ms without; ratio %.2f (target at most 1.1): %s\n",
                withSlow, withoutSlow, withSlow / withoutSlow, withSlow <= 1.1 * withoutSlow ? "met" : "NOT MET");
    std::printf("typed key, slowest: %.3f ms with; %.3f ms without\n", *std::max_element(with.begin(), with.end()),
                *std::max_element(without.begin(), without.end()));
    std::printf("recovery copy on the window's thread: a look %.3f ms, a hand-over with pictures %.3f ms; on the "
                "writer's thread: %.1f ms a copy\n",
                Median(look), Median(handOver), form.Recovery().Writer().LastWriteMs());
    std::fflush(stdout);

    // The preview after each key, first in the photo menu, then in "Professional".
    form.Recovery().Arm(false);
    form.ReadMenuFile("menu.mng", dir, false);
    const KeyFigures photo = TimeKeys(app, form);
    SaveMenuDocument(TwentyButtonProfessionalMenu(), "plain.mng", dir, false, false);
    form.ReadMenuFile("plain.mng", dir, false);
    const KeyFigures plain = TimeKeys(app, form);
    auto keyLine = [](const char* what, double ms, double slowest, const KeyFigures& f) {
        const double ratio = ms / f.whole;
        std::printf("  %s: median %.2f ms, slowest 5%% %.2f ms; ratio %.3f (target at most 0.2): %s\n", what, ms,
                    slowest, ratio, ratio <= 0.2 ? "met" : "NOT MET");
    };
    auto frameLine = [](const char* what, double ms, double slowest) {
        std::printf("  %s: median %.2f ms, slowest 5%% %.2f ms (target at most one frame, 16 ms): %s\n", what, ms,
                    slowest, ms <= 16 ? "met" : "NOT MET");
    };
    auto otherKeys = [](const KeyFigures& f) {
        std::printf("  a title growing with every key: median %.2f ms; a key in the widest caption (every button "
                    "moves or widens): median %.2f ms; ratios %.2f and %.2f\n",
                    f.growingTitle, f.widestCaption, f.growingTitle / f.whole, f.widestCaption / f.whole);
    };
    std::printf("a key until the preview shows it, 20-button \"My Photo Sharp\" menu; a whole render of it: median "
                "%.1f ms\n",
                photo.whole);
    keyLine("a key in the title", photo.title, photo.slowestTitle, photo);
    keyLine("a key in a caption (auto-sized buttons)", photo.caption, photo.slowestCaption, photo);
    otherKeys(photo);
    std::printf("a key until the preview shows it, 20-button \"Professional\" menu; a whole render of it: median "
                "%.1f ms\n",
                plain.whole);
    frameLine("a key in the title", plain.title, plain.slowestTitle);
    frameLine("a key in a caption (auto-sized buttons)", plain.caption, plain.slowestCaption);
    otherKeys(plain);
    std::fflush(stdout);
    // The copy of this window's unsaved work would be offered to the next editor.
    form.Recovery().Forget();
    SetMessageHook(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::remove(ini.c_str());
    DestroyWindow(form.hwnd());
    return 0;
}
