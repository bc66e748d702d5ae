/*
 * Supplies the product's names, codes and addresses, answers questions about its I/O layouts, and
 * creates the framework's standard parts. Callers reach it through Mission::getPluginInfo():
 * Plugin gets its modules that way, and each Module its engine. initialize() passes this object to
 * the error and dialog texts.
 */
#include "plugin/PluginInfo.h"

#include "core/DialogText.h"
#include "core/Mission.h"
#include "core/System.h"
#include "core/Text.h"
#include "gui/ControlManager.h"
#include "gui/Editor.h"
#include "params/ParameterManager.h"
#include "plugin/Module.h"
#include "sampler/voices/EngineSynth.h"
#include "sampler/voices/SampleManager.h"
#include "sampler/zones/ZoneManager.h"
#include "storage/Resources.h"

#include <algorithm>

namespace velk {
namespace {

// Serves as both display name and registry name, so changing it also moves the registry path and
// alters the bundle identifier.
constexpr const char* kProductName = "Corvane Equalizer";

const char* nameOf(PluginInfo::BuildType type) {
    switch (type) {
    case PluginInfo::BuildType::Development: return "Development";
    case PluginInfo::BuildType::Alpha: return "Alpha";
    case PluginInfo::BuildType::Beta: return "Beta";
    // Covers any value without a case of its own, not just the release build.
    default: return "Release";
    }
}

const char* nameOf(System::OSVersion version) {
    switch (version) {
    case System::OSVersion::WindowsNT: return "Windows NT";
    case System::OSVersion::Windows2000: return "Windows 2000";
    case System::OSVersion::WindowsXP: return "Windows XP";
    case System::OSVersion::WindowsXP64: return "Windows XP/64";
    case System::OSVersion::WindowsVista: return "Windows Vista";
    default: return "(unknown)";
    }
}

}  // namespace

void PluginInfo::initialize() {
    if (initialized_) return;
    initializeErrorTexts(*this);
    initializeDialogTexts(*this);
    // Set last, so that if preparing the texts throws, the next call tries again.
    initialized_ = true;
}

std::string PluginInfo::getSystemInfo() const {
    // The pointer size describes the build, not the machine: a 32-bit build reports i386 even on
    // 64-bit Windows.
    return formatString("Build type: %s (%s)\nOperating system: %s\nCPU: %s (x%d)\n", nameOf(getBuildType()),
                        sizeof(void*) == 4 ? "i386" : "x86-64", nameOf(System::getOSVersion()),
                        System::getCPUDescription().c_str(), System::getProcessorCount());
}

std::string PluginInfo::getVendor() const {
    return "Quorl";
}
FourCC PluginInfo::getVendorCode() const {
    return fourCC("Quor");
}
std::string PluginInfo::getProductName() const {
    return kProductName;
}
FourCC PluginInfo::getProductCode() const {
    // The trailing space fills the code up to four characters.
    return fourCC("zvf ");
}
std::string PluginInfo::getBundleIdentifier() const {
    return "example.quorl." + filterCharacters(getProductName());
}
std::string PluginInfo::getLegalNotice() const {
    return "Copyright " + getVendor() + ". All rights reserved.";
}
std::string PluginInfo::getWebPath() const {
    return "www.quorl.example/corvane";
}
std::string PluginInfo::getSupportLink() const {
    return "https://" + getWebPath() + "/support";
}
std::string PluginInfo::getSupportEmail() const {
    return "support@quorl.example";
}
std::string PluginInfo::getForumLink() const {
    return "https://www.quorl.example/forum";
}

std::string PluginInfo::getSkinInfo() const {
    const Resources* resources = Mission::getResources();
    if (!resources) return {};
    const auto skin = resources->findSkin(resources->getSkinName());
    const std::string author = skin ? skin->getAuthor() : std::string();
    // Empty when the author is unknown, so a caller can append the result without leaving a stray
    // separator. An author "X" gives "X / Skin" and a line break.
    return author.empty() ? author : author + " / Skin\n";
}

std::string PluginInfo::getRegistryName() const {
    return kProductName;
}
std::string PluginInfo::getVendorRegistryPath() const {
    return "Software\\" + getVendor();
}
std::string PluginInfo::getRegistryPath() const {
    return getVendorRegistryPath() + "\\" + getRegistryName();
}

bool PluginInfo::isIOConfigSupported(const IOConfig& config) const {
    // Only equality with a listed layout counts; a narrower one is not accepted on the strength of
    // a wider one.
    return std::ranges::any_of(getIOConfigs(), [&](const IOConfig& supported) { return supported == config; });
}

int PluginInfo::getMaxInputPins() const {
    int most = 0;
    // Counts pins, not channels, unlike getWidestIOConfig(). Layouts with 1 and 2 input pins give
    // 2, and an empty list gives 0.
    for (const IOConfig& config : getIOConfigs()) most = std::max(most, config.getInputs().getPinCount());
    return most;
}

int PluginInfo::getMaxOutputPins() const {
    int most = 0;
    for (const IOConfig& config : getIOConfigs()) most = std::max(most, config.getOutputs().getPinCount());
    return most;
}

IOConfig PluginInfo::getWidestIOConfig() const {
    IOConfig widest;
    for (const IOConfig& config : getIOConfigs()) {
        // Inputs and outputs are chosen independently, so the result may be a pairing that is not
        // in the list: 1 in, 2 out and 2 in, 1 out together give 2 in, 2 out. On a tie the earlier
        // layout stays.
        if (config.getInputChannelCount() > widest.getInputChannelCount()) widest.setInputs(config.getInputs());
        if (config.getOutputChannelCount() > widest.getOutputChannelCount()) widest.setOutputs(config.getOutputs());
    }
    return widest;
}

std::unique_ptr<Module> PluginInfo::createModule(Plugin* plugin, const Settings& definition) const {
    return std::make_unique<Module>(plugin, definition);
}

std::unique_ptr<Engine> PluginInfo::createEngine(Module* module) const {
    // The engine is returned uninitialized. Module::initialize() stores it first and then
    // initializes it, so that getEngine() already answers during that step.
    return std::make_unique<EngineSynth>(module);
}

SharedObjectPtr<Voice> PluginInfo::createVoice(Module* owner, int slot, const Note& note) const {
    // A voice is handed out in a shared pointer, whereas the other create functions give their
    // caller sole ownership.
    return SharedObjectPtr<Voice>(new Voice(owner, slot, note));
}

std::unique_ptr<SampleManager> PluginInfo::createSampleManager(Module* owner) const {
    return std::make_unique<SampleManager>(owner);
}

std::unique_ptr<ZoneManager> PluginInfo::createZoneManager(Module* owner) const {
    return std::make_unique<ZoneManager>(owner);
}

std::unique_ptr<ParameterManager> PluginInfo::createParameterManager(Module* owner) const {
    return std::make_unique<ParameterManager>(owner);
}

std::unique_ptr<Editor> PluginInfo::createEditor(Plugin* plugin, Module* module) const {
    return std::make_unique<Editor>(plugin, module);
}

std::unique_ptr<ControlManager> PluginInfo::createControlManager(Editor* editor) const {
    return std::make_unique<ControlManager>(editor);
}

}  // namespace velk
