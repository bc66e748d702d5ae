#pragma once

#include "plugin/vst/BinaryInterface.h"

#include <array>
#include <deque>
#include <vector>

#include <windows.h>

namespace host::test {

namespace vst = velk::vst;

/// The least a plug-in can be, written without the framework: a delay with a gain, and an editor that is one colour.
/// It keeps what it is sent.
struct DelayEffect {
    static constexpr int kLatency = 100;
    static constexpr COLORREF kColor = RGB(0x12, 0x34, 0x56);

    struct Input {
        UINT message;
        int x, y;
        bool withAlt;

        bool operator==(const Input&) const = default;
    };

    static vst::AEffect* create(vst::audioMasterCallback host);
    static DelayEffect& of(const vst::AEffect& effect) { return *static_cast<DelayEffect*>(effect.object); }

    vst::AEffect record{};
    vst::audioMasterCallback host = nullptr;
    vst::ERect size{0, 0, 80, 200};
    HWND window = nullptr;
    float gain = 1.0f;
    std::array<std::deque<float>, 2> lines;

    std::vector<int> blockSizes;
    std::vector<vst::VstMidiEvent> midi;
    std::vector<Input> inputs;
};

}  // namespace host::test
