/*
 * Starts a plug-in with four small parameters and feeds it banks built as XML text, so that a test
 * can tell presets apart by their level alone. SetUp starts the plug-in first; level and setLevel
 * then work on the live settings, and loadBank replaces the presets.
 */
#pragma once

#include "storage/Dictionary.h"
#include "support/PluginTest.h"

#include <initializer_list>

namespace velk::test {

/// A plug-in whose presets hold one value, "Level".
struct PresetsFixture : PluginTest {
    void SetUp() override {
        startPlugin(R"(
            <CurrentProgram class='ParameterValue' type='integer' minval='0' maxval='9999'/>
            <Level class='ParameterValue' type='integer' minval='0' maxval='100' scope='module'/>
            <OfHost class='ParameterValue' type='bool' scope='module' realm='host'/>
            <Private class='ParameterValue' type='bool' scope='module' export='false' automatable='true'/>)");
    }

    long level() const { return settings().getLong({"Level"}); }
    void setLevel(long value, Source source = Source::Editor) { settings().setLong({"Level"}, value, source); }

    /// Presets of these names, with the levels 10, 20, 30 and so on.
    static Dictionary makeBank(std::initializer_list<std::string_view> names) {
        // The XML comment is a child of programs that a reader has to skip without counting it as
        // a preset.
        std::string text = "<dict><file-format value='0.7'/><programs><!-- no preset -->";
        for (int level = 10; const std::string_view name : names) {
            // The level serves as the id too: the second name gets id 20 and level 20.
            const std::string number = std::to_string(level);
            text += "<program id='" + number + "' name='" + std::string(name) + "'><modules><module><parameters>" +
                    "<Level value='" + number + "'/></parameters></module></modules></program>";
            level += 10;
        }
        return Dictionary(text + "</programs></dict>");
    }

    void loadBank(std::initializer_list<std::string_view> names) {
        // A failed ASSERT leaves only this method; the calling test goes on.
        ASSERT_TRUE(plugin().readPrograms(makeBank(names)));
    }
};

}  // namespace velk::test
