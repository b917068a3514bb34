/*
 * Gathers the generator's entries in one data object in memory, then turns the whole of it into
 * text and saves that in a single step.
 */
#include "tools/datagen/Manifest.h"

#include "tools/datagen/TextFile.h"
#include "tools/manifest/DataManifestWriter.h"

#include <algorithm>

namespace DataGen
{

// Fields other than the path and type keep their defaults, for the caller to fill through the
// returned reference.
Vorn::DataManifest::Level& Manifest::AddLevel(const std::string& path, const std::string& type)
{
    data.levels.push_back({.path = path, .type = type});
    return data.levels.back();
}

bool Manifest::HasLevel(const std::string& path) const
{
    // Takes its text by value, so the stored path stays as written; "Maps/A.xml" and "maps/a.xml"
    // both fold to the latter.
    const auto folded = [](std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(), ::tolower);
        return text;
    };
    return std::any_of(data.levels.begin(), data.levels.end(),
                       [&](const auto& level) { return folded(level.path) == folded(path); });
}

void Manifest::AddLabel(const std::string& picture, const std::string& text, const Box& box,
                        uint32_t rgb, bool frameNumber)
{
    data.labels.push_back({picture, text, box.x, box.y, box.width, box.height, rgb, frameNumber});
}

void Manifest::AddMark(const std::string& picture, const Box& box)
{
    data.marks.push_back({picture, box.x, box.y, box.width, box.height});
}

// Names must match exactly here, letter case included. Call it before adding the new drawing's
// labels, or those go too.
void Manifest::ForgetLabels(const std::string& picture)
{
    std::erase_if(data.labels, [&](const auto& label) { return label.picture == picture; });
    std::erase_if(data.marks, [&](const auto& mark) { return mark.picture == picture; });
}

bool Manifest::Write(const std::string& path) const
{
    return TextFile::Write(path, Vorn::DataManifestWriter::Text(data));
}

} // namespace DataGen
