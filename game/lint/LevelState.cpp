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

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace Vorn
{

namespace
{

std::string Folded(const std::string& path)
{
    std::string folded = LowerCaseCp1251(LintPicture::WithoutExtension(path));
    std::replace(folded.begin(), folded.end(), '\\', '/');
    return folded;
}

// The board's name of an object showing the picture.
std::string NameOf(const std::string& picture)
{
    return LowerCaseCp1251(GetFileName(picture, true));
}

// A picture's size on the screen (one cell of a strip), read once.
std::pair<int, int> PictureSize(const std::string& picture)
{
    static std::map<std::string, std::pair<int, int>> sizes;
    const std::string path = LintPicture::WithoutExtension(picture);
    if (const auto known = sizes.find(path); known != sizes.end())
        return known->second;
    const LintPicture pixels = LintPicture::Load(picture);
    const auto side = ParseXmlFile(path + ".xml");
    const int across = side ? std::max(1, std::atoi(side->AttributeValue("cols", "1").c_str())) : 1;
    const int down = side ? std::max(1, std::atoi(side->AttributeValue("rows", "1").c_str())) : 1;
    return sizes[path] = {pixels.width / across, pixels.height / down};
}

LevelState::Thing MakeThing(DataLint& lint, const std::string& picture, int x, int y, int queue)
{
    LevelState::Thing thing;
    thing.name = NameOf(picture);
    thing.picture = LintPicture::WithoutExtension(picture);
    const auto [width, height] = PictureSize(picture);
    thing.box = Rect(x, y, width, height);
    thing.queue = queue;
    thing.backdrop = thing.picture.find("_backdrop") != std::string::npos;
    for (const LintManifest::Label& label : lint.GetManifest().labels)
        if (!label.frameNumber && LintPicture::WithoutExtension(label.picture) == thing.picture)
        {
            thing.labels.push_back(&label);
            thing.labelBoxes.emplace_back(x + label.x, y + label.y, label.width, label.height);
        }
    return thing;
}

bool Here(const LintManifest::Placement& placement, const std::string& level)
{
    return Folded(placement.level) == Folded(level);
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

std::string LevelState::Describe(const LintManifest::State* state)
{
    return state ? "at " + state->name : "as first shown";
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
    BoardObjectBudget budget;
    const std::string zonesFile = root->AttributeValue("transfert_zones");
    if (!zonesFile.empty())
        zones = LevelFile::ReadTransferZones(
            zonesFile, [&](int id) { return lint.Texts().Lookup(id); }, budget);
    if (state)
        Apply(lint, level.path, *state);
    std::stable_sort(things.begin(), things.end(),
                     [](const Thing& a, const Thing& b) { return a.queue < b.queue; });
}

void LevelState::Apply(DataLint& lint, const std::string& level, const LintManifest::State& state)
{
    for (const LintManifest::Placement& added : state.added)
        if (Here(added, level))
            things.push_back(MakeThing(lint, added.picture, added.x, added.y, added.layer));
    for (const LintManifest::Placement& deleted : state.deleted)
        if (Here(deleted, level))
            std::erase_if(things, [&](const Thing& thing)
                          { return thing.name == NameOf(deleted.picture); });
    for (ZoneRecord& zone : zones)
    {
        const auto listed = [&](const std::vector<std::string>& names)
        { return std::find(names.begin(), names.end(), zone.name) != names.end(); };
        if (listed(state.disabledZones))
            zone.enabled = false;
        if (listed(state.enabledZones))
            zone.enabled = true;
        if (listed(state.unlockedZones))
            zone.locked = false;
    }
}

const ZoneRecord* LevelState::ZoneAt(int x, int y) const
{
    return CBaseBoard::PickZone(zones, x, y, false, [](int) {});
}

} // namespace Vorn
