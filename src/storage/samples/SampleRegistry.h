#pragma once

#include "core/SharedObjectPtr.h"
#include "core/bus/Radio.h"
#include "storage/samples/SampleLocator.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace velk {

class Dictionary;
class Sample;
struct SampleInfo;
struct StoredSample;

/// A new id for a sample: eight groups of four random capitals.
[[nodiscard]] std::string generateId();

/// The samples that presets and zones share by id. Listeners hear a resource message when one is added or read.
///
/// A sample stays registered, under all its ids, while any of them is in use. Every operation marked [one use] takes a
/// use if it yields a sample, and releaseSample() gives that back. Uses are not references: the pointers handed out
/// keep a sample alive whatever becomes of its ids.
///
/// [any thread but the audio thread] Files are loaded, boxes shown and messages sent outside the registry's lock.
class SampleRegistry : public Radio {
public:
    using SamplePtr = SharedObjectPtr<Sample>;

    /// Calls retainSamples() now and releaseSamples() at the end of the scope.
    class [[nodiscard]] Bracket {
    public:
        explicit Bracket(SampleRegistry& registry) : registry_(registry) { registry_.retainSamples(); }
        Bracket(const Bracket&) = delete;
        Bracket& operator=(const Bracket&) = delete;
        ~Bracket() { registry_.releaseSamples(); }

    private:
        SampleRegistry& registry_;
    };

    /// Does not read the description yet, so that it can be a member of the subclass.
    SampleRegistry(Module* owner, const Dictionary& description, Folder samplesFolder);
    ~SampleRegistry() override;

    /// The samples get the new owner too, because they may outlive the old one.
    void setOwner(Module* owner) override;
    [[nodiscard]] Module* getOwner() const override;

    // Looking up

    /// Null when the id is not registered.
    [[nodiscard]] SamplePtr getSample(std::string_view id) const;
    [[nodiscard]] File getSampleFile(std::string_view id) const;
    /// Of the registered sample, or else from the header of the file; the defaults when there is neither.
    [[nodiscard]] SampleInfo getSampleInfo(std::string_view id, const File& file = {});
    /// A line for each id: whether it is resident, the uses of its sample, and its file.
    [[nodiscard]] std::string listSamples() const;

    // Registering. Those that answer an id make one up when given none.

    /// [one use] The sample of that id, else one registered from that file, else loadSample().
    SamplePtr acquireSample(std::string_view id, const File& file = {});
    /// [one use] As acquireSample(), and tells the listeners. There is an id even when the file does not load.
    std::string importSample(std::string_view id, const File& file);
    /// [one use] Loads the file, or without one the file that the description has for the id.
    SamplePtr loadSample(std::string_view id, const File& file, bool withData = true);
    /// [one use] The uses that the id has already pass on to the new sample.
    std::string addSample(std::string_view id, SamplePtr sample, std::string_view fileName);
    /// [one use] As addSample(), keeping the id's file name. Null for an empty id.
    SamplePtr setSample(std::string_view id, const SamplePtr& sample);
    /// [one use] Registers a copy at that rate, and changes `id` to the copy's. Null when the id is not registered.
    SamplePtr cloneSample(std::string& id, int sampleRate);
    /// Loads a registered id's file anew, for its present users; imports any other id, which takes a use.
    SamplePtr reloadSample(std::string_view id, const File& file);

    void releaseSample(std::string_view id);
    void releaseSample(const Sample* sample);

    // Files

    void addSearchFolder(const Folder& folder) { locator_.addSearchFolder(folder); }
    void clearSearchFolders() { locator_.clearSearchFolders(); }
    /// Changes `file` to where it is found. As a last resort the active plug-in asks the user.
    bool locateSampleFile(File& file);

    // Saved states. Reading takes no use: what nobody has acquired by the end of the bracket leaves again.

    /// Opens a bracket, in which no sample leaves. Brackets may nest and overlap.
    virtual void retainSamples();
    virtual void releaseSamples();
    /// Calls readSamples() with a document's "resources", if it has any. False when their data is corrupt.
    [[nodiscard]] bool readResources(const Dictionary& document);
    /// Registers the items of the list "samples". Throws Exception::SampleDataCorrupt, and then changes nothing.
    virtual void readSamples(const Dictionary& resources);
    /// The same for one item. Answers its id.
    std::string readSample(const Dictionary& item);
    /// The same for one item of a state file. False when the file has none of that id.
    bool readStoredSample(const File& stateFile, std::string_view id);

    /// Adds the list "samples", with those that have the export flag. The ids of one file share its data.
    virtual void writeSamples(Dictionary& resources) const { writeSamples(resources, true); }
    void writeSamples(Dictionary& resources, bool withData) const;
    /// With those of the ids that are registered.
    void writeSamples(Dictionary& resources, const std::set<std::string>& ids, bool withData) const;

protected:
    /// Registers the samples and packs that the description lists, each with a use that is never given back.
    /// False when the data of one is corrupt.
    [[nodiscard]] bool registerDescribedSamples();

private:
    struct SampleEntry {
        std::string fileName;
        SamplePtr sample;
        int uses = 0;
    };

    void enter(std::string_view id, SamplePtr sample, std::string_view fileName, int uses);
    [[nodiscard]] std::string getFileName(std::string_view id, std::string_view fallback) const;
    [[nodiscard]] SamplePtr findByFileName(std::string_view fileName) const;
    [[nodiscard]] int countUses(const Sample* sample) const;
    [[nodiscard]] SamplePtr createSample(std::string_view id, File& file, bool withData);
    void notifySample(std::string_view id);

    void registerPack(std::string_view name, File file);
    bool registerDescribed(const std::string& id, const Dictionary& item);
    std::string restore(const StoredSample& stored);
    bool rereadIfRegistered(const StoredSample& stored);
    void restoreFromFile(std::string_view id, File file);

    const Dictionary& description_;
    SampleLocator locator_;

    mutable CriticalSection samplesLock_;  ///< Guards the fields below and the owner.
    std::map<std::string, SampleEntry, std::less<>> samples_;
    int openBrackets_ = 0;
};

}  // namespace velk
