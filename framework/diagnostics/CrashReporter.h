#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Vorn
{

class CrashHost;

namespace Platform
{
struct FaultRecord;
}

// Turns any fault that would end the program into a crash report. From Install on,
// a fault ends in the fault handler, which (signal-safely) lets the application quiet
// itself, composes the report, writes it to "crash.txt", closes and keeps a demo being
// recorded, and starts the program again as the crash reporter process (see
// CrashReporterProcess), which shows the report and may send it. The crashed process
// waits until the reporter has taken the report over, then ends.
//
// Process-wide operations and state; nothing holds an instance.
class CrashReporter
{
public:
    static constexpr const char* kReportFile = "crash.txt";

    static void Install();
    static void Uninstall();

    // The application the report asks, or null. The application's constructor sets it,
    // its destructor clears it. Setting it also prepares the upload (PrepareUpload).
    static void SetApplication(CrashHost* application);
    static CrashHost* GetApplication();
    // Asks the application, outside any fault, for its extra attachment and form fields
    // and keeps them for the reporter process; the application calls it again once it
    // has started.
    static void PrepareUpload();

    // The file a crash upload attaches, and whether it attaches one; set by the fault
    // handler before the reporter starts.
    static const char* AttachmentPath();
    static bool HasAttachment();

    // "-crash": a fault as an unhandled one would be.
    [[noreturn]] static void CrashOnRequest();

    // Writes the report and one line end after it to "crash.txt", bytes as they are
    // (the report's line ends are CR LF). A file that cannot be written is told in one line
    // (false). Safe in the fault handler.
    static bool WriteCrashFile(const char* report, size_t size);

private:
    static void UnhandledExceptionFilter(const Platform::FaultRecord& fault);
    static void ReportCrash(const Platform::FaultRecord& fault);
    static void CloseDemo();
    static void StartReporterProcess(const char* title, bool reportKept);
};

} // namespace Vorn
