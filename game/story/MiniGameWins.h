#pragma once

#include "game/story/StoryChange.h"

#include <string>

namespace Vorn
{

class StoryServices;

// What each mini-game's win changes in the story's zones and flags, by the mini-game's level
// (the crow-bar game by its close-up). The boards apply it; the data lint reads it.
class MiniGameWins
{
public:
    // Every change of every win, its cause the mini-game's level.
    static StoryChanges Changes();
    // Makes the changes of the win at the level, in their order; none for another level.
    static void Apply(const std::string& level, StoryServices& story);
};

} // namespace Vorn
