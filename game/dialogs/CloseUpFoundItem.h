#pragma once

#include "game/boards/base/FoundItemRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class Graphics;
struct FlyingItemRecord;

// The item lying in a close-up: its picture, where it lies (dialog coordinates of its
// top-left corner) and the records of what it becomes when taken.
class CloseUpFoundItem
{
public:
    // The root of a close-up file: "foundItem" (picture), "foundItemPos" (two words, x then
    // y) and the first "FoundItem" child, appended to the records. What the root lacks stays.
    void Read(const XmlNode& root, BoardHost& host);

    bool IsShown() const { return !imagePath.empty(); }
    // The point lies on the picture, edges included.
    bool Contains(int px, int py) const;
    void Draw(Graphics& graphics) const;
    // The first record's name (empty without records).
    std::string FirstName() const;
    // The first record as an inventory item flying from its place on a dialog at
    // (dialogX, dialogY) to the target, its found-item dialog first; null without records.
    std::unique_ptr<FlyingItemRecord> MakeFlight(int dialogX, int dialogY, float targetX,
                                                 float targetY) const;

    const std::string& ImagePath() const { return imagePath; }
    float X() const { return x; }
    float Y() const { return y; }
    const std::vector<FoundItemRecord>& Records() const { return records; }

private:
    std::string imagePath;
    Image* image = nullptr; // image cache
    float x = 0;
    float y = 0;
    std::vector<FoundItemRecord> records;
};

} // namespace Vorn
