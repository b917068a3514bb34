#pragma once

#include "framework/core/Rect.h"
#include "game/boards/base/ZoneRecord.h"
#include "game/lint/LintManifest.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vorn
{

class DataLint;

// A location as a story state leaves it: the objects it shows (its own less those the state has
// taken away, and those it has added) with their labels on the screen, and its zones as the
// board reads them, each on or off.
class LevelState
{
public:
    struct Thing
    {
        std::string name;    // the board's name of it: its picture's file name, lower case
        std::string picture; // without the extension
        Rect box;
        int queue = 1;
        bool backdrop = false;
        bool added = false;                             // by the state
        std::vector<const LintManifest::Label*> labels; // written on its picture
        std::vector<Rect> labelBoxes;                   // those labels on the screen

        int MiddleX() const { return box.x + box.width / 2; }
        int MiddleY() const { return box.y + box.height / 2; }
    };

    // The story states to check a level in: the level as the story first shows it (the first
    // chapter's start state when the manifest carries one: a new profile's own changes are in
    // it), then each chapter's state the manifest carries.
    static std::vector<const LintManifest::State*> States(const LintManifest& manifest);
    // How a message names the state: "as first shown" or "at <its name>".
    static std::string Describe(const LintManifest::State* state);
    // The levels a player can come to in the state (their paths folded as the game finds files):
    // those no way of another level leads to (the code brings the player there), the one the
    // player stands in at the state, and those reached from them through ways open in the state
    // (a location's zone that is on and not locked, a board's next level).
    // fromPlayer: only those reached from where the player stands, through ways open in it.
    static std::set<std::string> Reachable(DataLint& lint, const LintManifest::State* state,
                                           bool fromPlayer = false);
    static std::string Folded(const std::string& path);
    // A level's zones as the board reads them, turned off, on and unlocked as the state has.
    static std::vector<ZoneRecord> ZonesIn(DataLint& lint, const std::string& zonesFile,
                                           const LintManifest::State* state);
    // Every location's zones as its file gives them, with their level.
    static std::vector<std::pair<const LintManifest::Level*, ZoneRecord>> AllZones(DataLint& lint);
    // The level a board goes on to by itself ("next_level"), folded; empty for none.
    static std::string NextLevel(const std::string& levelPath);

    LevelState(DataLint& lint, const LintManifest::Level& level, const LintManifest::State* state);

    const std::vector<Thing>& Things() const { return things; }
    const std::vector<ZoneRecord>& Zones() const { return zones; }
    // The level's own objects the state has taken away.
    const std::vector<Thing>& TakenAway() const { return takenAway; }
    // The zone that takes the mouse at (x, y) while no item is held; null for none.
    const ZoneRecord* ZoneAt(int x, int y) const;

private:
    // The objects the state has added and taken away.
    void Apply(DataLint& lint, const std::string& level, const LintManifest::State& state);

    std::vector<Thing> things;
    std::vector<Thing> takenAway;
    std::vector<ZoneRecord> zones;
};

} // namespace Vorn
