/*
 * Turns a level file into the list of objects its board would draw. The level's root names a
 * background part file, whose Object elements become entries with a folded name, a position, a
 * queue and, if asked, decoded pixels. TopAt depends on how that list was made: it walks from the
 * end, so it needs the sorted order, and it finds nothing in a list loaded without pixels.
 */
#include "game/lint/LintBoardObject.h"

#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "game/services/ParseXmlFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Vorn
{

namespace
{

// The object's angle is not a whole turn, or a scale factor is negative.
bool Turned(const XmlNode& object)
{
    // A whole turn leaves the picture as it was: an angle of 720 leaves a remainder of 0 and does
    // not count, while 90 or -90 does.
    const double angle = std::strtod(object.AttributeValue("angle", "0").c_str(), nullptr);
    std::istringstream scale(object.AttributeValue("scale", "1 1"));
    double sx = 1, sy = 1;
    scale >> sx >> sy;
    return std::fmod(angle, 360.0) != 0 || sx < 0 || sy < 0;
}

} // namespace

std::vector<LintBoardObject> LintBoardObject::OfLevel(const std::string& levelPath, bool withPixels)
{
    std::vector<LintBoardObject> objects;
    const auto root = ParseXmlFile(levelPath);
    // A level that does not parse and one that names no background both end in an empty list, not
    // in an error.
    const std::string background = root ? root->AttributeValue("background") : "";
    const auto part = background.empty() ? nullptr : ParseXmlFile(background);
    for (const XmlNode* element : part ? part->children : std::vector<XmlNode*>{})
    {
        const std::string image = element->AttributeValue("image");
        if (element->name != "Object" || image.find(".emt") != std::string::npos)
            continue;
        LintBoardObject object;
        object.name = LowerCaseCp1251(GetFileName(image, true));
        object.picture = LintPicture::WithoutExtension(image);
        std::istringstream(element->AttributeValue("pos", "0 0")) >> object.x >> object.y;
        object.queue = std::atoi(element->AttributeValue("render_queue", "1").c_str());
        object.turned = Turned(*element);
        object.scrolls =
            std::strtod(element->AttributeValue("scroll_x_speed", "0").c_str(), nullptr) != 0;
        if (withPixels)
            object.pixels = LintPicture::Load(image);
        objects.push_back(std::move(object));
    }
    std::stable_sort(objects.begin(), objects.end(),
                     [](const LintBoardObject& a, const LintBoardObject& b)
                     { return a.queue < b.queue; });
    return objects;
}

const LintBoardObject* LintBoardObject::TopAt(const std::vector<LintBoardObject>& objects, int x,
                                              int y)
{
    // The pointer returned points into the caller's vector, so it holds only while that vector is
    // unchanged.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (it->SeenAt(x, y))
            return &*it;
    return nullptr;
}

} // namespace Vorn
