#pragma once

#include "framework/widgets/WidgetHost.h"

#include <functional>
#include <string>
#include <vector>

namespace VornTest
{

// The application as the widgets see it: keeps the cursor number and the clipboard,
// runs a script for each loop step and logs the dialog buttons it hears of. It is the
// current host while it exists.
class TestWidgetHost : public Vorn::WidgetHost
{
public:
    TestWidgetHost() : previous(Current()) { SetCurrent(this); }
    ~TestWidgetHost() override { SetCurrent(previous); }
    TestWidgetHost(const TestWidgetHost&) = delete;
    TestWidgetHost& operator=(const TestWidgetHost&) = delete;

    void SetCursor(int number) override { cursor = number; }
    void CopyToClipboardW(const std::wstring& text) override { clipboard = text; }
    std::wstring GetClipboardTextW() override { return clipboard; }
    bool StepLoop(bool* updated) override
    {
        ++steps;
        return onStep ? onStep() : false;
    }
    bool RemoveDialogById(int id) override { return false; }
    bool IsTabletPc() override { return false; }
    int ScreenWidth() override { return 640; }
    int ScreenHeight() override { return 480; }
    bool IsScreen3D() override { return false; }
    void DialogButtonPressed(int dialogId, int buttonId) override
    {
        heard.push_back("pressed " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    void DialogButtonReleased(int dialogId, int buttonId) override
    {
        heard.push_back("released " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }

    int cursor = 0;
    std::wstring clipboard;
    std::function<bool()> onStep;
    int steps = 0;
    std::vector<std::string> heard;

private:
    Vorn::WidgetHost* previous;
};

} // namespace VornTest
