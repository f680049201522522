/*
 * Turns a menu document's stored settings into the style engine's inputs and writes the engine's
 * results back. ApplyStyle and RenderMenuDocument both load a style's skin through a SkinLoader,
 * read the style parameters from the untinted skin, then tint it with the document's menu colour.
 * ApplyStyle copies the style's presets, fonts and the text colours picked from the tinted skin
 * into the document. RenderMenuDocument clamps the settings through RenderDocumentOf, loads the
 * photo for photo styles, runs StyleEngine and stores pictures and places in the document.
 * NewMenuDocument fills in defaults, then applies style 5.
 */
#include "MenuRender.h"

#include <cstdio>

#include "BmpFile.h"
#include "BuiltInStyles.h"
#include "ShownMenu.h"
#include "PathVerdict.h"
#include "PhotoLoad.h"
#include "Tint.h"
#include "MenuFile.h"

// Switches are stored as -1 for on and 0 for off, and the pixel height becomes points. The caller
// passes the colour, so ApplyStyle keeps the document's colour until picked colours replace it.
FontFields FontFieldsOf(const StyleFont& f, int32_t color) {
    FontFields out;
    out.Name = f.face;
    out.Size = PixelsToPoints(f.height);
    out.Bold = f.bold ? -1 : 0;
    out.Italic = f.italic ? -1 : 0;
    out.Underline = f.underline ? -1 : 0;
    out.Alignment = f.alignment;
    out.Color = color;
    return out;
}

namespace {


// The index is checked before the loader is called and before BuiltInStyles is indexed. The skin
// must be exactly kSkinWidth x kSkinHeight; the mask is not checked here.
bool LoadStyle(const SkinLoader& skins, int s, PixelImage& skin, PixelImage& mask, std::string& error) {
    if (s < 0 || s >= kBuiltInStyleCount) {
        error = "Style " + std::to_string(s) + " is not one of the built-in styles.";
        return false;
    }
    if (!skins(s, skin, mask) || skin.Width() != kSkinWidth || skin.Height() != kSkinHeight) {
        error = "The skin picture of style \"" + std::string(BuiltInStyles()[static_cast<size_t>(s)].name) +
                "\" could not be loaded.";
        return false;
    }
    return true;
}

// Tints the skin in place. Both callers read the style parameters before this, from the untinted
// skin.
void Tint(PixelImage& skin, const MenuDocument& doc) {
    if (IsSwitchOn(doc.AutoAdjust)) TintAutoAdjust(skin, static_cast<uint32_t>(doc.MenuColor));
    else TintDirect(skin, static_cast<uint32_t>(doc.MenuColor));
}

}  // namespace

// The size is clamped before conversion. An alignment outside 0 to 2, such as 5, becomes 0.
FontDesc FontDescOf(const FontFields& f) {
    FontDesc d;
    d.Face = f.Name;
    d.Height = PointsToPixels(kFontPointsRange.Clamp(f.Size));
    d.Bold = IsFlagSet(f.Bold);
    d.Italic = IsFlagSet(f.Italic);
    d.Underline = IsFlagSet(f.Underline);
    d.Alignment = (f.Alignment >= 0 && f.Alignment <= 2) ? f.Alignment : 0;
    return d;
}

// Example: -1 becomes 0x00FFFFFF.
uint32_t PlainColor(int32_t c) { return static_cast<uint32_t>(c) & 0x00FFFFFFu; }

// Buttons carry only caption and description. Style is copied unchecked; RenderMenuDocument has
// already passed it through LoadStyle.
RenderDocument RenderDocumentOf(const MenuDocument& doc) {
    RenderDocument rd;
    rd.Style = doc.StyleNumber;
    rd.Title = doc.Title;
    rd.MenuText = doc.MenuText;
    for (const MenuButtonData& b : doc.Buttons) rd.Buttons.push_back({b.Caption, b.Description});
    rd.TitleFont = FontDescOf(doc.TitleFont);
    rd.TextFont = FontDescOf(doc.TextFont);
    rd.ButtonFont = FontDescOf(doc.ButtonFont);
    rd.TitleColor = PlainColor(doc.TitleFont.Color);
    rd.TextColor = PlainColor(doc.TextFont.Color);
    rd.ButtonColor = PlainColor(doc.ButtonFont.Color);
    rd.TitleShadowDepth = kShadowDepthRange.Clamp(doc.TitleShadowDepth);
    rd.TextShadowDepth = kShadowDepthRange.Clamp(doc.TextShadowDepth);
    rd.ButtonShadowDepth = kShadowDepthRange.Clamp(doc.ButtonShadowDepth);
    rd.TitleShadowColor = PlainColor(doc.TitleShadowColor);
    rd.TextShadowColor = PlainColor(doc.TextShadowColor);
    rd.ButtonShadowColor = PlainColor(doc.ButtonShadowColor);
    rd.AutoSizeMenu = IsSwitchOn(doc.AutoSizeMenu);
    rd.MenuWidth = kMenuWidthRange.Clamp(doc.MenuWidth);
    rd.MenuHeight = kMenuHeightRange.Clamp(doc.MenuHeight);
    rd.UsePhotoAspect = IsSwitchOn(doc.UsePhotoAspect);
    rd.AutoSizeButtons = IsSwitchOn(doc.AutoSizeButtons);
    rd.ButtonWidth = kButtonWidthRange.Clamp(doc.ButtonWidth);
    rd.ButtonHeight = kButtonHeightRange.Clamp(doc.ButtonHeight);
    rd.ButtonGap = kButtonGapRange.Clamp(doc.ButtonGap);
    return rd;
}

