#include "ThingWordsCheck.h"

#include "framework/core/Strings.h"
#include "game/lint/ThingNames.h"
#include "platform/system/TextEncoding.h"

#include <map>

namespace VornTest
{

namespace
{

// The owners the text names the thing with, in its words ("scientist s" of "the scientist's
// computer").
std::set<std::wstring> OwnersIn(const std::wstring& text, const std::wstring& thing)
{
    std::set<std::wstring> owners;
    const std::wstring words = Vorn::ThingNames::Words(text);
    const std::wstring name = Vorn::ThingNames::Words(thing);
    for (size_t at = words.find(name); name != L" " && at != std::wstring::npos;
         at = words.find(name, at + 1))
    {
        const std::wstring before = words.substr(0, at + 1);
        if (!before.ends_with(L" s "))
            continue;
        const size_t start = before.rfind(L' ', before.size() - 4);
        if (start != std::wstring::npos && start + 1 < before.size() - 3)
            owners.insert(before.substr(start, before.size() - start));
    }
    return owners;
}

bool Overlaps(const ThingWordsCheck::Label& label, const GameProbe::Zone& zone)
{
    return label.x < zone.x + zone.width && zone.x < label.x + label.width &&
           label.y < zone.y + zone.height && zone.y < label.y + label.height;
}

std::string Utf8(const std::wstring& text)
{
    return Vorn::Platform::WideToUtf8(text);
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
        if (!zone.enabled || !called.count(zone.name))
            continue;
        std::wstring& words = shown[zone.name];
        words += Vorn::ThingNames::Words(zone.text);
        for (const ThingWordsCheck::Label& label : labels)
            if (Overlaps(label, zone))
                words += Vorn::ThingNames::Words(label.text);
    }
    std::vector<std::string> found;
    for (const auto& [zone, words] : shown)
    {
        const std::wstring& name = called.at(zone);
        const std::string head = level + ": the " + Utf8(name) + " (" + zone + ")";
        if (words.find(Vorn::ThingNames::Words(name)) == std::wstring::npos)
            found.push_back(head + " shows neither in a tooltip nor in a label the name the "
                                   "texts use");
        for (const std::wstring& text : read)
            for (const std::wstring& owner : OwnersIn(text, name))
                if (words.find(owner) == std::wstring::npos)
                    found.push_back(head + " is named by \"" + Utf8(text) + "\" with \"" +
                                    Utf8(owner.substr(1, owner.size() - 4)) +
                                    "'s\", which neither its tooltip nor its label shows");
    }
    return found;
}

void ThingWordsCheck::Look(const std::string& level, const std::vector<GameProbe::Zone>& zones,
                           const std::set<std::wstring>& read)
{
    const auto here = labels.find(Vorn::LowerCaseCp1251(level));
    const std::vector<Label> none;
    for (const std::string& problem :
         Judge(called, here == labels.end() ? none : here->second, level, zones, read))
        if (reported.insert(problem).second)
            problems.push_back(problem);
}

} // namespace VornTest
