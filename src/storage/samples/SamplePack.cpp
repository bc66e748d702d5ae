/*
 * Unpacks a file of WAV images into named samples, holding one image in memory at a time. A
 * damaged tail costs only the entries from there on, since those already read are returned.
 */
#include "storage/samples/SamplePack.h"

#include "core/Log.h"
#include "sampler/SampleWav.h"
#include "storage/File.h"

#include <sstream>

namespace velk {

std::vector<SamplePackItem> loadSamplePack(File file, Module* owner) {
    std::vector<SamplePackItem> items;
    std::uint8_t spare = 0;
    if (!file.openRead() || !file.expect("Quorl.pack") || !file.readByte(spare)) return items;

    const std::int64_t fileSize = file.getSize();
    for (std::string name = file.readString(); !name.empty(); name = file.readString()) {
        std::int32_t length = 0;
        // Checked before the buffer is allocated, so a damaged length cannot ask for more than the
        // file still holds.
        if (!file.readLong(length) || length < 0 || length > fileSize - file.getPosition()) break;
        logLine(LogLevel::Trace, "loading %s (%d bytes)", name.c_str(), length);

        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (!file.readBlock(bytes.data(), bytes.size())) break;
        std::istringstream image(std::move(bytes));
        SharedObjectPtr<SampleWav> sample(new SampleWav(owner));
        // The entry's bytes are consumed even if it does not load, so the next name is read from
        // the right place.
        if (sample->load(image, true).succeeded()) items.push_back({SharedObjectPtr<Sample>(sample.detach()), name});
    }
    return items;
}

}  // namespace velk
