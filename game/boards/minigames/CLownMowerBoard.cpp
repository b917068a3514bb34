/*
 * Drives a mower cell by cell over a lawn read from the level's XML, spending fuel until the free
 * cells are mown. A direction button calls StartDriving, after which Update calls Drive, and
 * StepOneCell moves the mower until an obstacle, a canister, a side way or an empty tank stops it.
 * PlaceButtons then offers the ways open from the new cell. An empty direction means the mower
 * stands still, and the buttons, motor sounds and drawing offset all follow from that. Running dry
 * leads to Restart; a finished lawn leads to the win sequence and the story actions.
 */
#include "game/boards/minigames/CLownMowerBoard.h"

#include "framework/core/LazyTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/BoardHost.h"
#include "game/services/GameTextFormat.h"
#include "game/services/HudBar.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/SoundPlayer.h"
#include "game/story/LevelNames.h"
#include "game/story/MiniGameWins.h"
#include "game/story/PlacedObjectRecord.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace Vorn
{

namespace
{

constexpr MiniGameLayout kMowerLayout{CLownMowerBoard::kRulesText,
                                      CLownMowerBoard::kSkipButton,
                                      917,
                                      690,
                                      CLownMowerBoard::kHintButton,
                                      911,
                                      620};

constexpr const char* kHouseStepsLevel = LevelNames::kHouseSteps;
// The repaired mower's parts leave the house steps.
constexpr const char* kHouseStepsPictures[] = {
    "images/levels/Level_10_house_steps/bak_far",
    "images/levels/Level_10_house_steps/chain_far",
    "images/levels/Level_10_house_steps/wheels_far",
    "images/levels/Level_10_house_steps/gazonokosilka",
    "images/levels/Level_10_house_steps/handle_far",
};
// The long grass round the plane wing in the rear yard, and its answer while it stands.
constexpr const char* kRearYardLevel = LevelNames::kRearYard;
constexpr const char* kLongGrass = "images/levels/level_16_rear_yard/long_grass";
constexpr const char* kLongGrassZones[] = {"wing_grass", "long_grass"};

// Per direction button (up, down, left, right): its id, picture and the way it sends the
// mower.
struct DirectionButtonSpec
{
    int id;
    const char* picture;
    const char* direction;
    int dx, dy;
    float angle;
};
// MakeDirectionButtons fills directionButtons in this order and PlaceButtons pairs the two by
// index. Steps are in cells with y growing down the screen, so up is -1. The angle turns a mower
// picture that needs no turning when going right.
constexpr DirectionButtonSpec kDirections[] = {
    {CLownMowerBoard::kUpButton, "button_up", "up", 0, -1, 90},
    {CLownMowerBoard::kDownButton, "button_down", "down", 0, 1, -90},
    {CLownMowerBoard::kLeftButton, "button_left", "left", -1, 0, 180},
    {CLownMowerBoard::kRightButton, "button", "right", 1, 0, 0},
};

// Canister pictures by count; any other count has the plain one.
constexpr int kCanisterCounts[] = {2, 4, 5, 6, 7};

// Returns null for an empty or unknown name. Drive and MoveOffset rely on this to treat an empty
// direction as standing still.
const DirectionButtonSpec* DirectionNamed(const std::string& name)
{
    for (const DirectionButtonSpec& spec : kDirections)
        if (name == spec.direction)
            return &spec;
    return nullptr;
}

std::string MowerPicture(const std::string& name)
{
    return std::string(CLownMowerBoard::kFolder) + name;
}

std::string MowerSound(const char* name)
{
    return std::string(CLownMowerBoard::kSoundFolder) + name;
}

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

CLownMowerBoard::CLownMowerBoard(const std::string& levelPath,
                                 const std::vector<std::string>& playingSounds)
    : CMiniGameBoard(levelPath, playingSounds, kMowerLayout)
{
    ReadBackgroundAndNextLevel();
    ApplyProfileState();
    StoryServices& story = Host().Story();
    // Opening the board makes these story changes, not winning it: the repair zone closes, the way
    // to the wing opens, and the mower's parts and the long grass are removed.
    story.DisableZone("to_repair_lown_mower");
    story.EnableZone("to_wing");
    for (const char* picture : kHouseStepsPictures)
        story.DeleteLevelObject(PlacedObjectRecord{kHouseStepsLevel, picture, 0, 0, 254});
    for (const char* zone : kLongGrassZones)
        story.DisableZone(zone);
    story.DeleteLevelObject(PlacedObjectRecord{kRearYardLevel, kLongGrass, 0, 0, 254});
    // The buttons exist before the lawn places them.
    MakeDirectionButtons();
    BuildLawn();
    // Follows BuildLawn, which would overwrite the restored marks, and precedes PlaceButtons,
    // which needs the mower's restored cell and the fresh lawn.
    MowAgain(TakeRememberedPlaced());
    PlaceButtons();
    story.AddNote("", kNote);
    story.SetFlag("need_to_cpc_note_info", StoryServices::kYes);
    SoundPlayer& sounds = Host().Sounds();
    for (const char* loop : {"lawn_mover_stay", "lawn_mover_use"})
    {
        // Both motor sounds start at zero volume and run for the board's whole life.
        // CrossFadeMotor only shifts their volumes, and the destructor stops them.
        Host().SetCachedSoundVolume(MowerSound(loop), 0);
        sounds.PlaySound(MowerSound(loop), true);
    }
}

CLownMowerBoard::~CLownMowerBoard()
{
    SoundPlayer& sounds = Host().Sounds();
    sounds.StopSound(MowerSound("lawn_mover_stay"));
    sounds.StopSound(MowerSound("lawn_mover_use"));
}

void CLownMowerBoard::MakeDirectionButtons()
{
    BoardHost& host = Host();
    for (size_t i = 0; i < std::size(kDirections); ++i)
    {
        const std::string picture = MowerPicture(kDirections[i].picture);
        auto button = std::make_unique<ButtonWidget>(kDirections[i].id, this);
        button->normalImage = host.GetImage(picture, true);
        button->overImage = host.GetImage(picture + "_selected", true);
        button->downImage = host.GetImage(picture + "_clicked", true);
        Image* normal = button->normalImage;
        // The position is provisional until PlaceButtons runs, but the size is kept from here on.
        // A missing normal picture gives a button of zero size.
        button->Resize(920, 690, normal ? normal->Width() : 0, normal ? normal->Height() : 0);
        directionButtons[i] = std::move(button);
    }
}

void CLownMowerBoard::AddedToManager(WidgetManager* manager)
{
    CMiniGameBoard::AddedToManager(manager);
    // The manager receives plain pointers while the board keeps ownership, so RemovedFromManager
    // has to take the same buttons out again.
    for (const auto& button : directionButtons)
        manager->AddWidget(button.get());
}

void CLownMowerBoard::RemovedFromManager(WidgetManager* manager)
{
    CMiniGameBoard::RemovedFromManager(manager);
    for (const auto& button : directionButtons)
        manager->RemoveWidget(button.get());
}

ButtonWidget* CLownMowerBoard::DirectionButton(int id) const
{
    for (size_t i = 0; i < std::size(kDirections); ++i)
        if (kDirections[i].id == id)
            return directionButtons[i].get();
    return nullptr;
}

const MowerCell* CLownMowerBoard::Cell(int x, int y) const
{
    for (const MowerCell& cell : cells)
        if (cell.x == x && cell.y == y)
            return &cell;
    return nullptr;
}

MowerCell* CLownMowerBoard::FindCell(int x, int y)
{
    // Casting the const away is valid because the cells vector itself is not const. The search
    // stays in Cell, and both return null outside the lawn.
    return const_cast<MowerCell*>(std::as_const(*this).Cell(x, y));
}

bool CLownMowerBoard::IsFreeCell(int x, int y) const
{
    const MowerCell* cell = Cell(x, y);
    return cell && cell->free;
}

// Starts from a lawn of free, unmown cells without fuel, then applies the file's entries. A null
// root, as from a file that could not be read, leaves that open lawn. The result holds copies
// only, so the parsed XML may be gone once the function returns.
std::vector<MowerCell> CLownMowerBoard::ReadLawn(const XmlNode* root)
{
    std::vector<MowerCell> lawn;
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            lawn.push_back(MowerCell{false, true, 0, x, y});
    if (!root)
        return lawn;
    const auto each = [&](const char* section, auto&& apply)
    {
        const XmlNode* list = root->FindChild(section);
        for (const XmlNode* entry : list ? list->children : std::vector<XmlNode*>{})
        {
            const int x = std::atoi(entry->AttributeValue("x").c_str());
            const int y = std::atoi(entry->AttributeValue("y").c_str());
            // Cells were pushed column by column, so (x, y) sits at x * kRows + y; the loops above
            // and this index must change together. Entries outside the lawn are skipped, and for
            // repeated fuel entries the last one counts.
            if (x >= 0 && x < kColumns && y >= 0 && y < kRows)
                apply(lawn[static_cast<size_t>(x * kRows + y)], *entry);
        }
    };
    each("Locked", [](MowerCell& cell, const XmlNode&) { cell.free = false; });
    each("Fuel", [](MowerCell& cell, const XmlNode& entry)
         { cell.fuel = std::atoi(entry.AttributeValue("count").c_str()); });
    return lawn;
}

void CLownMowerBoard::BuildLawn()
{
    // startLawn keeps the untouched state beside the working copy, so PlacedPieces can tell a
    // canister that was taken from a cell that never had one.
    startLawn = ReadLawn(ParseXmlFile(GetLevelPath()).get());
    cells = startLawn;
}

// Writes the game as lines such as "mown 3 2", "taken 4 2", "mower 4 2" and "fuel 9". Direction
// and timer are not written, so a mower stopped halfway comes back standing in the last cell it
// reached.
std::vector<std::string> CLownMowerBoard::PlacedPieces() const
{
    std::vector<std::string> words;
    const auto at = [](const char* kind, int x, int y)
    { return std::string(kind) + " " + std::to_string(x) + " " + std::to_string(y); };
    for (size_t i = 0; i < cells.size() && i < startLawn.size(); ++i)
    {
        if (cells[i].mown)
            words.push_back(at("mown", cells[i].x, cells[i].y));
        if (cells[i].fuel == 0 && startLawn[i].fuel != 0)
            words.push_back(at("taken", cells[i].x, cells[i].y));
    }
    // An empty tank or an untouched start gives no words, so the next opening begins with the lawn
    // as the file has it.
    if (fuel <= 0 || (words.empty() && mowerX == 0 && mowerY == 0 && fuel == kStartFuel))
        return {};
    words.push_back(at("mower", mowerX, mowerY));
    words.push_back("fuel " + std::to_string(fuel));
    return words;
}

void CLownMowerBoard::MowAgain(const std::vector<std::string>& words)
{
    for (const std::string& line : words)
    {
        std::istringstream in(line);
        std::string kind;
        int a = 0, b = 0;
        if (!(in >> kind >> a))
            continue;
        if (kind == "fuel")
        {
            // Fuel is taken only when positive and alone on its line. Anything else keeps the
            // current amount, so words cannot bring the board back with an empty tank.
            if ((in >> std::ws).eof() && a > 0)
                fuel = a;
            continue;
        }
        // The other kinds need two coordinates, nothing after them and a free cell. "mown 3" or a
        // locked cell is skipped, and reading goes on with the next line.
        MowerCell* cell = (in >> b) && (in >> std::ws).eof() ? FindCell(a, b) : nullptr;
        if (!cell || !cell->free)
            continue;
        if (kind == "mown")
            cell->mown = true;
        else if (kind == "taken")
            cell->fuel = 0;
        else if (kind == "mower")
        {
            mowerX = a;
            mowerY = b;
        }
    }
}

Rect CLownMowerBoard::ButtonPlace(int id, int mowerX, int mowerY, int w, int h)
{
    // Each button touches the outside of one edge of the mower's cell and is centred on it. If
    // cells were 80 pixels, a mower at (2, 1) would have its centre at (200, 120), and a 40 by 30
    // up button would go to (180, 50), its bottom on the cell's top edge at 80.
    const int c = kCellSize;
    const int cx = c * mowerX + c / 2;
    const int cy = c * mowerY + c / 2;
    switch (id)
    {
    case kUpButton:
        return {cx - w / 2, cy - c / 2 - h, w, h};
    case kDownButton:
        return {cx - w / 2, cy + c / 2, w, h};
    case kRightButton:
        return {cx + c / 2, cy - h / 2, w, h};
    default:
        return {cx - c / 2 - w, cy - h / 2, w, h};
    }
}

std::vector<CLownMowerBoard::Way> CLownMowerBoard::Ways()
{
    std::vector<Way> ways;
    for (const DirectionButtonSpec& spec : kDirections)
        ways.push_back({spec.id, spec.dx, spec.dy, MowerPicture(spec.picture)});
    return ways;
}

std::string CLownMowerBoard::CanisterPicture(int count)
{
    // A count of 4 gives "kanistra_4", while 3, which is not in the list, falls back to
    // "kanistra".
    const bool known = std::find(std::begin(kCanisterCounts), std::end(kCanisterCounts), count) !=
                       std::end(kCanisterCounts);
    return MowerPicture(known ? "kanistra_" + std::to_string(count) : "kanistra");
}

void CLownMowerBoard::PlaceButtons()
{
    for (size_t i = 0; i < std::size(kDirections); ++i)
    {
        ButtonWidget& button = *directionButtons[i];
        const DirectionButtonSpec& spec = kDirections[i];
        const Rect place = ButtonPlace(spec.id, mowerX, mowerY, button.width, button.height);
        button.Resize(place.x, place.y, place.width, place.height);
        // Only ways into free cells are offered, mown ones included. StepOneCell enters its first
        // cell without testing it, so showing a button towards a locked cell or the edge would let
        // the mower drive there.
        button.SetVisible(IsFreeCell(mowerX + spec.dx, mowerY + spec.dy));
    }
}

void CLownMowerBoard::HideButtons()
{
    for (const auto& button : directionButtons)
        button->SetVisible(false);
}

void CLownMowerBoard::Skip()
{
    solved = true;
    frame.completionTimer = kSkipTime;
}

bool CLownMowerBoard::OwnButtonReleased(int id)
{
    // True tells the caller that the id was one of the four direction buttons and has been dealt
    // with.
    for (const DirectionButtonSpec& spec : kDirections)
        if (spec.id == id)
        {
            StartDriving(spec.direction);
            return true;
        }
    return false;
}

void CLownMowerBoard::StartDriving(const std::string& newDirection)
{
    moveTimer = 0;
    direction = newDirection;
    // With the buttons hidden, no new direction can be chosen until a stop shows them again.
    HideButtons();
    // StepOneCell mows only the cells it enters, so the cell the mower starts from has to be
    // marked here. Otherwise the first cell would stay unmown unless the mower came back to it.
    if (MowerCell* cell = FindCell(mowerX, mowerY))
        cell->mown = true;
}

void CLownMowerBoard::Update()
{
    CBaseBoard::Update();
    MarkDirty();
    if (finished || IsReplaced() || !Host().HasFocus())
        return;
    Host().SetCachedSoundVolume(MowerSound("lawn_mover_stay"), idleVolume);
    Host().SetCachedSoundVolume(MowerSound("lawn_mover_use"), runningVolume);
    // The rules timer runs even while a message is open.
    frame.StepRules(*this);
    CrossFadeMotor();
    if (IsPaused())
        return;
    frame.StepSkipWait();
    // The mown check comes before the fuel check, so mowing the last free cell with the last unit
    // of fuel still solves the board. Restart is reached only when the tank is empty and free
    // cells remain.
    if (solved)
        StepWinSequence();
    else if (EveryFreeCellMown())
    {
        Host().Sounds().PlaySound(MowerSound("lawn_mover_stop"), false);
        solved = true;
    }
    else if (fuel > 0)
        Drive();
    else
        Restart();
}

void CLownMowerBoard::MouseDown(int32_t x, int32_t y, int clickCount)
{
    if (clickCount == 1 || clickCount == 2)
        ShowMiss(x, y);
}

void CLownMowerBoard::CrossFadeMotor()
{
    // Both volumes fall by default, which fades the motor out when the tank is empty or the lawn
    // is done. Otherwise one rises while the other falls, depending on whether a direction is set.
    float idle = -kVolumeStep, running = -kVolumeStep;
    if (fuel > 0 && !solved)
    {
        idle = direction.empty() ? kVolumeStep : -kVolumeStep;
        running = -idle;
    }
    idleVolume = Clamp01(idleVolume + idle);
    runningVolume = Clamp01(runningVolume + running);
}

bool CLownMowerBoard::EveryFreeCellMown() const
{
    // Locked cells are passed over, as the mower cannot enter them.
    return std::all_of(cells.begin(), cells.end(),
                       [](const MowerCell& cell) { return !cell.free || cell.mown; });
}

void CLownMowerBoard::Drive()
{
    const DirectionButtonSpec* spec = DirectionNamed(direction);
    if (!spec)
        return;
    // Set only while driving, so a stopped mower keeps facing the way it last went.
    angle = spec->angle;
    moveTimer += MiniGameFrame::kStep;
    if (moveTimer > kStepTime)
        StepOneCell();
}

// Moves the mower into the next cell and decides whether it goes on. Direction must name a known
// way, as the lookup is used without a null test, and the cell ahead must be free. PlaceButtons
// ensures that for the first step and the look-ahead below for later ones.
void CLownMowerBoard::StepOneCell()
{
    // The reference is to the constant table, not to the direction string, so it stays usable
    // after direction is cleared below.
    const DirectionButtonSpec& spec = *DirectionNamed(direction);
    --fuel;
    moveTimer = 0;
    mowerX += spec.dx;
    mowerY += spec.dy;
    // Looks one cell beyond the one just entered and stops the mower before a locked cell or the
    // edge.
    if (!IsFreeCell(mowerX + spec.dx, mowerY + spec.dy))
        direction.clear();
    SoundPlayer& sounds = Host().Sounds();
    if (MowerCell* cell = FindCell(mowerX, mowerY))
    {
        cell->mown = true;
        if (cell->fuel != 0)
        {
            // The canister is added before the test for an empty tank: arriving with the last unit
            // brings fuel to 0, a canister of 4 lifts it to 4, and the game goes on. Clearing the
            // cell's fuel removes the picture and prevents a second pick-up.
            fuel += cell->fuel;
            cell->fuel = 0;
            direction.clear();
            sounds.PlaySound(MowerSound("canister_find"), false);
        }
    }
    if (fuel <= 0)
    {
        sounds.PlaySound(MowerSound("lawn_mover_stop"), false);
        // The buttons stay hidden because the last test in this method needs fuel. Update calls
        // Restart once it is no longer paused.
        HideButtons();
        direction.clear();
        ShowMessage(Host().GetText(kOutOfFuelText), nullptr);
    }
    // A side way across the way the mower came stops it.
    const bool across = spec.dx != 0;
    // Going left or right, the cells above and below are tested; going up or down, those to the
    // sides. Mown cells are free too, so the mower also stops at crossings it has already passed.
    if (across ? IsFreeCell(mowerX, mowerY + 1) || IsFreeCell(mowerX, mowerY - 1)
               : IsFreeCell(mowerX + 1, mowerY) || IsFreeCell(mowerX - 1, mowerY))
        direction.clear();
    if (direction.empty() && fuel > 0)
        PlaceButtons();
}

void CLownMowerBoard::Restart()
{
    // Reading the lawn again brings back the canisters and clears the mown marks. PlaceButtons
    // comes last because it uses the new cells and the mower's reset position.
    BuildLawn();
    mowerX = 0;
    mowerY = 0;
    fuel = kStartFuel;
    direction.clear();
    PlaceButtons();
}

void CLownMowerBoard::StepWinSequence()
{
    if (frame.StepWin(*this, kFinishTime, kDoneTextTime, kDoneText))
        RunStoryActions();
}

void CLownMowerBoard::RunStoryActions()
{
    // Set first so that the guard in Update stops further steps and the story actions are not
    // started again from there.
    finished = true;
    MiniGameWins::Apply(GetLevelPath(), Host().Story());
    Finish();
}

FloatPoint CLownMowerBoard::MoveOffset() const
{
    const DirectionButtonSpec* spec = DirectionNamed(direction);
    if (!spec)
        return {0, 0};
    // Distance into the next cell grows with the timer: half of kStepTime gives half a cell. When
    // the step completes, the timer drops to 0 as the cell advances, so the drawn mower does not
    // jump.
    const float d = moveTimer * kCellSize / kStepTime;
    return {d * static_cast<float>(spec->dx), d * static_cast<float>(spec->dy)};
}

void CLownMowerBoard::DrawQueueHook(Graphics& graphics, int renderQueue)
{
    if (renderQueue != 1)
        return;
    Image* grass = Host().GetImage(kMownGrassPicture, true);
    // Mown grass goes down first, then the canisters, then the mower, so each lies over the one
    // before.
    for (const MowerCell& cell : cells)
        if (cell.free && cell.mown && grass)
            graphics.DrawImageAt(grass, kCellSize * cell.x, kCellSize * cell.y);
    for (const MowerCell& cell : cells)
        if (cell.fuel != 0)
            // Through the image cache on each draw (a cache lookup): a picture kept for the
            // run would outlive a cache that is made again.
            if (Image* canister = Host().GetImage(CanisterPicture(cell.fuel), true))
                graphics.DrawImageAt(canister, kCellSize * cell.x, kCellSize * cell.y);
    DrawMower(graphics);
    frame.DrawSkipPlate(graphics);
}

void CLownMowerBoard::DrawMower(Graphics& graphics)
{
    Image* mower = Host().GetImage(kMowerPicture, true);
    if (!mower)
        return;
    const FloatPoint offset = MoveOffset();
    LazyTransform transform;
    transform.RotateDegrees(angle);
    graphics.DrawImageTransformed(
        mower, transform, static_cast<float>(kCellSize * mowerX + kCellSize / 2) + offset.x,
        static_cast<float>(kCellSize * mowerY + kCellSize / 2) + offset.y);
}

void CLownMowerBoard::DrawOverlay(Graphics& graphics)
{
    frame.DrawSkipProgress(graphics);
    DrawFuelLabel(graphics);
    CBaseBoard::DrawOverlay(graphics);
}

void CLownMowerBoard::DrawFuelLabel(Graphics& graphics)
{
    ImageFont* font = Host().SimpleFont();
    if (!font)
        return;
    const std::wstring text = FormatTextWithInt(Host().GetText(kFuelText), fuel);
    // The 20 added pixels leave a margin of 10 on either side, as the text starts 10 to the right
    // of the label's edge.
    DrawHudTextBack(graphics, static_cast<float>(kFuelLabelX), static_cast<float>(kFuelLabelY),
                    static_cast<float>(font->MeasureText(text) + 20));
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.DrawText(text, kFuelLabelX + 10, kFuelLabelY + 20);
}

std::vector<std::string> CLownMowerBoard::PicturePaths()
{
    std::vector<std::string> paths;
    // The suffixes must match the three pictures MakeDirectionButtons loads for each button.
    for (const DirectionButtonSpec& spec : kDirections)
        for (const char* state : {"", "_selected", "_clicked"})
            paths.push_back(MowerPicture(std::string(spec.picture) + state));
    for (int count : kCanisterCounts)
        paths.push_back(CanisterPicture(count));
    // Zero is not among the listed counts, so this adds the plain canister used for counts without
    // a picture of their own.
    paths.push_back(CanisterPicture(0));
    paths.push_back(kMownGrassPicture);
    paths.push_back(kMowerPicture);
    return paths;
}

std::vector<std::string> CLownMowerBoard::SoundPaths()
{
    std::vector<std::string> paths;
    for (const char* name :
         {"lawn_mover_stay", "lawn_mover_use", "lawn_mover_stop", "canister_find"})
        paths.push_back(MowerSound(name));
    return paths;
}

} // namespace Vorn
