/*
 * Reads a parameter's definition, builds the names shown to hosts, and gives subclasses their
 * helpers for announcing and saving a value. read() fills the aliases, flags, scope and broadcast
 * mode from a Dictionary, and later calls work from those fields: getDisplayName() picks among the
 * aliases, shouldBroadcast() consults the mode, and openPersistentValues() the Persistent flag.
 * Settings supplies the section's path, clone index and host position.
 */
#include "params/Parameter.h"

#include "core/Mission.h"
#include "params/Keyword.h"
#include "params/Settings.h"
#include "plugin/Module.h"
#include "plugin/PluginInfo.h"
#include "storage/Dictionary.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>

namespace velk {
namespace {

constexpr Keyword<Scope> kScopes[] = {
    {"zone", Scope::Zone}, {"module", Scope::Module}, {"program", Scope::Program}, {"plugin", Scope::Plugin}};

constexpr Keyword<BroadcastMode> kBroadcastModes[] = {{"never", BroadcastMode::Never},
                                                      {"editor", BroadcastMode::Editor},
                                                      {"internal", BroadcastMode::Internal},
                                                      {"change", BroadcastMode::Change},
                                                      {"always", BroadcastMode::Always}};

/// From this budget on, a display name can afford brackets.
constexpr std::size_t kRoomyBudget = 16;

std::string makeModulePrefix(const Module* module, bool roomy) {
    // With a single module the name would tell nothing apart, so it is left out.
    if (!module || Mission::getPluginInfo().getModuleCount() <= 1) return {};
    return roomy ? "[" + module->getName() + "] " : module->getName() + " ";
}

std::string makeSectionSuffix(const Settings* section, bool roomy) {
    const std::string path = section ? section->getDisplayPath() : std::string();
    if (path.empty()) return {};
    return roomy ? " (" + path + ")" : " " + path;
}

}  // namespace

Parameter::Parameter(Module* owner, std::string_view name, std::string_view label)
    : Radio(owner), name_(name), label_(label) {}

const std::string& Parameter::getShortLabel() const {
    return aliases_.empty() ? getLabel() : aliases_.front();
}

std::string Parameter::getDisplayName(std::size_t budget) const {
    const bool roomy = budget >= kRoomyBudget;
    const std::string prefix = makeModulePrefix(getOwner(), roomy);
    const std::string suffix = makeSectionSuffix(getSettings(), roomy);
    // Limiting the subtrahend keeps the unsigned result from wrapping: with a budget of 8 and 9
    // characters of prefix and suffix, room is 0.
    const std::size_t room = budget - std::min(budget, prefix.size() + suffix.size());

    // Aliases run from long to short, so the first that fits is the longest that fits. With a
    // budget of 8, no prefix and the suffix " 1.4", room is 4: "Frequency" is passed over and
    // "Freq" gives "Freq 1.4". If none fits, the last alias, or the label when there are no
    // aliases, is cut to the room.
    const auto fitting = std::ranges::find_if(aliases_, [&](const auto& alias) { return alias.size() <= room; });
    const std::string& shortest = aliases_.empty() ? getLabel() : aliases_.back();
    return prefix + (fitting != aliases_.end() ? *fitting : shortest.substr(0, room)) + suffix;
}

int Parameter::getHostIndex() const {
    Settings* section = getSettings();
    return section ? section->getRoot()->getHostIndex(this) : kUnlisted;
}

int Parameter::getCloneIndex() const {
    const Settings* section = getSettings();
    return section ? section->getCloneIndex() : 0;
}

std::string_view Parameter::getTypeName() const {
    switch (getType()) {
    case ParameterType::Bool: return "bool";
    case ParameterType::Enum: return "enum";
    case ParameterType::Long: return "long";
    case ParameterType::Float: return "float";
    case ParameterType::String: return "string";
    default: return "unknown";
    }
}

void Parameter::read(const Dictionary& definition) {
    constexpr auto kLocation = "void __thiscall velk::Parameter::read(const class velk::Dictionary &)";
    definition.getFloat("version", version_);
    if (const auto info = definition.getDictionary("info")) readAliases(*info);
    readFlags(definition);

    if (const auto word = definition.find<std::string>("scope"); word && *word != "none") {
        const auto scope = findKeyword(kScopes, *word);
        if (!scope) throw GeneralError(kLocation, "unknown scope!");
        scope_ = *scope;
    }
    // Unlike an unknown scope, an unknown word here is no error and leaves the mode as it was.
    broadcastMode_ = findKeyword(kBroadcastModes, definition.getString("broadcast")).value_or(broadcastMode_);
    if (definition.getString("realm") == "host") realm_ = Realm::Host;
}

void Parameter::readAliases(const Dictionary& info) {
    std::string alias;
    for (int position = 0; info.getStringValueAt("alias", alias, position); ++position) {
        // Finds the first alias that is no longer than the new one. With lengths 9 and 4 present,
        // one of 6 goes between them and another of 4 is dropped, so the earlier entry wins.
        // getDisplayName() relies on this order.
        const auto place = std::ranges::lower_bound(aliases_, alias.size(), std::greater(), &std::string::size);
        if (place == aliases_.end() || place->size() != alias.size()) aliases_.insert(place, alias);
    }
}

void Parameter::readFlags(const Dictionary& definition) {
    // These three can only be switched on here; false leaves the flag alone. Export starts out
    // set, so its entry has to work in both directions.
    if (definition.getBool("automatable")) setFlags(ParameterFlag::Automatable);
    if (definition.getBool("meta")) setFlags(ParameterFlag::Meta);
    if (definition.getBool("persistent")) setFlags(ParameterFlag::Persistent);
    if (const auto exported = definition.find<bool>("export")) flags_.set(ParameterFlag::Export, *exported);
}

float Parameter::getNormalizedStep() const {
    // A step near zero marks a continuous parameter. Five states lie four steps apart, giving
    // 0.25; a single state gives 0, which avoids dividing by zero.
    const int count = getStep() > std::numeric_limits<float>::epsilon() ? getStepCount() : 0;
    return count > 1 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
}

bool Parameter::shouldBroadcast(bool valueDiffers) const {
    return broadcastMode_ == BroadcastMode::Always || (broadcastMode_ != BroadcastMode::Never && valueDiffers);
}

ParameterMessage Parameter::makeMessage(DataWord data, float normalized, Source source) {
    return {this, ParameterCode::ValueChanged, getName(), getCloneIndex(), data, normalized, source};
}

std::unique_ptr<Preferences> Parameter::openPersistentValues(Preferences::Mode mode) const {
    constexpr std::string_view kKey = "Preferences";
    if (!testFlags(ParameterFlag::Persistent)) return nullptr;

    // On the first run there is nothing to read, which is no failure worth a line in the log.
    const Preferences& user = Mission::getUserPreferences();
    if (mode == Preferences::Mode::Read && !user.exists(kKey)) return nullptr;
    return user.openChild(kKey, mode);
}

std::unique_ptr<Preferences> Parameter::openForSaving(bool valueChanged) const {
    auto store = openPersistentValues(Preferences::Mode::Create);
    // An unchanged value is still saved when the store has no entry under this name yet.
    if (store && !valueChanged && store->exists(name_)) return nullptr;
    return store;
}

std::ostream& operator<<(std::ostream& stream, const Parameter& parameter) {
    return stream << parameter.getLabel();
}

}  // namespace velk
