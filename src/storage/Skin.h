#pragma once

#include "storage/Dictionary.h"
#include "storage/Folder.h"

#include <string>
#include <string_view>

namespace velk {

/// A folder of images that gives the editor another look, described by its optional "info.xml".
class Skin {
public:
    /// Without a `name`, the skin takes the one in its description, else its folder's.
    explicit Skin(Folder folder, std::string_view name = {});

    [[nodiscard]] const std::string& getName() const { return name_; }
    /// The description's "uid", else the name.
    [[nodiscard]] std::string getId() const;
    [[nodiscard]] std::string getAuthor() const;
    [[nodiscard]] std::string getUrl() const;
    [[nodiscard]] const Folder& getFolder() const { return folder_; }

private:
    Folder folder_;
    Dictionary info_;
    std::string name_;
};

}  // namespace velk
