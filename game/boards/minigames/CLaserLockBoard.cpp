/*
 * Runs a light-beam puzzle on a staggered grid, where the player carries mirrors between cells to
 * steer the beam. The constructor builds mirrors and cells, puts back remembered placements and
 * traces the beam once. After that, picking up, putting down, swapping or returning a mirror ends
 * in TraceBeam, which rebuilds path, the ordered list of cells the beam visits. Update reads path
 * through IsLit to raise or lower the propeller and lamp levels, and four full lamps start the win
 * sequence. Path points into cells, so cells must not grow or be rebuilt once the first trace has
 * run.
 */
#include "game/boards/minigames/CLaserLockBoard.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/services/GameGlobals.h"
#include "game/services/SoundPlayer.h"
#include "game/story/MiniGameWins.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

namespace Vorn
{

namespace
{

using Way = CLaserLockBoard::Way;

constexpr MiniGameLayout kLaserLockLayout{CLaserLockBoard::kRulesText,
                                          CLaserLockBoard::kSkipButton,
                                          923,
                                          697,
                                          CLaserLockBoard::kHintButton,
                                          917,
                                          598};

constexpr int kGridRows = 10;
constexpr int kGridColumns = 5;
constexpr float kCellLeft = 89;
constexpr float kCellTop = 69;
constexpr float kColumnStep = 191;
// Close to half of kColumnStep, so odd rows sit between the columns of the even ones. NextCell's
// column arithmetic relies on this stagger.
constexpr float kOddRowShift = 94.25f;
constexpr float kRowStep = 81.5f;
// Pairs of column and row. {2, 5} is also the propeller's cell, kPropellerColumn and
// kPropellerRow, so the beam stops there and still lights it.
constexpr int kLockedCells[][2] = {{1, 1}, {1, 4}, {2, 3}, {3, 4}, {2, 6}, {2, 5}};
constexpr float kParkingX = 965;
constexpr float kParkingY[] = {150, 250, 350, 450};
// The index ties a mirror to its place in kParkingY and is the number PlacedPieces writes.
// Reordering the pictures would make remembered words move the wrong mirror.
constexpr const char* kMirrorPictures[] = {"mirror_vertical", "mirror_horizontal",
                                           "mirror_vertical", "mirror_vertical"};
constexpr int kMirrorQueue = 10;
// A mirror turns the beam when it stands this near a cell point; it stands in a cell when
// within kStandingDistance; a dropped mirror goes into a cell within kDropDistance.
constexpr float kTurnDistance = 1;
constexpr float kStandingDistance = 3;
// Cell points lie at least 100 pixels apart, the closest being neighbours in the parking column,
// so a dropped mirror is within 40 pixels of one cell at most.
constexpr float kDropDistance = 40;
constexpr int kPropellerColumn = 2;
constexpr int kPropellerRow = 5;
constexpr uint32_t kCellPointsKey = 114; // F3, developer mode
// The places drawn on the grid's cells and round the cell a carried mirror would go into.
constexpr const char* kPlacePicture = "place";
constexpr const char* kBlockedPlacePicture = "place_blocked";
constexpr const char* kDropTargetPicture = "place_target";

// Where each lamp's object is found and the cell that lights it.
struct LampSpot
{
    // The point only serves to look up the lamp's object for the glow. Whether the lamp is lit
    // depends on column and row alone.
    float x, y;
    int column, row;
};
constexpr LampSpot kLampSpots[] = {
    {375, 477, 1, 5}, {664, 546, 3, 6}, {756, 308, 3, 3}, {572, 157, 2, 1}};

// The way the beam leaves a mirror it met going the other way.
Way Turn(const std::string& mirrorName, Way way)
{
    // A horizontal mirror swaps up and down and keeps left or right, while a vertical one does the
    // opposite. RightDown thus leaves as RightUp from the first and as LeftDown from the second.
    // Both work from either side, and another name lets the beam pass unturned.
    if (mirrorName == "mirror_horizontal")
        switch (way)
        {
        case Way::RightDown:
            return Way::RightUp;
        case Way::LeftDown:
            return Way::LeftUp;
        case Way::LeftUp:
            return Way::LeftDown;
        case Way::RightUp:
            return Way::RightDown;
        }
    if (mirrorName == "mirror_vertical")
        switch (way)
        {
        case Way::RightDown:
            return Way::LeftDown;
        case Way::LeftDown:
            return Way::RightDown;
        case Way::LeftUp:
            return Way::RightUp;
        case Way::RightUp:
            return Way::LeftUp;
        }
    return way;
}

float Distance(float x1, float y1, float x2, float y2)
{
    return std::hypot(x1 - x2, y1 - y2);
}

std::string LaserLockPicture(const std::string& name)
{
    return std::string(CLaserLockBoard::kFolder) + name;
}

std::string LaserLockSound(const char* name)
{
    return std::string(CLaserLockBoard::kSoundFolder) + name;
}

} // namespace

CLaserLockBoard::CLaserLockBoard(const std::string& levelPath,
                                 const std::vector<std::string>& playingSounds)
    : CMiniGameBoard(levelPath, playingSounds, kLaserLockLayout)
{
    // The order matters from here on: PlaceAgain needs both the mirrors and the cells, and
    // TraceBeam must see the mirrors where PlaceAgain left them.
    ReadBackgroundAndNextLevel();
    ApplyProfileState();
    MakeMirrors();
    BuildCells();
    PlaceAgain(TakeRememberedPlaced());
    TraceBeam();
    FindLampsAndPropeller();
    // The volume is set to zero before the sound starts, so it begins silent. StepPropeller then
    // sets it on each step from the propeller's level.
    Host().SetCachedSoundVolume(LaserLockSound("noise_lamp_1"), 0);
    Host().Sounds().PlaySound(LaserLockSound("noise_lamp_1"), true);
}

CLaserLockBoard::~CLaserLockBoard()
{
    Host().Sounds().StopSound(LaserLockSound("noise_lamp_1"));
}

void CLaserLockBoard::MakeMirrors()
{
    for (size_t i = 0; i < std::size(kMirrorPictures); ++i)
    {
        // AddObject hands the mirror to the board's objects. The mirrors vector only keeps plain
        // pointers in creation order and must not delete them.
        auto* mirror = new CDrawableObject(LaserLockPicture(kMirrorPictures[i]));
        mirror->SetPosition(kParkingX, kParkingY[i]);
        mirror->SetRenderQueue(kMirrorQueue);
        AddObject(mirror);
        mirrors.push_back(mirror);
    }
}

// Cells are stored column by column, then the four parking places. Columns 0 to 3 give ten cells
// each and column 4 only its five even rows, so the grid takes indexes 0 to 44 and parking 45 to
// 48. PlacedPieces writes these indexes, so another order would misread remembered words. Cell (2,
// 5) gets x = 89 + 382 + 94.25 = 565.25 and y = 69 + 407.5 = 476.5.
void CLaserLockBoard::BuildCells()
{
    for (int column = 0; column < kGridColumns; ++column)
        for (int row = 0; row < kGridRows; ++row)
        {
            const bool odd = row % 2 == 1;
            // Odd rows are one cell shorter. FindCell returns null for the absent cell, which is
            // how the beam leaves the grid on the right.
            if (odd && column == kGridColumns - 1)
                continue;
            LaserCell cell;
            cell.x =
                kCellLeft + kColumnStep * static_cast<float>(column) + (odd ? kOddRowShift : 0);
            cell.y = kCellTop + kRowStep * static_cast<float>(row);
            cell.column = column;
            cell.row = row;
            for (const auto& locked : kLockedCells)
                cell.locked = cell.locked || (locked[0] == column && locked[1] == row);
            cells.push_back(cell);
        }
    // Column and row of -1 keep parking places out of DrawPlaces and the beam's neighbour steps,
    // yet they remain unlocked cells into which DropHere can put a mirror.
    for (float y : kParkingY)
        cells.push_back(LaserCell{kParkingX, y, false, -1, -1});
}

std::vector<std::string> CLaserLockBoard::PlacedPieces() const
{
    // Mirror 2 standing in cell (1, 2) gives "2 12", since column 1 starts at index 10.
    std::vector<std::string> placed;
    for (size_t i = 0; i < mirrors.size(); ++i)
    {
        const FloatPoint at = mirrors[i] == held ? heldOrigin : mirrors[i]->GetPosition();
        const auto standing =
            std::find_if(cells.begin(), cells.end(),
                         [&](const LaserCell& cell)
                         { return Distance(cell.x, cell.y, at.x, at.y) <= kStandingDistance; });
        // Exact comparison works because MakeMirrors and the parking cells use these same
        // constants. Only a mirror's own parking place counts as parked; standing in another
        // mirror's place is written out.
        const bool parked = at.x == kParkingX && at.y == kParkingY[i];
        if (standing != cells.end() && !parked)
            placed.push_back(std::to_string(i) + " " +
                             std::to_string(std::distance(cells.begin(), standing)));
    }
    return placed;
}

void CLaserLockBoard::PlaceAgain(const std::vector<std::string>& placed)
{
    // The new positions are gathered here first and applied only after the check for shared cells,
    // so a rejected set moves no mirror. Checking at the end also lets two mirrors trade places:
    // "0 46" and "1 45" collide halfway through but not once both are read.
    std::vector<FloatPoint> at;
    for (const CDrawableObject* mirror : mirrors)
        at.push_back(mirror->GetPosition());
    for (const std::string& words : placed)
    {
        std::istringstream in(words);
        size_t mirror = 0, cell = 0;
        // A line needs exactly two numbers, both in range, and a cell that can hold a mirror.
        // Otherwise that line is skipped and its mirror keeps its parking position.
        if ((in >> mirror >> cell) && (in >> std::ws).eof() && mirror < mirrors.size() &&
            cell < cells.size() && IsPlace(cells[cell]))
            at[mirror] = {cells[cell].x, cells[cell].y};
    }
    // Two mirrors in one cell: the words are not the board's, every mirror stays parked.
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j)
            if (Distance(at[i].x, at[i].y, at[j].x, at[j].y) <= kStandingDistance)
                return;
    for (size_t i = 0; i < at.size(); ++i)
        mirrors[i]->SetPosition(at[i].x, at[i].y);
}

