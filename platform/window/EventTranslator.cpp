/*
 * Turns each SDL event into zero or more window messages, appended to the caller's vector in the
 * order the application must see them. Translate picks a handler by event type, and the handlers
 * share a little state: the modifiers of the last key event, the held mouse buttons, the last
 * click and the last noted pointer position. Key events have to pass through in order, because
 * text and mouse events are judged by the modifiers the last key left behind. A key press can
 * yield two messages, the key itself and then a character, while ordinary typed characters arrive
 * later as SDL text events.
 */
#include "platform/window/EventTranslator.h"

#include "platform/window/VirtualKeys.h"

#include <cstdlib>

namespace Vorn::Platform
{

namespace
{

struct KeyEntry
{
    SDL_Keycode key;
    uint32_t vk;
};

// Searched from the top by VirtualKeyOf for keys outside its contiguous ranges. Left and right
// Shift, Ctrl and Alt share one code, as do both Enter keys, so only the scancode in lParam still
// tells them apart. Keypad 0 stands here because SDL numbers it after keypad 9, outside the run
// from 1 to 9.
constexpr KeyEntry kKeyTable[] = {
    {SDLK_BACKSPACE, VKey::Back},
    {SDLK_TAB, VKey::Tab},
    {SDLK_CLEAR, VKey::Clear},
    {SDLK_RETURN, VKey::Return},
    {SDLK_KP_ENTER, VKey::Return},
    {SDLK_LSHIFT, VKey::Shift},
    {SDLK_RSHIFT, VKey::Shift},
    {SDLK_LCTRL, VKey::Control},
    {SDLK_RCTRL, VKey::Control},
    {SDLK_LALT, VKey::Menu},
    {SDLK_RALT, VKey::Menu},
    {SDLK_PAUSE, VKey::Pause},
    {SDLK_CAPSLOCK, VKey::Capital},
    {SDLK_ESCAPE, VKey::Escape},
    {SDLK_SPACE, VKey::Space},
    {SDLK_PAGEUP, VKey::Prior},
    {SDLK_PAGEDOWN, VKey::Next},
    {SDLK_END, VKey::End},
    {SDLK_HOME, VKey::Home},
    {SDLK_LEFT, VKey::Left},
    {SDLK_UP, VKey::Up},
    {SDLK_RIGHT, VKey::Right},
    {SDLK_DOWN, VKey::Down},
    {SDLK_PRINTSCREEN, VKey::Snapshot},
    {SDLK_INSERT, VKey::Insert},
    {SDLK_DELETE, VKey::Delete},
    {SDLK_LGUI, VKey::LWin},
    {SDLK_RGUI, VKey::RWin},
    {SDLK_APPLICATION, VKey::Apps},
    {SDLK_KP_0, VKey::Numpad0},
    {SDLK_KP_MULTIPLY, VKey::Multiply},
    {SDLK_KP_PLUS, VKey::Add},
    {SDLK_KP_MINUS, VKey::Subtract},
    {SDLK_KP_PERIOD, VKey::Decimal},
    {SDLK_KP_DIVIDE, VKey::Divide},
    {SDLK_NUMLOCKCLEAR, VKey::NumLock},
    {SDLK_SCROLLLOCK, VKey::Scroll},
    {SDLK_SEMICOLON, VKey::Oem1},
    {SDLK_EQUALS, VKey::OemPlus},
    {SDLK_COMMA, VKey::OemComma},
    {SDLK_MINUS, VKey::OemMinus},
    {SDLK_PERIOD, VKey::OemPeriod},
    {SDLK_SLASH, VKey::Oem2},
    {SDLK_BACKQUOTE, VKey::Oem3},
    {SDLK_LEFTBRACKET, VKey::Oem4},
    {SDLK_BACKSLASH, VKey::Oem5},
    {SDLK_RIGHTBRACKET, VKey::Oem6},
    {SDLK_QUOTE, VKey::Oem7},
};

// The flag bits in lParam of a key message, laid out as Windows does: Alt held, key already down
// before this message, key being released.
constexpr uint32_t kAltContextBit = 1u << 29;
constexpr uint32_t kPreviousDownBit = 1u << 30;
constexpr uint32_t kReleasedBit = 1u << 31;

// Decodes one UTF-8 sequence at text[i]; advances i. Bad bytes give U+FFFD.
uint32_t DecodeUtf8(const char* text, size_t& i)
{
    // The index moves on before any check, so even a bad byte is consumed and the caller's loop
    // makes progress.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    // The lead byte tells how many bytes follow: 0xC3 gives 1, 0xE2 gives 2, 0xF0 gives 3. A stray
    // continuation byte (0x80 to 0xBF) gives -1.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // A lead above 0xF4 could only start a value past U+10FFFF.
    if (extra < 0 || lead > 0xF4)
        return 0xFFFD;
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes.
    // For E2 82 AC this starts with 2, then gives 0x82 and finally 0x20AC.
    uint32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k)
    {
        const auto next = static_cast<unsigned char>(text[i]);
        // The terminating zero fails this test too, so a sequence cut short never reads past the
        // end. The offending byte is not consumed and is decoded afresh on the next call.
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

} // namespace

// Ranges that run in step on both sides are mapped by offset, the rest through kKeyTable. A result
// of 0 makes TranslateKey send nothing for the key.
uint32_t EventTranslator::VirtualKeyOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return VKey::LetterA + static_cast<uint32_t>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return VKey::Digit0 + static_cast<uint32_t>(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VKey::F1 + static_cast<uint32_t>(key - SDLK_F1);
    // SDL's codes for F13 to F24 do not follow on from F12, so they need a range of their own,
    // while the virtual keys run on: F13 is F1 + 12.
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return VKey::F1 + 12 + static_cast<uint32_t>(key - SDLK_F13);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VKey::Numpad0 + 1 + static_cast<uint32_t>(key - SDLK_KP_1);
    for (const KeyEntry& entry : kKeyTable)
        if (entry.key == key)
            return entry.vk;
    return 0;
}

void EventTranslator::Translate(const SDL_Event& event, std::vector<WindowMessage>& out)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, out);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text, out);
        break;
    case SDL_MOUSEMOTION:
        // Noted so that PointerAt sends no second move for a place the application already knows.
        NotePointer(event.motion.windowID, event.motion.x, event.motion.y);
        out.push_back({event.motion.windowID, Msg::MouseMove, MouseKeyBits(),
                       MakeLParam(event.motion.x, event.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button, out);
        break;
    case SDL_MOUSEWHEEL:
    {
        // With the direction flipped SDL reports the opposite sign, which is undone here. Two
        // notches give 2 * 120 = 240.
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        // A purely horizontal scroll has y 0 and sends nothing.
        if (notches != 0)
            out.push_back({event.wheel.windowID, Msg::MouseWheel,
                           MakeWheelWParam(notches * WheelDelta, MouseKeyBits()),
                           MakeLParam(event.wheel.mouseX, event.wheel.mouseY)});
        break;
    }
    case SDL_WINDOWEVENT:
        TranslateWindow(event.window, out);
        break;
    case SDL_DISPLAYEVENT:
        // A display change belongs to no window, hence handle 0.
        out.push_back({0, Msg::DisplayChange, 0, 0});
        break;
    default:
        break;
    }
}

