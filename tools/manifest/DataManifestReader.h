#pragma once

#include "tools/manifest/DataManifest.h"

#include <optional>
#include <string>
#include <vector>

namespace Vorn
{

// Reads "manifest.xml" as DataManifestWriter writes it. An entry must give what it is known by
// (a path, a name, a picture, an id) and, for what is drawn, its box and hit point; the other
// attributes may be left out (empty, or the field's default). A damaged manifest (not XML, an
// element of no known kind, a required attribute missing, a number that is not one) is read as
// none, with why in one line: "line 12: <object name="lamp">: "rect" is "1 2 x 4", not 4 whole
// numbers".
class DataManifestReader
{
public:
    static std::optional<DataManifest> Parse(const std::string& text, std::string& problem);
    // The file read through the data file opener; its path leads the problem.
    static std::optional<DataManifest> Read(const std::string& path, std::string& problem);

    // The words of a list attribute (the zones an item is used at).
    static std::vector<std::string> Words(const std::string& list);
};

} // namespace Vorn
