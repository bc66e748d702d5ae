/*
 * Reads a skin's name, id, author and URL from the info.xml in its folder, with the given name or
 * the folder's own to fall back on.
 */
#include "storage/Skin.h"

#include "storage/File.h"

namespace velk {

Skin::Skin(Folder folder, std::string_view name) : folder_(std::move(folder)), name_(name) {
    info_.load(folder_.join(File("info.xml")));
    if (name_.empty()) name_ = info_.getString("name");
    if (name_.empty()) name_ = folder_.getName();
}

std::string Skin::getId() const {
    return info_.find<std::string>("uid").value_or(name_);
}

std::string Skin::getAuthor() const {
    return info_.getString("author");
}

std::string Skin::getUrl() const {
    return info_.getString("url");
}

}  // namespace velk
