/*
 * Keeps a stop flag and the time it was raised in two lock-free atomics, so a signal handler can
 * set them while other threads poll.
 */
#include "platform/system/ShutdownRequest.h"

#include <ctime>

namespace Vorn::Platform
{

namespace
{
std::atomic<bool> gRequested{false};
// An atomic built on a lock could hang a handler that interrupted the lock's holder.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<int64_t> gRaisedAtMs{0};
static_assert(std::atomic<int64_t>::is_always_lock_free);

// clock_gettime is safe in a signal handler.
int64_t MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
} // namespace

void ShutdownRequest::Raise()
{
    // The first request is the one waited on.
    if (!gRequested.load())
        gRaisedAtMs.store(MonotonicMs());
    // Stored after the time, so a thread that sees the flag set also finds the time in place.
    gRequested.store(true);
}

int64_t ShutdownRequest::MsSinceRaised()
{
    return gRequested.load() ? MonotonicMs() - gRaisedAtMs.load() : -1;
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
