/*
 * Looks up how common a font family is in a fixed table of "Name|NN" rows and turns that share
 * into a coloured gauge glyph. FontPopularity scans the rows for an exact name and reads the two
 * digits after the bar. GaugeRows turns the share into a number of rows to fill from the bottom.
 * PaintGauge then passes each template pixel in those rows and gauge columns through GaugePixel,
 * which scales a red-to-green colour by the pixel's blue brightness. The only state is the
 * constant table, which FontPopularityTable also hands out whole.
 */
#include "FontPopularity.h"

#include <algorithm>
#include <cstring>

namespace {

// Shares are of desktop computers. Families that ship with the systems come
// before those that come with applications, and those before families a user
// installs by choice; a family found in several places is listed once, under
// the most common.
const char* const kRows[kFontPopularityRows] = {
    // The fonts every browser and office program falls back on, and the generic families.
    "Arial|99", "Times New Roman|99", "Arial Black|98", "Courier New|98", "Verdana|98", "Comic Sans MS|97",
    "Courier|97", "Monospace|97", "Sans-Serif|97", "Serif|97", "Trebuchet MS|96", "Georgia|95", "Impact|95",
    "Arial Narrow|88", "Helvetica|88", "Tahoma|88",
    // Fonts of Windows itself, from the oldest bitmap faces to the script and user-interface
    // families of later releases.
    "Lucida Console|88", "Lucida Sans Unicode|88", "Palatino Linotype|88", "Microsoft Sans Serif|87",
    "Symbol|87", "Webdings|87", "Wingdings|87", "Franklin Gothic Medium|86", "Marlett|86", "MS Sans Serif|86",
    "MS Serif|86", "Small Fonts|86", "System|85", "Terminal|85", "Fixedsys|85", "Modern|85", "Roman|84",
    "Script|84", "Segoe UI|84", "Calibri|84", "Cambria|83", "Consolas|83", "Candara|83", "Constantia|83",
    "Corbel|83", "Cambria Math|82", "Sylfaen|82", "Estrangelo Edessa|82", "Mangal|82", "Latha|81",
    "Gautami|81", "Kartika|81", "Raavi|81", "Shruti|81", "Tunga|80", "Vrinda|80", "MV Boli|80",
    "Segoe Print|80", "Segoe Script|79", "Segoe UI Symbol|79", "Segoe UI Light|79", "Segoe UI Semibold|79",
    "Gabriola|79", "Microsoft Himalaya|78", "Microsoft JhengHei|78", "Microsoft New Tai Lue|78",
    "Microsoft PhagsPa|78", "Microsoft Tai Le|77", "Microsoft YaHei|77", "Microsoft Yi Baiti|77",
    "Mongolian Baiti|77", "MS Gothic|76", "MS PGothic|76", "MS UI Gothic|76", "SimSun|76", "NSimSun|76",
    "SimSun-ExtB|75", "MingLiU-ExtB|75", "PMingLiU-ExtB|75", "MingLiU_HKSCS-ExtB|75", "Malgun Gothic|74",
    "Iskoola Pota|74", "Kalinga|74", "Euphemia|74", "Plantagenet Cherokee|74", "Nyala|73", "Segoe UI Black|73",
    "Segoe UI Semilight|73", "Calibri Light|73", "Ebrima|72", "Gadugi|72", "Nirmala UI|72", "Leelawadee UI|72",
    "Javanese Text|72", "Myanmar Text|71", "Segoe UI Emoji|71", "Segoe UI Historic|71", "Sitka Text|71",
    "Sitka Small|70", "Sitka Heading|70", "Sitka Display|70", "Sitka Subheading|70", "Sitka Banner|69",
    "Yu Gothic|69", "Yu Gothic UI|69", "Segoe MDL2 Assets|69", "Bahnschrift|69", "Ink Free|68",
    "HoloLens MDL2 Assets|68", "Lucida Sans|68", "Segoe UI Variable|68", "Segoe Fluent Icons|67",
    "Cascadia Code|67", "Cascadia Mono|67",
    // Fonts that come with Office and other Windows applications, and the East Asian, Arabic, Hebrew, Thai and Indic
    // families of Windows language support.
    "Arial Unicode MS|66", "Book Antiqua|66", "Bookman Old Style|66", "Century Gothic|66", "Garamond|65",
    "Monotype Corsiva|65", "Wingdings 2|65", "Wingdings 3|65", "Bookshelf Symbol 7|65",
    "MS Reference Sans Serif|65", "MS Reference Specialty|65", "Arial Rounded MT Bold|64", "Century|64",
    "Century Schoolbook|64", "Haettenschweiler|64", "Lucida Bright|64", "Lucida Fax|64",
    "Lucida Handwriting|64", "Lucida Calligraphy|63", "Lucida Sans Typewriter|63", "Franklin Gothic Book|63",
    "Franklin Gothic Demi|63", "Franklin Gothic Demi Cond|63", "Franklin Gothic Heavy|63",
    "Franklin Gothic Medium Cond|63", "Gill Sans MT|62", "Gill Sans MT Condensed|62",
    "Gill Sans Ultra Bold|62", "Tw Cen MT|62", "Tw Cen MT Condensed|62", "Tw Cen MT Condensed Extra Bold|62",
    "Rockwell|62", "Rockwell Condensed|61", "Rockwell Extra Bold|61", "Perpetua|61", "Perpetua Titling MT|61",
    "Goudy Old Style|61", "Goudy Stout|61", "Bodoni MT|61", "Bodoni MT Black|60", "Bodoni MT Condensed|60",
    "Calisto MT|60", "Californian FB|60", "Baskerville Old Face|60", "Bell MT|60", "Centaur|59",
    "High Tower Text|59", "Footlight MT Light|59", "Bernard MT Condensed|59", "Berlin Sans FB|59",
    "Berlin Sans FB Demi|59", "Agency FB|59", "Algerian|58", "Bauhaus 93|58", "Blackadder ITC|58",
    "Bradley Hand ITC|58", "Britannic Bold|58", "Broadway|58", "Brush Script MT|58", "Castellar|57",
    "Chiller|57", "Colonna MT|57", "Cooper Black|57", "Copperplate Gothic Bold|57",
    "Copperplate Gothic Light|57", "Curlz MT|57", "Edwardian Script ITC|56", "Elephant|56", "Engravers MT|56",
    "Eras Bold ITC|56", "Eras Demi ITC|56", "Eras Light ITC|56", "Eras Medium ITC|56", "Felix Titling|55",
    "Forte|55", "Freestyle Script|55", "French Script MT|55", "Gigi|55", "Gloucester MT Extra Condensed|55",
    "Harlow Solid Italic|55", "Harrington|54", "Imprint MT Shadow|54", "Informal Roman|54", "Jokerman|54",
    "Juice ITC|54", "Kristen ITC|54", "Kunstler Script|54", "Magneto|53", "Maiandra GD|53",
    "Matura MT Script Capitals|53", "Mistral|53", "Modern No. 20|53", "Niagara Engraved|53",
    "Niagara Solid|53", "OCR A Extended|52", "Old English Text MT|52", "Onyx|52", "Palace Script MT|52",
    "Papyrus|52", "Parchment|52", "Playbill|52", "Poor Richard|51", "Pristina|51", "Rage Italic|51",
    "Ravie|51", "Script MT Bold|51", "Showcard Gothic|51", "Snap ITC|51", "Stencil|50", "Tempus Sans ITC|50",
    "Viner Hand ITC|50", "Vivaldi|50", "Vladimir Script|50", "Wide Latin|50", "MT Extra|50", "MS Mincho|49",
    "MS PMincho|49", "Meiryo|49", "Meiryo UI|49", "Gulim|49", "Dotum|49", "Batang|48", "Gungsuh|48",
    "MingLiU|48", "PMingLiU|48", "SimHei|48", "KaiTi|48", "FangSong|48", "Yu Mincho|47", "Microsoft Uighur|47",
    "Arabic Typesetting|47", "Simplified Arabic|47", "Traditional Arabic|47", "Sakkal Majalla|47",
    "Urdu Typesetting|47", "Aharoni|46", "Andalus|46", "David|46", "FrankRuehl|46", "Gisha|46",
    "Levenim MT|46", "Miriam|46", "Narkisim|45", "Rod|45", "Angsana New|45", "Browallia New|45",
    "Cordia New|45", "Leelawadee|45", "DaunPenh|45", "DokChampa|44", "MoolBoran|44", "Khmer UI|44",
    "Lao UI|44", "Aparajita|44", "Kokila|44", "Utsaah|44", "Vani|43", "Vijaya|43", "Shonar Bangla|43",
    "Aptos|43",
    // Fonts of the Macintosh.
    "Helvetica Neue|42", "Lucida Grande|42", "Geneva|42", "Monaco|42", "Menlo|41", "Times|41", "Palatino|41",
    "Optima|41", "Futura|41", "Gill Sans|41", "Didot|40", "Baskerville|40", "Big Caslon|40", "Bodoni 72|40",
    "Cochin|40", "Copperplate|40", "Hoefler Text|40", "Marker Felt|39", "Chalkboard|39", "Chalkboard SE|39",
    "Chalkduster|39", "American Typewriter|39", "Apple Chancery|39", "Apple Color Emoji|39",
    "Apple Symbols|38", "Avenir|38", "Avenir Next|38", "Avenir Next Condensed|38", "Andale Mono|38",
    "Herculanum|38", "Zapfino|37", "Zapf Dingbats|37", "Skia|37", "Trattatello|37", "Noteworthy|37",
    "Phosphate|37", "SignPainter|37", "Snell Roundhand|36", "Savoye LET|36", "Bradley Hand|36", "Athelas|36",
    "Charter|36", "Iowan Old Style|36", "Seravek|35", "Superclarendon|35", "Luminari|35", "Party LET|35",
    "Academy Engraved LET|35", "Bodoni Ornaments|35", "Bodoni 72 Oldstyle|35", "Bodoni 72 Smallcaps|34",
    "Marion|34", "Apple Braille|34", "STIXGeneral|34", "SF Pro|34", "SF Mono|34", "SF Compact|34",
    "New York|33", "Hiragino Sans|33", "Hiragino Mincho ProN|33", "Hiragino Kaku Gothic ProN|33",
    "Hiragino Maru Gothic ProN|33", "Osaka|33", "Klee|32", "Tsukushi A Round Gothic|32", "PingFang SC|32",
    "PingFang TC|32", "PingFang HK|32", "Heiti SC|32", "Heiti TC|32", "STHeiti|31", "Songti SC|31",
    "Songti TC|31", "Kaiti SC|31", "Apple SD Gothic Neo|31", "AppleGothic|31", "AppleMyungjo|30",
    "Nanum Gothic|30", "Nanum Myeongjo|30", "Kailasa|30", "Krungthep|30", "Kefa|30", "Thonburi|30",
    "Ayuthaya|29", "Silom|29", "Sathu|29", "Sukhumvit Set|29", "Geeza Pro|29", "Corsiva Hebrew|29",
    "Raanana|29", "Arial Hebrew|28", "Euphemia UCAS|28", "Mshtakan|28", "Devanagari MT|28",
    "ITF Devanagari|28", "Kohinoor Devanagari|28", "Kohinoor Bangla|27", "Kohinoor Telugu|27",
    "Mukta Mahee|27", "Noto Nastaliq Urdu|27",
    // Fonts that come with Adobe's design programs.
    "Myriad Pro|26", "Minion Pro|26", "Adobe Caslon Pro|26", "Adobe Garamond Pro|26", "Adobe Jenson Pro|25",
    "Trajan Pro|25", "Kozuka Gothic Pro|25", "Kozuka Mincho Pro|25", "Adobe Arabic|25", "Adobe Hebrew|25",
    "Adobe Devanagari|25", "Adobe Fangsong Std|25", "Adobe Heiti Std|24", "Adobe Kaiti Std|24",
    "Adobe Song Std|24", "Adobe Ming Std|24", "Adobe Myungjo Std|24", "Adobe Gothic Std|24",
    "Adobe Fan Heiti Std|24", "Adobe Naskh|24", "Adobe Thai|23", "Myriad Arabic|23", "Myriad Hebrew|23",
    "Birch Std|23", "Blackoak Std|23", "Brush Script Std|23", "Chaparral Pro|23", "Charlemagne Std|23",
    "Cooper Std|22", "Giddyup Std|22", "Hobo Std|22", "Letter Gothic Std|22", "Lithos Pro|22",
    "Mesquite Std|22", "Nueva Std|22", "OCR A Std|22", "Orator Std|21", "Poplar Std|21",
    "Prestige Elite Std|21", "Rosewood Std|21", "Stencil Std|21", "Tekton Pro|21", "Bickham Script Pro|21",
    "Bell Gothic Std|21", "Caflisch Script Pro|20", "Arno Pro|20", "Garamond Premier Pro|20", "Warnock Pro|20",
    // Fonts of Linux distributions and TeX, and the free families they carry.
    "DejaVu Sans|20", "DejaVu Serif|20", "DejaVu Sans Mono|20", "Liberation Sans|20", "Liberation Serif|20",
    "Liberation Mono|20", "Liberation Sans Narrow|20", "Roboto|20", "Open Sans|20", "Noto Sans|19",
    "Noto Serif|19", "Noto Sans Mono|19", "Noto Color Emoji|19", "Lato|19", "Source Sans Pro|19",
    "Source Serif Pro|19", "Source Code Pro|19", "Bitstream Vera Sans|19", "Bitstream Vera Serif|19",
    "Bitstream Vera Sans Mono|19", "FreeSans|19", "FreeSerif|19", "FreeMono|19", "Nimbus Sans|19",
    "Nimbus Roman|19", "Nimbus Mono PS|18", "Nimbus Sans Narrow|18", "URW Bookman|18", "URW Gothic|18",
    "C059|18", "P052|18", "Z003|18", "Ubuntu|18", "Ubuntu Mono|18", "Ubuntu Condensed|18", "Cantarell|18",
    "Droid Sans|18", "Droid Serif|18", "Droid Sans Mono|18", "Droid Sans Fallback|18", "Noto Sans CJK SC|18",
    "Noto Sans CJK JP|18", "Noto Sans CJK KR|17", "Noto Serif CJK SC|17", "Source Han Sans|17",
    "Source Han Serif|17", "Montserrat|17", "Carlito|17", "Caladea|17", "Cousine|17", "Arimo|17", "Tinos|17",
    "Oxygen|17", "Oxygen Mono|17", "Hack|17", "Inconsolata|17", "Fira Sans|17", "Fira Mono|17", "Fira Code|16",
    "Linux Libertine O|16", "Linux Biolinum O|16", "Gentium Plus|16", "Gentium Book Basic|16", "Charis SIL|16",
    "Doulos SIL|16", "Andika|16", "WenQuanYi Micro Hei|16", "WenQuanYi Zen Hei|16", "AR PL UMing|16",
    "AR PL UKai|16", "IPAGothic|16", "IPAMincho|16", "Takao Gothic|16", "VL Gothic|16", "Overpass|16",
    "Overpass Mono|15", "Red Hat Display|15", "Red Hat Text|15", "Red Hat Mono|15", "Symbola|15", "Unifont|15",
    "Luxi Sans|15", "Luxi Serif|15", "Luxi Mono|15", "Utopia|15", "Bitstream Charter|15",
    "Courier 10 Pitch|15", "Latin Modern Roman|15", "Latin Modern Mono|15", "Latin Modern Sans|15",
    "TeX Gyre Termes|15", "TeX Gyre Heros|14", "TeX Gyre Pagella|14", "STIX Two Text|14", "STIX Two Math|14",
    "Junicode|14", "Cardo|14", "EB Garamond|14", "Comic Neue|14", "Gelasio|14",
    // Free families from web font catalogues, installed by those who design with them.
    "Raleway|14", "Oswald|14", "PT Sans|14", "PT Serif|14", "PT Mono|14", "PT Sans Narrow|14",
    "Merriweather|14", "Roboto Condensed|14", "Roboto Slab|14", "Roboto Mono|14", "Poppins|14",
    "Playfair Display|14", "Lora|14", "Nunito|14", "Nunito Sans|14", "Inter|13", "IBM Plex Sans|13",
    "IBM Plex Serif|13", "IBM Plex Mono|13", "Titillium Web|13", "Rubik|13", "Work Sans|13", "Bebas Neue|13",
    "Quicksand|13", "Anton|13", "Cabin|13", "Bitter|13", "Dosis|13", "Libre Baskerville|13", "Josefin Sans|13",
    "Karla|13", "Crimson Text|13", "Abel|13", "Fjalla One|13", "Arvo|13", "Lobster|13", "Varela Round|13",
    "Exo 2|13", "Yanone Kaffeesatz|13", "Questrial|13", "Bree Serif|13", "Libre Franklin|13", "Heebo|13",
    "Kanit|12", "Prompt|12", "Maven Pro|12", "Signika|12", "Comfortaa|12", "Barlow|12", "Cinzel|12",
    "Vollkorn|12", "Amiri|12", "Cormorant Garamond|12", "Alegreya|12", "Old Standard TT|12", "Space Mono|12",
    "DM Sans|12", "Manrope|12", "Mulish|12", "Jost|12", "Space Grotesk|12", "Public Sans|12",
    "Dancing Script|12", "Pacifico|12", "Indie Flower|12", "Shadows Into Light|12", "Amatic SC|12",
    "Abril Fatface|12", "Righteous|12", "Permanent Marker|12", "Great Vibes|12", "Kaushan Script|11",
    "Sacramento|11", "Satisfy|11", "Caveat|11", "Gloria Hallelujah|11", "Architects Daughter|11",
    "Special Elite|11", "Bangers|11", "Fredoka One|11", "Luckiest Guy|11", "Orbitron|11", "Press Start 2P|11",
    "VT323|11", "Monoton|11", "Creepster|11",
    // Display faces few have installed.
    "Nosifer|10", "Eater|10", "Butcherman|10", "Frijole|10", "Faster One|10", "Ewert|10", "Fascinate|10",
    "Diplomata|10", "Plaster|10", "Sancreek|10", "Smokum|10", "Rye|10", "Emblema One|10", "Erica One|10",
    "Chango|10", "Monofett|10", "Spicy Rice|10", "Trade Winds|10", "UnifrakturMaguntia|10",
    "UnifrakturCook|10", "Pirata One|10", "Metamorphous|10", "MedievalSharp|10", "Uncial Antiqua|10",
    "Bungee Shade|10", "Almendra|10", "IM Fell English|10",
};

// The gauge's coloured part spans these columns; the rest of the glyph is frame.
constexpr int kGaugeLeft = 3;
// Inclusive: PaintGauge paints x = 3 through 12, ten columns, and lowers this to the glyph's last
// column when the glyph is narrower than 13 pixels.
constexpr int kGaugeRight = 12;

}  // namespace

