#pragma once

#include "SentPlaceCheck.h"

#include "game/boards/base/ZoneRecord.h"
#include "game/lint/LintManifest.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vorn
{
class CGameApp;
class UserProfile;
} // namespace Vorn

namespace VornTest
{

// Every location of the data with its zones as its board reads them, and as a profile's story
// state leaves them, as the board applies it on entry: turned off, on, locked and unlocked; and
// with its title.
class StoryBoards
{
public:
    StoryBoards(const Vorn::LintManifest& manifest, const Vorn::CGameApp& app);

    std::vector<SentPlaceCheck::Board> In(const Vorn::UserProfile& profile) const;
    // A location's title on the screen (the label of its backdrop), by lower-case path.
    static std::map<std::string, std::string> TitlesOf(const Vorn::DataManifest& manifest);
    const std::map<std::string, std::string>& Titles() const { return titles; }

private:
    std::vector<std::pair<std::string, std::vector<Vorn::ZoneRecord>>> levels;
    std::map<std::string, std::string> titles;
};

} // namespace VornTest
