#include "platform/crash/FaultCatcher.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <ucontext.h>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr size_t kAlternateStackSize = 256 * 1024;
// A SIGSEGV this close to the stack pointer hit the stack's guard page.
constexpr uint64_t kStackOverflowReach = 64 * 1024;
// The handler may take the loader's lock to name addresses; should that never come
// free, the alarm ends the process.
constexpr unsigned kHandlerSeconds = 60;

FaultCatcher::Handler gHandler = nullptr;
std::atomic<bool> gHandling{false};
std::terminate_handler gPreviousTerminate = nullptr;
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];
alignas(16) char gAlternateStack[kAlternateStackSize];

// The data segment registers, which the machine context does not hold; in user mode
// they do not change.
void ReadDataSegments(CpuRegisters& out)
{
#if defined(__x86_64__)
    asm volatile("mov %%ss, %0" : "=r"(out.ss));
    asm volatile("mov %%ds, %0" : "=r"(out.ds));
    asm volatile("mov %%es, %0" : "=r"(out.es));
#endif
}

CpuRegisters RegistersOf(const ucontext_t& context)
{
    CpuRegisters out;
#if defined(__x86_64__)
    const greg_t* g = context.uc_mcontext.gregs;
    out.rax = uint64_t(g[REG_RAX]);
    out.rbx = uint64_t(g[REG_RBX]);
    out.rcx = uint64_t(g[REG_RCX]);
    out.rdx = uint64_t(g[REG_RDX]);
    out.rsi = uint64_t(g[REG_RSI]);
    out.rdi = uint64_t(g[REG_RDI]);
    out.rip = uint64_t(g[REG_RIP]);
    out.rsp = uint64_t(g[REG_RSP]);
    out.rbp = uint64_t(g[REG_RBP]);
    out.flags = uint64_t(g[REG_EFL]);
    const uint64_t segments = uint64_t(g[REG_CSGSFS]);
    out.cs = uint16_t(segments);
    out.gs = uint16_t(segments >> 16);
    out.fs = uint16_t(segments >> 32);
#endif
    ReadDataSegments(out);
    return out;
}

// Runs the handler once; a fault while it runs ends the process at once.
[[noreturn]] void HandleFault(const FaultRecord& fault, int exitSignal)
{
    if (gHandling.exchange(true))
        _exit(128 + exitSignal);
    alarm(kHandlerSeconds);
    if (gHandler)
        gHandler(fault);
    _exit(128 + exitSignal);
}

extern "C" void OnFaultSignal(int signal, siginfo_t* info, void* rawContext)
{
    const ucontext_t& context = *static_cast<const ucontext_t*>(rawContext);
    FaultRecord fault;
    fault.signal = signal;
    fault.registers = RegistersOf(context);
    fault.address = fault.registers.rip;
    fault.threadId = FaultCatcher::CurrentThreadId();
    fault.code = FaultCatcher::ExceptionCodeOf(signal, info->si_code,
                                               uint64_t(reinterpret_cast<uintptr_t>(info->si_addr)),
                                               fault.registers.rsp);
    HandleFault(fault, signal);
}

[[noreturn]] void OnTerminate()
{
    ucontext_t context;
    getcontext(&context);
    FaultRecord fault;
    fault.signal = 0;
    fault.registers = RegistersOf(context);
    // Where the runtime called for the end: the walk starts at that frame.
    fault.address = uint64_t(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
    fault.threadId = FaultCatcher::CurrentThreadId();
    fault.code = ExceptionCode::CppException;
    HandleFault(fault, SIGABRT);
}

void PrepareAlternateStack()
{
    stack_t stack = {};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    sigaltstack(&stack, nullptr);
}

} // namespace

void FaultCatcher::Install(Handler handler)
{
    gHandler = handler;
    PrepareAlternateStack();
    struct sigaction action = {};
    action.sa_sigaction = OnFaultSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &gPrevious[i]);
    gPreviousTerminate = std::set_terminate(OnTerminate);
}

void FaultCatcher::Uninstall()
{
    if (!gHandler)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    std::set_terminate(gPreviousTerminate);
    gHandler = nullptr;
}

uint64_t FaultCatcher::CurrentThreadId()
{
    return uint64_t(gettid());
}

uint32_t FaultCatcher::ExceptionCodeOf(int signal, int signalCode, uint64_t faultAddress,
                                       uint64_t stackPointer)
{
    using namespace ExceptionCode;
    switch (signal)
    {
    case SIGSEGV:
    {
        const uint64_t distance =
            faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
        return distance <= kStackOverflowReach ? StackOverflow : AccessViolation;
    }
    case SIGBUS:
        return signalCode == BUS_ADRALN ? DataTypeMisalignment : InPageError;
    case SIGFPE:
        switch (signalCode)
        {
        case FPE_INTDIV:
            return IntegerDivideByZero;
        case FPE_INTOVF:
            return IntegerOverflow;
        case FPE_FLTDIV:
            return FloatDivideByZero;
        case FPE_FLTOVF:
            return FloatOverflow;
        case FPE_FLTUND:
            return FloatUnderflow;
        case FPE_FLTRES:
            return FloatInexactResult;
        case FPE_FLTSUB:
            return ArrayBoundsExceeded;
        default:
            return FloatInvalidOperation;
        }
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? PrivilegedInstruction
                                                                    : IllegalInstruction;
    case SIGTRAP:
        return signalCode == TRAP_TRACE ? SingleStep : Breakpoint;
    default:
        return FatalAppExit;
    }
}

__attribute__((no_sanitize("address", "undefined"))) void FaultCatcher::RaiseAccessViolation()
{
    static int* volatile target = nullptr;
    *target = 0;
    std::abort();
}

} // namespace Vorn::Platform
