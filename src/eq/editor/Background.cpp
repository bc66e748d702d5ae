/*
 * Turns context menu entries into parameter changes. Building the menu gives each entry a command
 * number; when one is picked, the number comes back in a message and is decoded with the same
 * tables, so nothing has to be remembered in between. Entries for evenly spaced values are
 * described by Choices and share one function for building and one for applying, while the
 * remaining entries have fixed numbers of their own.
 */
#include "eq/editor/Background.h"

#include "core/Rounding.h"
#include "eq/ChannelMode.h"
#include "eq/Keys.h"
#include "gui/PopupMenu.h"
#include "params/Settings.h"

#include <array>
#include <span>

namespace ZVK {

using namespace velk;

namespace {

// These share one number space with the Choices below, where a submenu takes its own number and
// one more per label: the modes hold 5 to 8, boosts 11 to 16, cuts 17 to 22, the spectrum 23 to 25
// and the hold times 26 to 30. An added label must not run into a number in use, since a pick is
// told apart by its number alone.
constexpr int kCopyFirstToSecond = 0;
constexpr int kCopySecondToFirst = 1;
constexpr int kDisplayBothChannels = 9;
constexpr int kInvertDynamicCuts = 10;
constexpr std::uint64_t kDroppedFiles = 1;

/// A submenu whose entries stand for evenly spaced values of one parameter. Their commands follow its own.
struct Choices {
    enum class Order { Rising, Falling };

    std::string_view title;
    int command;
    std::string_view parameter;
    std::span<const std::string_view> labels;  ///< From the lowest value up.
    Order order = Order::Rising;

