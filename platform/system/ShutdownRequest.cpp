#include "platform/system/ShutdownRequest.h"

namespace Vorn::Platform
{

namespace
{
std::atomic<bool> gRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
} // namespace

void ShutdownRequest::Raise()
{
    gRequested.store(true);
}

bool ShutdownRequest::Raised()
{
    return gRequested.load();
}

const std::atomic<bool>& ShutdownRequest::Flag()
{
    return gRequested;
}

void ShutdownRequest::Clear()
{
    gRequested.store(false);
}

} // namespace Vorn::Platform
