#pragma once

#include "ClauseCheck.h"
#include "GameProbe.h"
#include "StoryBoards.h"

#include "game/lint/LintManifest.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorn
{
class CGameApp;
class UserProfile;
} // namespace Vorn

namespace VornTest
{

// Every text on the screen judged against the story's state at each look (ClauseCheck): the
// messages, refusals, tooltips and locked texts (GameProbe::ShownTexts, comic lines aside), the
// labels of the pictures shown and the newest note. The names are the items (what the texts call
// them, their inventory labels, their head noun), the things a zone answers on (its name in the
// texts and its tooltip, less its leading small words; done once a zone of it that takes an item
// is switched off) and the places (a location's title head
// and the tooltips of the ways there). A locked zone that answers a click is shut while a zone
// under it has never been on, or while the story unlocks it later; its refusal, and a message
// that says a thing here is shut, names what opens it: the items used at the shut zone, at the
// zones under it or at a thing the refusal names here.
class ShownTextsCheck
{
public:
    ShownTextsCheck(const Vorn::LintManifest& manifest, const Vorn::CGameApp& app,
                    const StoryBoards& boards);

    void Look(const GameProbe& probe, const Vorn::UserProfile& profile);
    // What an earlier watch of the same play saw: the items held and the locations (lower-case
    // paths) stood on.
    void Recall(const std::set<std::string>& held, const std::set<std::string>& levels);
    // Each problem once, in the order found.
    const std::vector<std::string>& Problems() const { return problems; }

    // The source of a comic's line (GameProbe::ShownTexts).
    static constexpr const char* kComicLine = "the comic line";

    // A tooltip's words less its leading small words ("To the farm yard": "farm yard").
    static std::wstring Bare(const std::wstring& text);

private:
    struct Thing
    {
        std::set<std::string> zones;    // zone names
        std::set<std::string> useZones; // those that take an item: switched off, the use is done
        std::set<std::string> levels;
        std::set<std::string> ways; // ways it covers: it stands for their place once they are off
    };
    void ReadNames(const Vorn::UserProfile& profile);
    void Judge(const std::string& source, const std::wstring& text, ClauseCheck::Held held);
    void JudgeRefusals(const GameProbe& probe);
    void JudgeRefusal(const std::string& source, const std::wstring& text,
                      const std::vector<const GameProbe::Zone*>& shut,
                      const std::vector<GameProbe::Zone>& zones);
    bool Shut(const GameProbe::Zone& zone, const std::vector<GameProbe::Zone>& zones) const;
    std::string StateKey(const GameProbe& probe, const Vorn::UserProfile& profile) const;
    const std::vector<const Vorn::LintManifest::Label*>& LabelsOf(const std::string& picture);
    void Report(const std::string& problem);

    const Vorn::LintManifest& manifest;
    const Vorn::CGameApp& app;
    const StoryBoards& boards;
    std::set<std::string> unlockedLater; // zones the story unlocks at some time
    std::set<std::string> itemZones;     // zones where an item is used
    std::set<std::string> everHeld;
    std::map<std::string, std::wstring> itemLabels; // inventory label, by item name
    std::set<std::string> visited;                  // lower-case level paths stood on
    std::set<std::string> disabled;                 // the profile's switched-off zones now
    std::string level;                              // lower-case path now
    std::vector<ClauseCheck::Name> names;
    std::vector<std::string> nameKeys; // each name's item or thing key
    std::map<std::string, Thing> things;
    std::string stateKey;
    int newestNote = 0; // the newest note at the last look on a location (0: none)
    bool notesSeen = false;
    std::set<std::wstring> judged; // texts judged in this state
    // The words on each picture, by the picture's path: asked for every object at every update.
    std::map<std::string, std::vector<const Vorn::LintManifest::Label*>> labelsOf;
    std::vector<std::string> problems;
    std::set<std::string> reported;
};

} // namespace VornTest
