/*
 * Gives the process-wide game values their storage and start values, with one function that puts
 * back the values play changes.
 */
#include "game/services/GameGlobals.h"

namespace Vorn
{

GameAppHost* gGameAppHost = nullptr;
bool gDeveloperMode = false;
std::string gWorkingDirectory;
float gCursorPause = 0;
float gInventoryScroll = 0;
std::string gAutoStartLevel;
std::vector<FindListEntry> gRememberedFindList;
std::vector<std::string> gRememberedPlaced;
std::vector<std::string> gRememberedToggled;
std::optional<FoundItemBox> gRememberedFoundBox;
float gHudSlideOffset = 0;
float gDialSlideOffset = 0;
bool gSkipFrameComics = false;
std::vector<SoundInstance*> gFoundItemSoundPool;
MP_Manager* gParticleManager = nullptr;
Graphics* gParticleGraphics = nullptr;

// Leaves alone the application host, the particle wrapper and the found-item sounds, which belong
// to the running application and not to one game. A value added above that play changes needs its
// line here.
void ResetGameGlobals()
{
    gDeveloperMode = false;
    gWorkingDirectory.clear();
    gCursorPause = 0;
    gInventoryScroll = 0;
    gAutoStartLevel.clear();
    gRememberedFindList.clear();
    gRememberedPlaced.clear();
    gRememberedToggled.clear();
    gRememberedFoundBox.reset();
    gHudSlideOffset = 0;
    gDialSlideOffset = 0;
    gSkipFrameComics = false;
    gParticleGraphics = nullptr;
}

} // namespace Vorn
