/*
 * Sends window messages to an application whose real widget manager holds one logging widget, and
 * compares the exact log that comes out. A message passes through the application to the manager,
 * which scales the window position up to the application's size, and on to the widget in the
 * widget's own coordinates. Updates, drawing and deferred deletion are driven through the
 * application too.
 */
#include "AppFixture.h"

#include "tests/framework/widgets/WidgetTestKit.h"

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessage.h"

#include <gtest/gtest.h>

using namespace Vorn;
using namespace VornTest;
namespace Msg = Vorn::Platform::Msg;

namespace
{

// The application with a real widget manager holding one logging widget.
class AppWiringTest : public AppFixture
{
protected:
    AppWiringTest()
    {
        auto owned = std::make_unique<WidgetManager>(app.get());
        manager = owned.get();
        app->SetWidgetManager(std::move(owned));
        // The window shows the 640 x 480 application at half size.
        manager->SetMouseRemap(Rect(0, 0, 320, 240), Rect(0, 0, 640, 480));
        manager->AddWidget(&widget);
        manager->screenImage = canvas.get();
    }
    // The widget is a member, so it dies before the base fixture's application and the manager in
    // it; it has to leave the manager first.
    ~AppWiringTest() override { manager->RemoveAllWidgets(); }

    WidgetManager* manager = nullptr;
    Log log;
    LogWidget widget{log, "w", 100, 100, 50, 50};
    std::unique_ptr<MemoryImage> canvas = MakeCanvas(640, 480);
};

TEST_F(AppWiringTest, WindowInputIsRemappedAndReachesTheWidgets)
{
    widget.wantsFocus = true;
    // Window position 60,60 doubles to 120,120, which is 20,20 inside the widget at 100,100. In
    // the release below, 61 becomes 122 and so 22.
    Send(Msg::LButtonDown, 0, Platform::MakeLParam(60, 60));
    Send(Msg::LButtonUp, 0, Platform::MakeLParam(61, 60));
    Send(Msg::KeyDown, 'Q');
    Send(Msg::Char, 0x0431);
    EXPECT_EQ(log, (Log{"w enter", "w move 20,20", "w gotfocus", "w down 20,20 0 1", "w drag 22,20",
                        "w up 22,20 0 1", "w keydown 81", "w char 1073"}));
    // No KeyUp was sent, so the key still counts as held.
    EXPECT_TRUE(manager->IsKeyDown('Q'));
}

TEST_F(AppWiringTest, UpdatesAndDrawsRunThroughTheManager)
{
    app->UpdateTick();
    EXPECT_EQ(Filter(log, "w update"), (Log{"w update"}));
    manager->MarkAllDirty();
    log.clear();
    app->Draw();
    EXPECT_EQ(log, (Log{"w draw"}));
}

TEST_F(AppWiringTest, DeferredDeletionTakesTheWidgetOutOfTheTreeFirst)
{
    // The test never deletes this widget itself; the deferred deletion does.
    auto* doomed = new LogWidget(log, "d", 0, 0, 5, 5);
    manager->AddWidget(doomed);
    manager->SetFocus(doomed);
    app->DeferDeleteWidget(doomed);
    app->ProcessDeferredDeletes();
    EXPECT_FALSE(manager->HasWidget(doomed));
    EXPECT_EQ(manager->focusWidget, nullptr);
}

} // namespace