void CLaserLockBoard::FindLampsAndPropeller()
{
    propeller = FindObject(kPropellerName);
    for (size_t i = 0; i < lamps.size(); ++i)
    {
        const LampSpot& spot = kLampSpots[i];
        // The object may be null. DrawGlow then draws nothing for that lamp, but its level still
        // rises and still counts towards the win.
        lamps[i].object = FindTopObjectAt(spot.x, spot.y);
        lamps[i].column = spot.column;
        lamps[i].row = spot.row;
    }
}

const LaserCell* CLaserLockBoard::FindCell(int column, int row) const
{
    for (const LaserCell& cell : cells)
        if (cell.column == column && cell.row == row)
            return &cell;
    return nullptr;
}

const LaserCell* CLaserLockBoard::NextCell(const LaserCell& cell, Way way) const
{
    // A cell in an odd row is shifted right, so its right-hand neighbours are one column on and
    // its left-hand ones share its column; in an even row the left-hand ones are one column back.
    // From (2, 5) RightDown gives (3, 6) and LeftDown gives (2, 6); from (2, 4) they give (2, 5)
    // and (1, 5). Parking cells have row -1 and get neither shift.
    const int odd = cell.row >= 0 && cell.row % 2 == 1 ? 1 : 0;
    const int even = cell.row >= 0 && cell.row % 2 == 0 ? 1 : 0;
    switch (way)
    {
    case Way::RightDown:
        return FindCell(cell.column + odd, cell.row + 1);
    case Way::LeftDown:
        return FindCell(cell.column - even, cell.row + 1);
    case Way::LeftUp:
        return FindCell(cell.column - even, cell.row - 1);
    case Way::RightUp:
        return FindCell(cell.column + odd, cell.row - 1);
    }
    return nullptr;
}

