#pragma once

#include "platform/crash/FaultRecord.h"

namespace Vorn::Platform
{

struct StackFrame
{
    uint64_t pc = 0;
    // The canonical frame address: the stack pointer before the call into the frame.
    uint64_t frame = 0;
    // pc is a return address (every frame but the faulting one), so the call that
    // made the frame lies just before it.
    bool returnAddress = false;
};

// Walks the stack of a fault by its unwind tables, from the faulting frame outwards.
// Call it from inside the fault handler, on the faulting thread; it allocates
// nothing.
class StackWalker
{
public:
    // The number of frames stored (at most capacity). error is 0 when the walk ended
    // at the outermost frame or at the capacity, else the unwinder's reason code.
    static int Walk(const FaultRecord& fault, StackFrame* frames, int capacity, int& error);

    // Loads what the unwinder needs, so that the first walk inside a fault handler
    // does not.
    static void Prepare();
};

} // namespace Vorn::Platform
