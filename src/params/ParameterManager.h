#pragma once

#include <memory>

namespace velk {

class Dictionary;
class Module;
class Parameter;

/// Makes and copies the parameters of one section. A product with parameter classes of its own derives from it.
class ParameterManager {
public:
    explicit ParameterManager(Module* owner) : owner_(owner) {}
    virtual ~ParameterManager() = default;

    /// The parameter that an element of the definition file describes, yet to be read() from it. Null for an unknown
    /// "class"; throws ErrorNoSuchParameterType for an unknown "type" of a known one.
    [[nodiscard]] virtual std::unique_ptr<Parameter> createFromDictionary(const Dictionary& definition) const;

    /// A copy with the same definition and value. Throws ErrorNoSuchParameterType for a class it does not know.
    [[nodiscard]] virtual std::unique_ptr<Parameter> createCopy(const Parameter& parameter) const;

protected:
    [[nodiscard]] Module* getOwner() const { return owner_; }

private:
    Module* owner_;
};

}  // namespace velk
