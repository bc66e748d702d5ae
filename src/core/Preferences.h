#pragma once

#include "core/Error.h"
#include "core/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

/// A registry key holding named values. A store whose key did not open finds nothing and saves nothing. [any thread]
class Preferences {
public:
    enum class Root { Machine = 0, User = 1 };
    /// Create makes the key when it is missing, and allows reading and writing.
    enum class Mode { None = 0, Read = 1, Create = 2, ReadCreate = 3 };
    /// Booleans and floats are stored as integers, so getType() never answers Bool or Float.
    enum class Type { None = 0, Bool = 1, Integer = 2, Float = 3, Text = 4, Data = 5 };

    /// A store without a key.
    Preferences() = default;
    Preferences(Root root, std::string path, Mode mode);

    [[nodiscard]] HKEY getKey() const { return key_.get(); }
    /// Whether there is a value or a sub-key of that name.
    [[nodiscard]] bool exists(std::string_view name) const;
    [[nodiscard]] Type getType(std::string_view name) const;
    /// In bytes; 0 when the value is missing.
    [[nodiscard]] std::size_t getSize(std::string_view name) const;

    /// An empty text for a value without content and for a sub-key.
    [[nodiscard]] std::optional<std::string> getString(std::string_view name) const;
    /// `fallback` when the text is missing or empty.
    [[nodiscard]] std::string getStringOr(std::string_view name, std::string_view fallback) const;
    // These find only values of at most four bytes.
    [[nodiscard]] std::optional<bool> getBool(std::string_view name) const;
    [[nodiscard]] std::optional<int> getInt(std::string_view name) const;
    [[nodiscard]] std::optional<long> getLong(std::string_view name) const { return getInt(name); }
    [[nodiscard]] std::optional<float> getFloat(std::string_view name) const;
    [[nodiscard]] std::optional<std::vector<std::byte>> getData(std::string_view name) const;

    Error setString(std::string_view name, std::string_view text);
    Error setBool(std::string_view name, bool value);
    Error setInt(std::string_view name, int value);
    Error setFloat(std::string_view name, float value);
    Error setData(std::string_view name, std::span<const std::byte> bytes);

    /// The registry's result code: 0 when the value was deleted.
    long deleteValue(std::string_view name);
    /// Deletes every value; sub-keys remain.
    Error clear();
    /// Copies every value of `other`, but none of its sub-keys. Always true.
    bool copyFrom(const Preferences& other);

    /// Opens a sub-key, its levels separated by slashes or backslashes. Null when a level fails.
    [[nodiscard]] std::unique_ptr<Preferences> openChild(std::string_view path, Mode mode) const;
    /// Deletes every value of a sub-key, creating it if need be. False when it cannot be opened.
    bool clearChild(std::string_view path);

    [[nodiscard]] std::vector<std::string> getValueNames() const;
    [[nodiscard]] std::vector<std::string> getChildNames() const;

private:
    struct KeyCloser {
        void operator()(HKEY key) const;
    };
    using KeyHandle = std::unique_ptr<HKEY__, KeyCloser>;

    static KeyHandle open(HKEY parent, std::string_view path, Mode mode);
    Error store(std::string_view name, unsigned long registryType, std::span<const std::byte> bytes,
                std::string_view location);

    std::string path_;  ///< For error messages; a child carries its parent's.
    KeyHandle key_;
};

}  // namespace velk
