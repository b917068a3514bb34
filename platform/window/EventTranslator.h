#pragma once

#include "platform/window/WindowMessage.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Vorn::Platform
{

// Turns SDL events into the window messages the application expects: virtual-key
// codes, character messages (Ctrl+letter as control codes 1 to 26), double clicks
// in the order down, up, double-click, up, wheel notches of 120, activation, size,
// move and close. The SDL window id is the window handle.
class EventTranslator
{
public:
    // A second press of the same button within this time and distance is a double click.
    static constexpr uint32_t DoubleClickMs = 500;
    static constexpr int DoubleClickDistance = 2;

    void Translate(const SDL_Event& event, std::vector<WindowMessage>& out);

    // The virtual-key code of an SDL key, 0 when it has none.
    static uint32_t VirtualKeyOf(SDL_Keycode key);

    // The window whose picture the event moves or resizes on the screen (0 for none): a
    // pointer that stays still then lies on another place of the picture.
    static WindowHandle PictureMovedIn(const SDL_Event& event);
    // The pointer lies at (x, y) of the window's picture without having moved itself: a mouse
    // move, unless the last mouse message put it there.
    void PointerAt(WindowHandle window, int x, int y, std::vector<WindowMessage>& out);

private:
    struct LastClick
    {
        uint8_t button = 0;
        uint32_t time = 0;
        int x = 0;
        int y = 0;
        bool wasDouble = false;
    };

    void TranslateKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& out);
    void TranslateText(const SDL_TextInputEvent& text, std::vector<WindowMessage>& out);
    void TranslateButton(const SDL_MouseButtonEvent& button, std::vector<WindowMessage>& out);
    void TranslateWindow(const SDL_WindowEvent& window, std::vector<WindowMessage>& out);
    uint32_t MouseKeyBits() const;
    // The character a key press produces that SDL reports no text for; 0 for none.
    uint32_t ControlCharOf(SDL_Keycode key) const;

    struct Pointer
    {
        WindowHandle window = 0;
        int x = 0;
        int y = 0;
    };

    void NotePointer(WindowHandle window, int x, int y);

    uint16_t modifiers = 0;
    uint32_t heldButtons = 0;
    LastClick lastClick;
    // Where the last mouse message put the pointer.
    Pointer pointer;
};

} // namespace Vorn::Platform
