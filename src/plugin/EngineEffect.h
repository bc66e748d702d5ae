#pragma once

#include "plugin/Engine.h"
#include "plugin/io/IOPinStereo.h"

namespace velk {

/// The base of the engines of effect plug-ins. By itself it passes the first channel through.
class EngineEffect : public Engine {
public:
    using Engine::Engine;

    void setBlockSize(int frames) override;
    void process(IOPinConfig& inputs, IOPinConfig& outputs, int frames) override;

protected:
    /// Two channels of the engine's block size, for a derived engine to work in.
    [[nodiscard]] IOPinStereo& getWorkPin() { return workPin_; }

private:
    IOPinStereo workPin_;
};

}  // namespace velk
