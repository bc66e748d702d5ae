/*
 * Keeps a file's path as a folder and a name, and carries out the disk operations through Windows
 * calls. Operations that touch the file itself take its path from getSystemPath at the time of the
 * call, so a relative path is resolved anew for each. Whole-file reads and writes use handles of
 * their own, apart from the stream. That stream is made by open and shared by copies of the File,
 * so a seek through one copy moves the position for the others.
 */
#include "storage/File.h"

#include "core/System.h"
#include "core/Text.h"
#include "core/UniqueHandle.h"

#include <algorithm>
#include <fstream>

#include <windows.h>

namespace velk {
namespace {

// Callers test the result for null, whereas CreateFileW reports failure as INVALID_HANDLE_VALUE,
// hence the step through adoptFileHandle.
UniqueHandle openHandle(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition) {
    return adoptFileHandle(
        CreateFileW(path.c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> getStatus(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA status{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &status)) return std::nullopt;
    return status;
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 1 and low 5 give 4294967301.
std::uint64_t combine(DWORD high, DWORD low) {
    return std::uint64_t{high} << 32 | low;
}

/// Returns only when the bytes are on the disk, so that a power cut after the rename cannot leave an empty file.
bool writeThrough(const std::wstring& path, std::string_view bytes) {
    // No sharing keeps others out while the bytes are incomplete, and CREATE_ALWAYS empties a
    // draft left by an earlier run.
    const auto handle = openHandle(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    DWORD written = 0;
    // Comparing with the uncut size also rejects a text whose length does not fit a DWORD.
    return handle && WriteFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && FlushFileBuffers(handle.get());
}

/// Windows renames nothing while either file is open, as it is for a moment when a virus scanner looks at the draft or
/// another instance reads the target.
bool replace(const std::wstring& target, const std::wstring& draft) {
    constexpr int kAttempts = 20;
    constexpr int kPauseMs = 10;
    for (int attempt = 1; !MoveFileExW(draft.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING); ++attempt) {
        // Read at once, before another system call can replace the error code.
        const DWORD error = GetLastError();
        // The last attempt returns without a pause, so 20 attempts wait 19 times, about 190 ms in
        // all. Other errors would not pass with time and end the loop immediately.
        if (attempt == kAttempts || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)) return false;
        System::sleep(kPauseMs);
    }
    return true;
}

// Without a dot rfind gives npos, and substr then keeps the whole name. "a.b.txt" becomes "a.b".
std::string_view withoutExtension(std::string_view name) {
    return name.substr(0, name.rfind('.'));
}

}  // namespace

File::File(const Folder& base, const File& file)
    : folder_(base.join(file.folder_)), name_(file.name_), stream_(file.stream_) {}

// Splits at the last separator of either kind: "a/b\c.txt" gives folder "a/b" and name "c.txt". A
// path that ends in a separator leaves the name empty.
void File::setPath(std::string_view path) {
    const auto separator = path.find_last_of("\\/");
    const bool hasFolder = separator != std::string_view::npos;
    folder_.setPath(hasFolder ? path.substr(0, separator) : "");
    name_ = hasFolder ? path.substr(separator + 1) : path;
}

std::string File::getPath() const {
    return folder_.getPathOf(name_);
}

std::wstring File::getSystemPath() const {
    return WorkingFolder::toSystemPath(getPath());
}

// The result shares this file's open stream, if there is one.
File File::resolve() const {
    File resolved(WorkingFolder::resolve(getPath()));
    resolved.stream_ = stream_;
    return resolved;
}

File File::nameOnly() const {
    File file;
    file.name_ = name_;
    return file;
}

std::string File::getBaseName() const {
    return std::string(withoutExtension(name_));
}

void File::setBaseName(std::string_view baseName) {
    name_ = std::string(baseName) + '.' + getExtension();
}

std::string File::getExtension() const {
    const auto dot = name_.rfind('.');
    return dot == std::string::npos ? std::string() : name_.substr(dot + 1);
}

void File::setExtension(std::string_view extension) {
    name_ = getBaseName() + '.' + std::string(extension);
}

// The pattern's own extension is dropped in favour of this file's: "Take #.wav" on a file "x.aif"
// tries "Take 1.aif", then "Take 2.aif". Without a "#" the names are bare numbers.
void File::makeUnique(std::string_view pattern) {
    std::string prefix;
    std::string suffix;
    if (const auto mark = pattern.find('#'); mark != std::string_view::npos) {
        prefix = pattern.substr(0, mark);
        // Only a dot behind the number starts an extension; cutting at an earlier one would cut the number off.
        suffix = withoutExtension(pattern.substr(mark + 1));
    }
    int number = 0;
    do {
        setBaseName(std::string(prefix).append(toText(++number)).append(suffix));
    } while (exists());
}

bool File::exists() const {
    return getStatus(getSystemPath()).has_value();
}

// CREATE_NEW makes the check and the creation one step, so of two callers at most one gets true.
bool File::create() const {
    return openHandle(getSystemPath(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW) != nullptr;
}

std::uint64_t File::getModificationTime() const {
    constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    constexpr std::uint64_t kSecondsFrom1601To1970 = 11'644'473'600;

    const auto status = getStatus(getSystemPath());
    if (!status) return 0;
    const auto ticks = combine(status->ftLastWriteTime.dwHighDateTime, status->ftLastWriteTime.dwLowDateTime);
    // File times count ticks of 100 ns from 1601. The max turns a date before 1970 into 0, where
    // the unsigned subtraction would wrap to a huge number.
    return std::max(ticks / kTicksPerSecond, kSecondsFrom1601To1970) - kSecondsFrom1601To1970;
}

// A missing file and an empty one both give 0.
std::int64_t File::getSize() const {
    const auto status = getStatus(getSystemPath());
    return status ? static_cast<std::int64_t>(combine(status->nFileSizeHigh, status->nFileSizeLow)) : 0;
}

std::string File::getSizeText() const {
    constexpr double kStep = 1024;

    auto size = static_cast<double>(getSize());
    const char* unit = "bytes";
    for (const char* larger : {"kB", "MB", "GB"}) {
        // Exactly 1024 stays in bytes, while 1536 becomes 1.5 kB. After GB there is no larger
        // unit, so the number just grows.
        if (size <= kStep) break;
        size /= kStep;
        unit = larger;
    }
    return toFixed(size, 1) + ' ' + unit;
}

std::optional<std::string> File::readAll() const {
    // Sharing for writing lets the read succeed while another program holds the file open to
    // write.
    const auto handle = openHandle(getSystemPath(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    LARGE_INTEGER size{};
    // The limit also guarantees that LowPart alone holds the whole size for the code below.
    if (!handle || !GetFileSizeEx(handle.get(), &size) || size.QuadPart > kMaxReadSize) return std::nullopt;

    std::string bytes(size.LowPart, '\0');
    DWORD count = 0;
    // A file that shrank after its size was taken yields fewer bytes and counts as a failure.
    if (!ReadFile(handle.get(), bytes.data(), size.LowPart, &count, nullptr) || count != size.LowPart)
        return std::nullopt;
    return bytes;
}

bool File::writeAll(std::string_view bytes) const {
    if (name_.empty()) return false;
    // No two living threads have the same id, so instances that save the same file keep out of each other's way.
    const auto draft = WorkingFolder::toSystemPath(folder_.getPathOf('~' + toText(GetCurrentThreadId()) + ".tmp"));
    // The rename is tried only after a complete write. Once it succeeds the draft's name is gone;
    // after either failure the draft is deleted.
    if (writeThrough(draft, bytes) && replace(getSystemPath(), draft)) return true;
    DeleteFileW(draft.c_str());
    return false;
}

bool File::open(bool readOnly) {
    close();
    // The result is ignored because failing on an existing file is the normal case. The call is
    // needed since in|out opens without truncating but does not create a file.
    if (!readOnly) create();
    const auto mode = std::ios::binary | (readOnly ? std::ios::in : std::ios::in | std::ios::out);
    auto stream = makeShared<std::fstream>();
    stream->open(getSystemPath().c_str(), mode);
    // Stored only when the open worked, so a non-null stream_ can stand for an open file.
    if (stream->is_open()) stream_ = std::move(stream);
    return isOpen();
}

void File::seek(std::int32_t offset) {
    if (!stream_) return;
    // Reading past the end leaves a fail state in which seekg would do nothing, so it is cleared
    // first.
    stream_->clear();
    stream_->seekg(offset);
}

std::int32_t File::getPosition() const {
    return stream_ ? static_cast<std::int32_t>(stream_->tellg()) : -1;
}

// A read that hits the end early returns false, though the buffer may already be partly filled.
bool File::readBlock(void* buffer, std::size_t size) {
    return stream_ && stream_->read(static_cast<char*>(buffer), static_cast<std::streamsize>(size)).good();
}

}  // namespace velk
