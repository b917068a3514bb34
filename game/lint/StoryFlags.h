#pragma once

#include "game/lint/LintManifest.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorn
{

class DataLint;

// The story's flags in the chapters' states, for facts "flag:name" and "flag:name=value": a
// state holds the flags it has set; a flag may hold there also once what sets it in the game's
// tables lay in reach, in that state or an earlier one: an item's arrival (the item's place),
// an item's use in a close-up (the item's place and the zone where it is used), a level's start
// script, a detour on the way into a level, a comic scene or a mini-game's win (the level). A
// level no way, close-up or detour leads to is one the code brings the player to: always in
// reach; so is an item the data gives nowhere. A flag, or a value, the tables never set is the
// code's: it may hold anywhere.
class StoryFlags
{
public:
    static bool IsFlag(const std::string& fact);
    // states: the story's states in their order (LevelState::States).
    StoryFlags(DataLint& lint, const std::vector<const LintManifest::State*>& states);

    // Whether the state has set the flag so.
    static bool Holds(const std::string& fact, const LintManifest::State* state);
    // Whether the flag may be so in the state: it holds there, or what sets it was in reach.
    bool MayHold(const std::string& fact, const LintManifest::State* state) const;

private:
    struct Setter
    {
        std::string value;
        std::string level; // the level that sets it, or
        std::string item;  // the item whose arrival or use does
        bool use = false;  // the item's use in a close-up, not its arrival
    };

    bool Reached(const std::string& level, size_t state) const;
    bool Obtainable(const std::string& item, size_t state) const;
    bool UsePlaceReached(const std::string& item, size_t state) const;
    bool Within(const Setter& setter, size_t state) const;

    const LintManifest& manifest;
    std::map<const LintManifest::State*, size_t> order;
    std::vector<std::set<std::string>> seen; // the levels reached by each state, folded
    std::set<std::string> ledTo;             // the levels a way, close-up or detour leads to
    std::map<std::string, std::vector<std::string>> givers; // an item's places, folded
    std::map<std::string, std::vector<Setter>> setters;     // by flag
};

} // namespace Vorn
