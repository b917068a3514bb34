/*
 * Plays a matching game in which stones are carried from a heap onto outlines dealt in groups into
 * a bottom panel. Outline names wait in pool, move to panel when dealt and leave it through
 * TakeOffPanel, which deals the next group or marks the board solved. Matched stones are recorded
 * in sorted, so that they can be sorted again on a later visit. A press picks a stone up or puts
 * it down, and a release after a long enough move also puts it down. Once solved, Update counts
 * down to the story changes and closes the board.
 */
#include "game/boards/minigames/CSortOfGoafBoard.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/dialogs/NotepadButton.h"
#include "game/services/GameGlobals.h"
#include "game/services/SoundPlayer.h"
#include "game/story/MiniGameWins.h"
#include "game/story/PlacedObjectRecord.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Vorn
{

namespace
{

constexpr MiniGameLayout kGoafLayout{CSortOfGoafBoard::kRulesText,
                                     CSortOfGoafBoard::kSkipButton,
                                     917,
                                     25,
                                     CSortOfGoafBoard::kHintButton,
                                     911,
                                     80};
constexpr int kMenuX = 111;
constexpr int kMenuY = 662;
constexpr int kStonesLayer = 254;
constexpr std::string_view kGoafContourSuffix = "_contour";
constexpr const char* kMenuPicture = "images/interface/hud/button_menu";
constexpr const char* kBookCorner = "images/interface/hud/book_button";
constexpr const char* kListPanel = "images/interface/hud/central_panel_2";
constexpr const char* kHelpCorner = "images/interface/hud/help_button";

std::string ContourName(int stone)
{
    return "stone_" + std::to_string(stone) + std::string(kGoafContourSuffix);
}

std::string StoneOf(const std::string& contour)
{
    // The name must end in the suffix, since that many characters are cut off unchecked:
    // "stone_12_contour" becomes "stone_12".
    return contour.substr(0, contour.size() - kGoafContourSuffix.size());
}

void Play(const char* sound)
{
    BoardHost::Current().Sounds().PlaySound(sound, false);
}

int HeightOf(const Image* image)
{
    return image ? image->Height() : 0;
}

} // namespace

CSortOfGoafBoard::CSortOfGoafBoard(const std::string& levelPath,
                                   const std::vector<std::string>& playingSounds)
    : CMiniGameBoard(levelPath, playingSounds, kGoafLayout)
{
    ReadBackgroundAndNextLevel();
    ApplyProfileState();
    for (int i = 1; i <= kStoneCount; ++i)
        pool.push_back(ContourName(i));
    // Deal has to come first because SortAgain looks for remembered stones among the dealt
    // outlines.
    Deal();
    SortAgain(TakeRememberedPlaced());
}

CSortOfGoafBoard::~CSortOfGoafBoard() = default;

std::vector<std::string> CSortOfGoafBoard::PicturePaths()
{
    std::vector<std::string> paths = {kBookCorner, kListPanel, kHelpCorner, kMenuPicture};
    for (const char* state : {"_over", "_clicked"})
        paths.push_back(std::string(kMenuPicture) + state);
    for (int i = 1; i <= kStoneCount; ++i)
        paths.push_back(kContourFolder + ContourName(i));
    return paths;
}

std::vector<std::string> CSortOfGoafBoard::SoundPaths()
{
    return {kGameClick, kStoneRight};
}

bool CSortOfGoafBoard::IsStone(const CDrawableObject& object)
{
    const std::string& name = object.GetName();
    // Outline names contain "stone_" too, so "stone_3" passes and "stone_3_contour" does not.
    return name.find("stone_") != std::string::npos && name.find("contour") == std::string::npos;
}

void CSortOfGoafBoard::SortAgain(const std::vector<std::string>& stones)
{
    const auto remembered = [&](const std::string& contour)
    { return std::find(stones.begin(), stones.end(), StoneOf(contour)) != stones.end(); };
    // The search starts over after each match, because TakeOffPanel changes panel and may deal a
    // new group. With stones 1 to 4 and 6 remembered, the first four empty the panel, the next
    // four are dealt, 6 goes, and outlines 5, 7 and 8 remain.
    for (auto found = std::find_if(panel.begin(), panel.end(), remembered);
         found != panel.end() && !solved;
         found = std::find_if(panel.begin(), panel.end(), remembered))
    {
        const std::string contour = *found;
        for (const std::string& name : {StoneOf(contour), contour})
            if (CDrawableObject* object = FindObject(name))
                object->Hide();
        sorted.push_back(StoneOf(contour));
        TakeOffPanel(contour);
    }
}

void CSortOfGoafBoard::TakeOffPanel(const std::string& contour)
{
    // The outline must be on the panel, as erasing at end() is undefined. Deal is tried once the
    // panel is empty; it fails when the pool has run out too, which is after the twelfth stone.
    panel.erase(std::find(panel.begin(), panel.end(), contour));
    if (panel.empty() && !Deal())
        solved = true;
}

bool CSortOfGoafBoard::Deal()
{
    if (pool.empty())
        return false;
    // x takes the values 237, 420, 603 and 786, so a deal places up to four outlines and twelve
    // stones make three deals. Names leave the pool from the front, in number order.
    for (float x = kFirstContourX; x <= kLastContourX && !pool.empty(); x += kContourPitch)
    {
        const std::string name = pool.front();
        pool.erase(pool.begin());
        panel.push_back(name);
        auto* contour = new CDrawableObject(kContourFolder + name);
        AddObject(contour);
        // Draw paints the outlines itself through DrawNow, after the panel picture, which would
        // otherwise cover them.
        contour->SetOwnerDrawn(true);
        contour->SetPosition(x, kContourY);
        contour->FadeIn();
    }
    return true;
}

void CSortOfGoafBoard::AddedToManager(WidgetManager* manager)
{
    CMiniGameBoard::AddedToManager(manager);
    menuButton = MiniGameFrame::MakeButton(kMenuButton, this, kMenuX, kMenuY, kMenuPicture);
    manager->AddWidget(menuButton.get());
}

void CSortOfGoafBoard::RemovedFromManager(WidgetManager* manager)
{
    CMiniGameBoard::RemovedFromManager(manager);
    if (menuButton)
        manager->RemoveWidget(menuButton.get());
}

void CSortOfGoafBoard::Update()
{
    if (!StepBoardAndFrame(finished))
        return;
    if (NotepadButton* notepad = Host().Notepad())
        notepad->Update();
    MoveHeldToMouse();
    if (!solved)
        return;
    if (frame.StepWin(*this, kFinishTime, kDoneTextTime, kDoneText))
        RunStoryActions();
}

void CSortOfGoafBoard::RunStoryActions()
{
    finished = true;
    StoryServices& story = Host().Story();
    story.DeleteLevelObject(PlacedObjectRecord{kBlockedWayLevel, "stones", 0, 0, kStonesLayer});
    MiniGameWins::Apply(GetLevelPath(), story);
    Finish();
}

void CSortOfGoafBoard::MouseDown(int32_t x, int32_t y, int clickCount)
{
    // The notepad takes its own clicks.
    if (NotepadButton* notepad = Host().Notepad(); notepad && notepad->Press(x, y, clickCount))
        return;
    // Cleared before the click is handled, because PickUp sets it again if this press takes a
    // stone. A press that puts a stone down leaves it false, so its release does nothing.
    pressHolds = false;
    CarryClick(static_cast<float>(x), static_cast<float>(y), clickCount);
}

void CSortOfGoafBoard::MouseUp(int32_t x, int32_t y, int buttonNum, int /*clickCount*/)
{
    // A press at (100, 100) released at (106, 108) has moved 10, more than 8, and counts as a
    // drag; released at (104, 104), about 5.7 away, the stone stays held for the next click.
    const bool dragged = buttonNum == 0 && pressHolds && held &&
                         std::hypot(static_cast<float>(x) - pressPoint.x,
                                    static_cast<float>(y) - pressPoint.y) > kDragDistance;
    pressHolds = false;
    if (!dragged)
        return;
    // The stone is moved to the release point first, since PutDown tests the overlap at the
    // stone's current position.
    MoveHeldTo(static_cast<float>(x), static_cast<float>(y));
    PutDown(static_cast<float>(x), static_cast<float>(y));
}

void CSortOfGoafBoard::PickUp(float x, float y)
{
    Play(kGameClick);
    CDrawableObject* object = FindTopObjectAt(x, y);
    if (object && IsStone(*object))
    {
        Grab(*object, x, y);
        pressHolds = true;
        pressPoint = {x, y};
    }
    else
        ShowMiss(static_cast<int>(x), static_cast<int>(y));
}

CDrawableObject* CSortOfGoafBoard::MatchingContour() const
{
    for (const std::string& name : panel)
    {
        CDrawableObject* contour = FindObject(name);
        // Touching its own outline is enough, even if the stone also overlaps a neighbour's. held
        // must not be null here.
        if (contour && held->Overlaps(*contour) && StoneOf(name) == held->GetName())
            return contour;
    }
    return nullptr;
}

int CSortOfGoafBoard::RefusalText() const
{
    const std::string own = held->GetName() + std::string(kGoafContourSuffix);
    // This reason goes before the others: during the first deal stone_9 gets kNotDealtText even
    // when it lies on the outline of stone_2. Past this check an overlap means another stone's
    // outline, because PutDown has already found no match.
    if (std::find(panel.begin(), panel.end(), own) == panel.end())
        return kNotDealtText;
    const auto onOutline = [&](const std::string& name)
    {
        const CDrawableObject* contour = FindObject(name);
        return contour && held->Overlaps(*contour);
    };
    return std::any_of(panel.begin(), panel.end(), onOutline) ? kOtherOutlineText : kOffOutlineText;
}

void CSortOfGoafBoard::PutDown(float x, float y)
{
    CDrawableObject* contour = MatchingContour();
    if (!contour)
    {
        // The reason is worked out before ReturnHeld, which moves the stone away and clears held.
        const int why = RefusalText();
        ReturnHeld();
        ShowMiss(static_cast<int>(x), static_cast<int>(y), Host().GetText(why));
        return;
    }
    held->FadeOut(kFadeRate);
    sorted.push_back(held->GetName());
    held = nullptr;
    contour->FadeOut(kFadeRate);
    // Draw walks both fading and panel, so the outline stays visible while it fades, even when
    // TakeOffPanel deals a new one to the same spot. Its object must live as long as this entry.
    fading.push_back(contour);
    TakeOffPanel(contour->GetName());
    Play(kStoneRight);
}

void CSortOfGoafBoard::ReturnHeld()
{
    held->SetPosition(heldOrigin.x, heldOrigin.y);
    held = nullptr;
    Play(kGameClick);
}

bool CSortOfGoafBoard::OwnButtonReleased(int id)
{
    if (id != kMenuButton)
        return false;
    RememberLevel();
    Host().Story().ChangeLevel(kMainMenuLevel);
    return true;
}

void CSortOfGoafBoard::Skip()
{
    // The board counts as solved although outlines may still be on the panel. The timer starts at
    // 3.5, already past the 2.0 that Update passes to StepWin.
    solved = true;
    frame.completionTimer = kSkipTime;
}

void CSortOfGoafBoard::DeveloperWin()
{
    solved = true;
    frame.completionTimer = kDeveloperTime;
}

void CSortOfGoafBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    DrawPanel(graphics);
    for (const std::string& name : panel)
        if (CDrawableObject* contour = FindObject(name))
            contour->DrawNow(graphics);
    for (CDrawableObject* contour : fading)
        contour->DrawNow(graphics);
    frame.DrawSkipPlate(graphics);
}

