/*
 * Derives the time from the character count, spaces included: 90 characters give 2 + 6 = 8 s,
 * while 45 or fewer give the shortest, 5 s.
 */
#include "game/services/ReadingTime.h"

#include <algorithm>

namespace Vorn
{

float ReadingTime::Of(const std::wstring& text)
{
    return std::max(kShortest, kBeforeReading + static_cast<float>(text.size()) / kCharsPerSecond);
}

} // namespace Vorn
