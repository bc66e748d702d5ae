#pragma once

#include "core/Error.h"
#include "core/SharedPtr.h"
#include "storage/Dictionary.h"
#include "storage/File.h"
#include "storage/Skin.h"
#include "storage/samples/SampleRegistry.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class Bitmap;

/// The installation's resources, shared by all instances: their description, the samples, the skins and the bitmaps
/// loaded so far. Listeners hear a resource message when the skin changes.
class Resources : public SampleRegistry {
public:
    static constexpr std::string_view kDefaultSkin = "default";

    explicit Resources(Module* owner = nullptr);
    ~Resources() override;

    /// Reads the description, which lists the bitmaps and samples by id, and registers those samples.
    [[nodiscard]] Error load(const File& file);

    /// Loaded from the current skin on first use, then shared. Null when the id is unknown or its image does not load.
    [[nodiscard]] SharedPtr<Bitmap> getBitmap(std::string_view id);

    /// Looks for the installed skins anew. The default skin comes first.
    std::vector<Skin> loadSkins();
    [[nodiscard]] std::optional<Skin> findSkin(std::string_view id) const;
    /// The id of the current skin.
    [[nodiscard]] std::string getSkinName() const;
    /// [editor thread] Reloads every bitmap in place from that skin, and remembers the choice for the next start.
    void setSkin(std::string_view id);
    /// The file of that name in the skin, or else where the default skin would have it.
    [[nodiscard]] File findSkinFile(const File& file, std::string_view skinId) const;

private:
    struct BitmapEntry {
        File file;
        SharedPtr<Bitmap> bitmap;
    };

    [[nodiscard]] SharedPtr<Bitmap> loadBitmap(const std::string& id);
    /// False when that skin is the current one already.
    bool switchBitmapsTo(std::string_view skinId);

    Dictionary description_;

    /// Guards the fields below: a host may build one instance's editor on another thread than the one painting.
    mutable std::recursive_mutex skinMutex_;
    std::map<std::string, BitmapEntry, std::less<>> bitmaps_;
    std::vector<Skin> skins_;
    std::string skinId_{kDefaultSkin};
    bool imagesFolderLogged_ = false;
};

}  // namespace velk
