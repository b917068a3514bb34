#pragma once

#include "SentPlaceCheck.h"

#include "game/boards/base/ZoneRecord.h"
#include "game/lint/LintManifest.h"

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
// state leaves them, as the board applies it on entry: turned off, on, locked and unlocked.
class StoryBoards
{
public:
    StoryBoards(const Vorn::LintManifest& manifest, const Vorn::CGameApp& app);

    std::vector<SentPlaceCheck::Board> In(const Vorn::UserProfile& profile) const;

private:
    std::vector<std::pair<std::string, std::vector<Vorn::ZoneRecord>>> levels;
};

} // namespace VornTest
