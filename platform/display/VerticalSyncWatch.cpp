/*
 * Counts waited presents that follow the one before too soon and latches the missing flag after
 * enough of them in a row.
 */
#include "platform/display/VerticalSyncWatch.h"

namespace Vorn::Platform
{

void VerticalSyncWatch::Presented(bool waited, uint32_t now, int32_t msPerRefresh)
{
    if (!waited)
    {
        haveLast = false;
        early = 0;
        return;
    }
    // At 16 ms per refresh a gap of 11 ms is early (44 < 48) and 12 ms is not; the unsigned
    // difference survives a wrap of the clock.
    const bool soon = haveLast && int64_t(now - lastWaited) * 4 < int64_t(msPerRefresh) * 3;
    early = soon ? early + 1 : 0;
    missing = missing || early >= kEarlyInARow;
    lastWaited = now;
    haveLast = true;
}

} // namespace Vorn::Platform
