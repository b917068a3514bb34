#pragma once

#include "game/services/XmlNode.h"

#include <set>
#include <string>

namespace Vorn
{
class UserProfile;
}

namespace VornTest
{

// A player's progress as lines ("flag have_payment=yes", "zone disabled to_seif", ...), read
// either from the game's profile or from a <profile_state> element of the sample, so the two
// can be compared exactly. Paths are case folded.
class ProfileState
{
public:
    static std::multiset<std::string> Of(const Vorn::UserProfile& profile);
    static std::multiset<std::string> Of(const Vorn::XmlNode& state);

    // "" when the profile holds exactly the state (level included; with partial="1" at least
    // its lines), else the lines that differ followed by the profile as a <profile_state>.
    static std::string Compare(const Vorn::UserProfile& profile, const Vorn::XmlNode& state);

    // Whether the line is a note's.
    static bool IsNote(const std::string& line);

    // The profile as a <profile_state of="end"> element in the sample's syntax.
    static std::string Xml(const Vorn::UserProfile& profile);
};

} // namespace VornTest
