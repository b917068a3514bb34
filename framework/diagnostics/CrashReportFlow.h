#pragma once

#include "framework/diagnostics/CrashUpload.h"

#include <atomic>
#include <string>
#include <thread>

namespace Vorn
{

class HTTPTransfer;

// The report flow behind the crash report windows, one window on screen at a time:
// the report (send or close), the details (a comment, then continue or abort), the
// upload's progress (abort) and, after a failed upload, the question whether to
// retry. Each upload attempt builds the whole request afresh on a thread of its own
// and hands it to the transfer.
class CrashReportFlow
{
public:
    enum class State
    {
        Report,
        Details,
        Uploading,
        Question,
        Finished,
    };

    // content: everything an upload sends but the comment.
    CrashReportFlow(HTTPTransfer& transfer, CrashUploadContent content, bool canSend);
    ~CrashReportFlow();
    CrashReportFlow(const CrashReportFlow&) = delete;
    CrashReportFlow& operator=(const CrashReportFlow&) = delete;

    State GetState() const { return state; }
    // "Send Report" is offered (a report server is set); it works only with canSend.
    bool OffersSend() const { return !content.server.empty(); }
    bool CanSend() const { return canSend; }

    // Report window.
    void SendReport();
    void CloseNow();
    // Details window.
    void Continue(const std::string& comment);
    void AbortDetails();
    // Progress window: asks the transfer to stop; the flow ends once it has.
    void AbortUpload();
    // The 20 ms poll of the transfer.
    void Poll();
    // The failure question.
    void Retry();
    void Cancel();
    // The one-second tick of the progress window; its new text.
    std::string Tick();

    const std::string& GetComment() const { return content.comment; }

private:
    void StartUpload();
    void SubmitReport();

    HTTPTransfer& transfer;
    CrashUploadContent content;
    bool canSend;
    State state = State::Report;
    int dotCounter = 0;
    std::thread uploadThread;
    // Set once the upload thread has handed this upload to the transfer: until then the
    // transfer still holds the result of an earlier one.
    std::atomic<bool> uploadStarted{false};
};

} // namespace Vorn
