#pragma once

#include "core/Allocator.h"
#include "core/Error.h"
#include "core/SharedPtr.h"
#include "core/bus/Message.h"
#include "core/threads/CriticalSection.h"

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class Editor;
class Module;
class Plugin;
class Resources;
class Settings;

/// The base of nearly every object: at once a station that broadcasts messages and a listener of other stations.
///
/// Delivery is synchronous, on the broadcaster's thread and under the station's lock. Tuning in and out takes the same
/// lock, so once tuneOut() has returned, no message of that station is on its way. From inside receive() a listener
/// may broadcast, tune in and tune out.
class Radio : public Allocator {
public:
    explicit Radio(Module* owner = nullptr);
    /// The copy has the same owner and settings, but no relations, no values and a lock of its own.
    Radio(const Radio& other);
    /// Takes over the owner, the settings, the followed names and the relations, but no values.
    Radio& operator=(const Radio& other);
    virtual ~Radio();

    /// Deleting a radio tunes it out *before* its destructors run, so no message from another thread finds it half
    /// gone. A radio that is held by value gets no such help: its destructor begins with tuneOutOfAll().
    static void operator delete(Radio* radio, std::destroying_delete_t) noexcept;
    using Allocator::operator delete;

    /// Set-up that needs the finished object, and its counterpart.
    virtual void initialize() {}
    virtual void release() {}

    // Surroundings. Each answers null where there is none.

    [[nodiscard]] virtual Module* getOwner() const { return owner_; }
    /// Exchanges the followed parameters of module scope for the new owner's.
    virtual void setOwner(Module* owner);
    [[nodiscard]] virtual Plugin* getPlugin() const;
    [[nodiscard]] virtual Editor* getEditor() const;
    /// The radio's own parameter set, else its owner's.
    [[nodiscard]] Settings* getSettings() const;
    virtual void setSettings(Settings* settings) { settings_ = settings; }
    [[nodiscard]] static Resources* getResources();

    // As a listener

    /// Answers whether the message was handled. Overrides pass on to their base what they do not handle.
    virtual bool receive(const Message& message);

    /// [any thread] A null station is ignored.
    virtual void tuneIn(Radio* station);
    virtual void tuneOut(Radio* station);
    /// [any thread] Leaves every station, waiting for the deliveries in progress.
    void tuneOutOfAll();

    /// Tunes in to every clone of the named parameter.
    virtual void follow(std::string_view name);
    void unfollow(std::string_view name);
    [[nodiscard]] const std::set<std::string, std::less<>>& getFollowedNames() const { return followed_; }

    // As a station

    /// [any thread] Hands the message to every listener; allocates nothing. Like the next two, it cannot fail.
    const Error& broadcast(const Message& message);
    const Error& addListener(Radio* listener);
    const Error& removeListener(Radio* listener);
    [[nodiscard]] bool hasListener(const Radio* listener) const;
    [[nodiscard]] bool hasListeners() const;

    /// The lock that is held while this station broadcasts.
    [[nodiscard]] CriticalSection& getLock() const;
    /// Makes this station use the lock of `other` from now on, and keeps that lock alive. Stations that set each other
    /// off, as a plug-in and its parameters do, share one lock so that there is no order to get wrong.
    /// Call it before another thread knows this radio, and not while holding the old lock.
    void shareLockWith(const Radio& other);

    // Value store. Once a key exists, any thread may set and get it without a lock; a key keeps its type.

    template <class T> void setValue(int key, T value) {
        if (auto* stored = findValue<T>(key))
            stored->value = value;
        else
            values_[key] = std::make_unique<Value<T>>(value);
    }

    /// Zero or false for a key that holds nothing.
    template <class T> [[nodiscard]] T getValue(int key) const {
        const auto* stored = findValue<T>(key);
        return stored ? stored->value.load() : T{};
    }

    /// [any thread] Whether the key holds a value, of whichever type.
    [[nodiscard]] bool hasValue(int key) const { return values_.contains(key); }

protected:
    /// Called under the station's lock, after the listener was added.
    virtual void listenerAdded(Radio* /*listener*/) {}
    /// Called under the station's lock, before the listener is removed, and also when it was none.
    virtual void listenerRemoved(Radio* /*listener*/) {}

private:
    struct Station;

    struct ValueBase {
        virtual ~ValueBase() = default;
    };

    template <class T> struct Value final : ValueBase {
        explicit Value(T initial) : value(initial) {}
        std::atomic<T> value;
    };

    template <class T> Value<T>* findValue(int key) const {
        const auto entry = values_.find(key);
        return entry == values_.end() ? nullptr : static_cast<Value<T>*>(entry->second.get());
    }

    [[nodiscard]] std::vector<SharedPtr<Station>> getStations() const;
    [[nodiscard]] SharedPtr<Station> getLastStation() const;
    void leaveStations(bool forced);
    void dismissListeners();

    Module* owner_;
    Settings* settings_ = nullptr;
    SharedPtr<Station> station_;
    mutable CriticalSection stationsLock_;  ///< Guards `stations_` alone; no other lock is taken under it.
    std::vector<SharedPtr<Station>> stations_;
    std::set<std::string, std::less<>> followed_;
    std::map<int, std::unique_ptr<ValueBase>> values_;
};

}  // namespace velk
