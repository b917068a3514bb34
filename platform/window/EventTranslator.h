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

    uint16_t modifiers = 0;
    uint32_t heldButtons = 0;
    LastClick lastClick;
};

} // namespace Vorn::Platform
