/*
 * Builds an application on fakes, so that tests can drive it without a desktop and read what it
 * did. The fixture installs the fake clock, hands the application its store, screen and widget
 * tree, and fills in the window handles and size that the tests rely on. Send passes a message
 * through the window procedure and the deferred queue; input that reaches the widgets then shows
 * up in their log. Tests read the fakes directly, or through raw pointers to objects the
 * application owns.
 */
#pragma once

#include "FakeWindowSystem.h"

#include "framework/app/VornAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/display/MemoryScreen.h"
#include "platform/system/FakeClock.h"
#include "platform/system/MemoryRegistryStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VornTest
{

// A widget tree that logs every input call as text ("down 10,20 2").
class LoggingWidgets : public Vorn::WidgetManager
{
public:
    explicit LoggingWidgets(Vorn::WidgetHost* host) : WidgetManager(host) {}

    void MouseMove(int x, int y) override
    {
        WidgetManager::MouseMove(x, y);
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseDown(int x, int y, int clicks) override
    {
        // The base class acts first, so anything it causes to be logged stands before this entry.
        // The entry holds the click count, as in "down 2".
        WidgetManager::MouseDown(x, y, clicks);
        log.push_back("down " + std::to_string(clicks));
    }
    void MouseUp(int x, int y, int clicks) override
    {
        WidgetManager::MouseUp(x, y, clicks);
        log.push_back("up " + std::to_string(clicks));
    }
    // Wheel, exit and character input is logged without calling the base class, so it has no
    // effect on the widgets.
    void MouseWheel(int notches) override { log.push_back("wheel " + std::to_string(notches)); }
    void MouseExit(int, int) override { log.push_back("exit"); }
    void KeyDown(uint32_t key) override
    {
        WidgetManager::KeyDown(key);
        log.push_back("keydown " + std::to_string(key));
    }
    void KeyUp(uint32_t key) override
    {
        WidgetManager::KeyUp(key);
        log.push_back("keyup " + std::to_string(key));
    }
    void KeyChar(wchar_t c) override { log.push_back("char " + std::to_string(c)); }
    void UpdateFrame() override { ++updates; }
    bool DrawScreen() override
    {
        // The count also places the pixel and colours it: call 65 draws at x = 1 with blue 65,
        // where call 1 had drawn with blue 1.
        ++drawScreens;
        // A moving pixel: every frame differs from the one before.
        if (changesPicture && screenImage)
            screenImage->FillRectangle(Vorn::Rect(drawScreens % 64, 0, 1, 1),
                                       Vorn::Color(255, 255, drawScreens % 256),
                                       Vorn::BlendMode::Normal);
        return dirty;
    }
    // Records the pointer and leaves the widget alone: nothing is freed here.
    void DeleteWidget(Vorn::Widget* widget) override { deleted.push_back(widget); }

    std::vector<std::string> log;
    std::vector<Vorn::Widget*> deleted;
    int updates = 0;
    int drawScreens = 0;
    bool dirty = false;
    bool changesPicture = false;
};

// An application on a fake window system, a fake clock, an in-memory store and a
// memory screen, with its windows made by hand (no Init).
class AppFixture : public ::testing::Test
{
protected:
    AppFixture()
    {
        // The fake clock is installed before the application is made, so that its constructor
        // already runs on it.
        Vorn::Platform::SetClock(&clock);
        clock.SetMilliseconds(100000);
        app = std::make_unique<Vorn::VornAppBase>(&windows);
        auto store = std::make_unique<Vorn::Platform::MemoryRegistryStore>();
        // The raw pointer is taken before ownership moves to the application. It is valid as long
        // as the application keeps the store; the same holds for widgets below.
        registry = store.get();
        app->SetRegistryStore(std::move(store));
        app->SetScreenDevice(&screen);
        auto tree = std::make_unique<LoggingWidgets>(app.get());
        widgets = tree.get();
        app->SetWidgetManager(std::move(tree));
        app->mainWindow = kMain;
        app->hiddenWindow = kHidden;
        app->noSound = true;
        app->width = 640;
        app->height = 480;
    }
    ~AppFixture() override
    {
        // The application goes first, while the fake clock is still installed and the windows and
        // screen it points to still exist.
        app.reset();
        Vorn::Platform::SetClock(nullptr);
    }

    // The message goes through the window procedure and, when queued, the pump.
    int32_t Send(uint32_t message, uint32_t wParam = 0, int32_t lParam = 0,
                 Vorn::Platform::WindowHandle window = kMain)
    {
        const int32_t result = app->MainWindowProc({window, message, wParam, lParam});
        // Handling one message may queue others, so the pump runs until it reports nothing left.
        // The value returned is the window procedure's own, not the pump's.
        while (app->PumpDeferredMessage())
        {
        }
        return result;
    }

    static constexpr Vorn::Platform::WindowHandle kMain = 1;
    static constexpr Vorn::Platform::WindowHandle kHidden = 2;

    Vorn::Platform::FakeClock clock;
    FakeWindowSystem windows;
    Vorn::Platform::MemoryScreen screen;
    Vorn::Platform::MemoryRegistryStore* registry = nullptr;
    LoggingWidgets* widgets = nullptr;
    // Declared last, so that it would be destroyed before the fakes above, which it uses by
    // pointer.
    std::unique_ptr<Vorn::VornAppBase> app;
};

} // namespace VornTest
