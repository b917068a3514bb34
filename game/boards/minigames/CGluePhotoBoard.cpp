/*
 * Lets the player tape a torn photo by dragging along each tear from one end to the other.
 * TryStartStroke picks the tear and its direction; drags, releases and Update then feed mouse
 * positions to StepStroke, which tapes the tear at the far end or breaks the stroke off when the
 * mouse leaves it. The start end, target end and current tear have meaning only while stroking is
 * set. When no tear is left open, Update runs the win timer and RunStoryActions swaps the torn
 * photo for the taped one.
 */
#include "game/boards/minigames/CGluePhotoBoard.h"

#include "framework/core/RandomGenerator.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/services/SoundPlayer.h"
#include "game/story/PlacedObjectRecord.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

namespace
{

constexpr MiniGameLayout kGluePhotoLayout{CGluePhotoBoard::kRulesText,
                                          CGluePhotoBoard::kSkipButton,
                                          917,
                                          690,
                                          CGluePhotoBoard::kHintButton,
                                          911,
                                          620};

// The object's name and the top left corners of the squares at its two ends. End a is the left one
// in all three tears, and DrawTapeSoFar tells the direction of a stroke by comparing the x of the
// ends.
struct TearPlace
{
    const char* object;
    int ax, ay;
    int bx, by;
};
constexpr TearPlace kTears[] = {
    {"way_1", 96, 468, 430, 703},
    {"way_2", 96, 297, 860, 236},
    {"way_3", 487, 700, 857, 510},
};

constexpr float kTapedPhotoX = 120;
constexpr float kTapedPhotoY = 171;
constexpr int kTapedPhotoLayer = 5;

// The stroke preview and the finished tape both take their picture from here, so the tape does not
// change its look when the stroke ends.
std::string CompletedPicture(const CDrawableObject& tear)
{
    return tear.GetImageFolder() + tear.GetName() + "_completed";
}

} // namespace

CGluePhotoBoard::CGluePhotoBoard(const std::string& levelPath,
                                 const std::vector<std::string>& playingSounds)
    : CMiniGameBoard(levelPath, playingSounds, kGluePhotoLayout)
{
    ReadBackgroundAndNextLevel();
    ApplyProfileState();
    Host().Story().DisableZone("to_photo_glue");
    // From now on the attic table only says the photo is done.
    Host().Story().EnableZone("table_shut");
    // The tears must be found first, since TapeAgain matches the remembered names against them.
    FindTears();
    TapeAgain(TakeRememberedPlaced());
}

CGluePhotoBoard::~CGluePhotoBoard() = default;

void CGluePhotoBoard::FindTears()
{
    for (const TearPlace& place : kTears)
    {
        TapeTear tear;
        tear.endA = Rect(place.ax, place.ay, kEndSize, kEndSize);
        tear.endB = Rect(place.bx, place.by, kEndSize, kEndSize);
        // A null object goes together with done being set. The code that starts strokes or covers
        // tears passes over done ones, which is what lets it use the object without a test.
        tear.object = FindObject(place.object);
        if (tear.object)
            tear.object->SetOwnerDrawn(true);
        else
            tear.done = true; // a tear the level lacks needs no tape
        tears.push_back(tear);
    }
}

// Testing done first keeps null objects from being asked for their name. Solved is worked out
// again only if something was covered.
void CGluePhotoBoard::TapeAgain(const std::vector<std::string>& names)
{
    bool covered = false;
    for (TapeTear& tear : tears)
        if (!tear.done &&
            std::find(names.begin(), names.end(), tear.object->GetName()) != names.end())
        {
            Cover(tear);
            covered = true;
        }
    if (covered)
        UpdateSolved();
}

std::vector<std::string> CGluePhotoBoard::PlacedPieces() const
{
    std::vector<std::string> names;
    // A tear can be done because the level lacks it, so the object is tested too.
    for (const TapeTear& tear : tears)
        if (tear.done && tear.object)
            names.push_back(tear.object->GetName());
    return names;
}

