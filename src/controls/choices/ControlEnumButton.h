#pragma once

#include "controls/choices/ControlEnum.h"

namespace velk {

/// A button that steps to the next entry at every press, and takes the step back while the held pointer is outside.
/// It shows the entry as a frame of a vertical filmstrip.
template <class T> class ControlEnumButton : public ControlEnum<T> {
public:
    using ControlEnum<T>::ControlEnum;

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

private:
    bool whileHeld(WindowCode event, unsigned indexAtPress);
    void step();
    void drawFrame(Canvas& canvas, int index) const;

    SharedPtr<Bitmap> handle_;
    std::optional<unsigned> indexAtPress_;  ///< Only while the button is held.
};

extern template class ControlEnumButton<bool>;
extern template class ControlEnumButton<long>;
extern template class ControlEnumButton<float>;
extern template class ControlEnumButton<std::string>;

}  // namespace velk
