/*
 * Feeds hand-made SDL events to an EventTranslator and compares the Win32-style window messages
 * that come out. Small helpers build the key, text and button events, run them through a
 * translator and reduce the result to message numbers. A translator remembers things between
 * events, such as a held Ctrl, the last click, the buttons held and the pointer's last place. The
 * tables of keys and clicks therefore take a fresh translator for each row, while tests of a
 * sequence keep one across several feeds.
 */
#include "platform/window/EventTranslator.h"
#include "platform/window/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Vorn::Platform;

namespace
{

// Must not be 0, which PictureMovedIn answers for no window. The events carry it as SDL's window
// ID, and the messages are expected to bring it back.
constexpr WindowHandle kWindow = 7;

// The modifier state is passed by hand, so pressing a modifier must name its own bit as well, as
// the rows for Alt alone and Ctrl do.
SDL_Event Key(bool down, SDL_Keycode key, uint16_t mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.windowID = kWindow;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = kWindow;
    // The event starts zeroed and the last byte is never written, so the text stays terminated;
    // longer text is cut.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

// The time is in milliseconds and given by the caller, so double clicks do not depend on how fast
// the test runs.
SDL_Event Button(bool down, uint8_t button, int x, int y, uint32_t time)
{
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.type = e.type;
    e.button.windowID = kWindow;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.timestamp = time;
    return e;
}

// Returns only the messages of these events, but the translator carries its state over from
// earlier calls.
std::vector<WindowMessage> Feed(EventTranslator& t, std::initializer_list<SDL_Event> events)
{
    std::vector<WindowMessage> out;
    for (const SDL_Event& e : events)
        t.Translate(e, out);
    return out;
}

std::vector<uint32_t> MessagesOf(const std::vector<WindowMessage>& messages)
{
    std::vector<uint32_t> numbers;
    for (const WindowMessage& m : messages)
        numbers.push_back(m.message);
    return numbers;
}

} // namespace

TEST(EventTranslatorTest, VirtualKeyCodes)
{
    // Letters map to their upper-case ASCII code, so SDLK_a (0x61) becomes 0x41. The left and
    // right Ctrl share 0x11, and a key without a code gives 0.
    const struct
    {
        SDL_Keycode key;
        uint32_t vk;
    } cases[] = {
        {SDLK_a, 'A'},          {SDLK_z, 'Z'},          {SDLK_0, '0'},
        {SDLK_9, '9'},          {SDLK_F1, VKey::F1},    {SDLK_F4, VKey::F4},
        {SDLK_F12, 0x7B},       {SDLK_F13, 0x7C},       {SDLK_RETURN, VKey::Return},
        {SDLK_KP_ENTER, 0x0D},  {SDLK_LCTRL, 0x11},     {SDLK_RCTRL, 0x11},
        {SDLK_LALT, 0x12},      {SDLK_RSHIFT, 0x10},    {SDLK_ESCAPE, 0x1B},
        {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},       {SDLK_SPACE, 0x20},
        {SDLK_LEFT, 0x25},      {SDLK_DOWN, 0x28},      {SDLK_DELETE, 0x2E},
        {SDLK_KP_0, 0x60},      {SDLK_KP_9, 0x69},      {SDLK_KP_PLUS, 0x6B},
        {SDLK_MINUS, 0xBD},     {SDLK_BACKQUOTE, 0xC0}, {SDLK_UNKNOWN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventTranslator::VirtualKeyOf(c.key), c.vk) << SDL_GetKeyName(c.key);
}

TEST(EventTranslatorTest, KeysAndCharacters)
{
    // Ctrl with a letter gives the letter's place in the alphabet: 1 for A, 26 for Z. A plain
    // letter gives no character here, since that comes with SDL's text event. Alt turns the
    // messages into their Sys forms, but Ctrl and Alt together give an ordinary KeyDown without a
    // character. F10 is a system key even without Alt.
    const struct
    {
        const char* name;
        SDL_Keycode key;
        uint16_t mod;
        std::vector<uint32_t> messages;
        uint32_t character; // wParam of the character message, if any
    } cases[] = {
        {"plain letter", SDLK_a, KMOD_NONE, {Msg::KeyDown}, 0},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, {Msg::KeyDown, Msg::Char}, 1},
        {"Ctrl+Z", SDLK_z, KMOD_RCTRL, {Msg::KeyDown, Msg::Char}, 26},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {Msg::KeyDown, Msg::Char}, 8},
        {"Tab", SDLK_TAB, KMOD_NONE, {Msg::KeyDown, Msg::Char}, 9},
        {"Return", SDLK_RETURN, KMOD_NONE, {Msg::KeyDown, Msg::Char}, 13},
        {"Escape", SDLK_ESCAPE, KMOD_NONE, {Msg::KeyDown, Msg::Char}, 27},
        {"Alt+Return", SDLK_RETURN, KMOD_LALT, {Msg::SysKeyDown, Msg::SysChar}, 13},
        {"Alt+R", SDLK_r, KMOD_LALT, {Msg::SysKeyDown, Msg::SysChar}, 'r'},
        {"Alt+F4", SDLK_F4, KMOD_LALT, {Msg::SysKeyDown}, 0},
        {"Alt alone", SDLK_LALT, KMOD_LALT, {Msg::SysKeyDown}, 0},
        {"F10", SDLK_F10, KMOD_NONE, {Msg::SysKeyDown}, 0},
        {"Ctrl+Alt+D", SDLK_d, KMOD_LCTRL | KMOD_LALT, {Msg::KeyDown}, 0},
        {"arrow", SDLK_LEFT, KMOD_NONE, {Msg::KeyDown}, 0},
    };
    for (const auto& c : cases)
    {
        EventTranslator t;
        const auto out = Feed(t, {Key(true, c.key, c.mod)});
        // An assertion, because the first message is read right after it.
        ASSERT_EQ(MessagesOf(out), c.messages) << c.name;
        EXPECT_EQ(out[0].wParam, EventTranslator::VirtualKeyOf(c.key)) << c.name;
        EXPECT_EQ(out[0].window, kWindow);
        // Rows with a single message skip this, so their character 0 is not compared.
        if (out.size() > 1)
        {
            EXPECT_EQ(out[1].wParam, c.character) << c.name;
        }
    }
}