void EventTranslator::TranslateKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& out)
{
    // Stored before the early return below, so that keys without a virtual code still update what
    // later text and mouse events see.
    modifiers = key.keysym.mod;
    const uint32_t vk = VirtualKeyOf(key.keysym.sym);
    if (vk == 0)
        return;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // When Alt itself is released its modifier bit is already gone, so the key is tested as well;
    // otherwise its release would not be a system message like its press.
    const bool alt = (modifiers & KMOD_ALT) != 0 || vk == VKey::Menu;
    // Ctrl+Alt counts as an ordinary key press, F10 as a system key with any modifiers.
    const bool system = (alt && !ctrl) || vk == VKey::F10;
    const bool down = key.type == SDL_KEYDOWN;

    // A repeat count of 1 in the low word and the low eight bits of SDL's own scancode in bits 16
    // to 23. For the A key, SDL scancode 4, this is 0x00040001.
    uint32_t lParam = 1 | ((key.keysym.scancode & 0xFFu) << 16);
    if (alt && !ctrl)
        lParam |= kAltContextBit;
    // A released key was down before, so both bits are set: letting go of A gives 0xC0040001,
    // negative once cast to a signed lParam.
    if (!down)
        lParam |= kPreviousDownBit | kReleasedBit;
    else if (key.repeat)
        lParam |= kPreviousDownBit;

    uint32_t message =
        down ? (system ? Msg::SysKeyDown : Msg::KeyDown) : (system ? Msg::SysKeyUp : Msg::KeyUp);
    out.push_back({key.windowID, message, vk, static_cast<int32_t>(lParam)});
    if (!down)
        return;

    if (alt && !ctrl)
    {
        // Alt combinations give system characters; SDL's text for them is dropped.
        uint32_t ch = 0;
        // The virtual codes of letters serve as their ASCII capitals, so only lower case needs an
        // offset. Shift alone decides the case; Caps Lock is not looked at.
        if (vk >= VKey::LetterA && vk < VKey::LetterA + 26)
            ch = (modifiers & KMOD_SHIFT) ? vk : vk + ('a' - 'A');
        else if (vk >= VKey::Digit0 && vk <= VKey::Digit0 + 9)
            ch = vk;
        else
            ch = ControlCharOf(key.keysym.sym);
        if (ch != 0)
            out.push_back({key.windowID, Msg::SysChar, ch, static_cast<int32_t>(lParam)});
        return;
    }
    // Only keys that SDL sends no text for give a character here; the others follow as
    // SDL_TEXTINPUT, and sending both would double them. Repeated presses come through here as
    // well and repeat the character.
    if (const uint32_t ch = ControlCharOf(key.keysym.sym); ch != 0)
        out.push_back({key.windowID, Msg::Char, ch, static_cast<int32_t>(lParam)});
}

