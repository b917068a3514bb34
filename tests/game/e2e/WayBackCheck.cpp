/*
 * Finds open ways whose tooltip says "back" although the game's history lacks the level they lead
 * to; a look hands the probe's level, zones and history to the static judge and keeps each problem
 * once.
 */
#include "WayBackCheck.h"

#include "framework/core/Strings.h"
#include "game/lint/ThingNames.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>

namespace VornTest
{

void WayBackCheck::Look(const GameProbe& probe)
{
    if (probe.BoardKind() != "xo")
        return;
    for (const std::string& problem : Judge(probe.LevelPath(), probe.Zones(), probe.LevelHistory()))
        if (reported.insert(problem).second)
            problems.push_back(problem);
}

std::vector<std::string> WayBackCheck::Judge(const std::string& level,
                                             const std::vector<GameProbe::Zone>& zones,
                                             const std::vector<std::string>& history)
{
    std::vector<std::string> found;
    for (const GameProbe::Zone& zone : zones)
    {
        // The search below is for the lower-case path, so the history's entries have to be
        // lower-case too.
        const std::string target = Vorn::LowerCaseCp1251(zone.target);
        // The space after "back" matters: "Backyard" becomes " backyard " and is passed over.
        if (!zone.enabled || zone.locked || target.empty() ||
            !Vorn::ThingNames::Words(zone.text).starts_with(L" back ") ||
            std::find(history.begin(), history.end(), target) != history.end())
            continue;
        found.push_back(level + ": the way " + zone.name + " says \"" +
                        Vorn::Platform::WideToUtf8(zone.text) + "\" before " + zone.target +
                        " was shown");
    }
    return found;
}

} // namespace VornTest
