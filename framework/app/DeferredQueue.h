#pragma once

#include "platform/window/WindowMessage.h"

#include <cstddef>
#include <deque>

namespace Vorn
{

// One queued window message: window, message number, wParam, lParam.
using DeferredMessage = Platform::WindowMessage;

// The queue between the window procedure and the deferred pump. It coalesces:
// nothing is added after a close, a timer right behind a timer is dropped, and a
// system-colour or display change is dropped while either is queued.
class DeferredQueue
{
public:
    // True when the message was appended, false when coalescing dropped it.
    bool Push(const DeferredMessage& message);
    bool Pop(DeferredMessage& out);
    bool IsEmpty() const { return messages.empty(); }
    size_t Size() const { return messages.size(); }
    const std::deque<DeferredMessage>& Messages() const { return messages; }
    void Clear() { messages.clear(); }

private:
    std::deque<DeferredMessage> messages;
};

} // namespace Vorn
