#pragma once

#include "core/SharedPtr.h"
#include "storage/FileFilter.h"
#include "storage/Folder.h"
#include "storage/IOStream.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

/// The path of a file and, while it is open, a byte stream on it.
///
/// Copies of an open file share its stream, which closes with the last of them.
class File : public IOStream {
public:
    /// How a file dialog ended; true when a file was chosen.
    struct Choice {
        /// The chosen filter's position; -1 when cancelled, the number of filters when an overwrite was declined.
        int filter = -1;
        bool chosen = false;

        explicit operator bool() const { return chosen; }
    };

    enum class Overwrite { Silently = 0, Ask = 2 };

    /// A 32-bit host has no room for more in one piece.
    static constexpr std::int64_t kMaxReadSize = 512 << 20;

    File() = default;
    explicit File(std::string_view path) { setPath(path); }
    /// `file` seen from `base`; the same place when its own folder is not relative.
    File(const Folder& base, const File& file);

    bool operator==(const File& other) const { return folder_ == other.folder_ && name_ == other.name_; }

    // The path

    void setPath(std::string_view path);
    [[nodiscard]] std::string getPath() const;
    [[nodiscard]] const Folder& getFolder() const { return folder_; }
    void setFolder(const Folder& folder) { folder_ = folder; }
    /// Whether `folder` is this file's folder or lies below it.
    [[nodiscard]] bool containsFolder(const Folder& folder) const { return folder.isInFolderOf(*this); }

    [[nodiscard]] const std::string& getName() const { return name_; }
    /// Takes the text as it is, separators included.
    void setName(std::string_view name) { name_ = name; }
    [[nodiscard]] File nameOnly() const;
    /// The same file by a whole path, as the thread's working folder resolves it now (see WorkingFolder); itself when
    /// that fails.
    [[nodiscard]] File resolve() const;
    /// The name before its last dot.
    [[nodiscard]] std::string getBaseName() const;
    void setBaseName(std::string_view baseName);
    /// The name after its last dot.
    [[nodiscard]] std::string getExtension() const;
    void setExtension(std::string_view extension);
    /// Takes the first free name that 1, 2, 3... give in place of the pattern's "#"; folder and extension stay.
    void makeUnique(std::string_view pattern);

    // The disk

    /// True for a directory too.
    [[nodiscard]] bool exists() const;
    /// Makes an empty file; false when there already is one.
    bool create() const;
    /// Seconds since 1970; 0 when the file is missing.
    [[nodiscard]] std::uint64_t getModificationTime() const;
    [[nodiscard]] std::int64_t getSize() const;
    /// Like "1.5 kB".
    [[nodiscard]] std::string getSizeText() const;

    /// Every byte of the file, or nothing when it cannot be read or is larger than kMaxReadSize.
    [[nodiscard]] std::optional<std::string> readAll() const;
    /// Writes beside the file and renames, so that a failure leaves the old file whole.
    [[nodiscard]] bool writeAll(std::string_view bytes) const;

    // The stream

    bool openRead() { return open(true); }
    /// For writing, a missing file is created and an existing one keeps its bytes.
    bool open(bool readOnly);
    void close() { stream_.reset(); }
    [[nodiscard]] bool isOpen() const { return stream_ != nullptr; }
    /// Null while closed.
    [[nodiscard]] std::iostream* getStream() const { return stream_.get(); }
    void seek(std::int32_t offset);
    /// -1 while closed and after a failed read.
    [[nodiscard]] std::int32_t getPosition() const;
    bool readBlock(void* buffer, std::size_t size) override;

    // The dialogs [editor thread]. This file changes only when one is chosen. Windows has no place for the prompt.

    /// Starts on the filter that was chosen last, even before a restart.
    [[nodiscard]] Choice browseForOpen(std::string_view prompt, std::string_view title,
                                       const std::vector<FileFilter>& filters, const File& initial,
                                       const Window* owner);
    /// A name typed without an extension gets the first one of the chosen filter.
    [[nodiscard]] Choice browseForSave(std::string_view prompt, std::string_view title,
                                       const std::vector<FileFilter>& filters, const File& initial, Overwrite overwrite,
                                       const Window* owner);

private:
    /// What the system is to be given, which may differ on a thread that a folder is lent to.
    [[nodiscard]] std::wstring getSystemPath() const;

    Folder folder_;
    std::string name_;
    SharedPtr<std::iostream> stream_;
};

}  // namespace velk