CDrawableObject* CLaserLockBoard::MirrorAt(float x, float y, float distance) const
{
    // The held mirror is left out, so while carried it neither bends the beam nor counts as
    // occupying a cell.
    for (CDrawableObject* mirror : mirrors)
        if (mirror != held &&
            Distance(mirror->GetPosition().x, mirror->GetPosition().y, x, y) <= distance)
            return mirror;
    return nullptr;
}

// Follows the beam from cell (0, 0) going RightDown until it leaves the grid, meets a locked cell
// or repeats itself. With no mirror in the way the path is (0, 0), (0, 1), (1, 2), (1, 3), (2, 4)
// and the locked (2, 5), so the propeller is lit from the start. A mirror in the first cell does
// not turn the beam there, as only the next cell is searched.
void CLaserLockBoard::TraceBeam()
{
    path.clear();
    Way way = Way::RightDown;
    // A loop of mirrors ends the trace where it comes round again.
    std::set<std::pair<const LaserCell*, Way>> visited;
    // Cell and way together make the key, because the beam may cross one cell twice in different
    // ways without being in a loop.
    for (const LaserCell* current = FindCell(0, 0);
         current && visited.insert({current, way}).second;)
    {
        path.push_back(current);
        const LaserCell* next = NextCell(*current, way);
        if (!next)
            break;
        // The locked cell joins the path before the trace stops. Without that IsLit could not
        // report the propeller's cell, and DrawBeam would stop one cell short.
        if (next->locked)
        {
            path.push_back(next);
            break;
        }
        // The way changes before the move to the next cell, so the beam reaches the mirror
        // straight and leaves it turned.
        if (const CDrawableObject* mirror = MirrorAt(next->x, next->y, kTurnDistance))
            way = Turn(mirror->GetName(), way);
        current = next;
    }
}

