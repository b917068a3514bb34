#pragma once

#include <string>

namespace Vorn
{

class Image;

// One item of the inventory. Only the name, image path, position and text id are kept in
// the profile file; the display text and the loaded image are filled by whoever shows it.
struct InventoryItemRecord
{
    explicit InventoryItemRecord(int id = -1) : textId(id) {}

    std::wstring text;
    int textId = -1;
    std::string imagePath;
    std::string name;
    Image* image = nullptr; // not owned
    // The location HUD's animation values (kept in the profile file): x is the hover
    // highlight (0..1), y the slide shift by which the item makes room (0..1).
    float x = 0;
    float y = 0;
};

} // namespace Vorn
