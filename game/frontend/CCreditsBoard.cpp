/*
 * Scrolls a text file up the screen over a darkened background. Each Update moves the text and
 * steps the fades; the end of the scroll or the OK button sets the ending flag, which turns the
 * fades round and brings up the final black. When that is complete the board asks the host for the
 * main menu, once.
 */
#include "game/frontend/CCreditsBoard.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/frontend/CMainMenu.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/frontend/FrontEndHost.h"
#include "game/frontend/FrontEndWidgets.h"
#include "game/services/DataFile.h"
#include "game/services/GameTextLines.h"
#include "game/services/ScreenFader.h"

#include <algorithm>

namespace Vorn
{

CCreditsBoard::CCreditsBoard(FrontEndHost& host, const std::string& levelPath,
                             const std::vector<std::string>& playingSounds)
    : CBaseBoard(levelPath, playingSounds, false), host(host)
{
    LoadBoardBackground(*this);
    const auto bytes = ReadDataFile(kCreditsFile);
    // An unreadable file counts as empty text, which still gives one empty line, so the board
    // scrolls briefly and ends by itself.
    lines = SplitLines(bytes ? DecodeUnicodeText(*bytes) : std::wstring());
    // This is where the first line stands when the credits end. With 100 lines it is 250 - 2000 =
    // -1750, which puts the last line at -1750 + 99 * 20 = 230.
    endPosition = float(250 - kLineHeight * int(lines.size()));
}

CCreditsBoard::~CCreditsBoard() = default;

std::vector<std::wstring> CCreditsBoard::SplitLines(const std::wstring& text)
{
    // Starting with one empty line keeps back() valid from the first character on.
    std::vector<std::wstring> result(1);
    for (wchar_t unit : text)
    {
        if (unit == L'\n')
            result.emplace_back();
        else
            result.back() += unit;
    }
    return result;
}

void CCreditsBoard::AddedToManager(WidgetManager* newManager)
{
    CBaseBoard::AddedToManager(newManager);
    okButton = std::make_unique<ButtonWidget>(kOkId, this);
    DressButton(*okButton, host, CUserManagerDialog::kOkButton);
    PlaceWidget(*okButton, 35, 700);
    newManager->AddWidget(okButton.get());
}

void CCreditsBoard::RemovedFromManager(WidgetManager* oldManager)
{
    CBaseBoard::RemovedFromManager(oldManager);
    // The button is missing if the board was never added to a manager.
    if (okButton)
        oldManager->RemoveWidget(okButton.get());
}

void CCreditsBoard::ButtonReleased(int id)
{
    if (id != kOkId || ending)
        return;
    CBaseBoard::ButtonReleased(id);
    ending = true;
}

void CCreditsBoard::Update()
{
    CBaseBoard::Update();
    if (switched)
        return;
    const float veilStep = ending ? kFadeStep : -kFadeStep;
    // Opening lowers the veil from 255 to 150 in 20 updates, while the text takes 47 to reach 255;
    // ending runs both the other way.
    veilAlpha = std::clamp(veilAlpha + veilStep, 150.0f, 255.0f);
    textAlpha = std::clamp(textAlpha - veilStep, 0.0f, 255.0f);
    if (ending)
        exitFadeAlpha = std::clamp(exitFadeAlpha + kFadeStep, 0.0f, 255.0f);
    scrollPosition -= kScrollStep;
    // The exact comparison works because clamp returns the bound 255 itself once the sum passes
    // it.
    if (ending && exitFadeAlpha == 255)
    {
        switched = true;
        host.ChangeLevel(kMainMenuLevel);
        return;
    }
    if (!ending && endPosition > scrollPosition)
        ending = true;
}

void CCreditsBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    // Undoing the current translation makes the veil and the text use screen coordinates.
    graphics.TranslateBy(-graphics.TranslatedX(0), -graphics.TranslatedY(0));
    ScreenFader::Instance().DrawAt(graphics, veilAlpha);
    Font* font = host.SimpleFont();
    if (!font)
        return;
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(255, 255, 255, int(textAlpha)));
    const int top = int(scrollPosition);
    for (size_t i = 0; i < lines.size(); ++i)
        graphics.DrawText(lines[i],
                          FrontEndHost::kScreenWidth / 2 - font->MeasureText(lines[i]) / 2,
                          top + kLineHeight * int(i));
}

void CCreditsBoard::DrawOverlay(Graphics& graphics)
{
    if (ending)
        ScreenFader::Instance().DrawAt(graphics, exitFadeAlpha);
}

} // namespace Vorn
