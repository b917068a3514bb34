#pragma once

#include "framework/core/Rect.h"

#include <string>

class MP_Emitter;

namespace Vorn
{

class CDrawableObject;

// A hot zone of a level, read from its transfer zones file. Zone names act game-wide through
// the profile's zone lists. The arrow and the emitter belong to the board that made them.
struct ZoneRecord
{
    // The cursor shown over a zone without a "cursor" the table knows.
    static constexpr int kDefaultCursor = 1;
    static constexpr int kMagnifierCursor = 6;
    static constexpr int kDefaultEmitterQueue = 254;

    std::string name;
    std::string target; // "transfert_to": the level a click on the zone switches to
    float highlight = 0;
    std::wstring text; // tooltip
    Rect rect;
    bool enabled = true;
    int cursor = kDefaultCursor;
    // The arrow a move cursor shows (empty for other cursors): picture and looping animation.
    std::string arrowImage;
    std::string arrowAnimation;
    CDrawableObject* arrow = nullptr;
    std::string emitterName; // "emitter_name" as written
    MP_Emitter* emitter = nullptr;
    int emitterRenderQueue = kDefaultEmitterQueue;
    bool hasEmitterPosition = false;
    float emitterX = 0;
    float emitterY = 0;
    std::string sound; // played when the zone is used
    bool locked = false;
    std::wstring lockedText;
    std::string itemName; // the inventory item the zone accepts
    // Said when a zone that accepts an item is clicked without it, where the game has no
    // word of its own for that item.
    std::wstring noItemText;
    // The item that opens a locked zone where it is used elsewhere (a way's sign, a shut door).
    std::string openedBy;
};

} // namespace Vorn
