#pragma once

#include "game/story/ProfileFileReader.h"
#include "game/story/UserProfile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn
{

class ProfileHost;

// Reads every player and the active player's name from one reading of a profile file (UTF-16
// little-endian units, see ProfileFileText) as the format's reader does: a line
// "active_user" takes the next line as the active player's name, a line "start_user_info" a
// player's block (UserProfile::Read), and any other line is passed over. What that reader
// would misread is damage: a block that breaks off, an "active_user" line without a name, a
// line that is no text, part of a block without its start line, half a character at the end,
// and lines none of which starts a record. After damage reading goes on at the next line that
// starts a record. Lines whose characters were kept or replaced (texts that cannot be shown,
// narrow texts with characters that are no byte) are no damage, but noted.
class ProfileStoreReader
{
public:
    // What a reading gave.
    struct Store
    {
        std::vector<std::unique_ptr<UserProfile>> profiles;
        std::wstring activeUser;
        // The first damage found: where it is, what it is and what was lost by it, and how
        // many more there are; empty when the file read whole.
        std::string damage;
        // The first line whose characters were kept or replaced (where, what was done) and
        // how many more there are; empty when there is none.
        std::string oddities;
        int wholeProfiles = 0;

        // Whether this store holds more than other does.
        bool GivesMore(const Store& other) const;
    };

    // Reads the units at once.
    ProfileStoreReader(std::string_view units, bool foldCrLf, const ProfileHost* host);

    Store& Result() { return store; }

private:
    void Read();
    void ReadActiveUser(size_t start);
    void ReadProfile(size_t start);
    // Notes damage found: problem says where and what; what was lost is owner (may be empty)
    // and the lines from the one at byte offset lostFrom to the next line after resumeAfter
    // that starts a record, where reading goes on.
    void Damaged(size_t resumeAfter, size_t lostFrom, const std::string& problem,
                 const std::string& owner);
    void Note(const std::string& problem, const std::string& lost);
    // Notes lines with odd characters: the first one (where and what) and how many there were.
    void NoteOdd(const std::string& first, size_t lines);
    // Counts the bytes read since the last call; false (damage noted) once reading has gone
    // over the file too many times.
    bool Spend();

    ProfileFileReader reader;
    const ProfileHost* host;
    Store store;
    std::string firstDamage;
    int moreDamage = 0;
    std::string firstOdd;
    size_t oddLines = 0;
    bool recordSeen = false;
    size_t budget;
    size_t spentTo = 0;
};

} // namespace Vorn
