#pragma once

#include <map>
#include <string>
#include <vector>

namespace Vorn
{

// The command line of the crash reporter process, through which the crashed program
// hands its report over; and the scripted answers that drive the reporter without a
// display. Each option is one argument ("-name=value", the value as it stands).
struct CrashReporterOptions
{
    static constexpr const char* kReport = "-crashreport=";
    static constexpr const char* kNotice = "-crashnotice=";
    static constexpr const char* kTitle = "-crashtitle=";
    static constexpr const char* kApplication = "-crashapp";
    static constexpr const char* kAttachment = "-crashattach=";
    static constexpr const char* kServer = "-crashserver=";
    static constexpr const char* kProduct = "-crashproduct=";
    static constexpr const char* kVersion = "-crashversion=";
    static constexpr const char* kField = "-crashfield=";
    // Comma-separated answers, taken in order where the player would choose:
    // "send" or "close" in the report window, "continue" or "abort" in the details
    // window, "abort" while sending, "retry" or "cancel" after a failure.
    static constexpr const char* kAnswers = "-crashanswers=";
    static constexpr const char* kComment = "-crashcomment=";

    // The report file (as the crashed program wrote it).
    std::string reportFile;
    // The descriptor through which the crashed program waits for notice; -1 for none.
    int noticeDescriptor = -1;
    std::string title;
    // The crashed program had an application object: sending is possible.
    bool hasApplication = false;
    bool hasAttachment = false;
    std::string attachmentPath;
    std::string server;
    std::string productName;
    std::string productVersion;
    std::map<std::string, std::string> fields;
    bool scripted = false;
    std::vector<std::string> answers;
    std::string comment;

    // Whether the arguments start the crash reporter process.
    static bool IsReporterRun(int argc, const char* const* argv);
    static CrashReporterOptions Parse(int argc, const char* const* argv);
};

} // namespace Vorn
