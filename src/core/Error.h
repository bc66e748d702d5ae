#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velk {

class File;

/// The signature of the calling function, as the location of an Error.
constexpr std::string_view here(std::source_location caller = std::source_location::current()) {
    return caller.function_name();
}

/// The status of an operation that can fail: returned by value, or thrown where there is no room for a result.
/// A returned error is a plain `Error`, so its code, not its class, tells the kind.
class Error : public std::runtime_error {
public:
    Error(std::string_view location, std::string_view message) : Error(location, message, {}) {}

    [[nodiscard]] const std::string& getCode() const { return code_; }
    [[nodiscard]] const std::string& getLocation() const { return location_; }
    [[nodiscard]] std::string getMessage() const { return what(); }

    [[nodiscard]] bool succeeded() const { return code_ == kSuccessCode; }
    [[nodiscard]] bool failed() const { return !succeeded(); }

    /// Writes the error to the log.
    void log() const;

    /// Errors of the same code are equal.
    bool operator==(const Error& other) const { return code_ == other.code_; }
    /// "This or else that": a success stands, a failure gives way to `other`.
    Error operator|(const Error& other) const { return succeeded() ? *this : other; }
    /// Collects the results of several steps: the first failure stays.
    Error& operator|=(const Error& other);

protected:
    static constexpr std::string_view kSuccessCode = "EAOK";

    Error(std::string_view location, std::string_view message, std::string_view code);

private:
    std::string location_;
    std::string code_;
};

struct NoError : Error {
    NoError() : Error({}, {}, kSuccessCode) {}
};

struct GeneralError : Error {
    GeneralError(std::string_view location, std::string_view message) : Error(location, message, "EGEN") {}
};

/// A broken assumption of the framework itself.
struct ErrorInternal : Error {
    ErrorInternal(std::string_view location, std::string_view message) : Error(location, message) {}
};

struct ErrorPrefsKeyNotFound : Error {
    ErrorPrefsKeyNotFound(std::string_view location, std::string_view key);
};

struct ErrorPrefsKeyNotSaved : Error {
    ErrorPrefsKeyNotSaved(std::string_view location, std::string_view key);
};

struct ErrorImportFailed : Error {
    explicit ErrorImportFailed(std::string_view location) : Error(location, "Failed to import file", "EIFL") {}
    ErrorImportFailed(std::string_view location, const File& file);
};

struct ErrorExportFailed : Error {
    explicit ErrorExportFailed(std::string_view location) : Error(location, "Failed to export file", "EXFL") {}
};

struct ErrorNoSuchControlType : Error {
    ErrorNoSuchControlType(std::string_view location, std::string_view controlClass, std::string_view valueType);
};

struct ErrorNoSuchParameterType : Error {
    ErrorNoSuchParameterType(std::string_view location, std::string_view parameterClass, std::string_view valueType);
};

}  // namespace velk
