/*
 * Counts a board's objects against one limit, taking a file's elements whole or not at all.
 */
#include "game/boards/base/BoardObjectBudget.h"

#include "platform/system/WarningOutput.h"

namespace Vorn
{

bool BoardObjectBudget::Take(const std::string& path, size_t elements, const char* dropped)
{
    // Subtracting avoids overflow from a huge count; taken never exceeds kMaxObjects.
    if (elements <= kMaxObjects - taken)
    {
        taken += elements;
        return true;
    }
    Platform::WarningOutput::WriteOncePerFile(
        path, std::to_string(elements) + " elements would give the board more than " +
                  std::to_string(kMaxObjects) + " objects; " + dropped);
    return false;
}

} // namespace Vorn
