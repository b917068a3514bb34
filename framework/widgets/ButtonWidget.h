#pragma once

#include "framework/widgets/Widget.h"

#include <memory>
#include <string>

namespace Vorn
{

class ButtonListener;
class Font;

// A push button drawn from pictures (or cells of one picture) or as a bevelled box,
// with an optional fade of its over picture. A release over the button is its click.
class ButtonWidget : public Widget
{
public:
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    using Widget::MouseDown;
    using Widget::MouseUp;

    void Update() override;
    void Draw(Graphics& graphics) override;
    void SetDisabled(bool isDisabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int32_t px, int32_t py) override;
    void MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount) override;
    void MouseUp(int32_t px, int32_t py, int buttonNum, int clickCount) override;

    virtual void DrawButtonImage(Graphics& graphics, Image* image, const Rect& rect, int32_t px,
                                 int32_t py);
    virtual void SetFont(Font* newFont);
    virtual bool IsButtonDown();

    Font* GetFont() const { return font.get(); }

    int id;
    std::wstring label;
    int labelJustify = 0;
    std::unique_ptr<Font> font;
    Image* normalImage = nullptr;
    Image* overImage = nullptr;
    Image* downImage = nullptr;
    Image* disabledImage = nullptr;
    Rect normalRect;
    Rect overRect;
    Rect downRect;
    Rect disabledRect;
    bool inverted = false;
    bool buttonNoDraw = false;
    bool frameNoDraw = false;
    ButtonListener* listener;
    double overAlpha = 0;
    double overAlphaSpeed = 0;
    double overAlphaFadeInSpeed = 0;

protected:
    static bool HasPicture(const Image* image, const Rect& rect)
    {
        return image != nullptr || rect.width != 0;
    }
    bool HasNormal() const { return HasPicture(normalImage, normalRect); }
    bool HasOver() const { return HasPicture(overImage, overRect); }
    bool HasDown() const { return HasPicture(downImage, downRect); }
    bool HasDisabled() const { return HasPicture(disabledImage, disabledRect); }
    // Creates the system font of the given size when a label needs one.
    void EnsureFont(int32_t points);
    void RepaintOnHoverChange();
    // The label colour while hovered (1) or not (0).
    Color LabelColor() const { return GetColor(isOver ? 1 : 0); }

private:
    void DrawPictures(Graphics& graphics, bool pressed, int32_t& labelX, int32_t& labelY);
    void DrawBevel(Graphics& graphics, bool pressed, int32_t& labelX, int32_t& labelY);
};

} // namespace Vorn
