/*
 * Fills a manifest from a file or from text and answers look-ups by walking its lists in order.
 * Read and Parse both hand the reader's result to Take, which replaces the manifest only on
 * success, so a failed call keeps the old contents. The look-ups return pointers into those lists,
 * which a later successful Read or Parse makes invalid.
 */
#include "game/lint/LintManifest.h"

#include "game/lint/LintPicture.h"
#include "tools/manifest/DataManifestReader.h"

#include <optional>
#include <utility>

namespace Vorn
{

namespace
{

bool Take(std::optional<DataManifest> read, const std::string& why, DataManifest& into,
          std::string* problem)
{
    // Written before the result is looked at, so the caller's text is replaced on success as well.
    if (problem)
        *problem = why;
    if (!read)
        return false;
    into = std::move(*read);
    return true;
}

} // namespace

bool LintManifest::Read(const std::string& path, std::string* problem)
{
    std::string why;
    std::optional<DataManifest> read = DataManifestReader::Read(path, why);
    return Take(std::move(read), why, *this, problem);
}

bool LintManifest::Parse(const std::string& text, std::string* problem)
{
    std::string why;
    std::optional<DataManifest> read = DataManifestReader::Parse(text, why);
    return Take(std::move(read), why, *this, problem);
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

// The start alone is not enough: "images/lamp" also starts "images/lamp_big.png", so the stem must
// have the same length too.
std::vector<const LintManifest::Label*> LintManifest::LabelsOf(const std::string& picture) const
{
    std::vector<const Label*> found;
    // Asked for every object of every level: compared in place, without a copy of each path,
    // the start first (most labels differ there).
    for (const Label& label : labels)
        if (!label.frameNumber && label.picture.starts_with(picture) &&
            LintPicture::StemLength(label.picture) == picture.size())
            found.push_back(&label);
    return found;
}

} // namespace Vorn
