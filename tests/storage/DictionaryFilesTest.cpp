/*
 * Saves dictionaries to disk and loads them again, then checks what the user is told about
 * settings from elsewhere. The fixture supplies a folder of its own for the file and the log that
 * parse errors go to. The last part runs checkCompatible, which judges a dictionary by its creator
 * and its file format and puts the reason for a refusal into a message.
 */
#include "core/Text.h"
#include "storage/Dictionary.h"
#include "storage/File.h"
#include "support/Files.h"
#include "support/MissionTest.h"

#include <gmock/gmock.h>

namespace velk {
namespace {

using testing::HasSubstr;

class DictionaryFiles : public test::MissionTest {
protected:
    // The folder's name has a character outside ASCII, so each save and load here also tests the
    // conversion of paths.
    const File file{installation.getPath("Présets/Bank.xml")};

    void SetUp() override { ASSERT_TRUE(file.getFolder().create()); }
};

TEST_F(DictionaryFiles, AreSavedIndentedWithOneDeclaration) {
    // A text that brings its own declaration must not get a second one, and a text without one
    // must gain it.
    for (const std::string declaration : {"", R"(<?xml version="1.0" standalone="no" ?>)"}) {
        ASSERT_TRUE(Dictionary(declaration + "<dict><a><b value='1'/></a><c>text</c></dict>").save(file));
        EXPECT_EQ(test::readFile(file.getPath()), "<?xml version=\"1.0\" standalone=\"no\" ?>\r\n"
                                                  "<dict>\r\n"
                                                  "    <a>\r\n"
                                                  "        <b value=\"1\" />\r\n"
                                                  "    </a>\r\n"
                                                  "    <c>text</c>\r\n"
                                                  "</dict>\r\n");
    }
}

TEST_F(DictionaryFiles, KeepEveryByteOfAText) {
    // Hosts pass program names on in the ANSI code page as well as in UTF-8.
    for (const char* name : {"Café 音", "Caf\xE9", "\"a\" & 'b' <c> &#x41;", " two\r\nlines\t", "100%s"}) {
        // The format entry makes the reloaded text read in the current form instead of the legacy
        // one. Among the names, the lone byte E9 is not valid UTF-8, the character reference must
        // return as six characters and not as the letter A, and a %s must not act as a format.
        Dictionary saved;
        saved.setString(Dictionary::kFileFormat, "0.7");
        saved.setString("name", name);
        ASSERT_TRUE(saved.save(file));

        EXPECT_EQ(Dictionary(file).getString("name"), name);
        EXPECT_EQ(Dictionary(saved.print()), saved);
    }
}

TEST_F(DictionaryFiles, MayStartWithAByteOrderMarkAndUseAnyLineBreak) {
    // A raw CR LF and a lone CR both arrive as one LF, as XML prescribes, and the reference 233
    // becomes the two UTF-8 bytes of é.
    test::writeFile(file.getPath(), "\xEF\xBB\xBF<dict file-format='0.7'><text>a\r\nb\rc&#233;</text></dict>");
    EXPECT_EQ(Dictionary(file).getString("text"), "a\nb\ncé");
}

TEST_F(DictionaryFiles, ChangeNothingWhenMissingAndClearWhenMalformed) {
    // A dictionary made from a missing file is invalid: it finds nothing, takes no entries and
    // refuses to be saved.
    Dictionary missing(file);
    EXPECT_FALSE(missing.isValid());
    EXPECT_EQ(missing.getDictionary("a"), nullptr);
    EXPECT_EQ(missing.setInt("a", 1), nullptr);
    EXPECT_FALSE(missing.save(file));

    Dictionary dictionary;
    dictionary.setInt("a", 1);
    EXPECT_FALSE(dictionary.load(file));
    EXPECT_EQ(dictionary.getInt("a"), 1);

    // The root is not closed. This load also drops the entry that survived the missing file above.
    test::writeFile(file.getPath(), "<dict><b/>");
    EXPECT_FALSE(dictionary.load(file));
    EXPECT_EQ(dictionary, Dictionary());
}

TEST_F(DictionaryFiles, LogWhatIsWrongWithAText) {
    Dictionary dictionary;
    EXPECT_FALSE(dictionary.parse("<dict><a/></wrong>"));
    EXPECT_THAT(installation.readLog(), HasSubstr("__FUNCSIG__: Error reading end tag."));
    // Unlike a failed load, a failed parse keeps the elements read before the error.
    EXPECT_NE(dictionary.getChildByTag("a"), nullptr);
}

TEST_F(DictionaryFiles, AreCompatibleOnlyWhenThisProductWroteThem) {
    std::string message;
    Dictionary own;
    own.addInfo(Mission::getPluginInfo().getProductName(), "1.0");
    own.setString(Dictionary::kFileFormat, "0.7");
    EXPECT_TRUE(own.checkCompatible(message));

    EXPECT_FALSE(Dictionary("<dict><info creator='Other' version='1'/></dict>").checkCompatible(message));
    EXPECT_THAT(message,
                testing::StartsWith("These settings were created by Other and cannot be loaded.\n\n<dict><info"));

    const auto text = "<dict>" + std::string(500, 'x') + "</dict>";
    EXPECT_FALSE(Dictionary(text).checkCompatible(message));
    // The excerpt is 160 bytes: six for the opening tag and 154 times x.
    EXPECT_EQ(message,
              "These settings were created by an unknown plugin and cannot be loaded.\n\n" + text.substr(0, 160));

    // The excerpt ends before a character that its length would split, so that the box can show it as UTF-8.
    const auto accented = "<dict>" + std::string(153, 'x') + "\u00e9</dict>";
    // The opening tag and 153 times x fill 159 bytes, so the two bytes of é would lie on either
    // side of the limit of 160.
    EXPECT_FALSE(Dictionary(accented).checkCompatible(message));
    EXPECT_THAT(message, testing::EndsWith("\n\n" + accented.substr(0, 159)));
    // Bytes that are not valid UTF-8 would not survive the way to wide characters and back.
    EXPECT_EQ(toUtf8(toWide(message)), message);
}

struct LaterProduct : test::TestPluginInfo {
    Version getFileFormatVersion() const override { return Version("2.5"); }
};
using DictionaryOfALaterProduct = test::MissionTestOf<LaterProduct>;

TEST_F(DictionaryOfALaterProduct, NeedsAtLeastTheMajorVersionOfItsFormat) {
    const auto product = Mission::getPluginInfo().getProductName();
    Dictionary settings;
    settings.addInfo(product, "1.0");
    std::string message;

    EXPECT_FALSE(settings.checkCompatible(message));
    EXPECT_EQ(message, "These settings were created by an older version of " + product +
                           " and cannot be loaded.\n(Format is unspecified, this plugin requires 2.5 or newer.)");
    // Just the major number counts: 2.0 passes although the product's format is 2.5, while 1.9
    // does not.
    for (const auto& [format, isCompatible] : {std::pair{"1.9", false}, {"2.0", true}, {"3.0", true}}) {
        settings.setString(Dictionary::kFileFormat, format);
        EXPECT_EQ(settings.checkCompatible(message), isCompatible) << format;
    }
}

}  // namespace
}  // namespace velk
