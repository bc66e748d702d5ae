/*
 * Builds parameters from short XML definitions and checks what the keys, or their absence, make of
 * them: flags, scope, realm, labels and values. Bad definitions are checked by the message and
 * location of the error they raise. The later tests clone a section to see how display names are
 * numbered and shortened to a budget of characters, and copy parameters through the manager
 * without a tree.
 */
#include "params/ParameterKeyranges.h"
#include "params/ParameterManager.h"
#include "params/ParameterTree.h"
#include "params/ParameterValue.h"
#include "storage/File.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velk::test {
namespace {

// Locations are compared as whole strings, so the calling convention and the spacing count as much
// as the function's name.
constexpr auto kReadLocation = "void __thiscall velk::Parameter::read(const class velk::Dictionary &)";
constexpr auto kCreateLocation = "class velk::Parameter *__thiscall "
                                 "velk::ParameterManager::createFromDictionary(const class velk::Dictionary &) const";
constexpr auto kCopyLocation =
    "class velk::Parameter *__thiscall velk::ParameterManager::createCopy(const class velk::Parameter *) const";

/// An error of that message, raised at that location.
testing::Matcher<const Error&> isError(const std::string& message, const std::string& location) {
    return testing::AllOf(testing::Property(&Error::getMessage, message),
                          testing::Property(&Error::getLocation, location));
}

TEST(ParameterDefinition, WithoutCommonKeysIsExportedAndOfPluginScope) {
    ParameterTree tree("<P class='ParameterValue' type='float' name='Label' scope='none'/>");
    const auto& parameter = tree.get<ParameterValue<float>>();
    EXPECT_TRUE(parameter.testFlags(ParameterFlag::Export));
    EXPECT_FALSE(parameter.testFlags({ParameterFlag::Automatable, ParameterFlag::Persistent, ParameterFlag::Meta}));
    // The scope 'none' reads as plug-in scope rather than as an unknown one, which would throw.
    EXPECT_EQ(parameter.getScope(), Scope::Plugin);
    EXPECT_EQ(parameter.getRealm(), Realm::Program);
    EXPECT_EQ(parameter.getShortLabel(), "Label");
    EXPECT_EQ(parameter.getValue(), 0.5f);
}

TEST(ParameterDefinition, KeysMayBeAttributesOrEntries) {
    // The scope is given both ways, and the attribute wins: the parameter ends up in the zone
    // scope, not the module scope.
    ParameterTree tree(R"(
        <P class='ParameterValue' type='bool' automatable='true' export='false' scope='zone'>
            <scope value='module'/><realm value='host'/><meta value='true'/><version value='1.5'/>
        </P>)");
    const Parameter& parameter = tree.get();
    EXPECT_TRUE(parameter.testFlags(ParameterFlag::Automatable) && parameter.testFlags(ParameterFlag::Meta));
    EXPECT_FALSE(parameter.testFlags(ParameterFlag::Export));
    EXPECT_EQ(parameter.getScope(), Scope::Zone);
    EXPECT_EQ(parameter.getRealm(), Realm::Host);
    EXPECT_EQ(parameter.getVersion(), 1.5f);
}

TEST(ParameterDefinition, AnUnknownClassIsSkippedButAnUnknownTypeOrScopeThrows) {
    // Class names are case-sensitive. The first element misses by its capitals and the second has
    // no class, so neither becomes a parameter.
    EXPECT_EQ(ParameterTree("<P class='parametervalue' type='float'/><Q/>").countParameters(), 0);

    const struct {
        std::string keys, message, location;
    } cases[] = {
        {"class='ParameterValue' type='double'", "Unknown parameter type ParameterValue<double>", kCreateLocation},
        {"class='ParameterValue'", "Unknown parameter type ParameterValue<>", kCreateLocation},
        {"class='ParameterEnum' type='bool'", "Unknown parameter type ParameterEnum<bool>", kCreateLocation},
        {"class='ParameterArray' type='float'", "Unknown parameter type ParameterArray<float>", kCreateLocation},
        {"class='ParameterText' scope='Module'", "unknown scope!", kReadLocation}};
    // An unknown or missing type fails while the parameter is created, and a missing one leaves
    // the brackets empty. A scope fails later, when the parameter reads its keys, and there too
    // capitals matter: 'Module' is not 'module'.
    for (const auto& [keys, message, location] : cases) {
        const std::string element = "<P " + keys + "/>";
        EXPECT_THAT([&] { ParameterTree{element}; }, testing::Throws<Error>(isError(message, location)));
    }
}

TEST(ParameterDefinition, AMissingFileIsAnImportError) {
    Settings tree;
    // The folder is missing too, so the load cannot succeed. It returns its error instead of
    // throwing it.
    const File missing("no such folder/Settings.xml");
    const Error error = tree.load(missing);
    EXPECT_EQ(error.getCode(), "EIFL");
    EXPECT_THAT(error, isError("Failed to import file " + missing.getPath(),
                               "class velk::Error __thiscall velk::Settings::load(class velk::File &)"));
}

TEST(ParameterDefinition, TheDisplayNameIsTheLongestAliasThatFits) {
    ParameterTree tree(R"(
        <section name='Band'>
            <P class='ParameterValue' type='float' name='Frequency' scope='module'>
                <info alias='No'><alias value='Fq'/><alias value='Freq'/><alias value='Frq'/><alias value='Fqcy'/></info>
            </P>
            <Q class='ParameterValue' type='float' name='Frequency' scope='module'/>
        </section>)");
    // Aliases come longest first. Of the two with four letters, only the earlier, Freq, is kept.
    EXPECT_THAT(tree.get().getAliases(), testing::ElementsAre("Freq", "Frq", "Fq"));
    EXPECT_EQ(tree.get().getDisplayName(8), "Freq");

    // Six clones and the original make seven sections. Indexes count from 0 and the displayed
    // numbers from 1, so index 2 shows 3.
    tree.cloneSection("Band", 6);
    const std::pair<std::size_t, std::string> cases[] = {
        {256, "Freq (3)"}, {8, "Freq 3"}, {5, "Frq 3"}, {3, "F 3"}, {1, " 3"}};
    // The number is kept and the name gives way. A budget of 5 takes Frq with its number, and 3
    // leaves room for one letter. At 1 the space and the number remain, although they take two
    // characters. The brackets go at 8 already, although "Freq (3)" has just eight characters.
    for (const auto& [budget, name] : cases) EXPECT_EQ(tree.get("P", 2).getDisplayName(budget), name);
    // Without an alias the name itself is cut: six letters, a space and the digit fill the budget
    // of 8.
    EXPECT_EQ(tree.get("Q", 2).getDisplayName(8), "Freque 3");
    EXPECT_EQ(tree.findParameterByDisplayName("Frequency (7)", 256), &tree.get("Q", 6));
}

TEST(ParameterManager, CopiesKeepTheirClassAndContent) {
    const ParameterManager manager(nullptr);
    ParameterKeyranges keys(nullptr, "P");
    keys.addItem({36, 47}, Source::Editor);
    const auto copy = manager.createCopy(keys);
    // The cast to a reference throws if the copy has lost its class, so the test fails then as
    // well as on a different range.
    EXPECT_EQ(dynamic_cast<ParameterKeyranges&>(*copy).getItem(0), keys.getItem(0));

    // A bare array of ranges is no class that the manager can create, so it throws rather than
    // return a copy of another class.
    EXPECT_THAT([&] { (void)manager.createCopy(ParameterArray<Range<short>>(nullptr)); },
                testing::Throws<ErrorNoSuchParameterType>(isError("Unknown parameter type unknown<>", kCopyLocation)));
}

}  // namespace
}  // namespace velk::test
