#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Vorn
{

class CrashReportFlow;

// The crash report flow without a display: scripted answers stand for the player's
// choices, taken in order where the player would choose ("send" or "close",
// "continue" or "abort", "abort" while sending, "retry" or "cancel"); once they run
// out, each choice is the one that sends nothing. What the windows would show goes
// to the log.
class ScriptedCrashReport
{
public:
    ScriptedCrashReport(CrashReportFlow& flow, std::vector<std::string> answers,
                        std::string comment, std::ostream& log);

    // Until the flow has finished.
    void Run();

private:
    // The next answer; fallback when none is left.
    std::string Next(const char* fallback);
    void Upload();

    CrashReportFlow& flow;
    std::vector<std::string> answers;
    size_t nextAnswer = 0;
    std::string comment;
    std::ostream& log;
};

} // namespace Vorn