// The folder is joined to the name as is, so it must end with a separator. Style 7 reads
// "skin07.bmp", and also "mask07.bmp" if 7 is at least kFirstPhotoStyle. The folder is captured by
// value.
SkinLoader SkinsFromFolder(const std::string& folder) {
    return [folder](int style, PixelImage& skin, PixelImage& mask) {
        char name[32];
        std::snprintf(name, sizeof name, "skin%02d.bmp", style);
        if (!LoadBmpFile(folder + name, skin)) return false;
        // Empties a mask left over from a reused image when the style has none.
        mask = PixelImage();
        if (style >= kFirstPhotoStyle) {
            std::snprintf(name, sizeof name, "mask%02d.bmp", style);
            if (!LoadBmpFile(folder + name, mask)) return false;
        }
        return true;
    };
}

// The skin loads before anything is written, so a failure leaves the document unchanged.
bool ApplyStyle(MenuDocument& doc, int s, const SkinLoader& skins, std::string& error) {
    PixelImage skin, mask;
    if (!LoadStyle(skins, s, skin, mask, error)) return false;
    StyleParams params;
    ReadStyleParams(skin, &params);
    const BuiltInStyle& style = BuiltInStyles()[static_cast<size_t>(s)];
    doc.StyleNumber = s;
    doc.MenuColor = static_cast<int32_t>(PixelToColor(params.presets[0]));
    doc.TitleShadowDepth = params.titleShadowDepth;
    doc.TextShadowDepth = params.textShadowDepth;
    doc.ButtonShadowDepth = params.buttonShadowDepth;
    doc.TitleFont = FontFieldsOf(style.titleFont, doc.TitleFont.Color);
    doc.TextFont = FontFieldsOf(style.textFont, doc.TextFont.Color);
    doc.ButtonFont = FontFieldsOf(style.buttonFont, doc.ButtonFont.Color);
    doc.ButtonAnimation = style.animation;
    doc.ButtonGap = 8;
    // The text and shadow colours follow the tinted skin.
    Tint(skin, doc);
    SkinTextColors colors;
    // If no colours can be picked, the fonts and shadows keep their earlier colours.
    if (PickSkinTextColors(skin, colors)) {
        doc.TitleFont.Color = static_cast<int32_t>(colors.Title);
        doc.TextFont.Color = static_cast<int32_t>(colors.Text);
        doc.ButtonFont.Color = static_cast<int32_t>(colors.Button);
        doc.TitleShadowColor = static_cast<int32_t>(colors.TitleShadow);
        doc.TextShadowColor = static_cast<int32_t>(colors.TextShadow);
        doc.ButtonShadowColor = static_cast<int32_t>(colors.ButtonShadow);
    }
    return true;
}

// If style 5's skin fails to load, the document keeps these defaults without the style's fields,
// and false is returned with the error.
bool NewMenuDocument(MenuDocument& doc, const SkinLoader& skins, std::string& error) {
    doc = MenuDocument();
    doc.Title = "My Disc Menu";
    doc.MenuText = "Welcome to my menu, here you can access the contents of my disc.";
    doc.Position = 0;
    doc.AutoAdjust = 1;
    doc.AutoSizeMenu = 1;
    doc.MenuWidth = 400;
    doc.MenuHeight = 300;
    doc.UsePhotoAspect = 1;
    doc.AutoSizeButtons = 1;
    doc.ButtonWidth = 100;
    doc.ButtonHeight = 28;
    MenuButtonData close;
    close.Caption = "&Close Menu";
    close.ExitMenu = 1;
    doc.Buttons.push_back(close);
    return ApplyStyle(doc, 5, skins, error);
}

