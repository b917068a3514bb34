#pragma once

#include <string>

namespace Vorn
{

struct CrashReporterOptions;

// The crash reporter process: the program as the fault handler starts it again, with
// the report file. It finishes the report (readable names for the stack's functions,
// names and source lines from a linker map file), writes it back and tells the
// crashed process that it may end; then it shows the report windows (without a
// display, or with scripted answers, it follows the answers instead) and sends the
// report when the player asks.
class CrashReporterProcess
{
public:
    // The most bytes of a report file that are read.
    static constexpr size_t kMaxReportBytes = 1024 * 1024;

    static bool IsReporterRun(int argc, const char* const* argv);
    // The process's exit status.
    static int Run(int argc, const char* const* argv);

    // The report with readable names in place of the mangled ones of its stack rows,
    // then annotated from a map file of the working folder.
    static std::string FinishReport(const std::string& report);

private:
    static std::string ReadReportFile(const std::string& path);
    static void WriteReportFile(const std::string& path, const std::string& report);
    static std::string DemangleStackNames(const std::string& report);
    static void ShowReport(const CrashReporterOptions& options, const std::string& report);
};

} // namespace Vorn