bool CLaserLockBoard::IsLit(int column, int row) const
{
    return std::any_of(path.begin(), path.end(),
                       [&](const LaserCell* cell)
                       { return cell->column == column && cell->row == row; });
}

void CLaserLockBoard::MouseDown(int32_t x, int32_t y, int clickCount)
{
    if (!solved)
        CarryClick(static_cast<float>(x), static_cast<float>(y), clickCount);
}

void CLaserLockBoard::PickUp(float x, float y)
{
    const auto found = std::find_if(mirrors.begin(), mirrors.end(),
                                    [&](CDrawableObject* m) { return m->HitTest(x, y); });
    if (found == mirrors.end())
    {
        Host().Sounds().PlaySound(kGameClick, false);
        ShowMiss(static_cast<int>(x), static_cast<int>(y));
        return;
    }
    // Grab comes before the trace so that the mirror counts as held and no longer turns the beam.
    // The old path is copied because TraceBeam overwrites it.
    Grab(**found, x, y);
    const std::vector<const LaserCell*> before = path;
    TraceBeam();
    PlayChangeSound(before);
}

bool CLaserLockBoard::IsPlace(const LaserCell& cell)
{
    // The last row lies below the screen: a mirror there could be neither seen nor taken back.
    return !cell.locked && cell.y < static_cast<float>(gScreenHeight);
}

