#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// Identifies a window of this process; 0 is no window.
using WindowHandle = uint32_t;

// One window message as the application's window procedure receives it.
struct WindowMessage
{
    WindowHandle window = 0;
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;

    bool operator==(const WindowMessage& other) const = default;
};

// Message numbers. Stored demo files and the application's queue depend on
// these values, so they never change.
namespace Msg
{
constexpr uint32_t Create = 0x0001;
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t Move = 0x0003;
constexpr uint32_t Size = 0x0005;
constexpr uint32_t Activate = 0x0006;
constexpr uint32_t Enable = 0x000A;
constexpr uint32_t Paint = 0x000F;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t QueryOpen = 0x0013;
constexpr uint32_t EraseBackground = 0x0014;
constexpr uint32_t SysColorChange = 0x0015;
constexpr uint32_t EndSession = 0x0016;
constexpr uint32_t ActivateApp = 0x001C;
constexpr uint32_t SetCursor = 0x0020;
constexpr uint32_t DisplayChange = 0x007E;
constexpr uint32_t NcActivate = 0x0086;
constexpr uint32_t NcLButtonDown = 0x00A1;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t SysKeyDown = 0x0104;
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t SysChar = 0x0106;
constexpr uint32_t SysCommand = 0x0112;
constexpr uint32_t Timer = 0x0113;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDblClk = 0x0203;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t RButtonDblClk = 0x0206;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MButtonDblClk = 0x0209;
constexpr uint32_t MouseWheel = 0x020A;
// Registered messages are numbered from here on.
constexpr uint32_t FirstRegistered = 0xC000;
} // namespace Msg

// wParam of Msg::Size.
namespace SizeKind
{
constexpr uint32_t Restored = 0;
constexpr uint32_t Minimized = 1;
constexpr uint32_t Maximized = 2;
} // namespace SizeKind

// wParam of Msg::SysCommand (low four bits are reserved).
namespace SysCmd
{
constexpr uint32_t Close = 0xF060;
constexpr uint32_t NextWindow = 0xF040;
constexpr uint32_t PrevWindow = 0xF050;
constexpr uint32_t ScreenSave = 0xF140;
constexpr uint32_t MonitorPower = 0xF170;
} // namespace SysCmd

// Button and modifier bits in the wParam of mouse messages.
namespace MouseKeys
{
constexpr uint32_t Left = 0x0001;
constexpr uint32_t Right = 0x0002;
constexpr uint32_t Shift = 0x0004;
constexpr uint32_t Control = 0x0008;
constexpr uint32_t Middle = 0x0010;
} // namespace MouseKeys

// One wheel notch.
constexpr int WheelDelta = 120;

// lParam of the mouse messages: x in the low word, y in the high word, both signed.
constexpr int32_t MakeLParam(int x, int y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                                ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}
constexpr int SignedLowWord(uint32_t value)
{
    return static_cast<int16_t>(value & 0xFFFF);
}
constexpr int SignedHighWord(uint32_t value)
{
    return static_cast<int16_t>(value >> 16);
}
constexpr int SignedLowWord(int32_t value)
{
    return SignedLowWord(static_cast<uint32_t>(value));
}
constexpr int SignedHighWord(int32_t value)
{
    return SignedHighWord(static_cast<uint32_t>(value));
}
// wParam of Msg::MouseWheel: the delta in the high word, the button bits in the low word.
constexpr uint32_t MakeWheelWParam(int delta, uint32_t keys)
{
    return ((static_cast<uint32_t>(delta) & 0xFFFF) << 16) | (keys & 0xFFFF);
}

} // namespace Vorn::Platform
