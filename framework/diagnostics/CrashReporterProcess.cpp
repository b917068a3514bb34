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
#include "platform/window/SdlWindowSystem.h"

#include <fstream>
#include <iostream>

namespace Vorn
{

namespace
{

constexpr char kLineEnd[] = "\r\n";
// Readable names are cut to this length in stack rows.
constexpr size_t kMaxStackName = 255;

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$';
}

// The crash reporter's one transfer.
HTTPTransfer& ReportTransfer()
{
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
    if (options.noticeDescriptor >= 0)
        Platform::ReporterLauncher::GiveNotice(options.noticeDescriptor);
    ShowReport(options, report);
    return 0;
}

std::string CrashReporterProcess::FinishReport(const std::string& report)
{
    std::string finished = DemangleStackNames(report);
    MapFileAnnotator::ReadMapFile(finished);
    return finished;
}

std::string CrashReporterProcess::ReadReportFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string text(kMaxReportBytes, '\0');
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(std::max<std::streamsize>(file.gcount(), 0)));
    // The file holds the report and one line end after it.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, kLineEnd) == 0)
        text.resize(text.size() - 2);
    return text;
}

void CrashReporterProcess::WriteReportFile(const std::string& path, const std::string& report)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << report << kLineEnd;
}

std::string CrashReporterProcess::DemangleStackNames(const std::string& report)
{
    std::string text = report;
    size_t at = text.find(" _Z");
    while (at != std::string::npos)
    {
        const size_t start = at + 1;
        size_t end = start;
        while (end < text.size() && IsNameCharacter(text[end]))
            ++end;
        const std::string name = text.substr(start, end - start);
        const std::string readable =
            Platform::SymbolLookup::Demangle(name).substr(0, kMaxStackName);
        text.replace(start, name.size(), readable);
        at = text.find(" _Z", start + readable.size());
    }
    return text;
}

void CrashReporterProcess::ShowReport(const CrashReporterOptions& options,
                                      const std::string& report)
{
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
    if (!options.scripted && Platform::SdlWindowSystem::HasDisplay())
    {
        const auto system = Platform::MakeSdlWindowSystem();
        CrashReportWindows windows(flow, report, *system,
                                   [] { return std::make_unique<Platform::SdlScreen>(); });
        if (windows.Open())
        {
            windows.Run();
            return;
        }
    }
    ScriptedCrashReport(flow, options.answers, options.comment, std::cerr).Run();
}

} // namespace Vorn
