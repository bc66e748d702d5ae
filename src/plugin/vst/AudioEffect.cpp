#include "plugin/vst/AudioEffect.h"

#include "core/Guarded.h"
#include "plugin/vst/AEffEditor.h"
#include "plugin/vst/HostText.h"

#include <algorithm>
#include <limits>

namespace velk::vst {
namespace {

int toInt(std::intptr_t value) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::intptr_t>(value, Limits::min(), Limits::max()));
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback host, int programLimit, int parameterCount)
    : host_(host), programLimit_(programLimit) {
    record_.magic = kEffectMagic;
    record_.numPrograms = programLimit;
    record_.numParams = parameterCount;
    record_.ioRatio = 1.0f;
    record_.version = 1;
    connectRecord();
}

void AudioEffect::connectRecord() {
    record_.object = this;
    record_.dispatcher = [](AEffect* record, EffectOpcode opcode, std::int32_t index, std::intptr_t value,
                            void* pointer, float option) {
        std::intptr_t result = 0;
        runGuarded("a host request", [&] { result = from(record).answer({opcode, index, value, pointer, option}); });
        return result;
    };
    record_.process = [](AEffect* record, float** inputs, float** outputs, std::int32_t frames) {
        from(record).askBeforeBlock();
        runGuarded("process", [&] { from(record).process(inputs, outputs, frames); });
    };
    record_.processReplacing = [](AEffect* record, float** inputs, float** outputs, std::int32_t frames) {
        from(record).askBeforeBlock();
        runGuarded("processReplacing", [&] { from(record).processReplacing(inputs, outputs, frames); });
    };
    record_.setParameter = [](AEffect* record, std::int32_t index, float value) {
        runGuarded("setParameter", [&] { from(record).setParameter(index, value); });
    };
    record_.getParameter = [](AEffect* record, std::int32_t index) {
        float value = 0.0f;
        runGuarded("getParameter", [&] { value = from(record).getParameter(index); });
        return value;
    };
}

std::intptr_t AudioEffect::answer(const Request& request) {
    if (request.opcode == EffectOpcode::Close) {
        close();
        return 1;
    }
    const Lifeline::Hold hold(&lifeline_);
    return dispatch(request);
}

void AudioEffect::close() {
    host_ = nullptr;
    if (editor_) runGuarded("closing the editor", [this] { editor_->close(); });
    lifeline_.cut();
}

std::intptr_t AudioEffect::dispatch(const Request& request) {
    const auto& [opcode, index, value, pointer, option] = request;
    using enum EffectOpcode;
    switch (opcode) {
    case MainsChanged: value != 0 ? resume() : suspend(); return 0;
    case SetSampleRate: changeSampleRate(option); return 0;
    case SetBlockSize: changeBlockSize(toInt(value)); return 0;

    case GetParameterName: return copyToHost(getParameterName(index), pointer, kParameterTextLength);
    case GetParameterLabel: return copyToHost(getParameterLabel(index), pointer, kParameterTextLength);
    case GetParameterDisplay: return copyToHost(getParameterDisplay(index), pointer, kParameterTextLength);

    case GetProgram: return getProgram();
    case SetProgram:
        if (value >= 0 && value < programLimit_) setProgram(toInt(value));
        return 0;
    case GetProgramName: return copyToHost(getProgramName(), pointer, kProgramNameLength);
    case SetProgramName:
        if (pointer) setProgramName(static_cast<const char*>(pointer));
        return 0;
    case GetChunk: return handOutChunk(request);
    case SetChunk: return takeChunk(request);

    default: return editor_ ? dispatchToEditor(request) : 0;
    }
}

std::intptr_t AudioEffect::dispatchToEditor(const Request& request) {
    switch (request.opcode) {
    case EffectOpcode::EditGetRect: return request.pointer && editor_->getRect(*static_cast<ERect**>(request.pointer));
    case EffectOpcode::EditOpen: return editor_->open(request.pointer);
    case EffectOpcode::EditClose: editor_->close(); return 0;
    case EffectOpcode::EditIdle: editor_->idle(); return 0;
    default: return 0;
    }
}

std::intptr_t AudioEffect::handOutChunk(const Request& request) {
    if (!request.pointer) return 0;
    const std::span<char> chunk = getChunk(request.index != 0);
    *static_cast<void**>(request.pointer) = chunk.data();
    return std::ssize(chunk);
}

bool AudioEffect::takeChunk(const Request& request) {
    std::string_view bytes;
    if (request.pointer && request.value > 0) {
        bytes = {static_cast<const char*>(request.pointer), static_cast<std::size_t>(request.value)};
    }
    return setChunk(bytes, request.index != 0);
}

void AudioEffect::setEditor(AEffEditor* editor) {
    editor_ = editor;
    record_.flags.set(EffectFlag::HasEditor, editor != nullptr);
}

void AudioEffect::setParameterAutomated(int index, float value) {
    callHost(HostOpcode::Automate, index, 0, nullptr, value);
}

std::intptr_t AudioEffect::callHost(HostOpcode opcode, std::int32_t index, std::intptr_t value, void* pointer,
                                    float option) {
    const FloatMode floatMode;  // The host may leave another one behind.
    return callHostAsIs(opcode, index, value, pointer, option);
}

std::intptr_t AudioEffect::callHostAsIs(HostOpcode opcode, std::int32_t index, std::intptr_t value, void* pointer,
                                        float option) noexcept {
    const audioMasterCallback host = host_;
    return host ? host(&record_, opcode, index, value, pointer, option) : 0;
}

}  // namespace velk::vst
