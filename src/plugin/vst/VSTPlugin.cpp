// The adapter's life cycle and its messages. See also VSTPluginAudio.cpp and VSTPluginQueries.cpp.

#include "plugin/vst/VSTPlugin.h"

#include "controls/Control.h"
#include "core/DialogText.h"
#include "core/Guarded.h"
#include "core/Log.h"
#include "core/Mission.h"
#include "core/System.h"
#include "core/bus/SystemMessage.h"
#include "core/threads/Thread.h"
#include "gui/Editor.h"
#include "params/Parameter.h"
#include "plugin/Plugin.h"
#include "plugin/PluginInfo.h"
#include "plugin/vst/VSTEditor.h"
#include "storage/File.h"

namespace velk {
namespace {

constexpr int kProgramLimit = 128;
constexpr int kProvisionalParameterCount = 1024;

}  // namespace

VSTPlugin::VSTPlugin(void* moduleHandle, vst::audioMasterCallback host, const IOConfig& layout)
    : AudioEffectX(host, kProgramLimit, kProvisionalParameterCount) {
    if (!Mission::getInstance().isStarted()) throw ErrorInternal(here(), "the framework has not started");
    try {
        createPlugin(moduleHandle, layout);
        describePlugin();
        detectHost();
        initialize();
        suspend();
    } catch (...) {
        shutDown();
        throw;
    }
}

VSTPlugin::~VSTPlugin() {
    shutDown();
}

void VSTPlugin::createPlugin(void* moduleHandle, const IOConfig& layout) {
    PluginInfo& info = Mission::getPluginInfo();
    info.initialize();
    plugin_ = info.createPlugin(this, moduleHandle);
    plugin_->setHostInterface(this);
    setIOConfig(layout);
    plugin_->initialize();
    // A host need not announce a block size before it processes.
    changeBlockSize(kDefaultBlockSize);
}

void VSTPlugin::describePlugin() {
    const int inputLatency = getInputLatency();
    const int outputLatency = getOutputLatency();
    logLine(LogLevel::Info, "initializing with latency in=%d, out=%d", inputLatency, outputLatency);

    const int parameters = plugin_->getHostParameterCount();
    const int programs = plugin_->getProgramCount();
    logLine(LogLevel::Info, "VST Interface: %d parameters, %d programs", parameters, programs);
    setNumParameters(parameters);
    setNumPrograms(programs);
    setUniqueID(plugin_->getUniqueID());
    isSynth(Mission::getPluginInfo().isSynth());
    programsAreChunks(true);
    canProcessReplacing(true);

    setInitialDelay(plugin_->getLatency());
    logLine(LogLevel::Verbose, "reporting latency in=%d, out=%d", inputLatency, outputLatency);
}

void VSTPlugin::detectHost() {
    addHostName(HostId::Cubase, "Cubase");
    addHostName(HostId::FLStudio, "FL Studio", "FLStudio|Fruity");
    addHostName(HostId::Live, "Live");
    addHostName(HostId::Nuendo, "Nuendo");
    addHostName(HostId::ProTools, "ProTools", "Vst2Rtas2");
    addHostName(HostId::SAVIHost, "SAVIHost");
    addHostName(HostId::Sonar, "Sonar");
    addHostName(HostId::Tracktion, "Tracktion");
    logLine(LogLevel::Info, "VST plugin running in %s", getHostName().c_str());
}

void VSTPlugin::initialize() {
    editor_ = std::make_unique<VSTEditor>(*plugin_);
    editor_->getEditor().setLifeline(&getLifeline());
    tuneIn(&editor_->getEditor());
    AudioEffectX::setEditor(editor_.get());
    HostInterface::setEditor(&editor_->getEditor());
    setOwner(plugin_->getFirstModule());
    loadProgramFile(Folder(Mission::getMachinePreferences().getStringOr("InstallPath", "")).join(File("default.fxp")));

    for (int index = 0; index < plugin_->getHostParameterCount(); ++index) {
        if (canParameterBeAutomated(index)) tuneIn(plugin_->getHostParameter(index));
    }
    if (needsFixedBlocks()) {
        const SystemMessage warning(this, SystemCode::DeferredWork);
        warningThread_ = std::make_unique<Thread>(this, warning, Thread::Start::Now);
    }
}

void VSTPlugin::release() {
    if (plugin_) plugin_->release();
}

void VSTPlugin::shutDown() {
    resumed_ = false;
    const ProcessGate::Closure closed(gate_);
    tuneOutOfAll();
    runGuarded("releasing the plug-in", [&] { release(); });
    warningThread_.reset();
    if (editor_) {
        runGuarded("closing the editor", [&] { editor_->close(); });
        // Whoever has found the editor through a parameter change is done with it once the lock is ours.
        const ScopedLock lock(plugin_->getLock());
        AudioEffectX::setEditor(nullptr);
        HostInterface::setEditor(nullptr);
    }
    editor_.reset();
    setOwner(nullptr);
    plugin_.reset();
}

bool VSTPlugin::setIOConfig(const IOConfig& config) {
    if (config == getIOConfig()) return true;
    const int inputs = config.getInputChannelCount();
    const int outputs = config.getOutputChannelCount();
    logLine(LogLevel::Verbose, "setting I/O to %d inputs, %d outputs", inputs, outputs);
    if (const Window* window = plugin_->getEditorWindow(); window && inputs > 0 && outputs > 0) {
        System::showInformation(getDialogTexts().ioConfigChanged.alternative, window);
        return false;
    }

    suspend();
    reportChannelCounts(config);
    const bool isFirst = getIOConfig().getOutputs().getPinCount() == 0;
    const bool accepted = isFirst || askForIOChange();
    if (accepted) {
        const ProcessGate::Closure closed(gate_);
        HostInterface::setIOConfig(config);
    }
    reportChannelCounts(getIOConfig());
    resume();
    return accepted;
}

bool VSTPlugin::askForIOChange() {
    if (canHostDo("acceptIOChanges") == vst::CanDo::No) return false;
    if (ioChanged()) return true;
    logLine(LogLevel::Verbose, "setting I/O configuration failed");
    if (const Window* window = plugin_->getEditorWindow()) {
        System::showInformation(getDialogTexts().ioConfigFailed.alternative, window);
    }
    return false;
}

void VSTPlugin::reportChannelCounts(const IOConfig& config) {
    setNumInputs(config.getInputChannelCount());
    setNumOutputs(config.getOutputChannelCount());
}

bool VSTPlugin::receive(const Message& message) {
    if (message.is(ControlCode::BeginEdit, ControlCode::EndEdit)) return onGesture(message);

    const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    if (change && change->source == Source::Editor && change->sender) return onEdit(*change);

    if (message.is(SystemCode::DeferredWork) && needsFixedBlocks()) return onWarningThread();
    return plugin_->receive(message);
}

bool VSTPlugin::needsFixedBlocks() {
    return Mission::getPluginInfo().hasFeature(PluginInfo::Feature::FixedBlockSize);
}

// The worker's first round comes as it starts, when there is nothing to tell yet. Once it has warned, it ends.
bool VSTPlugin::onWarningThread() {
    if (!isWarningDue_.exchange(false)) return true;
    warnOfVariableBlocks();
    return false;
}

// A host may call straight back, or take a lock that another of its threads holds while it waits for the plug-in's.
// So the next two speak to it only once that lock is free.

bool VSTPlugin::onGesture(const Message& message) {
    const auto* control = message.data.asPointer<const Control>();
    if (!control) return true;
    const bool begins = message.is(ControlCode::BeginEdit);
    for (const Parameter* parameter : control->getEditedParameters()) {
        if (const auto index = findAutomationIndex(parameter))
            plugin_->getLock().defer([this, begins, index = *index] { begins ? beginEdit(index) : endEdit(index); });
    }
    return true;
}

bool VSTPlugin::onEdit(const ParameterMessage& message) {
    Editor* editor = getEditor();
    if (!editor || !editor->getOwner()) return false;
    const auto* parameter = dynamic_cast<const Parameter*>(message.sender);
    if (!parameter) parameter = plugin_->findParameter(editor->getOwner(), message.name);
    if (const auto index = findAutomationIndex(parameter)) {
        editor->announceEdit();
        // The value as it stands then, not as this message has it: a listener may take the edit back, as the
        // equalizer does with a channel mode that its inputs cannot have, and the host must hear the value in force.
        plugin_->getLock().defer([this, index = *index] { setParameterAutomated(index, getParameter(index)); });
    }
    return true;
}

std::optional<int> VSTPlugin::findAutomationIndex(const Parameter* parameter) const {
    if (!parameter || !parameter->testFlags(ParameterFlag::Automatable)) return std::nullopt;
    const int index = plugin_->getHostIndex(*parameter);
    return index >= 0 ? std::optional(index) : std::nullopt;
}

/// The box has no owner: one of the editor's thread would hang that thread when it closes the plug-in and waits here.
void VSTPlugin::warnOfVariableBlocks() {
    const std::string product = Mission::getPluginInfo().getProductName();
    if (getHostId() != HostId::FLStudio) {
        System::showInformation("Your host passes variable size buffers, but " + product +
                                " needs buffers of fixed size.\nPlease change your host configuration accordingly.");
        return;
    }
    constexpr int kUntilTheHostShowsItsWindow = 2000;
    System::sleep(kUntilTheHostShowsItsWindow);
    System::showInformation("Please make sure to CHECK the \"Use fixed size buffers\" option from the popup menu at "
                            "the top lefthand of this window.\n" +
                            product + " will not function without it.");
}

}  // namespace velk
