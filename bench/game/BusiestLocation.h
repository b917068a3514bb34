/*
 * Parses the manifest and scans its top-level nodes once, counting the direct "object" children of
 * each level of type "xo" and keeping the path with the highest count.
 */
#pragma once

#include "game/services/ParseXmlFile.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Bench
{

// The location level of the sample manifest with the most board objects, and their count.
inline std::pair<std::string, int> BusiestLocation(const std::string& manifestFile)
{
    std::ifstream in(manifestFile, std::ios::binary);
    const auto manifest = ParseXmlText(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    // Starting at -1 lets a level without objects win; an empty path with -1 means no level
    // matched or nothing was parsed.
    std::pair<std::string, int> busiest{"", -1};
    for (const XmlNode* level : manifest ? manifest->children : std::vector<XmlNode*>{})
    {
        if (level->name != "level" || level->AttributeValue("type") != "xo")
            continue;
        int objects = 0;
        for (const XmlNode* child : level->children)
            objects += child->name == "object";
        // On a tie the earlier level stays.
        if (objects > busiest.second)
            busiest = {level->AttributeValue("path"), objects};
    }
    return busiest;
}

} // namespace Vorn::Bench
