/*
 * Reads and writes typed values under one registry key, which the object owns and closes. Value
 * reads go through query(), which returns the raw bytes with their registry type, and the getters
 * then interpret those bytes. The setters turn their argument into bytes and end in store(), which
 * reports a failure with the path and name. Bulk operations first collect the names, then handle
 * the values one at a time.
 */
#include "core/Preferences.h"

#include "core/Log.h"
#include "core/System.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <windows.h>

namespace velk {
namespace {

constexpr DWORD kMaxNameLength = 16'383;  // The registry's own limit.

// A default Value keeps REG_NONE, which is how getType() comes to answer None for a missing value.
struct Value {
    DWORD type = REG_NONE;
    std::vector<std::byte> bytes;

    [[nodiscard]] bool isText() const { return type == REG_SZ || type == REG_EXPAND_SZ; }
};

// Answers nothing for a null key or a failed read, but empty `bytes` for a value that exists
// without content.
std::optional<Value> query(HKEY key, std::string_view name) {
    if (!key) return {};
    const std::wstring wideName = toWide(name);
    Value value;
    LSTATUS status = ERROR_MORE_DATA;
    // Another process may lengthen the value between two calls.
    for (DWORD size = sizeof(DWORD); status == ERROR_MORE_DATA; value.bytes.resize(size)) {
        // The call sets `size` to the length it found or needs. A 10-byte value fails with room
        // for 4, `size` becomes 10 and the second turn fits; a 2-byte value succeeds at once and
        // the loop trims the buffer to 2. The first size must not be 0: an empty vector may give a
        // null pointer, and the registry then reports success without copying anything.
        value.bytes.resize(size);
        status = RegQueryValueExW(key, wideName.c_str(), nullptr, &value.type,
                                  reinterpret_cast<BYTE*>(value.bytes.data()), &size);
    }
    if (status != ERROR_SUCCESS) return {};
    return value;
}

/// The characters up to the first NUL, which a stored text may lack.
template <class Text> Text readCharacters(std::span<const std::byte> bytes) {
    // An incomplete last character is dropped: 5 bytes give 2 wide characters.
    Text text(bytes.size() / sizeof(typename Text::value_type), 0);
    std::ranges::copy(bytes.first(text.size() * sizeof text[0]), reinterpret_cast<std::byte*>(text.data()));
    // Without a NUL, find() answers npos, the largest size, and min() keeps the full length.
    text.resize(std::min(text.find(typename Text::value_type{}), text.size()));
    return text;
}

/// `enumerate` is RegEnumValueW or RegEnumKeyExW.
template <class Enumerate> std::vector<std::string> listNames(HKEY key, Enumerate enumerate) {
    std::vector<std::string> names;
    std::wstring name(kMaxNameLength + 1, L'\0');
    for (DWORD index = 0; key; ++index) {
        // The call overwrites `length` with the name's length without its NUL, so each turn must
        // state the full capacity again.
        DWORD length = kMaxNameLength + 1;
        if (enumerate(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(toUtf8({name.data(), length}));
    }
    return names;
}

// Views the word without copying it, so the span must not outlive it. The temporary in setBool()
// lasts until store() has returned.
std::span<const std::byte> bytesOf(const std::int32_t& word) {
    return std::as_bytes(std::span(&word, 1));
}

}  // namespace

void Preferences::KeyCloser::operator()(HKEY key) const {
    RegCloseKey(key);
}

// `path_` is declared before `key_` and so is initialised first; open() needs it because `path`
// has been moved from by then.
Preferences::Preferences(Root root, std::string path, Mode mode)
    : path_(std::move(path)), key_(open(root == Root::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, path_, mode)) {}

// Mode::None gives null without a log line. Create and ReadCreate take the same branch, which also
// opens a key that already exists.
Preferences::KeyHandle Preferences::open(HKEY parent, std::string_view path, Mode mode) {
    if (mode == Mode::None) return nullptr;
    const std::wstring widePath = toWide(path);
    HKEY key = nullptr;
    const LSTATUS status = mode == Mode::Read
                               ? RegOpenKeyExW(parent, widePath.c_str(), 0, KEY_READ, &key)
                               : RegCreateKeyExW(parent, widePath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                 KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) return KeyHandle(key);
    logLine(LogLevel::Error, "failed to open preferences %s: %s", std::string(path).c_str(),
            System::getErrorText(status).c_str());
    return nullptr;
}

bool Preferences::exists(std::string_view name) const {
    HKEY child = nullptr;
    if (key_ && RegOpenKeyExW(getKey(), toWide(name).c_str(), 0, KEY_READ, &child) == ERROR_SUCCESS) {
        RegCloseKey(child);
        return true;
    }
    return query(getKey(), name).has_value();
}

// Other registry types, such as REG_QWORD, answer None even though exists() finds the value.
Preferences::Type Preferences::getType(std::string_view name) const {
    const Value value = query(getKey(), name).value_or(Value{});
    if (value.isText()) return Type::Text;
    if (value.type == REG_DWORD || value.type == REG_DWORD_BIG_ENDIAN) return Type::Integer;
    return value.type == REG_BINARY ? Type::Data : Type::None;
}

// Counts the bytes as stored, a text's NUL included: "ab" written by setString() takes 6.
std::size_t Preferences::getSize(std::string_view name) const {
    const auto value = query(getKey(), name);
    return value ? value->bytes.size() : 0;
}

std::optional<std::string> Preferences::getString(std::string_view name) const {
    const auto value = query(getKey(), name);
    if (!value) return exists(name) ? std::optional(std::string()) : std::nullopt;
    // A value that is not text is read as narrow characters up to the first zero byte, so the
    // integer 65 gives "A".
    return value->isText() ? toUtf8(readCharacters<std::wstring>(value->bytes))
                           : readCharacters<std::string>(value->bytes);
}

std::string Preferences::getStringOr(std::string_view name, std::string_view fallback) const {
    const std::string text = getString(name).value_or("");
    return text.empty() ? std::string(fallback) : text;
}

std::optional<int> Preferences::getInt(std::string_view name) const {
    const auto value = query(getKey(), name);
    std::int32_t word = 0;
    // Only the size is checked, not the registry type. A shorter value fills the low bytes of the
    // zeroed word, as Windows is little-endian: the bytes 34 12 give 0x1234.
    if (!value || value->bytes.size() > sizeof word) return {};
    std::ranges::copy(value->bytes, reinterpret_cast<std::byte*>(&word));
    return word;
}

std::optional<bool> Preferences::getBool(std::string_view name) const {
    const auto word = getInt(name);
    return word ? std::optional(*word != 0) : std::nullopt;
}

std::optional<float> Preferences::getFloat(std::string_view name) const {
    const auto word = getInt(name);
    return word ? std::optional(std::bit_cast<float>(*word)) : std::nullopt;
}

std::optional<std::vector<std::byte>> Preferences::getData(std::string_view name) const {
    auto value = query(getKey(), name);
    if (!value) return {};
    return std::move(value->bytes);
}

Error Preferences::setString(std::string_view name, std::string_view text) {
    const std::wstring wide = toWide(text);
    // The size of a REG_SZ value has to include the terminating NUL, hence the + 1.
    return store(name, REG_SZ, std::as_bytes(std::span(wide.c_str(), wide.size() + 1)), here());
}

Error Preferences::setBool(std::string_view name, bool value) {
    return store(name, REG_DWORD, bytesOf(value ? 1 : 0), here());
}

Error Preferences::setInt(std::string_view name, int value) {
    return store(name, REG_DWORD, bytesOf(value), here());
}

// Stores the bit pattern, not a rounded number: 1.0f is written as 0x3F800000, which getInt()
// reads as 1065353216.
Error Preferences::setFloat(std::string_view name, float value) {
    return store(name, REG_DWORD, bytesOf(std::bit_cast<std::int32_t>(value)), here());
}

Error Preferences::setData(std::string_view name, std::span<const std::byte> bytes) {
    return store(name, REG_BINARY, bytes, here());
}

// A null key and a failed write give the same error. `location` goes into it unchanged, so each
// setter passes its own here().
Error Preferences::store(std::string_view name, unsigned long registryType, std::span<const std::byte> bytes,
                         std::string_view location) {
    if (key_ &&
        RegSetValueExW(getKey(), toWide(name).c_str(), 0, registryType, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS)
        return NoError();
    return ErrorPrefsKeyNotSaved(location, path_ + '\\' + std::string(name));
}

long Preferences::deleteValue(std::string_view name) {
    return key_ ? RegDeleteValueW(getKey(), toWide(name).c_str()) : ERROR_INVALID_HANDLE;
}

Error Preferences::clear() {
    Error result = NoError();
    // The names are collected before the first deletion, because deleting during an enumeration
    // shifts the indices of the values that remain. A failure does not stop the loop.
    for (const std::string& name : getValueNames())
        if (deleteValue(name) != ERROR_SUCCESS) result |= ErrorPrefsKeyNotSaved(here(), path_ + '\\' + name);
    return result;
}

bool Preferences::copyFrom(const Preferences& other) {
    for (const std::string& name : other.getValueNames()) {
        // REG_EXPAND_SZ arrives as REG_SZ, and types without a case of their own as REG_BINARY
        // with the same bytes.
        switch (other.getType(name)) {
        case Type::Integer: setInt(name, other.getInt(name).value_or(0)); break;
        case Type::Text: setString(name, other.getString(name).value_or("")); break;
        default: setData(name, other.getData(name).value_or(std::vector<std::byte>{}));
        }
    }
    return true;
}

std::unique_ptr<Preferences> Preferences::openChild(std::string_view path, Mode mode) const {
    auto child = std::make_unique<Preferences>();
    child->path_ = path_;
    if (mode == Mode::None) return child;

    // For "a/b" the first turn opens "a" and leaves "b"; the second opens "b" below it and finds
    // no further separator.
    for (HKEY parent = getKey();; parent = child->getKey()) {
        const std::size_t separator = path.find_first_of("\\/");
        // The new level is open before the assignment closes the one above it, so `parent` stays
        // valid during the call.
        child->key_ = open(parent, path.substr(0, separator), mode);
        if (!child->key_) return nullptr;
        if (separator == path.npos) return child;
        path.remove_prefix(separator + 1);
    }
}

bool Preferences::clearChild(std::string_view path) {
    const auto child = openChild(path, Mode::Create);
    return child && child->clear().succeeded();
}

std::vector<std::string> Preferences::getValueNames() const {
    return listNames(getKey(), RegEnumValueW);
}

std::vector<std::string> Preferences::getChildNames() const {
    return listNames(getKey(), RegEnumKeyExW);
}

}  // namespace velk
