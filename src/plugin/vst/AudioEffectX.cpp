/*
 * Routes the host's version 2 requests to virtual methods and carries the plug-in's own questions
 * back to the host. A request enters at dispatch(), which turns the raw pointer and numbers into
 * typed arguments; whatever it doesn't list goes on to AudioEffect::dispatch(). Texts leave
 * through copyToHost(), and key events go to the editor. In the other direction, each question
 * passes through callHost() or callHostAsIs(), whose integer answer is converted back here.
 */
#include "plugin/vst/AudioEffectX.h"

#include "plugin/vst/AEffEditor.h"
#include "plugin/vst/HostText.h"

#include <algorithm>
#include <array>
#include <bit>

namespace velk::vst {
namespace {

std::span<const VstEvent* const> toEvents(const void* pointer) {
    const auto* list = static_cast<const VstEvents*>(pointer);
    // A negative count must not reach the cast below, where it would become a huge size.
    if (!list || list->numEvents <= 0) return {};
    return {std::data(list->events), static_cast<std::size_t>(list->numEvents)};
}

/// The modifier bits of a key event travel as a float.
std::uint8_t toModifiers(float option) {
    // Values beyond a byte are capped before the cast, which is undefined for them: 300 gives 255.
    // Zero, negative values and NaN give 0.
    return option > 0.0f ? static_cast<std::uint8_t>(std::min(option, 255.0f)) : 0;
}

}  // namespace

std::intptr_t AudioEffectX::dispatch(const Request& request) {
    const auto& [opcode, index, value, pointer, option] = request;
    auto* pin = static_cast<VstPinProperties*>(pointer);
    const auto* text = static_cast<const char*>(pointer);
    switch (opcode) {
    case EffectOpcode::ProcessEvents: processEvents(toEvents(pointer)); return 1;
    case EffectOpcode::CanBeAutomated: return canParameterBeAutomated(index);
    case EffectOpcode::StringToParameter: return string2parameter(index, text);
    case EffectOpcode::GetProgramNameIndexed:
        return copyToHost(getProgramNameIndexed(index), pointer, kProgramNameLength);
    // A null pointer is answered with 0 before it can be dereferenced.
    case EffectOpcode::GetInputProperties: return pin && getInputProperties(index, *pin);
    case EffectOpcode::GetOutputProperties: return pin && getOutputProperties(index, *pin);
    case EffectOpcode::GetSpeakerArrangement: return getSpeakerArrangement();
    case EffectOpcode::SetBypass: return setBypass(value != 0);

    case EffectOpcode::GetVendorString: return copyToHost(getVendorString(), pointer, kIdentityLength);
    case EffectOpcode::GetProductString: return copyToHost(getProductString(), pointer, kIdentityLength);
    case EffectOpcode::GetVendorVersion: return getVendorVersion();
    case EffectOpcode::GetVstVersion: return getVstVersion();
    case EffectOpcode::GetPlugCategory: return static_cast<std::intptr_t>(getPlugCategory());
    // A null text becomes an empty one, because a string_view can't be built from null.
    case EffectOpcode::CanDo: return static_cast<std::intptr_t>(canDo(text ? text : ""));

    case EffectOpcode::EditKeyDown:
    case EffectOpcode::EditKeyUp: return dispatchKey(request);
    case EffectOpcode::SetEditKnobMode:
        return getEffectEditor() && getEffectEditor()->setKnobMode(static_cast<int>(value));
    default: return AudioEffect::dispatch(request);
    }
}

bool AudioEffectX::dispatchKey(const Request& request) {
    AEffEditor* editor = getEffectEditor();
    if (!editor) return false;
    // The virtual key keeps just the low eight bits of the host's value.
    const VstKeyCode key{request.index, static_cast<std::uint8_t>(request.value), toModifiers(request.option)};
    return request.opcode == EffectOpcode::EditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
}

void AudioEffectX::resume() {
    if (getAeffect()->flags.has(EffectFlag::IsSynth) || canDo(kReceiveMidi) == CanDo::Yes) wantEvents();
}

CanDo AudioEffectX::canHostDo(std::string ability) {
    // The parameter is a copy, so the host gets a writable, NUL-terminated text. Without a host
    // callHost() gives 0, which reads as Unknown and not as No.
    return static_cast<CanDo>(callHost(HostOpcode::CanDo, 0, 0, ability.data()));
}

const VstTimeInfo* AudioEffectX::getTimeInfo(Flags<TimeFlag> wanted) {
    // The host returns an address as an integer, and 0 becomes the null pointer.
    return std::bit_cast<const VstTimeInfo*>(
        callHost(HostOpcode::GetTime, 0, static_cast<std::intptr_t>(wanted.bits())));
}

const VstTimeInfo* AudioEffectX::getTimeInfoAsIs(Flags<TimeFlag> wanted) noexcept {
    return std::bit_cast<const VstTimeInfo*>(
        callHostAsIs(HostOpcode::GetTime, 0, static_cast<std::intptr_t>(wanted.bits())));
}

std::string AudioEffectX::askHostProductString() {
    // Some hosts write more than the interface allows.
    std::array<char, 256> text{};
    callHost(HostOpcode::GetProductString, 0, 0, text.data());
    // A host that fills the whole array leaves no NUL, and building the string would read past the
    // end. If it writes nothing, the zeroed array gives an empty string.
    text.back() = '\0';
    return text.data();
}

}  // namespace velk::vst
