#pragma once

#include "tools/manifest/DataManifest.h"

#include <string>
#include <vector>

namespace Vorn
{

// The generator's manifest (sample/manifest.xml of the build) with the look-ups the data lint
// asks of it.
struct LintManifest : DataManifest
{
    // False when the file cannot be read or is damaged; problem, when given, says why.
    bool Read(const std::string& path, std::string* problem = nullptr);
    bool Parse(const std::string& text, std::string* problem = nullptr);

    // The declared item of that name, or null.
    const Item* FindItem(const std::string& name) const;
    // The zone of that name on any level (the first), or null.
    const Zone* FindZone(const std::string& name) const;
    // The words written on a picture (by its path without the extension), frame numbers left
    // out.
    std::vector<const Label*> LabelsOf(const std::string& picture) const;
};

} // namespace Vorn