// Returns the static array itself, so the pointer and every row text stay valid for the whole run
// and must not be freed.
const char* const* FontPopularityTable() { return kRows; }

// A linear scan in table order, so where a name appears more than once, the row nearer the top
// wins.
int FontPopularity(const std::string& name) {
    for (const char* row : kRows) {
        // A row without a bar names no font and is passed over rather than matched.
        const char* bar = std::strchr(row, '|');
        if (!bar) continue;
        // The length is compared first, so "Arial" does not match the row "Arial Black|98"
        // (lengths 5 and 11), and "Arial Black" does not match "Arial|99". On a match, the two
        // characters after the bar are read as tens and units: "Georgia|95" gives 9 * 10 + 5 = 95.
        if (static_cast<size_t>(bar - row) == name.size() && name.compare(0, name.size(), row, name.size()) == 0)
            return (bar[1] - '0') * 10 + (bar[2] - '0');
    }
    // Also reached for an empty name, since no row starts with its bar.
    return 0;
}

// Truncates share / 6.4 and adds one. Share 0 gives 0 + 1 = 1 row, 10 gives 1.56 → 2, 50 gives
// 7.81 → 8, 99 gives 15.47 → 16, and 100 gives 15.63 → 16. Shares above 100 give more than 16
// rows, which PaintGauge clamps to the glyph's height. A share below -6 gives 0 or fewer rows,
// because the cast truncates toward zero (-7 / 6.4 → -1, plus one is 0).
int GaugeRows(int share) { return static_cast<int>(share / 6.4) + 1; }

