#pragma once

#include <chrono>
#include <thread>

namespace VornTest
{

// The outer limit of every wait for an event in the tests. Tests wait for what they expect
// to happen, never for the machine to be fast: the limit only ends a test that would
// otherwise hang, and is generous enough for a sanitized build on one busy core.
constexpr std::chrono::seconds kEventWaitLimit{300};
constexpr int kEventWaitLimitSeconds = static_cast<int>(kEventWaitLimit.count());

// Calls poll() and checks done() until done() holds or the limit has passed; returns done().
template <class Done, class Poll>
bool WaitFor(Done done, Poll poll, std::chrono::milliseconds step = std::chrono::milliseconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + kEventWaitLimit;
    while (!done() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(step);
        poll();
    }
    return done();
}

template <class Done> bool WaitFor(Done done)
{
    return WaitFor(done, [] {});
}

} // namespace VornTest
