/*
 * Thins out window messages as they are queued: Push weighs a new one against those waiting, and
 * Pop hands them out oldest first.
 */
#include "framework/app/DeferredQueue.h"

#include <algorithm>

namespace Vorn
{

namespace
{

bool IsSystemChange(uint32_t message)
{
    return message == Platform::Msg::SysColorChange || message == Platform::Msg::DisplayChange;
}

} // namespace

bool DeferredQueue::Push(const DeferredMessage& message)
{
    using namespace Platform;
    if (!messages.empty())
    {
        const uint32_t last = messages.back().message;
        // Looking at the last message is enough: nothing gets in behind a close, so a queued close
        // is last.
        if (last == Msg::Close)
            return false;
        if (last == Msg::Timer && message.message == Msg::Timer)
            return false;
    }
    // Both kinds count as one here, so a display change is dropped behind a waiting colour change,
    // wherever it stands.
    if (IsSystemChange(message.message) &&
        std::any_of(messages.begin(), messages.end(),
                    [](const DeferredMessage& queued) { return IsSystemChange(queued.message); }))
        return false;
    messages.push_back(message);
    return true;
}

bool DeferredQueue::Pop(DeferredMessage& out)
{
    if (messages.empty())
        return false;
    out = messages.front();
    messages.pop_front();
    return true;
}

} // namespace Vorn
