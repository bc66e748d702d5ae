#pragma once

#include "core/Win32Types.h"

#include <memory>
#include <type_traits>

namespace velk {

struct GdiDeleter {
    void operator()(HBITMAP bitmap) const;
    void operator()(HFONT font) const;
    void operator()(HDC memoryDC) const;
};

/// Owns a bitmap, a font or a memory device context. Make one with `adoptGdiObject`.
template <class Handle> using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiDeleter>;

/// Takes over a new handle; empty for a null one.
template <class Handle> [[nodiscard]] GdiObject<Handle> adoptGdiObject(Handle handle);

/// How many GDI objects this module owns right now. A process has a quota of them, so a leak harms the host.
/// [any thread]
[[nodiscard]] int countGdiObjects();

}  // namespace velk
