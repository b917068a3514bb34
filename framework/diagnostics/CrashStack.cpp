/*
 * Turns a fault's registers into stack rows for the crash report. Gather first walks the unwind
 * tables, where FillSymbolRow makes a row from each frame, and follows the saved frame pointers
 * only when that yields no row. The texts live in static arrays with one slot for each row index,
 * so a second Gather would write over the texts of the first.
 */
#include "framework/diagnostics/CrashStack.h"

#include "platform/crash/ModuleLookup.h"
#include "platform/crash/SafeMemory.h"
#include "platform/crash/StackWalker.h"
#include "platform/crash/SymbolLookup.h"

namespace Vorn
{

namespace
{

constexpr size_t kSymbolCapacity = 512;
constexpr size_t kModuleCapacity = 260;

// Storage of the rows' texts: one fault is reported per process.
char gSymbols[CrashStack::kMaxRows][kSymbolCapacity];
char gModules[CrashStack::kMaxRows][kModuleCapacity];
Platform::StackFrame gFrames[CrashStack::kMaxRows];

// Looks up row.pc, so the caller sets that first. It leaves row.kind alone, which lets both walks
// use it for rows of different kinds.
void FillAddressRow(CrashStackRow& row, int index)
{
    Platform::ModuleLookup::Find(row.pc, gModules[index], kModuleCapacity, row.section, row.offset);
    row.modulePath = gModules[index];
}

void FillSymbolRow(const Platform::StackFrame& frame, CrashStackRow& row, int index)
{
    row = CrashStackRow();
    row.frame = frame.frame;
    row.pc = frame.pc;
    // A return address may lie past the end of the calling function: look up the call.
    const uint64_t lookup = frame.returnAddress ? frame.pc - 1 : frame.pc;
    uint64_t start = 0;
    if (Platform::SymbolLookup::Find(lookup, gSymbols[index], kSymbolCapacity, start))
    {
        row.kind = CrashStackRow::Kind::Symbol;
        row.symbol = gSymbols[index];
        // Counted from the program counter, not from lookup: for a function at 0x1000 and a return
        // address of 0x1050, 0x104F is looked up and the displacement is 0x50.
        row.displacement = frame.pc - start;
    }
    else
    {
        row.kind = CrashStackRow::Kind::Address;
        FillAddressRow(row, index);
    }
    // Where arguments passed on the stack would lie, as the caller left them.
    if (!Platform::SafeMemory::Read(frame.frame, row.params, sizeof row.params))
    {
        for (uint64_t& param : row.params)
            param = 0;
    }
}

} // namespace

int CrashStack::Gather(const Platform::FaultRecord& fault, CrashStackRow* rows, int& walkError)
{
    int count = WalkUnwindTables(fault, rows, walkError);
    if (count == 0)
    {
        // The table walk's error is dropped here, so rows from the fallback go with 0.
        walkError = 0;
        count = WalkFramePointers(fault.registers.rip, fault.registers.rbp, rows, kMaxRows,
                                  Platform::SafeMemory::Read);
    }
    return count;
}

int CrashStack::WalkUnwindTables(const Platform::FaultRecord& fault, CrashStackRow* rows,
                                 int& walkError)
{
    const int walked = Platform::StackWalker::Walk(fault, gFrames, kMaxRows, walkError);
    int count = 0;
    // A frame or program counter of 0 is past the outermost frame.
    while (count < walked && gFrames[count].frame != 0 && gFrames[count].pc != 0)
    {
        FillSymbolRow(gFrames[count], rows[count], count);
        ++count;
    }
    return count;
}

int CrashStack::WalkFramePointers(uint64_t pc, uint64_t frame, CrashStackRow* rows, int capacity,
                                  MemoryReader read)
{
    int count = 0;
    while (count < capacity)
    {
        // The row is filled before its frame is checked, so even an unreadable first frame gives
        // one row when capacity is above 0.
        CrashStackRow& row = rows[count];
        row = CrashStackRow();
        row.kind = CrashStackRow::Kind::FramePointer;
        row.pc = pc;
        row.frame = frame;
        FillAddressRow(row, count);
        ++count;

        uint64_t words[2] = {}; // the caller's frame, the return address
        if (frame % 8 != 0 || !read(frame, words, sizeof words))
            break;
        const uint64_t nextFrame = words[0];
        uint64_t probe[2];
        // The next frame must lie strictly higher, so a chain that loops or ends in 0 stops here.
        // If frame 0x7000 holds 0x7040 and 0x401234, the next row gets frame 0x7040 and pc
        // 0x401234.
        if (nextFrame % 8 != 0 || nextFrame <= frame || !read(nextFrame, probe, sizeof probe))
            break;
        pc = words[1];
        frame = nextFrame;
    }
    return count;
}

} // namespace Vorn
