// A program that faults in the way its first argument names, with the crash reporter
// installed; started again by the fault handler, it is the crash reporter process and
// notes its arguments in "reporter-arguments.txt".
#include "framework/diagnostics/CrashHost.h"
#include "framework/diagnostics/CrashReporter.h"
#include "framework/diagnostics/CrashReporterProcess.h"
#include "framework/diagnostics/FixedText.h"
#include "platform/crash/CrashFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

// The faulting functions keep external linkage, so that the stack names them.
__attribute__((noinline, no_sanitize("address", "undefined"))) int CrashHelperDereferenceNull()
{
    // The pointer itself is volatile, so the compiler has to load it and cannot use its known null
    // value to drop the read. The sanitizers are off here so that the fault arrives as a signal
    // and not as their own report.
    static int* volatile pointer = nullptr;
    return *pointer;
}

__attribute__((noinline, no_sanitize("undefined"))) int CrashHelperDivideByZero()
{
    // Both operands are volatile so that the division is really carried out at run time. On x86 an
    // integer division by zero raises SIGFPE.
    static volatile int numerator = 7;
    static volatile int zero = 0;
    return numerator / zero;
}

__attribute__((noinline)) void CrashHelperAbort()
{
    std::abort();
}

__attribute__((noinline)) int CrashHelperRecurse(int depth)
{
    // The array is volatile and read after the inner call returns, so each call keeps its frame
    // and the recursion cannot become a loop. At 512 bytes or more a frame, an 8 MB stack is used
    // up within 16384 calls, long before depth could overflow.
    volatile char pad[512];
    pad[0] = char(depth);
    if (depth < 0)
        return 0;
    return CrashHelperRecurse(depth + 1) + pad[0];
}

__attribute__((noinline)) void CrashHelperThrow()
{
    throw std::runtime_error("nobody catches this");
}

namespace
{

// The zero byte in the middle shows whether the content is handled by length: 11 bytes are
// written, without the final terminator.
constexpr char kDemoBytes[] = "DEMO\0stream";

class HelperHost : public Vorn::CrashHost
{
public:
    HelperHost(bool recording, bool faultInHook) : recording(recording), faultInHook(faultInHook) {}

    void OnCrash() override
    {
        // Aborting here gives a second fault while the first is still being handled.
        if (faultInHook)
            std::abort();
    }
    void AppendCrashReportText(Vorn::FixedText& text) override
    {
        text.Append("Product: Helper\r\n");
    }
    const char* CloseDemoForCrash() override
    {
        if (!recording)
            return nullptr;
        // Cleared before the write, so a second call returns null and does not write the file
        // again.
        recording = false;
        Vorn::Platform::CrashFile::WriteWhole("helper.dmo", kDemoBytes, sizeof kDemoBytes - 1);
        return "helper.dmo";
    }
    const std::string& GetCrashProductName() override { return name; }
    const std::string& GetCrashProductVersion() override { return version; }
    std::string GetCrashReportExtra() override { return {}; }
    void AddCrashReportFields(std::map<std::string, std::string>& fields) override
    {
        fields["build"] = "test";
    }

private:
    bool recording;
    bool faultInHook;
    std::string name = "Helper";
    std::string version = "2.5";
};

} // namespace

int main(int argc, char** argv)
{
    // Tested before anything else, because a reporter run has arguments of its own that must not
    // be taken for a mode, and it must not install the handler again.
    if (Vorn::CrashReporterProcess::IsReporterRun(argc, argv))
    {
        std::ofstream arguments("reporter-arguments.txt");
        for (int i = 1; i < argc; ++i)
            arguments << argv[i] << '\n';
        // Closed before Run so that the notes are in the file whatever happens afterwards.
        arguments.close();
        return Vorn::CrashReporterProcess::Run(argc, argv);
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::string option = argc > 2 ? argv[2] : "";
    Vorn::CrashReporter::Install();
    HelperHost host(option == "record", option == "hookfault");
    if (option != "noapp")
        Vorn::CrashReporter::SetApplication(&host);

    if (mode == "null")
        return CrashHelperDereferenceNull();
    if (mode == "divide")
        return CrashHelperDivideByZero();
    if (mode == "abort")
        CrashHelperAbort();
    if (mode == "overflow")
        return CrashHelperRecurse(0);
    if (mode == "throw")
        CrashHelperThrow();
    if (mode == "request")
        Vorn::CrashReporter::CrashOnRequest();
    // A missing or unknown mode ends normally, without a fault.
    return 0;
}
