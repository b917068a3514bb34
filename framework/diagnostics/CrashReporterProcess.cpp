/*
 * Runs the second process of a crash: it reads the saved report, makes its stack names readable,
 * writes it back and shows it. Run keeps these steps in order and gives the crashed program notice
 * between writing and showing, so that program need not wait for the player. ShowReport hands the
 * options to a report flow, which is then driven by windows or, without them, by scripted answers.
 */
#include "framework/diagnostics/CrashReporterProcess.h"

#include "framework/diagnostics/CrashReportFlow.h"
#include "framework/diagnostics/CrashReportServer.h"
#include "framework/diagnostics/CrashReportWindows.h"
#include "framework/diagnostics/CrashReporterOptions.h"
#include "framework/diagnostics/HTTPTransfer.h"
#include "framework/diagnostics/MapFileAnnotator.h"
#include "framework/diagnostics/ScriptedCrashReport.h"
#include "platform/crash/ReporterLauncher.h"
#include "platform/crash/SymbolLookup.h"
#include "platform/display/SdlScreen.h"
#include "platform/system/FileSystem.h"
#include "platform/window/SdlWindowSystem.h"

#include <cstdio>
#include <iostream>

namespace Vorn
{

namespace
{

constexpr char kSavedReportLineEnd[] = "\r\n";
// Readable names are cut to this length in stack rows.
constexpr size_t kMaxStackName = 255;

// Decides where a mangled name in a stack row ends; a space, a plus sign or a bracket stops it.
bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$';
}

// The crash reporter's one transfer.
HTTPTransfer& ReportTransfer()
{
    // Made on first use and kept until the program ends, so it outlives the flow that ShowReport
    // gives it to.
    static HTTPTransfer transfer;
    return transfer;
}

} // namespace

bool CrashReporterProcess::IsReporterRun(int argc, const char* const* argv)
{
    return CrashReporterOptions::IsReporterRun(argc, argv);
}

int CrashReporterProcess::Run(int argc, const char* const* argv)
{
    const CrashReporterOptions options = CrashReporterOptions::Parse(argc, argv);
    const std::string report = FinishReport(ReadReportFile(options.reportFile));
    WriteReportFile(options.reportFile, report);
    // Comes after the rewrite, so "crash.txt" holds the finished report by the time the crashed
    // program stops waiting. Without a descriptor nobody is told.
    if (options.noticeDescriptor >= 0)
        Platform::ReporterLauncher::GiveNotice(options.noticeDescriptor);
    ShowReport(options, report);
    return 0;
}

std::string CrashReporterProcess::FinishReport(const std::string& report)
{
    // Names are made readable first, and the map file step then works on that text in place.
    std::string finished = DemangleStackNames(report);
    MapFileAnnotator::ReadMapFile(finished);
    return finished;
}

std::string CrashReporterProcess::ReadReportFile(const std::string& path)
{
    // Read and written as every file of the program: never through a link put in its place.
    std::string text = Platform::ReadFileNoFollow(path, kMaxReportBytes);
    // The file holds the report and one line end after it.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, kSavedReportLineEnd) == 0)
        text.resize(text.size() - 2);
    // WriteReportFile puts the line end back, so reading and rewriting leaves exactly one after
    // the report.
    return text;
}

void CrashReporterProcess::WriteReportFile(const std::string& path, const std::string& report)
{
    // If the file cannot be opened the step is skipped; the report is still shown, from memory.
    if (std::FILE* file = Platform::OpenFileNoFollow(path, "wb"))
    {
        const std::string bytes = report + kSavedReportLineEnd;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

std::string CrashReporterProcess::DemangleStackNames(const std::string& report)
{
    std::string text = report;
    size_t at = text.find(" _Z");
    while (at != std::string::npos)
    {
        // Steps over the space, which stays in the text. In "a _Z3foov+8" the name runs from 2 to
        // 9; with "foo()" put in its place, the search goes on at 7.
        const size_t start = at + 1;
        size_t end = start;
        while (end < text.size() && IsNameCharacter(text[end]))
            ++end;
        const std::string name = text.substr(start, end - start);
        const std::string readable =
            Platform::SymbolLookup::Demangle(name).substr(0, kMaxStackName);
        text.replace(start, name.size(), readable);
        // Continues behind the inserted text, so a name that comes back unchanged is not found
        // again and the loop moves on.
        at = text.find(" _Z", start + readable.size());
    }
    return text;
}

void CrashReporterProcess::ShowReport(const CrashReporterOptions& options,
                                      const std::string& report)
{
    // Set before the content is filled, as the content takes the server from there.
    CrashReportServer::Set(options.server);
    CrashUploadContent content;
    content.server = CrashReportServer::Get();
    content.fields = options.fields;
    content.productName = options.productName;
    content.productVersion = options.productVersion;
    content.title = options.title;
    content.report = report;
    content.hasAttachment = options.hasAttachment;
    content.attachmentPath = options.attachmentPath;
    CrashReportFlow flow(ReportTransfer(), std::move(content), options.hasApplication);
    // A scripted run never opens a window, even with a display present.
    if (!options.scripted && Platform::SdlWindowSystem::HasDisplay())
    {
        // Declared ahead of the windows, which hold a reference to it, so that it is destroyed
        // after them.
        const auto system = Platform::MakeSdlWindowSystem();
        CrashReportWindows windows(flow, report, *system,
                                   [] { return std::make_unique<Platform::SdlScreen>(); });
        if (windows.Open())
        {
            windows.Run();
            return;
        }
    }
    // Reached for a scripted run, without a display, or when the report window could not be
    // opened. The flow is still unused in each case, so it starts from the beginning.
    ScriptedCrashReport(flow, options.answers, options.comment, std::cerr).Run();
}

} // namespace Vorn
