#pragma once

#include "core/Range.h"
#include "core/System.h"
#include "core/bus/WindowMessage.h"
#include "gui/dragdrop/DragDropTarget.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace velk {

/// Turns a drag over a control into a range of its items: those under the pointer or, while Shift is down, all from
/// where it went down. [editor thread]
template <class T> class ControlDropRange {
public:
    virtual ~ControlDropRange() = default;

    /// Answers whether it took the message. A drag that is over no item is left to other controls.
    virtual bool handleDrag(const WindowMessage& message) {
        if (message.is(WindowCode::DragEntered, WindowCode::DragOver)) return onDragOver(message.point);
        if (!message.is(WindowCode::DragLeft)) return false;
        // A parent says this before each move it offers. Only from the window does it mean that the drag is over.
        if (dynamic_cast<const DragDropTarget*>(message.sender)) anchor_.reset();
        setRange(std::nullopt);
        return true;
    }

    /// Nothing while no drag is over an item.
    [[nodiscard]] std::optional<Range<T>> getDragRange() const { return range_; }

protected:
    [[nodiscard]] virtual std::optional<Range<T>> rangeAt(Point point) const = 0;
    virtual void rangeChanged() = 0;

private:
    bool onDragOver(Point point) {
        auto range = rangeAt(point);
        if (range) {
            if (!anchor_ || !System::isKeyDown(System::VirtualKey::Shift)) anchor_ = range;
            range = {std::min(anchor_->low, range->low), std::max(anchor_->high, range->high)};
        }
        setRange(range);
        return range.has_value();
    }

    void setRange(std::optional<Range<T>> range) {
        if (std::exchange(range_, range) != range) rangeChanged();
    }

    std::optional<Range<T>> range_;
    std::optional<Range<T>> anchor_;
};

}  // namespace velk
