#pragma once

#include <map>
#include <string>

namespace Vorn
{

class FixedText;

// What the crash reporter needs of the application. The application implements it
// and registers itself with CrashReporter::SetApplication.
//
// The calls marked "fault handler" run inside a signal handler on the faulting thread
// while other threads may hold any lock: they may read and write plain memory and
// make async-signal-safe system calls, nothing else (no allocation, no lock, no SDL).
class CrashHost
{
public:
    virtual ~CrashHost() = default;

    // Fault handler, first of all: the application stops passing on input and drawing.
    virtual void OnCrash() = 0;
    // Fault handler: the application's state lines, each ended by "\r\n".
    virtual void AppendCrashReportText(FixedText& text) = 0;
    // Fault handler: ends a demo being recorded with an idle command at the current
    // update and writes its file; the file's path, or null when no demo was being
    // recorded. Recording and playback are off afterwards.
    virtual const char* CloseDemoForCrash() = 0;

    // Fault handler: the product name and version the upload sends, held by the
    // application (only read there).
    virtual const std::string& GetCrashProductName() = 0;
    virtual const std::string& GetCrashProductVersion() = 0;

    // Asked when the application registers and once it has started
    // (CrashReporter::PrepareUpload), never in the fault handler.
    // A file to attach in place of the demo; empty for none.
    virtual std::string GetCrashReportExtra() = 0;
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) = 0;
};

} // namespace Vorn
