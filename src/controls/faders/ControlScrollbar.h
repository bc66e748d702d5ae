#pragma once

#include "controls/ControlValue.h"

namespace velk {

/// What `Control::createScrollbar` adds. It scrolls by moving its parent up and itself down by as much, and so stays
/// in place. Its own height is that of the view.
class ControlScrollbar : public ControlValue {
public:
    ControlScrollbar(Editor* editor, const Rect& bounds);

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    /// Goes back to the top.
    void initialize() override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    /// Towards the end, and no further than either end.
    void scrollBy(int pixels);
    /// Brings that row of the content to the top of the view.
    void scrollTo(int row) { scrollBy(row - firstRow_); }
    void scrollTo(Point point) { scrollTo(point.y); }
    void setContentHeight(int height);
    /// Whether the frame too disappears while the content fits the view.
    void setHideWhenIdle(bool hide);
    /// Empty without content.
    [[nodiscard]] Rect getThumbRect() const;

private:
    [[nodiscard]] int getViewHeight() const { return getBounds().getHeight(); }
    [[nodiscard]] bool canScroll() const { return 0 < getViewHeight() && getViewHeight() < contentHeight_; }
    void moveThumbBy(int pixels);
    bool onPress(Point point);
    void onDoubleClick(Point point);

    int firstRow_ = 0;
    int contentHeight_;
    bool hideWhenIdle_ = true;
};

}  // namespace velk
