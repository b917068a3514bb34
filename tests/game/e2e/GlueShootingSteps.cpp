/*
 * Plays two scenario steps through the game driver, as mouse input rather than by changing board
 * state. Each step returns an empty string on success and otherwise the reason it stopped. The
 * shooting step reads the board afresh on each pass and makes at most one move before looking
 * again.
 */
#include "GlueShootingSteps.h"

#include "GameDriver.h"

#include "game/app/CGameApp.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/CShootingBoard.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace VornTest
{

namespace
{

// Empty glasses are shot only this far inside the screen's edges.
constexpr float kShotMargin = 60;
// Above a glass's centre, clear of the glasses of the shelf below.
constexpr float kShotRise = 35;

bool MessageOpen(const GameDriver& driver)
{
    const auto ids = driver.Probe().OpenDialogIds();
    return std::find(ids.begin(), ids.end(), Vorn::CDialog::kHelpDialog) != ids.end();
}

} // namespace

std::string Drag(Scenario& s, const Vorn::XmlNode& step)
{
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    std::istringstream(step.AttributeValue("from")) >> fromX >> fromY;
    std::istringstream(step.AttributeValue("to")) >> toX >> toY;
    // At least one step, so the division below never meets zero.
    const int count = std::max(1, IntOf(step, "steps", 10));
    GameDriver& driver = s.Driver();
    driver.PressMouse(fromX, fromY);
    for (int i = 1; i <= count; ++i)
    {
        // Multiplying before dividing keeps the integer path even and ends it exactly on the
        // target: 100 to 200 in 3 steps gives 133, 166, 200.
        driver.MoveMouse(fromX + (toX - fromX) * i / count, fromY + (toY - fromY) * i / count);
        driver.Update();
    }
    driver.ReleaseMouse(toX, toY);
    return "";
}

std::string ShootGlasses(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    for (int left = IntOf(step, "updates", 10000); left > 0; --left)
    {
        // Looked up on every pass, since input can make the game switch boards; the cast also
        // gives null for another kind of board.
        auto* board = dynamic_cast<Vorn::CShootingBoard*>(driver.App().GetBoard());
        if (!board)
            return "not on the shooting board";
        // Tested before the message check, so a message that is open once the hits are made does
        // not fail the step.
        if (board->HitsNeeded() <= 0)
            return "";
        if (MessageOpen(driver))
            return "a message interrupts the game";
        if (board->Cartridges() == 0)
        {
            // Reloading uses up a pass of the budget too.
            driver.RightClick(10, 10);
            continue;
        }
        const auto& glasses = board->Glasses();
        const auto target = std::find_if(glasses.begin(), glasses.end(),
                                         [](const auto& glass)
                                         {
                                             const float x = glass->object->GetPosition().x;
                                             return glass->empty && x > kShotMargin &&
                                                    x < Vorn::gScreenWidth - kShotMargin;
                                         });
        if (target == glasses.end())
        {
            // No glass qualifies yet, so time passes until one moves into range.
            driver.Update();
            continue;
        }
        const Vorn::FloatPoint centre = (*target)->object->GetPosition();
        driver.Click(static_cast<int>(centre.x), static_cast<int>(centre.y - kShotRise));
    }
    return "hits still needed after every update";
}

} // namespace VornTest
