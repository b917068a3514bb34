#include "platform/crash/StackWalker.h"

#include <unwind.h>

namespace Vorn::Platform
{

namespace
{

// The fault handler and the signal trampoline lie below the faulting frame.
constexpr int kMaxFramesBeforeFault = 64;

struct WalkState
{
    uint64_t faultPc = 0;
    StackFrame* frames = nullptr;
    int capacity = 0;
    int count = 0;
    int skipped = 0;
    bool started = false;
    bool stoppedByUs = false;
};

_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* argument)
{
    WalkState& state = *static_cast<WalkState*>(argument);
    const uint64_t pc = _Unwind_GetIP(context);
    if (!state.started)
    {
        if (pc != state.faultPc)
        {
            if (++state.skipped < kMaxFramesBeforeFault)
                return _URC_NO_REASON;
            state.stoppedByUs = true;
            return _URC_END_OF_STACK;
        }
        state.started = true;
    }
    if (state.count >= state.capacity)
    {
        state.stoppedByUs = true;
        return _URC_END_OF_STACK;
    }
    StackFrame& frame = state.frames[state.count];
    frame.pc = pc;
    frame.frame = _Unwind_GetCFA(context);
    frame.returnAddress = state.count > 0;
    ++state.count;
    return _URC_NO_REASON;
}

_Unwind_Reason_Code CountFrame(_Unwind_Context*, void*)
{
    return _URC_NO_REASON;
}

} // namespace

int StackWalker::Walk(const FaultRecord& fault, StackFrame* frames, int capacity, int& error)
{
    WalkState state;
    state.faultPc = fault.address;
    state.frames = frames;
    state.capacity = capacity;
    const _Unwind_Reason_Code reason = _Unwind_Backtrace(CollectFrame, &state);
    error = state.stoppedByUs || reason == _URC_END_OF_STACK || reason == _URC_NO_REASON
                ? 0
                : int(reason);
    return state.count;
}

void StackWalker::Prepare()
{
    _Unwind_Backtrace(CountFrame, nullptr);
}

} // namespace Vorn::Platform
