#pragma once

#include "framework/core/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/app/LevelType.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class CDrawableObject;

// The board every level gets until its own board class exists: it reads the objects of the
// level's background file as board objects, updates them and the particle effects, draws
// them render queue by render queue, and knows the zones of its zones file (without acting
// on them).
class CPlainBoard : public Widget
{
public:
    // Queues drawn, lowest first; 255 is never drawn.
    static constexpr int kFirstQueue = -255;
    static constexpr int kLastQueue = 254;

    // A hot zone of the level's zones file (read, not yet acted on).
    struct ZoneRecord
    {
        std::string name;
        std::string target; // "transfert_to"
        Rect rect;          // from "x1 y1 x2 y2"
        bool enabled = true;
    };

    CPlainBoard(std::string levelPath, LevelType type);
    ~CPlainBoard() override;

    const std::string& GetLevelPath() const { return levelPath; }
    LevelType GetType() const { return type; }
    // The board's objects in list order (the board owns them).
    const std::vector<CDrawableObject*>& Objects() const { return objects; }
    const std::vector<ZoneRecord>& Zones() const { return zones; }
    // The first object of that name, or null.
    CDrawableObject* FindObject(const std::string& name) const;
    // Takes the object; it is drawn and updated from the next frame on.
    void AddObject(CDrawableObject* object);
    void OnContainerOpened(const std::string& name);
    void OnContainerClosed(const std::string& name);
    void OnCollectedObjectArrived(const std::string& name);

    void Update() override;
    void Draw(Graphics& graphics) override;

private:
    void LoadBackground(const std::string& backgroundPath);
    void LoadZones(const std::string& zonesPath);

    std::string levelPath;
    LevelType type;
    std::vector<CDrawableObject*> objects;
    std::vector<ZoneRecord> zones;
};

} // namespace Vorn
