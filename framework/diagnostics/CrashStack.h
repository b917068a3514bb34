#pragma once

#include "framework/diagnostics/CrashReportText.h"

#include <cstddef>
#include <cstdint>

namespace Vorn
{

// The stack text's rows for a fault, gathered inside the fault handler into storage
// set aside in advance: a walk by the unwind tables with symbol names, or, when that
// gives nothing, a walk along the frame-pointer chain.
class CrashStack
{
public:
    // The most rows a report holds.
    static constexpr int kMaxRows = 128;

    using MemoryReader = bool (*)(uint64_t address, void* out, size_t size);

    // Rows of the fault's stack into rows (at most kMaxRows); walkError as the
    // symbol walk left it.
    static int Gather(const Platform::FaultRecord& fault, CrashStackRow* rows, int& walkError);

    // The frame-pointer walk from pc and frame: a row for each frame, ending after a
    // frame that is not 8-aligned or whose 16 bytes cannot be read, or when the next
    // frame is not above the current one or not aligned.
    static int WalkFramePointers(uint64_t pc, uint64_t frame, CrashStackRow* rows, int capacity,
                                 MemoryReader read);

private:
    static int WalkUnwindTables(const Platform::FaultRecord& fault, CrashStackRow* rows,
                                int& walkError);
};

} // namespace Vorn
