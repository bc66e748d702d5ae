/*
 * Feeds the settings parser text that is cut short, nested too deeply, overloaded, random or
 * mutated, and expects a refusal or a result that survives being printed and parsed again. One
 * small document that mixes many kinds of markup serves both the truncation and the mutation
 * cases. The random cases use fixed seeds, so a failing round comes back on the next run.
 */
#include "storage/Dictionary.h"

#include <random>

#include <gtest/gtest.h>

namespace velk {
namespace {

constexpr std::string_view kDocument =
    "<?xml version=\"1.0\" ?><!-- note --><dict file-format='0.7'><a v=\"é&amp;&#x41;\" w=1>"
    "text<![CDATA[<raw>]]></a><!DOCTYPE x><b><c /></b></dict>";

std::string repeat(std::string_view text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

TEST(HostileXml, EveryTruncationIsRefused) {
    Dictionary dictionary;
    // The lengths run from 0 to one short of the whole, so even a missing final > has to be
    // noticed.
    for (std::size_t length = 0; length < kDocument.size(); ++length)
        EXPECT_FALSE(dictionary.parse(kDocument.substr(0, length))) << length;
    EXPECT_TRUE(dictionary.parse(kDocument));
    // Parsing ends at the zero character, so the unfinished tag behind it does no harm.
    EXPECT_TRUE(dictionary.parse(std::string(kDocument) + '\0' + "<padding"));
}

TEST(HostileXml, DeepNestingIsRefusedHoweverItIsDisguised) {
    // Each opens an element that a simple count of tags would take for closed.
    const char* levels[] = {"<a>",
                            "<a v='/>'>",
                            "<a v='</a>'>",
                            "<a><!--</a>-->",
                            "<a><![CDATA[</a>]]>",
                            "<a><?xml version='></a>'?>",
                            "<a>&#x</a>x;",
                            "<a v='&#x'/>x;'>",
                            "<\xC3\xA9>"};
    Dictionary dictionary;
    for (const char* level : levels) EXPECT_FALSE(dictionary.parse(repeat(level, 100'000))) << level;

    // These tags are balanced, so depth alone is the ground for refusal. A depth of 100 passes,
    // and so do 1000 elements side by side.
    EXPECT_FALSE(dictionary.parse(repeat("<a>", 100'000) + repeat("</a>", 100'000)));
    EXPECT_TRUE(dictionary.parse(repeat("<a>", 100) + repeat("</a>", 100)));
    EXPECT_TRUE(dictionary.parse("<dict>" + repeat("<a v='1'>x</a>", 1000) + "</dict>"));
}

TEST(HostileXml, AFloodOfAttributesIsRefused) {
    std::string text = "<dict";
    // Names run from a0 to a199999 without repeats and the tag is closed properly, which leaves
    // their number as the ground for refusal.
    for (int i = 0; i < 200'000; ++i) text += " a" + std::to_string(i) + "='1'";
    EXPECT_FALSE(Dictionary().parse(text + "/>"));
}

TEST(HostileXml, RandomBytesAreRefused) {
    std::mt19937 random(1);
    for (int round = 0; round < 200; ++round) {
        // The bytes added run from 1 to 255, since a zero would end the text early.
        std::string text = "<";
        while (text.size() < 200) text += static_cast<char>(1 + random() % 255);
        EXPECT_FALSE(Dictionary().parse(text)) << round;
    }
}

TEST(HostileXml, AMutationIsRefusedOrCanBeStoredAgain) {
    constexpr std::string_view kSplinters = "<>/'\"&#;x?![]- =\xC3\xEF\xBB\xBF\xF0";
    std::mt19937 random(2);
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text(kDocument);
        for (int change = 0; change <= round % 4; ++change) {
            const auto position = random() % text.size();
            // A length of 0 inserts a character, 1 swaps one and 2 shortens the text by one. The
            // text therefore stays non-empty and the modulo above never divides by zero.
            const auto length = random() % 3;
            text.replace(position, length, 1, kSplinters[random() % kSplinters.size()]);
        }
        if (round % 5 == 0) text.resize(random() % text.size());

        Dictionary dictionary;
        const bool accepted = dictionary.parse(text);
        const auto stored = Dictionary(dictionary).print();
        // A mutation may rename the root and still be accepted, so only output that starts as a
        // dict has to parse again.
        const bool isSettings = accepted && stored.starts_with("<dict");
        EXPECT_TRUE(!isSettings || Dictionary().parse(stored)) << text;
        if (!accepted) ++refused;
    }
    // Keeps the test from passing with a parser that accepts nearly everything.
    EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace velk
