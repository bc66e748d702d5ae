#pragma once

#include "core/Flags.h"
#include "core/Preferences.h"
#include "core/bus/ParameterMessage.h"
#include "core/bus/Radio.h"

#include <cstddef>
#include <iosfwd>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class Dictionary;

enum class ParameterType { Bool = 0, Enum = 1, Long = 2, Float = 3, String = 4, KeyRanges = 5 };

enum class ParameterFlag : unsigned {
    Automatable = 1,  ///< The host may record it.
    Persistent = 2,   ///< Kept in the user's preferences from one run to the next.
    Export = 4,       ///< Part of presets, banks and host projects.
    Meta = 32,        ///< Describes other parameters.
};

/// Where a value lives.
enum class Scope { Zone = 0, Module = 1, Program = 2, Plugin = 3 };

/// Whether the copies of a section share a parameter of this scope, rather than each having its own.
[[nodiscard]] constexpr bool isShared(Scope scope) {
    return scope == Scope::Program || scope == Scope::Plugin;
}

/// Only changes in the program realm mark the current preset as modified.
enum class Realm { Program = 1, Host = 2 };

/// When a new value is taken and announced. Editor and Internal act like Change.
enum class BroadcastMode { Never = 0, Editor = 1, Internal = 2, Change = 3, Always = 4 };

/// What every parameter has, whatever its value: its names, flags and scope, and its place in the host's list.
///
/// The definition is fixed while the tree is built. After that the value may be read on any thread without waiting,
/// and written on any thread: a write stores and broadcasts under the station's lock, which is the plug-in's.
class Parameter : public Radio {
public:
    /// The step count of a value that has too many states to count.
    static constexpr int kCountless = std::numeric_limits<int>::max();
    /// The host index of a parameter outside any tree.
    static constexpr int kUnlisted = -1;

    explicit Parameter(Module* owner, std::string_view name = {}, std::string_view label = {});
    Parameter& operator=(const Parameter&) = delete;

    /// The key in definitions, stored values and messages.
    [[nodiscard]] virtual const std::string& getName() const { return name_; }
    virtual void setName(std::string_view name) { name_ = name; }
    [[nodiscard]] virtual const std::string& getLabel() const { return label_; }
    virtual void setLabel(std::string_view label) { label_ = label; }
    /// The longest alias, or the label when there is none.
    [[nodiscard]] const std::string& getShortLabel() const;
    /// Longest first, and no two of one length.
    [[nodiscard]] const std::vector<std::string>& getAliases() const { return aliases_; }
    /// The name for hosts, with its module and section numbers, fitted into `budget` characters: "Freq 1.4".
    [[nodiscard]] std::string getDisplayName(std::size_t budget) const;
    [[nodiscard]] const std::string& getUnit() const { return unit_; }
    void setUnit(std::string_view unit) { unit_ = unit; }

    /// True when any flag of `mask` is set.
    [[nodiscard]] bool testFlags(Flags<ParameterFlag> mask) const { return flags_.has(mask); }
    void setFlags(Flags<ParameterFlag> mask) { flags_.set(mask); }
    void clearFlags(Flags<ParameterFlag> mask) { flags_.clear(mask); }
    [[nodiscard]] Scope getScope() const { return scope_; }
    void setScope(Scope scope) { scope_ = scope; }
    [[nodiscard]] Realm getRealm() const { return realm_; }
    void setRealm(Realm realm) { realm_ = realm; }
    [[nodiscard]] BroadcastMode getBroadcastMode() const { return broadcastMode_; }
    /// The product version that introduced the parameter. Newer ones go to the end of the host's list.
    [[nodiscard]] float getVersion() const { return version_; }

    /// The position in the host list of its tree; the list's length when it is not listed, kUnlisted when it belongs
    /// to no tree.
    [[nodiscard]] int getHostIndex() const;
    /// The clone index of its section.
    [[nodiscard]] int getCloneIndex() const;

    [[nodiscard]] virtual ParameterType getType() const = 0;
    [[nodiscard]] std::string_view getTypeName() const;

    /// The value mapped to 0..1. Setting one that is not finite does nothing.
    [[nodiscard]] virtual float getNormalized() const = 0;
    virtual void setNormalized(float normalized, Source source) = 0;
    /// The value in its own units.
    [[nodiscard]] virtual float getFloat() const = 0;
    virtual void setFloat(float value, Source source) = 0;
    /// The value as the user reads it, without the unit.
    [[nodiscard]] virtual std::string getText() const = 0;
    virtual bool setText(std::string_view text, Source source) = 0;
    /// The distance between two neighbouring values.
    [[nodiscard]] virtual float getStep() const { return 0.0f; }
    [[nodiscard]] virtual int getStepCount() const = 0;
    /// One step as a share of the range, whatever the units; 0 for a continuous parameter.
    [[nodiscard]] float getNormalizedStep() const;

    /// Returns to the default. Only numeric parameters do.
    virtual void reset(Source /*source*/) {}
    /// Announces the present value again, as an internal change.
    virtual void broadcastValue() {}

    /// Reads the parameter's element of the definition file. Throws GeneralError for an unknown scope.
    virtual void read(const Dictionary& definition);
    /// Takes the value, and nothing else, from an entry that write() made: stored state cannot redefine a parameter.
    virtual void readValue(const Dictionary& /*entry*/) {}
    /// Adds the value to `values` as an entry named after the parameter.
    virtual void write(Dictionary& /*values*/) const {}

protected:
    Parameter(const Parameter&) = default;

    /// Whether the broadcast mode lets a write through.
    [[nodiscard]] bool shouldBroadcast(bool valueDiffers) const;
    [[nodiscard]] ParameterMessage makeMessage(DataWord data, float normalized, Source source);
    /// Where persistent values are kept. Null when this parameter is not persistent, or the key does not open.
    [[nodiscard]] std::unique_ptr<Preferences> openPersistentValues(Preferences::Mode mode) const;
    /// The same, to save the value in. All instances save to one place, so it is also null when this one has nothing
    /// new and would only undo what the user has chosen in another.
    [[nodiscard]] std::unique_ptr<Preferences> openForSaving(bool valueChanged) const;

private:
    void readAliases(const Dictionary& info);
    void readFlags(const Dictionary& definition);

    std::string name_;
    std::string label_;
    std::vector<std::string> aliases_;
    std::string unit_;
    Flags<ParameterFlag> flags_ = ParameterFlag::Export;
    Realm realm_ = Realm::Program;
    Scope scope_ = Scope::Plugin;
    BroadcastMode broadcastMode_ = BroadcastMode::Change;
    float version_ = 0.0f;
};

/// Prints the label.
std::ostream& operator<<(std::ostream& stream, const Parameter& parameter);

}  // namespace velk
