/*
 * Turns an element of the definition file into a parameter object, and copies existing ones.
 * createFromDictionary() gathers the element's keys in a Recipe, makeParameter() picks the C++
 * class from them, and the result still lacks what read() takes from the same element.
 * createCopy() goes by the dynamic type instead, trying a fixed list of classes in turn. A class
 * that is to be both defined and cloned here needs an entry in both places.
 */
#include "params/ParameterManager.h"

#include "core/Log.h"
#include "params/ParameterCustom.h"
#include "params/ParameterEnum.h"
#include "params/ParameterKeyranges.h"
#include "params/ParameterText.h"
#include "params/ParameterValue.h"
#include "storage/Dictionary.h"

#include <cinttypes>

namespace velk {
namespace {

// Where the factory's errors say they arose.
constexpr auto kCreateFromDictionary =
    "class velk::Parameter *__thiscall "
    "velk::ParameterManager::createFromDictionary(const class velk::Dictionary &) const";
constexpr auto kCreateCopy =
    "class velk::Parameter *__thiscall velk::ParameterManager::createCopy(const class velk::Parameter *) const";

/// One element of the definition file, and the keys that choose its class.
struct Recipe {
    // Must stay the first member: the initialisers below read through it, and members are
    // initialised in the order of declaration. It is a reference, so a Recipe must not outlive the
    // element.
    const Dictionary& definition;
    Module* owner;
    std::string name = definition.getName();
    std::string label = definition.getString("name");
    std::string className = definition.getString("class");
    std::string type = definition.getString("type");

    template <class Class, class... Extra> [[nodiscard]] std::unique_ptr<Class> make(Extra... extra) const {
        return std::make_unique<Class>(owner, name, label, extra...);
    }
};

// The first value is set here, before read() has learned of a broadcast mode that could refuse it.

template <class T> std::unique_ptr<Parameter> makeNumber(const Recipe& recipe, T minimum, T defaultValue, T maximum) {
    recipe.definition.get("minval", minimum);
    recipe.definition.get("defval", defaultValue);
    recipe.definition.get("maxval", maximum);
    auto parameter = recipe.make<ParameterValue<T>>(minimum, defaultValue, maximum);
    // No step is known yet, so this value is limited to the range but not quantised.
    // ParameterValue::read() applies the value again after reading the steps.
    parameter->readValue(recipe.definition);
    return parameter;
}

std::unique_ptr<Parameter> makeCustom(const Recipe& recipe) {
    auto parameter = recipe.make<ParameterCustom>();
    parameter->readValue(recipe.definition);
    return parameter;
}

std::unique_ptr<Parameter> makeParameter(const Recipe& recipe) {
    using LongLimits = std::numeric_limits<long>;
    const std::string& type = recipe.type;

    if (recipe.className == "ParameterValue") {
        // The element's value doubles as the default here, so reset() returns to it.
        if (type == "bool")
            return recipe.make<ParameterValue<bool>>(false, recipe.definition.getBool(Dictionary::kValue), true);
        if (type == "integer") return makeNumber(recipe, LongLimits::min(), 0L, LongLimits::max());
        if (type == "float") return makeNumber(recipe, 0.0f, 0.5f, 1.0f);
    } else if (recipe.className == "ParameterEnum") {
        if (type == "string") return recipe.make<ParameterEnum<std::string>>();
        if (type == "integer") return recipe.make<ParameterEnum<long>>();
        if (type == "float") return recipe.make<ParameterEnum<float>>();
    } else if (recipe.className == "ParameterArray") {
        if (type == "custom") return recipe.make<ParameterArray<std::string>>();
    } else {
        if (recipe.className == "ParameterCustom") return makeCustom(recipe);
        if (recipe.className == "ParameterText") return recipe.make<ParameterText>();
        return nullptr;
    }
    // Reached by a known class whose type matched nothing above, such as "ParameterValue" with an
    // empty type; an unknown class has already returned null.
    throw ErrorNoSuchParameterType(kCreateFromDictionary, recipe.className, type);
}

/// A copy as the first of the classes that the parameter is one of; null when it is none.
template <class Class, class... Others> std::unique_ptr<Parameter> copyAs(const Parameter& parameter) {
    // The cast also accepts subclasses, and the copy is then cut down to Class. A derived class
    // therefore has to stand before its base in createCopy()'s list.
    if (const auto* original = dynamic_cast<const Class*>(&parameter)) return std::make_unique<Class>(*original);
    if constexpr (sizeof...(Others) > 0) return copyAs<Others...>(parameter);
    return nullptr;
}

}  // namespace

std::unique_ptr<Parameter> ParameterManager::createFromDictionary(const Dictionary& definition) const {
    const Recipe recipe{definition, owner_};
    auto parameter = makeParameter(recipe);

    const std::string kind = recipe.type.empty() ? recipe.className : recipe.className + "<" + recipe.type + ">";
    // An unknown class is logged too, with address 0.
    logLine(LogLevel::Verbose, "  [0x%" PRIxPTR "] %s::%s", reinterpret_cast<std::uintptr_t>(parameter.get()),
            kind.c_str(), recipe.name.c_str());
    return parameter;
}

std::unique_ptr<Parameter> ParameterManager::createCopy(const Parameter& parameter) const {
    auto copy = copyAs<ParameterValue<float>, ParameterValue<bool>, ParameterValue<long>, ParameterEnum<long>,
                       ParameterEnum<float>, ParameterEnum<std::string>, ParameterText, ParameterCustom,
                       ParameterArray<std::string>, ParameterKeyranges>(parameter);
    if (!copy) throw ErrorNoSuchParameterType(kCreateCopy, parameter.getTypeName(), {});
    return copy;
}

}  // namespace velk
