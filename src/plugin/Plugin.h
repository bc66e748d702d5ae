#pragma once

#include "core/FourCC.h"
#include "core/bus/Radio.h"
#include "params/presets/PresetsLibrary.h"
#include "plugin/MidiEvent.h"
#include "plugin/TuningList.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class CPUMeter;
class Dictionary;
class File;
class HostInterface;
class IOPinConfig;
class Parameter;
class ParameterMessage;
class Window;
class ZoneManager;
struct MidiMessage;
template <class T> class MidiMapper;

/// The work that a CPU meter can be attached to.
enum class CPUSection { Processing = 0, MidiEvents = 1 };

/// One instance of the product in a host: its modules, presets, tunings and MIDI assignments.
///
/// Its station lock is "the plug-in's lock", shared by its modules, sections and parameters. Operations take it as they
/// need it and may be called from any thread unless they say otherwise; those marked [audio thread] take none.
///
/// A product's initialize() runs this one, signs in with the mission and calls markInitialized(); its destructor signs
/// out.
class Plugin : public Radio, public PresetsLibrary {
public:
    /// `host` may be null. `moduleHandle` is only logged.
    Plugin(HostInterface* host, void* moduleHandle);
    ~Plugin() override;

    // Life cycle

    /// Reads the parameter definitions, makes the modules and loads the default presets.
    /// When the definitions cannot be read it tells the user and throws the Error.
    void initialize() override;
    [[nodiscard]] bool isInitialized() const { return initialized_; }
    /// Stores the persistent parameters, the first time only.
    void release() override;
    /// The mission hands the shared resources to this instance, and takes them back.
    virtual void activate();
    virtual void deactivate();
    /// A four-character code by which hosts know the product.
    [[nodiscard]] virtual FourCC getUniqueID() const = 0;

    [[nodiscard]] HostInterface* getHostInterface() const { return host_; }
    void setHostInterface(HostInterface* host) { host_ = host; }
    Editor* getEditor() const override;
    /// Null while the editor is closed. [editor thread]
    [[nodiscard]] Window* getEditorWindow() const;

    bool receive(const Message& message) override;

    // Audio. Whoever calls the first four keeps process() and restart() from running meanwhile.

    virtual void suspend() {}
    virtual void resume();
    virtual void setBlockSize(int frames);
    virtual void setSampleRate(int rate);
    /// See Engine::process. [audio thread]
    virtual void process(IOPinConfig& inputs, IOPinConfig& outputs, int frames);
    /// After a pause in the audio. [audio thread]
    virtual void restart();
    /// The host's transport has started or stopped. [audio thread]
    virtual void setPlaying(bool /*playing*/) {}

    // These three take no lock either.
    [[nodiscard]] int getSampleRate() const;
    [[nodiscard]] int getBlockSize() const;  ///< 0 without modules.
    [[nodiscard]] int getLatency() const;    ///< In samples; -1 without modules.

    /// The meter is not owned. It must outlive any block that may have seen it.
    void setCPUMeter(CPUSection section, CPUMeter* meter);
    void removeCPUMeter(CPUSection section) { setCPUMeter(section, nullptr); }
    virtual void startCPUMeter(CPUSection section);  ///< [audio thread]
    virtual void stopCPUMeter(CPUSection section);   ///< [audio thread]

    // Modules. Lookups answer null when there is no such thing.

    [[nodiscard]] int getModuleCount() const { return static_cast<int>(modules_.size()); }
    [[nodiscard]] Module* getModule(int index) const;
    [[nodiscard]] Module* getFirstModule() const { return getModule(0); }
    [[nodiscard]] Settings* getModuleSettings(int index) const;
    void setModulesActive(bool active);
    /// Only while the plug-in is suspended.
    void swapModules(int first, int second);
    /// Gives one module the module-scope values of another.
    void copyModule(int from, int to);
    void resetModule(int index);

    // Parameters. The host sees the modules' lists one after the other.

    [[nodiscard]] Parameter* findParameter(const Module* module, std::string_view name, int cloneIndex = 0) const;
    [[nodiscard]] int getHostParameterCount() const;
    [[nodiscard]] Parameter* getHostParameter(int hostIndex) const;
    /// -1 for a module or a parameter that the host does not see.
    [[nodiscard]] int getHostIndex(const Module* module, std::string_view name, int cloneIndex) const;
    [[nodiscard]] int getHostIndex(const Parameter& parameter) const;

    // Programs

    /// A module's part of the current preset. Use it under the plug-in's lock.
    [[nodiscard]] Program* getProgram(int moduleIndex) const;
    /// That program's zones. The framework's programs have none, so a sampler answers with managers of its own.
    [[nodiscard]] virtual ZoneManager* getZoneManager(int moduleIndex) const;
    /// Selects a program, tells the listeners and the editor, and updates the parameter "CurrentProgram".
    void setCurrentProgram(int index) override;
    void setModified(bool modified) override;
    void refreshPrograms() override;

