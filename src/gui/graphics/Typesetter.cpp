/*
 * Draws and measures UTF-16 text through one GDI call, which either paints or only computes a
 * rectangle. Both paths fetch a font from a small cache, select it into a device context for the
 * length of the call and put the previous one back. The font has to be selected before anything is
 * laid out, as GDI measures with the font that the context holds.
 */
#include "gui/graphics/Typesetter.h"

#include "core/Rounding.h"
#include "core/Text.h"

#include <windows.h>

#include <algorithm>

namespace velk {
namespace {

constexpr Alignment kHorizontal{Align::Left, Align::Right, Align::Center};
constexpr Alignment kVertical{Align::Top, Align::Bottom, Align::Middle};

int toSystemWeight(FontWeight weight) {
    switch (weight) {
    case FontWeight::Light: return FW_LIGHT;
    case FontWeight::SemiBold: return FW_SEMIBOLD;
    case FontWeight::Bold: return FW_BOLD;
    case FontWeight::Black: return FW_BLACK;
    default: return FW_NORMAL;
    }
}

/// Gives a device context a font until the end of the scope.
class FontSelection {
public:
    // SelectObject returns the font it replaces, which the destructor selects again. A font must
    // not be deleted while a context holds it, so the cache may drop this one only after the scope
    // has ended.
    FontSelection(HDC dc, HFONT font) : dc_(dc), previous_(SelectObject(dc, font)) {}
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;
    ~FontSelection() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// With DT_CALCRECT nothing is drawn and the result is the box fitted to the text; otherwise the
// text is painted and the box comes back as it was.
Rect layOut(HDC dc, const std::wstring& text, const Rect& box, UINT format) {
    RECT rect{box.left, box.top, box.right, box.bottom};
    // An ampersand in a name is a character, not the mark of a shortcut.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
    return Rect::fromEdges(rect.left, rect.top, rect.right, rect.bottom);
}

}  // namespace

GdiObject<HFONT> realizeFont(const Font& font, bool smooth) {
    // The skins name sans-serif faces. Where one is missing, the system picks by the family, and should pick alike.
    constexpr DWORD kFamily = FF_SWISS | VARIABLE_PITCH;
    // A positive height asks GDI for the height of the whole character cell, not of the em square.
    // The size is rounded first, since GDI takes whole units.
    return adoptGdiObject(CreateFontW(roundToInt(font.getSize()), 0, 0, 0, toSystemWeight(font.getWeight()),
                                      font.getStyle() == FontStyle::Italic, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, smooth ? CLEARTYPE_QUALITY : NONANTIALIASED_QUALITY, kFamily,
                                      toWide(font.getName()).c_str()));
}

void Typesetter::draw(HDC dc, std::string_view text, const Rect& box, const Font& font, Alignment alignment) {
    const FontSelection selection(dc, getHandle(font, !alignment.has(Align::Unsmoothed)));
    // Each direction is decided by itself: a call that only says Right still takes its vertical
    // placement from the font.
    const Alignment horizontal = alignment.has(kHorizontal) ? alignment : font.getAlignment();
    const Alignment vertical = alignment.has(kVertical) ? alignment : font.getAlignment();
    const std::wstring wide = toWide(text);

    Rect placed = box;
    // DrawTextW can place only single lines at the middle or bottom, so the top edge is moved by
    // hand, which also works for several lines.
    if (vertical.has({Align::Middle, Align::Bottom})) {
        // A box 40 high with text 16 high leaves 24: the top moves down by 12 for the middle and
        // by 24 for the bottom. Text taller than the box gives a negative slack and moves the top
        // up.
        const int slack = box.getHeight() - layOut(dc, wide, box, DT_CALCRECT).getHeight();
        placed.top += vertical.has(Align::Middle) ? slack / 2 : slack;
    }
    UINT format = DT_LEFT;
    if (horizontal.has(Align::Right)) format = DT_RIGHT;
    if (horizontal.has(Align::Center)) format = DT_CENTER;
    layOut(dc, wide, placed, format);
}

Rect Typesetter::measure(std::string_view text, const Font& font) {
    const auto dc = adoptGdiObject(CreateCompatibleDC(nullptr));
    // Declared after the context, so that the old font is back in place before the context is
    // deleted.
    const FontSelection selection(dc.get(), getHandle(font, true));
    // An empty box is enough: without word breaks, the calculation widens it to the longest line.
    return layOut(dc.get(), toWide(text), {}, DT_CALCRECT);
}

// The cache keeps ownership. A later call that adds a font may evict this one, so use the handle
// at once and do not store it.
HFONT Typesetter::getHandle(const Font& font, bool smooth) {
    const auto known = std::ranges::find_if(
        fonts_, [&](const RealizedFont& entry) { return entry.smooth == smooth && entry.font == font; });
    if (known != fonts_.end()) return known->handle.get();

    constexpr std::size_t kMaxFonts = 32;
    // New fonts go to the back, so this drops the one realised first, however recently it was
    // used.
    if (fonts_.size() == kMaxFonts) fonts_.erase(fonts_.begin());
    fonts_.push_back({font, smooth, realizeFont(font, smooth)});
    return fonts_.back().handle.get();
}

}  // namespace velk
