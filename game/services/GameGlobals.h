#pragma once

#include "game/services/FindListEntry.h"
#include "game/services/FoundItemBox.h"

#include <optional>
#include <string>
#include <vector>

class MP_Manager;

// Process-wide values of the game.
namespace Vorn
{

class GameAppHost;
class Graphics;
class SoundInstance;

// What services and effects ask of the game application; set while it exists.
extern GameAppHost* gGameAppHost;
constexpr int gScreenWidth = 1024;
constexpr int gScreenHeight = 768;
// Seconds that every game timer adds once per update.
constexpr float gUpdateStep = 0.01f;
// Developer keys are on (a "cheats.txt" existed at start-up).
extern bool gDeveloperMode;
// The current directory at start-up (the data folder).
extern std::string gWorkingDirectory;
// Seconds the plain pointer's animation rests between runs.
extern float gCursorPause;
// The inventory bar's scroll target in slots (0 or negative).
extern float gInventoryScroll;
// Set by the framed comics' skip-all: every framed comics page then moves on at once; the
// level switch clears it for any other board.
extern bool gSkipFrameComics;
// The level a board remembers when the player leaves it for the main menu.
extern std::string gAutoStartLevel;
// The find list of that level, kept beside it.
extern std::vector<FindListEntry> gRememberedFindList;
// What was put in place on that level's mini-game (KeptProgress).
extern std::vector<std::string> gRememberedPlaced;
// The things on that level the player opened or shut (KeptProgress).
extern std::vector<std::string> gRememberedToggled;
// A found-item box an end (or the menu) cut short; the player's next board shows it once.
extern std::optional<FoundItemBox> gRememberedFoundBox;
// Pixels the bottom HUD of a location is slid down during a mode switch (0 = in place).
extern float gHudSlideOffset;
// Pixels the detector of a location is slid down (0..250; hidden beside the inventory bar).
extern float gDialSlideOffset;
// Instances of the found-item sound, made at start-up.
extern std::vector<SoundInstance*> gFoundItemSoundPool;
// The particle wrapper, made at start-up (null before and after the game runs).
extern MP_Manager* gParticleManager;
// The drawing context particles are drawn into; every board draw sets it.
extern Graphics* gParticleGraphics;

// Gives the values above that a game changes as it runs those of a fresh start: a game starts
// with none of what an earlier game of the process left.
void ResetGameGlobals();

} // namespace Vorn
