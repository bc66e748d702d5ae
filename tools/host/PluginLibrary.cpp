/*
 * Loads a plug-in's DLL, looks up its entry function and unloads it again when the owner goes.
 * When Windows refuses the file for its format, the file's own headers are read to find out
 * whether it was built for the other pointer width, so that the message can name the host to use
 * instead.
 */
#include "host/PluginLibrary.h"

#include "core/Text.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include <windows.h>

namespace host {
namespace {

constexpr std::uint16_t kMachine32 = IMAGE_FILE_MACHINE_I386;
constexpr std::uint16_t kMachine64 = IMAGE_FILE_MACHINE_AMD64;
constexpr std::uint16_t kThisMachine = sizeof(void*) == 8 ? kMachine64 : kMachine32;

/// The processor that a Windows program or DLL is built for, from its headers; 0 for a file that is none.
std::uint16_t readMachine(const std::string& path) {
    std::ifstream file(velk::toWide(path).c_str(), std::ios::binary);
    const auto read = [&](std::streamoff offset, auto& value) {
        return static_cast<bool>(file.seekg(offset).read(reinterpret_cast<char*>(&value), sizeof value));
    };
    IMAGE_DOS_HEADER dos{};
    std::uint32_t signature = 0;
    std::uint16_t machine = 0;
    // The DOS header at offset 0 holds the offset of the PE signature, and the machine field
    // follows that signature's four bytes. The first read that fails or does not match ends the
    // chain, so a missing or short file gives 0.
    const bool isWindows = read(0, dos) && dos.e_magic == IMAGE_DOS_SIGNATURE && read(dos.e_lfanew, signature) &&
                           signature == IMAGE_NT_SIGNATURE && read(dos.e_lfanew + sizeof signature, machine);
    return isWindows ? machine : 0;
}

/// Why Windows calls a DLL "not a valid application" (error 193), where the file tells; else empty.
std::string describeBadFormat(const std::string& path) {
    const auto width = [](std::uint16_t machine) { return machine == kMachine64 ? "64-bit" : "32-bit"; };
    const auto host = [](std::uint16_t machine) {
        return machine == kMachine64 ? "build/win64/bin/host.exe" : "build/win32/bin/host.exe";
    };
    const auto machine = readMachine(path);
    if (machine == 0) return "it is not a Windows DLL";
    // Another processor, or the right one in a file that was refused for some other reason, has no
    // explanation here; the constructor then reports the error number.
    if ((machine != kMachine32 && machine != kMachine64) || machine == kThisMachine) return {};
    return std::string("it is a ") + width(machine) + " DLL, and this host is " + width(kThisMachine) + "; use the " +
           width(machine) + " host, " + host(machine);
}

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path)
    : module_(LoadLibraryW(velk::toWide(velk::replaceAll(path, "/", "\\")).c_str())) {
    if (module_) return;
    // Taken before describeBadFormat() opens the file, which may change the thread's last error.
    const auto error = GetLastError();
    if (const auto why = error == ERROR_BAD_EXE_FORMAT ? describeBadFormat(path) : ""; !why.empty())
        throw std::runtime_error("cannot load the plug-in " + path + ": " + why);
    throw std::runtime_error("cannot load the plug-in " + path + " (error " + std::to_string(error) + ")");
}

vst::EntryFunction PluginLibrary::getEntry(const char* name) const {
    const auto entry = GetProcAddress(module_.get(), name);
    if (!entry) throw std::runtime_error(std::string("the plug-in does not export ") + name);
    // The pointer is good only while the module stays loaded, so it must not outlive this object.
    return std::bit_cast<vst::EntryFunction>(entry);
}

void PluginLibrary::Unloader::operator()(HMODULE module) const {
    FreeLibrary(module);
}

}  // namespace host
