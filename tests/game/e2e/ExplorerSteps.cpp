#include "ExplorerSteps.h"

#include "GameDriver.h"

#include <algorithm>

namespace VornTest
{

namespace
{

// Updates the game may take to answer an item offered.
constexpr int kAnswerUpdates = 300;

bool Holds(const GameProbe& probe, const std::string& item)
{
    const std::vector<std::string> inventory = probe.Inventory();
    return std::find(inventory.begin(), inventory.end(), item) != inventory.end();
}

// <step do="offer_item" item="name" at="x y"/>: the item is used at that point of the location
// (use_item) where nothing declares a use for it. The game hands it back to the bar, or it opens
// a dialog (a close-up takes what is used on it) or goes on to another level; the item is never
// lost but to a dialog.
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
    if (!opened && !Holds(probe, item))
        return item + where + " is lost: the inventory no longer holds it";
    return "";
}

} // namespace

void ExplorerSteps::AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({{"offer_item", OfferItem}});
}

} // namespace VornTest
