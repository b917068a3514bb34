/*
 * Builds a level view from XML. The constructor reads the level file, whose root attributes name
 * two further files, one for the pictures and one for the zones. A file that is missing or does
 * not parse leaves its list empty, and the board then still draws a black screen. Loading is
 * finished when the constructor returns; after that Update asks for a repaint and Draw walks the
 * sorted pictures.
 */
#include "game/app/CPlainBoard.h"

#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/app/GameGlobals.h"
#include "game/app/ParseXmlFile.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace Vorn
{

CPlainBoard::CPlainBoard(std::string level, LevelType levelType, const ImageLoader& loadImage)
    : levelPath(std::move(level)), type(levelType)
{
    // Reads the member, because the level parameter has already been moved from.
    if (const auto root = ParseXmlFile(levelPath))
    {
        LoadBackground(root->AttributeValue("background"), loadImage);
        LoadZones(root->AttributeValue("transfert_zones"));
    }
}

void CPlainBoard::LoadZones(const std::string& zonesPath)
{
    const auto root = zonesPath.empty() ? nullptr : ParseXmlFile(zonesPath);
    if (!root)
        return;
    for (const XmlNode* child : root->children)
    {
        if (LowerCaseCp1251(child->name) != "zone")
            continue;
        ZoneRecord zone;
        zone.name = child->AttributeValue("name");
        zone.target = child->AttributeValue("transfert_to");
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::istringstream(child->AttributeValue("rect", "0 0 0 0")) >> x1 >> y1 >> x2 >> y2;
        // The file gives two corners while Rect takes a size: "10 20 110 70" becomes x 10, y 20,
        // width 100, height 50.
        zone.rect = Rect(x1, y1, x2 - x1, y2 - y1);
        zone.enabled = std::atoi(child->AttributeValue("enabled", "1").c_str()) != 0;
        zones.push_back(std::move(zone));
    }
}

void CPlainBoard::LoadBackground(const std::string& backgroundPath, const ImageLoader& loadImage)
{
    const auto root = backgroundPath.empty() ? nullptr : ParseXmlFile(backgroundPath);
    if (!root)
        return;
    for (const XmlNode* child : root->children)
    {
        if (child->name != "Object")
            continue;
        BackgroundObject object;
        object.imagePath = child->AttributeValue("image");
        object.name = LowerCaseCp1251(GetFileName(object.imagePath, true));
        object.renderQueue = std::atoi(child->AttributeValue("render_queue", "1").c_str());
        object.image = loadImage(object.imagePath);
        std::istringstream pos(child->AttributeValue("pos", "0 0"));
        float x = 0, y = 0;
        pos >> x >> y;
        // A picture that did not load keeps its entry with size 0 by 0, and Draw passes over it.
        const int w = object.image ? object.image->Width() : 0;
        const int h = object.image ? object.image->Height() : 0;
        object.rect = Rect(static_cast<int>(x), static_cast<int>(y), w, h);
        objects.push_back(std::move(object));
    }
    // Stable, so that objects of the same queue keep their file order: queues 2, 1, 1 are drawn as
    // second, third, first.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const auto& a, const auto& b) { return a.renderQueue < b.renderQueue; });
}

void CPlainBoard::Update()
{
    Widget::Update();
    MarkDirty();
}

void CPlainBoard::Draw(Graphics& graphics)
{
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.FillRectangle(0, 0, gScreenWidth, gScreenHeight);
    for (const BackgroundObject& object : objects)
        if (object.image)
            graphics.DrawImageAt(object.image, object.rect.x, object.rect.y);
}

} // namespace Vorn