TEST(EventTranslatorTest, KeyUpAndRepeatBits)
{
    EventTranslator t;
    // The release of Alt comes with no modifier left and must still be a SysKeyUp, so the key
    // itself has to decide.
    const auto out = Feed(t, {Key(true, SDLK_a), Key(true, SDLK_a, KMOD_NONE, true),
                              Key(false, SDLK_a), Key(false, SDLK_LALT, KMOD_NONE)});
    ASSERT_EQ(MessagesOf(out),
              (std::vector<uint32_t>{Msg::KeyDown, Msg::KeyDown, Msg::KeyUp, Msg::SysKeyUp}));
    // Keeps bits 30 (the key was down before) and 31 (released): a first press gives 0, a repeat
    // 1, a release 3. Without the cast the shift would copy the sign, and a release would give -1.
    const auto bits = [](int32_t l) { return static_cast<uint32_t>(l) >> 30; };
    EXPECT_EQ(bits(out[0].lParam), 0u);
    EXPECT_EQ(bits(out[1].lParam), 1u); // previously down
    EXPECT_EQ(bits(out[2].lParam), 3u); // released
    // The low 16 bits are the repeat count.
    EXPECT_EQ(out[0].lParam & 0xFFFF, 1);
}

TEST(EventTranslatorTest, TextBecomesUtf16CharactersUnlessCtrlOrAltHeld)
{
    EventTranslator t;
    auto out = Feed(t, {Text("a\xD0\x96\xF0\x9F\x98\x80")}); // a, U+0416, U+1F600
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].wParam, 'a');
    EXPECT_EQ(out[1].wParam, 0x0416u);
    // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D, and its lower ten,
    // 0x200, give 0xDE00.
    EXPECT_EQ(out[2].wParam, 0xD83Du);
    EXPECT_EQ(out[3].wParam, 0xDE00u);
    for (const auto& m : out)
        EXPECT_EQ(m.message, Msg::Char);

    // A text event carries no modifiers, so the translator has to remember Ctrl from the key event
    // before it. The next feed releases Ctrl, and the same text comes through.
    out = Feed(t, {Key(true, SDLK_LCTRL, KMOD_LCTRL), Text("a")});
    EXPECT_EQ(MessagesOf(out), std::vector<uint32_t>{Msg::KeyDown});
    out = Feed(t, {Key(false, SDLK_LCTRL, KMOD_NONE), Text("a")});
    EXPECT_EQ(MessagesOf(out), (std::vector<uint32_t>{Msg::KeyUp, Msg::Char}));
}

