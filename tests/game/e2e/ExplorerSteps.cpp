#include "ExplorerSteps.h"

#include "GameDriver.h"

#include "framework/core/Strings.h"
#include "game/frontend/CMainMenu.h"
#include "game/story/LevelNames.h"
#include "game/story/StoryRedirects.h"
#include "platform/window/VirtualKeys.h"

#include <algorithm>

namespace VornTest
{

namespace
{

// Updates the game may take to answer an item offered.
constexpr int kAnswerUpdates = 300;
// Updates the game may take to answer Escape, and to change its level.
constexpr int kEscapeUpdates = 100;
constexpr int kLevelUpdates = 3000;

std::string FoldedLevel(const std::string& path)
{
    return Vorn::LowerCaseCp1251(path);
}

bool Holds(const GameProbe& probe, const std::string& item)
{
    const std::vector<std::string> inventory = probe.Inventory();
    return std::find(inventory.begin(), inventory.end(), item) != inventory.end();
}

// Whether the story takes the item from the player as the game arrives at the level (the farmer
// takes his pills as his cabinet is entered).
bool TakenOnArrival(const std::string& item, const std::string& level)
{
    const std::vector<Vorn::StoryRedirects::Handover> handovers = Vorn::StoryRedirects::Handovers();
    return std::any_of(handovers.begin(), handovers.end(),
                       [&](const Vorn::StoryRedirects::Handover& handover) {
                           return handover.item == item &&
                                  FoldedLevel(handover.target) == FoldedLevel(level);
                       });
}

// <step do="offer_item" item="name" at="x y"/>: the item is used at that point of the location
// (use_item) where nothing declares a use for it. The game hands it back to the bar, or it opens
// a dialog (a close-up takes what is used on it) or goes on to another level; the item is never
// lost but to a dialog or to the one who takes it on the level gone to.
std::string OfferItem(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    const std::string item = step.AttributeValue("item");
    const std::string level = probe.LevelPath();
    const std::vector<int> dialogs = probe.OpenDialogIds();
    if (std::string failure = Scenario::Steps().at("use_item")(s, step); !failure.empty())
        return failure;
    bool opened = false; // a dialog opened (and may have closed again)
    const auto answered = [&]
    {
        opened = opened || probe.OpenDialogIds() != dialogs;
        return opened || probe.LevelPath() != level ||
               (probe.Location().heldItem.empty() && Holds(probe, item));
    };
    const std::string where = " offered at " + step.AttributeValue("at") + " on " + level;
    if (!driver.UpdateUntil(answered, kAnswerUpdates))
        return item + where + " is neither handed back nor taken by anything";
    if (!opened && !Holds(probe, item) && !TakenOnArrival(item, probe.LevelPath()))
        return item + where + " is lost: the inventory no longer holds it";
    return "";
}

std::string RunSpec(Scenario& s, const std::vector<std::pair<std::string, std::string>>& spec)
{
    Vorn::XmlNode step("step");
    for (const auto& [name, value] : spec)
        step.AddAttribute(name, value);
    return s.RunStep(step);
}

// <step do="escape"/>: Escape is pressed. The board, when it has the keyboard focus, leaves for
// the main menu, whose Play brings its level back; a dialog that has the focus takes no key, and
// the game stays as it was (the dialog open).
std::string Escape(Scenario& s, const Vorn::XmlNode&)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    const std::string level = FoldedLevel(probe.LevelPath());
    const std::vector<int> dialogs = probe.OpenDialogIds();
    const std::string menu = FoldedLevel(Vorn::LevelNames::kMainMenu);
    driver.PressKey(Vorn::Platform::VKey::Escape);
    if (!driver.UpdateUntil([&] { return FoldedLevel(probe.LevelPath()) == menu; }, kEscapeUpdates))
    {
        if (FoldedLevel(probe.LevelPath()) != level || probe.OpenDialogIds() != dialogs)
            return "Escape on " + level + " neither leaves for the main menu nor keeps the game";
        return "";
    }
    if (std::string failure =
            RunSpec(s, {{"do", "click_button"}, {"id", std::to_string(Vorn::CMainMenu::kPlayId)}});
        !failure.empty())
        return "the main menu after Escape: " + failure;
    return RunSpec(
        s, {{"do", "wait_level"}, {"level", level}, {"updates", std::to_string(kLevelUpdates)}});
}

} // namespace

void ExplorerSteps::AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({{"offer_item", OfferItem}, {"escape", Escape}});
}

} // namespace VornTest
