// The plug-in's bank and program documents. Reading has two halves: whatever may refuse a document comes first and
// changes nothing, then the rest is applied under the lock.

#include "plugin/Plugin.h"

#include "core/Keys.h"
#include "core/Log.h"
#include "core/Mission.h"
#include "core/ScopedValue.h"
#include "core/System.h"
#include "params/Settings.h"
#include "plugin/PluginInfo.h"
#include "sampler/Sample.h"
#include "sampler/Tuning.h"
#include "storage/Resources.h"
#include "storage/samples/StoredSampleReader.h"

#include <algorithm>
#include <vector>

namespace velk {
namespace {

constexpr std::string_view kTunings = "tunings";
constexpr std::string_view kCurrentTuning = "current";

constexpr const char* kDamaged = "These settings are damaged and cannot be loaded.";
constexpr const char* kNoPrograms = "These settings contain no presets and cannot be loaded.";

/// The stored index of the current tuning counts every stored tuning: each one before it that was left out moves it
/// down by one. Out of range when it names one that was left out.
int findListedTuning(const std::vector<bool>& hasRead, unsigned stored) {
    if (stored < hasRead.size() && !hasRead[stored]) return -1;
    const auto before = static_cast<std::ptrdiff_t>(std::min<std::size_t>(stored, hasRead.size()));
    return static_cast<int>(stored) - static_cast<int>(std::count(hasRead.begin(), hasRead.begin() + before, false));
}

}  // namespace

bool Plugin::write(Dictionary& document, bool withSampleData) {
    writeHeader(document);
    std::vector<StoredPreset> presets;
    {
        const ScopedLock lock(getLock());
        writePluginValues(document);
        presets = capturePrograms();
    }
    StoredPreset::writeAll(document, presets);
    writeAllResources(document, withSampleData);
    writeFavorites(document);
    writeTunings(document);
    return true;
}

bool Plugin::writeProgram(Dictionary& document) {
    writeHeader(document);
    const ScopedLock lock(getLock());
    writePluginValues(document);
    writeCurrentProgram(document);
    writeResources(*getCurrentPreset(), document, false);
    return true;
}

void Plugin::writeHeader(Dictionary& document) {
    const PluginInfo& info = Mission::getPluginInfo();
    document.addInfo(info.getProductName(), info.getVersionString());
    document.setString(Dictionary::kFileFormat, info.getFileFormatVersion().toString());
    // Presets and projects get passed around, so the user's name stays out of them.
    document.setString("author", "");
}

void Plugin::writePluginValues(Dictionary& document) {
    updateProgramParameter();
    getSettings()->writeValues(document, Scope::Plugin);
}

void Plugin::writeParameters(Dictionary& document) const {
    const auto values = document.addArray("parameters");
    const ScopedLock lock(getLock());
    for (const Parameter* parameter : getModuleSettings(0)->getHostParameters()) {
        const bool isStored =
            parameter->testFlags(ParameterFlag::Export) && !parameter->testFlags(ParameterFlag::Persistent);
        if (isStored && parameter->getScope() == Scope::Plugin) parameter->write(*values);
    }
}

void Plugin::writeTunings(Dictionary& document) const {
    const auto list = document.addArray(kTunings);
    const ScopedLock lock(getLock());
    list->setUnsigned(kCurrentTuning, static_cast<unsigned>(tunings_.getCurrentIndex()));
    for (int i = 0; i < tunings_.getCount(); ++i) tunings_.get(i)->write(*list->addDictionary("tuning"));
}

bool Plugin::read(Dictionary& document) {
    if (!isCompatible(document)) return false;
    const std::vector<StoredPreset> presets = StoredPreset::readAll(document);
    if (presets.empty()) return refuse(kNoPrograms);
    const Resources::Bracket bracket(*getResources());
    if (!getResources()->readResources(document)) return refuse(kDamaged);

    const ScopedLock lock(getLock());
    const int current = readPluginValues(document);
    readFavorites(document);
    readTunings(document);
    restorePrograms(presets, current);
    selectNonEmptyProgram();
    updateProgramParameter();
    // Also when the index is the same as before, for it is another bank's program now.
    if (Parameter* parameter = getSettings()->findParameter(Key::CurrentProgram)) {
        const ScopedValue ignoring(ignoreProgramParameter_, true);
        parameter->broadcastValue();
    }
    announceProgram();
    setModified(true);
    return true;
}

bool Plugin::readProgram(const Dictionary& document, int position) {
    const std::vector<StoredPreset> presets = StoredPreset::readAll(document);
    if (position < 0 || position >= std::ssize(presets)) return refuse(kNoPrograms);
    const Resources::Bracket bracket(*getResources());
    if (!getResources()->readResources(document)) return refuse(kDamaged);

    const ScopedLock lock(getLock());
    // The index that the program had where it was saved must not pick another preset to overwrite.
    readPluginValues(document);
    updateProgramParameter();
    restoreCurrentProgram(presets[static_cast<std::size_t>(position)]);
    return true;
}

bool Plugin::readText(std::string_view text, bool isProgram) {
    Dictionary document;
    const bool isWellFormed = document.parse(text);
    // Another product's state need not be XML at all, and the user should hear whose it is.
    if (!isCompatible(document)) return false;
    if (!isWellFormed) return refuse(kDamaged);
    return isProgram ? readProgram(document) : read(document);
}

bool Plugin::loadFile(const File& named) {
    // A relative name is the caller's, and resolves before the file's own folder is lent.
    const File file = named.resolve();
    if (!File(file).openRead()) return false;
    // What the file names relatively lies beside it, and its samples are sought there too. The current directory is
    // the host's, and stays where it is.
    const WorkingFolder besideTheFile(file.getFolder());
    Dictionary document;
    const bool isWellFormed = document.load(file);
    if (!isWellFormed) return refuse(kDamaged);
    StoredSample::referTo(file, document);
    return read(document);
}

bool Plugin::canAcceptFile(const File& file) const {
    return file.getExtension() == "xml" || Sample::canLoad(file);
}

/// Answers the stored index of the current program, without selecting it.
int Plugin::readPluginValues(const Dictionary& document) {
    const ScopedValue ignoring(ignoreProgramParameter_, true);
    getSettings()->readValues(document, Scope::Plugin);
    return static_cast<int>(getSettings()->getLong(Key::CurrentProgram));
}

void Plugin::readTunings(const Dictionary& document) {
    const ScopedLock lock(getLock());
    tunings_.truncate();
    const auto list = document.getArray(kTunings);
    if (!list) return selectTuning(0);
    std::vector<bool> hasRead;  // For each stored tuning.
    for (const auto& item : list->getChildren()) {
        if (item->getName() == kCurrentTuning) continue;
        Tuning tuning;
        hasRead.push_back(tuning.read(*item));
        if (hasRead.back()) {
            addTuning(tuning);
        } else {
            logLine(LogLevel::Info, "leaving out stored tuning %d, which does not read",
                    static_cast<int>(hasRead.size()) - 1);
        }
    }
    const auto current = list->find<unsigned>(kCurrentTuning);
    selectTuning(current ? findListedTuning(hasRead, *current) : tunings_.getCurrentIndex());
}

bool Plugin::isCompatible(Dictionary& document) {
    std::string reason;
    return document.checkCompatible(reason) || refuse(std::move(reason));
}

/// Tells the user, and answers false.
bool Plugin::refuse(std::string reason) {
    getLock().defer([text = std::move(reason)] { System::showError(text); });
    return false;
}

}  // namespace velk
