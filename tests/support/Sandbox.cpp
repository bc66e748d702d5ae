#include "support/Sandbox.h"

#include "core/Text.h"
#include "support/Files.h"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>
#include <windows.h>

#include <shlobj.h>

namespace velk::test {
namespace {

constexpr auto kNameVariable = L"VELK_SANDBOX";

Sandbox* current = nullptr;

/// Below the real HKEY_CURRENT_USER, whatever stands in for it at the moment.
HKEY getSandboxesKey() {
    static const HKEY key = [] {
        HKEY opened = nullptr;
        RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\velk sandboxes", &opened);
        return opened;
    }();
    return key;
}

HKEY createKey(const std::string& path) {
    HKEY key = nullptr;
    if (RegCreateKeyW(getSandboxesKey(), toWide(path).c_str(), &key) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the sandbox's registry key " + path);
    return key;
}

std::string getInheritedName() {
    std::array<wchar_t, 64> name{};
    return toUtf8({name.data(), GetEnvironmentVariableW(kNameVariable, name.data(), name.size())});
}

/// What the names of the sandboxes of one process begin with.
std::string getNamePrefix(unsigned long processId) {
    return formatString("velk-%lx-", processId);
}

/// Process numbers come round quickly, and a program that crashed has left its sandbox behind.
std::string makeName() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return getNamePrefix(GetCurrentProcessId()) + formatString("%llx", now.QuadPart);
}

std::string getTemporaryFolder() {
    std::array<wchar_t, MAX_PATH + 1> path{};
    return toUtf8({path.data(), GetTempPathW(path.size(), path.data())});
}

/// The file in a sandbox's folder that its owner keeps locked while it lives. Its lock is the system's, not a Wine
/// server's, so programs of other servers see it too.
std::wstring getOwnerFile(const std::string& folder) {
    return toWide(folder + "\\owner");
}

/// A handle that holds the lock of the owner's file, or null when another process holds it.
HANDLE lockOwnerFile(const std::string& folder, DWORD disposition) {
    HANDLE file = CreateFileW(getOwnerFile(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) return file;
    CloseHandle(file);
    return nullptr;
}

/// Whether the process that made the sandbox has ended: nothing holds the lock of its owner's file, or it has none.
bool isLeftOver(const std::string& folder) {
    HANDLE file = lockOwnerFile(folder, OPEN_EXISTING);
    if (file) CloseHandle(file);
    return file || GetFileAttributesW(getOwnerFile(folder).c_str()) == INVALID_FILE_ATTRIBUTES;
}

void redirectShellFolder(HKEY root, const wchar_t* valueName, int id, const std::string& folder) {
    const std::wstring path = toWide(folder);
    std::filesystem::create_directories(path);
    RegSetKeyValueW(root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", valueName,
                    REG_SZ, path.c_str(), static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));

    std::array<wchar_t, MAX_PATH> answer{};
    if (FAILED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, answer.data())) || answer.data() != path)
        throw std::runtime_error("the shell does not follow the sandbox, so the tests would touch the user's files");
}

}  // namespace

Sandbox::Sandbox() : outer_(current), name_(getInheritedName()) {
    inherited_ = !outer_ && !name_.empty();
    folder_ = getTemporaryFolder() + name_;
    if (!inherited_) claimFolder();
    machine_ = createKey(name_ + "\\Machine");
    user_ = createKey(name_ + "\\User");
    enter();
    redirectShellFolders();
    current = this;
}

Sandbox::~Sandbox() {
    current = outer_;
    if (outer_) outer_->enter();
    RegCloseKey(machine_);
    RegCloseKey(user_);
    if (inherited_) return;
    CloseHandle(owner_);

    RegDeleteTreeW(getSandboxesKey(), toWide(name_).c_str());
    std::error_code ignored;
    std::filesystem::remove_all(toWide(folder_), ignored);
}

Sandbox& Sandbox::getCurrent() {
    return *current;
}

void Sandbox::removeLeftovers(unsigned long processId) {
    // No live process has that number, so what bears it is the ended one's.
    const std::wstring prefix = toWide(getNamePrefix(processId));
    std::vector<std::wstring> names;
    std::array<wchar_t, 256> name{};
    for (DWORD index = 0;; ++index) {
        auto length = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(getSandboxesKey(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        if (std::wstring_view(name.data(), length).starts_with(prefix)) names.emplace_back(name.data(), length);
    }
    for (const std::wstring& leftover : names) {
        // Another program may have the same number now, or may have had it in another Wine server.
        const std::string folder = getTemporaryFolder() + toUtf8(leftover);
        if (!isLeftOver(folder)) continue;
        RegDeleteTreeW(getSandboxesKey(), leftover.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(toWide(folder), ignored);
    }
}

void Sandbox::claimFolder() {
    // Other Wine servers share the temporary folder, and give out the same process numbers.
    do {
        name_ = makeName();
        folder_ = getTemporaryFolder() + name_;
    } while (!CreateDirectoryW(toWide(folder_).c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
    owner_ = lockOwnerFile(folder_, CREATE_NEW);
    if (!owner_) throw std::runtime_error("cannot claim the sandbox's folder " + folder_);
}

std::string Sandbox::getPath(std::string_view relativePath) const {
    return folder_ + '\\' + replaceAll(relativePath, "/", "\\");
}

std::string Sandbox::write(std::string_view relativePath, std::string_view bytes) const {
    std::string path = getPath(relativePath);
    writeFile(path, bytes);
    return path;
}

void Sandbox::enter() const {
    if (RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_) != ERROR_SUCCESS ||
        RegOverridePredefKey(HKEY_CURRENT_USER, user_) != ERROR_SUCCESS)
        std::abort();
    SetEnvironmentVariableW(kNameVariable, toWide(name_).c_str());
}

void Sandbox::redirectShellFolders() const {
    redirectShellFolder(user_, L"Local AppData", CSIDL_LOCAL_APPDATA, getLocalDataFolder());
    redirectShellFolder(user_, L"Personal", CSIDL_PERSONAL, getDocumentsFolder());
    redirectShellFolder(machine_, L"Common AppData", CSIDL_COMMON_APPDATA, getSharedDataFolder());
}

}  // namespace velk::test
