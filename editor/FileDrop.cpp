/*
 * Accepts files dragged from the shell onto one window through OLE drag and drop. A COM drop
 * target, created by Register, answers a copy effect while the dragged data carries a file list
 * and onAccepts, when set, agrees with the point. On a drop it stores the paths and point in its
 * FileDrop and posts kDroppedMessage to the window, and Deliver later passes them to onDrop.
 * Revoke, also run by the destructor, unregisters the window and cuts the target off from its
 * owner, so a target OLE still holds never reaches a destroyed FileDrop.
 */
#include "FileDrop.h"

#include <shellapi.h>

namespace {

// Asking for index 0xFFFFFFFF returns the file count; for each file a first call with no buffer
// returns its length without the terminator, so the buffer gets n + 1 characters and is cut back
// to n. Null data or a failed GetData gives an empty list.
std::vector<std::string> DroppedFiles(IDataObject* data) {
    std::vector<std::string> files;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (!data || FAILED(data->GetData(&format, &medium))) return files;
    if (auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            const UINT n = DragQueryFileA(drop, i, nullptr, 0);
            std::string path(n + 1, '\0');
            DragQueryFileA(drop, i, path.data(), n + 1);
            path.resize(n);
            if (!path.empty()) files.push_back(path);
        }
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return files;
}

// Checks only that a file list could be supplied, without fetching it, so dragging over the window
// stays cheap.
bool HoldsFiles(IDataObject* data) {
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return data && data->QueryGetData(&format) == S_OK;
}

}  // namespace

class FileDrop::Target final : public IDropTarget {
public:
    explicit Target(FileDrop& owner) : owner_(&owner) {}
    void Forget() { owner_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
            *out = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // refs_ starts at 1, which is the reference Register's owner holds and Revoke releases; the
    // last Release deletes the target.
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL at, DWORD* effect) override {
        // Whether files are present is decided once per drag here; DragOver reuses it at every
        // mouse move.
        files_ = HoldsFiles(data);
        return DragOver(0, at, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL at, DWORD* effect) override {
        // With no owner (after Revoke) or no file list the answer is no drop; an unset onAccepts
        // accepts every point.
        const bool accepts = files_ && owner_ && (!owner_->onAccepts || owner_->onAccepts(POINT{at.x, at.y}));
        *effect = accepts ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        files_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override {
        // The drop goes through the same test as the hover, so a point refused by onAccepts is
        // refused here too.
        DragOver(keys, at, effect);
        files_ = false;
        if (*effect == DROPEFFECT_NONE || !owner_ || !owner_->onDrop) return S_OK;
        const std::vector<std::string> files = DroppedFiles(data);
        if (files.empty()) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        owner_->dropped_ = files;
        owner_->droppedAt_ = POINT{at.x, at.y};
        // Posting instead of calling onDrop lets Drop return to OLE before the window handles the
        // files.
        PostMessageA(owner_->window_, kDroppedMessage, 0, 0);
        return S_OK;
    }

private:
    FileDrop* owner_;
    LONG refs_ = 1;
    bool files_ = false;
};

FileDrop::~FileDrop() { Revoke(); }

bool FileDrop::Register(HWND window) {
    // Any earlier registration is undone first, so one FileDrop serves one window at a time.
    Revoke();
    target_ = new Target(*this);
    if (FAILED(RegisterDragDrop(window, target_))) {
        // On failure the target is released at once; window_ stays null, so Revoke later has
        // nothing to unregister.
        target_->Forget();
        target_->Release();
        target_ = nullptr;
        return false;
    }
    window_ = window;
    return true;
}

void FileDrop::Revoke() {
    if (!target_) return;
    if (window_) RevokeDragDrop(window_);
    target_->Forget();
    target_->Release();
    target_ = nullptr;
    window_ = nullptr;
}

void FileDrop::Deliver() {
    std::vector<std::string> files;
    // Swapping empties dropped_ before onDrop runs, so a second posted message delivers nothing.
    files.swap(dropped_);
    if (!files.empty() && onDrop) onDrop(files, droppedAt_);
}
