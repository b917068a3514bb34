/*
 * Runs a shooting gallery in which glasses slide along three shelves and the player fires a small
 * clip at them. Once the rules have been read, Update carries out a requested restart, spawns and
 * moves glasses, then checks for a win or too many misses. Mouse presses change the shared
 * counters and the glass list, and Update acts on those counters at its next step. Skipping sets
 * hitsNeeded to zero, so it ends through the same countdown as a real win.
 */
#include "game/boards/minigames/CShootingBoard.h"

#include "framework/core/RandomGenerator.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/BoardHost.h"
#include "game/services/AnimatedCursors.h"
#include "game/services/GameGlobals.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundPlayer.h"
#include "game/story/StoryServices.h"

#include <string>

namespace Vorn
{

namespace
{

constexpr MiniGameLayout kShootingLayout{CShootingBoard::kRulesText,
                                         CShootingBoard::kSkipButton,
                                         917,
                                         25,
                                         CShootingBoard::kHintButton,
                                         911,
                                         80};
constexpr int kReloadX = 830;
constexpr int kReloadY = 680;
constexpr int kRightClick = -1;

using Shelf = CShootingBoard::Shelf;
// The sign of x decides the direction: glasses starting at -100 travel right, those at 1120 travel
// left. Draw loops over the queues from the high shelf (0) to the low one (2), so the middle
// shelf's number must lie between the two.
constexpr Shelf kLowShelf{-100, 505, 2};
constexpr Shelf kMiddleShelf{1120, 465, 1};
constexpr Shelf kHighShelf{-100, 415, 0};

std::string ShootingPicture(const char* name)
{
    return std::string(CShootingBoard::kImageFolder) + name;
}

} // namespace

std::vector<std::string> CShootingBoard::PicturePaths()
{
    std::vector<std::string> paths;
    for (const char* name : {"form", "full_point", "empty_point", "cartridge", "cartridge_over",
                             "cartridge_clicked", "glass_empty", "glass_full"})
        paths.push_back(ShootingPicture(name));
    return paths;
}

std::vector<std::string> CShootingBoard::SoundPaths()
{
    std::vector<std::string> paths;
    for (const char* name : {"no_shot", "shot_out", "shot_right", "shot_wrong", "reload"})
        paths.push_back(std::string(kSoundFolder) + name);
    return paths;
}

CShootingBoard::Shelf CShootingBoard::ShelfFor(int value)
{
    // Of the values 0..9, 0 to 2 give the low shelf, 3 to 5 the middle one and 6 to 9 the high
    // one, so the high shelf is slightly likelier (4 in 10).
    if (value <= 2)
        return kLowShelf;
    return value > 5 ? kHighShelf : kMiddleShelf;
}

CShootingBoard::CShootingBoard(const std::string& levelPath,
                               const std::vector<std::string>& playingSounds)
    : CMiniGameBoard(levelPath, playingSounds, kShootingLayout)
{
    ReadBackgroundAndNextLevel();
    ApplyProfileState();
    nextGap = kMinimumGap + RandomFloat(maximumGap - kMinimumGap);
    BoardHost& host = Host();
    scorePlate = host.GetImage(ShootingPicture("form"), true);
    loadedCartridge = host.GetImage(ShootingPicture("full_point"), true);
    spentCartridge = host.GetImage(ShootingPicture("empty_point"), true);
    host.Story().AddNote("", kNote);
}

CShootingBoard::~CShootingBoard() = default;

void CShootingBoard::AddedToManager(WidgetManager* manager)
{
    CMiniGameBoard::AddedToManager(manager);
    reloadButton = MiniGameFrame::MakeButton(kReloadButton, this, kReloadX, kReloadY,
                                             ShootingPicture("cartridge"));
    manager->AddWidget(reloadButton.get());
}

void CShootingBoard::RemovedFromManager(WidgetManager* manager)
{
    CMiniGameBoard::RemovedFromManager(manager);
    // The board keeps owning the button; the manager must let go of the pointer before
    // AddedToManager replaces the button or the board is destroyed.
    if (reloadButton)
        manager->RemoveWidget(reloadButton.get());
}

void CShootingBoard::PlaySound(const char* name)
{
    Host().Sounds().PlaySound(std::string(kSoundFolder) + name, false);
}

void CShootingBoard::Update()
{
    if (!StepBoardAndFrame(finished) || !MatchStarted())
        return;
    // Restart runs at the first step that passes the check above and before the misses test below:
    // it zeroes misses, so the restart message is not shown again.
    if (restartRequested)
        Restart();
    Host().SetCursorIfCustom(AnimatedCursors::kAim);
    StepSpawning();
    MoveGlasses();
    if (hitsNeeded <= 0)
    {
        if (frame.StepWin(*this, kFinishTime, kDoneTextTime, kDoneText))
        {
            FinishOnce();
            return;
        }
    }
    if (misses > kMissesAllowed)
    {
        ShowMessage(Host().GetText(kRestartText), nullptr);
        restartRequested = true;
    }
}

void CShootingBoard::StepSpawning()
{
    spawnTimer += MiniGameFrame::kStep;
    if (spawnTimer <= nextGap)
        return;
    SpawnGlass();
    spawnTimer = 0;
    // The next wait lies between 0.7 and the current maximum. SpawnGlass has just shrunk that
    // maximum, so this line must follow it for the new glass to count.
    nextGap = kMinimumGap + RandomFloat(maximumGap - kMinimumGap);
}

void CShootingBoard::SpawnGlass()
{
    auto glass = std::make_unique<FlyingGlass>();
    glass->empty = RandomFloat(10) > 5;
    glass->object = std::make_unique<CDrawableObject>(
        ShootingPicture(glass->empty ? "glass_empty" : "glass_full"));
    const Shelf shelf = ShelfFor(RandomInt(10));
    glass->object->SetPosition(shelf.x, shelf.y);
    glass->object->SetRenderQueue(shelf.queue);
    glass->speedX = shelf.x < 0 ? glassSpeed : -glassSpeed;
    glasses.push_back(std::move(glass));
    // Each glass shortens the longest possible wait by 0.15, from 5.0 to 4.85 after the first;
    // after 29 glasses it rests at the floor of 0.7. The speed gain of 0.01 is for the next glass,
    // as this one has already taken its speed.
    maximumGap = std::max(maximumGap - kGapShrink, minimumGap);
    glassSpeed += kSpeedGain;
}

void CShootingBoard::MoveGlasses()
{
    // The predicate both moves a glass and tells whether it has left; erase_if calls it once per
    // glass, so each advances one step. The test is against the far edge, so a glass entering at
    // -100 is not dropped on its way in.
    std::erase_if(glasses,
                  [](const std::unique_ptr<FlyingGlass>& glass)
                  {
                      CDrawableObject& object = *glass->object;
                      object.MoveBy(glass->speedX, glass->speedY);
                      const float x = object.GetPosition().x;
                      const auto half = static_cast<float>(object.GetFrameWidth() / 2);
                      return glass->speedX > 0 ? x > static_cast<float>(gScreenWidth) + half
                                               : x < -half;
                  });
}

bool CShootingBoard::MatchStarted() const
{
    // The rules come first: nothing flies and nothing is fired before they have been read.
    return frame.RulesShown() && !IsPaused();
}

void CShootingBoard::MouseDown(int32_t x, int32_t y, int clickCount)
{
    if (hitsNeeded <= 0)
        return;
    if (!MatchStarted())
    {
        ShowMiss(x, y);
        return;
    }
    if (clickCount == kRightClick)
        ButtonReleased(kReloadButton);
    else
        Shoot(x, y);
}

void CShootingBoard::Shoot(int x, int y)
{
    if (cartridges <= 0)
    {
        PlaySound("no_shot");
        ShowMiss(x, y);
        return;
    }
    // The cartridge is spent before the hit test, so a shot into the air costs one too, though it
    // does not count towards misses. Fifteen hits need at least three clips: 6 + 6 + 3.
    --cartridges;
    const auto hit = GlassAt(x, y);
    if (hit == glasses.end())
    {
        PlaySound("shot_out");
        ShowMiss(x, y);
        return;
    }
    if ((*hit)->empty)
    {
        --hitsNeeded;
        PlaySound("shot_right");
    }
    else
    {
        PlaySound("shot_wrong");
        ShowMiss(x, y);
        if (++misses == 1)
            ShowMessage(Host().GetText(kFirstMissText), nullptr);
    }
    // hit is an iterator into glasses, so nothing between GlassAt and this line may add or remove
    // a glass.
    glasses.erase(hit);
}

std::vector<std::unique_ptr<FlyingGlass>>::iterator CShootingBoard::GlassAt(int x, int y)
{
    auto best = glasses.end();
    for (auto it = glasses.begin(); it != glasses.end(); ++it)
    {
        const CDrawableObject& object = *(*it)->object;
        if (!object.HitTest(static_cast<float>(x), static_cast<float>(y)))
            continue;
        // y grows downwards, so the larger y is the lower shelf, which Draw paints in front. The
        // strict comparison keeps the earlier glass when two share a shelf.
        if (best == glasses.end() || object.GetPosition().y > (*best)->object->GetPosition().y)
            best = it;
    }
    return best;
}

void CShootingBoard::Reload()
{
    // A full clip takes nothing.
    if (cartridges >= kClipSize)
    {
        ShowMiss(Host().MouseX(), Host().MouseY());
        return;
    }
    cartridges = kClipSize;
    PlaySound("reload");
}

void CShootingBoard::Restart()
{
    ScreenFader::Instance().Restart();
    minimumGap = kMinimumGap;
    maximumGap = kStartMaximumGap;
    glassSpeed = kStartSpeed;
    misses = 0;
    hitsNeeded = kHitsToWin;
    cartridges = kClipSize;
    restartRequested = false;
    glasses.clear();
}

bool CShootingBoard::OwnButtonReleased(int id)
{
    if (id != kReloadButton)
        return false;
    Reload();
    return true;
}

void CShootingBoard::Skip()
{
    hitsNeeded = 0;
}

void CShootingBoard::DeveloperWin()
{
    hitsNeeded = 0;
}

void CShootingBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    for (int queue = kHighShelf.queue; queue <= kLowShelf.queue; ++queue)
        for (const auto& glass : glasses)
            glass->object->Draw(graphics, queue);
    DrawScore(graphics);
    frame.DrawSkipPlate(graphics);
}

