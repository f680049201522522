// RAII for GDI handles: move-only owners, never reference-counted.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace ui {

template <typename H>
class GdiObj {
public:
    GdiObj() = default;
    explicit GdiObj(H h) : h_(h) {}
    ~GdiObj() { reset(); }
    GdiObj(GdiObj&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    GdiObj& operator=(GdiObj&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    GdiObj(const GdiObj&) = delete;
    GdiObj& operator=(const GdiObj&) = delete;
    H get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void reset(H h = nullptr) {
        if (h_) DeleteObject(h_);
        h_ = h;
    }

private:
    H h_ = nullptr;
};

class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    ~SelectGuard() { SelectObject(dc_, old_); }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

class PaintDC {
public:
    explicit PaintDC(HWND h) : h_(h) { dc_ = BeginPaint(h, &ps_); }
    ~PaintDC() { EndPaint(h_, &ps_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC dc() const { return dc_; }
    const RECT& rect() const { return ps_.rcPaint; }

private:
    HWND h_;
    HDC dc_;
    PAINTSTRUCT ps_;
};

class ClientDC {
public:
    explicit ClientDC(HWND h) : h_(h), dc_(GetDC(h)) {}
    ~ClientDC() { ReleaseDC(h_, dc_); }
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND h_;
    HDC dc_;
};

class MemDC {
public:
    explicit MemDC(HDC compatible = nullptr) : dc_(CreateCompatibleDC(compatible)) {}
    ~MemDC() { DeleteDC(dc_); }
    MemDC(const MemDC&) = delete;
    MemDC& operator=(const MemDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
};

struct FontSpec {
    std::string face = "Tahoma";
    int points = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int pixels = 0;  // character height in pixels; when set it wins over points
    bool operator<(const FontSpec& o) const;
};
// A font to select while drawing or measuring: the cache keeps the fonts used
// last (a user typing a font name asks for a new one with each key) and deletes
// the one unused longest when it is full, so a handle is good until
// kCachedFonts other fonts have been asked for. Never give one to a control.
constexpr size_t kCachedFonts = 64;
HFONT CachedFont(const FontSpec& wanted);
// A font for a control (WM_SETFONT): it lives until the program ends.
HFONT SharedFont(const FontSpec& wanted);

}  // namespace ui
