#pragma once

#include "platform/crash/FaultRecord.h"

namespace Vorn::Platform
{

// Catches what would end the process: the signals SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT and SIGTRAP (handled on an alternate stack, so a stack overflow is caught
// too) and C++ exceptions that nothing caught. The handler runs once, on the faulting
// thread, inside the signal handler: it must be async-signal-safe. When it returns
// the process ends at once with status 128 + the signal number (134 for an uncaught
// exception), without a core dump. A second fault while the handler runs, on any
// thread, ends the process at once, and so does a handler still running after a minute.
class FaultCatcher
{
public:
    using Handler = void (*)(const FaultRecord& fault);

    static void Install(Handler handler);
    static void Uninstall();

    // The exception code of a signal: its number, its si_code, the address it names
    // (si_addr) and the stack pointer at the fault.
    static uint32_t ExceptionCodeOf(int signal, int signalCode, uint64_t faultAddress,
                                    uint64_t stackPointer);

    // The system's number of the calling thread (as fault records name threads).
    static uint64_t CurrentThreadId();

    // A write to address 0, as a faulty program would make.
    [[noreturn]] static void RaiseAccessViolation();
};

} // namespace Vorn::Platform
