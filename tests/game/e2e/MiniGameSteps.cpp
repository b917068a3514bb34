/*
 * Scenario steps that play two mini-games, or leave a board by its skip button, through simulated
 * mouse input. Each step reads positions from the probe or the board, clicks through the driver,
 * then returns an empty string on success or a message saying what went wrong. The sorting and
 * decoding steps first check that the current board has the type they need, and take their verdict
 * from that board's own state.
 */
#include "MiniGameSteps.h"

#include "GameDriver.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/CDecodingRecordsBoard.h"
#include "game/boards/minigames/CSortOfGoafBoard.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace VornTest::MiniGameSteps
{

namespace
{

// Upper limit only: the wait ends as soon as the button can be found.
constexpr int kSkipWaitUpdates = 13000;
// Updates for a carried stone to follow the mouse.
constexpr int kCarryUpdates = 3;

template <typename Board> Board* CurrentBoard(GameDriver& driver)
{
    // Null when the current board is of another type, so callers test the result before using it.
    return dynamic_cast<Board*>(driver.App().GetBoard());
}

// Carries the stone from its hit point onto the outline's centre.
std::string CarryStone(GameDriver& driver, const std::string& stone, const std::string& outline)
{
    const GameProbe& probe = driver.Probe();
    const GameProbe::BoardObject* from = probe.FindObject(stone);
    if (!from)
        return "no stone " + stone;
    // Both points are read before the first click, so picking the stone up cannot change where the
    // clicks go.
    const int fromX = from->HitX(), fromY = from->HitY();
    const GameProbe::BoardObject* to = probe.FindObject(outline);
    if (!to)
        return "no outline " + outline;
    const int toX = to->HitX(), toY = to->HitY();
    driver.Click(fromX, fromY);
    driver.MoveMouse(toX, toY);
    for (int i = 0; i < kCarryUpdates; ++i)
        driver.Update();
    driver.Click(toX, toY);
    return "";
}

} // namespace

std::string WaitSkip(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const int id = IntOf(step, "id", 0);
    int x = 0, y = 0;
    for (int i = 0; i < kSkipWaitUpdates && !driver.Probe().ButtonCentre(-1, id, x, y); ++i)
        driver.UpdateWithoutDrawing();
    // Asked again because the loop also ends on its count, and the last update has not been probed
    // yet.
    if (!driver.Probe().ButtonCentre(-1, id, x, y))
        return "the skip button " + std::to_string(id) + " stays locked";
    driver.Click(x, y);
    return "";
}

std::string SortStones(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    auto* board = CurrentBoard<Vorn::CSortOfGoafBoard>(driver);
    if (!board)
        return "the board is not the sort-stones board";
    // count: only so many stones, the board left unsolved.
    for (int left = IntOf(step, "count", Vorn::CSortOfGoafBoard::kStoneCount);
         left > 0 && !board->PanelContours().empty(); --left)
    {
        // A copy, since the name is still needed after the carry, when the panel's list may have
        // changed.
        const std::string outline = board->PanelContours().front();
        // The outline's name is the stone's plus an eight-character suffix: "a3_contour" has 10
        // characters, so the first 2 give "a3".
        const std::string stone =
            outline.substr(0, outline.size() - std::string("_contour").size());
        if (std::string error = CarryStone(driver, stone, outline); !error.empty())
            return error;
        // A matched outline must leave the panel; otherwise the next pass would take the same
        // front entry again.
        const auto& panel = board->PanelContours();
        if (std::find(panel.begin(), panel.end(), outline) != panel.end())
            return stone + " did not stay on its outline";
    }
    // With a count given, even one covering every stone, the solved state is not checked.
    if (step.FindAttribute("count"))
        return "";
    return board->IsSolved() ? "" : "every outline is matched but the board is not solved";
}

std::string DecodeKeys(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    auto* board = CurrentBoard<Vorn::CDecodingRecordsBoard>(driver);
    if (!board)
        return "the board is not the decode board";
    std::istringstream letters(step.AttributeValue("letters"));
    // Letters left over once the board is solved are not clicked.
    for (std::string letter; letters >> letter && !board->IsSolved();)
    {
        const std::wstring label = Vorn::Platform::Utf8ToWide(letter);
        const auto& keys = board->Keys();
        const auto key =
            std::find_if(keys.begin(), keys.end(),
                         [&](const Vorn::KeyboardKey& k) { return k.letter == label; });
        if (key == keys.end())
            return "no key " + letter;
        driver.Click(key->x + key->width / 2, key->y + key->height / 2);
    }
    if (!board->IsSolved())
        return "the word " + Vorn::Platform::WideToUtf8(board->Word()) + " is not found";
    return "";
}

} // namespace VornTest::MiniGameSteps
