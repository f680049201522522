#include "EditorSettings.h"

#include <cstdio>
#include <vector>

#include "FileSys.h"
#include "SharedRoutines.h"

namespace {

constexpr std::array<int32_t, kCustomColorCount> kDefaultCustomColors{16777215, 13948116, 11184810, 8355711,
                                                                      5592405,  2763306,  0};
constexpr std::array<int32_t, kPaletteCount> kDefaultPaletteStates{0, 0, 1, 0, 1};

// The value of a text IsIntegerText accepts: decimal, or hexadecimal behind "$"
// or "0x", whose full 32 bits are kept ("$FFFFFFFF" is -1).
bool ParseInt(const std::string& text, int32_t& out) {
    if (!IsIntegerText(text)) return false;
    size_t i = 0;
    while (text[i] == ' ' || text[i] == '\t') ++i;
    bool neg = false;
    if (text[i] == '+' || text[i] == '-') neg = text[i++] == '-';
    int base = 10;
    if (text[i] == '$') {
        base = 16;
        ++i;
    } else if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    uint32_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const uint32_t d = (c >= '0' && c <= '9') ? uint32_t(c - '0')
                           : (c >= 'a' && c <= 'f') ? uint32_t(c - 'a' + 10)
                                                    : uint32_t(c - 'A' + 10);
        v = v * uint32_t(base) + d;
    }
    // Unsigned arithmetic wraps as two's complement: -2147483648 comes out right.
    if (neg) v = 0u - v;
    out = static_cast<int32_t>(v);
    return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size() && lines.size() < static_cast<size_t>(kSettingsLineCount)) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // One CR belongs to the line end; anything before it is the value's.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Reads the lines in file order; each Int/Flag/Text takes the next line.
class LineReader {
public:
    explicit LineReader(const std::string& text) : lines_(SplitLines(text)) {}

    void Int(int32_t& v) {
        int32_t x;
        if (const std::string* line = Next(); line && ParseInt(*line, x)) {
            v = x;
            ++read_;
        }
    }
    void Flag(bool& v) {
        int32_t x = v ? -1 : 0;
        const int before = read_;
        Int(x);
        if (read_ != before) v = x != 0;
    }
    void Text(std::string& v) {
        if (const std::string* line = Next(); line && !line->empty()) {
            v = *line;
            ++read_;
        }
    }
    int Read() const { return read_; }

private:
    const std::string* Next() {
        return next_ < lines_.size() ? &lines_[next_++] : nullptr;
    }

    std::vector<std::string> lines_;
    size_t next_ = 0;
    int read_ = 0;
};

void PutLine(std::string& out, const std::string& value) {
    out += value;
    out += "\r\n";
}

void PutInt(std::string& out, int32_t v) { PutLine(out, std::to_string(v)); }
void PutFlag(std::string& out, bool v) { PutLine(out, v ? "-1" : "0"); }

}  // namespace

EditorSettings DefaultEditorSettings(const std::string& editorFolder, int screenWidth, int screenHeight) {
    EditorSettings s;
    s.CustomColors = kDefaultCustomColors;
    s.MenuFolder = editorFolder;
    s.OtherFolder = editorFolder;
    s.TipFlags.fill(0);
    s.PaletteStates = kDefaultPaletteStates;
    s.KeptFlag = true;
    s.Width = 640;
    s.Height = 360;
    s.Left = (screenWidth - s.Width) / 2;
    s.Top = (screenHeight - s.Height) / 2;
    s.PickerSlider = 100;
    s.FastScaling = true;
    s.OnePaletteAtATime = false;
    return s;
}

int ParseEditorSettings(const std::string& text, EditorSettings& s) {
    LineReader r(text);
    for (int32_t& c : s.CustomColors) r.Int(c);
    r.Text(s.MenuFolder);
    r.Text(s.OtherFolder);
    for (int32_t& t : s.TipFlags) r.Int(t);
    for (int32_t& p : s.PaletteStates) {
        r.Int(p);
        // The palettes only know open and shut; whatever else a file says is open.
        p = p != 0 ? 1 : 0;
    }
    r.Flag(s.KeptFlag);
    r.Int(s.Left);
    r.Int(s.Top);
    r.Int(s.Width);
    r.Int(s.Height);
    r.Int(s.PickerSlider);
    r.Flag(s.FastScaling);
    r.Flag(s.OnePaletteAtATime);
    return r.Read();
}

std::string FormatEditorSettings(const EditorSettings& s) {
    std::string out;
    for (int32_t c : s.CustomColors) PutInt(out, c);
    PutLine(out, s.MenuFolder);
    PutLine(out, s.OtherFolder);
    for (int32_t t : s.TipFlags) PutInt(out, t);
    for (int32_t p : s.PaletteStates) PutInt(out, p != 0 ? 1 : 0);
    PutFlag(out, s.KeptFlag);
    PutInt(out, s.Left);
    PutInt(out, s.Top);
    PutInt(out, s.Width);
    PutInt(out, s.Height);
    PutInt(out, s.PickerSlider);
    PutFlag(out, s.FastScaling);
    PutFlag(out, s.OnePaletteAtATime);
    out += "\r\n";
    return out;
}

bool ReadEditorSettingsFile(const std::string& path, EditorSettings& s, int* valuesRead) {
    if (valuesRead) *valuesRead = 0;
    if (!fs::FileExists(path)) return false;
    std::FILE* f = fs::OpenRead(path);
    if (!f) return false;
    // 43 short lines; a file far beyond that is not ours, and the first lines
    // are all that would be read of it anyway.
    constexpr size_t kMaxRead = 64 * 1024;
    std::string text;
    char buf[4096];
    size_t n;
    while (text.size() < kMaxRead && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    const int read = ParseEditorSettings(text, s);
    if (valuesRead) *valuesRead = read;
    return true;
}

std::string EditorSettingsTempPath(const std::string& path, unsigned long processId) {
    return path + ".~" + std::to_string(processId) + ".new";
}

bool WriteEditorSettingsFile(const std::string& path, const EditorSettings& s) {
    const std::string text = FormatEditorSettings(s);
    // Written whole beside the old file and then moved over it, so closing the
    // editor on a full disk or in a read-only folder keeps the settings it had.
    const std::string temp = EditorSettingsTempPath(path, fs::ProcessId());
    std::FILE* f = fs::CreateNew(temp);
    if (!f && fs::FileExists(temp)) {
        // Left by an editor of this process number that stopped between writing
        // and moving.
        fs::RemoveFile(temp);
        f = fs::CreateNew(temp);
    }
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = fs::FlushToDisk(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && fs::MoveOver(temp, path)) return true;
    fs::RemoveFile(temp);
    return false;
}
