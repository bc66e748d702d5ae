#pragma once

#include "gui/Editor.h"
#include "plugin/HostInterface.h"
#include "plugin/Plugin.h"

#include <memory>
#include <string>
#include <vector>

namespace velk::test {

/// One channel after the other, all of one length.
using Audio = std::vector<std::vector<float>>;

[[nodiscard]] IOConfig makeLayout(PinKind input, PinKind output);

/// Runs one plug-in of the running mission's product inside this program, without the VST layer.
/// The plug-in is initialized from the installation's Settings.xml, and ready to process.
class TestHost : public HostInterface {
public:
    explicit TestHost(const IOConfig& layout = makeLayout(PinKind::Stereo, PinKind::Stereo), int blockSize = 512,
                      int sampleRate = 44100);
    ~TestHost() override;

    Plugin* getPlugin() const override { return plugin_.get(); }
    /// Has the product make its editor, from the installation's Controls.xml. It is not open yet.
    Editor& createEditor();

    /// Any length; it is cut into blocks.
    Audio process(const Audio& input);
    /// Allocates nothing.
    void process(const float* const* inputs, float* const* outputs, int frames);

    int getInputLatency() override { return 0; }
    int getOutputLatency() override { return 0; }
    double getTempo() override { return 120.0; }
    double getBarPosition() override { return 0.0; }
    bool isPlaying() override { return false; }
    std::string getHostProductString() override { return productString; }

    std::string productString = "Test host";

private:
    std::unique_ptr<Plugin> plugin_;
    std::unique_ptr<Editor> editor_;
};

}  // namespace velk::test