void CGluePhotoBoard::PlaySound(const std::string& path)
{
    Host().Sounds().PlaySound(path, false);
}

std::vector<std::string> CGluePhotoBoard::SoundPaths()
{
    std::vector<std::string> paths;
    for (const char* name : {"scotch1", "scotch2", "scotch3", "scotch_win", "scotch_out"})
        paths.push_back(std::string(kSoundFolder) + name);
    return paths;
}

std::string CGluePhotoBoard::TapeSound(int value)
{
    // For values from 0 to 99 this splits 30, 30 and 40: 29 gives the first sound, 30 and 59 the
    // second, 60 the third.
    const char* name = value < 30 ? "scotch1" : value >= 60 ? "scotch3" : "scotch2";
    return std::string(kSoundFolder) + name;
}

void CGluePhotoBoard::MouseDown(int32_t x, int32_t y, int /*clickCount*/)
{
    PlaySound("sounds/game/game_click");
    TryStartStroke(x, y);
}

// A drag without a stroke may begin one, so a player who slipped off can go back to an end and
// start over without releasing the button.
void CGluePhotoBoard::MouseDrag(int32_t x, int32_t y)
{
    // Each move of the stroke counts where it was made, however many come between two steps.
    if (stroking && MiniGameFrame::Running(*this))
        StepStroke(x, y);
    else
        TryStartStroke(x, y);
}

void CGluePhotoBoard::MouseUp(int32_t x, int32_t y)
{
    // The release ends the stroke where it was made: on the far end it tapes the tear.
    if (stroking && MiniGameFrame::Running(*this))
        StepStroke(x, y);
    stroking = false;
}

// Takes the first open tear with an end under the mouse. Either end will do, and the other becomes
// the target. A running stroke is left alone, so passing over another tear's end does not switch
// tears.
void CGluePhotoBoard::TryStartStroke(int x, int y)
{
    if (stroking)
        return;
    for (size_t i = 0; i < tears.size(); ++i)
    {
        const TapeTear& tear = tears[i];
        if (tear.done)
            continue;
        const bool fromA = tear.endA.Contains(x, y);
        if (!fromA && !tear.endB.Contains(x, y))
            continue;
        stroking = true;
        startEnd = fromA ? tear.endA : tear.endB;
        targetEnd = fromA ? tear.endB : tear.endA;
        currentTear = static_cast<int>(i);
        return;
    }
}

void CGluePhotoBoard::Update()
{
    if (!StepBoardAndFrame(finished))
        return;
    // Steps before solved is read, so a tear closed here counts in the same update.
    if (stroking)
        StepStroke(Host().MouseX(), Host().MouseY());
    if (!solved)
        return;
    if (frame.StepWin(*this, kFinishTime, kDoneTextTime, kDoneText))
        RunStoryActions();
}

void CGluePhotoBoard::StepStroke(int mx, int my)
{
    // Zero in both coordinates means that no sound place is set yet; the first step of a stroke
    // then records its own position and plays nothing.
    if (soundX == 0 && soundY == 0)
    {
        soundX = static_cast<float>(mx);
        soundY = static_cast<float>(my);
    }
    // The distance is measured from the last sound and not from the last step, so slow movement
    // adds up to a sound too.
    if (std::hypot(mx - soundX, my - soundY) > kSoundDistance)
    {
        PlaySound(TapeSound(RandomInt(100)));
        soundX = static_cast<float>(mx);
        soundY = static_cast<float>(my);
    }
    TapeTear& tear = tears[static_cast<size_t>(currentTear)];
    // The far end is tested before the check for leaving the tear, so it counts even where its
    // square reaches beyond the tear's shape.
    if (targetEnd.Contains(mx, my))
    {
        Tape(tear);
        return;
    }
    // The start square is allowed as well, or a stroke begun in a part of it outside the tear
    // would break off at once.
    if (!tear.object->HitTest(static_cast<float>(mx), static_cast<float>(my)) &&
        !startEnd.Contains(mx, my))
    {
        stroking = false;
        PlaySound(std::string(kSoundFolder) + "scotch_out");
        soundX = soundY = 0;
    }
}

