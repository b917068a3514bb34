#pragma once

#include "game/lint/LintManifest.h"

#include <set>
#include <string>
#include <vector>

namespace VornTest
{

// The rule that the story's next step can be found from what the player has read: before an
// item is used where it is meant to be (a zone of its <item used_at>), some text the player has
// read (a message, a found item's text, a comic line, a note) names both the item and that
// place, each by the name the manifest gives it (<item called>, <zone called>). An item used
// anywhere else is answered with words (a message), never dropped back in silence; so is one
// used where it belongs that the game gives back (before its time, or with parts missing). A text
// that asks for an item the player has never held (names it) says where it lies (<item found_at>),
// or a text read before it did.
class StoryLeadCheck
{
public:
    explicit StoryLeadCheck(const Vorn::LintManifest& manifest) : manifest(manifest) {}

    // A text the player has read; the found-item dialog's text is about the item just found.
    void Read(const std::wstring& text, bool foundItemText = false);
    // The item is in the player's hands (or was once).
    void Held(const std::string& item) { held.insert(item); }
    // The item was held before the watch began: the texts that led to its use were read then.
    void LedBefore(const std::string& item) { ledBefore.insert(item); }
    // The item is about to be used on the zone (or in the close-up the zone opened).
    void BeforeUse(const std::string& item, const std::string& zone);
    // It was used there; answered: the game showed a message since it was; kept: the item is in
    // the player's hands again (the game did not take it).
    void AfterUse(const std::string& item, const std::string& zone, bool answered,
                  bool kept = false);
    // Each problem once, in the order found.
    const std::vector<std::string>& Problems() const { return problems; }

private:
    bool UsedThere(const Vorn::LintManifest::Item& item, const std::string& zone) const;
    void Report(const std::string& problem);

    const Vorn::LintManifest& manifest;
    std::set<std::wstring> read;
    std::set<std::string> held;
    std::set<std::string> ledBefore;
    std::vector<std::string> problems;
};

} // namespace VornTest
