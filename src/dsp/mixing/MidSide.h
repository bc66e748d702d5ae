#pragma once

#include "core/bus/Radio.h"
#include "plugin/io/IOPin.h"

namespace velk {

// Both work on the channels of the roles Left and Right, may work in place, leave the valid counts alone, and answer
// the frames converted.

/// mid = (left + right) / 2, side = (right - left) / 2
class MSEncoder : public Radio {
public:
    using Radio::Radio;

    virtual int process(IOPin& pin) { return process(pin, pin); }
    virtual int process(const IOPin& in, IOPin& out);
};

/// left = mid - side, right = mid + side
class MSDecoder : public Radio {
public:
    using Radio::Radio;

    virtual int process(IOPin& pin) { return process(pin, pin); }
    virtual int process(const IOPin& in, IOPin& out);
};

}  // namespace velk
