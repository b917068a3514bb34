#include "game/lint/LevelState.h"

#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "game/boards/base/BoardObjectBudget.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/LevelFile.h"
#include "game/lint/DataLint.h"
#include "game/lint/LintPicture.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/XmlNode.h"
#include "game/story/LevelType.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace Vorn
{

namespace
{

// The board's name of an object showing the picture.
std::string NameOf(const std::string& picture)
{
    return LowerCaseCp1251(GetFileName(picture, true));
}

LevelState::Thing MakeThing(DataLint& lint, const std::string& picture, int x, int y, int queue)
{
    LevelState::Thing thing;
    thing.name = NameOf(picture);
    thing.picture = LintPicture::WithoutExtension(picture);
    const auto [width, height] = lint.PictureSize(picture);
    thing.box = Rect(x, y, width, height);
    thing.queue = queue;
    thing.backdrop = thing.picture.find("_backdrop") != std::string::npos;
    for (const LintManifest::Label* label : lint.LabelsOf(thing.picture))
    {
        thing.labels.push_back(label);
        thing.labelBoxes.emplace_back(x + label->x, y + label->y, label->width, label->height);
    }
    return thing;
}

bool Here(const LintManifest::Placement& placement, const std::string& level)
{
    return LevelState::Folded(placement.level) == LevelState::Folded(level);
}

// The ways out of a level in the state (all of them for none): its zones that lead somewhere,
// or its next level; with the state, only those open in it.
std::vector<std::string> WaysOut(DataLint& lint, const LintManifest::Level& level,
                                 const LintManifest::State* state, bool open)
{
    std::vector<std::string> ways;
    const auto root = ParseXmlFile(level.path);
    if (!root)
        return ways;
    if (const std::string next = LevelState::NextLevel(level.path); !next.empty())
        ways.push_back(next);
    const std::string zones = root->AttributeValue("transfert_zones");
    if (LevelTypeOf(level.type) != LevelType::Xo || zones.empty())
        return ways;
    for (const ZoneRecord& zone : LevelState::ZonesIn(lint, zones, state))
        if (!zone.target.empty() && (!open || (zone.enabled && !zone.locked)))
            ways.push_back(LevelState::Folded(zone.target));
    return ways;
}

} // namespace

std::vector<const LintManifest::State*> LevelState::States(const LintManifest& manifest)
{
    std::vector<const LintManifest::State*> states;
    if (manifest.states.empty() || !manifest.states.front().name.ends_with(" start"))
        states.push_back(nullptr);
    for (const LintManifest::State& state : manifest.states)
        states.push_back(&state);
    return states;
}

std::vector<std::pair<const LintManifest::Level*, ZoneRecord>> LevelState::AllZones(DataLint& lint)
{
    std::vector<std::pair<const LintManifest::Level*, ZoneRecord>> all;
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto root = ParseXmlFile(level.path);
        const std::string zones = root ? root->AttributeValue("transfert_zones") : "";
        if (LevelTypeOf(level.type) != LevelType::Xo || zones.empty())
            continue;
        for (ZoneRecord& zone : ZonesIn(lint, zones, nullptr))
            all.emplace_back(&level, std::move(zone));
    }
    return all;
}

std::string LevelState::NextLevel(const std::string& levelPath)
{
    const auto root = ParseXmlFile(levelPath);
    const std::string next = root ? root->AttributeValue("next_level") : "";
    return next.empty() ? "" : Folded(next);
}

std::string LevelState::Describe(const LintManifest::State* state)
{
    return state ? "at " + state->name : "as first shown";
}

std::string LevelState::Folded(const std::string& path)
{
    std::string folded = LowerCaseCp1251(LintPicture::WithoutExtension(path));
    std::replace(folded.begin(), folded.end(), '\\', '/');
    return folded;
}

