/*
 * Runs a crash report flow to its end from a prepared list of answers, writing messages to a log.
 * Run looks at the flow's state and makes the matching call, which is expected to move the flow
 * on, until it is finished. Answers are used up in order across all states, and once they run out
 * each question gets its closing, aborting or cancelling choice.
 */
#include "framework/diagnostics/ScriptedCrashReport.h"

#include "framework/diagnostics/CrashReportFlow.h"

#include <chrono>
#include <thread>

namespace Vorn
{

namespace
{

constexpr auto kPollInterval = std::chrono::milliseconds(20);
// 50 polls of 20 ms put about one second between progress lines.
constexpr int kPollsPerTick = 50;

} // namespace

ScriptedCrashReport::ScriptedCrashReport(CrashReportFlow& flow, std::vector<std::string> answers,
                                         std::string comment, std::ostream& log)
    : flow(flow), answers(std::move(answers)), comment(std::move(comment)), log(log)
{
}

std::string ScriptedCrashReport::Next(const char* fallback)
{
    return nextAnswer < answers.size() ? answers[nextAnswer++] : fallback;
}

void ScriptedCrashReport::Run()
{
    using State = CrashReportFlow::State;
    while (flow.GetState() != State::Finished)
    {
        switch (flow.GetState())
        {
        case State::Report:
        {
            log << "Fatal Error!: An unexpected error has occured!\n";
            const std::string answer = Next("close");
            // The answer is used up even when the flow doesn't allow sending; the report is then
            // closed.
            if (answer == "send" && flow.OffersSend() && flow.CanSend())
                flow.SendReport();
            else
                flow.CloseNow();
            break;
        }
        case State::Details:
            if (Next("abort") == "continue")
                flow.Continue(comment);
            else
                flow.AbortDetails();
            break;
        case State::Uploading:
            Upload();
            break;
        case State::Question:
            log << "Connection Failed: Failed to connect to server.\n";
            if (Next("cancel") == "retry")
                flow.Retry();
            else
                flow.Cancel();
            break;
        case State::Finished:
            break;
        }
    }
    log.flush();
}

void ScriptedCrashReport::Upload()
{
    // The next answer is only looked at here and taken only if it is "abort"; a "retry" or
    // "cancel" must stay for the Question state that may follow.
    if (nextAnswer < answers.size() && answers[nextAnswer] == "abort")
    {
        ++nextAnswer;
        flow.AbortUpload();
    }
    // An aborted upload goes through this loop too if the flow is still in Uploading, since Poll
    // may be needed to leave that state.
    for (int poll = 0; flow.GetState() == CrashReportFlow::State::Uploading; ++poll)
    {
        std::this_thread::sleep_for(kPollInterval);
        flow.Poll();
        // The first line comes at poll 49, after 50 waits, so a shorter upload logs no progress.
        if (poll % kPollsPerTick == kPollsPerTick - 1)
            log << "Submitting Report: " << flow.Tick() << '\n';
    }
}

} // namespace Vorn
