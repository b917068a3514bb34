/*
 * Turns tick counts into time steps by unsigned subtraction, which stays right when the counter
 * wraps.
 */
#include "game/effects/ParticleClock.h"

namespace Vorn
{

ParticleClock& ParticleClock::Shared()
{
    static ParticleClock clock;
    return clock;
}

double ParticleClock::Advance(uint32_t now)
{
    const uint32_t elapsed = now - lastTick;
    if (elapsed == 0)
        return kFallbackMs;
    // Stored before the gap test, so a long pause costs one fallback step.
    lastTick = now;
    return elapsed > kLongestGapMs ? kFallbackMs : static_cast<double>(elapsed);
}

} // namespace Vorn
