#pragma once

#include "core/Flags.h"
#include "core/bus/Radio.h"
#include "core/threads/CopyableAtomic.h"
#include "plugin/io/IOPin.h"

#include <map>
#include <span>

namespace velk {

/// Derived effects may use the other bits.
enum class EffectFlag { Bypass = 1 };

/// The base of every signal block: the settings that all share, and processing by channel or by pin.
///
/// A setter runs update() when the value really changes, on the caller's thread. Setters may be called on any thread
/// while the audio thread processes, as long as they take turns among themselves. Sizes and rates, and reset(), are
/// for the times between blocks. Processing takes no lock and allocates nothing, and `in` may be `out`.
///
/// A class that overrides one form of process() says `using Effect::process` to keep the others visible.
class Effect : public Radio {
public:
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr int kDefaultBlockSize = 1024;

    explicit Effect(Module* owner = nullptr) : Radio(owner) {}

    /// Switching on changes nothing when any flag of the mask is already set.
    virtual void setFlag(Flags<EffectFlag> mask, bool on);
    [[nodiscard]] virtual Flags<EffectFlag> getFlags() const { return flags_; }

    virtual void setSampleRate(int rate) { change(sampleRate_, rate); }
    [[nodiscard]] int getSampleRate() const { return sampleRate_; }
    /// The plug-in's rate, or the effect's own when it belongs to none.
    [[nodiscard]] float getHostSampleRate() const;

    virtual void setBlockSize(int frames) { change(blockSize_, frames); }
    [[nodiscard]] int getBlockSize() const { return blockSize_; }

    /// Frames by which the output lags the input.
    [[nodiscard]] virtual int getLatency() const { return 0; }

    /// Two spare settings for derived effects.
    virtual void setFloatA(float value) { change(floatA_, value); }
    virtual void setFloatB(float value) { change(floatB_, value); }
    [[nodiscard]] float getFloatA() const { return floatA_; }
    [[nodiscard]] float getFloatB() const { return floatB_; }

    /// [one thread] A property that was never set reads 0.
    [[nodiscard]] int getProperty(int key) const;
    void setProperty(int key, int value) { properties_[key] = value; }
    void eraseProperty(int key) { properties_.erase(key); }

    /// Forgets the audio that has passed.
    virtual void reset() {}

    /// For effects that need time to get ready: prepare() answers whether such work has begun.
    virtual bool prepare() { return false; }
    [[nodiscard]] virtual bool isPrepared() const { return false; }
    void startPrepare() { isPreparing_ = prepare(); }
    /// True once, when the work begun by startPrepare() is done.
    bool checkPrepared();

    /// [audio thread] Reads the valid samples of `in`, sets those of `out` and answers how many frames it produced.
    virtual int process(const IOChannel<float>& in, IOChannel<float>& out) = 0;
    virtual int process(IOChannel<float>& channel) { return process(channel, channel); }
    /// [audio thread] Channel by channel. Answers 0, or the lowest result of a channel if that is negative.
    virtual int process(const IOPin& in, IOPin& out);
    virtual int process(IOPin& pin) { return process(pin, pin); }

    /// Delivers what the effect still holds after its input has ended, which by default is nothing.
    virtual int flush(IOChannel<float>& out);

    /// Tells the listeners that a setting changed. Effects with something to recompute override it.
    virtual void update();

protected:
    /// Stores a setting, and runs update() if it differs. NaN always differs.
    template <class T> void change(CopyableAtomic<T>& setting, T value) {
        if (setting.exchange(value) != value) update();
    }

    /// Gives `out` as many valid samples as `in` has, or as many as fit, and answers them.
    static std::span<float> matchOutput(const IOChannel<float>& in, IOChannel<float>& out) {
        out.setValidCount(in.getValidCount());
        return out.samples();
    }

private:
    CopyableAtomic<Flags<EffectFlag>> flags_;
    CopyableAtomic<int> sampleRate_ = kDefaultSampleRate;
    CopyableAtomic<int> blockSize_ = kDefaultBlockSize;
    CopyableAtomic<float> floatA_ = 1.0f;
    CopyableAtomic<float> floatB_ = 1.0f;
    std::map<int, int> properties_;
    bool isPreparing_ = false;
};

}  // namespace velk
