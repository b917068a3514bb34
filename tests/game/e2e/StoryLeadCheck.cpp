/*
 * Judges texts and item uses as they happen, against the names in the manifest, and collects what
 * breaks the rule as sentences. Read stores the texts that BeforeUse searches later, so texts must
 * come in the order the player sees them. Held and LedBefore must be called before the Read or
 * BeforeUse they are to excuse. AfterUse looks at no texts and relies on what its caller says of
 * the answer.
 */
#include "StoryLeadCheck.h"

#include "game/lint/ThingNames.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>

namespace VornTest
{

void StoryLeadCheck::Read(const std::wstring& text, bool foundItemText)
{
    // A text is judged at its first reading only; showing it again reports nothing new.
    if (read.count(text))
        return;
    for (const Vorn::LintManifest::Item& item : manifest.items)
    {
        const std::wstring thing = Vorn::Platform::Utf8ToWide(item.called);
        const std::wstring place = Vorn::Platform::Utf8ToWide(item.foundAt);
        const auto toldWhere = [&](const std::wstring& told)
        { return Vorn::ThingNames::Names(told, thing) && Vorn::ThingNames::Names(told, place); };
        // An item with no place given is not checked. The text itself is tested apart from the
        // earlier ones because it joins them only after the loop.
        if (foundItemText || place.empty() || held.count(item.name) ||
            !Vorn::ThingNames::Names(text, thing) || toldWhere(text) ||
            std::any_of(read.begin(), read.end(), toldWhere))
            continue;
        Report("\"" + Vorn::Platform::WideToUtf8(text) + "\" asks for the " + item.called + " (" +
               item.name + ") before any text the player has read says where it lies (" +
               item.foundAt + ")");
    }
    // Found-item texts are stored too, so they can lead to a later use.
    read.insert(text);
}

bool StoryLeadCheck::UsedThere(const Vorn::LintManifest::Item& item, const std::string& zone) const
{
    return std::find(item.usedAt.begin(), item.usedAt.end(), zone) != item.usedAt.end();
}

void StoryLeadCheck::BeforeUse(const std::string& itemName, const std::string& zoneName)
{
    const Vorn::LintManifest::Item* item = manifest.FindItem(itemName);
    if (!item)
    {
        Report("the item " + itemName + " has no name in the texts (<item called>)");
        return;
    }
    // Use in another place needs no lead; AfterUse judges it by the answer.
    if (!UsedThere(*item, zoneName))
        return;
    const Vorn::LintManifest::Zone* zone = manifest.FindZone(zoneName);
    if (!zone || zone->called.empty())
    {
        Report("the zone " + zoneName + ", where " + itemName +
               " is used, has no name in the texts (called)");
        return;
    }
    const std::wstring thing = Vorn::Platform::Utf8ToWide(item->called);
    const std::wstring place = Vorn::Platform::Utf8ToWide(zone->called);
    // One text must name both: "A big rusty key." and "The cowshed door is locked." together do
    // not count. LedBefore excuses only this check, not the missing names above.
    if (!ledBefore.count(itemName) && std::none_of(read.begin(), read.end(),
                                                   [&](const std::wstring& text) {
                                                       return Vorn::ThingNames::Names(text,
                                                                                      thing) &&
                                                              Vorn::ThingNames::Names(text, place);
                                                   }))
        Report("the " + item->called + " (" + itemName + ") is used on the " + zone->called + " (" +
               zoneName + ") before any text the player has read names both");
}

void StoryLeadCheck::AfterUse(const std::string& itemName, const std::string& zoneName,
                              bool answered, bool kept)
{
    // An item the manifest does not know is null here and falls through to the last report, as one
    // used out of place.
    const Vorn::LintManifest::Item* item = manifest.FindItem(itemName);
    if (answered)
        return;
    if (item && UsedThere(*item, zoneName))
    {
        // When the item was taken, silence is accepted.
        if (kept)
            Report("the item " + itemName + " used on the zone " + zoneName +
                   ", where it belongs, is given back without a word saying why");
        return;
    }
    Report("the item " + itemName + " used on the zone " + zoneName +
           ", where it is not meant to be used, is dropped back without a word");
}

void StoryLeadCheck::Report(const std::string& problem)
{
    if (std::find(problems.begin(), problems.end(), problem) == problems.end())
        problems.push_back(problem);
}

} // namespace VornTest
