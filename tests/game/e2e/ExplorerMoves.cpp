#include "ExplorerMoves.h"

#include "framework/core/Strings.h"
#include "game/boards/location/CXoBoard.h"
#include "game/frontend/CMainMenu.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/story/LevelNames.h"
#include "game/story/UserProfile.h"
#include "platform/window/VirtualKeys.h"

#include <algorithm>

namespace VornTest
{

namespace
{

constexpr int kWaitUpdates = 3000;
// Updates a zone's click may take to open its dialog, and the dialog to zoom open.
constexpr int kOpenUpdates = 100;
constexpr int kZoomUpdates = 60;
// Off the bottom-right corner of the screen, where the hint button (or its corner) sits.
constexpr int kCornerInset = 4;
// A hint just given (the start help's) recharges the button for 45 s of updates: the press
// waits for it.
constexpr int kHintRechargeUpdates = 6000;
// A held item keeps the bar up from there down, and the notes' book lies in the bottom-left
// corner: a click there is no click on the location.
constexpr int kBarTop = 642;
constexpr int kBookSize = 200;

bool UnderTheHud(int x, int y)
{
    return y >= kBarTop || (x < kBookSize && y >= Vorn::gScreenHeight - kBookSize);
}

std::string Folded(const std::string& path)
{
    return Vorn::LowerCaseCp1251(path);
}

std::string PointText(int x, int y)
{
    return std::to_string(x) + " " + std::to_string(y);
}

// The close-up's id as use_item takes it.
std::string CloseUpOf(int dialog)
{
    return dialog == Vorn::CDialog::kIncreaseDialog ? "1" : std::to_string(dialog);
}

std::vector<ExplorerMove::StepSpec> OpenDialog(const std::string& zone, int dialog)
{
    return {{{"do", "click_zone"}, {"name", zone}},
            {{"do", "expect_dialog"},
             {"id", std::to_string(dialog)},
             {"updates", std::to_string(kOpenUpdates)}},
            // The item bar takes clicks once the dialog has opened.
            {{"do", "updates"}, {"count", std::to_string(kZoomUpdates)}}};
}

bool Unfound(const GameProbe::LocationView& location)
{
    return std::any_of(location.findList.begin(), location.findList.end(),
                       [](const GameProbe::FindLine& line)
                       {
                           return std::any_of(line.targets.begin(), line.targets.end(),
                                              [](const auto& target) { return !target.second; });
                       });
}

// The skunk in the dust hole guards its list: the hint is turned down until it is driven off.
bool SkunkGuardsTheList(const GameProbe& probe)
{
    const Vorn::UserProfile* profile = probe.ActiveProfile();
    return Folded(probe.LevelPath()) == Folded(Vorn::CXoBoard::kDustHoleLevel) && profile &&
           profile->GetFlag("skunk") == Vorn::UserProfile::kNoFlag;
}

} // namespace

ExplorerMoves::ExplorerMoves(const std::vector<const Vorn::XmlNode*>& walkthrough)
{
    for (const Vorn::XmlNode* step : walkthrough)
        if (step->AttributeValue("do") == "use_item" && step->FindAttribute("closeup"))
        {
            const std::string at = step->AttributeValue("at");
            slots[step->AttributeValue("closeup")].insert(at);
            itemPoints.emplace(step->AttributeValue("item"), at);
        }
}

std::vector<ExplorerMove::StepSpec> ExplorerMoves::MenuAndPlay(const std::string& level)
{
    return {{{"do", "key"}, {"vk", std::to_string(Vorn::Platform::VKey::Escape)}},
            {{"do", "wait_level"},
             {"level", Vorn::LevelNames::kMainMenu},
             {"updates", std::to_string(kWaitUpdates)}},
            {{"do", "click_button"}, {"id", std::to_string(Vorn::CMainMenu::kPlayId)}},
            {{"do", "wait_level"}, {"level", level}, {"updates", std::to_string(kWaitUpdates)}}};
}

std::vector<ExplorerMove> ExplorerMoves::OnLocation(const GameProbe& probe,
                                                    const std::vector<std::string>& items)
{
    std::vector<ExplorerMove> moves;
    const std::string level = Folded(probe.LevelPath());
    const GameProbe::LocationView location = probe.Location();
    // The button shows only with the detector, while something is left to find; with nothing
    // to find its corner answers a click.
    const bool button = probe.FindButton(-1, Vorn::CXoBoard::kHintButton) != nullptr;
    if (button && First("hint " + level))
        moves.push_back(
            {"the hint",
             {SkunkGuardsTheList(probe)
                  ? ExplorerMove::StepSpec{{"do", "hint_refused"}}
                  : ExplorerMove::StepSpec{{"do", "hint"},
                                           {"updates", std::to_string(kHintRechargeUpdates)}}},
             "",
             false,
             true,
             true});
    else if (!Unfound(location) && First("hint corner " + level))
        moves.push_back({"the hint corner with nothing to find",
                         {{{"do", "click"},
                           {"at", PointText(Vorn::gScreenWidth - kCornerInset,
                                            Vorn::gScreenHeight - kCornerInset)}}},
                         "",
                         false,
                         true,
                         true});
    if (First("menu " + level))
        moves.push_back({"the main menu and Play", MenuAndPlay(level), "", false, true, true});
    // The bar shows either the find list, whose objects are found, or the items, which are held.
    if (location.inventoryMode)
        OfferItems(probe, items, moves);
    else
        FindInFlight(probe, moves);
    return moves;
}

void ExplorerMoves::OfferItems(const GameProbe& probe, const std::vector<std::string>& items,
                               std::vector<ExplorerMove>& moves)
{
    const std::string level = Folded(probe.LevelPath());
    struct Place
    {
        std::string label;
        int x = 0, y = 0;
    };
    std::vector<Place> places;
    const std::vector<GameProbe::Zone> zones = probe.Zones();
    // A zone that takes an item answers it there: the story's moves try those.
    const auto takesItems = [&](const Place& place)
    {
        return std::any_of(zones.begin(), zones.end(),
                           [&](const GameProbe::Zone& zone)
                           {
                               return zone.enabled && !zone.wants.empty() && place.x >= zone.x &&
                                      place.x < zone.x + zone.width && place.y >= zone.y &&
                                      place.y < zone.y + zone.height;
                           });
    };
    for (const GameProbe::Zone& zone : zones)
        if (zone.enabled && zone.wants.empty())
            places.push_back(
                {(zone.target.empty() ? "on the zone " : "through the way ") + zone.name,
                 zone.x + zone.width / 2, zone.y + zone.height / 2});
    for (const GameProbe::BoardObject& object : probe.BoardObjects())
        if (object.visible && !object.name.empty())
            places.push_back({"on the object " + object.name, object.HitX(), object.HitY()});
    for (const std::string& item : items)
    {
        std::set<std::pair<int, int>> points; // places over one point take the same click
        for (const Place& place : places)
            if (!takesItems(place) && !UnderTheHud(place.x, place.y) &&
                points.insert({place.x, place.y}).second &&
                First("offer " + item + " " + level + " " + place.label))
                moves.push_back(
                    {"offer " + item + " " + place.label,
                     {{{"do", "offer_item"}, {"item", item}, {"at", PointText(place.x, place.y)}}},
                     "",
                     false,
                     true});
    }
}

void ExplorerMoves::FindInFlight(const GameProbe& probe, std::vector<ExplorerMove>& moves)
{
    // Two objects lying free (in no container) and still to find: the second is clicked while the
    // first flies to its line.
    std::vector<std::string> free;
    for (const GameProbe::FindLine& line : probe.Location().findList)
        for (const auto& [name, clicked] : line.targets)
            if (const GameProbe::BoardObject* object = probe.FindObject(name);
                !clicked && object && object->visible && probe.ContainerOf(name).empty())
                free.push_back(name);
    if (free.size() < 2 || !First("find in flight " + Folded(probe.LevelPath())))
        return;
    moves.push_back(
        {"find " + free[1] + " while " + free[0] + " flies",
         {{{"do", "collect"}, {"object", free[0]}}, {{"do", "collect"}, {"object", free[1]}}},
         "",
         false,
         true});
}

std::vector<ExplorerMove> ExplorerMoves::InDialog(const std::string& level, const std::string& zone,
                                                  int dialog, const std::vector<std::string>& items)
{
    std::vector<ExplorerMove> moves;
    const std::string closeUp = CloseUpOf(dialog);
    std::set<std::string> points = slots[closeUp];
    points.insert(""); // its middle
    for (const std::string& item : items)
        for (const std::string& at : points)
        {
            // The story's moves try the item where the walkthrough uses it, or in the middle.
            const auto own = itemPoints.find(item);
            if (at == (own == itemPoints.end() ? "" : own->second) ||
                !First("dialog " + item + " " + level + " " + zone + " " + at))
                continue;
            ExplorerMove move{"use " + item + " in the dialog of " + zone +
                                  (at.empty() ? "" : " at " + at),
                              OpenDialog(zone, dialog), "", false, true};
            ExplorerMove::StepSpec use = {{"do", "use_item"}, {"item", item}, {"closeup", closeUp}};
            if (!at.empty())
                use.push_back({"at", at});
            move.steps.push_back(use);
            moves.push_back(std::move(move));
        }
    if (First("escape " + level + " " + zone))
    {
        ExplorerMove escape{"Escape in the dialog of " + zone, OpenDialog(zone, dialog), "", false,
                            true};
        escape.steps.push_back({{"do", "escape"}});
        moves.push_back(std::move(escape));
    }
    return moves;
}

} // namespace VornTest
