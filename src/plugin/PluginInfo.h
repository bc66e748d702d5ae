#pragma once

#include "core/FourCC.h"
#include "core/Preferences.h"
#include "core/Range.h"
#include "core/SharedObjectPtr.h"
#include "plugin/io/IOConfig.h"
#include "storage/Version.h"

#include <memory>
#include <string>
#include <vector>

namespace velk {

class ControlManager;
class Editor;
class Engine;
class Font;
class HostInterface;
class Module;
class Note;
class ParameterManager;
class Plugin;
class SampleManager;
class Settings;
class Voice;
class ZoneManager;

/// Describes the product and makes its objects. The base class holds the framework's defaults.
///
/// A process has one, which the framework reaches through Mission::getPluginInfo(). A product supplies it by defining
/// createPluginInfo(), below; a test hands its own to Mission::setPluginInfo(). Neither needs a static initialiser.
/// Apart from setIOConfig() and setFont(), it is read-only once initialized. [any thread]
class PluginInfo {
public:
    enum class BuildType { Development = 0, Alpha = 1, Beta = 2, Release = 3 };

    enum class Category {
        Reverb = 0,
        Dynamics = 1,
        Delay = 2,
        Distortion = 3,
        Equalizer = 4,
        Filter = 5,
        Mastering = 6,
        Modulation = 7,
        Pitch = 8,
        Spatial = 9,
        Synthesizer = 10,
        Other = 11,
        Sampler = 12,
    };

    enum class Feature {
        FixedBlockSize = 0,  ///< The product fails on blocks of changing length, so the user is warned of them.
        MidiInput = 1,
    };

    using KeyRange = Range<int>;

    virtual ~PluginInfo() = default;

    /// Fills the message catalogue, the first time only.
    virtual void initialize();
    /// Three lines for the log: build type, operating system and processor.
    [[nodiscard]] virtual std::string getSystemInfo() const;

    // Names and addresses

    [[nodiscard]] virtual std::string getVendor() const;
    [[nodiscard]] virtual FourCC getVendorCode() const;
    [[nodiscard]] virtual std::string getProductName() const;
    [[nodiscard]] virtual FourCC getProductCode() const;
    [[nodiscard]] virtual std::string getBundleIdentifier() const;
    [[nodiscard]] virtual std::string getLegalNotice() const;
    /// Credits the current skin's author in one line; empty when it has none.
    [[nodiscard]] virtual std::string getSkinInfo() const;
    /// Host and path, without a scheme.
    [[nodiscard]] virtual std::string getWebPath() const;
    [[nodiscard]] virtual std::string getSupportLink() const;
    [[nodiscard]] virtual std::string getSupportEmail() const;
    [[nodiscard]] virtual std::string getForumLink() const;

    // Preferences

    [[nodiscard]] virtual std::string getRegistryName() const;
    [[nodiscard]] virtual std::string getVendorRegistryPath() const;
    [[nodiscard]] virtual std::string getRegistryPath() const;
    /// Where in the registry a store lives.
    [[nodiscard]] virtual Preferences::Root getRegistryRoot(Preferences::Root store) const { return store; }

    // Versions

    [[nodiscard]] virtual int getVersionMajor() const { return 1; }
    [[nodiscard]] virtual int getVersionMinor() const { return 0; }
    [[nodiscard]] virtual int getVersionRevision() const { return 2; }
    [[nodiscard]] virtual int getVersionBuild() const { return 0; }
    [[nodiscard]] virtual std::string getVersionString() const { return "1.0.2"; }
    [[nodiscard]] virtual Version getVersionNumber() const { return Version(getVersionString()); }
    [[nodiscard]] virtual int getVendorVersion() const { return 1020; }
    /// Written into saved state, and compared when state is read.
    [[nodiscard]] virtual Version getFileFormatVersion() const { return Version("0.7.0"); }
    [[nodiscard]] virtual BuildType getBuildType() const { return BuildType::Release; }

    // What kind of product it is

    [[nodiscard]] virtual bool hasResources() const = 0;
    [[nodiscard]] virtual Category getCategory() const = 0;
    [[nodiscard]] virtual bool isSynth() const = 0;
    [[nodiscard]] virtual bool hasFeature(Feature feature) const = 0;
    [[nodiscard]] virtual int getModuleCount() const = 0;
    [[nodiscard]] virtual int getVoiceCount() const = 0;
    /// The length of the parameter scheduler's sub-blocks, in samples.
    [[nodiscard]] virtual int getSchedulerGranularity() const = 0;
    /// The MIDI keys that a new zone covers.
    [[nodiscard]] virtual KeyRange getKeyRange() const = 0;
    [[nodiscard]] virtual std::string getBypassParameterName() const { return "Bypass"; }
    [[nodiscard]] virtual std::string getPresetExtension() const { return "xml"; }
    [[nodiscard]] virtual const Font& getFont(int number) const = 0;
    virtual void setFont(int number, const Font& font) = 0;  ///< [editor thread]

    // Channel layouts

    [[nodiscard]] virtual std::vector<IOConfig> getIOConfigs() const = 0;
    /// The supported layout to use for a requested one.
    [[nodiscard]] virtual IOConfig matchIOConfig(const IOConfig& requested) const = 0;
    [[nodiscard]] virtual bool isIOConfigSupported(const IOConfig& config) const;
    [[nodiscard]] virtual int getMaxInputPins() const;
    [[nodiscard]] virtual int getMaxOutputPins() const;
    /// The inputs and the outputs with the most channels, which may come from two layouts.
    [[nodiscard]] virtual IOConfig getWidestIOConfig() const;
    [[nodiscard]] virtual IOConfig getIOConfig() const { return config_; }
    virtual void setIOConfig(const IOConfig& config) { config_ = config; }  ///< [editor thread]

    // Factories. The caller initializes what they make.

    [[nodiscard]] virtual std::unique_ptr<Plugin> createPlugin(HostInterface* host, void* moduleHandle) const = 0;
    [[nodiscard]] virtual std::unique_ptr<Module> createModule(Plugin* plugin, const Settings& definition) const;
    /// The default is an EngineSynth.
    [[nodiscard]] virtual std::unique_ptr<Engine> createEngine(Module* module) const;
    [[nodiscard]] virtual SharedObjectPtr<Voice> createVoice(Module* owner, int slot, const Note& note) const;
    [[nodiscard]] virtual std::unique_ptr<SampleManager> createSampleManager(Module* owner) const;
    [[nodiscard]] virtual std::unique_ptr<ZoneManager> createZoneManager(Module* owner) const;
    [[nodiscard]] virtual std::unique_ptr<ParameterManager> createParameterManager(Module* owner) const;
    [[nodiscard]] virtual std::unique_ptr<Editor> createEditor(Plugin* plugin, Module* module) const;
    [[nodiscard]] virtual std::unique_ptr<ControlManager> createControlManager(Editor* editor) const;

private:
    IOConfig config_;
    bool initialized_ = false;
};

/// Defined by the product. The DLL's entry point calls it before it starts the mission.
std::unique_ptr<PluginInfo> createPluginInfo();

}  // namespace velk
