#pragma once

#include "framework/core/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/app/LevelType.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn
{

class Image;

// The board every level gets until its own board class exists: it draws the objects of
// the level's background file by render queue, knows the zones of its zones file and
// redraws itself every update.
class CPlainBoard : public Widget
{
public:
    // A picture of the background file.
    struct BackgroundObject
    {
        std::string name; // the picture's file name without folder and extension, lower case
        std::string imagePath;
        Image* image = nullptr; // not owned
        int renderQueue = 1;
        Rect rect; // top-left and size on the screen
    };

    // A hot zone of the level's zones file (read, not yet acted on).
    struct ZoneRecord
    {
        std::string name;
        std::string target; // "transfert_to"
        Rect rect;          // from "x1 y1 x2 y2"
        bool enabled = true;
    };

    using ImageLoader = std::function<Image*(const std::string& path)>;

    CPlainBoard(std::string levelPath, LevelType type, const ImageLoader& loadImage);

    const std::string& GetLevelPath() const { return levelPath; }
    LevelType GetType() const { return type; }
    const std::vector<BackgroundObject>& Objects() const { return objects; }
    const std::vector<ZoneRecord>& Zones() const { return zones; }

    void Update() override;
    void Draw(Graphics& graphics) override;

private:
    void LoadBackground(const std::string& backgroundPath, const ImageLoader& loadImage);
    void LoadZones(const std::string& zonesPath);

    std::string levelPath;
    LevelType type;
    std::vector<BackgroundObject> objects; // in drawing order
    std::vector<ZoneRecord> zones;
};

} // namespace Vorn
