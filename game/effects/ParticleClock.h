#pragma once

#include <cstdint>

namespace Vorn
{

// The particle library follows the real clock: each board update advances it by the
// milliseconds since the previous advance, measured against one last tick that every board
// shares. A gap of nothing or of more than half a second advances one update's 10 ms.
class ParticleClock
{
public:
    static constexpr double kFallbackMs = 10;
    static constexpr uint32_t kLongestGapMs = 500;

    // The clock every board uses.
    static ParticleClock& Shared();

    // Milliseconds to advance at tick count now (wrap-safe).
    double Advance(uint32_t now);

private:
    uint32_t lastTick = 0;
};

} // namespace Vorn
