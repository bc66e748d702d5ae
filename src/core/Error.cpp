/*
 * Composes the messages and codes of the specific errors, and logs and combines errors. Each
 * specific constructor only passes a location, a finished message and a code to Error, which
 * copies all three.
 */
#include "core/Error.h"

#include "core/Log.h"
#include "storage/File.h"

namespace velk {
namespace {

// Gives, for example: Preferences key 'volume' not found.
std::string describeKey(std::string_view key, std::string_view problem) {
    return std::string("Preferences key '").append(key).append("' ").append(problem);
}

// The family "control", class "Knob" and value type "float" give: Unknown control type
// Knob<float>.
std::string describeUnknownType(std::string_view family, std::string_view className, std::string_view valueType) {
    return std::string("Unknown ").append(family).append(" type ").append(className).append("<").append(valueType) +
           ">";
}

}  // namespace

// The views are copied into strings, so the caller's text need not outlive the error.
Error::Error(std::string_view location, std::string_view message, std::string_view code)
    : std::runtime_error(std::string(message)), location_(location), code_(code) {}

void Error::log() const {
    logLine(LogLevel::Error, "%s:\n  [%s] %s", location_.c_str(), code_.c_str(), what());
}

Error& Error::operator|=(const Error& other) {
    // Takes over code, location and message together. After a success, an EPNS and then an EIFL,
    // the result is still the EPNS.
    if (succeeded()) *this = other;
    return *this;
}

ErrorPrefsKeyNotFound::ErrorPrefsKeyNotFound(std::string_view location, std::string_view key)
    : Error(location, describeKey(key, "not found"), "EPKNF") {}

ErrorPrefsKeyNotSaved::ErrorPrefsKeyNotSaved(std::string_view location, std::string_view key)
    : Error(location, describeKey(key, "could not be saved"), "EPNS") {}

// Shares its code with the constructor that takes no file, so the two compare equal.
ErrorImportFailed::ErrorImportFailed(std::string_view location, const File& file)
    : Error(location, "Failed to import file " + file.getPath(), "EIFL") {}

ErrorNoSuchControlType::ErrorNoSuchControlType(std::string_view location, std::string_view controlClass,
                                               std::string_view valueType)
    : Error(location, describeUnknownType("control", controlClass, valueType), "ENSCT") {}

ErrorNoSuchParameterType::ErrorNoSuchParameterType(std::string_view location, std::string_view parameterClass,
                                                   std::string_view valueType)
    : Error(location, describeUnknownType("parameter", parameterClass, valueType), "ENSPT") {}

}  // namespace velk
