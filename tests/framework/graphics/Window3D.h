#pragma once

#include "platform/device3d/SdlDevice3D.h"
#include "platform/window/SdlWindowSystem.h"

#include <memory>

namespace Vorn
{

// A window on SDL's video driver of the moment (ctest sets the dummy one) with its
// renderer (SDL's software one there) as the 3-D device; not ready where no video driver
// starts.
class Window3D
{
public:
    explicit Window3D(int width = 128, int height = 96)
    {
        Platform::WindowParams params;
        params.titleUtf8 = "3-D test";
        params.width = width;
        params.height = height;
        window = windows.CreateWindow(params);
        device.CountAsAccelerated(true);
    }
    ~Window3D()
    {
        device.Close();
        if (window)
            windows.DestroyWindow(window);
    }

    bool Ready() const { return window != 0; }

    Platform::SdlWindowSystem windows;
    Platform::WindowHandle window = 0;
    Platform::SdlDevice3D device{true};
};

} // namespace Vorn