// Works out the drop without changing anything, so PutDown and DrawDropTarget share one answer and
// the ring marks the very cell the mirror will take. A cell with a mirror in it is returned with
// its occupant for a swap.
CLaserLockBoard::Drop CLaserLockBoard::DropHere() const
{
    Drop drop;
    if (!held)
        return drop;
    const FloatPoint p = held->GetPosition();
    const auto near = [&](const LaserCell& cell)
    { return Distance(cell.x, cell.y, p.x, p.y) <= kDropDistance; };
    // A cell with a mirror in it comes first, then the first free one.
    for (const LaserCell& cell : cells)
        if (IsPlace(cell) && near(cell))
            if (CDrawableObject* other = MirrorAt(cell.x, cell.y, kStandingDistance))
                return Drop{&cell, other, 0};
    for (const LaserCell& cell : cells)
        if (IsPlace(cell) && near(cell))
            return Drop{&cell, nullptr, 0};
    // Reached only when no usable cell is near. A locked cell nearby gives kBlockedPlaceText; a
    // cell of the row below the screen is not locked and gives kNoPlaceText.
    const bool blocked =
        std::any_of(cells.begin(), cells.end(),
                    [&](const LaserCell& cell) { return cell.locked && near(cell); });
    drop.reasonText = blocked ? kBlockedPlaceText : kNoPlaceText;
    return drop;
}

void CLaserLockBoard::PutDown(float x, float y)
{
    const FloatPoint p = held->GetPosition();
    const Drop drop = DropHere();
    if (drop.swapWith)
    {
        // A swap: the player carries the other mirror on, from the first one's origin.
        Host().Sounds().PlaySound(LaserLockSound("laser_change"), false);
        // The carried mirror takes the other's exact position, and the other appears where the
        // first was being carried. heldOrigin is left alone: it is the place the first mirror
        // vacated, so it is free if the second has to go back.
        held->SetPosition(drop.swapWith->GetPosition().x, drop.swapWith->GetPosition().y);
        drop.swapWith->SetPosition(p.x, p.y);
        held = drop.swapWith;
        TraceBeam();
        return;
    }
    if (drop.cell)
        held->SetPosition(drop.cell->x, drop.cell->y);
    else
    {
        held->SetPosition(heldOrigin.x, heldOrigin.y);
        ShowMiss(static_cast<int>(x), static_cast<int>(y), Host().GetText(drop.reasonText));
    }
    // Held is cleared before tracing, since MirrorAt ignores the held mirror and the beam would
    // otherwise run through the one just put down.
    held = nullptr;
    const std::vector<const LaserCell*> before = path;
    TraceBeam();
    PlayChangeSound(before);
}

void CLaserLockBoard::ReturnHeld()
{
    held->SetPosition(heldOrigin.x, heldOrigin.y);
    held = nullptr;
    Host().Sounds().PlaySound(kGameClick, false);
    TraceBeam();
}

void CLaserLockBoard::PlayChangeSound(const std::vector<const LaserCell*>& before)
{
    // Two paths are equal when they list the same cells in the same order. The pointers can be
    // compared because cells stays unchanged between the traces.
    Host().Sounds().PlaySound(
        before == path ? std::string(kGameClick) : LaserLockSound("laser_change"), false);
}

void CLaserLockBoard::Update()
{
    if (!StepBoardAndFrame(finished))
        return;
    MoveHeldToMouse();
    StepPropeller();
    StepLamps();
    // Comparing with exactly 1 is sound because StepLamps clamps the level to 1.0f. All four lamps
    // have to be full in the same update.
    const bool allFull =
        std::all_of(lamps.begin(), lamps.end(), [](const Lamp& lamp) { return lamp.level == 1; });
    if (allFull)
    {
        solved = true;
        // Full lamps pass this test again on later updates, so the flag keeps the sound to a
        // single play.
        if (!powerOffPlayed)
        {
            powerOffPlayed = true;
            Host().Sounds().PlaySound(LaserLockSound("power_off"), false);
        }
    }
    if (solved)
        StepWinSequence();
}

