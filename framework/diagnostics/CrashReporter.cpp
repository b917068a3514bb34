/*
 * Turns a fatal fault into a report file and a second process that shows it. In the faulting
 * process UnhandledExceptionFilter tells the application and calls ReportCrash, which composes the
 * report, writes it, has the demo closed and launches the reporter. The handler puts its texts
 * together in static buffers of fixed size, because the heap may be unusable after a fault. The
 * form fields and the extra path are collected earlier by PrepareUpload, which therefore has to
 * run before a crash for them to be sent.
 */
#include "framework/diagnostics/CrashReporter.h"

#include "framework/diagnostics/CrashHost.h"
#include "framework/diagnostics/CrashReportServer.h"
#include "framework/diagnostics/CrashReportText.h"
#include "framework/diagnostics/CrashReporterOptions.h"
#include "framework/diagnostics/CrashStack.h"
#include "framework/diagnostics/FixedText.h"
#include "platform/crash/CrashFile.h"
#include "platform/crash/FaultCatcher.h"
#include "platform/crash/ModuleLookup.h"
#include "platform/crash/ReporterLauncher.h"
#include "platform/crash/StackWalker.h"
#include "platform/system/FailureText.h"
#include "platform/system/WarningOutput.h"

#include <atomic>
#include <map>

