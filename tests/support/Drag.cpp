/*
 * Plays the source of an OLE drag by calling the editor's drop target directly, without the
 * system's drag loop. ofText() and ofFiles() pack their input into the bytes of one clipboard
 * format, and the constructor wraps these in a data object and calls DragEnter, so every later
 * step follows an enter. Each effect goes in as what is allowed and comes back as what the target
 * chose.
 */
#include "support/Drag.h"

#include "core/Text.h"
#include "gui/Editor.h"
#include "gui/Window.h"

#include <windows.h>

#include <shlobj.h>

#include <cstring>

namespace velk::test {
namespace {

constexpr DWORD kAllowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;

// Drop targets take screen coordinates: with the client area at (100, 50), the point (30, 30)
// becomes (130, 80).
POINTL toScreen(const Editor& editor, Point point) {
    point += editor.getWindow()->getClientScreenRect().getTopLeft();
    return {point.x, point.y};
}

}  // namespace

/// Offers one block of bytes in one format.
class Drag::DataObject final : public IDataObject {
public:
    DataObject(CLIPFORMAT format, std::string bytes) : format_(format), bytes_(std::move(bytes)) {}

    STDMETHODIMP GetData(FORMATETC* wanted, STGMEDIUM* medium) override {
        if (wanted->cfFormat != format_) return DV_E_FORMATETC;
        *medium = {};
        medium->tymed = TYMED_HGLOBAL;
        // With GMEM_FIXED the handle is itself the pointer, so no lock is needed. Each call makes
        // a new block, which the receiver has to free, since the medium names no other owner.
        medium->hGlobal = GlobalAlloc(GMEM_FIXED, bytes_.size());
        std::memcpy(medium->hGlobal, bytes_.data(), bytes_.size());
        return S_OK;
    }

    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The counts are fixed because the Drag owns this object. A Release() never deletes it, and a
    // reference does not keep it alive beyond the Drag.
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    CLIPFORMAT format_;
    std::string bytes_;
};

Drag Drag::ofText(Editor& editor, const std::string& text) {
    // The text ends at its null, but the block goes on, so a reader that takes the block's size
    // for the text's length is found out.
    return {editor, CF_TEXT, text + '\0' + "left-overs in the block"};
}

Drag Drag::ofFiles(Editor& editor, const std::vector<std::string>& paths) {
    std::wstring list;
    // Each path ends with a null and the list with one more: "a" and "b" become a, 0, b, 0, 0. The
    // header's pFiles is the offset at which this list begins.
    for (const std::string& path : paths) list += toWide(path) + L'\0';
    list += L'\0';
    const DROPFILES header{.pFiles = sizeof header, .fWide = TRUE};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(wchar_t));
    return {editor, CF_HDROP, bytes};
}

Drag::Drag(Editor& editor, unsigned short format, const std::string& bytes)
    : editor_(editor), data_(std::make_unique<DataObject>(format, bytes)) {
    DWORD effect = kAllowed;
    editor_.getDropTarget()->DragEnter(data_.get(), MK_LBUTTON, toScreen(editor_, {}), &effect);
}

// Defined here because deleting the DataObject needs its complete type. It sends no DragLeave.
Drag::~Drag() = default;

unsigned long Drag::moveTo(Point point) {
    DWORD effect = kAllowed;
    editor_.getDropTarget()->DragOver(MK_LBUTTON, toScreen(editor_, point), &effect);
    return effect;
}

unsigned long Drag::dropAt(Point point) {
    // The target sees the drag over the point first, and the effect it answers there is passed on
    // to Drop, even if it is none.
    DWORD effect = moveTo(point);
    editor_.getDropTarget()->Drop(data_.get(), 0, toScreen(editor_, point), &effect);
    return effect;
}

void Drag::leave() {
    editor_.getDropTarget()->DragLeave();
}

}  // namespace velk::test