void CLaserLockBoard::StepPropeller()
{
    // The level doubles as the angle added per step. It climbs by 0.003 to 0.9, about 300 steps,
    // and falls at the same rate once the beam is gone.
    if (propeller)
        propeller->SetAngle(propeller->GetAngle() + propellerLevel);
    const bool lit = IsLit(kPropellerColumn, kPropellerRow);
    if (lit != propellerLit)
        Host().Sounds().PlaySound(LaserLockSound(lit ? "lamp_1_on" : "lamp_1_off"), false);
    propellerLit = lit;
    propellerLevel =
        std::clamp(propellerLevel + (lit ? kPropellerStep : -kPropellerStep), 0.0f, kPropellerMax);
    Host().SetCachedSoundVolume(LaserLockSound("noise_lamp_1"), propellerLevel / kPropellerMax);
}

void CLaserLockBoard::StepLamps()
{
    for (Lamp& lamp : lamps)
    {
        const bool lit = IsLit(lamp.column, lamp.row);
        if (lit != lamp.lit)
            Host().Sounds().PlaySound(LaserLockSound(lit ? "lamp_2_on" : "lamp_2_off"), false);
        lamp.lit = lit;
        // A lamp needs about 100 lit steps to fill and drains as fast in the dark, so a brief loss
        // of the beam costs only part of the level.
        lamp.level = std::clamp(lamp.level + (lit ? kLampStep : -kLampStep), 0.0f, 1.0f);
    }
}

void CLaserLockBoard::StepWinSequence()
{
    if (frame.StepWin(*this, kFinishTime, kDoneTextTime, kDoneText))
        RunStoryActions();
}

void CLaserLockBoard::RunStoryActions()
{
    // Set before the story calls so that WinPending turns false and CompleteWin is not asked to
    // run these actions a second time.
    finished = true;
    StoryServices& story = Host().Story();
    story.AddNote("", kNote);
    MiniGameWins::Apply(GetLevelPath(), story);
    Finish();
}

void CLaserLockBoard::Skip()
{
    // Update goes on to StepWinSequence whatever the lamps show, and MouseDown stops taking
    // clicks, just as after a played win.
    solved = true;
    frame.completionTimer = kSkipTime;
}

void CLaserLockBoard::DrawQueueHook(Graphics& graphics, int renderQueue)
{
    // Holes, place marks and beam belong to queue 1, apart from the mirrors in kMirrorQueue. The
    // beam is drawn last of the three so that it covers the marks.
    if (renderQueue != 1)
        return;
    if (Image* hole = Host().GetImage(LaserLockPicture("hole_vertical"), true))
        for (float y : kParkingY)
            graphics.DrawImageAt(hole, static_cast<int>(kParkingX) - hole->Width() / 2,
                                 static_cast<int>(y) - hole->Height() / 2);
    DrawPlaces(graphics);
    DrawBeam(graphics);
}

void CLaserLockBoard::DrawCentred(Graphics& graphics, const char* picture, float x, float y)
{
    if (Image* image = Host().GetImage(LaserLockPicture(picture), true))
        graphics.DrawImageAtFloat(image, x - static_cast<float>(image->Width() / 2),
                                  y - static_cast<float>(image->Height() / 2));
}

void CLaserLockBoard::DrawPlaces(Graphics& graphics)
{
    for (const LaserCell& cell : cells)
        if (cell.column >= 0 && (cell.locked || IsPlace(cell)))
            DrawCentred(graphics, cell.locked ? kBlockedPlacePicture : kPlacePicture, cell.x,
                        cell.y);
}

void CLaserLockBoard::DrawDropTarget(Graphics& graphics)
{
    if (const LaserCell* cell = DropHere().cell)
        DrawCentred(graphics, kDropTargetPicture, cell->x, cell->y);
}

