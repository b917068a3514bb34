/*
 * Compares the texts a player has read with the words on the screen and collects a line for a
 * mismatch. A look at a level judges its zones by their tooltips and labels, then the read texts
 * by the places they name; an opened board is judged apart, by its title. The static judges keep
 * no state, and the two looking methods pass their results to one report that drops repeats.
 * Matching rests on word strings with a space at both ends, so a plain search finds whole words.
 */
#include "ThingWordsCheck.h"

#include "framework/core/Strings.h"
#include "game/lint/PlaceNames.h"
#include "game/lint/ThingNames.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <map>

namespace VornTest
{

namespace
{

// The rows at the top of a board where a label reads as its title.
constexpr int kTitleRows = 50;

// The owners the text names the thing with, in its words ("scientist s" of "the scientist's
// computer").
std::set<std::wstring> OwnersIn(const std::wstring& text, const std::wstring& thing)
{
    std::set<std::wstring> owners;
    const std::wstring words = Vorn::ThingNames::Words(text);
    const std::wstring name = Vorn::ThingNames::Words(thing);
    // A name without words comes out as a single space, which would match between any two words,
    // so it ends the loop at once.
    for (size_t at = words.find(name); name != L" " && at != std::wstring::npos;
         at = words.find(name, at + 1))
    {
        const std::wstring before = words.substr(0, at + 1);
        if (!before.ends_with(L" s "))
            continue;
        // Size minus 4 is the owner's last letter: " the scientist s " gives " scientist s ". If
        // nothing precedes the s, " s " has size 3, the subtraction wraps and the search starts
        // from the end; the next test then refuses the space it finds.
        const size_t start = before.rfind(L' ', before.size() - 4);
        if (start != std::wstring::npos && start + 1 < before.size() - 3)
            owners.insert(before.substr(start, before.size() - start));
    }
    return owners;
}

bool Overlaps(const ThingWordsCheck::Label& label, const GameProbe::Zone& zone)
{
    // The comparisons are strict, so rectangles that touch at an edge do not overlap.
    return label.x < zone.x + zone.width && zone.x < label.x + label.width &&
           label.y < zone.y + zone.height && zone.y < label.y + label.height;
}

std::string WordsUtf8(const std::wstring& text)
{
    return Vorn::Platform::WideToUtf8(text);
}

std::wstring Head(const std::wstring& title)
{
    return Vorn::Platform::Utf8ToWide(Vorn::PlaceNames::Head(WordsUtf8(title)));
}

bool ShowsItem(const std::vector<ThingWordsCheck::Label>& labels, const std::wstring& item)
{
    for (const ThingWordsCheck::Label& label : labels)
        if (Vorn::ThingNames::Names(label.text, item))
            return true;
    return false;
}

} // namespace

std::vector<std::string> ThingWordsCheck::Judge(const std::map<std::string, std::wstring>& called,
                                                const std::vector<Label>& labels,
                                                const std::string& level,
                                                const std::vector<GameProbe::Zone>& zones,
                                                const std::set<std::wstring>& read)
{
    // The words each named thing shows: the tooltips of its enabled zones (a thing may have
    // several) and the labels under them.
    std::map<std::string, std::wstring> shown;
    for (const GameProbe::Zone& zone : zones)
    {
        // A named thing with no enabled zone here gets no entry, and so no problem.
        if (!zone.enabled || !called.count(zone.name))
            continue;
        std::wstring& words = shown[zone.name];
        // Tooltip and label meet with two spaces at the seam, so a name of several words cannot
        // match half in one and half in the other.
        words += Vorn::ThingNames::Words(zone.text);
        for (const ThingWordsCheck::Label& label : labels)
            if (Overlaps(label, zone))
                words += Vorn::ThingNames::Words(label.text);
    }
    std::vector<std::string> found;
    for (const auto& [zone, words] : shown)
    {
        const std::wstring& name = called.at(zone);
        const std::string head = level + ": the " + WordsUtf8(name) + " (" + zone + ")";
        if (words.find(Vorn::ThingNames::Words(name)) == std::wstring::npos)
            found.push_back(head + " shows neither in a tooltip nor in a label the name the "
                                   "texts use");
        // The owner has to show as a possessive too, " scientist s ". For the message the first
        // space and the closing " s " are cut: 13 characters less 4 leave "scientist".
        for (const std::wstring& text : read)
            for (const std::wstring& owner : OwnersIn(text, name))
                if (words.find(owner) == std::wstring::npos)
                    found.push_back(head + " is named by \"" + WordsUtf8(text) + "\" with \"" +
                                    WordsUtf8(owner.substr(1, owner.size() - 4)) +
                                    "'s\", which neither its tooltip nor its label shows");
    }
    return found;
}

std::vector<ThingWordsCheck::SharedPlace>
ThingWordsCheck::SharedPlaces(const std::vector<std::pair<std::wstring, std::wstring>>& items,
                              const std::map<std::string, std::wstring>& titles,
                              const std::map<std::string, std::vector<Label>>& labels)
{
    std::map<std::wstring, int> heads; // how many titles share each head
    for (const auto& [path, title] : titles)
        ++heads[Vorn::ThingNames::Words(Head(title))];
    std::vector<SharedPlace> shared;
    for (const auto& [path, title] : titles)
    {
        // With "Stable, outside", "Stable, inside" and "Farm yard" the heads count 2 and 1, so an
        // item in the yard is left out. So is a level without labels, as nothing there shows that
        // the item lies on it.
        const auto shown = labels.find(path);
        if (heads[Vorn::ThingNames::Words(Head(title))] < 2 || shown == labels.end())
            continue;
        for (const auto& [item, place] : items)
            if (Vorn::ThingNames::Same(place, Head(title)) && ShowsItem(shown->second, item))
                shared.push_back({item, place, title});
    }
    return shared;
}

std::vector<std::string> ThingWordsCheck::JudgePlaces(const std::vector<SharedPlace>& shared,
                                                      const std::wstring& text)
{
    std::vector<std::string> found;
    // "The mower tank in the stable" names item and head and is reported; "at the stable, outside"
    // gives the title and passes, and "the mower tank found in the stable" passes as a
    // recollection.
    for (const SharedPlace& at : shared)
        if (Vorn::ThingNames::Names(text, at.item) && Vorn::ThingNames::Names(text, at.head) &&
            !Vorn::ThingNames::Names(text, at.item + L" found") &&
            !Vorn::ThingNames::Names(text, at.title))
            found.push_back("\"" + WordsUtf8(text) + "\" names where the " + WordsUtf8(at.item) +
                            " lies as the " + WordsUtf8(at.head) +
                            ", not by the title on the screen, \"" + WordsUtf8(at.title) +
                            "\", whose head other places share");
    return found;
}

std::vector<std::string> ThingWordsCheck::JudgeTitle(const std::string& level,
                                                     const GameProbe::Zone& opener,
                                                     const std::vector<std::wstring>& names,
                                                     const std::vector<Label>& shown)
{
    std::vector<std::string> found;
    // A label at row 27 counts as a title, one at row 90 does not. One word shared with one of the
    // names is enough: "Photo puzzle" suits an item called "pieces of a photo".
    for (const Label& label : shown)
        if (label.y < kTitleRows &&
            std::none_of(names.begin(), names.end(),
                         [&](const std::wstring& name)
                         { return Vorn::ThingNames::ShareAWord(label.text, name); }))
            found.push_back(level + ", opened by " + opener.name + " (\"" + WordsUtf8(opener.text) +
                            "\"), reads \"" + WordsUtf8(label.text) +
                            "\" as its title, which speaks of another thing");
    return found;
}

void ThingWordsCheck::LookAtOpened(const std::string& level, const GameProbe::Zone& opener,
                                   const std::vector<Label>& shown, const std::wstring& item)
{
    if (const auto thing = called.find(opener.name); thing != called.end())
        Report(JudgeTitle(level, opener, {thing->second, opener.text, item}, shown));
}

void ThingWordsCheck::Report(const std::vector<std::string>& found)
{
    // Repeated looks find the same problem again; the set lets it through once and the vector
    // keeps the order of first sight.
    for (const std::string& problem : found)
        if (reported.insert(problem).second)
            problems.push_back(problem);
}

void ThingWordsCheck::Look(const std::string& level, const std::vector<GameProbe::Zone>& zones,
                           const std::set<std::wstring>& read)
{
    // The labels are keyed by lower-case path, while the messages keep the level's own spelling.
    const auto here = labels.find(Vorn::LowerCaseCp1251(level));
    const std::vector<Label> none;
    std::vector<std::string> found =
        Judge(called, here == labels.end() ? none : here->second, level, zones, read);
    // A text is judged for places once, since the answer depends on it and the fixed list alone;
    // the zones are judged at each look because their tooltips and enabled state can change.
    for (const std::wstring& text : read)
        if (placesJudged.insert(text).second)
            for (std::string& problem : JudgePlaces(shared, text))
                found.push_back(std::move(problem));
    Report(found);
}

} // namespace VornTest