bool RenderMenuDocument(MenuDocument& doc, TextRenderer& text, const SkinLoader& skins, PhotoScaler& scaler,
                        const RenderOptions& options, std::string& error) {
    const int s = doc.StyleNumber;
    PixelImage skin, mask;
    if (!LoadStyle(skins, s, skin, mask, error)) return false;
    // An empty list is refused here because the code below reads the first button's place.
    if (doc.Buttons.empty() || doc.Buttons.size() > static_cast<size_t>(kMaxButtons)) {
        error = "A menu needs 1 to 20 buttons.";
        return false;
    }
    StyleParams params;
    ReadStyleParams(skin, &params);
    const BuiltInStyle& builtIn = BuiltInStyles()[static_cast<size_t>(s)];
    Tint(skin, doc);

    const RenderDocument rd = RenderDocumentOf(doc);

    RenderStyle style;
    style.Skin = &skin;
    style.Photo = params.photo;
    style.Mask = params.photo ? &mask : nullptr;
    // Style 15 gets no title.
    style.DrawTitle = s != 15;
    style.TitleX = builtIn.titleX;
    style.TitleY = builtIn.titleY;
    style.DefaultTitleHeight = builtIn.titleFont.height;

    PixelImage photoPicture;
    RenderPhoto photo;
    if (params.photo) {
        const std::string photoFile = ResolvePhotoPath(doc.PhotoPath, options.MenuFolder);
        const PathVerdict verdict = PhotoPathVerdict(photoFile);
        // Only a path that needs consent is stopped here; LoadPhotoFile refuses the outright
        // refused ones itself.
        if (verdict.Kind == PathVerdictKind::NeedsConsent && !options.NetworkPhotoAllowed) {
            error = "The photo \"" + photoFile + "\" is not opened: it " + verdict.Reason + ".";
            return false;
        }
        // An empty stored path fails even after resolving. The loader's reason, if any, follows
        // the path after a blank line.
        if (doc.PhotoPath.empty() || !LoadPhotoFile(photoFile, photoPicture, error)) {
            error = "Could not locate original source background: \r\r" + doc.PhotoPath +
                    (error.empty() ? std::string() : "\r\r" + error);
            return false;
        }
        // A photo read afresh is new to the scaler, whose cache may hold the last one.
        scaler.MarkPhotoChanged();
        photo.Width = photoPicture.Width();
        photo.Height = photoPicture.Height();
        // The lambdas hold references to locals of this function, so they are valid only until it
        // returns; engine.Render below runs within it.
        photo.Scale = [&](PixelImage& scaled, int w, int h) {
            if (options.FastScaling) scaler.ResizeFast(photoPicture, scaled, w, h);
            else scaler.ResizeSmooth(photoPicture, scaled, w, h);
        };
        photo.Blend = [](const PixelImage& scaled, const PixelImage& skinCopy, const PixelImage& maskCopy,
                         PixelImage& target, int x, int y) { MaskBlend(scaled, skinCopy, maskCopy, target, x, y); };
    }

    StyleEngine engine(text);
    RenderResult result;
    engine.Render(rd, style, params.photo ? &photo : nullptr, result);

    const RenderLayout& L = result.Layout;
    doc.Background = std::move(result.Background);
    for (size_t i = 0; i < doc.Buttons.size(); ++i) {
        MenuButtonData& b = doc.Buttons[i];
        // One picture and one place are taken per document button, by index.
        b.Images = std::move(result.ButtonPictures[i]);
        b.Left = L.ButtonPlaces[i].first;
        b.Top = L.ButtonPlaces[i].second;
        // The shortcut is recomputed from the caption on every render.
        b.Shortcut = ShortcutOf(b.Caption);
    }
    if (params.photo) {
        // Photo styles show no glyph; its pictures are blank ones of the usual size.
        for (PixelImage& g : doc.Glyph)
            if (g.Empty()) g = PixelImage(21, 9, 0);
    } else {
        doc.Glyph = std::move(result.Glyph);
    }
    doc.FirstButtonLeft = L.ButtonPlaces.front().first;
    doc.FirstButtonTop = L.ButtonPlaces.front().second;
    doc.TextLeft = L.TextBox.Left;
    doc.TextTop = L.TextBox.Top;
    doc.TextWidth = L.TextBox.Width;
    doc.TextHeight = L.TextBox.Height;
    // Same -1/0 switch convention as the font fields.
    doc.PhotoStyle = params.photo ? -1 : 0;
    return true;
}
