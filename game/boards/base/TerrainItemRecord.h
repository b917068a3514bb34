#pragma once

#include <string>

class MP_Emitter;

namespace Vorn
{

// An item lying on a location, read from its on-terrain items file. The board object of the
// same name is its picture on the ground. The emitter belongs to the board that made it.
struct TerrainItemRecord
{
    static constexpr int kDefaultEmitterQueue = 254;

    std::string name;
    std::string itemImage; // inventory icon
    std::string image;     // large picture of the found-item dialog
    int textId = 0;        // "text" as a number
    int itemTextId = 0;    // "item_text" as a number: the inventory item keeps the id of its label
    std::wstring itemText;
    std::wstring text;
    std::string emitterName; // "emitter_name" as written
    MP_Emitter* emitter = nullptr;
    bool hasEmitterPosition = false;
    float emitterX = -1;
    float emitterY = -1;
    int emitterRenderQueue = kDefaultEmitterQueue;
};

} // namespace Vorn
