/*
 * Darkens the screen with a tiny black picture stretched over it, at an alpha that Update lowers
 * step by step. One shared fader is made on demand and holds both the picture and the alpha.
 */
#include "game/services/ScreenFader.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/services/GameGlobals.h"
#include "game/services/GameMath.h"
#include "game/services/ImagePixels.h"

namespace Vorn
{

namespace
{

std::unique_ptr<ScreenFader>& TheFader()
{
    static std::unique_ptr<ScreenFader> fader;
    return fader;
}

} // namespace

ScreenFader& ScreenFader::Instance()
{
    std::unique_ptr<ScreenFader>& fader = TheFader();
    // After Destroy the next call makes a new fader, opaque again; references taken before it are
    // dead.
    if (!fader)
        fader.reset(new ScreenFader());
    return *fader;
}

void ScreenFader::Destroy()
{
    TheFader().reset();
}

ScreenFader::ScreenFader() : image(std::make_unique<MemoryImage>())
{
    image->Allocate(2, 2);
    FillImageColor(*image, 255, 0, 0, 0);
}

void ScreenFader::Restart()
{
    alpha = 255;
}

void ScreenFader::Update()
{
    // From 255 the alpha reaches 1 after 127 updates; the 128th would give -1 and is held at 0.
    alpha = ClampFloat(alpha - 2, 0, 255);
}

void ScreenFader::Draw(Graphics& graphics)
{
    DrawAt(graphics, alpha);
}

void ScreenFader::DrawAt(Graphics& graphics, float atAlpha) const
{
    if (atAlpha == 0)
        return;
    graphics.SetTintImages(true);
    // White leaves the picture's colour as it is, so only the alpha, cut to a whole number, takes
    // effect.
    graphics.SetDrawColor(Color(255, 255, 255, static_cast<int32_t>(atAlpha)));
    graphics.DrawImageScaled(image.get(), 0, 0, gScreenWidth, gScreenHeight);
    // Tinting is a state of the graphics object, so it is switched off for the images drawn next.
    graphics.SetTintImages(false);
}

} // namespace Vorn
