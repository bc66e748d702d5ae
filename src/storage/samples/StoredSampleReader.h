#pragma once

#include "core/SharedObjectPtr.h"
#include "storage/Dictionary.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class Sample;

/// One item of a saved state's list of samples.
struct StoredSample {
    static constexpr std::string_view kResources = "resources";
    static constexpr std::string_view kList = "samples";
    static constexpr std::string_view kId = "id";
    static constexpr std::string_view kFileName = "filename";
    /// A file name of the form "state file?id" refers to an item of that file.
    static constexpr char kReferenceMark = '?';
    /// Where the mark of a reference is, or npos. No file name holds the mark but the one of the long form, "\\?\".
    [[nodiscard]] static std::size_t findReferenceMark(std::string_view fileName);

    /// Makes every item of a state file's document refer to that file, unless it refers to one already.
    static void referTo(const File& stateFile, Dictionary& document);
    [[nodiscard]] static bool namesSampleFile(std::string_view fileName);

    std::string id;
    std::string fileName;
    SharedObjectPtr<Sample> sample;    ///< Null when no values are stored for it.
    const Dictionary* item = nullptr;  ///< Valid as long as the reader.
};

/// The half of restoring samples that may refuse a state: it decodes values and follows references, and registers
/// nothing. It throws Exception::SampleDataCorrupt for values that do not decode, or more than memory could hold.
class StoredSampleReader {
public:
    /// The references of ids for which `isKnown` holds are not followed.
    explicit StoredSampleReader(std::function<bool(std::string_view)> isKnown);
    ~StoredSampleReader();

    /// Once for each reader.
    [[nodiscard]] std::vector<StoredSample> readList(const Dictionary& resources);
    [[nodiscard]] StoredSample readItem(const Dictionary& item);
    [[nodiscard]] std::optional<StoredSample> readFromFile(const std::string& statePath, std::string_view id);

private:
    struct List {
        List() = default;
        explicit List(const Dictionary& resources);

        using Index = std::map<std::string, const Dictionary*, std::less<>>;

        std::vector<Dictionary::View> items;
        Index byId;
        Index withValuesByFileName;
    };

    [[nodiscard]] StoredSample resolve(const Dictionary& item, const List& list, int referencesLeft);
    [[nodiscard]] std::optional<StoredSample> follow(const std::string& path, std::string_view id, int referencesLeft);
    [[nodiscard]] const List* openStateFile(const std::string& path);
    [[nodiscard]] SharedObjectPtr<Sample> decode(const Dictionary& item);

    std::function<bool(std::string_view)> isKnown_;
    List list_;
    std::map<std::string, List> stateFiles_;
    std::map<const Dictionary*, SharedObjectPtr<Sample>> decoded_;
    std::int64_t decodedBytes_ = 0;
};

}  // namespace velk
