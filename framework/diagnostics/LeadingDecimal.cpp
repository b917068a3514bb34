/*
 * Parses in 64 bits and clamps afterwards, so a number too large for an int ends at the nearest
 * limit instead of overflowing.
 */
#include "framework/diagnostics/LeadingDecimal.h"

#include <cstdint>
#include <limits>

namespace Vorn
{

int LeadingDecimal(const std::string& text, size_t from)
{
    size_t i = from;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    constexpr int64_t limit = int64_t(std::numeric_limits<int>::max()) + 1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        // Once value has reached the limit, further digits are passed over without being added, so
        // a digit string of any length stays far inside 64 bits.
        if (value < limit)
            value = value * 10 + (text[i] - '0');
    }
    if (value > limit)
        value = limit;
    if (negative)
        return static_cast<int>(-value);
    // limit is 2147483648, which fits an int only when negated; without a minus sign it becomes
    // 2147483647.
    return static_cast<int>(value == limit ? limit - 1 : value);
}

} // namespace Vorn
