/*
 * Turns the command line into an Options value, throwing a std::runtime_error for what cannot
 * work. Parsing looks at the strings alone; checkFiles() asks the disk about the paths that
 * parse() stored, so it comes second.
 */
#include "host/Options.h"

#include "core/Text.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace host {
namespace {

void addPositional(Options& options, const std::string& argument) {
    if (argument.starts_with("--")) throw std::runtime_error("unknown option " + argument);
    // The first empty place wins. One that --output has filled is passed over, so after --output
    // a.wav a third plain argument finds no place and throws.
    for (auto* place : {&options.plugin, &options.input, &options.output}) {
        if (place->has_value()) continue;
        *place = argument;
        return;
    }
    throw std::runtime_error("one argument too many: " + argument);
}

}  // namespace

Options Options::parse(std::span<const std::string> arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        const auto takeValue = [&] {
            // Moves the loop's own index, so that the value is not parsed again as an argument;
            // even one that begins with -- is taken as it stands.
            if (++i == arguments.size()) throw std::runtime_error(argument + " needs a value");
            return arguments[i];
        };

        if (argument == "--preset")
            options.preset = takeValue();
        else if (argument == "--output")
            options.output = takeValue();
        else if (argument == "--picture")
            options.picture = takeValue();
        else if (argument == "--editor")
            options.editor = true;
        else if (argument == "--list")
            options.list = true;
        else if (argument == "--help")
            options.help = true;
        else
            addPositional(options, argument);
    }
    if (!options.plugin && !options.help) throw std::runtime_error("no plug-in given; --help shows the usage");
    return options;
}

void Options::checkFiles() const {
    for (const auto& file : {output, picture}) {
        if (!file) continue;
        const std::filesystem::path path(velk::toWide(*file));
        // Keeps the queries below from throwing. For a file that does not exist yet,
        // is_directory() and equivalent() answer false, which lets it pass.
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
            throw std::runtime_error("cannot write " + *file + ": it is a folder");
        // Empty for a bare name such as out.wav, which goes to the current directory.
        const auto folder = path.parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, error))
            throw std::runtime_error("cannot write " + *file + ": the folder " + velk::toUtf8(folder.wstring()) +
                                     " is missing");
        // The same file, whether named alike, by another path or through a link.
        if (input && std::filesystem::equivalent(velk::toWide(*input), path, error))
            throw std::runtime_error("cannot write " + *file + ": it is the input, " + *input);
    }
}

}  // namespace host
