#pragma once

#include "controls/Control.h"
#include "params/ParameterEnum.h"

namespace velk {

/// The base of the controls that show and pick one entry of a list.
template <class T> class ControlEnum : public Control {
public:
    explicit ControlEnum(Editor* editor, const Rect& bounds = {}) : Control(editor, bounds) {}

    /// Null when the parameter is missing or of another class.
    [[nodiscard]] ParameterEnum<T>* getChoiceParameter() const {
        return dynamic_cast<ParameterEnum<T>*>(getParameter());
    }

    /// 0 without a choice parameter.
    [[nodiscard]] unsigned getChoiceIndex() const {
        const auto* parameter = getChoiceParameter();
        return parameter ? parameter->getIndex() : 0;
    }

    /// An index beyond the list is ignored.
    void setChoice(unsigned index, Source source) {
        if (auto* parameter = getChoiceParameter()) parameter->setIndex(index, source);
        redraw();
    }
};

}  // namespace velk
