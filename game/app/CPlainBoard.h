#pragma once

#include "framework/app/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/app/LevelType.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn
{

class Image;

// The board every level gets until its own board class exists: it draws the objects of
// the level's background file by render queue and redraws itself every update.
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

    using ImageLoader = std::function<Image*(const std::string& path)>;

    CPlainBoard(std::string levelPath, LevelType type, const ImageLoader& loadImage);

    const std::string& GetLevelPath() const { return levelPath; }
    LevelType GetType() const { return type; }
    const std::vector<BackgroundObject>& Objects() const { return objects; }

    void Update() override;
    void Draw(Graphics& graphics) override;

private:
    void LoadBackground(const std::string& backgroundPath, const ImageLoader& loadImage);

    std::string levelPath;
    LevelType type;
    std::vector<BackgroundObject> objects; // in drawing order
};

} // namespace Vorn