    // Needs at least two labels: with one this is 0, and choose() divides by it.
    [[nodiscard]] int getLast() const { return static_cast<int>(labels.size()) - 1; }
};

using namespace std::string_view_literals;
constexpr std::array kModeLabels{"Stereo"sv, "Left/Right"sv, "Mid/Side"sv};
constexpr std::array kCharacterLabels{"Surgical"sv, "Precise"sv, "Musical"sv, "Gentle"sv, "Soft"sv};
constexpr std::array kSpectrumLabels{"Bars"sv, "Lines"sv};
constexpr std::array kHoldLabels{"1 sec"sv, "2 secs"sv, "5 secs"sv, "Infinite"sv};

constexpr Choices kChannelModes{"Channel Mode", 5, Key::ChannelMode, kModeLabels};
constexpr Choices kBoosts{"Boost character", 11, Key::BoostCharacter, kCharacterLabels, Choices::Order::Falling};
constexpr Choices kCuts{"Cut character", 17, Key::CutCharacter, kCharacterLabels, Choices::Order::Falling};
constexpr Choices kSpectrumStyles{"Spectrum display", 23, Key::SpectrumDisplayMode, kSpectrumLabels};
constexpr Choices kHoldTimes{"Overload indicator", 26, Key::LEDOverTime, kHoldLabels};

/// Null when the parameter does not exist.
PopupMenu* addChoices(PopupMenu& menu, Control& owner, const Choices& choices) {
    const Parameter* parameter = owner.getSettings()->findParameter(choices.parameter);
    PopupMenu* submenu = parameter ? menu.addSubmenu({&owner, choices.command, std::string(choices.title)}) : nullptr;
    if (!submenu) return nullptr;

    const int last = choices.getLast();
    // Maps the normalised value onto the label indexes: with five labels, 0.5 marks index 2,
    // "Musical".
    const int current = roundToInt(parameter->getNormalized() * static_cast<float>(last));
    for (int row = 0; row <= last; ++row) {
        // Falling shows the highest value first, but the command still follows the index, not the
        // row: "Soft", index 4, heads the boosts with command 16.
        const int index = choices.order == Choices::Order::Rising ? row : last - row;
        submenu->addItem(
            {&owner, choices.command + 1 + index, std::string(choices.labels[index]), checkedIf(index == current)});
    }
    return submenu;
}

/// Does nothing unless the command is one of these choices.
void choose(Settings& settings, const Choices& choices, int command) {
    // Undoes the numbering of the menu: 16 among the boosts gives index 4, stored as 4 / 4 = 1.
    // The submenu's own number gives -1 and is ignored.
    const int index = command - choices.command - 1;
    if (index < 0 || index > choices.getLast()) return;
    if (Parameter* parameter = settings.findParameter(choices.parameter))
        parameter->setNormalized(static_cast<float>(index) / static_cast<float>(choices.getLast()), Source::Editor);
}

}  // namespace

Background::Background(velk::Editor* editor) : ControlBackground(editor) {
    setFlags(ControlFlag::AcceptsDrops);
    setDropTypes(kDroppedFiles);
}

std::unique_ptr<Control> Background::clone() const {
    return std::make_unique<Background>(*this);
}

void Background::buildContextMenu(PopupMenu& menu, Point point) {
    ControlBackground::buildContextMenu(menu, point);
    // Without a second output section there is no other channel to copy to or to choose a mode
    // for.
    if (getSettings()->findSection(Key::Outputs, 1)) addChannelEntries(menu);
    addChoices(menu, *this, kBoosts);
    addChoices(menu, *this, kCuts);
    menu.addItem(
        {this, kInvertDynamicCuts, "Invert dynamic cuts", checkedIf(getSettings()->getBool(Key::DynamicEQInvertCuts))});
    menu.addSeparator();
    addChoices(menu, *this, kSpectrumStyles);
    addChoices(menu, *this, kHoldTimes);
}

void Background::addChannelEntries(PopupMenu& menu) {
    PopupMenu* modes = addChoices(menu, *this, kChannelModes);
    menu.addSeparator();
    const auto mode = static_cast<ChannelMode>(getSettings()->getLong(Key::ChannelMode));
    // Also leaves when the submenu could not be made, as the next entry goes into it.
    if (!modes || mode == ChannelMode::Stereo) return;

    modes->addSeparator();
    modes->addItem({this, kDisplayBothChannels, "Display both channels",
                    checkedIf(getSettings()->getBool(Key::DisplayAllChannels))});
    const bool midSide = mode == ChannelMode::MidSide;
    menu.addItem({this, kCopyFirstToSecond, midSide ? "Copy M to S" : "Copy L to R"});
    menu.addItem({this, kCopySecondToFirst, midSide ? "Copy S to M" : "Copy R to L"});
    menu.addSeparator();
}

bool Background::receive(const Message& message) {
    // A handled command still goes on to the base class, whose result is what the caller gets.
    if (message.is(ControlCode::MenuCommand)) onCommand(message.data.asInt());
    return ControlBackground::receive(message);
}

void Background::onCommand(int command) {
    Settings& settings = *getSettings();
    switch (command) {
    case kCopyFirstToSecond: return copyChannel(0, 1);
    case kCopySecondToFirst: return copyChannel(1, 0);
    case kInvertDynamicCuts: return toggleInvertedCuts();
    case kDisplayBothChannels:
        return settings.setBool(Key::DisplayAllChannels, !settings.getBool(Key::DisplayAllChannels), Source::Editor);
    default:
        // The number ranges do not overlap, so at most one of these calls changes a parameter.
        for (const Choices& choices : {kChannelModes, kBoosts, kCuts, kSpectrumStyles, kHoldTimes})
            choose(settings, choices, command);
    }
}

void Background::copyChannel(int from, int to) {
    const Settings* source = getSettings()->findSection(Key::Outputs, from);
    Settings* destination = getSettings()->findSection(Key::Outputs, to);
    if (source && destination) destination->copyValues(*source);
}

void Background::toggleInvertedCuts() {
    // Read once before the loop, so that the outputs end up alike even if they differed before.
    const bool inverted = !getSettings()->getBool(Key::DynamicEQInvertCuts);
    // Output sections are counted from 0, and the first one not found ends the loop.
    for (int channel = 0; Settings* output = getSettings()->findSection(Key::Outputs, channel); ++channel)
        output->setBool(Key::DynamicEQInvertCuts, inverted, Source::Internal);
}

}  // namespace ZVK
