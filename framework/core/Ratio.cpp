/*
 * Reduces a fraction with Euclid's algorithm: for 1920:1080 the loop ends with b = 120, giving
 * 16:9.
 */
#include "framework/core/Ratio.h"

namespace Vorn
{

void Ratio::Set(int32_t n, int32_t d)
{
    if (n == 0 && d == 0)
        return;
    int64_t a = d;
    int64_t b = n;
    while (a != 0)
    {
        const int64_t rest = b % a;
        b = a;
        a = rest;
    }
    numerator = int32_t(n / b);
    denominator = int32_t(d / b);
}

} // namespace Vorn
