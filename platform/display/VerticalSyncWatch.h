#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// Tells whether presents that are to wait for the vertical blank do. A display without
// vertical sync (a virtual X server, a driver that has it turned off) shows them at once,
// and a loop that leaves its pacing to them would draw as fast as it can.
class VerticalSyncWatch
{
public:
    // More than a driver queues ahead: the first presents of a deep queue return at once.
    static constexpr int kEarlyInARow = 10;

    // A present was shown at now (ms); waited: it was to wait for the vertical blank.
    void Presented(bool waited, uint32_t now, int32_t msPerRefresh);
    // Set once kEarlyInARow waited presents in a row came less than three quarters of a
    // refresh period after the one before; it stays until Reset.
    bool Missing() const { return missing; }
    void Reset() { *this = VerticalSyncWatch(); }

private:
    bool haveLast = false;
    uint32_t lastWaited = 0;
    int early = 0;
    bool missing = false;
};

} // namespace Vorn::Platform
