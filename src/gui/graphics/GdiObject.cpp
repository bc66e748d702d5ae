#include "gui/graphics/GdiObject.h"

#include <windows.h>

#include <atomic>

namespace velk {
namespace {

std::atomic<int> liveObjects = 0;

/// The system refuses to delete an object that is still in use, and such a one stays counted.
void countDeletion(BOOL deleted) {
    if (deleted) --liveObjects;
}

}  // namespace

void GdiDeleter::operator()(HBITMAP bitmap) const {
    countDeletion(DeleteObject(bitmap));
}

void GdiDeleter::operator()(HFONT font) const {
    countDeletion(DeleteObject(font));
}

void GdiDeleter::operator()(HDC memoryDC) const {
    countDeletion(DeleteDC(memoryDC));
}

template <class Handle> GdiObject<Handle> adoptGdiObject(Handle handle) {
    if (handle) ++liveObjects;
    return GdiObject<Handle>(handle);
}

template GdiObject<HBITMAP> adoptGdiObject(HBITMAP);
template GdiObject<HFONT> adoptGdiObject(HFONT);
template GdiObject<HDC> adoptGdiObject(HDC);

int countGdiObjects() {
    return liveObjects;
}

}  // namespace velk
