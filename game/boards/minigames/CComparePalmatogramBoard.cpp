/*
 * Runs a search for the differences between two pictures set side by side. The differences
 * container holds only what is still to be found, by object name with its click area, and the
 * other methods work from it. CollectDifferences fills it, FindAgain takes out what was found
 * earlier, and MouseDown and Skip take out the rest. Once it is empty, Update shows the closing
 * texts and finishes the board.
 */
#include "game/boards/minigames/CComparePalmatogramBoard.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/services/GameGlobals.h"
#include "game/services/GameTextFormat.h"
#include "game/services/SoundPlayer.h"
#include "game/story/StoryServices.h"

namespace Vorn
{

namespace
{

constexpr MiniGameLayout kPalmatogramLayout{CComparePalmatogramBoard::kRulesText,
                                            CComparePalmatogramBoard::kSkipButton,
                                            917,
                                            690,
                                            CComparePalmatogramBoard::kHintButton,
                                            911,
                                            620};
constexpr int kCountX = 700;
constexpr int kCountY = 40;

} // namespace

CComparePalmatogramBoard::CComparePalmatogramBoard(const std::string& levelPath,
                                                   const std::vector<std::string>& playingSounds)
    : CMiniGameBoard(levelPath, playingSounds, kPalmatogramLayout)
{
    ReadBackgroundAndNextLevel();
    ApplyProfileState();
    CollectDifferences();
    // Needs the filled container, since it restores progress by erasing names from it.
    FindAgain(TakeRememberedPlaced());
    StoryServices& story = Host().Story();
    story.EnableZone("to_garage_inside");
    story.AddNote("", kNote);
}

CComparePalmatogramBoard::~CComparePalmatogramBoard() = default;

void CComparePalmatogramBoard::CollectDifferences()
{
    for (CDrawableObject* object : Objects())
    {
        if (object->GetName().find(kDifferenceMark) == std::string::npos)
            continue;
        // A difference stays hidden until it is found; its area is kept apart in differences, so
        // clicks do not depend on the object being shown.
        object->Hide();
        const FloatPoint centre = object->GetAnimatedPosition();
        const int w = object->GetFrameWidth(), h = object->GetFrameHeight();
        // The position is the middle of the object, so half the size is taken off: a centre x of
        // 100 and a width of 41 give a left edge of 80.
        differences[object->GetName()] =
            Rect(static_cast<int>(centre.x - static_cast<float>(w / 2)),
                 static_cast<int>(centre.y - static_cast<float>(h / 2)), w, h);
    }
}

void CComparePalmatogramBoard::FindAgain(const std::vector<std::string>& names)
{
    // Only a name that was really erased shows its object, so unknown or repeated names do
    // nothing. The object appears without the fade that Reveal gives.
    for (const std::string& name : names)
        if (differences.erase(name))
            if (CDrawableObject* object = FindObject(name))
                object->Show();
}

// Found pieces are not stored anywhere: they are the marked objects whose names are no longer in
// differences.
std::vector<std::string> CComparePalmatogramBoard::PlacedPieces() const
{
    std::vector<std::string> found;
    for (CDrawableObject* object : Objects())
        if (object->GetName().find(kDifferenceMark) != std::string::npos &&
            !differences.count(object->GetName()))
            found.push_back(object->GetName());
    return found;
}

void CComparePalmatogramBoard::MouseDown(int32_t x, int32_t y, int clickCount)
{
    if (clickCount != 1 && clickCount != 2)
        return;
    for (auto it = differences.begin(); it != differences.end(); ++it)
    {
        const Rect& place = it->second;
        // The second test moves the click back by kPictureGap, so the same spot in the right-hand
        // picture counts too.
        if (!place.Contains(x, y) && !place.Contains(x - kPictureGap, y))
            continue;
        if (!FindObject(it->first))
            continue;
        Reveal(it->first);
        // Erasing ends the iterator's use, so the name is passed to Reveal first and the loop is
        // left right after.
        differences.erase(it);
        Host().Sounds().PlaySound("sounds/game/xo_end_fly", false);
        return;
    }
    Host().Sounds().PlaySound("sounds/game/game_click", false);
    ShowMiss(x, y);
}

void CComparePalmatogramBoard::Reveal(const std::string& name)
{
    if (CDrawableObject* object = FindObject(name))
    {
        object->Show();
        object->FadeIn();
    }
}

void CComparePalmatogramBoard::Update()
{
    // Nothing below runs while a difference is left. Skip empties the container as well, so it
    // ends through the same texts and timer.
    if (!StepBoardAndFrame(finished) || !differences.empty())
        return;
    frame.ShowDoneTextAfter(*this, kDoneTextTime, kDoneText);
    // The timer stays past this limit on later updates; the flag keeps the message from opening
    // again.
    if (frame.completionTimer > kSecondTextTime && !secondTextShown)
    {
        secondTextShown = true;
        ShowMessage(Host().GetText(kSecondText), nullptr);
    }
    if (frame.Advance(kFinishTime))
        FinishOnce();
}

void CComparePalmatogramBoard::FinishOnce()
{
    // Later updates hand this flag to StepBoardAndFrame.
    finished = true;
    Finish();
}

void CComparePalmatogramBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    DrawCount(graphics);
    frame.DrawSkipPlate(graphics);
    if (gDeveloperMode && Host().KeyHeld(kOutlineKey))
        DrawDifferenceOutlines(graphics);
}

void CComparePalmatogramBoard::DrawCount(Graphics& graphics)
{
    ImageFont* font = Host().SimpleFont();
    if (!font)
        return;
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(0, 0, 0));
    // The number shown is what is left to find, and it falls with each hit.
    graphics.DrawText(
        FormatTextWithInt(Host().GetText(kCountText), static_cast<int>(differences.size())),
        kCountX, kCountY);
}

void CComparePalmatogramBoard::DrawDifferenceOutlines(Graphics& graphics)
{
    graphics.SetDrawColor(Color(255, 0, 0));
    for (const auto& [name, place] : differences)
    {
        graphics.OutlineRectangle(place);
        // Marks the matching area in the right-hand picture, the one MouseDown reaches by
        // subtracting kPictureGap.
        graphics.OutlineRectangle(Rect(place.x + kPictureGap, place.y, place.width, place.height));
    }
}

void CComparePalmatogramBoard::DrawOverlay(Graphics& graphics)
{
    frame.DrawSkipProgress(graphics);
    CBaseBoard::DrawOverlay(graphics);
}

void CComparePalmatogramBoard::Skip()
{
    for (const auto& [name, place] : differences)
        Reveal(name);
    // Cleared only after the loop, because erasing entries inside it would break the iteration.
    differences.clear();
}

} // namespace Vorn
