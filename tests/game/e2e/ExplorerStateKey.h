#pragma once

#include "TextStatesWatched.h"

#include "game/lint/LintManifest.h"

#include <string>

namespace Vorn
{
class UserProfile;
}

namespace VornTest
{

// What the text checks judge the next screen by beyond the save's lines, as lines of a state's
// key: the notes in the order they came (the newest last), the items ever held, the locations
// stood on, and the leads the texts read have given (an item's place, an item with the zone it is
// used at). Two plays that differ in any of them are two states.
class ExplorerStateKey
{
public:
    explicit ExplorerStateKey(const Vorn::LintManifest& manifest) : manifest(manifest) {}

    std::string Lines(const Vorn::UserProfile* profile,
                      const TextStatesWatched::Memory& memory) const;
    // The part that tells the explorer's states apart: the notes in order and the items ever
    // held. The places stood on and the leads read grow with every walk, and the states with them.
    static std::string StateLines(const Vorn::UserProfile* profile,
                                  const TextStatesWatched::Memory& memory);
    // The lines of one key missing in the other, "-" and "+" before them.
    static std::string Difference(const std::string& before, const std::string& after);

private:
    std::string Leads(const std::set<std::wstring>& read) const;

    const Vorn::LintManifest& manifest;
};

} // namespace VornTest