// Closes a tear by hand: the stroke ends and the win sound plays. TapeAgain calls Cover directly
// and so restores tears silently.
void CGluePhotoBoard::Tape(TapeTear& tear)
{
    stroking = false;
    Cover(tear);
    UpdateSolved();
    PlaySound(std::string(kSoundFolder) + "scotch_win");
    soundX = soundY = 0;
}

// Hides the tear and adds the taped picture at the same centre and in the same render queue. It
// needs an object and must run once per tear, as a second call would add a second picture.
void CGluePhotoBoard::Cover(TapeTear& tear)
{
    tear.done = true;
    tear.object->Hide();
    auto* taped = new CDrawableObject(CompletedPicture(*tear.object));
    const FloatPoint centre = tear.object->GetPosition();
    taped->SetPosition(centre.x, centre.y);
    taped->SetRenderQueue(tear.object->GetRenderQueue());
    AddObject(taped);
}

void CGluePhotoBoard::UpdateSolved()
{
    solved = std::all_of(tears.begin(), tears.end(), [](const TapeTear& t) { return t.done; });
}

void CGluePhotoBoard::RunStoryActions()
{
    // Set before Finish, so that later updates do not run these story changes again.
    finished = true;
    StoryServices& story = Host().Story();
    story.RemoveItem("scotch_tape");
    story.DeleteLevelObject(PlacedObjectRecord{kAtticTableLevel, kTornPhoto});
    story.AddLevelObject(PlacedObjectRecord{kAtticTableLevel, kTapedPhoto, kTapedPhotoX,
                                            kTapedPhotoY, kTapedPhotoLayer});
    Finish();
}

void CGluePhotoBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    // Drawn after the level's objects, so the growing tape lies above the tear.
    if (stroking)
        DrawTapeSoFar(graphics);
    frame.DrawSkipPlate(graphics);
}

// Uncovers the finished tape picture from the start end up to the mouse; only the mouse's x
// matters. Take a tape 400 wide centred on x 500, so from 300 to 700, and the mouse at 420: a
// stroke from the left shows the first 120 columns, one from the right the last 280, drawn at 420.
void CGluePhotoBoard::DrawTapeSoFar(Graphics& graphics)
{
    const CDrawableObject& tear = *tears[static_cast<size_t>(currentTear)].object;
    Image* tape = Host().GetImage(CompletedPicture(tear), true);
    if (!tape)
        return;
    const int w = tape->Width(), h = tape->Height();
    const FloatPoint centre = tear.GetPosition();
    const float left = centre.x - static_cast<float>(w / 2);
    const float right = centre.x + static_cast<float>(w / 2);
    const int top = static_cast<int>(centre.y) - h / 2;
    const float mouseX = static_cast<float>(Host().MouseX());
    if (startEnd.x < targetEnd.x)
    {
        // Capped at the picture's width once the mouse is past its far edge; a mouse still before
        // the near edge gives zero or less and draws nothing.
        const int width = std::min(static_cast<int>(mouseX - left), w);
        if (width > 0)
            graphics.DrawImagePart(tape, static_cast<int>(left), top, Rect(0, 0, width, h));
        return;
    }
    const int width = std::min(static_cast<int>(right - mouseX), w);
    // The source part starts at w - width, which keeps the picture fixed in place while it grows
    // to the left.
    if (width > 0)
        graphics.DrawImagePart(tape, static_cast<int>(right) - width, top,
                               Rect(w - width, 0, width, h));
}

void CGluePhotoBoard::DrawOverlay(Graphics& graphics)
{
    CBaseBoard::DrawOverlay(graphics);
    frame.DrawSkipProgress(graphics);
}

void CGluePhotoBoard::Skip()
{
    // A board already solved keeps its running timer.
    if (solved)
        return;
    solved = true;
    frame.completionTimer = kSkipTime;
}

} // namespace Vorn
