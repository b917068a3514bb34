/*
 * Plays a user's way through the crash report windows without a real display. Open builds the
 * upload content, the flow and the windows on a fake window system; the helpers then send mouse,
 * key and timer messages to whichever window is shown at that moment. The results are read from
 * the flow's state, the windows and message boxes the fake system has recorded, and the requests a
 * loopback server has received. Upload progress is driven by hand-sent timer messages, so a test
 * has to poll before it looks at the outcome.
 */
#include "framework/diagnostics/CrashReportWindows.h"
#include "framework/diagnostics/CommentEditWidget.h"
#include "framework/diagnostics/CrashReportFlow.h"
#include "framework/diagnostics/CrashReportServer.h"
#include "framework/diagnostics/CrashReportWindow.h"
#include "framework/diagnostics/HTTPTransfer.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/display/MemoryScreen.h"
#include "tests/framework/app/FakeWindowSystem.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/platform/system/EventWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Vorn
{
namespace
{

using Server = Test::LoopbackServer;
namespace Msg = Platform::Msg;

// The zero length marks the response as complete, so the transfer need not wait for the connection
// to close.
const std::string kWindowsOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";

// The report windows on a fake window system, each window on a memory screen.
class CrashReportWindowsTest : public testing::Test
{
protected:
    // May be called again within a test, but windows has to be reset first, since the flow it was
    // built on is replaced here. The content takes the address back from CrashReportServer, so an
    // address refused by Set arrives as empty.
    void Open(const std::string& server, bool canSend)
    {
        CrashReportServer::Set(server);
        CrashUploadContent content;
        content.server = CrashReportServer::Get();
        content.report = "Exception: Access Violation\r\nModule: tavik";
        flow = std::make_unique<CrashReportFlow>(transfer, content, canSend);
        windows =
            std::make_unique<CrashReportWindows>(*flow, content.report, system,
                                                 [this]
                                                 {
                                                     auto screen =
                                                         std::make_unique<Platform::MemoryScreen>();
                                                     // The screen goes to the caller as a unique_ptr and
                                                     // just a plain pointer is kept here, valid no longer
                                                     // than the screen's owner keeps it.
                                                     screens.push_back(screen.get());
                                                     return screen;
                                                 });
        ASSERT_TRUE(windows->Open());
    }

    // The buttons of the window on screen, as (label, x, width, enabled).
    std::vector<std::tuple<std::wstring, int, int, bool>> Buttons()
    {
        std::vector<std::tuple<std::wstring, int, int, bool>> found;
        for (Widget* widget : windows->ShownWindow()->Widgets().children)
        {
            // The child list also holds other kinds of widget; the cast skips them. The order
            // found is that of the list, which the expected vectors rely on.
            if (auto* button = dynamic_cast<ButtonWidget*>(widget))
                found.emplace_back(button->label, button->x, button->width, !button->disabled);
        }
        return found;
    }

    // A click in the middle of the button of the window on screen.
    void Click(const std::wstring& label)
    {
        for (Widget* widget : windows->ShownWindow()->Widgets().children)
        {
            auto* button = dynamic_cast<ButtonWidget*>(widget);
            if (button == nullptr || button->label != label)
                continue;
            // Both coordinates go into one parameter. A button at x 8 with width 384 is hit at 8 +
            // 192 = 200.
            const int32_t at =
                Platform::MakeLParam(button->x + button->width / 2, button->y + button->height / 2);
            Send(Msg::MouseMove, 0, at);
            Send(Msg::LButtonDown, 0, at);
            Send(Msg::LButtonUp, 0, at);
            // Leaves at once, because the click may have replaced or closed the window whose
            // children the loop is walking.
            return;
        }
        ADD_FAILURE() << "no button";
    }

    void Send(uint32_t message, uint32_t wParam = 0, int32_t lParam = 0)
    {
        // The handle is looked up for each message, so messages follow the flow from one window to
        // the next. A window must be shown: after the flow has finished, ShownWindow() is null.
        windows->Dispatch({windows->ShownWindow()->Handle(), message, wParam, lParam});
    }

    // Polls as the progress window's timer does, until the flow has left the upload.
    void PollUpload()
    {
        VornTest::WaitFor([&] { return flow->GetState() != CrashReportFlow::State::Uploading; },
                          [&] { Send(Msg::Timer, CrashReportWindows::kPollTimer); });
    }

    // Members are destroyed in reverse order: windows first, then the flow it was built on, then
    // the transfer the flow uses, and the fake system last. Keep the order when adding members.
    VornTest::FakeWindowSystem system;
    std::vector<Platform::MemoryScreen*> screens;
    HTTPTransfer transfer;
    std::unique_ptr<CrashReportFlow> flow;
    std::unique_ptr<CrashReportWindows> windows;
};

TEST_F(CrashReportWindowsTest, TheReportWindowOffersSendingOnlyWithAServer)
{
    // Sending is allowed here but there is no server, so the send button is left out and the close
    // button takes the full width: 400 less a margin of 8 on both sides is 384.
    Open("", true);
    using Button = std::tuple<std::wstring, int, int, bool>;
    EXPECT_EQ(Buttons(), (std::vector<Button>{{L"Close Now", 8, 384, true}}));
    ASSERT_EQ(system.created.size(), 1u);
    EXPECT_EQ(system.created[0].titleUtf8, "Fatal Error!");
    EXPECT_EQ(system.created[0].width, 400);
    // Dropped before Open replaces the flow. The pointers in screens belong to these windows, so
    // they are cleared along with them.
    windows.reset();
    screens.clear();

    // With a server but without permission to send, the button is shown disabled. The two buttons
    // share the width as 188 + 8 + 188 = 384, which puts the second at 8 + 188 + 8 = 204.
    Open("reports.example.com", false);
    EXPECT_EQ(Buttons(), (std::vector<Button>{{L"Send Report", 8, 188, false},
                                              {L"Close Now", 204, 188, true}}));
    // Drawn on the window's own screen, on the face colour.
    windows->ShownWindow()->UpdateAndDraw();
    const Platform::MemoryScreen& screen = *screens.back();
    ASSERT_EQ(screen.frame.size(), size_t(400 * 300));
    // Index 802 is column 2 of row 2, inside the 8 pixel margin to the left of the buttons.
    EXPECT_EQ(screen.frame[2 * 400 + 2], 0xFFD4D0C8u);
    // A click on the disabled button must leave the flow where it was.
    Click(L"Send Report");
    EXPECT_EQ(flow->GetState(), CrashReportFlow::State::Report);
    Click(L"Close Now");
    EXPECT_TRUE(windows->IsFinished());
    EXPECT_EQ(windows->ShownWindow(), nullptr);
}

TEST_F(CrashReportWindowsTest, SendWithACommentPostsTheReport)
{
    Server server({{Server::ReadRequest(), Server::Send(kWindowsOk)}});
    Open(server.Address(), true);
    Click(L"Send Report");
    // Each step of the flow opens a new window, so the count tells how far it has come. The assert
    // guards the index below.
    ASSERT_EQ(system.created.size(), 2u);
    EXPECT_EQ(system.created[1].titleUtf8, "Error Details");
    // No click comes before the typing, so the comment field has to take keys as soon as its
    // window opens.
    for (wchar_t c : std::wstring(L"It froze, twice."))
        Send(Msg::Char, uint32_t(c));
    Click(L"Continue");
    ASSERT_EQ(system.created.size(), 3u);
    EXPECT_EQ(system.created[2].titleUtf8, "Submitting Report");
    PollUpload();
    EXPECT_TRUE(windows->IsFinished());
    ASSERT_EQ(server.Requests().size(), 1u);
    // The blank line ends the part's headers and the last line break ends its value, so the match
    // proves the comment arrived whole, with nothing added.
    EXPECT_NE(server.Requests()[0].find("name=\"usertext\"\r\n\r\nIt froze, twice.\r\n"),
              std::string::npos);
}

TEST_F(CrashReportWindowsTest, AFailedUploadAsksAndRetriesOrCancels)
{
    // One script for each connection: the first upload is answered with an error, the second with
    // success.
    Server server({{Server::ReadRequest(), Server::Send("HTTP/1.1 500 Oops\r\n\r\n")},
                   {Server::ReadRequest(), Server::Send(kWindowsOk)}});
    Open(server.Address(), true);
    Click(L"Send Report");
    Click(L"Continue");
    // Set before polling, because the question comes up while the timer messages are handled.
    system.answer = Platform::MessageBoxResult::Retry;
    PollUpload();
    ASSERT_EQ(system.boxes.size(), 1u);
    // The server did answer, but a 500 status counts as a failed upload and brings up this text.
    EXPECT_EQ(system.boxes[0], "Connection Failed: Failed to connect to server.");
    PollUpload();
    EXPECT_TRUE(windows->IsFinished());
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(CrashReportWindowsTest, CloseBoxesEndTheFlowButOnlyAbortTheUpload)
{
    // A single script is enough for both rounds, since the first one is closed before anything is
    // sent.
    Server server({{Server::ReadRequest(), Server::Hold()}});
    Open(server.Address(), true);
    Click(L"Send Report");
    Send(Msg::Close);
    EXPECT_TRUE(windows->IsFinished());
    windows.reset();

    Open(server.Address(), true);
    Click(L"Send Report");
    Click(L"Continue");
    // The dots timer must not move the flow on; that is left to the poll timer.
    Send(Msg::Timer, CrashReportWindows::kDotsTimer);
    Send(Msg::Close);
    // During an upload the close box merely asks for an abort. The flow stays in Uploading until a
    // later poll sees that the transfer has ended.
    EXPECT_EQ(flow->GetState(), CrashReportFlow::State::Uploading);
    PollUpload();
    EXPECT_TRUE(windows->IsFinished());
    // An upload ended by the user is not treated as a failure, so there is no question about
    // retrying.
    EXPECT_TRUE(system.boxes.empty());
}

} // namespace
} // namespace Vorn
