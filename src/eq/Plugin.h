#pragma once

#include "plugin/Plugin.h"

namespace ZVK {

/// One instance of the equalizer.
class Plugin : public velk::Plugin {
public:
    using velk::Plugin::Plugin;
    ~Plugin() override;

    void initialize() override;
    /// Hosts know the mono and the stereo equalizer as two plug-ins.
    [[nodiscard]] std::uint32_t getUniqueID() const override;

private:
    /// Clones the sections of the bands and the channels.
    void setupSettings(velk::Settings& definition) override;
};

}  // namespace ZVK
