#pragma once

#include "core/Error.h"
#include "core/SharedPtr.h"
#include "core/bus/Radio.h"
#include "params/Parameter.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class Dictionary;
class File;
class ParameterManager;
class ParameterScheduler;

/// Names a parameter in a lookup.
struct ParameterKey {
    ParameterKey(std::string_view parameterName, int clone = 0) : name(parameterName), cloneIndex(clone) {}

    std::string_view name;
    int cloneIndex;
};

/// Tells a section from its siblings, and orders them.
struct SectionKey {
    std::string name;
    int cloneIndex = 0;

    auto operator<=>(const SectionKey&) const = default;  // NOLINT(modernize-use-nullptr)
};

/// Which parameters of a scope are written or read. Below the first level it is always the exported ones.
enum class Selection { Exported, All };

/// One section of a parameter tree: its own parameters and the sections below it.
///
/// The tree is built, cloned and copied on one thread and keeps its shape from then on, so lookups take no lock and
/// allocate nothing. Whatever a section holds or is copied to uses the section's lock: let the root share the plug-in's
/// lock before load(). Operations on many values hold it throughout, so no other writer gets in between.
class Settings : public Radio {
public:
    explicit Settings(Module* owner = nullptr);
    /// The copy has its own zone and module parameters and shares the others with `other`, which it may outlive.
    Settings(const Settings& other);
    Settings(const Settings& other, Module* owner);
    Settings& operator=(const Settings& other);
    ~Settings() override;

    /// Builds the tree from a definition file. A file that cannot be read is an error result; a wrong definition in
    /// it throws GeneralError or ErrorNoSuchParameterType.
    [[nodiscard]] Error load(const File& file);
    /// Builds the tree from the "parameters" element of a definition document. Throws as above.
    void define(const Dictionary& document);
    /// Adds `count` copies beside the section, with clone indices from 1. Throws the name, as a std::string, when there
    /// is no such section.
    void cloneSection(std::string_view name, int count);
    /// Replaces this section's key and content by those of `other`, in the way of a copy.
    void copyFrom(const Settings& other);

    [[nodiscard]] const SectionKey& getKey() const { return key_; }
    void setKey(SectionKey key) { key_ = std::move(key); }
    [[nodiscard]] const std::string& getName() const { return key_.name; }
    [[nodiscard]] int getCloneIndex() const { return key_.cloneIndex; }
    void setCloneIndex(int cloneIndex) { key_.cloneIndex = cloneIndex; }
    [[nodiscard]] Settings* getParent() const { return parent_; }
    [[nodiscard]] Settings* getRoot();
    /// The numbers, from 1, of the cloned sections on the way down to this one: "2.4".
    [[nodiscard]] std::string getDisplayPath() const;
    /// Whether numeric parameters keep to their steps.
    [[nodiscard]] bool isStepped() const { return stepped_; }
    void setStepped(bool stepped) { stepped_ = stepped; }
    [[nodiscard]] bool isValid() const { return true; }

    /// Depth first, own parameters before children. Clone index 0 finds the first of that name in any section, another
    /// index only one in a section with that index. Null when there is none.
    [[nodiscard]] Parameter* findParameter(std::string_view name, int cloneIndex = 0) const;
    /// The same, and null when the parameter is not of that class.
    template <class Class> [[nodiscard]] Class* find(std::string_view name, int cloneIndex = 0) const {
        return dynamic_cast<Class*>(findParameter(name, cloneIndex));
    }
    [[nodiscard]] Parameter* findParameterByDisplayName(std::string_view displayName, std::size_t budget) const;
    [[nodiscard]] Settings* findSection(std::string_view name, int cloneIndex = 0) const;
    /// Here and in all sections below.
    [[nodiscard]] int countParameters() const;

    /// The automatable and the exported parameters, oldest version first and otherwise in tree order. Ask the root.
    [[nodiscard]] std::span<Parameter* const> getHostParameters() const { return hostParameters_; }
    [[nodiscard]] int getHostParameterCount() const { return static_cast<int>(hostParameters_.size()); }
    /// Null when out of range.
    [[nodiscard]] Parameter* getHostParameter(int index) const;
    /// The list's length when the parameter is not in it.
    [[nodiscard]] int getHostIndex(const Parameter* parameter) const;
    void rebuildHostList();

    // The value of a numeric parameter or an enumeration of just that type; zero for any other, or none.
    [[nodiscard]] bool getBool(ParameterKey key) const;
    [[nodiscard]] long getLong(ParameterKey key) const;
    [[nodiscard]] float getFloat(ParameterKey key) const;
    [[nodiscard]] float getNormalizedValue(std::string_view name) const;
    // An enumeration takes the number as its index. A parameter of another type, or none, is left alone.
    void setBool(ParameterKey key, bool value, Source source);
    void setLong(ParameterKey key, long value, Source source);
    void setString(ParameterKey key, std::string_view text, Source source);

    /// Adds an entry for each parameter of the scope and an element for each section below.
    void writeValues(Dictionary& values, Scope scope, Selection selection = Selection::Exported) const;
    /// A parameter without an entry is reset; a section without an element is left alone.
    void readValues(const Dictionary& values, Scope scope, Selection selection = Selection::Exported);
    /// Takes the module-scope values of a section of the same shape, such as a clone of this one.
    void copyValues(const Settings& other);
    void broadcastValues();
    /// Resets this section's own zone and module parameters, not those of the sections below.
    virtual void resetParameters();

    // See ParameterScheduler.
    void schedule(std::string_view name, int frameOffset, float value);
    [[nodiscard]] std::optional<float> lookupSchedule(std::string_view name, int frameOffset) const;
    void clearSchedule();

    void initialize() override;
    void release() override;
    void setOwner(Module* owner) override;
    /// Passes the normalised value of a parameter message to the parameter it names.
    bool receive(const Message& message) override;

private:
    void readContent(const Dictionary& content);
    /// A child that is there already under that key stays, and is the result.
    Settings& addChild(std::unique_ptr<Settings> child);
    void addParameter(std::unique_ptr<Parameter> parameter);
    void createHelpers();
    void clear();
    void collectHostParameters(std::vector<Parameter*>& list);
    [[nodiscard]] bool hasNamesake() const;
    void readEntries(const Dictionary& values, Scope scope, Selection selection, std::optional<int> entryClone);

    SectionKey key_;
    Settings* parent_ = nullptr;
    std::map<SectionKey, std::unique_ptr<Settings>> children_;
    std::vector<SharedPtr<Parameter>> parameters_;
    std::vector<Parameter*> hostParameters_;
    std::unique_ptr<ParameterManager> parameterManager_;
    std::unique_ptr<ParameterScheduler> scheduler_;
    bool stepped_ = true;
};

}  // namespace velk
