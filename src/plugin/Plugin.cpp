// The plug-in's life cycle, its audio and its modules. See also PluginMessages.cpp and PluginState.cpp.

#include "plugin/Plugin.h"

#include "core/DialogText.h"
#include "core/Guarded.h"
#include "core/Keys.h"
#include "core/Log.h"
#include "core/Mission.h"
#include "core/System.h"
#include "core/diagnostics/CPUMeter.h"
#include "gui/Editor.h"
#include "params/MidiMapper.h"
#include "params/Settings.h"
#include "plugin/Engine.h"
#include "plugin/HostInterface.h"
#include "plugin/Module.h"
#include "plugin/PluginInfo.h"
#include "storage/File.h"
#include "storage/Resources.h"

#include <algorithm>

namespace velk {

Plugin::Plugin(HostInterface* host, void* moduleHandle)
    : PresetsLibrary(*this), moduleHandle_(moduleHandle), host_(host) {
    logLine(LogLevel::Verbose, "plugin base address 0x%" PRIxPTR ":0x%" PRIxPTR, toAddress(moduleHandle_),
            toAddress(this));
}

Plugin::~Plugin() {
    // Stop listening first, so that parameter changes during the teardown no longer reach
    // receive().
    tuneOutOfAll();
    // Does nothing if release() has already run, thanks to released_. The parameters are stored
    // here while the modules still exist.
    Plugin::release();
    if (midiMapper_ && midiMapper_->hasUnsavedChanges())
        runGuarded("saving the MIDI assignments", [&] { midiMapper_->saveAssignments(); });
    // The mapper was built on the first module and maps to parameters, so it must go before the
    // modules do.
    midiMapper_.reset();

    // The programs and this radio belong to modules, and a module's engine may still look at the list as it goes.
    for (int i = 0; i < PresetsLibrary::getProgramCount(); ++i) getPreset(i)->clearPrograms();
    // The owner is the first module, which is about to be deleted.
    Radio::setOwner(nullptr);
    // A separate pass, so that every engine is gone before the first module is deleted.
    for (auto& module : modules_) module->setEngine(nullptr);
    modules_.clear();
    logLine(LogLevel::Info, "stopping plugin");
}

// The order matters: modules copy the definition, listening needs their parameters, and the mapper
// needs the first module. The default presets come last, when all of these are in place. The
// definition itself is local and ends with this call.
void Plugin::initialize() {
    Settings definition;
    definition.shareLockWith(*this);
    loadDefinition(definition);

    prepareModules();
    createModules(definition);
    setupModules();
    setupParameters();

    initPrograms();
    setupPresets();

    prepareListening();
    listenToParameters();
    finishInitialize();

    midiMapper_ = std::make_unique<MidiMapper<Parameter*>>(getFirstModule());
    midiMapper_->loadAssignments();

    refreshPrograms();
    loadDefaultPresets();
    logLine(LogLevel::Info, "plugin 0x%" PRIxPTR ":0x%" PRIxPTR " constructed", toAddress(moduleHandle_),
            toAddress(this));
}

void Plugin::loadDefinition(Settings& definition) {
    // A machine preference can name another definition file; the name is joined to the resources
    // folder either way.
    const File name(Mission::getMachinePreferences().getStringOr("SettingsXmlFile", "Settings.xml"));
    const File file = System::getFolderLocation(System::ResourcesFolder).join(name);
    logLine(LogLevel::Info, "loading plugin specification from %s", file.getPath().c_str());
    prepareSettings();

    const Error result = readDefinition(definition, file);
    if (result.succeeded()) return;
    System::fatalError(getErrorTexts().loadingSettings, result);
    // Leaves initialize() before any module exists, so the caller must expect the exception.
    throw Error(result);
}

// Turns failures into a returned Error, whether load() reports them or an exception does. The
// product's setupSettings() runs inside the try as well, so a thrown section name "Filter" from
// either becomes "missing section Filter".
Error Plugin::readDefinition(Settings& definition, const File& file) {
    try {
        Error result = definition.load(file);
        if (result.succeeded()) setupSettings(definition);
        return result;
    } catch (const Error& wrongDefinition) {
        return wrongDefinition;
    } catch (const std::string& section) {
        return GeneralError(here(), "missing section " + section);
    }
}

void Plugin::createModules(const Settings& definition) {
    const PluginInfo& info = Mission::getPluginInfo();
    for (int index = 0; index < info.getModuleCount(); ++index) {
        Module& module = *modules_.emplace_back(info.createModule(this, definition));
        module.setIndex(index);
        // Index 0 becomes "A" and index 2 becomes "C".
        module.setName({static_cast<char>('A' + index)});
    }
    // All modules are in the list, and the plug-in has its owner, before the first module is
    // initialized. An engine created in that loop therefore already sees the full module count.
    setOwner(getFirstModule());
    for (auto& module : modules_) module->initialize();
}

void Plugin::listenToParameters() {
    for (const auto& module : modules_) {
        for (Parameter* parameter : module->getSettings()->getHostParameters()) {
            // Zone and module parameters are followed even when they are not automatable; those of
            // other scopes only when they are.
            const bool isInProgram = parameter->getScope() == Scope::Zone || parameter->getScope() == Scope::Module;
            if (isInProgram || parameter->testFlags(ParameterFlag::Automatable)) tuneIn(parameter);
        }
    }
    follow(Key::CurrentProgram);
}

void Plugin::loadDefaultPresets() {
    const std::string chosen = Mission::getUserPreferences().getStringOr(Key::DefaultPresets, "");
    // A chosen file that has since disappeared falls back to the factory presets. If those are
    // missing too, the plug-in starts without loading any, and a false answer from loadFile() does
    // not stop it either.
    const File file = !chosen.empty() && File(chosen).exists() ? File(chosen) : getFactoryPresetsFile();
    if (!file.exists()) return;
    logLine(LogLevel::Info, "loading presets from %s", file.getPath().c_str());
    loadFile(file);
}

void Plugin::release() {
    // The destructor calls this again after an explicit release, and the exchange makes that
    // second call return at once.
    if (std::exchange(released_, true)) return;
    // The editor goes next, and the end of a MIDI learn would still talk to it.
    if (midiMapper_) midiMapper_->tuneOutOfAll();
    for (auto& module : modules_) module->release();
}

void Plugin::activate() {
    // The resources belong to the mission and not to one plug-in, so their owner is switched to a
    // module of the active instance.
    if (Resources* resources = Mission::getResources()) resources->setOwner(getFirstModule());
}

void Plugin::deactivate() {
    if (Resources* resources = Mission::getResources()) resources->setOwner(nullptr);
}

Editor* Plugin::getEditor() const {
    return host_ ? host_->getEditor() : nullptr;
}

Window* Plugin::getEditorWindow() const {
    Editor* editor = getEditor();
    return editor ? editor->getWindow() : nullptr;
}

void Plugin::resume() {
    const ScopedLock lock(getLock());
    for (auto& module : modules_) module->resume();
}

void Plugin::setBlockSize(int frames) {
    // The host is told before the lock is taken, so its own work does not run under it. The
    // engines are used unchecked below, so the modules must be initialized.
    if (host_) host_->setBlockSize(frames);
    const ScopedLock lock(getLock());
    for (auto& module : modules_) module->getEngine()->setBlockSize(frames);
}

void Plugin::setSampleRate(int rate) {
    const ScopedLock lock(getLock());
    for (auto& module : modules_) module->getEngine()->setSampleRate(rate);
}

void Plugin::process(IOPinConfig& inputs, IOPinConfig& outputs, int frames) {
    // Modules run one after the other on the same inputs and outputs, in list order. Inactive ones
    // return without touching either.
    for (auto& module : modules_) module->process(inputs, outputs, frames);
}

void Plugin::restart() {
    for (auto& module : modules_) module->getEngine()->restart();
}

int Plugin::getSampleRate() const {
    return host_ ? host_->getSampleRate() : Engine::kDefaultSampleRate;
}

int Plugin::getBlockSize() const {
    // setBlockSize() gives all engines the same size, so the first can answer for them.
    const Engine* engine = modules_.empty() ? nullptr : modules_.front()->getEngine();
    return engine ? engine->getBlockSize() : 0;
}

int Plugin::getLatency() const {
    // Only the first module is asked. It answers 0 while it has no engine, which differs from the
    // -1 for no modules.
    return modules_.empty() ? -1 : modules_.front()->getLatency();
}

void Plugin::setCPUMeter(CPUSection section, CPUMeter* meter) {
    cpuMeters_[static_cast<std::size_t>(section)] = meter;
}

void Plugin::startCPUMeter(CPUSection section) {
    // Reads the atomic once into a local, so a meter removed from another thread cannot become
    // null between the test and the call.
    if (CPUMeter* meter = cpuMeters_[static_cast<std::size_t>(section)]) meter->beginSection();
}

void Plugin::stopCPUMeter(CPUSection section) {
    if (CPUMeter* meter = cpuMeters_[static_cast<std::size_t>(section)]) meter->endSection();
}

Module* Plugin::getModule(int index) const {
    // The range check also covers an empty list, which is how getFirstModule() comes to answer
    // null.
    return index >= 0 && index < getModuleCount() ? modules_[static_cast<std::size_t>(index)].get() : nullptr;
}

Settings* Plugin::getModuleSettings(int index) const {
    const Module* module = getModule(index);
    return module ? module->getSettings() : nullptr;
}

int Plugin::findModule(const Module* module) const {
    // Compares addresses without dereferencing the argument, so null or a pointer to a foreign
    // module just gives kNone.
    const auto found = std::ranges::find(modules_, module, &std::unique_ptr<Module>::get);
    return found != modules_.end() ? static_cast<int>(found - modules_.begin()) : kNone;
}

void Plugin::setModulesActive(bool active) {
    for (auto& module : modules_) module->setActive(active);
}

void Plugin::swapModules(int first, int second) {
    if (!getModule(first) || !getModule(second)) return;
    const ScopedLock lock(getLock());
    // Only the pointers change places; the module objects stay where they are in memory. The new
    // indices make each module look up the other's program and zones, while names travel along:
    // swapping 0 and 1 lists "B" before "A".
    std::swap(modules_[static_cast<std::size_t>(first)], modules_[static_cast<std::size_t>(second)]);
    getModule(first)->setIndex(first);
    getModule(second)->setIndex(second);
}

void Plugin::copyModule(int from, int to) {
    const Settings* source = getModuleSettings(from);
    Settings* target = getModuleSettings(to);
    if (!source || !target) return;
    const ScopedLock lock(getLock());
    Dictionary values;
    // The values are written out before the target is reset, so copying a module onto itself keeps
    // them. The reset gives parameters that the dictionary lacks a defined value.
    source->writeValues(values, Scope::Module, Selection::All);
    target->resetParameters();
    target->readValues(values, Scope::Module, Selection::All);
}

void Plugin::resetModule(int index) {
    if (Settings* settings = getModuleSettings(index)) settings->resetParameters();
}

Parameter* Plugin::findParameter(const Module* module, std::string_view name, int cloneIndex) const {
    // findModule() runs first, so module is dereferenced only when it is one of this plug-in's
    // own.
    return findModule(module) != kNone ? module->getSettings()->findParameter(name, cloneIndex) : nullptr;
}

int Plugin::getHostParameterCount() const {
    return getModuleCount() * countParametersPerModule();
}

int Plugin::countParametersPerModule() const {
    // The modules are copies of one definition, so the first one's count stands for each.
    return modules_.empty() ? 0 : modules_.front()->getSettings()->getHostParameterCount();
}

Parameter* Plugin::getHostParameter(int hostIndex) const {
    // Also guards the division below: when modules have no host parameters the total is 0, and
    // every index is refused here.
    if (hostIndex < 0 || hostIndex >= getHostParameterCount()) return nullptr;
    const int perModule = countParametersPerModule();
    // With 100 parameters per module, host index 130 is parameter 30 of module 1.
    return getModuleSettings(hostIndex / perModule)->getHostParameter(hostIndex % perModule);
}

int Plugin::getHostIndex(const Module* module, std::string_view name, int cloneIndex) const {
    const Parameter* parameter = findParameter(module, name, cloneIndex);
    if (!parameter) return kNone;
    const int perModule = countParametersPerModule();
    const int position = module->getSettings()->getHostIndex(parameter);
    // The reverse of getHostParameter(): position 30 in module 1 gives 1 * 100 + 30 = 130. A
    // position at or past perModule lies outside the module's host range and gives kNone.
    return position < perModule ? findModule(module) * perModule + position : kNone;
}

int Plugin::getHostIndex(const Parameter& parameter) const {
    // Searches by address through all modules, since a bare parameter does not say here which
    // module it is in. The cost grows with the total count.
    for (int index = 0, count = getHostParameterCount(); index < count; ++index) {
        if (getHostParameter(index) == &parameter) return index;
    }
    return kNone;
}

}  // namespace velk