void CShootingBoard::DrawScore(Graphics& graphics)
{
    if (scorePlate)
        graphics.DrawImageAt(scorePlate, kScoreCentre - scorePlate->Width() / 2,
                             kScoreCentre - scorePlate->Height() / 2);
    ImageFont* font = Host().BalanceFont();
    if (!font)
        return;
    const std::wstring count = std::to_wstring(hitsNeeded);
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.DrawText(count, kScoreCentre - font->MeasureText(count) / 2, kScoreTextY);
}

void CShootingBoard::DrawOverlay(Graphics& graphics)
{
    constexpr int kSlotX = 850, kSlotStep = 25, kSlotY = 690;
    // Loaded slots come first from the left: with 4 cartridges the slots at x 850 to 925 show
    // loaded ones and those at 950 and 975 spent ones.
    for (int i = 0; i < kClipSize; ++i)
        if (Image* slot = i < cartridges ? loadedCartridge : spentCartridge)
            graphics.DrawImageAt(slot, kSlotX + kSlotStep * i, kSlotY);
    frame.DrawSkipProgress(graphics);
    CBaseBoard::DrawOverlay(graphics);
}

void CShootingBoard::FinishOnce()
{
    // The flag goes up before Finish, so WinPending already answers false while the board is
    // closing.
    finished = true;
    Finish();
}

} // namespace Vorn
