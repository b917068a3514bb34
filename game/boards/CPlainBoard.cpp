/*
 * Builds a board from the level's XML file, which names a background file for the objects and
 * another file for the zones. The board owns its objects as raw pointers: they are deleted in the
 * destructor or, once done, at the end of an update. Update steps the particles first and the
 * objects second, and Draw paints the objects by render queue over a black screen.
 */
#include "game/boards/CPlainBoard.h"

#include "framework/core/Strings.h"
#include "framework/graphics/Graphics.h"
#include "game/app/GameGlobals.h"
#include "game/app/MP_Manager.h"
#include "game/app/ParseXmlFile.h"
#include "game/app/ParticleClock.h"
#include "game/boards/CDrawableObject.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace Vorn
{

CPlainBoard::CPlainBoard(std::string level, LevelType levelType)
    : levelPath(std::move(level)), type(levelType)
{
    if (const auto root = ParseXmlFile(levelPath))
    {
        LoadBackground(root->AttributeValue("background"));
        LoadZones(root->AttributeValue("transfert_zones"));
    }
}

CPlainBoard::~CPlainBoard()
{
    for (CDrawableObject* object : objects)
        delete object;
}

void CPlainBoard::LoadZones(const std::string& zonesPath)
{
    const auto root = zonesPath.empty() ? nullptr : ParseXmlFile(zonesPath);
    if (!root)
        return;
    for (const XmlNode* child : root->children)
    {
        // Zone elements match in any letter case, whereas LoadBackground wants exactly "Object".
        if (LowerCaseCp1251(child->name) != "zone")
            continue;
        ZoneRecord zone;
        zone.name = child->AttributeValue("name");
        zone.target = child->AttributeValue("transfert_to");
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // The file gives two corners and Rect takes a size: "10 20 110 70" becomes x 10, y 20,
        // width 100, height 50.
        std::istringstream(child->AttributeValue("rect", "0 0 0 0")) >> x1 >> y1 >> x2 >> y2;
        zone.rect = Rect(x1, y1, x2 - x1, y2 - y1);
        // Text that is not a number reads as 0, so it disables the zone.
        zone.enabled = std::atoi(child->AttributeValue("enabled", "1").c_str()) != 0;
        zones.push_back(std::move(zone));
    }
}

void CPlainBoard::LoadBackground(const std::string& backgroundPath)
{
    const auto root = backgroundPath.empty() ? nullptr : ParseXmlFile(backgroundPath);
    if (!root)
        return;
    for (const XmlNode* child : root->children)
    {
        if (child->name != "Object")
            continue;
        auto* object = new CDrawableObject();
        object->ReadDrawableElement(*child);
        objects.push_back(object);
    }
}

CDrawableObject* CPlainBoard::FindObject(const std::string& name) const
{
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [&](const CDrawableObject* o) { return o->GetName() == name; });
    return found == objects.end() ? nullptr : *found;
}

void CPlainBoard::AddObject(CDrawableObject* object)
{
    // A null object is dropped here because the update and draw loops dereference each entry.
    if (object)
        objects.push_back(object);
}

void CPlainBoard::OnContainerOpened(const std::string&) {}

void CPlainBoard::OnContainerClosed(const std::string&) {}

void CPlainBoard::OnCollectedObjectArrived(const std::string&) {}

void CPlainBoard::Update()
{
    Widget::Update();
    MarkDirty();
    if (gParticleManager)
        gParticleManager->UpdateAll(ParticleClock::Shared().Advance(Platform::TickCount()));
    // Objects added during the pass are updated from the next update on.
    const size_t present = objects.size();
    // Goes by index because an object's Update may add to the list, and growing the vector would
    // invalidate iterators.
    for (size_t i = 0; i < present; ++i)
        objects[i]->Update();
    // Deletion waits for a second pass, so no object disappears while others are being updated.
    for (auto it = objects.begin(); it != objects.end();)
    {
        if ((*it)->IsDone())
        {
            delete *it;
            it = objects.erase(it);
        }
        else
            ++it;
    }
}

void CPlainBoard::Draw(Graphics& graphics)
{
    // Set just for the length of this call, so the global does not keep a pointer to graphics that
    // may be gone later.
    gParticleGraphics = &graphics;
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.FillRectangle(0, 0, gScreenWidth, gScreenHeight);
    // Queue by queue, in list order within a queue.
    std::vector<int> queues;
    for (const CDrawableObject* object : objects)
        queues.push_back(object->GetRenderQueue());
    // Sorting and removing duplicates gives one pass per queue in use: 5, -1, 5, 255 becomes -1,
    // 5, 255, and 255 is then skipped.
    std::sort(queues.begin(), queues.end());
    queues.erase(std::unique(queues.begin(), queues.end()), queues.end());
    for (const int queue : queues)
    {
        if (queue < kFirstQueue || queue > kLastQueue)
            continue;
        // An object's Draw must not add to or remove from the list, as that would invalidate this
        // loop's iterators.
        for (CDrawableObject* object : objects)
        {
            if (object->GetRenderQueue() != queue)
                continue;
            object->Draw(graphics, queue);
        }
    }
    gParticleGraphics = nullptr;
}

} // namespace Vorn
