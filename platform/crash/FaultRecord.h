#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// The processor registers of a fault, x86-64 names. Registers the machine context
// does not hold read 0.
struct CpuRegisters
{
    uint64_t rax = 0;
    uint64_t rbx = 0;
    uint64_t rcx = 0;
    uint64_t rdx = 0;
    uint64_t rsi = 0;
    uint64_t rdi = 0;
    uint64_t rip = 0;
    uint64_t rsp = 0;
    uint64_t rbp = 0;
    uint64_t flags = 0;
    uint16_t cs = 0;
    uint16_t ss = 0;
    uint16_t ds = 0;
    uint16_t es = 0;
    uint16_t fs = 0;
    uint16_t gs = 0;
};

// Exception codes in the numbering the crash report uses.
namespace ExceptionCode
{
constexpr uint32_t Breakpoint = 0x80000003;
constexpr uint32_t SingleStep = 0x80000004;
constexpr uint32_t DataTypeMisalignment = 0x80000002;
constexpr uint32_t AccessViolation = 0xC0000005;
constexpr uint32_t InPageError = 0xC0000006;
constexpr uint32_t IllegalInstruction = 0xC000001D;
constexpr uint32_t ArrayBoundsExceeded = 0xC000008C;
constexpr uint32_t FloatDivideByZero = 0xC000008E;
constexpr uint32_t FloatInexactResult = 0xC000008F;
constexpr uint32_t FloatInvalidOperation = 0xC0000090;
constexpr uint32_t FloatOverflow = 0xC0000091;
constexpr uint32_t FloatUnderflow = 0xC0000093;
constexpr uint32_t IntegerDivideByZero = 0xC0000094;
constexpr uint32_t IntegerOverflow = 0xC0000095;
constexpr uint32_t PrivilegedInstruction = 0xC0000096;
constexpr uint32_t StackOverflow = 0xC00000FD;
// abort(): the code of a fatal application exit.
constexpr uint32_t FatalAppExit = 0x40000015;
// An exception of the C++ runtime that nothing caught.
constexpr uint32_t CppException = 0xE06D7363;
} // namespace ExceptionCode

// What the fault catcher knows of a fault when it hands it on.
struct FaultRecord
{
    uint32_t code = 0;
    // The faulting instruction (for an uncaught exception: where the runtime gave up).
    uint64_t address = 0;
    uint64_t threadId = 0;
    // The signal caught; 0 for an uncaught C++ exception.
    int signal = 0;
    CpuRegisters registers;
};

} // namespace Vorn::Platform