void CLaserLockBoard::DrawBeam(Graphics& graphics)
{
    Image* ray1 = Host().GetImage(LaserLockPicture("ray1"), true);
    Image* ray2 = Host().GetImage(LaserLockPicture("ray2"), true);
    if (!ray1 || !ray2)
        return;
    const float w = static_cast<float>(ray1->Width()), h = static_cast<float>(ray1->Height());
    // Neighbouring cells differ in both x and y, so comparing the points gives the way. Up-right
    // and down-left share one slope and use ray1; the other two use ray2. Each picture is placed
    // with a corner on the earlier cell, and a path of one cell draws nothing.
    for (size_t i = 1; i < path.size(); ++i)
    {
        const LaserCell& a = *path[i - 1];
        const LaserCell& b = *path[i];
        if (b.y < a.y && b.x > a.x)
            graphics.DrawImageAtFloat(ray1, a.x, a.y - h);
        else if (b.y < a.y)
            graphics.DrawImageAtFloat(ray2, a.x - w, a.y - h);
        else if (b.x < a.x)
            graphics.DrawImageAtFloat(ray1, a.x - w, a.y);
        else
            graphics.DrawImageAtFloat(ray2, a.x, a.y);
    }
}

void CLaserLockBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    if (gDeveloperMode && Host().KeyHeld(kCellPointsKey))
        for (const LaserCell& cell : cells)
        {
            graphics.SetDrawColor(cell.locked ? Color(255, 0, 0) : Color(0, 255, 0));
            graphics.FillRectangle(static_cast<int>(cell.x), static_cast<int>(cell.y), 4, 4);
        }
    DrawGlow(graphics);
    frame.DrawSkipPlate(graphics);
}

void CLaserLockBoard::DrawGlow(Graphics& graphics)
{
    // Alpha follows the level: a half-full lamp gets 127 of 255, and the propeller's level is
    // divided by its maximum of 0.9 to reach the full 255.
    const auto drawCentred = [&](Image* image, const CDrawableObject* on, float alpha)
    {
        if (!image || !on)
            return;
        graphics.SetDrawColor(Color(255, 255, 255, static_cast<int32_t>(alpha)));
        graphics.DrawImageAtFloat(image,
                                  on->GetPosition().x - static_cast<float>(image->Width()) / 2,
                                  on->GetPosition().y - static_cast<float>(image->Height()) / 2);
    };
    graphics.SetBlendMode(BlendMode::Additive);
    graphics.SetTintImages(true);
    drawCentred(Host().GetImage(kPropellerGlowPicture, true), propeller,
                propellerLevel * 255 / kPropellerMax);
    Image* lampOn = Host().GetImage(kLampGlowPicture, true);
    for (const Lamp& lamp : lamps)
        drawCentred(lampOn, lamp.object, lamp.level * 255);
    // Tinting and additive blending stay set on the graphics object, so both are put back before
    // the skip plate is drawn.
    graphics.SetTintImages(false);
    graphics.SetBlendMode(BlendMode::Normal);
}

void CLaserLockBoard::DrawOverlay(Graphics& graphics)
{
    if (held)
    {
        // The ring goes first so that the carried mirror lies over it.
        DrawDropTarget(graphics);
        held->DrawNow(graphics);
    }
    frame.DrawSkipProgress(graphics);
    CBaseBoard::DrawOverlay(graphics);
}

std::vector<std::string> CLaserLockBoard::PicturePaths()
{
    std::vector<std::string> paths;
    for (const char* name : {"mirror_vertical", "mirror_horizontal", "hole_vertical", "ray1",
                             "ray2", kPlacePicture, kBlockedPlacePicture, kDropTargetPicture})
        paths.push_back(LaserLockPicture(name));
    paths.push_back(kLampGlowPicture);
    paths.push_back(kPropellerGlowPicture);
    return paths;
}

std::vector<FloatPoint> CLaserLockBoard::LampPoints()
{
    std::vector<FloatPoint> points;
    for (const LampSpot& spot : kLampSpots)
        points.push_back({spot.x, spot.y});
    return points;
}

std::vector<std::string> CLaserLockBoard::SoundPaths()
{
    std::vector<std::string> paths;
    for (const char* name : {"noise_lamp_1", "laser_change", "lamp_1_on", "lamp_1_off", "lamp_2_on",
                             "lamp_2_off", "power_off"})
        paths.push_back(LaserLockSound(name));
    return paths;
}

} // namespace Vorn
