/*
 * Turns widget and drawing behaviour into plain strings and pixel values that a test can compare
 * with what it expects. The font and the widget append an entry to a caller's log when they are
 * called, so the order of entries is the order of the calls. The canvas helpers give an in-memory
 * image to draw on, then read back one pixel or a copy of them all. The font shares ownership of
 * its log, while the widget merely refers to one, which must therefore outlive it.
 */
#pragma once

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VornTest
{

using Log = std::vector<std::string>;

inline std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? char(c) : '?';
    return out;
}

// A font with fixed metrics: every character 6 pixels wide (U+0001 has no width),
// ascent 8, height 10. Drawn texts are logged as "text@x,y".
class FixedFont : public Vorn::Font
{
public:
    // Without an argument a new log is made for this font, so two fonts built that way do not mix
    // their entries.
    explicit FixedFont(std::shared_ptr<Log> log = std::make_shared<Log>()) : log(log)
    {
        ascent = 8;
        height = 10;
    }
    int32_t MeasureText(const std::wstring& text) override
    {
        int32_t total = 0;
        for (wchar_t c : text)
            total += MeasureChar(c);
        return total;
    }
    int32_t MeasureChar(wchar_t c) override { return c == 1 ? 0 : 6; }
    void DrawText(Vorn::Graphics& graphics, int32_t x, int32_t y, const std::wstring& text,
                  const Vorn::Color& color, const Vorn::Rect& clip) override
    {
        // The low 24 bits of the colour follow the position as six hex digits, so a full entry
        // looks like "ab@3,4 FF0000". Alpha is masked off and cannot be checked through the log.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06X", unsigned(color.ToInt() & 0xFFFFFF));
        log->push_back(Narrow(text) + "@" + std::to_string(x) + "," + std::to_string(y) + " " +
                       hex);
    }
    // The clone writes to the same log, so texts drawn through a copy still reach the test that
    // holds the original's log.
    std::unique_ptr<Vorn::Font> Clone() const override { return std::make_unique<FixedFont>(log); }

    std::shared_ptr<Log> log;
};

// A widget that logs what reaches it as "<name> <event> [args]".
class LogWidget : public Vorn::Widget
{
public:
    LogWidget(Log& log, std::string name, int32_t x = 0, int32_t y = 0, int32_t w = 0,
              int32_t h = 0)
        : log(log), name(std::move(name))
    {
        Resize(x, y, w, h);
    }

    // The hook runs last, after the entry is logged, so a hook that removes or moves this widget
    // does not lose the record of the update.
    void Update() override
    {
        Widget::Update();
        Add("update");
        if (onUpdate)
            onUpdate();
    }
    void Draw(Vorn::Graphics&) override { Add("draw"); }
    void DrawOverlay(Vorn::Graphics&, int priority) override
    {
        Add("overlay " + std::to_string(priority));
    }
    void GotFocus() override
    {
        Widget::GotFocus();
        Add("gotfocus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Add("lostfocus");
    }
    void KeyChar(wchar_t c) override { Add("char " + std::to_string(int(c))); }
    // Logged before the base class handles the key, so entries caused by that handling come after
    // this one.
    void KeyDown(uint32_t key) override
    {
        Add("keydown " + std::to_string(key));
        Widget::KeyDown(key);
    }
    void KeyUp(uint32_t key) override { Add("keyup " + std::to_string(key)); }
    void MouseEnter() override { Add("enter"); }
    void MouseLeave() override { Add("leave"); }
    void MouseMove(int32_t x, int32_t y) override { Add("move", x, y); }
    // This override would hide the base overloads of the same name; the using declarations below
    // bring them back for callers.
    void MouseDown(int32_t x, int32_t y, int button, int count) override
    {
        Add("down", x, y, button, count);
    }
    void MouseUp(int32_t x, int32_t y, int button, int count) override
    {
        Add("up", x, y, button, count);
    }
    void MouseDrag(int32_t x, int32_t y) override { Add("drag", x, y); }
    void MouseWheel(int delta) override { Add("wheel " + std::to_string(delta)); }
    using Widget::MouseDown;
    using Widget::MouseUp;

    void Add(const std::string& event) { log.push_back(name + " " + event); }
    void Add(const std::string& event, int a, int b)
    {
        Add(event + " " + std::to_string(a) + "," + std::to_string(b));
    }
    // Gives "<event> a,b c d": a press at 3,4 with button 0 and count 1 on widget w reads "w down
    // 3,4 0 1".
    void Add(const std::string& event, int a, int b, int c, int d)
    {
        Add(event + " " + std::to_string(a) + "," + std::to_string(b) + " " + std::to_string(c) +
            " " + std::to_string(d));
    }

    Log& log;
    std::string name;
    std::function<void()> onUpdate;
};

// The entries of the log that start with the prefix, in order.
inline Log Filter(const Log& log, const std::string& prefix)
{
    Log out;
    for (const std::string& entry : log)
        if (entry.rfind(prefix, 0) == 0)
            out.push_back(entry);
    return out;
}

} // namespace VornTest

namespace VornTest
{

// A cleared w x h memory image.
inline std::unique_ptr<Vorn::MemoryImage> MakeCanvas(int32_t w, int32_t h, uint32_t fill = 0)
{
    auto image = std::make_unique<Vorn::MemoryImage>(nullptr);
    // The count is multiplied as size_t, so w and h must not be negative.
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), fill);
    image->ReplacePixels(pixels.data(), w, h, true);
    return image;
}

inline uint32_t PixelAt(Vorn::MemoryImage& image, int32_t x, int32_t y)
{
    // Pixels lie row by row: (2, 2) in an image 40 wide is index 82. Nothing checks the range, so
    // x and y must lie inside the image.
    return image.ArgbPixels()[size_t(y) * size_t(image.Width()) + size_t(x)];
}

} // namespace VornTest

namespace VornTest
{

inline std::vector<uint32_t> PixelsOfCanvas(Vorn::MemoryImage& image)
{
    // The result is a copy, so it can serve as a snapshot to compare with after more drawing.
    const uint32_t* p = image.ArgbPixels();
    return std::vector<uint32_t>(p, p + image.PixelCount());
}

} // namespace VornTest

namespace VornTest
{

// Each channel within 1 (image blits and lines may round a channel down by one).
inline bool PixelNear(uint32_t actual, uint32_t expected)
{
    // Channels are compared apart, with no carry between them: 0x80 and 0x7F pass, but 0x0100 and
    // 0x00FF fail although they differ by one as numbers. The signed ints keep the differences
    // from wrapping.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (a - e > 1 || e - a > 1)
            return false;
    }
    return true;
}

} // namespace VornTest