TEST(EventTranslatorTest, DoubleClicksFollowDownUpDoubleUp)
{
    const uint8_t L = SDL_BUTTON_LEFT, R = SDL_BUTTON_RIGHT, M = SDL_BUTTON_MIDDLE;
    // A second press is a double click when the same button comes down at most 500 ms later and
    // close by: one pixel away passes, three do not. A double click uses up the first press, so in
    // the triple case the press at 200 counts as a new single one, although it follows the last by
    // only 100 ms.
    const struct
    {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<uint32_t> messages;
    } cases[] = {
        {"left double",
         {Button(true, L, 10, 10, 0), Button(false, L, 10, 10, 50), Button(true, L, 11, 9, 200),
          Button(false, L, 11, 9, 250)},
         {Msg::LButtonDown, Msg::LButtonUp, Msg::LButtonDblClk, Msg::LButtonUp}},
        {"triple is double then single",
         {Button(true, L, 0, 0, 0), Button(true, L, 0, 0, 100), Button(true, L, 0, 0, 200)},
         {Msg::LButtonDown, Msg::LButtonDblClk, Msg::LButtonDown}},
        {"too slow",
         {Button(true, L, 0, 0, 0), Button(true, L, 0, 0, 501)},
         {Msg::LButtonDown, Msg::LButtonDown}},
        {"just in time",
         {Button(true, L, 0, 0, 0), Button(true, L, 0, 0, 500)},
         {Msg::LButtonDown, Msg::LButtonDblClk}},
        {"too far",
         {Button(true, L, 0, 0, 0), Button(true, L, 3, 0, 10)},
         {Msg::LButtonDown, Msg::LButtonDown}},
        {"other button",
         {Button(true, L, 0, 0, 0), Button(true, R, 0, 0, 10)},
         {Msg::LButtonDown, Msg::RButtonDown}},
        {"right double",
         {Button(true, R, 0, 0, 0), Button(true, R, 0, 0, 10)},
         {Msg::RButtonDown, Msg::RButtonDblClk}},
        {"middle double",
         {Button(true, M, 0, 0, 0), Button(true, M, 0, 0, 10)},
         {Msg::MButtonDown, Msg::MButtonDblClk}},
    };
    for (const auto& c : cases)
    {
        EventTranslator t;
        // Feed takes an initializer list, which cannot be made from the row's vector, so the
        // events are passed on one by one.
        std::vector<WindowMessage> out;
        for (const SDL_Event& e : c.events)
            t.Translate(e, out);
        EXPECT_EQ(MessagesOf(out), c.messages) << c.name;
    }
}

TEST(EventTranslatorTest, MousePositionsAndButtonBitsArePacked)
{
    EventTranslator t;
    SDL_Event move = {};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = kWindow;
    // A position left of the window must come back signed: the low word is 0xFFFB, which read as
    // unsigned would be 65531.
    move.motion.x = -5;
    move.motion.y = 300;
    const auto out = Feed(t, {Button(true, SDL_BUTTON_LEFT, 1, 2, 0), move});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(SignedLowWord(out[1].lParam), -5);
    EXPECT_EQ(SignedHighWord(out[1].lParam), 300);
    // The motion event's own button state was left at 0, so this bit comes from the press before
    // it.
    EXPECT_EQ(out[1].wParam, MouseKeys::Left);
}

