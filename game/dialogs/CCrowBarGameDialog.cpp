/*
 * Runs a timing game in a close-up of a box: a traveller moves up and down a scale, and a click
 * scores while it is inside a band. state goes from kClosed through kGame and kOpen to kTaken.
 * Update drives the timers, the traveller and the win, while MouseDown handles the crow bar, the
 * scoring clicks and taking the item found. Once points reaches pointsNeeded, the success message
 * is shown and OpenBox runs after it has gone. Changes to the road level are made only when the
 * close-up file is the letter box's.
 */
#include "game/dialogs/CCrowBarGameDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/services/ParseXmlFile.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/MiniGameWins.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vorn
{

namespace
{

constexpr const char* kImages = "images/levels/level_4_letter_box/";
constexpr const char* kSounds = "sounds/levels/level_4_letter_box/";
constexpr const char* kRoad = LevelNames::kRoadToFarm;
constexpr const char* kBoxWithPayment =
    "images/levels/level_4_road_to_farm/letter_box_opened_with_payment";
constexpr const char* kBoxWithoutPayment =
    "images/levels/level_4_road_to_farm/letter_box_opened_without_payment";
constexpr const char* kBoxClosed = "images/levels/level_4_road_to_farm/letter_box_closed";
constexpr int kPictureX = 33;
constexpr int kPictureY = 12;
constexpr float kCrowBarStep = 0.01f;
constexpr int kFinalClickPoints = 5;
constexpr float kTargetX = 28;
constexpr float kTargetY = 670;
constexpr int kPointPictures = 4; // "picture_3" .. "picture_6"

std::string CrowBarPicture(const char* name)
{
    return std::string(kImages) + name;
}

Image* Get(const std::string& path)
{
    return BoardHost::Current().GetImage(path, true);
}

// A picture that cannot be had counts as height 0.
int Height(const std::string& path)
{
    Image* image = Get(path);
    return image ? image->Height() : 0;
}

} // namespace

// Lists the pictures named in the code; the three backgrounds named by the close-up file are not
// among them.
std::vector<std::string> CCrowBarGameDialog::PicturePaths()
{
    std::vector<std::string> paths{kBoxWithPayment, kBoxWithoutPayment, kBoxClosed};
    for (const char* name :
         {"horizontal_scale", "vertical_scale", "traveler", "full_point", "empty_point"})
        paths.push_back(CrowBarPicture(name));
    for (int points = 1; points <= kPointPictures; ++points)
        paths.push_back(CrowBarPicture("picture_") + std::to_string(points + 2));
    return paths;
}

CCrowBarGameDialog::CCrowBarGameDialog(const std::string& path)
    : CInGameDialog(kCrowBarGameDialog, kCloseUpForm, true), closeUpPath(path)
{
    AddCloseButton();
    // The traveller's top edge moves from 0 to this value, so its bottom stops at the scale's end:
    // a scale of 300 and a traveller of 40 give 260.
    travelRange = static_cast<float>(Height(CrowBarPicture("vertical_scale")) -
                                     Height(CrowBarPicture("traveler")));
    ReadCloseUpFile();
    // A letter box broken earlier starts open, at its item, without the game being played again.
    if (closeUpPath == kLetterBox &&
        Host().Story().GetFlag("letter_box_broken") == StoryServices::kYes)
        state = kOpen;
}

CCrowBarGameDialog::~CCrowBarGameDialog() = default;

void CCrowBarGameDialog::ReadCloseUpFile()
{
    const std::unique_ptr<XmlNode> root = ParseXmlFile(closeUpPath);
    // Without a readable file, speed, pointsNeeded and the pictures keep the values they had.
    if (!root)
        return;
    if (const XmlAttribute* value = root->FindAttribute("traveler_speed"))
    {
        const double read = std::atof(value->value.c_str());
        // atof gives 0 for text that is not a number, so such text is refused along with negative,
        // infinite and too large values.
        if (std::isfinite(read) && read > 0 && read <= kMaxSpeed)
            speed = static_cast<float>(read);
    }
    if (const XmlAttribute* value = root->FindAttribute("need_points"))
    {
        // Cut to a whole number before the range test: 3.9 counts as 3, while 0.9 becomes 0 and is
        // refused. The cast below therefore only sees values within the range.
        const double read = std::trunc(std::atof(value->value.c_str()));
        if (read >= 1 && read <= kMaxPointsNeeded)
            pointsNeeded = static_cast<int>(read);
    }
    closedPicture = root->AttributeValue("back1");
    gamePicture = root->AttributeValue("back2");
    openPicture = root->AttributeValue("back3");
    foundItem.Read(*root, Host());
}

// ---------------------------------------------------------------------------
// Drawing

void CCrowBarGameDialog::DrawPicture(Graphics& graphics, const std::string& path)
{
    if (!path.empty())
        if (Image* picture = Get(path))
            graphics.DrawImageAt(picture, kPictureX, kPictureY);
    // The form goes on after the picture and so covers it wherever the two overlap.
    if (form)
        graphics.DrawImageAt(form, 0, 0);
}

void CCrowBarGameDialog::DrawScale(Graphics& graphics)
{
    if (Image* scale = Get(CrowBarPicture("horizontal_scale")))
        graphics.DrawImageAt(scale, 135, 445);
    if (Image* scale = Get(CrowBarPicture("vertical_scale")))
        graphics.DrawImageAt(scale, 490, 90);
    // position is measured from the top of the vertical scale, which is drawn at 90.
    if (Image* traveller = Get(CrowBarPicture("traveler")))
        graphics.DrawImageAt(traveller, 475, static_cast<int>(position) + 90);
    Image* full = Get(CrowBarPicture("full_point"));
    Image* empty = Get(CrowBarPicture("empty_point"));
    // With 5 points needed and 2 scored, full marks stand at x 155 and 205 and empty ones at 255,
    // 305 and 355.
    for (int i = 0; i < pointsNeeded; ++i)
        if (Image* point = i < points ? full : empty)
            graphics.DrawImageAt(point, 155 + 50 * i, 450);
}

// The picture passed in matters only while the game runs; the other states use the file's
// pictures. The default case is the box after its item was taken: open, with no item drawn.
void CCrowBarGameDialog::DrawState(Graphics& graphics, const std::string& picture)
{
    switch (state)
    {
    case kClosed:
        DrawPicture(graphics, closedPicture);
        break;
    case kGame:
        DrawPicture(graphics, picture);
        DrawScale(graphics);
        break;
    case kOpen:
        DrawPicture(graphics, openPicture);
        foundItem.Draw(graphics);
        break;
    default:
        DrawPicture(graphics, openPicture);
        break;
    }
}

void CCrowBarGameDialog::Compose(Graphics& graphics)
{
    if (form)
        graphics.DrawImageAt(form, 0, 0);
    // Uses the file's game picture whatever the score; DrawLive draws the same state with the
    // picture that fits the points.
    DrawState(graphics, gamePicture);
}

void CCrowBarGameDialog::DrawLive(Graphics& graphics)
{
    DrawState(graphics, GamePicture());
}

std::string CCrowBarGameDialog::GamePicture() const
{
    // One point gives "picture_3" and four give "picture_6"; no points, or more than four, fall
    // back to the file's game picture.
    if (points >= 1 && points <= kPointPictures)
        return CrowBarPicture("picture_") + std::to_string(points + 2);
    return gamePicture;
}

// ---------------------------------------------------------------------------
// The game

bool CCrowBarGameDialog::MessageShown() const
{
    return Host().FindDialog(kHelpDialog) != nullptr;
}

void CCrowBarGameDialog::Update()
{
    // Frozen while the application is inactive or a message is shown.
    if (!StepWidget() || MessageShown())
        return;
    ResetHandCursor();
    if (!StepOpenTimer())
        return;
    CBaseBoard* board = Board();
    // Counts only once StepOpenTimer lets the step through. The rules need a board to be shown on,
    // and without one rulesShown stays false.
    rulesTimer += kCrowBarStep;
    if (rulesTimer > kRulesDelay && !rulesShown && board)
    {
        board->ShowMessage(Host().GetText(kRulesText), nullptr);
        rulesShown = true;
    }
    // The closed box also turns to the game by itself when the rules message has gone, without the
    // crow bar being used. The message is asked about again because it may have been opened just
    // above.
    if (rulesShown && !MessageShown() && state == kClosed)
        state = kGame;
    if (cooldown > 0)
    {
        // The traveller stands still during the cooldown. direction is not reset: if it still
        // points up, the first step from 0 is clamped and turns it down.
        cooldown -= kCrowBarStep;
        // Back to the top once, as the cooldown runs out.
        if (cooldown <= 0)
            position = 0;
    }
    if (state == kOpen)
        ShowHandCursorOver(foundItem);
    if (state != kGame)
        return;
    if (points >= pointsNeeded)
    {
        // The win takes two passes: the first shows the message and returns, the check at the top
        // holds further steps while it is up, and the next step opens the box.
        if (!successShown)
        {
            if (board)
                board->ShowMessage(Host().GetText(kSuccessText), nullptr);
            successShown = true;
            return;
        }
        OpenBox();
    }
    else if (cooldown <= 0)
        MoveTraveller();
}

void CCrowBarGameDialog::MoveTraveller()
{
    // An overshoot is cut to the end and the direction turns: with a range of 260 and a speed of
    // 3, going down from 259 gives 260, then 257.
    position += speed * static_cast<float>(direction);
    if (position < 0)
    {
        position = 0;
        direction = 1;
    }
    else if (position > travelRange)
    {
        position = travelRange;
        direction = -1;
    }
}

void CCrowBarGameDialog::OpenBox()
{
    // The held item is put down before the crow bar is removed from the inventory below.
    if (CBaseBoard* board = Board())
        board->DropHeldItem();
    state = kOpen;
    StoryServices& story = Host().Story();
    // Harmless when the crow bar is already gone.
    if (story.HasItem(kCrowBarItem))
        story.RemoveItem(kCrowBarItem);
    // Other close-ups end here: their box opens, but no level object or win is recorded.
    if (closeUpPath != kLetterBox)
        return;
    story.AddLevelObject({kRoad, kBoxWithPayment, 174, 428, 5});
    MiniGameWins::Apply(closeUpPath, story);
}

void CCrowBarGameDialog::KeepAtEnd()
{
    // Covers a game whose points are reached while Update has not yet come to OpenBox. OpenBox
    // leaves kGame, so a second call does nothing.
    if (state == kGame && points >= pointsNeeded)
        OpenBox();
}

std::vector<std::string> CCrowBarGameDialog::KeptPoints() const
{
    if (state != kGame || points >= pointsNeeded)
        return {};
    // The score is kept as that many equal marks, three points as three copies of kKeptPoint,
    // which RestorePoints counts again.
    return std::vector<std::string>(static_cast<size_t>(points), kKeptPoint);
}

void CCrowBarGameDialog::RestorePoints(const std::vector<std::string>& kept)
{
    if (state != kClosed && state != kGame)
        return;
    // Other strings are ignored. With 5 points needed, seven marks restore 4, so at least one more
    // hit is required.
    const auto count = std::count(kept.begin(), kept.end(), kKeptPoint);
    // A won game opens the box through its done message: kept points stay below the need.
    points = std::min(static_cast<int>(count), pointsNeeded - 1);
}

void CCrowBarGameDialog::MouseDown(int32_t px, int32_t py, int clickCount)
{
    // Putting an item back on a right click comes first; after that only click counts 1 and 2 go
    // on, and the bar's buttons are asked before the box.
    if (PutBackOnRightClick(px, py, clickCount) || (clickCount != 1 && clickCount != 2))
        return;
    if (PassClickToBarButton(px, py, clickCount))
        return;
    CBaseBoard* board = Board();
    switch (state)
    {
    case kClosed:
        if (IsInsideForm(px, py))
            ClickClosedBox(px, py);
        else
            PassClickToBoard(px, py, clickCount);
        break;
    case kGame:
        // Clicks beside the form reach the board only with an empty hand, or when there is no
        // board object to ask.
        if (IsInsideForm(px, py))
            ClickGame(px, py);
        else if (!board || !board->GetHeldItem())
            PassClickToBoard(px, py, clickCount);
        else
            ShowMiss(px, py); // the crow bar stays on the box while the game runs
        break;
    case kOpen:
        if (foundItem.Contains(px, py))
        {
            TakeFoundItem();
            // Later clicks now fall to the default case, so the item cannot be taken twice.
            state = kTaken;
        }
        else
            ShowMiss(px, py); // only the item in the open box takes a click
        break;
    default:
        break;
    }
}

void CCrowBarGameDialog::ClickClosedBox(int px, int py)
{
    CBaseBoard* board = Board();
    // The crow bar starts the game, another held item is put down with a miss mark, and an empty
    // hand only makes the click sound.
    if (board && board->GetHeldItem() && board->GetHeldItem()->name == kCrowBarItem)
        state = kGame;
    else if (board && board->GetHeldItem())
    {
        // Another item does not open the box.
        board->DropHeldItem();
        ShowMiss(px, py);
    }
    PlayOnce(kGameClickSound);
}

bool CCrowBarGameDialog::TakesOpeningItem(const std::string& item) const
{
    return state == kClosed && item == kCrowBarItem;
}

void CCrowBarGameDialog::UseOpeningItem()
{
    // Acts as a click in the middle of the dialog, so the crow bar must already be the held item
    // for the game to start.
    if (state == kClosed)
        ClickClosedBox(width / 2, height / 2);
}

void CCrowBarGameDialog::ClickGame(int px, int py)
{
    // Judged before the cooldown is set again, or no click could score. The band's two edges
    // themselves do not count as hits.
    const bool hit = cooldown <= 0 && position > kBandTop && position < kBandBottom;
    // A miss restarts the cooldown as well, so clicking during the wait counts as a miss and makes
    // the wait longer.
    cooldown = kCooldown;
    if (!hit)
    {
        PlayOnce(std::string(kSounds) + "wrong_click");
        ShowMiss(px, py);
        return;
    }
    ++points;
    PlayOnce(std::string(kSounds) + (points >= kFinalClickPoints ? "final_click" : "right_click"));
}

void CCrowBarGameDialog::TakeFoundItem()
{
    CBaseBoard* board = Board();
    // Without a flight or a board nothing is sent flying, but the box is still emptied and the
    // dialog still closes.
    if (auto flight = foundItem.MakeFlight(x, y, kTargetX, kTargetY); flight && board)
        board->SetFlyingItem(std::move(flight));
    if (closeUpPath == kLetterBox)
    {
        StoryServices& story = Host().Story();
        // The emptied box takes the place of both earlier pictures on the road, the one with the
        // payment and the closed one.
        story.AddLevelObject({kRoad, kBoxWithoutPayment, 174, 428, 6});
        story.DeleteLevelObject({kRoad, kBoxWithPayment});
        story.DeleteLevelObject({kRoad, kBoxClosed});
    }
    StartClosing();
}

void CCrowBarGameDialog::StartClosing()
{
    RebuildImage();
    BeginClosing();
}

} // namespace Vorn
