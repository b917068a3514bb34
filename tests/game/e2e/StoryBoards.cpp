/*
 * Reads the zones and titles of the locations once, then lays a profile's story state over copies
 * of them on request. The constructor fills levels and titles from the manifest and the level
 * files. In leaves both untouched, so it can be called again for any later state of the profile.
 */
#include "StoryBoards.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/BoardObjectBudget.h"
#include "game/boards/base/LevelFile.h"
#include "game/lint/LintPicture.h"
#include "game/lint/PlaceNames.h"
#include "game/services/ParseXmlFile.h"
#include "game/story/LevelType.h"
#include "game/story/UserProfile.h"

#include <algorithm>

namespace VornTest
{

namespace
{

bool Listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Joins labels to levels through the backdrop's path without its extension. Labels tied to a frame
// number are left out, and emplace keeps the first label of a picture. A location with no such
// label has no entry.
std::map<std::string, std::string> StoryBoards::TitlesOf(const Vorn::DataManifest& manifest)
{
    std::map<std::string, std::string> labels; // by picture, without its extension
    for (const Vorn::DataManifest::Label& label : manifest.labels)
        if (!label.frameNumber)
            labels.emplace(Vorn::LintPicture::WithoutExtension(label.picture), label.text);
    std::map<std::string, std::string> found;
    for (const Vorn::DataManifest::Level& level : manifest.levels)
        if (level.type == Vorn::LevelTypeText(Vorn::LevelType::Xo))
            if (const auto title = labels.find(Vorn::PlaceNames::Backdrop(level.path));
                title != labels.end())
                found.emplace(Vorn::LowerCaseCp1251(level.path), title->second);
    return found;
}

StoryBoards::StoryBoards(const Vorn::LintManifest& manifest, const Vorn::CGameApp& app)
    : titles(TitlesOf(manifest))
{
    for (const Vorn::LintManifest::Level& level : manifest.levels)
    {
        if (level.type != Vorn::LevelTypeText(Vorn::LevelType::Xo))
            continue;
        // A file that gives no root is treated like one with no zones: the level is left out of
        // levels, though its title stays.
        const auto root = Vorn::ParseXmlFile(level.path);
        const std::string zones = root ? root->AttributeValue("transfert_zones") : "";
        if (zones.empty())
            continue;
        // Made anew for each level, so the zones of one do not count against the next.
        Vorn::BoardObjectBudget budget;
        levels.emplace_back(level.path,
                            Vorn::LevelFile::ReadTransferZones(
                                zones, [&app](int id) { return app.GetText(id); }, budget));
    }
}

std::vector<SentPlaceCheck::Board> StoryBoards::In(const Vorn::UserProfile& profile) const
{
    std::vector<SentPlaceCheck::Board> boards;
    for (const auto& [level, records] : levels)
    {
        SentPlaceCheck::Board& board = boards.emplace_back();
        board.level = level;
        // Copied by value, since the profile's changes must not reach the stored records.
        for (Vorn::ZoneRecord zone : records)
        {
            // Being listed as enabled wins: a zone in both lists is on.
            zone.enabled = (zone.enabled && !Listed(profile.DisabledZones(), zone.name)) ||
                           Listed(profile.EnabledZones(), zone.name);
            for (const Vorn::LockedZoneRecord& locked : profile.LockedZones())
                if (locked.zone == zone.name)
                {
                    zone.locked = true;
                    zone.lockedText = locked.text;
                }
            // Applied after the locks, so an unlock overrides both the level file's own lock and
            // the profile's. The locked text is left in place.
            zone.locked = zone.locked && !Listed(profile.UnlockedZones(), zone.name);
            board.zones.push_back(GameProbe::Seen(zone));
        }
    }
    return boards;
}

} // namespace VornTest
