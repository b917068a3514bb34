#pragma once

#include "platform/crash/FaultRecord.h"

#include <cstdint>

namespace Vorn
{

class FixedText;

// One row of a crash report's stack text.
struct CrashStackRow
{
    enum class Kind
    {
        Symbol,       // found in a symbol table: name and displacement
        Address,      // not found: module and logical address
        FramePointer, // from the walk along the frame-pointer chain
    };
    Kind kind = Kind::Address;
    uint64_t frame = 0;
    uint64_t pc = 0;
    const char* symbol = "";
    uint64_t displacement = 0;
    uint64_t params[4] = {};
    const char* modulePath = "";
    uint32_t section = 0;
    uint32_t offset = 0;
};

// Everything a crash report says, gathered before it is written.
struct CrashFacts
{
    uint32_t code = 0;
    uint64_t address = 0;
    uint64_t threadId = 0;
    const char* modulePath = "";
    uint32_t section = 0;
    uint32_t offset = 0;
    const CrashStackRow* rows = nullptr;
    int rowCount = 0;
    // The symbol walk stopped on an error (its code); 0 when it did not.
    int walkError = 0;
    Platform::CpuRegisters registers;
    const char* systemInfo = "";
    const char* applicationText = "";
};

// The text of a crash report, every line ended by "\r\n", composed without allocating
// (inside the fault handler).
class CrashReportText
{
public:
    struct ExceptionName
    {
        uint32_t code;
        const char* name;
    };
    // The known exception codes, searched from the first row; ended by 0xFFFFFFFF.
    static const ExceptionName ExceptionNames[30];

    // The name of a known code; null for any other.
    static const char* FindExceptionName(uint32_t code);

    static void Compose(const CrashFacts& facts, FixedText& report);
    // "Exception at %04X:%08X".
    static void ComposeTitle(uint32_t section, uint32_t offset, FixedText& title);
    // The system information line.
    static void ComposeSystemInfo(FixedText& text);

    // The text after the last "/" or "\" of a path; the whole path without either.
    static const char* GetFileNamePart(const char* path);

private:
    static void AppendExceptionLine(const CrashFacts& facts, FixedText& report);
    static void AppendRow(const CrashStackRow& row, FixedText& report);
    static void AppendRegisters(const Platform::CpuRegisters& registers, FixedText& report);
    static void AppendLogicalAddress(uint32_t section, uint32_t offset, FixedText& text);
};

} // namespace Vorn
