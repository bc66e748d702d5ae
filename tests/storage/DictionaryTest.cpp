/*
 * Pins down how a Dictionary keeps typed entries in an XML element and finds them again. Setters
 * write one child element per entry, with the text in its value attribute, and getters look the
 * key up, by clone index if it is repeated, and convert the text. Documents in an old format are
 * read by other rules, which name the type in the tag and the key in an attribute. Views returned
 * by a dictionary share its document, while copies have their own.
 */
#include "storage/Dictionary.h"

#include <clocale>

#include <gtest/gtest.h>

namespace velk {
namespace {

using Write = Dictionary::Write;

// States a format after 0.5, because without one the entries would be read in the legacy form and
// not be found by their tags.
Dictionary withEntries(const std::string& entries) {
    return Dictionary("<dict file-format='0.7'>" + entries + "</dict>");
}

TEST(Dictionary, WritesEachTypeInItsStoredForm) {
    Dictionary dictionary;
    dictionary.addInfo("Maker", "1.0");
    dictionary.setFloat("a", 0.1f);
    dictionary.setDouble("a", 440.0, 1);
    dictionary.setLong("b", -3);
    dictionary.setBool("c", false);
    dictionary.addDictionary("d")->setString("e", "<&>");
    dictionary.setString("f", "");

    // Numbers have 16 decimals, so the float 0.1 shows its nearest binary value. Clone index 0 is
    // not written, and an empty text leaves an element without a value.
    EXPECT_EQ(dictionary.print(), R"(<dict><info creator="Maker" version="1.0" /><a value="0.1000000014901161" />)"
                                  R"(<a clone="1" value="440.0000000000000000" /><b value="-3" /><c value="false" />)"
                                  R"(<d><e value="&lt;&amp;&gt;" /></d><f /></dict>)");
}

TEST(Dictionary, ReplacesOnlyWhenAskedAndNeverWithAnEmptyText) {
    Dictionary dictionary;
    dictionary.setInt("key", 1);
    dictionary.setInt("key", 2, 0, Write::Replace);
    dictionary.setString("key", "", 0, Write::Replace);
    // Append adds a second element even though clone index 0 is taken, and gives it no clone
    // attribute.
    dictionary.setInt("key", 3, 0, Write::Append);

    EXPECT_EQ(dictionary.print(), R"(<dict><key value="2" /><key value="3" /></dict>)");
}

TEST(Dictionary, FindsARepeatedKeyByCloneIndexOrElseByPosition) {
    const auto dictionary = withEntries("<k clone='5' value='a'/><other/><k clone='2' value='b'/>");
    // A matching clone attribute wins: 2 and 5 find b and a. Otherwise the index is a position
    // among the k elements alone: 0 is a, and 1 is b, since the element between them does not
    // count. Nothing is at 3 or -1.
    const std::pair<int, std::optional<std::string>> cases[] = {{0, "a"}, {1, "b"}, {2, "b"},
                                                                {3, {}},  {5, "a"}, {-1, {}}};
    for (const auto& [clone, value] : cases) EXPECT_EQ(dictionary.find<std::string>("k", clone), value) << clone;
}

TEST(Dictionary, LooksForAValueInAttributeTextAndFirstChild) {
    const Dictionary dictionary(
        "<dict file-format='0.7' own='attribute'><own value='entry'/><empty value=''>text</empty>"
        "<text> two  blanks </text><nested><a value='inner'/></nested><hollow><a value=''/></hollow></dict>");
    EXPECT_EQ(dictionary.getString("own"), "attribute");
    // A value attribute that is present but empty still hides the element's text.
    EXPECT_EQ(dictionary.find<std::string>("empty"), "");
    EXPECT_EQ(dictionary.getString("text"), " two  blanks ");
    EXPECT_EQ(dictionary.getString("nested"), "inner");
    // A first child with an empty value does not count as a value, unlike the empty attribute of
    // the entry itself.
    EXPECT_FALSE(dictionary.hasValue("hollow"));

    std::string value;
    EXPECT_TRUE(dictionary.getStringValueAt("own", value, 0));
    EXPECT_EQ(value, "entry");
    // This getter reads the entry's own value and passes over both the root's attribute and the
    // first child.
    EXPECT_FALSE(dictionary.getStringValueAt("nested", value, 0));
}

TEST(Dictionary, LeavesTheOutputAloneUnlessTheTextConverts) {
    const auto dictionary =
        withEntries("<lenient value=' 42abc'/><one value='1'/><nan value='nan'/><huge value='1e99'/>");
    EXPECT_EQ(dictionary.getLong("lenient"), 42);

    float number = 7;
    EXPECT_FALSE(dictionary.getFloat("missing", number));
    // The result tells that the entry has a text, not that it converted: nan is refused and 1e99
    // exceeds a float, yet both return true and leave the 7 in place.
    EXPECT_TRUE(dictionary.getFloat("nan", number));
    EXPECT_TRUE(dictionary.getFloat("huge", number));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(dictionary.find<bool>("one"), std::nullopt);

    long plain = 7;
    EXPECT_TRUE(dictionary.getPlainLong("nan", plain));
    // Here a text that is no number does overwrite the output, with 0.
    EXPECT_EQ(plain, 0);
}

TEST(Dictionary, ReadsAndWritesNumbersTheSameInALocaleWithADecimalComma) {
    ASSERT_NE(std::setlocale(LC_ALL, "German"), nullptr);
    Dictionary dictionary;
    dictionary.setDouble("gain", 1234.5);
    const auto text = dictionary.getString("gain");
    const auto number = dictionary.getDouble("gain");
    // The locale belongs to the whole process, so both reads happen before it is put back, and the
    // checks come after.
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(text, "1234.5000000000000000");
    EXPECT_EQ(number, 1234.5);
}

TEST(Dictionary, ReadsListItemsWithTheirDisplayTexts) {
    const auto list =
        withEntries(R"(<v value='1' display='a'/><!-- - --><v value='2\\n\n' display='b'/><v value='3'/>)");
    std::string label;
    long number = 0;
    EXPECT_TRUE(list.getLongAt(label, number, 1));
    EXPECT_EQ(std::pair(label, number), std::pair(std::string("b"), 2L));

    label = "v";
    // The third item has no display text, which makes the result false, but its number is written
    // all the same.
    EXPECT_FALSE(list.getLongAt(label, number, 2));
    EXPECT_EQ(std::pair(label, number), std::pair(std::string("v"), 3L));

    std::string text;
    EXPECT_TRUE(list.getTextWithDisplay(label, text, 1));
    // The raw literal holds two backslashes with an n, which become a line break, and then one
    // backslash with an n, which stays as it is.
    EXPECT_EQ(label + text, "b2\n\\n");
}

TEST(Dictionary, WalksPathsWithTheCloneIndexAtEveryLevel) {
    const auto dictionary = withEntries("<a><b id='first'/></a><a clone='1'><b/><b clone='1' id='second'/></a>");
    EXPECT_EQ(dictionary.getDictionary("a/b")->getAttribute("id"), "first");
    // Index 1 picks the second a and then the second b within it; a backslash separates like a
    // slash.
    EXPECT_EQ(dictionary.getDictionary("a\\b", 1)->getAttribute("id"), "second");
    // The root has no b of its own: the empty name before the slash leads into the first a.
    EXPECT_EQ(dictionary.getDictionary("/b")->getAttribute("id"), "first");
    EXPECT_EQ(*dictionary.getDictionary(""), dictionary);
    EXPECT_EQ(dictionary.getDictionary("a/c/b"), nullptr);
}

TEST(Dictionary, CountsCommentsAsChildrenButDoesNotListThem) {
    const auto dictionary = withEntries("<list><!-- note --><a/><b/><a id='last'/></list>");
    // The comment is child 0, so b is at 2 and index 4 is past the end; getArrayItems leaves the
    // comment out and returns three.
    EXPECT_EQ(dictionary.getArraySize("list"), 4);
    EXPECT_EQ(dictionary.getArrayItem("list", 2)->getName(), "b");
    EXPECT_EQ(dictionary.getArrayItem("list", 4), nullptr);
    EXPECT_EQ(dictionary.getArrayItems("list").size(), 3U);

    const auto list = dictionary.getArray("list");
    EXPECT_EQ(list->countChildren("a"), 2);
    EXPECT_EQ(list->getChildAt(1, "a")->getAttribute("id"), "last");
}

TEST(Dictionary, ReadsOldFilesInTheLegacyForm) {
    const std::string entries = "<string name='title' value='Old'/><index name='count'>3</index>"
                                "<integer name='steps' value='5' mode='always'/>"
                                "<array name='list'><dict name='item'><float name='gain' value='0.5'/></dict></array>";
    // The legacy form ends with 0.5 exactly, and a missing format counts as legacy.
    const std::pair<std::string, bool> formats[] = {
        {"", true}, {"file-format='0.5'", true}, {"file-format='0.5.1'", false}, {"file-format='0.6'", false}};
    for (const auto& [format, isLegacy] : formats)
        EXPECT_EQ(Dictionary("<dict " + format + ">" + entries + "</dict>").getString("title"), isLegacy ? "Old" : "")
            << format;

    const Dictionary legacy("<dict>" + entries + "</dict>");
    std::string mode;
    EXPECT_TRUE(legacy.getIntegerAttribute("steps", "mode", mode));
    EXPECT_EQ(mode, "always");
    EXPECT_EQ(legacy.find<unsigned>("count"), 3U);
    // The type is part of the search in the legacy form: an index entry is found as unsigned and
    // not as int.
    EXPECT_EQ(legacy.find<int>("count"), std::nullopt);
    EXPECT_FALSE(legacy.hasValue("string"));

    // The copied item has no format of its own and so still reads in the legacy form, where
    // getDouble accepts a float entry.
    const Dictionary item(*legacy.getArrayChild("list", "item"));
    EXPECT_EQ(item.getName(), "item");
    EXPECT_EQ(item.getDouble("gain"), 0.5);
}

TEST(Dictionary, TreatsAnotherRootAsAnEntryEvenInACopy) {
    const Dictionary original("<name value='Dark'/>");
    Dictionary copy;
    copy = original;
    EXPECT_EQ(copy.getName(), "");
    EXPECT_EQ(copy.getString("name"), "Dark");
}

TEST(Dictionary, SharesItsDocumentWithViewsButNotWithCopies) {
    auto parent = std::make_unique<Dictionary>();
    const auto view = parent->addDictionary("child");
    // Copied before the view writes its key, so the copy's child must stay without it.
    const Dictionary copy(*parent);
    view->setInt("key", 1);
    EXPECT_EQ(parent->getDictionary("child")->getInt("key"), 1);
    EXPECT_FALSE(copy.getDictionary("child")->hasValue("key"));

    // The view outlives both the clearing and the destruction of its parent and keeps its element.
    parent->clear();
    parent.reset();
    EXPECT_EQ(view->getInt("key"), 1);
}

TEST(Dictionary, AppendsCopiesOfElementsAndDocuments) {
    Dictionary target;
    // A dict root, in capitals too, is not appended itself: a single child element comes over, and
    // the new name shows that the returned pointer is the appended element. A root with another
    // name is appended as it is.
    target.appendDocument(Dictionary("<!-- note --><DICT><first/><second/></DICT>"))->setName("renamed");
    target.appendDocument(Dictionary("<root/>"));
    EXPECT_EQ(target.appendDocument(Dictionary()), nullptr);
    // Copying into itself takes the contents as they were before, so the nested dict does not
    // contain itself.
    EXPECT_TRUE(target.copyTo(target));

    EXPECT_EQ(target.print(), "<dict><renamed /><root /><dict><renamed /><root /></dict></dict>");
}

}  // namespace
}  // namespace velk
