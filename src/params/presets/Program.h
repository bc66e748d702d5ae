#pragma once

#include "core/SharedPtr.h"
#include "core/bus/Radio.h"

#include <set>
#include <string>

namespace velk {

class Dictionary;
class ZoneManager;

/// A "parameters" element, or null for none. It is never changed once made, so it is shared instead of copied and may
/// be read without a lock.
using StoredValues = SharedPtr<const Dictionary>;

/// The values of one module within one preset, and the earlier values that a revert returns to.
/// [any thread] Every operation takes the lock of its module, which is the plug-in's.
class Program : public Radio {
public:
    explicit Program(Module& owner);
    Program(const Program& other);
    Program& operator=(const Program& other);

    /// Takes the exported module-scope values from the module.
    void storeParameters();
    /// Gives them back. A program that holds nothing changes nothing.
    void applyParameters();
    /// Resets the parameters of the module's top section, which counts as a modification.
    void reset();

    [[nodiscard]] StoredValues getValues() const;
    /// These also become the values to revert to, and the program is no longer modified.
    /// Values in the legacy form pass through the module, so apply the current preset afterwards.
    void setValues(StoredValues values);
    /// From and to a "module" element.
    void read(const Dictionary& module);
    void write(Dictionary& module) const;
    [[nodiscard]] static StoredValues readValues(const Dictionary& module);
    static void writeValues(Dictionary& module, const StoredValues& values);

    [[nodiscard]] bool isModified() const;
    /// Clearing the mark makes the stored values the ones to revert to.
    void setModified(bool modified);
    /// Changes the stored values only; applyParameters() makes it heard.
    void revert();

    [[nodiscard]] bool isEmpty() const { return false; }
    [[nodiscard]] ZoneManager* getZoneManager() const { return nullptr; }
    [[nodiscard]] std::set<std::string> collectResourceNames() const { return {}; }

    /// A change of a program value marks this program and the plug-in's presets as modified.
    bool receive(const Message& message) override;

private:
    StoredValues current_;
    StoredValues saved_;
    bool modified_ = false;
};

}  // namespace velk
