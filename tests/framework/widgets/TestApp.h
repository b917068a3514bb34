#pragma once

#include "tests/framework/app/FakeWindowSystem.h"

#include "framework/app/VornAppBase.h"
#include "platform/system/Clock.h"
#include "platform/system/FakeClock.h"
#include "platform/system/MemoryRegistryStore.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VornTest
{

// An application on a fake window system whose loop steps run a script and which logs
// the dialog buttons it hears of.
class TestApp : public Vorn::VornAppBase
{
public:
    explicit TestApp(FakeWindowSystem& windows) : VornAppBase(&windows)
    {
        SetRegistryStore(std::make_unique<Vorn::Platform::MemoryRegistryStore>());
    }

    bool StepLoop(bool* updated) override
    {
        ++steps;
        return onStep ? onStep() : false;
    }
    void DialogButtonPressed(int dialogId, int buttonId) override
    {
        heard.push_back("pressed " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    void DialogButtonReleased(int dialogId, int buttonId) override
    {
        heard.push_back("released " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }

    std::function<bool()> onStep;
    int steps = 0;
    std::vector<std::string> heard;
};

// The clock, window system and application a test needs, made in that order.
struct TestAppHost
{
    TestAppHost()
    {
        Vorn::Platform::SetClock(&clock);
        clock.SetMilliseconds(100000);
        app = std::make_unique<TestApp>(windows);
    }
    ~TestAppHost()
    {
        app.reset();
        Vorn::Platform::SetClock(nullptr);
    }

    Vorn::Platform::FakeClock clock;
    FakeWindowSystem windows;
    std::unique_ptr<TestApp> app;
};

} // namespace VornTest
