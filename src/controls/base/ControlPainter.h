#pragma once

#include "core/Rect.h"

namespace velk {

class Canvas;
class Control;

/// One paint of one control and its children, in the order that all widgets rely on: background, children, the
/// control's own drawing, the children's overlays, its own overlay, the indicator. [editor thread]
class ControlPainter {
public:
    /// `dirty` is in the control's coordinates.
    ControlPainter(Control& control, const Rect& dirty);

    /// The canvas's origin is the control's top-left corner. It is left as it was found.
    void paint(Canvas& canvas) const;

private:
    void paintThroughLayer(Canvas& canvas) const;
    void paintContents(Canvas& canvas) const;
    void paintBackground(Canvas& canvas) const;
    void paintOverlay(Canvas& canvas) const;
    void paintIndicator(Canvas& canvas) const;
    template <class Visit> void forEachDirtyChild(Canvas& canvas, Visit visit) const;

    Control& control_;
    bool shrunk_;  ///< Into its thumbnail.
    Rect shown_;   ///< What is painted, as it shows.
    Rect area_;    ///< The same at the control's full size.
};

}  // namespace velk
