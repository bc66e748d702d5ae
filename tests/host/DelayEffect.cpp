/*
 * Implements the plug-in side of the VST interface as plain callbacks, so that a host can be
 * tested against known behaviour. create() hands the host a record inside a new object, and the
 * callbacks get back to that object through of(). Sound passes through one queue per channel,
 * while block sizes, MIDI events and mouse input are kept for a test to read. The object lives
 * until the host sends Close.
 */
#include "host/DelayEffect.h"

#include <windowsx.h>

namespace host::test {
namespace {

LRESULT CALLBACK editorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<DelayEffect*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The pointer is still null for the messages that CreateWindowW sends, because it is stored
    // only after that call returns.
    if (!self || message < WM_MOUSEFIRST || message > WM_MOUSELAST)
        return DefWindowProcW(window, message, wParam, lParam);

    POINT position{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // A wheel message carries screen coordinates, the other mouse messages client ones; after this
    // each recorded position is relative to the window.
    if (message == WM_MOUSEWHEEL) ScreenToClient(window, &position);
    if (message != WM_MOUSEMOVE) self->inputs.push_back({message, position.x, position.y, GetKeyState(VK_MENU) < 0});
    return 0;
}

void openEditor(DelayEffect& self, HWND parent) {
    // Static, so the brush is made once however many editors open. Registering the name again
    // fails, and the class from the first time serves.
    static const WNDCLASSW description{.lpfnWndProc = editorProcedure,
                                       .hbrBackground = CreateSolidBrush(DelayEffect::kColor),
                                       .lpszClassName = L"Delay"};
    RegisterClassW(&description);
    self.window = CreateWindowW(description.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, self.size.right,
                                self.size.bottom, parent, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(self.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&self));
    SetTimer(self.window, 1, USER_TIMER_MINIMUM, nullptr);
}

void keepEvents(DelayEffect& self, const vst::VstEvents& list) {
    // Going through a pointer allows indexes beyond the array size that the list type declares;
    // numEvents alone sets the end.
    const vst::VstEvent* const* events = list.events;
    for (int i = 0; i < list.numEvents; ++i) self.midi.push_back(*static_cast<const vst::VstMidiEvent*>(events[i]));
}

std::intptr_t dispatch(vst::AEffect* effect, vst::EffectOpcode opcode, std::int32_t, std::intptr_t, void* pointer,
                       float) {
    auto& self = DelayEffect::of(*effect);
    switch (opcode) {
    // The record is a member of the object, so effect is invalid from here on and nothing below
    // may touch it.
    case vst::EffectOpcode::Close: delete &self; break;
    case vst::EffectOpcode::ProcessEvents: keepEvents(self, *static_cast<vst::VstEvents*>(pointer)); break;
    // Gives out a pointer into the object, valid until Close.
    case vst::EffectOpcode::EditGetRect: *static_cast<vst::ERect**>(pointer) = &self.size; break;
    case vst::EffectOpcode::EditOpen: openEditor(self, static_cast<HWND>(pointer)); break;
    case vst::EffectOpcode::EditClose: DestroyWindow(self.window); break;
    default: return 0;
    }
    return 1;
}

void process(vst::AEffect* effect, float** inputs, float** outputs, std::int32_t frames) {
    auto& self = DelayEffect::of(*effect);
    self.blockSizes.push_back(frames);
    for (std::size_t channel = 0; channel < self.lines.size(); ++channel) {
        auto& line = self.lines[channel];
        // The queue holds kLatency samples between blocks: a block of 7 takes it to 107 and back
        // to 100. The whole input is copied before any output is written, so a channel may use one
        // buffer for both.
        line.insert(line.end(), inputs[channel], inputs[channel] + frames);
        for (int i = 0; i < frames; ++i, line.pop_front()) outputs[channel][i] = self.gain * line.front();
    }
}

void setParameter(vst::AEffect* effect, std::int32_t index, float value) {
    auto& self = DelayEffect::of(*effect);
    self.gain = value;
    // Reports back while the host's own call is still running, so a host must expect to be called
    // from inside its setParameter.
    self.host(effect, vst::HostOpcode::Automate, index, 0, nullptr, value);
}

}  // namespace

vst::AEffect* DelayEffect::create(vst::audioMasterCallback host) {
    // Asked with a null effect, since none exists yet. A host that answers 0 gets no plug-in.
    if (host(nullptr, vst::HostOpcode::Version, 0, 0, nullptr, 0) == 0) return nullptr;

    auto* self = new DelayEffect;
    self->host = host;
    // The silence put in first is what makes the delay.
    self->lines.fill(std::deque<float>(kLatency));
    self->record = {.magic = vst::kEffectMagic,
                    .dispatcher = dispatch,
                    .setParameter = setParameter,
                    .numParams = 1,
                    .numInputs = 2,
                    .numOutputs = 2,
                    .initialDelay = kLatency,
                    .object = self,
                    .processReplacing = process};
    return &self->record;
}

}  // namespace host::test
