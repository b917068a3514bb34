/*
 * Gives names to the numbers that identify keys, with the same values as the Windows virtual-key
 * codes, so key handling can compare against constants. It holds compile-time constants only, with
 * no state; runs such as digits, letters and function keys are named by their first code and
 * reached by adding an offset.
 */
#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// Virtual-key codes carried by the key messages; letters and digits use their
// upper-case ASCII codes. Demo files store these values.
namespace VKey
{
constexpr uint32_t Back = 0x08;
constexpr uint32_t Tab = 0x09;
constexpr uint32_t Clear = 0x0C;
constexpr uint32_t Return = 0x0D;
constexpr uint32_t Shift = 0x10;
constexpr uint32_t Control = 0x11;
constexpr uint32_t Menu = 0x12; // Alt
constexpr uint32_t Pause = 0x13;
constexpr uint32_t Capital = 0x14;
constexpr uint32_t Escape = 0x1B;
constexpr uint32_t Space = 0x20;
constexpr uint32_t Prior = 0x21;
constexpr uint32_t Next = 0x22;
constexpr uint32_t End = 0x23;
constexpr uint32_t Home = 0x24;
constexpr uint32_t Left = 0x25;
constexpr uint32_t Up = 0x26;
constexpr uint32_t Right = 0x27;
constexpr uint32_t Down = 0x28;
constexpr uint32_t Snapshot = 0x2C;
constexpr uint32_t Insert = 0x2D;
constexpr uint32_t Delete = 0x2E;
// The other digits follow in order: 7 is 0x30 + 7 = 0x37.
constexpr uint32_t Digit0 = 0x30;
// C is 0x41 + 2 = 0x43. A lower-case character must be raised first, since 'p' is 0x70, the code
// of F1.
constexpr uint32_t LetterA = 0x41;
constexpr uint32_t LWin = 0x5B;
constexpr uint32_t RWin = 0x5C;
constexpr uint32_t Apps = 0x5D;
// Numpad 9 is 0x60 + 9 = 0x69, just below Multiply.
constexpr uint32_t Numpad0 = 0x60;
constexpr uint32_t Multiply = 0x6A;
constexpr uint32_t Add = 0x6B;
constexpr uint32_t Subtract = 0x6D;
constexpr uint32_t Decimal = 0x6E;
constexpr uint32_t Divide = 0x6F;
// Fn is F1 + n - 1, so F8 is 0x77 and F24 is 0x87.
constexpr uint32_t F1 = 0x70;
constexpr uint32_t F2 = 0x71;
constexpr uint32_t F3 = 0x72;
constexpr uint32_t F4 = 0x73;
constexpr uint32_t F8 = 0x77;
constexpr uint32_t F10 = 0x79;
constexpr uint32_t F11 = 0x7A;
constexpr uint32_t F24 = 0x87;
constexpr uint32_t NumLock = 0x90;
constexpr uint32_t Scroll = 0x91;
constexpr uint32_t Oem1 = 0xBA;      // ;:
constexpr uint32_t OemPlus = 0xBB;   // =+
constexpr uint32_t OemComma = 0xBC;  // ,<
constexpr uint32_t OemMinus = 0xBD;  // -_
constexpr uint32_t OemPeriod = 0xBE; // .>
constexpr uint32_t Oem2 = 0xBF;      // /?
constexpr uint32_t Oem3 = 0xC0;      // `~
constexpr uint32_t Oem4 = 0xDB;      // [{
constexpr uint32_t Oem5 = 0xDC;      // backslash |
constexpr uint32_t Oem6 = 0xDD;      // ]}
constexpr uint32_t Oem7 = 0xDE;      // '"
} // namespace VKey

} // namespace Vorn::Platform
