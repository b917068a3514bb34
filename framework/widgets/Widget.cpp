/*
 * Supplies the default behaviour of widgets: state changes that trigger repaints, mouse and key
 * dispatch, and helpers for text and digits. Setters store the new state, mark the widget dirty
 * through its container and, where the pointer's target may change, tell the manager. A widget
 * outside a manager still keeps its state, since the manager is tested before use. Mouse calls
 * arrive with a signed click count and are passed on to overloads that name the button.
 */
#include "framework/widgets/Widget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <cstdlib>

namespace Vorn
{

namespace
{

// Colour codes switched on for one call and put back afterwards.
class ColorCodesOn
{
public:
    // The old setting is read in the initializer list, before the body switches codes on, so
    // nested use restores properly.
    explicit ColorCodesOn(Graphics& graphics) : graphics(graphics), saved(graphics.colorCodes)
    {
        graphics.SetColorCodes(true);
    }
    ~ColorCodesOn() { graphics.SetColorCodes(saved); }

private:
    Graphics& graphics;
    bool saved;
};

int32_t FontAscent(Graphics& graphics)
{
    return graphics.TextFont() != nullptr ? graphics.TextFont()->Ascent() : 0;
}

int32_t FontHeight(Graphics& graphics)
{
    return graphics.TextFont() != nullptr ? graphics.TextFont()->Height() : 0;
}

int32_t TextWidth(Graphics& graphics, const std::wstring& text)
{
    return graphics.TextFont() != nullptr ? graphics.TextFont()->MeasureText(text) : 0;
}

} // namespace

Widget::~Widget()
{
    // A widget deleted while still in a tree leaves it first.
    if (parent != nullptr)
        parent->RemoveWidget(this);
}

void Widget::Update()
{
    ++updateCount;
}

void Widget::SetVisible(bool isVisible)
{
    if (visible == isVisible)
        return;
    visible = isVisible;
    if (visible)
        MarkDirty();
    else
        MarkDirtyDeep();
    if (manager != nullptr)
        manager->RecheckMouseOver();
}

void Widget::SetColors(const int (*rows)[4], int count)
{
    colors.clear();
    for (int i = 0; i < count; ++i)
        colors.emplace_back(rows[i][0], rows[i][1], rows[i][2], rows[i][3]);
    MarkDirty();
}

void Widget::SetColors(const int (*rows)[3], int count)
{
    colors.clear();
    for (int i = 0; i < count; ++i)
        colors.emplace_back(rows[i][0], rows[i][1], rows[i][2], 255);
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
        return;
    // Gaps are filled with opaque black: setting index 3 on an empty list makes four entries, and
    // GetColor then returns black for 0 to 2, not the caller's default.
    if (size_t(index) >= colors.size())
        colors.resize(size_t(index) + 1, Color(0, 0, 0, 255));
    colors[size_t(index)] = color;
    MarkDirty();
}

Color Widget::GetColor(int index, const Color& defaultColor) const
{
    if (index < 0 || size_t(index) >= colors.size())
        return defaultColor;
    return colors[size_t(index)];
}

Color Widget::GetColor(int index) const
{
    return GetColor(index, Color(0, 0, 0, 255));
}

void Widget::SetDisabled(bool isDisabled)
{
    if (disabled == isDisabled)
        return;
    disabled = isDisabled;
    if (disabled && manager != nullptr)
        manager->DisableWidget(this);
    MarkDirty();
    // An enabled widget may already lie under a resting mouse, so the last position is replayed
    // rather than waiting for the next move.
    if (!disabled && manager != nullptr &&
        Contains(manager->GetLastMouseX(), manager->GetLastMouseY()))
        manager->TrackMouse(manager->GetLastMouseX(), manager->GetLastMouseY());
}

void Widget::ShowHandCursor(bool show)
{
    if (manager != nullptr && manager->application != nullptr)
        manager->application->SetCursor(show ? 1 : 0);
}

void Widget::Resize(const Rect& rect)
{
    Resize(rect.x, rect.y, rect.width, rect.height);
}

void Widget::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    if (x == newX && y == newY && width == newWidth && height == newHeight)
        return;
    // Must run before the fields change: the siblings to repaint are found from the old rectangle.
    MarkDirtyDeep();
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    MarkDirty();
    if (manager != nullptr)
        manager->RecheckMouseOver();
}

void Widget::Move(int32_t newX, int32_t newY)
{
    Resize(newX, newY, width, height);
}

bool Widget::AcceptsFocus()
{
    return wantsFocus;
}

void Widget::DrawOverlay(Graphics& graphics, int overlayPriority)
{
    // Drops the priority, so a subclass that needs only one overlay can override the simpler form.
    DrawOverlay(graphics);
}

void Widget::GotFocus()
{
    hasFocus = true;
}

void Widget::LostFocus()
{
    hasFocus = false;
}

void Widget::KeyDown(uint32_t key)
{
    if (key != kKeyTab || manager == nullptr)
        return;
    // A null link leaves the focus where it is.
    Widget* target = manager->IsKeyDown(kKeyShift) ? tabPrev : tabNext;
    if (target != nullptr)
        manager->SetFocus(target);
}

void Widget::MouseDown(int32_t px, int32_t py, int theClickCount)
{
    // The sign carries the button: 2 becomes button 0 with two clicks, -2 button 1 with two
    // clicks, and 3 button 2 with one click.
    if (theClickCount == 3)
        MouseDown(px, py, 2, 1);
    else if (theClickCount < 0)
        MouseDown(px, py, 1, -theClickCount);
    else
        MouseDown(px, py, 0, theClickCount);
}

