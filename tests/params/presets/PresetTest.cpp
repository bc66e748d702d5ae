/*
 * Follows a single preset through naming, editing, reverting and restoring inside a running
 * plug-in. The live parameter values and the preset's stored values are separate: storeFromModules
 * copies the live ones into the preset, and applyToModules copies the preset's values back.
 */
#include "params/presets/Preset.h"

#include "params/presets/PresetsFixture.h"

#include <regex>

namespace velk::test {
namespace {

using OnePreset = PresetsFixture;

TEST_F(OnePreset, HasAnIdThatNoOtherPresetOrCopyHas) {
    const Preset preset(plugin());
    EXPECT_TRUE(std::regex_match(preset.getId(), std::regex("([0-9a-f]{4}-){7}[0-9a-f]{4}"))) << preset.getId();
    EXPECT_NE(preset.getId(), Preset(plugin()).getId());
    EXPECT_NE(preset.getId(), Preset(preset).getId());
}

TEST_F(OnePreset, TakesItsCategoryFromBeforeTheLastSlash) {
    const std::pair<std::string, std::string> steps[] = {
        {"Deep", "Deep"}, {"A/B/C", "B/C"}, {"Lead", "B/Lead"}, {"Bass/", "Bass/"}, {"/Plain", "Plain"}};
    Preset preset(plugin());
    // One preset takes all five names in turn, so a name without a slash keeps the category set
    // before it: after A/B/C, Lead shows as B/Lead. A leading slash clears the category.
    for (const auto& [text, shown] : steps) {
        preset.setName(text);
        EXPECT_EQ(preset.getDisplayName({NamePart::Category, NamePart::Name}), shown);
    }
}

TEST_F(OnePreset, IsModifiedOnlyByTheUsersChangeOfAnExportedProgramValue) {
    loadBank({"Bass/One"});
    setLevel(1, Source::Loaded);
    setLevel(2, Source::Host);
    settings().setBool({"OfHost"}, true, Source::Editor);
    settings().setBool({"Private"}, true, Source::Editor);
    // None of the four changes counts: two come from loading and from the host, and the others
    // touch a parameter of realm host and one that is not exported.
    EXPECT_FALSE(plugin().isModified());

    setLevel(3, Source::Midi);
    EXPECT_EQ(plugin().getCurrentPreset()->getDisplayName({NamePart::Name, NamePart::ModifiedMark}), "One*");
}

TEST_F(OnePreset, RevertsToWhatWasLastReadOrMarkedUnmodified) {
    loadBank({"One"});
    const auto preset = plugin().getCurrentPreset();
    const auto editAndRevert = [&] {
        setLevel(99);
        preset->storeFromModules();
        preset->revert();
        preset->applyToModules();
        EXPECT_FALSE(preset->isModified());
        return level();
    };
    EXPECT_EQ(editAndRevert(), 10);

    setLevel(50);
    preset->storeFromModules();
    plugin().setModified(false);
    EXPECT_EQ(editAndRevert(), 50);
}

TEST_F(OnePreset, AModuleWithoutValuesChangesNothingButAMissingModuleIsReset) {
    const auto preset = plugin().getCurrentPreset();
    setLevel(50);
    preset->restore({"", "Empty", {nullptr}});
    preset->applyToModules();
    EXPECT_EQ(level(), 50);
    Dictionary written;
    preset->write(written);
    EXPECT_EQ(written.print(), R"(<dict><id /><name value="Empty" /><modules><module /></modules></dict>)");

    // Here the module list is empty, not a list with a null entry, so Level falls to 0 instead of
    // keeping 50.
    preset->restore({"", "Missing", {}});
    EXPECT_EQ(level(), 0);
    EXPECT_FALSE(preset->isModified());
}

}  // namespace
}  // namespace velk::test