// The result never has any blue. A pixel that has already been painted therefore has x = 0 and
// comes out black if passed through again.
uint32_t GaugePixel(uint32_t templatePixel, int share) {
    // The test looks only at the three colour bytes, so a pixel with only the top byte set still
    // counts as black and returns 0.
    if ((templatePixel & 0xFFFFFFu) == 0) return 0;
    // The low byte of a 0x00RRGGBB pixel is blue, taken as 0 to 1. A template pixel with red or
    // green but no blue also comes out black.
    const double x = (templatePixel & 0xFFu) / 255.0;
    // Red holds full up to half the computers, then fades out; green climbs to
    // three quarters over the same half and holds. Rare fonts look red, common
    // ones green, the middle amber.
    const int red = static_cast<int>(x * (share <= 50 ? 255 : (100 - share) * 5.1));
    // With full brightness (x = 1), share 25 gives red 255 and green 96 (0xFF6000). Share 50 gives
    // 255 and 192, and share 75 gives red (100 - 75) * 5.1 = 127.5 → 127 with green 192. Share 99
    // gives red 5 and green 192. A share over 100 makes red negative, and a negative share makes
    // green negative; the clamp below turns either to 0.
    const int green = static_cast<int>(x * (share <= 50 ? share * 3.84 : 192));
    // Shares outside 0..100 come from no table row; they still give a colour.
    return static_cast<uint32_t>(std::clamp(red, 0, 255)) << 16 |
           static_cast<uint32_t>(std::clamp(green, 0, 255)) << 8;
}

// Reads each pixel and overwrites it in the same surface. It must be given the unpainted template
// each time, because a second pass would turn the coloured pixels black.
void PaintGauge(PixelSurface& glyph, int share) {
    const int h = glyph.Height();
    // For a 16-row glyph and share 50, rows = 8, so top = 8 and rows 8 to 15 are painted. The
    // clamp at 0 keeps a row count larger than the glyph, from a share above 100, inside it.
    const int top = std::max(0, h - GaugeRows(share));
    // When the glyph is narrower than four pixels, right falls below kGaugeLeft and no column is
    // painted.
    const int right = std::min(kGaugeRight, glyph.Width() - 1);
    // Rows above top and the columns outside 3 to right are left exactly as the template had them.
    for (int y = top; y < h; ++y)
        for (int x = kGaugeLeft; x <= right; ++x) glyph.At(x, y) = GaugePixel(glyph.At(x, y), share);
}