void Widget::MouseUp(int32_t px, int32_t py, int theClickCount)
{
    // The plain form runs first and the button form follows for the same release, so a subclass
    // overriding both is called twice.
    MouseUp(px, py);
    if (theClickCount == 3)
        MouseUp(px, py, 2, 1);
    else if (theClickCount < 0)
        MouseUp(px, py, 1, -theClickCount);
    else
        MouseUp(px, py, 0, theClickCount);
}

Rect Widget::DrawCenteredLine(Graphics& graphics, int32_t baseline, const std::wstring& text,
                              const Color& color, const Color& shadowColor,
                              const WidgetPoint& shadowOffset)
{
    const int32_t textWidth = TextWidth(graphics, text);
    const int32_t left = (width - textWidth) / 2;
    // The shadow goes first so that the text covers it where they overlap.
    graphics.SetDrawColor(shadowColor);
    graphics.DrawText(text, left + shadowOffset.x, baseline + shadowOffset.y);
    graphics.SetDrawColor(color);
    graphics.DrawText(text, left, baseline);
    // The result encloses both text and shadow. With left 10, baseline 20, ascent 12 and shadow
    // offset (2, -1), it starts at (10, 7) and is 2 wider and 1 higher than the text.
    return Rect(left + std::min(shadowOffset.x, 0),
                baseline + std::min(shadowOffset.y, 0) - FontAscent(graphics),
                textWidth + std::abs(shadowOffset.x),
                FontHeight(graphics) + std::abs(shadowOffset.y));
}

Rect Widget::DrawCenteredLine(Graphics& graphics, int32_t baseline, const std::wstring& text)
{
    const int32_t textWidth = TextWidth(graphics, text);
    const int32_t left = (width - textWidth) / 2;
    graphics.DrawText(text, left, baseline);
    return Rect(left, baseline - FontAscent(graphics), textWidth, FontHeight(graphics));
}

int32_t Widget::DrawTextLine(Graphics& graphics, const std::wstring& text, int32_t px, int32_t py,
                             int32_t lineWidth, int32_t justification, bool draw, int32_t firstChar,
                             int32_t length)
{
    // Lives until the return value has been computed, then puts the setting back.
    ColorCodesOn codes(graphics);
    return graphics.WriteTextLine(text, px, py, lineWidth, justification, draw, firstChar, length);
}

int32_t Widget::DrawWrappedText(Graphics& graphics, const Rect& rect, const std::wstring& text,
                                int32_t lineSpacing, int32_t justification)
{
    ColorCodesOn codes(graphics);
    return graphics.DrawWrappedText(text, rect, lineSpacing, justification);
}

int32_t Widget::WrappedTextHeight(Graphics& graphics, int32_t textWidth, const std::wstring& text,
                                  int32_t lineSpacing)
{
    return Graphics::MeasureWrappedHeight(graphics, textWidth, text, lineSpacing);
}

int Widget::CountDigits(int n)
{
    int count = 1;
    // The power is 64-bit because for n = 2000000000 it must reach 10000000000 to end the loop.
    // 305 passes 10 and 100 and gives 3; zero and negative numbers give 1.
    for (long long power = 10; power <= n; power *= 10)
        ++count;
    return count;
}

void Widget::DrawDigitStrip(Graphics& graphics, int value, int32_t px, int32_t py,
                            Image* digitImage, int32_t spacing)
{
    if (digitImage == nullptr)
        return;
    // The picture holds the digits 0 to 9 side by side in ten equal cells.
    const int32_t cellWidth = digitImage->Width() / 10;
    const int count = CountDigits(value);
    long long divisor = 1;
    for (int i = 1; i < count; ++i)
        divisor *= 10;
    // A negative value is drawn as a single 0, matching the one digit CountDigits gives for it.
    const long long magnitude = value < 0 ? 0 : value;
    int32_t offset = 0;
    for (int i = 0; i < count; ++i, divisor /= 10)
    {
        // For 305 the divisor runs 100, 10, 1 and yields 3, 0, 5.
        const int digit = int((magnitude / divisor) % 10);
        // A fresh copy for each digit, since narrowing one shared clip again and again would leave
        // nothing for the later cells.
        Graphics cell(graphics);
        cell.NarrowClip(px + offset, py, cellWidth, digitImage->Height());
        // Shifts the whole strip left so the wanted cell falls inside the clip: digit 3 with cells
        // of 8 moves it by 24.
        cell.DrawImageAt(digitImage, px + offset - cellWidth * digit, py);
        offset += cellWidth + spacing;
    }
}

bool Widget::Contains(int32_t px, int32_t py) const
{
    // Takes parent coordinates. The right and bottom edges are outside, so x 10 with width 5
    // covers 10 to 14; the sums are 64-bit so that they can't overflow.
    return px >= x && int64_t(px) < int64_t(x) + width && py >= y &&
           int64_t(py) < int64_t(y) + height;
}

Rect Widget::GetInnerRect() const
{
    return Rect(x + insets.left, y + insets.top, width - insets.left - insets.right,
                height - insets.top - insets.bottom);
}

void Widget::QueueOverlay(int overlayPriority)
{
    if (manager != nullptr)
        manager->QueueOverlay(this, overlayPriority);
}

} // namespace Vorn