namespace Vorn
{

namespace
{

constexpr size_t kReportCapacity = 64 * 1024;
constexpr size_t kPathCapacity = 2048;
// Leaves room for the option's name ahead of a value as long as a path; "-crashattach=", for one,
// takes 13 of the extra 32.
constexpr size_t kOptionCapacity = kPathCapacity + 32;
constexpr size_t kMaxArguments = 64;
// How long the crashed process waits for the reporter to take the report over.
constexpr int kReporterNoticeMs = 15000;

// Atomic because a fault may strike in one thread while another sets or clears the application.
std::atomic<CrashHost*> gApplication{nullptr};

// What PrepareUpload asked of the application: the extra attachment, and the form fields
// as reporter options.
struct PreparedUpload
{
    std::vector<std::string> options;
    std::string extraPath;
};
// StartReporterProcess passes pointers into these strings, so they have to stay unchanged until
// the launch.
PreparedUpload gPrepared;

// Everything below is written by the fault handler only.
FixedTextBuffer<kReportCapacity> gReport;
FixedTextBuffer<128> gTitle;
FixedTextBuffer<512> gSystemInfo;
FixedTextBuffer<2048> gApplicationText;
char gModulePath[kPathCapacity];
CrashStackRow gRows[CrashStack::kMaxRows];
FixedTextBuffer<kPathCapacity> gAttachmentPath;
bool gHasAttachment = false;
// Each option has a buffer of its own, as gArguments keeps pointers into them until the launch; a
// shared buffer would overwrite an argument already added.
FixedTextBuffer<64> gReportOption;
FixedTextBuffer<kOptionCapacity> gWarning;
FixedTextBuffer<64> gNoticeOption;
FixedTextBuffer<kOptionCapacity> gTitleOption;
FixedTextBuffer<kOptionCapacity> gAttachmentOption;
FixedTextBuffer<kOptionCapacity> gServerOption;
FixedTextBuffer<kOptionCapacity> gProductOption;
FixedTextBuffer<kOptionCapacity> gVersionOption;
// One slot more than the limit, for the null that ends the list.
const char* gArguments[kMaxArguments + 1];

// first directly followed by second, in text; the text.
const char* Join(FixedText& text, const char* first, const char* second)
{
    text.Clear();
    text.Append(first);
    text.Append(second);
    return text.Data();
}

} // namespace

void CrashReporter::Install()
{
    // Both lookups are prepared before the catcher goes in, so that even a fault right after
    // Install finds them ready.
    Platform::ModuleLookup::Prepare();
    Platform::StackWalker::Prepare();
    Platform::FaultCatcher::Install(UnhandledExceptionFilter);
}

void CrashReporter::Uninstall()
{
    Platform::FaultCatcher::Uninstall();
}

void CrashReporter::SetApplication(CrashHost* application)
{
    // Stored first, because PrepareUpload reads it. Null makes PrepareUpload replace the earlier
    // application's data with nothing.
    gApplication = application;
    PrepareUpload();
}

CrashHost* CrashReporter::GetApplication()
{
    return gApplication.load();
}

void CrashReporter::PrepareUpload()
{
    PreparedUpload prepared;
    if (CrashHost* application = gApplication.load())
    {
        std::map<std::string, std::string> fields;
        application->AddCrashReportFields(fields);
        // A field "level" with the value "7" becomes "-crashfield=level=7", ready to be used as an
        // argument without further work in the handler.
        for (const auto& [name, value] : fields)
            prepared.options.push_back(CrashReporterOptions::kField + name + "=" + value);
        prepared.extraPath = application->GetCrashReportExtra();
    }
    // Replaced as a whole after the application has answered, so the old data stays in place while
    // it is being asked.
    gPrepared = std::move(prepared);
}

const char* CrashReporter::AttachmentPath()
{
    return gAttachmentPath.Data();
}

bool CrashReporter::HasAttachment()
{
    return gHasAttachment;
}

void CrashReporter::CrashOnRequest()
{
    Platform::FaultCatcher::RaiseAccessViolation();
}

bool CrashReporter::WriteCrashFile(const char* report, size_t size)
{
    Platform::CrashFile file(kReportFile);
    const bool written = file.Write(report, size) && file.Write("\r\n", 2);
    // Close comes first in the condition so that the file is closed even after a failed write. A
    // failure on closing also counts as a lost report.
    if (file.Close() && written)
        return true;
    gWarning.Clear();
    gWarning.Append(kReportFile);
    gWarning.Append(" cannot be written (");
    gWarning.Append(Platform::FailureText(file.Error()));
    gWarning.Append("): the report of this crash is lost");
    Platform::WarningOutput::WriteFromFaultHandler(gWarning.Data());
    return false;
}

void CrashReporter::UnhandledExceptionFilter(const Platform::FaultRecord& fault)
{
    // The application hears of the crash before the report is gathered.
    if (CrashHost* application = gApplication.load())
        application->OnCrash();
    ReportCrash(fault);
}

void CrashReporter::ReportCrash(const Platform::FaultRecord& fault)
{
    // The facts point into the static buffers, which are filled step by step below and must not
    // change before Compose has run.
    CrashFacts facts;
    facts.code = fault.code;
    facts.address = fault.address;
    facts.threadId = fault.threadId;
    facts.registers = fault.registers;
    Platform::ModuleLookup::Find(fault.address, gModulePath, sizeof gModulePath, facts.section,
                                 facts.offset);
    facts.modulePath = gModulePath;
    facts.rows = gRows;
    facts.rowCount = CrashStack::Gather(fault, gRows, facts.walkError);
    gSystemInfo.Clear();
    CrashReportText::ComposeSystemInfo(gSystemInfo);
    facts.systemInfo = gSystemInfo.Data();
    CrashHost* application = gApplication.load();
    gApplicationText.Clear();
    if (application)
        application->AppendCrashReportText(gApplicationText);
    facts.applicationText = gApplicationText.Data();

    CrashReportText::Compose(facts, gReport);
    // Uses the section and offset that the module lookup found for the fault address, the same
    // values the report is given.
    CrashReportText::ComposeTitle(facts.section, facts.offset, gTitle);
    // Written before the application is asked to close its demo and before the launch, so the
    // report is already on disk if one of those steps goes wrong.
    const bool kept = WriteCrashFile(gReport.Data(), gReport.Size());
    if (application)
        CloseDemo();
    StartReporterProcess(gTitle.Data(), kept);
}

void CrashReporter::CloseDemo()
{
    // Needs an application; ReportCrash calls this only when there is one. The demo is closed even
    // when the extra file is then attached in its place.
    const char* demo = gApplication.load()->CloseDemoForCrash();
    // The application's extra file goes in place of the demo.
    const char* attachment = gPrepared.extraPath.empty() ? demo : gPrepared.extraPath.c_str();
    // With neither an extra file nor a demo there is no attachment, and the path becomes empty.
    gHasAttachment = attachment != nullptr;
    Join(gAttachmentPath, "", attachment ? attachment : "");
}

void CrashReporter::StartReporterProcess(const char* title, bool reportKept)
{
    size_t count = 0;
    auto add = [&count](const char* argument)
    {
        // Arguments beyond the limit are dropped, which keeps the last slot free for the null. The
        // form fields are added last, so they are the first to go.
        if (count < kMaxArguments)
            gArguments[count++] = argument;
    };
    // Stands in the place of the program name, which the reporter skips when it reads its options.
    add(Platform::ModuleLookup::ProgramPath());
    // A report that was not written is not read back: an older "crash.txt" may be there.
    add(Join(gReportOption, CrashReporterOptions::kReport, reportKept ? kReportFile : ""));
    gNoticeOption.Clear();
    gNoticeOption.Append(CrashReporterOptions::kNotice);
    gNoticeOption.AppendDecimal(Platform::ReporterLauncher::kNoticeDescriptor);
    add(gNoticeOption.Data());
    add(Join(gTitleOption, CrashReporterOptions::kTitle, title));
    if (gHasAttachment)
        add(Join(gAttachmentOption, CrashReporterOptions::kAttachment, gAttachmentPath.Data()));
    if (!CrashReportServer::Get().empty())
        add(Join(gServerOption, CrashReporterOptions::kServer, CrashReportServer::Get().c_str()));
    if (CrashHost* application = gApplication.load())
    {
        add(CrashReporterOptions::kApplication);
        // Join copies the name into its buffer, so the string the application returns need not
        // outlast the call.
        add(Join(gProductOption, CrashReporterOptions::kProduct,
                 application->GetCrashProductName().c_str()));
        add(Join(gVersionOption, CrashReporterOptions::kVersion,
                 application->GetCrashProductVersion().c_str()));
        for (const std::string& option : gPrepared.options)
            add(option.c_str());
    }
    gArguments[count] = nullptr;
    // The reporter gives notice once it has read, finished and rewritten the report file. The wait
    // has a limit, so a reporter that never answers does not hold the crashed process for good.
    const int notice = Platform::ReporterLauncher::Launch(gArguments);
    Platform::ReporterLauncher::WaitForNotice(notice, kReporterNoticeMs);
}

} // namespace Vorn
