/*
 * Writes values to a registry key through one store and reads them back, often through a second
 * store on the same key, so that the result comes from the registry and not from the writing
 * object. The fixture opens a writable store for each test. Failures show up as empty optionals,
 * null children or Error values, depending on the call.
 */
#include "core/Preferences.h"

#include "support/MissionTest.h"

#include <array>
#include <gmock/gmock.h>
#include <windows.h>

namespace velk {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Optional;
using Mode = Preferences::Mode;
using Type = Preferences::Type;

// Contains a zero and a byte above 127, and its five bytes match no integer size, so it cannot
// pass for text or a number.
constexpr std::array kBytes{std::byte{1}, std::byte{0}, std::byte{255}, std::byte{4}, std::byte{5}};

class PreferenceStore : public test::MissionTest {
protected:
    // Opens another store on the fixture's key; the mode decides whether it may write.
    static Preferences open(Mode mode) { return {Preferences::Root::User, "Software\\Test", mode}; }

    Preferences store = open(Mode::ReadCreate);
};

TEST_F(PreferenceStore, EveryKindOfValueComesBackInAnotherStore) {
    EXPECT_EQ(store.setString("Größe", "C:\\Música"), NoError());
    store.setBool("flag", true);
    store.setInt("count", -7);
    store.setFloat("gain", 1.0f);
    store.setData("blob", kBytes);

    const Preferences other = open(Mode::Read);
    EXPECT_EQ(other.getString("Größe"), "C:\\Música");
    EXPECT_EQ(other.getBool("flag"), true);
    // A bool is stored as an integer, so it can also be read as 1.
    EXPECT_EQ(other.getInt("flag"), 1);
    EXPECT_EQ(other.getLong("count"), -7);
    EXPECT_EQ(other.getFloat("gain"), 1.0f);
    // A float is stored as its bit pattern: 1.0f is 0x3F800000, which is 1065353216. Its type is
    // therefore Integer below.
    EXPECT_EQ(other.getInt("gain"), 1065353216);
    EXPECT_THAT(other.getData("blob"), Optional(ElementsAreArray(kBytes)));
    EXPECT_EQ(other.getSize("blob"), kBytes.size());
    EXPECT_EQ(other.getInt("blob"), std::nullopt);

    for (const auto& [name, type] :
         {std::pair{"Größe", Type::Text}, {"gain", Type::Integer}, {"blob", Type::Data}, {"missing", Type::None}})
        EXPECT_EQ(other.getType(name), type) << name;
}

TEST_F(PreferenceStore, ATextNeedsNeitherTerminatorNorContent) {
    // Seven bytes are three UTF-16 characters and half of the fourth, with no terminator. Reading
    // must drop the odd byte and stop at the stored size, which gives "abc".
    RegSetValueExW(store.getKey(), L"bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"abcdef"), 7);
    RegSetValueExW(store.getKey(), L"empty", 0, REG_SZ, nullptr, 0);

    EXPECT_EQ(store.getString("bare"), "abc");
    EXPECT_EQ(store.getString("empty"), "");
    // getStringOr treats an empty text like a missing one, while getString tells them apart as ""
    // and nullopt.
    EXPECT_EQ(store.getStringOr("empty", "default"), "default");
    EXPECT_EQ(store.getString("missing"), std::nullopt);
}

TEST_F(PreferenceStore, AStoreThatDidNotOpenFindsNothingAndSavesNothing) {
    Preferences missing(Preferences::Root::Machine, "Software\\Nobody", Mode::Read);

    EXPECT_THAT(installation.readLog(), HasSubstr("failed to open preferences Software\\Nobody: File not found"));
    EXPECT_FALSE(missing.exists("x"));
    EXPECT_THAT(missing.getValueNames(), IsEmpty());
    // Even Mode::Create makes no child beneath a store that is not open.
    EXPECT_EQ(missing.openChild("child", Mode::Create), nullptr);
    // The result is a status code in which 0 means success.
    EXPECT_NE(missing.deleteValue("x"), 0);
    EXPECT_EQ(missing.setInt("x", 1).getMessage(), "Preferences key 'Software\\Nobody\\x' could not be saved");
}

TEST_F(PreferenceStore, ChildrenAreCreatedLevelByLevelWithEitherSeparator) {
    EXPECT_EQ(store.openChild("MIDI/Gain", Mode::Read), nullptr);
    // Creates MIDI first and then Gain within it; the Read before returned null and created
    // nothing.
    store.openChild("MIDI/Gain", Mode::Create)->setInt("controller", 7);

    EXPECT_EQ(store.openChild("MIDI\\Gain", Mode::Read)->getInt("controller"), 7);
    EXPECT_TRUE(store.exists("MIDI"));
    EXPECT_TRUE(store.clearChild("MIDI/Gain"));
    // Clearing empties the child but keeps its key, otherwise this would dereference null.
    EXPECT_THAT(store.openChild("MIDI/Gain", Mode::Read)->getValueNames(), IsEmpty());
}

TEST_F(PreferenceStore, ClearingRemovesTheValuesAndKeepsTheChildren) {
    store.setInt("a", 1);
    // The long name makes sure that listing and clearing do not rely on a short name buffer.
    store.setInt(std::string(600, 'b'), 2);
    // The child does not exist yet, so clearing it creates it. The last line finds it again.
    ASSERT_TRUE(store.clearChild("child"));

    // A store opened for reading cannot clear, and both values must still be there afterwards.
    EXPECT_TRUE(open(Mode::Read).clear().failed());
    EXPECT_EQ(store.getValueNames().size(), 2u);
    EXPECT_TRUE(store.clear().succeeded());
    EXPECT_THAT(store.getValueNames(), IsEmpty());
    EXPECT_THAT(store.getChildNames(), ElementsAre("child"));
}

TEST_F(PreferenceStore, ACopyKeepsKindsAndSizes) {
    store.setInt("count", 3);
    store.setString("name", "init");
    // Three bytes, a size no integer has, so the copy must carry over the length as well as the
    // type.
    store.setData("blob", std::span(kBytes).first(3));
    // The target is a child of the store it copies from, and only the values are checked.
    const auto copy = store.openChild("copy", Mode::Create);

    EXPECT_TRUE(copy->copyFrom(store));
    EXPECT_EQ(copy->getInt("count"), 3);
    EXPECT_EQ(copy->getString("name"), "init");
    EXPECT_EQ(copy->getType("blob"), Type::Data);
    EXPECT_EQ(copy->getData("blob"), store.getData("blob"));
}

}  // namespace
}  // namespace velk
