/*
 * Decides whether a record holds anything: one clicked target is enough, while a level name or an
 * entry's done mark alone does not count.
 */
#include "game/story/KeptProgress.h"

#include <algorithm>

namespace Vorn
{

bool KeptProgress::HoldsAny() const
{
    const auto found = [](const FindListEntry& entry)
    {
        return std::any_of(entry.targets.begin(), entry.targets.end(),
                           [](const FindTarget& target) { return target.clicked; });
    };
    return !placed.empty() || !toggled.empty() || foundBox ||
           std::any_of(findList.begin(), findList.end(), found);
}

} // namespace Vorn