    // MIDI [the thread of the host's events, usually the audio thread between blocks]

    virtual void processMidiEvent(const MidiEvent& event);
    /// `value` is 0..1.
    void processController(int controller, float value, int frameOffset);
    /// Called after each list of events.
    virtual void finishMidiEvents() {}

    // MIDI assignments

    /// Null until the plug-in is initialized.
    [[nodiscard]] MidiMapper<Parameter*>* getMidiMapper() const { return midiMapper_.get(); }
    /// -1 when the parameter has none.
    [[nodiscard]] int getMidiController(Parameter* parameter) const;
    void mapController(int controller, Parameter* parameter);
    void unmapParameter(Parameter* parameter);

    // Tunings

    [[nodiscard]] int getTuningCount() const;
    [[nodiscard]] int getCurrentTuningIndex() const;
    [[nodiscard]] const Tuning& getCurrentTuning() const { return tunings_.getCurrent(); }  ///< [audio thread too]
    [[nodiscard]] std::string getCurrentTuningName() const;
    /// Empty when out of range.
    [[nodiscard]] std::string getTuningName(int index) const;
    void selectTuning(int index);
    /// Selects the tuning of that description, adding it if need be, and returns its index.
    int addTuning(const Tuning& tuning);
    /// Hz. [audio thread too]
    [[nodiscard]] double getNoteFrequency(int key, double cents) const;

    // State. A refusal shows an error box, answers false and changes nothing, so hold no lock around the readers.

    /// Adds the bank: plug-in values, presets, resources, favourites and tunings.
    virtual bool write(Dictionary& document, bool withSampleData = false);
    /// Adds the plug-in values and the current preset.
    bool writeProgram(Dictionary& document);
    /// Restores a bank, with the program that was current in it.
    virtual bool read(Dictionary& document);
    /// Reads the document's program at `position` into the current preset. Does not check who wrote it.
    bool readProgram(const Dictionary& document, int position = 0);
    /// Restores a bank, or one program, from the text of its document.
    bool readText(std::string_view text, bool isProgram);
    /// Restores a bank or preset file, and makes its folder the current directory.
    /// A file that cannot be opened fails without a box.
    virtual bool loadFile(const File& file);
    [[nodiscard]] virtual bool canAcceptFile(const File& file) const;

    static void writeHeader(Dictionary& document);
    /// Adds "parameters", with the plug-in-scope values that are exported and not persistent.
    void writeParameters(Dictionary& document) const;
    void writeResources(const Preset& preset, Dictionary& document, bool withSampleData) const;
    void writeAllResources(Dictionary& document, bool withSampleData) const;
    /// Registers a sample that was saved in a state file. False when the file has none of that id.
    static bool loadStoredSample(const File& stateFile, std::string_view id);
    /// Has the user find a file, and changes `file` to it. Without an editor, or under the lock, it asks nothing.
    [[nodiscard]] bool locateMissingSample(File& file) const;
    void writeTunings(Dictionary& document) const;
    void readTunings(const Dictionary& document);

protected:
    void markInitialized() { initialized_ = true; }

    // The product's hooks, in the order in which initialize() calls them.

    virtual void prepareSettings() {}
    /// The definitions have been read, and the modules have yet to copy them: the place to clone sections.
    virtual void setupSettings(Settings& /*definition*/) {}
    virtual void prepareModules() {}
    virtual void setupModules() {}
    virtual void setupParameters() {}
    virtual void setupPresets() {}
    virtual void prepareListening() {}
    virtual void finishInitialize() {}

private:
    void loadDefinition(Settings& definition);
    Error readDefinition(Settings& definition, const File& file);
    void createModules(const Settings& definition);
    void listenToParameters();
    void loadDefaultPresets();
    [[nodiscard]] int findModule(const Module* module) const;
    [[nodiscard]] int countParametersPerModule() const;

    bool onParameter(const ParameterMessage& message);
    bool onMidi(const MidiMessage& message);
    void announceProgram();
    void updateProgramParameter();

    void processNote(const MidiEvent& event);
    void driveParameter(Parameter& parameter, float value, int frameOffset);

    void writePluginValues(Dictionary& document);
    int readPluginValues(const Dictionary& document);
    bool isCompatible(Dictionary& document);
    bool refuse(std::string reason);

    void* moduleHandle_;
    HostInterface* host_;
    std::atomic<bool> initialized_ = false;
    bool released_ = false;
    /// Set while the plug-in itself writes "CurrentProgram", which then selects nothing.
    bool ignoreProgramParameter_ = false;
    std::vector<std::unique_ptr<Module>> modules_;
    TuningList tunings_;
    std::array<std::atomic<CPUMeter*>, 2> cpuMeters_{};
    std::unique_ptr<MidiMapper<Parameter*>> midiMapper_;
};

}  // namespace velk