std::set<std::string> LevelState::Reachable(DataLint& lint, const LintManifest::State* state,
                                            bool fromPlayer)
{
    const auto& levels = lint.GetManifest().levels;
    std::set<std::string> ledTo;
    std::map<std::string, std::vector<std::string>> open;
    for (const LintManifest::Level& level : levels)
    {
        for (const std::string& way : WaysOut(lint, level, nullptr, false))
            if (way != Folded(level.path))
                ledTo.insert(way);
        open[Folded(level.path)] = WaysOut(lint, level, state, true);
    }
    std::vector<std::string> next;
    if (!fromPlayer)
        for (const LintManifest::Level& level : levels)
            if (!ledTo.count(Folded(level.path)))
                next.push_back(Folded(level.path));
    // The player stands there in the state, whether or not a way open in it leads there.
    if (state && !state->level.empty())
        next.push_back(Folded(state->level));
    std::set<std::string> reached(next.begin(), next.end());
    while (!next.empty())
    {
        const std::string level = next.back();
        next.pop_back();
        for (const std::string& way : open[level])
            if (reached.insert(way).second)
                next.push_back(way);
    }
    return reached;
}

LevelState::LevelState(DataLint& lint, const LintManifest::Level& level,
                       const LintManifest::State* state)
{
    const auto root = ParseXmlFile(level.path);
    if (!root)
        return;
    const auto background = ParseXmlFile(root->AttributeValue("background"));
    for (const XmlNode* object : background ? background->children : std::vector<XmlNode*>{})
    {
        const std::string image = object->AttributeValue("image");
        if (object->name != "Object" || image.empty() || image.find(".emt") != std::string::npos)
            continue;
        int x = 0, y = 0;
        std::istringstream(object->AttributeValue("pos", "0 0")) >> x >> y;
        things.push_back(MakeThing(lint, image, x, y,
                                   std::atoi(object->AttributeValue("render_queue", "1").c_str())));
    }
    zones = ZonesIn(lint, root->AttributeValue("transfert_zones"), state);
    if (state)
        Apply(lint, level.path, *state);
    std::stable_sort(things.begin(), things.end(),
                     [](const Thing& a, const Thing& b) { return a.queue < b.queue; });
}

void LevelState::Apply(DataLint& lint, const std::string& level, const LintManifest::State& state)
{
    for (const LintManifest::Placement& added : state.added)
        if (Here(added, level))
        {
            things.push_back(MakeThing(lint, added.picture, added.x, added.y, added.layer));
            things.back().added = true;
        }
    for (const LintManifest::Placement& deleted : state.deleted)
        if (Here(deleted, level))
            for (size_t i = 0; i < things.size();)
            {
                if (things[i].name != NameOf(deleted.picture))
                {
                    ++i;
                    continue;
                }
                if (!things[i].added)
                    takenAway.push_back(things[i]);
                things.erase(things.begin() + static_cast<std::ptrdiff_t>(i));
            }
}

std::vector<ZoneRecord> LevelState::ZonesIn(DataLint& lint, const std::string& zonesFile,
                                            const LintManifest::State* state)
{
    BoardObjectBudget budget;
    std::vector<ZoneRecord> zones;
    if (!zonesFile.empty())
        zones = LevelFile::ReadTransferZones(
            zonesFile, [&](int id) { return lint.Texts().Lookup(id); }, budget);
    if (!state)
        return zones;
    for (ZoneRecord& zone : zones)
    {
        const auto listed = [&](const std::vector<std::string>& names)
        { return std::find(names.begin(), names.end(), zone.name) != names.end(); };
        if (listed(state->disabledZones))
            zone.enabled = false;
        if (listed(state->enabledZones))
            zone.enabled = true;
        if (listed(state->unlockedZones))
            zone.locked = false;
    }
    return zones;
}

const ZoneRecord* LevelState::ZoneAt(int x, int y) const
{
    return CBaseBoard::PickZone(zones, x, y, false, [](int) {});
}

} // namespace Vorn
