#include "game/lint/LintManifest.h"

#include "game/services/ParseXmlFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Vorn
{

namespace
{

LintManifest::Label ReadLabel(const XmlNode& node)
{
    LintManifest::Label label;
    label.picture = node.AttributeValue("picture");
    label.text = node.AttributeValue("text");
    std::istringstream(node.AttributeValue("rect")) >> label.x >> label.y >> label.width >>
        label.height;
    label.rgb =
        static_cast<uint32_t>(std::strtoul(node.AttributeValue("colour").c_str(), nullptr, 16));
    label.frameNumber = node.AttributeValue("frame_number") == "1";
    return label;
}

LintManifest::State ReadState(const XmlNode& node)
{
    LintManifest::State state{node.AttributeValue("name"), {}, {}, {}, {}, {}};
    const std::pair<const char*, std::vector<std::string>*> lists[] = {
        {"disabled_zone", &state.disabledZones},
        {"enabled_zone", &state.enabledZones},
        {"unlocked_zone", &state.unlockedZones}};
    for (const XmlNode* entry : node.children)
    {
        const auto list = std::find_if(std::begin(lists), std::end(lists),
                                       [&](const auto& l) { return entry->name == l.first; });
        if (list != std::end(lists))
        {
            list->second->push_back(entry->AttributeValue("name"));
            continue;
        }
        LintManifest::Placement placement{entry->AttributeValue("level"),
                                          entry->AttributeValue("picture")};
        std::istringstream(entry->AttributeValue("pos")) >> placement.x >> placement.y;
        placement.layer = std::atoi(entry->AttributeValue("layer", "254").c_str());
        (entry->name == "added" ? state.added : state.deleted).push_back(placement);
    }
    return state;
}

} // namespace

bool LintManifest::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return in &&
           Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

bool LintManifest::Parse(const std::string& text)
{
    const auto root = ParseXmlText(text);
    if (!root)
        return false;
    for (const XmlNode* node : root->children)
    {
        if (node->name == "label")
            labels.push_back(ReadLabel(*node));
        if (node->name == "state")
            states.push_back(ReadState(*node));
        if (node->name != "level")
            continue;
        Level level{node->AttributeValue("path"), node->AttributeValue("type", "xo"), {}, {}};
        for (const XmlNode* entry : node->children)
        {
            if (entry->name == "object")
            {
                Object object;
                object.name = entry->AttributeValue("name");
                object.picture = entry->AttributeValue("picture");
                object.queue = std::stoi(entry->AttributeValue("queue", "1"));
                std::istringstream(entry->AttributeValue("rect")) >> object.x >> object.y >>
                    object.width >> object.height;
                std::istringstream(entry->AttributeValue("hit")) >> object.hitX >> object.hitY;
                level.objects.push_back(object);
            }
            else if (entry->name == "zone")
            {
                Zone zone{entry->AttributeValue("name"), entry->AttributeValue("to")};
                std::istringstream(entry->AttributeValue("rect")) >> zone.x1 >> zone.y1 >>
                    zone.x2 >> zone.y2;
                level.zones.push_back(zone);
            }
        }
        levels.push_back(std::move(level));
    }
    return true;
}

} // namespace Vorn