TEST(EventTranslatorTest, WheelAndWindowEvents)
{
    EventTranslator t;
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = kWindow;
    wheel.wheel.y = -2;
    auto out = Feed(t, {wheel});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, Msg::MouseWheel);
    // One wheel step counts 120, so -2 steps give -240 in the high word.
    EXPECT_EQ(SignedHighWord(out[0].wParam), -240);

    const struct
    {
        SDL_WindowEventID id;
        uint32_t message;
        uint32_t wParam;
    } cases[] = {
        {SDL_WINDOWEVENT_CLOSE, Msg::Close, 0},
        {SDL_WINDOWEVENT_FOCUS_GAINED, Msg::ActivateApp, 1},
        {SDL_WINDOWEVENT_FOCUS_LOST, Msg::ActivateApp, 0},
        {SDL_WINDOWEVENT_MINIMIZED, Msg::Size, SizeKind::Minimized},
        {SDL_WINDOWEVENT_MAXIMIZED, Msg::Size, SizeKind::Maximized},
        {SDL_WINDOWEVENT_RESTORED, Msg::Size, SizeKind::Restored},
    };
    for (const auto& c : cases)
    {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = kWindow;
        e.window.event = c.id;
        out = Feed(t, {e});
        ASSERT_EQ(out.size(), 1u);
        // Compares the whole message, so lParam must be 0 for the Size messages as well.
        EXPECT_EQ(out[0], (WindowMessage{kWindow, c.message, c.wParam, 0}));
    }
}

TEST(EventTranslatorTest, APointerLeftBehindByItsWindowIsReportedWhereItNowLies)
{
    const struct
    {
        SDL_WindowEventID id;
        bool moves;
    } kinds[] = {
        {SDL_WINDOWEVENT_MOVED, true},         {SDL_WINDOWEVENT_SIZE_CHANGED, true},
        {SDL_WINDOWEVENT_EXPOSED, false},      {SDL_WINDOWEVENT_ENTER, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false},
    };
    for (const auto& kind : kinds)
    {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = kWindow;
        e.window.event = kind.id;
        // The answer is the window's handle when the event may have shifted the picture under the
        // pointer, else 0.
        EXPECT_EQ(EventTranslator::PictureMovedIn(e), kind.moves ? kWindow : 0u) << int(kind.id);
    }
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_EQ(EventTranslator::PictureMovedIn(motion), 0u);

    // Where the last mouse message put the pointer nothing is said; elsewhere, a move with
    // the buttons held.
    EventTranslator t;
    motion.motion.windowID = kWindow;
    motion.motion.x = 10;
    motion.motion.y = 20;
    auto out = Feed(t, {motion});
    // The motion event has already reported this place, so the list keeps its one message.
    t.PointerAt(kWindow, 10, 20, out);
    EXPECT_EQ(out.size(), 1u);
    // A button press also sets the pointer's last known place, so the first call below adds
    // nothing. The second adds a move to 15, 25 and records it, which makes the third silent: two
    // messages in all.
    out = Feed(t, {Button(true, SDL_BUTTON_LEFT, 30, 40, 0)});
    t.PointerAt(kWindow, 30, 40, out);
    t.PointerAt(kWindow, 15, 25, out);
    t.PointerAt(kWindow, 15, 25, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1],
              (WindowMessage{kWindow, Msg::MouseMove, MouseKeys::Left, MakeLParam(15, 25)}));
    // The same place of another window is news.
    t.PointerAt(kWindow + 1, 15, 25, out);
    // The last place is kept together with its window, so equal coordinates in window 8 add a
    // third message.
    EXPECT_EQ(out.size(), 3u);
}
