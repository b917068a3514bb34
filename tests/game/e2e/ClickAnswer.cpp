/*
 * Turns the state of the running game into sorted lines of text, so that two clicks can be
 * compared by what they led to. Each fact is a whole line that names its subject and its value,
 * which lets one changed value show up as a line lost and a line gained. Board, dialog and
 * mini-game facts are gathered separately into one shared list, which is sorted once at the end.
 * Values that keep moving for a while after a click are left out or rounded, since they would tell
 * equal outcomes apart.
 */
#include "ClickAnswer.h"

#include "GameDriver.h"
#include "GameProbe.h"

#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/CDecodingRecordsBoard.h"
#include "game/boards/minigames/CLaserLockBoard.h"
#include "game/boards/minigames/CLownMowerBoard.h"
#include "game/boards/minigames/CMiniGameBoard.h"
#include "game/boards/minigames/CPuzzleBoard.h"
#include "game/boards/minigames/CShootingBoard.h"
#include "game/boards/minigames/CSortOfGoafBoard.h"
#include "game/boards/minigames/CTrayBoard.h"
#include "game/boards/minigames/PhotoPuzzle.h"
#include "game/boards/minigames/SuitcaseItemSlot.h"
#include "game/dialogs/CInGameDialog.h"
#include "game/frontend/CCreditsBoard.h"
#include "game/frontend/CFrontEndDialog.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/MissMark.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace VornTest
{

namespace
{

std::string Text(const std::wstring& text)
{
    return Vorn::Platform::WideToUtf8(text);
}

std::string Point(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

// The place and the words are part of the line, so a cross that moved counts as another answer. A
// cross at (50, 760) on the board gives "the board shows the red cross at 50,760 " and then its
// reason, if it has one.
std::string Mark(const std::string& where, const Vorn::MissMark& mark)
{
    if (!mark.Showing())
        return where + " shows no red cross";
    return where + " shows the red cross at " + Point(mark.X(), mark.Y()) + " " +
           Text(mark.Reason());
}

} // namespace

ClickAnswer ClickAnswer::Of(GameDriver& driver)
{
    ClickAnswer answer;
    answer.AddBoardFacts(driver);
    answer.AddDialogFacts(driver);
    answer.AddMiniGameFacts(driver);
    // Equality compares the lists item by item and DifferencesFrom runs set_difference, which
    // needs sorted input. Sorting last makes the order of gathering irrelevant. Repeated lines are
    // kept, so two equal lines differ from one.
    std::sort(answer.facts.begin(), answer.facts.end());
    return answer;
}

void ClickAnswer::AddBoardFacts(GameDriver& driver)
{
    const GameProbe& probe = driver.Probe();
    Add("level " + probe.LevelPath());
    const Vorn::CBaseBoard* board = driver.App().GetBoard();
    // Without a board the answer still holds the level, and the dialog and mini-game facts are
    // gathered after this return.
    if (!board)
        return;
    Add(Mark("the board", board->GetMissMark()));
    for (const GameProbe::ShownText& shown : probe.ShownTexts())
        Add("text of " + shown.source + ": " + Text(shown.text));
    // Where an object stands is left out: a flight started a step earlier is elsewhere.
    for (const Vorn::CDrawableObject* object : board->Objects())
        Add("object " + object->GetName() + " " + object->GetImagePath() + " state " +
            std::to_string(object->GetState()) + (object->IsVisible() ? " shown" : " hidden"));
    for (const GameProbe::Zone& zone : probe.Zones())
        Add("zone " + zone.name + (zone.enabled ? " on" : " off") + (zone.locked ? " locked" : ""));
    const GameProbe::LocationView location = probe.Location();
    Add("held " + location.heldItem);
    Add(std::string("item flying: ") + (location.itemFlying ? "yes" : "no"));
    Add(std::string("start help: ") + (location.startHelp ? "yes" : "no"));
    Add("hint phase " + std::to_string(location.hintPhase));
    if (driver.App().shuttingDown)
        Add("the game ends");
    if (const auto* credits = dynamic_cast<const Vorn::CCreditsBoard*>(board);
        credits && credits->Ending())
        Add("the credits end");
    for (size_t line = 0; line < location.findList.size(); ++line)
        for (const auto& [name, clicked] : location.findList[line].targets)
            Add("find line " + std::to_string(line) + " " + name +
                (clicked ? " clicked" : " unclicked"));
    for (const std::string& item : probe.Inventory())
        Add("inventory " + item);
    // The cast drops the fraction: scrolls of 12.2 and 12.9 both give 12.
    Add("inventory scrolled " + std::to_string(static_cast<int>(Vorn::gInventoryScroll)));
    if (const Vorn::UserProfile* profile = probe.ActiveProfile())
        for (const auto& [flag, value] : profile->Flags())
            Add("flag " + flag + "=" + value);
    const GameProbe::Comic comic = probe.ComicScene();
    // Only finished or unfinished typing is told, so 40 and 80 percent give the same line.
    if (comic.found)
        Add("comic phrase " + std::to_string(comic.phrase) +
            (comic.typedPercent >= 100 ? " typed whole" : " being typed"));
    if (const int panels = probe.FramedPanels(); panels >= 0)
        Add("comic panels " + std::to_string(panels));
}

void ClickAnswer::AddDialogFacts(GameDriver& driver)
{
    const GameProbe& probe = driver.Probe();
    for (const int id : probe.OpenDialogIds())
    {
        const std::string dialog = "dialog " + std::to_string(id);
        // The cast gives null for a dialog that is not a CDialog. It is then listed as open, and
        // the casts from it below give null and add nothing.
        auto* found = dynamic_cast<Vorn::CDialog*>(driver.App().FindDialog(id));
        Add(dialog + (found && found->IsClosing() ? " closing" : " open"));
        if (const auto* inGame = dynamic_cast<const Vorn::CInGameDialog*>(found))
            Add(Mark(dialog, inGame->GetMissMark()));
        if (const auto* frontEnd = dynamic_cast<const Vorn::CFrontEndDialog*>(found))
            Add(Mark(dialog, frontEnd->GetMissMark()));
        if (const auto* profiles = dynamic_cast<const Vorn::CUserManagerDialog*>(found))
            Add(dialog + " list from line " + std::to_string(profiles->ListScroll()));
        const GameProbe::CloseUpView view = probe.CloseUp(id);
        if (view.open)
            Add(dialog + " item " + (view.itemShown ? "shown" : "none") + " state " +
                std::to_string(view.state) + " points " + std::to_string(view.points));
    }
    // Page 0 is a real page and gets its line; a negative number adds none.
    if (const int page = probe.NotesPage(); page >= 0)
        Add("notes page " + std::to_string(page));
}

void ClickAnswer::AddMiniGameFacts(GameDriver& driver)
{
    const GameProbe& probe = driver.Probe();
    // Where icons and pieces stand is left out too: a tray scrolls on for a while.
    for (const GameProbe::TrayIcon& icon : probe.TrayIcons())
        Add("tray icon " + icon.name);
    // A piece is named by the place it belongs to, not by where it lies, so moving a loose piece
    // changes no line until it is placed.
    for (const GameProbe::PuzzlePiece& piece : probe.PuzzlePieces())
        Add("puzzle piece for " + Point(piece.rightX, piece.rightY) +
            (piece.placed ? " placed" : ""));
    for (const GameProbe::BalanceFigure& figure : probe.BalanceFigures())
        Add("balance figure " + std::to_string(figure.value) + " at " + Point(figure.x, figure.y) +
            (figure.struck ? " struck" : ""));
    const Vorn::CBaseBoard* board = driver.App().GetBoard();
    // Each cast from here on gives null when the board is of another kind or there is none, and
    // its facts are skipped.
    if (const auto* records = dynamic_cast<const Vorn::CDecodingRecordsBoard*>(board))
        for (const Vorn::KeyboardKey& key : records->Keys())
            Add("key " + Text(key.letter) + (key.used ? " used" : ""));
    if (const auto* shooting = dynamic_cast<const Vorn::CShootingBoard*>(board))
        Add("cartridges " + std::to_string(shooting->Cartridges()) + " hits needed " +
            std::to_string(shooting->HitsNeeded()));
    if (const auto* mower = dynamic_cast<const Vorn::CLownMowerBoard*>(board))
        Add("mower heads " + mower->Direction());
    // Rounding to the nearest whole number hides tiny drifts: 99.6 and 100.4 both give 100.
    if (const auto* laser = dynamic_cast<const Vorn::CLaserLockBoard*>(board))
        for (const Vorn::CDrawableObject* mirror : laser->Mirrors())
            Add("mirror " + mirror->GetName() + " at " +
                Point(static_cast<int>(std::lround(mirror->GetPosition().x)),
                      static_cast<int>(std::lround(mirror->GetPosition().y))));
    if (const auto* stones = dynamic_cast<const Vorn::CSortOfGoafBoard*>(board))
        for (const std::string& outline : stones->PanelContours())
            Add("outline to fill " + outline);
    // What the player carries: an object, a tray's icon, a piece of the photo.
    std::string carried;
    if (const auto* game = dynamic_cast<const Vorn::CMiniGameBoard*>(board);
        game && game->GetHeld())
        carried = game->GetHeld()->GetName();
    if (auto* tray = dynamic_cast<Vorn::CTrayBoard*>(driver.App().GetBoard()))
    {
        Add("tray scrolled to " + std::to_string(static_cast<int>(tray->Tray().ScrollTarget())));
        if (tray->Tray().Held())
            carried = tray->Tray().Held()->Object().GetName();
    }
    // This comes last and overrides the names set above. The text is the same for each piece, so
    // it does not tell which one is held.
    if (auto* puzzle = dynamic_cast<Vorn::CPuzzleBoard*>(driver.App().GetBoard());
        puzzle && puzzle->Puzzle().Held())
        carried = "a piece";
    // Written even with empty hands, so picking up a thing called key replaces the line "carried "
    // with "carried key".
    Add("carried " + carried);
}

// Takes the difference both ways, relying on both lists being sorted. If this answer has "carried
// " where the other has "carried key", the text is a "-" line with the first and a "+" line with
// the second. Equal answers give an empty string. A line held twice here and once there is listed
// once.
std::string ClickAnswer::DifferencesFrom(const ClickAnswer& other) const
{
    std::vector<std::string> onlyHere, onlyThere;
    std::set_difference(facts.begin(), facts.end(), other.facts.begin(), other.facts.end(),
                        std::back_inserter(onlyHere));
    std::set_difference(other.facts.begin(), other.facts.end(), facts.begin(), facts.end(),
                        std::back_inserter(onlyThere));
    std::string text;
    for (const std::string& fact : onlyHere)
        text += "\n  - " + fact;
    for (const std::string& fact : onlyThere)
        text += "\n  + " + fact;
    return text;
}

} // namespace VornTest
