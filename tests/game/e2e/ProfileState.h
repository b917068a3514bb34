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

    // The lines of a chapter's end that say what was done there: all but its notes and items.
    // Which notes are written depends on the order of play (a note that would send to what is
    // done already is not written), and an item the end holds may be used already, ahead of
    // the story (a mower part fitted, a mirror put in its frame).
    static std::multiset<std::string> DoneAtEnd(const std::multiset<std::string>& end);
    // How many of the lines done at an end the lines held hold, each as often as the end has it.
    static size_t HeldOf(const std::multiset<std::string>& held,
                         const std::multiset<std::string>& done);

    // The profile as a <profile_state of="end"> element in the sample's syntax.
    static std::string Xml(const Vorn::UserProfile& profile);
};

} // namespace VornTest
