/*
 * Shows the logos one by one, then a loading bar, and moves on to the main menu. A single black
 * cover drives it: fadeAlpha falls to reveal a picture and rises to hide it, and the next logo is
 * taken only under full black. After the last logo the cover lifts from the load screen, which
 * stays until SetLoadingDone has been called.
 */
#include "game/frontend/CLoadScreen.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/frontend/CMainMenu.h"
#include "game/frontend/FrontEndHost.h"
#include "game/frontend/FrontEndWidgets.h"
#include "game/services/ScreenFader.h"

#include <algorithm>

namespace Vorn
{

namespace
{
constexpr const char* kLogos[] = {"images/logo/logo_1", "images/logo/logo_2", "images/logo/logo_3"};
}

std::vector<std::string> CLoadScreen::PicturePaths()
{
    std::vector<std::string> paths = {kEmptyBar, kFullBar};
    paths.insert(paths.end(), std::begin(kLogos), std::end(kLogos));
    return paths;
}

CLoadScreen::CLoadScreen(FrontEndHost& host, const std::string& levelPath,
                         const std::vector<std::string>& playingSounds)
    : CBaseBoard(levelPath, playingSounds, false), host(host)
{
    LoadBoardBackground(*this);
    for (const char* logo : kLogos)
        logoQueue.push_back(host.GetImage(logo, false));
    NextLogo();
}

void CLoadScreen::NextLogo()
{
    holdTimer = 0;
    currentLogo = nullptr;
    // Null entries, from logos that could not be had, are skipped; currentLogo stays null when the
    // queue runs out.
    while (!currentLogo && !logoQueue.empty())
    {
        currentLogo = logoQueue.front();
        logoQueue.pop_front();
    }
}

float CLoadScreen::Progress() const
{
    // With 1035 pictures loaded the share is 0.5; the cap keeps the bar within its picture when
    // more than the expected number load.
    return std::min(host.GetLoadedImageCount() / float(kExpectedImageCount), 1.0f);
}

void CLoadScreen::Update()
{
    CBaseBoard::Update();
    MarkDirty();
    if (switched || !host.IsActive() || IsPaused())
        return;
    if (logosDone)
    {
        fadeAlpha = std::clamp(fadeAlpha - kFadeStep, 0.0f, 255.0f);
        // Both conditions are needed: loading that ends early still lets the screen fade in fully,
        // and late loading keeps it showing.
        if (fadeAlpha == 0 && loadingDone)
        {
            switched = true;
            host.ChangeLevel(kMainMenuLevel);
        }
        return;
    }
    // Each fade takes 255 / 1.5 = 170 updates. Clamping makes the bounds exact, so the comparisons
    // with 0 and 255 below are reliable.
    fadeAlpha = std::clamp(fadeAlpha + fadeDirection * kFadeStep, 0.0f, 255.0f);
    if (fadeAlpha == 0 && fadeDirection == -1)
    {
        // At 0.01 per update, a logo stands fully clear for about 150 updates before it darkens.
        holdTimer += kUpdateStep;
        if (holdTimer > kHoldSeconds)
            fadeDirection = 1;
    }
    else if (fadeAlpha == 255 && fadeDirection == 1)
    {
        NextLogo();
        fadeDirection = -1;
        logosDone = currentLogo == nullptr;
    }
}

void CLoadScreen::Draw(Graphics& graphics)
{
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.FillRectangle(0, 0, FrontEndHost::kScreenWidth, FrontEndHost::kScreenHeight);
    const int screenWidth = FrontEndHost::kScreenWidth;
    const int screenHeight = FrontEndHost::kScreenHeight;
    // A logo stands alone on black: the load screen comes after the logos, and what a logo
    // leaves clear never shows its title or bar.
    if (currentLogo)
    {
        graphics.DrawImageScaled(currentLogo, 0, 0, screenWidth, screenHeight);
        ScreenFader::Instance().DrawAt(graphics, fadeAlpha);
        return;
    }
    CBaseBoard::Draw(graphics);
    Image* emptyBar = host.GetImage(kEmptyBar, true);
    Image* fullBar = host.GetImage(kFullBar, true);
    const int barX = screenWidth / 2 - PictureWidth(emptyBar) / 2;
    graphics.DrawImageAt(emptyBar, barX, kBarY);
    // The full bar is cut, not scaled: at half progress a picture 600 wide shows its left 300
    // pixels over the empty bar.
    if (fullBar)
        graphics.DrawImagePart(fullBar, barX, kBarY,
                               Rect(0, 0, int(fullBar->width * Progress()), fullBar->height));
    if (Font* font = host.SimpleFont())
    {
        const std::wstring text = host.GetText(kText);
        graphics.SetTextFont(font);
        graphics.SetDrawColor(Color(0, 0, 0));
        graphics.DrawText(text, screenWidth / 2 - font->MeasureText(text) / 2, kTextY);
    }
    ScreenFader::Instance().DrawAt(graphics, fadeAlpha);
}

} // namespace Vorn
