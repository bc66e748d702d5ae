/*
 * Feeds damaged saved state to the plug-in by three routes, as a bank, as a program and as a file,
 * and checks that each offer is taken whole or refused without a trace. The fixture saves a sound
 * state from one instance, then opens a second with different settings. Each test damages the
 * sound text and hands it to one shared check, which compares the bank before and after.
 */
#include "core/Text.h"
#include "plugin/vst/AdapterTest.h"
#include "storage/File.h"

#include <random>

namespace velk::test {
namespace {

using host::Chunk;

enum class Route { Bank, Program, File };

class DamagedStateTest : public AdapterTest, public testing::WithParamInterface<Route> {
protected:
    DamagedStateTest() {
        open().setProgram(2);
        instance->setParameter(kBypass, 1.0f);
        sound = instance->getChunk(GetParam() == Route::Program ? Chunk::Program : Chunk::Bank);

        // Unlike the sound state in every part, so that a half-applied one shows.
        open().setProgram(1);
        instance->setParameter(kRightLevel1, 0.3f);
        instance->setProgramName("Precious");
    }

    /// Checks what must hold after any state, and answers whether this one was taken.
    bool offer(const std::string& bytes) {
        const std::string before = instance->getChunk(Chunk::Bank);
        const std::size_t boxes = dialogs.getShown().size();
        // The file route writes the bytes to disk and loads them through the plug-in, while the
        // others hand them over as the host would. A refusal must show exactly one box, and a
        // success none.
        const bool taken = GetParam() == Route::File
                               ? plugin().loadFile(File(installation.write("state.xml", bytes)))
                               : instance->setChunk(GetParam() == Route::Bank ? Chunk::Bank : Chunk::Program, bytes);
        EXPECT_EQ(dialogs.getShown().size() - boxes, taken ? 0U : 1U) << bytes;

        const std::string after = instance->getChunk(Chunk::Bank);
        if (taken) {
            for (const float value : instance->getParameters()) EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << bytes;
            EXPECT_LT(instance->getProgram(), plugin().getProgramCount());
            EXPECT_TRUE(instance->setChunk(Chunk::Bank, after)) << "what was taken must be saved soundly: " << bytes;
        } else {
            EXPECT_EQ(after, before) << bytes;
        }
        return taken;
    }

    // The count must not be zero, as it is the divisor.
    std::size_t pick(std::size_t count) { return random() % count; }

    std::string mutate(std::string text) {
        const std::size_t at = pick(text.size());
        switch (pick(4)) {
        case 0: text[at] = static_cast<char>(random()); break;
        case 1: text.erase(at, pick(40)); break;
        case 2: text.insert(at, text.substr(pick(text.size()), pick(80))); break;
        default: {
            const char* values[] = {"nan", "-1", "1e39", "4294967295", "", "&#0;", "&#x110000;", "%n%s"};
            const std::size_t start = text.find("value=\"", at);
            if (start == std::string::npos) break;
            const std::size_t first = text.find('"', start) + 1;
            // Only what stands between the quotes is replaced, so value="0.5" can become
            // value="nan". The text stays well formed in most such cases, and the damage reaches
            // the code that reads numbers.
            text.replace(first, text.find('"', first) - first, values[pick(std::size(values))]);
        }
        }
        return text;
    }

    std::string sound;
    // The fixed seed gives every test the same sequence on each run, so a failure can be repeated.
    std::mt19937 random{2400};
};

TEST_P(DamagedStateTest, EmptyRandomForeignAndTruncatedStateIsRefused) {
    std::string noise(3000, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    std::string nested;
    // Fifty thousand open elements would exhaust the stack of a reader that recurses without a
    // limit.
    for (int depth = 0; depth < 50000; ++depth) nested += "<a>";

    for (const std::string& bytes : {std::string(), std::string(100, '\0'), noise, nested, std::string("<dict/>"),
                                     replaceAll(sound, "Corvane", "Another"), replaceAll(sound, "programs", "others"),
                                     replaceAll(sound, "<programs>", "<programs>" + nested)}) {
        EXPECT_FALSE(offer(bytes));
    }

    // Cutting at this index drops the final bracket, the smallest cut tried. The random lengths
    // below are all shorter than it.
    const std::size_t end = sound.rfind('>');
    for (const std::size_t length : {end, sound.rfind('<'), sound.find("<resources"), sound.find("<modules")}) {
        EXPECT_FALSE(offer(sound.substr(0, length))) << length;
    }
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(offer(sound.substr(0, pick(end))));
    // Shows that the refusals above come from the damage, not from a text that would be refused
    // anyway.
    EXPECT_TRUE(offer(sound));
}

TEST_P(DamagedStateTest, MutatedStateIsTakenWholeOrNotAtAll) {
    constexpr int kRounds = 60;
    int taken = 0;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) taken += offer(mutate(sound)) ? 1 : 0;
    // Both outcomes must occur, or the rounds would have tested only one branch of the check.
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, kRounds);
}

INSTANTIATE_TEST_SUITE_P(, DamagedStateTest, testing::Values(Route::Bank, Route::Program, Route::File));

}  // namespace
}  // namespace velk::test
