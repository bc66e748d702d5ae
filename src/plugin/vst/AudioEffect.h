#pragma once

#include "core/Lifeline.h"
#include "plugin/vst/BinaryInterface.h"

#include <atomic>
#include <span>
#include <string>
#include <string_view>

namespace velk::vst {

class AEffEditor;

/// Turns the calls that a host makes through an AEffect into virtual operations. No exception passes back to the host,
/// and no text overruns its buffers. The instance must be on the heap: the host's close request deletes it,
/// as soon as nothing holds its lifeline.
class AudioEffect {
public:
    static constexpr int kDefaultBlockSize = 1024;

    /// `programLimit` also bounds the programs that the host may select, whatever count it is told later.
    AudioEffect(audioMasterCallback host, int programLimit, int parameterCount);
    virtual ~AudioEffect() = default;
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() { return &record_; }
    Lifeline& getLifeline() { return lifeline_; }

protected:
    /// One call of the dispatcher.
    struct Request {
        EffectOpcode opcode;
        std::int32_t index;
        std::intptr_t value;
        void* pointer;
        float option;
    };

    virtual std::intptr_t dispatch(const Request& request);

    // What the host asks for

    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void changeSampleRate(float rate) = 0;
    virtual void changeBlockSize(int frames) = 0;
    virtual void processReplacing(float** inputs, float** outputs, int frames) = 0;  ///< [audio thread]
    /// [audio thread] Before each block, still in the host's own floating-point mode: the place for what every block
    /// asks of the host, which there needs no floating-point guard of its own.
    virtual void askBeforeBlock() noexcept {}
    /// For hosts that know no processReplacing(). [audio thread]
    virtual void process(float** inputs, float** outputs, int frames) { processReplacing(inputs, outputs, frames); }

    virtual void setParameter(int index, float value) = 0;
    [[nodiscard]] virtual float getParameter(int index) const = 0;
    [[nodiscard]] virtual std::string getParameterName(int index) const = 0;
    [[nodiscard]] virtual std::string getParameterLabel(int index) const = 0;
    [[nodiscard]] virtual std::string getParameterDisplay(int index) const = 0;

    [[nodiscard]] virtual int getProgram() const = 0;
    virtual void setProgram(int index) = 0;
    [[nodiscard]] virtual std::string getProgramName() const = 0;
    virtual void setProgramName(std::string_view name) = 0;

    /// The bytes stay valid until the same thread's next call.
    virtual std::span<char> getChunk(bool isProgram) = 0;
    /// The bytes are the host's, and gone after the call.
    virtual bool setChunk(std::string_view bytes, bool isProgram) = 0;

    // What the host is told

    void setNumPrograms(int count) { record_.numPrograms = count; }
    void setNumParameters(int count) { record_.numParams = count; }
    void setNumInputs(int count) { record_.numInputs = count; }
    void setNumOutputs(int count) { record_.numOutputs = count; }
    void setUniqueID(std::uint32_t id) { record_.uniqueID = static_cast<std::int32_t>(id); }
    void setInitialDelay(int samples) { record_.initialDelay = samples; }
    void canProcessReplacing(bool can) { record_.flags.set(EffectFlag::CanReplacing, can); }
    void programsAreChunks(bool are) { record_.flags.set(EffectFlag::ProgramChunks, are); }
    /// The editor is not owned.
    void setEditor(AEffEditor* editor);
    [[nodiscard]] AEffEditor* getEffectEditor() const { return editor_; }
    /// Tells the host of a change that the plug-in has made, so that it can record it.
    void setParameterAutomated(int index, float value);

    /// 0 without a host, and once it has closed the instance.
    std::intptr_t callHost(HostOpcode opcode, std::int32_t index = 0, std::intptr_t value = 0, void* pointer = nullptr,
                           float option = 0.0f);
    /// callHost() in whatever floating-point mode the thread is in, for askBeforeBlock().
    std::intptr_t callHostAsIs(HostOpcode opcode, std::int32_t index = 0, std::intptr_t value = 0,
                               void* pointer = nullptr, float option = 0.0f) noexcept;

private:
    static AudioEffect& from(AEffect* record) { return *static_cast<AudioEffect*>(record->object); }
    void connectRecord();
    std::intptr_t answer(const Request& request);
    void close();
    std::intptr_t dispatchToEditor(const Request& request);
    std::intptr_t handOutChunk(const Request& request);
    bool takeChunk(const Request& request);

    Lifeline lifeline_{[this] { delete this; }};
    std::atomic<audioMasterCallback> host_;
    int programLimit_;
    AEffEditor* editor_ = nullptr;
    AEffect record_{};
};

}  // namespace velk::vst