void CSortOfGoafBoard::DrawPanel(Graphics& graphics)
{
    BoardHost& host = Host();
    if (!bookCorner)
    {
        bookCorner = host.GetImage(kBookCorner, true);
        listPanel = host.GetImage(kListPanel, true);
        helpCorner = host.GetImage(kHelpCorner, true);
    }
    const int bookWidth = bookCorner ? bookCorner->Width() : 0;
    if (bookCorner)
        graphics.DrawImageAt(bookCorner, 0, gScreenHeight - HeightOf(bookCorner));
    // The list panel begins where the book corner ends, or at 0 without one, and it alone follows
    // gHudSlideOffset; the corners stay on the bottom edge.
    if (listPanel)
        graphics.DrawImageAt(listPanel, bookWidth,
                             gScreenHeight - HeightOf(listPanel) +
                                 static_cast<int>(gHudSlideOffset));
    if (helpCorner)
        graphics.DrawImageAt(helpCorner, gScreenWidth - helpCorner->Width(),
                             gScreenHeight - HeightOf(helpCorner));
}

void CSortOfGoafBoard::DrawOverlay(Graphics& graphics)
{
    if (NotepadButton* notepad = Host().Notepad())
        notepad->Draw(graphics);
    frame.DrawSkipProgress(graphics);
    if (held)
        held->DrawNow(graphics);
    CBaseBoard::DrawOverlay(graphics);
}

} // namespace Vorn
