#pragma once

#include "game/boards/base/ZoneRecord.h"

#include <string>
#include <vector>

namespace Vorn
{

class DataLint;

// What opens a shut thing, as the game's data and tables say, against what its refusal names.
class OpenerLint
{
public:
    // A shut zone's refusal (its locked text) names what opens it, by a word some screen shows
    // for it. What opens it is what brings the fact that ends the refusal's span (until:
    // a flag set, a zone turned off, on or unlocked, an item's arrival), or without a span, what
    // unlocks the zone or turns it off (not for good, with the way above it): the item that
    // opens it or that it takes, an item whose arrival or use in a close-up does so, a comic
    // scene that does, named by the titles of that scene and of the boards that lead to it and
    // the names of the zones that do (by their way, the story's detours on it or a close-up),
    // or a mini-game whose win does, named as a scene is or by the place it starts from. It
    // names no item that opens nothing there. A zone nothing in the game's tables opens, or one
    // they turn on (a thing done), is not judged.
    static void RefusalsNameTheirOpeners(DataLint& lint);
    // A shut place opened in its close-up by an item (the use turns a zone off) answers there,
    // until then, with words that name an item that opens it.
    static void CloseUpRefusalsNameTheirOpeners(DataLint& lint);
    // The names of what opens the zone (one of the location's zones, in their order): the items
    // as the texts call them and the names of the scenes and games that open it.
    static std::vector<std::wstring>
    OpenerNames(DataLint& lint, const std::vector<ZoneRecord>& zones, const ZoneRecord& zone);
};

} // namespace Vorn
