/*
 * Leads a crash report from the first window to a finished or abandoned upload as a state machine.
 * The button methods act only in their own state, so a late or repeated click changes nothing.
 * Continue and Retry start a thread that builds the request and hands it to the transfer; Poll,
 * called repeatedly, turns the transfer's result into the next state.
 */
#include "framework/diagnostics/CrashReportFlow.h"

#include "framework/diagnostics/HTTPTransfer.h"

namespace Vorn
{

CrashReportFlow::CrashReportFlow(HTTPTransfer& transfer, CrashUploadContent content, bool canSend)
    : transfer(transfer), content(std::move(content)), canSend(canSend)
{
}

CrashReportFlow::~CrashReportFlow()
{
    // Destroying a joinable std::thread ends the process, and the thread still uses this object's
    // members.
    if (uploadThread.joinable())
        uploadThread.join();
}

void CrashReportFlow::SendReport()
{
    if (state == State::Report && OffersSend() && canSend)
        state = State::Details;
}

void CrashReportFlow::CloseNow()
{
    if (state == State::Report)
        state = State::Finished;
}

void CrashReportFlow::Continue(const std::string& comment)
{
    if (state != State::Details || !canSend)
        return;
    // The cut comment stays in content, so Retry sends it again without asking.
    content.comment = comment.substr(0, CrashUpload::kMaxCommentLength);
    state = State::Uploading;
    StartUpload();
}

void CrashReportFlow::AbortDetails()
{
    if (state == State::Details)
        state = State::Finished;
}

void CrashReportFlow::AbortUpload()
{
    if (state != State::Uploading)
        return;
    // The transfer must have started, or its start would clear the request to stop.
    if (uploadThread.joinable())
        uploadThread.join();
    transfer.Abort();
}

void CrashReportFlow::Poll()
{
    if (state != State::Uploading || !uploadStarted.load())
        return;
    switch (transfer.GetResultCode())
    {
    case HTTPTransfer::Idle:
    case HTTPTransfer::Running:
        break;
    case HTTPTransfer::Done:
    case HTTPTransfer::Aborted:
        state = State::Finished;
        break;
    default:
        transfer.Reset();
        state = State::Question;
        break;
    }
}

void CrashReportFlow::Retry()
{
    if (state != State::Question)
        return;
    state = State::Uploading;
    StartUpload();
}

void CrashReportFlow::Cancel()
{
    if (state == State::Question)
        state = State::Finished;
}

std::string CrashReportFlow::Tick()
{
    ++dotCounter;
    std::string text = "Please Wait";
    // The first tick shows one dot, the ninth nine, the tenth none.
    for (int i = 0; i < dotCounter % 10; ++i)
        text += " .";
    return text;
}

void CrashReportFlow::StartUpload()
{
    if (uploadThread.joinable())
        uploadThread.join();
    // Cleared before the new thread exists, so Poll cannot take an earlier attempt's result for
    // this one.
    uploadStarted = false;
    uploadThread = std::thread([this] { SubmitReport(); });
}

void CrashReportFlow::SubmitReport()
{
    CrashUploadContent attempt = content;
    if (attempt.hasAttachment)
        attempt.attachment = CrashUpload::ReadAttachment(attempt.attachmentPath);
    transfer.SendRequestString(CrashUpload::BuildRequest(attempt));
    uploadStarted = true;
}

} // namespace Vorn
