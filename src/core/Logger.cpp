#include "core/Logger.h"

#include "core/Error.h"
#include "core/Mission.h"
#include "core/System.h"
#include "plugin/PluginInfo.h"
#include "storage/File.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <windows.h>

#include <shlobj.h>

namespace velk {
namespace {

/// Beyond this many processes that log at once, the further ones write to the debugger.
constexpr int kMostLogFiles = 100;

/// The product's log, emptied. Some hosts run each instance in a process of its own: a process that finds the log
/// held by another neither empties nor writes into it, and takes the first free file of its own beside it.
UniqueHandle createLogFile(const std::string& productName) {
    const Folder folder = Logger::getFolder();
    for (int copy = 1; copy <= kMostLogFiles; ++copy) {
        const std::string name = copy == 1 ? productName : productName + " (" + std::to_string(copy) + ")";
        const std::wstring path = toWide(folder.join(File(name + ".log")).getPath());
        // Readers are welcome; another writer is refused before the file is emptied.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) return adoptFileHandle(file);
    }
    return {};
}

}  // namespace

Logger::Logger(LogLevel threshold)
    : threshold_(threshold), startTime_(System::getTime()), productName_(Mission::getPluginInfo().getProductName()),
      file_(createLogFile(productName_)) {
    printBanner("started");
}

Logger::~Logger() {
    printBanner("stopped");
}

void Logger::print(LogLevel level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    printList(level, format, arguments);
    va_end(arguments);
}

void Logger::printList(LogLevel level, const char* format, std::va_list arguments) {
    if (!isEnabled(level) || !format || std::strlen(format) > kMaxFormatLength) return;

    const ScopedLock lock(lock_);
    const std::size_t length = formatTextList(message_, format, arguments);
    message_[length] = '\n';
    write(formatPrefix(std::llround((System::getTime() - startTime_) * 1000.0)).data());
    write({message_.data(), length + 1});
}

void Logger::printString(LogLevel level, std::string_view text) {
    print(level, "%.*s", static_cast<int>(std::min(text.size(), kMaxMessageLength)), text.empty() ? "" : text.data());
}

void Logger::printError(LogLevel level, const Error& error) {
    print(level, "!! %s [%s] at %s", error.what(), error.getCode().c_str(), error.getLocation().c_str());
}

void Logger::printChange(LogLevel level, std::string_view name, int value) {
    if (!isEnabled(level)) return;

    const ScopedLock lock(lock_);
    const auto last = lastValues_.find(name);
    if (last != lastValues_.end() && last->second == value) return;
    const auto entry = lastValues_.insert_or_assign(std::string(name), value).first;
    print(level, "%s is now %d", entry->first.c_str(), value);
}

Folder Logger::getFolder() {
    std::array<wchar_t, MAX_PATH> localData{};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, localData.data());
    const Folder folder = Folder(toUtf8(localData.data())).join(Folder(Mission::getPluginInfo().getVendor()));
    // Without the shell's answer the folder would land in whatever directory is current.
    if (!folder.isRelative()) folder.create();
    return folder;
}

std::array<char, 64> Logger::formatPrefix(std::uint64_t milliseconds) {
    const std::uint64_t seconds = milliseconds / 1000;
    std::array<char, 64> prefix;
    formatText(prefix, "%02llu:%02llu:%02llu:%03llu | ", seconds / 3600, seconds / 60 % 60, seconds % 60,
               milliseconds % 1000);
    return prefix;
}

void Logger::printBanner(const char* event) {
    print(LogLevel::Info, "---- %s logger %s @ %s %s --------", productName_.c_str(), event,
          System::getTimeText().c_str(), System::getDateText().c_str());
}

void Logger::write(std::string_view text) {
    DWORD written = 0;
    if (file_)
        WriteFile(file_.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    else
        OutputDebugStringW(toWide(text).c_str());
}

}  // namespace velk
