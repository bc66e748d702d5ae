/*
 * Covers the parameters whose state is text or a list: custom text, plain text, sorted words and
 * key ranges. The tests write through the setters or from stored values, then compare the stored
 * form or the messages a listener received. What they pin down is which writes are announced, how
 * long message data stays valid and how unusual input is tidied.
 */
#include "params/ParameterCustom.h"
#include "params/ParameterKeyranges.h"
#include "params/ParameterText.h"
#include "params/ParameterTree.h"

#include <gtest/gtest.h>

namespace velk::test {
namespace {

std::string storedText(const Parameter& parameter) {
    Dictionary values;
    parameter.write(values);
    return values.getString(parameter.getName());
}

TEST(TextParameters, ACustomOneAnnouncesChangesAndAPlainOneEveryWrite) {
    ParameterCustom custom(nullptr);
    ParameterText text(nullptr, "P", "");
    const ChangeLog customLog(custom);
    const ChangeLog textLog(text);
    for (const bool isNew : {true, false}) {
        EXPECT_EQ(custom.setString("same", Source::Editor), isNew);
        text.setString("same", Source::Editor);
    }
    EXPECT_EQ(customLog.greetings.size(), 1u);
    EXPECT_EQ(customLog.changes.size(), 1u);
    EXPECT_EQ(textLog.greetings.size(), 0u);
    EXPECT_EQ(textLog.changes.size(), 2u);
}

TEST(TextParameters, AMessageCarriesTheTextEvenIfTheListenerChangesIt) {
    struct Meddler : Radio {
        bool receive(const Message& message) override {
            // Plain text announces every write, so the nested `setText` below calls this method
            // again. Returning here ends that recursion and keeps the nested text out of `heard`.
            if (message.as<ParameterMessage>()->source == Source::Internal) return true;
            static_cast<Parameter*>(message.sender)->setText(std::string(100, 'x'), Source::Internal);
            // Read only after the parameter's text was replaced by a much longer one. A message
            // that pointed into the parameter's own buffer would no longer show "first" here.
            heard = message.data.asPointer<const char>();
            return true;
        }
        std::string heard;
    } meddler;
    ParameterText text(nullptr, "P", "");
    meddler.tuneIn(&text);
    // The view is not terminated after "first", yet listeners read a C string, so the text has to
    // be copied and terminated on the way.
    text.setText(std::string_view("first and more").substr(0, 5), Source::Editor);
    EXPECT_EQ(meddler.heard, "first");
}

TEST(TextParameters, AnEmptyTextIsRestoredToo) {
    for (const std::string className : {"ParameterCustom", "ParameterText"}) {
        ParameterTree tree("<P class='" + className + "' value='defined'/>");
        EXPECT_EQ(tree.get().getText(), "defined");
        for (const std::string text : {"two words", ""}) {
            tree.setString({"P"}, text, Source::Editor);
            Dictionary values;
            tree.writeValues(values, Scope::Plugin);
            // A different text in between proves that reading restores the empty one, instead of
            // taking it for a missing entry or falling back to 'defined'.
            tree.setString({"P"}, "other", Source::Editor);
            tree.readValues(values, Scope::Plugin);
            EXPECT_EQ(tree.get().getText(), text) << className;
        }
    }
}

TEST(ParameterArray, KeepsItsWordsSortedAndReportsTheLastIndex) {
    ParameterTree tree("<P class='ParameterArray' type='custom' value='y||b c|'/>");
    auto& list = tree.get<ParameterArray<std::string>>();
    const ChangeLog log(list);
    EXPECT_EQ(log.greetings.at(0).data.asInt(), 3);
    // The list is now "", "b", "b", "y". The new word goes behind its equal at index 2, and the
    // last index is 3. The empty word keeps index 0 but is left out of the stored text.
    EXPECT_EQ(list.addItem("b", Source::Editor), 2u);
    EXPECT_EQ(log.changes.at(0).data.asInt(), 3);
    EXPECT_EQ(list.getItem(0), "");
    EXPECT_EQ(storedText(list), "b|b|y");

    // Index 4 is past the end and removes nothing.
    list.removeItem(4);
    list.removeItem(1);
    EXPECT_EQ(storedText(list), "b|y");
}

TEST(ParameterArray, RestoringReplacesTheListInsteadOfGrowingIt) {
    ParameterTree tree("<P class='ParameterArray' type='custom' value='z'/>");
    // Reading twice would show "a|b|a|b" if the old items were kept.
    for (int i = 0; i < 2; ++i) tree.readValues(makeValues("<P value='a|b'/>"), Scope::Plugin);
    EXPECT_EQ(storedText(tree.get()), "a|b");
}

TEST(ParameterKeyranges, TheRangeThatIsSetGivesWay) {
    const struct {
        unsigned index;
        Range<short> range;
        // The ranges start as 0:10 and 20:30. Setting the first to 5:25 cuts it to 5:19, and
        // setting the second to 5:40 makes it start at 11. 22:25 lies inside its neighbour and
        // stays whole, while 25:30 reaches the neighbour's end and shrinks to 30:30. 40:50 moves
        // behind 20:30, and index 2 does not exist, so nothing changes.
        std::string result;
    } cases[] = {{0, {5, 25}, "5:19|20:30"},   {1, {5, 40}, "0:10|11:40"},   {0, {22, 25}, "20:30|22:25"},
                 {0, {25, 30}, "20:30|30:30"}, {0, {40, 50}, "20:30|40:50"}, {2, {5, 25}, "0:10|20:30"}};
    for (const auto& [index, range, result] : cases) {
        ParameterKeyranges keys(nullptr, "P");
        // A dash is read like a colon, "junk" is skipped and the rest is sorted.
        keys.readValue(*makeValues("<P value='20-30|junk|0:10'/>").getDictionary("P"));
        keys.setItem(index, range, Source::Editor);
        EXPECT_EQ(storedText(keys), result);
    }
}

}  // namespace
}  // namespace velk::test
