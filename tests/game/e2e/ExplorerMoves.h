#pragma once

#include "GameProbe.h"

#include "game/services/XmlNode.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace VornTest
{

// A move of the story explorer: the scenario steps it runs, each given as its attributes.
struct ExplorerMove
{
    using StepSpec = std::vector<std::pair<std::string, std::string>>; // "do" first
    std::string label;
    std::vector<StepSpec> steps;
    std::string zone;          // a zone click: its close-up, if it opens one, takes the held items
    bool mayBeRefused = false; // a click the game may turn down (a find out of reach)
    bool aside = false;        // a try beside the story's way, bounded on its own
    bool keepsState = false;   // the game comes back to the state it was played from
};

// What a player can try on a location beside what the story asks for, each at least once per
// item and place over the whole search: every held item, while the bar shows the items, on every
// thing that declares no use for it (a zone, a way, a board object, an object of the find list),
// the hint button, the main menu and Play, and, while the bar shows the find list, a find while
// another object flies; in a dialog a zone opened, every held item on each of its slots the
// walkthrough uses, and Escape out of it.
class ExplorerMoves
{
public:
    // walkthrough: every step of the story, for the slots of the dialogs.
    explicit ExplorerMoves(const std::vector<const Vorn::XmlNode*>& walkthrough);

    // The tries on the location shown now, with those items held, not tried yet.
    std::vector<ExplorerMove> OnLocation(const GameProbe& probe,
                                         const std::vector<std::string>& items);
    // The tries in the dialog the zone opened: its steps open it first.
    std::vector<ExplorerMove> InDialog(const std::string& level, const std::string& zone,
                                       int dialog, const std::vector<std::string>& items);

    // The main menu by Escape, and back by its Play to that level.
    static std::vector<ExplorerMove::StepSpec> MenuAndPlay(const std::string& level);

private:
    // True the first time the try is asked for.
    bool First(const std::string& key) { return tried.insert(key).second; }
    void OfferItems(const GameProbe& probe, const std::vector<std::string>& items,
                    std::vector<ExplorerMove>& moves);
    void FindInFlight(const GameProbe& probe, std::vector<ExplorerMove>& moves);

    std::set<std::string> tried;
    std::map<std::string, std::set<std::string>> slots; // the points used in each dialog, by id
    std::map<std::string, std::string> itemPoints;      // where the walkthrough uses each item
};

} // namespace VornTest
