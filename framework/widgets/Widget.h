#pragma once

#include "framework/core/Color.h"
#include "framework/widgets/Insets.h"
#include "framework/widgets/WidgetContainer.h"

#include <string>
#include <vector>

namespace Vorn
{

class Image;

// Everything on screen that takes input. Coordinates of the input operations are
// the widget's own; its rectangle is in its parent's coordinates.
class Widget : public WidgetContainer
{
public:
    // Tab (9) and Shift (16) as the key table knows them.
    static constexpr uint32_t kKeyTab = 9;
    static constexpr uint32_t kKeyShift = 16;
    static constexpr uint32_t kKeyControl = 17;

    Widget() = default;
    ~Widget() override;

    using WidgetContainer::MarkDirty;
    using WidgetContainer::MarkDirtyDeep;

    void Update() override;

    virtual void OnZOrderChanged() {}
    virtual void SetVisible(bool isVisible);
    // Rows of {r, g, b, a}, or of {r, g, b} with alpha 255.
    virtual void SetColors(const int (*rows)[4], int count);
    virtual void SetColors(const int (*rows)[3], int count);
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColor(int index, const Color& defaultColor) const;
    virtual Color GetColor(int index) const;
    virtual void SetDisabled(bool isDisabled);
    virtual void ShowHandCursor(bool show);
    virtual void Resize(const Rect& rect);
    virtual void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight);
    virtual void Move(int32_t newX, int32_t newY);
    virtual bool AcceptsFocus();
    virtual void DrawOverlay(Graphics& graphics, int overlayPriority);
    virtual void DrawOverlay(Graphics& graphics) {}
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t character) {}
    virtual void KeyDown(uint32_t key);
    virtual void KeyUp(uint32_t key) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseMove(int32_t px, int32_t py) {}
    virtual void MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount) {}
    // The manager's click count: 1/2 left, -1/-2 right, 3 middle.
    virtual void MouseDown(int32_t px, int32_t py, int theClickCount);
    virtual void MouseUp(int32_t px, int32_t py, int buttonNum, int clickCount) {}
    virtual void MouseUp(int32_t px, int32_t py, int theClickCount);
    virtual void MouseUp(int32_t px, int32_t py) {}
    virtual void MouseDrag(int32_t px, int32_t py) {}
    virtual void MouseWheel(int delta) {}
    // A press on the widget while it is disabled (it takes no click); nothing by default.
    virtual void DisabledMouseDown(int32_t px, int32_t py, int clickCount) {}
    virtual bool IsPointHittable(int32_t px, int32_t py) { return true; }
    virtual Rect DrawCenteredLine(Graphics& graphics, int32_t baseline, const std::wstring& text,
                                  const Color& color, const Color& shadowColor,
                                  const WidgetPoint& shadowOffset);
    virtual Rect DrawCenteredLine(Graphics& graphics, int32_t baseline, const std::wstring& text);
    virtual int32_t DrawTextLine(Graphics& graphics, const std::wstring& text, int32_t px,
                                 int32_t py, int32_t lineWidth, int32_t justification, bool draw,
                                 int32_t firstChar = 0, int32_t length = -1);
    virtual int32_t DrawWrappedText(Graphics& graphics, const Rect& rect, const std::wstring& text,
                                    int32_t lineSpacing, int32_t justification);
    virtual int32_t WrappedTextHeight(Graphics& graphics, int32_t textWidth,
                                      const std::wstring& text, int32_t lineSpacing);
    virtual int CountDigits(int n);
    virtual void DrawDigitStrip(Graphics& graphics, int value, int32_t px, int32_t py,
                                Image* digitImage, int32_t spacing);
    virtual bool Contains(int32_t px, int32_t py) const;
    virtual Rect GetInnerRect() const;

    // Asks the manager to draw this widget's overlay at the priority.
    void QueueOverlay(int overlayPriority);

    bool visible = true;
    bool mouseVisible = true;
    bool disabled = false;
    bool hasFocus = false;
    bool isDown = false;
    bool isOver = false;
    bool hasTransparencies = false;
    std::vector<Color> colors;
    Insets insets;
    bool doFinger = false;
    bool wantsFocus = false;
    Widget* tabPrev = nullptr;
    Widget* tabNext = nullptr;
};

} // namespace Vorn
