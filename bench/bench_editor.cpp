// The editor's document operations on a 20-button photo-style menu, each against
// a baseline timed in the same run:
//   open until the preview is rendered  vs  what mngtool render does with the
//                                           same file (read, render, save)   at most 1.5
//   save (fields and 64 pictures)        vs  zlib level 9 of the same pixels  at most 1.3
//   undo, redo                           vs  the open above                  at most 1.5
// The editor's window runs in this process, as the program runs it.
#include <windows.h>
#include <commctrl.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>

#include "Application.h"
#include "BenchUtil.h"
#include "FileSys.h"
#include "Form1.h"
#include "GdiTextRenderer.h"
#include "MenuRender.h"
#include "SkinResources.h"
#include "TesselUtils.h"

using namespace bench;

namespace {

TMenuDocument TwentyButtonPhotoMenu(const std::string& photo) {
    TMenuDocument doc;
    std::string error;
    NewMenuDocument(doc, SkinsFromResources(), error);
    ApplyStyle(doc, 10, SkinsFromResources(), error);
    doc.PhotoPath = photo;
    doc.Buttons.clear();
    for (int i = 0; i < 20; ++i) {
        TMenuButtonData b;
        b.Caption = "Menu Button &" + std::to_string(i + 1);
        b.Description = "What this button opens on the disc, in a sentence or two of plain text.";
        b.Command = i == 19 ? "" : "docs\\file" + std::to_string(i) + ".txt";
        b.ExitMenu = i == 19 ? 1 : 0;
        doc.Buttons.push_back(b);
    }
    return doc;
}

// The pixel bytes a save packs: the background, three pictures per button and
// the glyph's three.
double ZlibOfPictures(const TMenuDocument& doc) {
    std::vector<const PixelSurface*> pictures{&doc.Background};
    for (const TMenuButtonData& b : doc.Buttons)
        for (const PixelImage& p : b.Images) pictures.push_back(&p);
    for (const PixelImage& p : doc.Glyph) pictures.push_back(&p);
    return TimeMs([&] {
        for (const PixelSurface* p : pictures) {
            const uLong n = static_cast<uLong>(size_t(p->Width()) * p->Height() * 4);
            std::vector<Bytef> out(compressBound(n));
            uLongf size = static_cast<uLongf>(out.size());
            compress2(out.data(), &size, reinterpret_cast<const Bytef*>(p->Pixels()), n, 9);
        }
    });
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
    TEditorSettings quiet = DefaultEditorSettings(fs::ProgramFolder(), 1280, 1024);
    quiet.TipFlags.fill(1);
    std::string ini = fs::ProgramPath();
    ini = ini.substr(0, ini.size() - 3) + "ini";
    WriteEditorSettingsFile(ini, quiet);

    const std::string dir = (std::filesystem::temp_directory_path() / "halvane-bench-editor").string() + "\\";
    std::filesystem::create_directories(dir);
    WriteFile(dir + "photo.jpg", Jpeg(PhotoLike(kPhotoW, kPhotoH), 90));
    TMenuDocument menu = TwentyButtonPhotoMenu(dir + "photo.jpg");
    SaveMenuDocument(menu, "menu.mng", dir, false, false);

    EditorWindow form;
    app.SetMainForm(&form);
    if (!form.FormCreate("")) return 1;
    while (!form.Started()) app.HandleMessage();

    std::vector<double> open, render, save, zlib, undo, redo;
    for (int i = 0; i < 5; ++i) {
        // What mngtool render does with the file.
        render.push_back(TimeMs([&] {
            TMenuDocument doc;
            LoadMenuDocument(doc, "menu.mng", dir, false);
            GdiTextRenderer text;
            PhotoScaler scaler;
            std::string error;
            RenderMenuDocument(doc, text, SkinsFromResources(), scaler, RenderOptions{}, error);
            SaveMenuDocument(doc, "rendered.mng", dir, false, true);
        }));
        open.push_back(TimeMs([&] { form.BinMenuOpen("menu.mng", dir, false); }));
        save.push_back(TimeMs([&] { form.BinMenuSave(dir, "saved.mng", false, false); }));
        TMenuDocument saved;
        LoadMenuDocument(saved, "saved.mng", dir, true);
        zlib.push_back(ZlibOfPictures(saved));
        form.History().Make();
        undo.push_back(TimeMs([&] { form.History().Undo(); }));
        redo.push_back(TimeMs([&] { form.History().Redo(); }));
        app.ProcessMessages();
    }
    const double openMs = Median(open), renderMs = Median(render), saveMs = Median(save), zlibMs = Median(zlib);
    const double undoMs = Median(undo), redoMs = Median(redo);
    auto line = [](const char* what, double ms, const char* base, double baseMs, double target) {
        const double ratio = ms / baseMs;
        std::printf("%s: median %.1f ms; %s: %.1f ms; ratio %.2f (target at most %.1f): %s\n", what, ms, base, baseMs,
                    ratio, target, ratio <= target ? "met" : "NOT MET");
    };
    std::printf("20-button \"My Photo Sharp\" menu from a %dx%d JPEG, 5 runs each\n", kPhotoW, kPhotoH);
    line("open until rendered", openMs, "mngtool render of the file", renderMs, 1.5);
    line("save", saveMs, "zlib level 9 of its pictures", zlibMs, 1.3);
    line("undo", undoMs, "open", openMs, 1.5);
    line("redo", redoMs, "open", openMs, 1.5);
    std::fflush(stdout);
    SetMessageHook(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::remove(ini.c_str());
    DestroyWindow(form.hwnd());
    return 0;
}
