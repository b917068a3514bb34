#include "game/lint/LintManifest.h"

#include "game/lint/LintPicture.h"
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
    LintManifest::State state{node.AttributeValue("name"), {}, {}, {}, {}, {},
                              node.AttributeValue("level")};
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

LintManifest::Item ReadItem(const XmlNode& node)
{
    LintManifest::Item item;
    item.name = node.AttributeValue("name");
    item.called = node.AttributeValue("called");
    std::istringstream zones(node.AttributeValue("used_at"));
    for (std::string zone; zones >> zone;)
        item.usedAt.push_back(zone);
    item.foundAt = node.AttributeValue("found_at");
    item.text = node.AttributeValue("text");
    item.itemText = node.AttributeValue("item_text");
    item.itemImage = node.AttributeValue("item_image");
    item.image = node.AttributeValue("image");
    return item;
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
        if (node->name == "item")
            items.push_back(ReadItem(*node));
        if (node->name == "mark")
        {
            Mark mark{node->AttributeValue("picture")};
            std::istringstream(node->AttributeValue("rect")) >> mark.x >> mark.y >> mark.width >>
                mark.height;
            marks.push_back(mark);
        }
        if (node->name == "text_state")
            textStates.push_back({std::atoi(node->AttributeValue("id").c_str()),
                                  node->AttributeValue("since"), node->AttributeValue("until"),
                                  node->AttributeValue("done")});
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
                Zone zone;
                zone.name = entry->AttributeValue("name");
                zone.target = entry->AttributeValue("to");
                std::istringstream(entry->AttributeValue("rect")) >> zone.x1 >> zone.y1 >>
                    zone.x2 >> zone.y2;
                zone.called = entry->AttributeValue("called");
                level.zones.push_back(zone);
            }
        }
        levels.push_back(std::move(level));
    }
    return true;
}

const LintManifest::Item* LintManifest::FindItem(const std::string& name) const
{
    for (const Item& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

const LintManifest::Zone* LintManifest::FindZone(const std::string& name) const
{
    for (const Level& level : levels)
        for (const Zone& zone : level.zones)
            if (zone.name == name)
                return &zone;
    return nullptr;
}

std::vector<const LintManifest::Label*> LintManifest::LabelsOf(const std::string& picture) const
{
    std::vector<const Label*> found;
    for (const Label& label : labels)
        if (!label.frameNumber && LintPicture::WithoutExtension(label.picture) == picture)
            found.push_back(&label);
    return found;
}

} // namespace Vorn