// Reads the stored modifiers, so TranslateKey must have updated them for this key first.
uint32_t EventTranslator::ControlCharOf(SDL_Keycode key) const
{
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // Ctrl+C gives 'c' - 'a' + 1 = 3. With Alt held too, the letter gives no control code.
    if (ctrl && !(modifiers & KMOD_ALT) && key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint32_t>(key - SDLK_a) + 1;
    switch (key)
    {
    case SDLK_BACKSPACE:
        return ctrl ? 0x7F : 0x08;
    case SDLK_TAB:
        return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return ctrl ? 0x0A : 0x0D;
    case SDLK_ESCAPE:
        return 0x1B;
    default:
        return 0;
    }
}

void EventTranslator::TranslateText(const SDL_TextInputEvent& text, std::vector<WindowMessage>& out)
{
    // With Ctrl or Alt held the key press itself produced the character.
    if ((modifiers & (KMOD_CTRL | KMOD_ALT)) != 0 && (modifiers & KMOD_MODE) == 0)
        return;
    size_t i = 0;
    // One text event can carry several characters, each sent as a message of its own.
    while (text.text[i] != '\0')
    {
        uint32_t cp = DecodeUtf8(text.text, i);
        if (cp >= 0x10000)
        {
            // Characters beyond 16 bits go out as a UTF-16 surrogate pair, high half first.
            // U+1F600 leaves 0xF600, which gives 0xD83D and then 0xDE00.
            cp -= 0x10000;
            out.push_back({text.windowID, Msg::Char, 0xD800 + (cp >> 10), 1});
            out.push_back({text.windowID, Msg::Char, 0xDC00 + (cp & 0x3FF), 1});
        }
        else
            out.push_back({text.windowID, Msg::Char, cp, 1});
    }
}

// Shift and Ctrl come from the last key event, since SDL's mouse events carry no modifiers.
// Callers change heldButtons first, so a press includes its own button and a release does not.
uint32_t EventTranslator::MouseKeyBits() const
{
    uint32_t bits = heldButtons;
    if (modifiers & KMOD_SHIFT)
        bits |= MouseKeys::Shift;
    if (modifiers & KMOD_CTRL)
        bits |= MouseKeys::Control;
    return bits;
}

void EventTranslator::TranslateButton(const SDL_MouseButtonEvent& button,
                                      std::vector<WindowMessage>& out)
{
    uint32_t downMsg = 0, bit = 0;
    switch (button.button)
    {
    case SDL_BUTTON_LEFT:
        downMsg = Msg::LButtonDown;
        bit = MouseKeys::Left;
        break;
    case SDL_BUTTON_RIGHT:
        downMsg = Msg::RButtonDown;
        bit = MouseKeys::Right;
        break;
    case SDL_BUTTON_MIDDLE:
        downMsg = Msg::MButtonDown;
        bit = MouseKeys::Middle;
        break;
    // Other buttons leave before any state changes, so one pressed between two left clicks does
    // not spoil the double click.
    default:
        return;
    }
    const int32_t lParam = MakeLParam(button.x, button.y);
    NotePointer(button.windowID, button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONUP)
    {
        heldButtons &= ~bit;
        // Relies on each button's messages being numbered down, up, double-click in a row.
        out.push_back({button.windowID, downMsg + 1, MouseKeyBits(), lParam});
        return;
    }
    // A press that completed a double click cannot begin another. Left presses at 0, 200, 400 and
    // 600 ms on one spot give down, double, down, double. The initial button 0 matches no SDL
    // button, so the very first press is a plain one.
    const bool isDouble = !lastClick.wasDouble && lastClick.button == button.button &&
                          button.timestamp - lastClick.time <= DoubleClickMs &&
                          std::abs(button.x - lastClick.x) <= DoubleClickDistance &&
                          std::abs(button.y - lastClick.y) <= DoubleClickDistance;
    lastClick = {button.button, button.timestamp, button.x, button.y, isDouble};
    heldButtons |= bit;
    out.push_back({button.windowID, isDouble ? downMsg + 2 : downMsg, MouseKeyBits(), lParam});
}

WindowHandle EventTranslator::PictureMovedIn(const SDL_Event& event)
{
    if (event.type != SDL_WINDOWEVENT)
        return 0;
    // SDL sends SIZE_CHANGED for changes made by the program as well as by the user, while RESIZED
    // covers only the latter.
    const bool moved = event.window.event == SDL_WINDOWEVENT_MOVED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    return moved ? event.window.windowID : 0;
}

void EventTranslator::PointerAt(WindowHandle window, int x, int y, std::vector<WindowMessage>& out)
{
    // The coordinates must be on the same scale as those of mouse events, or this comparison would
    // let needless moves through.
    if (pointer.window == window && pointer.x == x && pointer.y == y)
        return;
    NotePointer(window, x, y);
    out.push_back({window, Msg::MouseMove, MouseKeyBits(), MakeLParam(x, y)});
}

void EventTranslator::NotePointer(WindowHandle window, int x, int y)
{
    pointer = {window, x, y};
}

// Size messages carry only the kind of change, with lParam 0, so a receiver has to ask for the
// dimensions itself. Plain size changes send no message from here.
void EventTranslator::TranslateWindow(const SDL_WindowEvent& window,
                                      std::vector<WindowMessage>& out)
{
    const WindowHandle handle = window.windowID;
    switch (window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back({handle, Msg::Close, 0, 0});
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back({handle, Msg::ActivateApp, 1, 0});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.push_back({handle, Msg::ActivateApp, 0, 0});
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        out.push_back({handle, Msg::Size, SizeKind::Minimized, 0});
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        out.push_back({handle, Msg::Size, SizeKind::Maximized, 0});
        break;
    case SDL_WINDOWEVENT_RESTORED:
        out.push_back({handle, Msg::Size, SizeKind::Restored, 0});
        break;
    case SDL_WINDOWEVENT_MOVED:
        out.push_back({handle, Msg::Move, 0, MakeLParam(window.data1, window.data2)});
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        out.push_back({handle, Msg::Paint, 0, 0});
        break;
    default:
        break;
    }
}

} // namespace Vorn::Platform
