#include "gui/dragdrop/DragDropContainer.h"

#include "core/Text.h"

#include <windows.h>

#include <ole2.h>
#include <shellapi.h>

#include <string_view>

namespace velk {
namespace {

/// What a data object offers in one format, as a block of global memory.
class Medium {
public:
    Medium(IDataObject& data, CLIPFORMAT format) {
        FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        received_ = SUCCEEDED(data.GetData(&wanted, &medium_));
    }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;
    ~Medium() {
        if (received_) ReleaseStgMedium(&medium_);
    }

    /// Null when the format is not on offer.
    [[nodiscard]] HGLOBAL getBlock() const {
        return received_ && medium_.tymed == TYMED_HGLOBAL ? medium_.hGlobal : nullptr;
    }

private:
    STGMEDIUM medium_{};
    bool received_ = false;
};

/// The block may be longer than the text, and need not be terminated.
std::string readText(HGLOBAL block) {
    const auto* characters = static_cast<const char*>(GlobalLock(block));
    if (!characters) return {};
    const std::string_view all(characters, GlobalSize(block));
    std::string text = toUtf8(toWide(all.substr(0, all.find('\0'))));
    GlobalUnlock(block);
    return text;
}

std::vector<std::string> readPaths(HGLOBAL block) {
    constexpr UINT kAskForCount = 0xFFFFFFFF;
    const auto list = static_cast<HDROP>(block);
    std::vector<std::string> paths;
    for (UINT index = 0, count = DragQueryFileW(list, kAskForCount, nullptr, 0); index < count; ++index) {
        std::wstring path(DragQueryFileW(list, index, nullptr, 0), L'\0');
        DragQueryFileW(list, index, path.data(), static_cast<UINT>(path.size()) + 1);
        paths.push_back(toUtf8(path));
    }
    return paths;
}

}  // namespace

DragDropContainer::DragDropContainer(IDataObject& data) {
    if (const Medium text(data, CF_TEXT); text.getBlock()) {
        kind_ = DropKind::Text;
        items_ = {readText(text.getBlock())};
    } else if (const Medium files(data, CF_HDROP); files.getBlock()) {
        kind_ = DropKind::Files;
        items_ = readPaths(files.getBlock());
    }
}

std::string DragDropContainer::getText() const {
    return kind_ == DropKind::Text ? items_.front() : std::string();
}

File DragDropContainer::getFile(int index) const {
    if (kind_ != DropKind::Files || index < 0 || index >= std::ssize(items_)) return {};
    return File(items_[static_cast<std::size_t>(index)]);
}

std::optional<std::string> DragDropContainer::nextItem() {
    if (cursor_ == items_.size()) return std::nullopt;
    return items_[cursor_++];
}

std::optional<std::string> DragDropContainer::restart() {
    cursor_ = 0;
    return nextItem();
}

}  // namespace velk
