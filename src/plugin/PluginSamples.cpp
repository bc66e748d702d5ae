// The samples in the plug-in's documents, and the search for those that are missing.

#include "plugin/Plugin.h"

#include "core/System.h"
#include "storage/Resources.h"
#include "storage/samples/StoredSampleReader.h"

namespace velk {
namespace {

// Finds out by trial: a deferred task that has not run by the time defer() returns is waiting for
// the lock to be released. The flag is shared, since such a task runs after this function has
// returned and a local variable would be gone.
bool isHeldByThisThread(CriticalSection& lock) {
    const auto wasFree = makeShared<bool>(false);
    lock.defer([wasFree] { *wasFree = true; });
    return !*wasFree;
}

void writeSamples(const std::set<std::string>& ids, Dictionary& document, bool withData) {
    Radio::getResources()->writeSamples(*document.addDictionary(StoredSample::kResources), ids, withData);
}

}  // namespace

void Plugin::writeResources(const Preset& preset, Dictionary& document, bool withSampleData) const {
    writeSamples(preset.collectResourceNames(), document, withSampleData);
}

void Plugin::writeAllResources(Dictionary& document, bool withSampleData) const {
    std::set<std::string> ids;
    collectResourceNames(ids);
    writeSamples(ids, document, withSampleData);
}

bool Plugin::loadStoredSample(const File& stateFile, std::string_view id) {
    return getResources()->readStoredSample(stateFile, id);
}

bool Plugin::locateMissingSample(File& file) const {
    // Under the lock, a box would hold up the host's automation until it is answered.
    if (!getEditor() || isHeldByThisThread(getLock())) return false;

    const std::string name = file.getName();
    const std::string question = "The sample '" + name +
                                 "' could not be found!\r\nDo you want to locate it yourself?\r\n"
                                 "Choose Cancel to skip the sample.";
    // No and Cancel both give up here, and the caller's file keeps its name.
    if (System::askYesNoCancel(question, getEditorWindow()) != System::Answer::Yes) return false;

    File chosen = file.nameOnly();
    const FileFilter filter(name, file.getExtension());
    if (!chosen.browseForOpen("Missing sample", "Locate sample '" + name + "'.", {filter}, file, getEditorWindow()))
        return false;
    // The caller's file changes only once a choice is made. This has to come before the folder is
    // added below, which is taken from the new location.
    file = chosen;

    const bool isDeclined = System::userDeclinesOkCancel("Include this folder in future searches?");
    // Declining concerns the folder alone; the sample still counts as found.
    if (!isDeclined) getResources()->addSearchFolder(file.getFolder());
    return true;
}

}  // namespace velk
