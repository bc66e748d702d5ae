#pragma once

#include "params/ParameterArray.h"

namespace velk {

/// Key ranges in which the one that is set gives way to its neighbours.
class ParameterKeyranges : public ParameterArray<Range<short>> {
public:
    using ParameterArray::ParameterArray;

    /// After the message, trims the range where it overlaps others, and sorts the list by low key.
    void setItem(unsigned index, const Range<short>& item, Source source) override;
};

}  // namespace velk
