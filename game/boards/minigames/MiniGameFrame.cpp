/*
 * Makes and draws a mini-game's skip and hint buttons and times its rules box, the charging of the
 * skip and the ending. StepTimers runs the first two while the game is played. After a win,
 * StepWin is to be called once per update: it locks the skip, shows the done text once and reports
 * when the time to leave has come. The won flag ties these together, since it keeps the charge
 * from unlocking the skip again and hides the charge bar.
 */
#include "game/boards/minigames/MiniGameFrame.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/minigames/SkipButton.h"

#include <string>

namespace Vorn
{

namespace
{

Image* FrameImage(const char* name)
{
    return BoardHost::Current().GetImage(std::string(MiniGameFrame::kImageFolder) + name, true);
}

} // namespace

MiniGameFrame::MiniGameFrame(const MiniGameLayout& layout) : layout(layout) {}

MiniGameFrame::~MiniGameFrame() = default;

std::vector<std::string> MiniGameFrame::PicturePaths()
{
    std::vector<std::string> paths;
    for (const char* name :
         {"button_skip", "button_skip_over", "button_skip_clicked", "button_skip_inert",
          "button_skip_sub", "button_hint", "button_hint_over", "button_hint_clicked"})
        paths.push_back(std::string(kImageFolder) + name);
    return paths;
}

std::unique_ptr<ButtonWidget> MiniGameFrame::MakeButton(int id, ButtonListener* listener, int x,
                                                        int y, const std::string& picture)
{
    auto button = std::make_unique<ButtonWidget>(id, listener);
    DressButton(*button, x, y, picture);
    return button;
}

void MiniGameFrame::DressButton(ButtonWidget& button, int x, int y, const std::string& picture)
{
    BoardHost& host = BoardHost::Current();
    button.normalImage = host.GetImage(picture, true);
    button.overImage = host.GetImage(picture + "_over", true);
    button.downImage = host.GetImage(picture + "_clicked", true);
    Image* normal = button.normalImage;
    // Without a normal picture the button gets no size at all.
    button.Resize(x, y, normal ? normal->Width() : 0, normal ? normal->Height() : 0);
}

void MiniGameFrame::AddButtons(WidgetManager* manager, CBaseBoard& board)
{
    ButtonListener* listener = &board;
    // The callback holds the frame and the board by address, so the board must outlive the button,
    // which the frame owns.
    skipButton = std::make_unique<Vorn::SkipButton>(
        layout.skipId, listener, [this, &board](int x, int y) { LockedSkipPressed(board, x, y); });
    DressButton(*skipButton, layout.skipX, layout.skipY, std::string(kImageFolder) + "button_skip");
    skipButton->disabledImage = FrameImage("button_skip_inert");
    skipButton->SetDisabled(!SkipUnlocked());
    hintButton = MakeButton(layout.hintId, listener, layout.hintX, layout.hintY,
                            std::string(kImageFolder) + "button_hint");
    // A disabled hint button looks the same as an enabled one.
    hintButton->disabledImage = hintButton->normalImage;
    manager->AddWidget(skipButton.get());
    manager->AddWidget(hintButton.get());
}

void MiniGameFrame::RemoveButtons(WidgetManager* manager)
{
    if (skipButton)
        manager->RemoveWidget(skipButton.get());
    if (hintButton)
        manager->RemoveWidget(hintButton.get());
}

ButtonWidget* MiniGameFrame::FindButton(int id) const
{
    // Gives null for a foreign id, and for both buttons before AddButtons has run.
    if (IsSkipId(id))
        return skipButton.get();
    return IsHintId(id) ? hintButton.get() : nullptr;
}

bool MiniGameFrame::Running(const CBaseBoard& board)
{
    return BoardHost::Current().HasFocus() && !board.IsPaused();
}

void MiniGameFrame::StepTimers(CBaseBoard& board)
{
    StepRules(board);
    StepSkipWait();
}

void MiniGameFrame::StepRules(CBaseBoard& board)
{
    rulesTimer += kStep;
    // ShowRules sets rulesShown, so a player who opens the rules with the hint button before the
    // delay is over does not get them a second time.
    if (rulesTimer > kRulesDelay && !rulesShown)
        ShowRules(board);
}

void MiniGameFrame::StepSkipWait()
{
    if (skipWait > 0)
    {
        skipWait -= kStep;
        // Tested only while the wait is running, so the unlock happens on the one step that
        // crosses zero. A win before that leaves the button locked.
        if (skipWait <= 0 && skipButton && !won)
            skipButton->SetDisabled(false);
    }
}

bool MiniGameFrame::SkipReleased(CBaseBoard& board, int id)
{
    if (IsHintId(id))
        ShowRules(board);
    // A hint release is dealt with above and still returns false; true tells the caller to skip
    // the game.
    return IsSkipId(id) && SkipUnlocked();
}

void MiniGameFrame::LockedSkipPressed(CBaseBoard& board, int x, int y) const
{
    // After a win the skip is locked for good, so the charging text would be misleading and a
    // plain miss is shown.
    if (won)
        board.ShowMiss(x, y);
    else
        board.ShowMiss(x, y, BoardHost::Current().GetText(kChargingText));
}

void MiniGameFrame::EndSkip()
{
    won = true;
    if (skipButton)
        skipButton->SetDisabled(true);
}

void MiniGameFrame::ShowRules(CBaseBoard& board)
{
    rulesShown = true;
    board.ShowMessage(BoardHost::Current().GetText(layout.rulesText), nullptr);
}

bool MiniGameFrame::Advance(float time)
{
    if (!won)
        EndSkip();
    // Each call adds one step, so a second call in the same update would make the ending come
    // sooner.
    completionTimer += kStep;
    return completionTimer > time;
}

void MiniGameFrame::ShowDoneTextAfter(CBaseBoard& board, float time, int textId)
{
    if (completionTimer <= time || doneTextShown)
        return;
    // Set with the first showing, since the timer stays past the limit on all later steps.
    doneTextShown = true;
    board.ShowMessage(BoardHost::Current().GetText(textId), nullptr);
}

bool MiniGameFrame::StepWin(CBaseBoard& board, float finishTime, float doneTextTime, int doneText)
{
    // The timer moves before the text is checked, so both limits see the same time. With a text
    // time of 1 and a finish time of 2, the text comes on the first step past 1, and true is
    // returned from the first step past 2 onward.
    const bool finishDue = Advance(finishTime);
    ShowDoneTextAfter(board, doneTextTime, doneText);
    return finishDue;
}

void MiniGameFrame::DrawSkipPlate(Graphics& graphics) const
{
    Image* plate = FrameImage("button_skip_sub");
    if (!plate || !skipButton)
        return;
    const ButtonWidget& button = *skipButton;
    // Centres the plate on the button, one pixel to the left. A 120 wide plate on a 100 wide
    // button at x 10 starts at 10 - 10 - 1 = -1.
    graphics.DrawImageAt(plate, button.x + (button.width - plate->Width()) / 2 - 1,
                         button.y + (button.height - plate->Height()) / 2);
}

void MiniGameFrame::DrawSkipProgress(Graphics& graphics) const
{
    if (skipWait <= 0 || won || !skipButton)
        return;
    const Rect track = ChargeTrack();
    // The bar grows with the time already waited: halfway through, a track 80 wide is filled to
    // 40. Fractions of a pixel are dropped.
    const auto filled = static_cast<int>((kSkipWaitingTime - skipWait) *
                                         static_cast<float>(track.width) / kSkipWaitingTime);
    graphics.SetDrawColor(Color(120, 120, 120)); // the grey of the locked button
    graphics.FillRectangle(track);
    graphics.SetDrawColor(Color(64, 192, 64)); // the unlocked button's green
    graphics.FillRectangle(Rect(track.x, track.y, filled, track.height));
}

Rect MiniGameFrame::ChargeTrack() const
{
    if (!skipButton)
        return {};
    const ButtonWidget& button = *skipButton;
    return Rect(button.x, button.y + button.height + kChargeGap, button.width, kChargeHeight);
}

std::vector<Rect> MiniGameFrame::DrawnBoxes() const
{
    // The track is listed even when the charge is over and its bar is no longer drawn; without a
    // skip button it is an empty box.
    std::vector<Rect> boxes = {ChargeTrack()};
    for (const ButtonWidget* button : {skipButton.get(), hintButton.get()})
        if (button)
            boxes.emplace_back(button->x, button->y, button->width, button->height);
    return boxes;
}

} // namespace Vorn
