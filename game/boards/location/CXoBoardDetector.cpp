// The location board's detector: the dial whose needle follows the mouse, the hint that
// flies from the needle to an unfound listed object, and the hint button's recharge.
#include "game/boards/location/CXoBoard.h"

#include "framework/core/Color.h"
#include "framework/core/LazyTransform.h"
#include "framework/core/RandomGenerator.h"
#include "framework/core/Vector3.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/location/StartHelpPanel.h"
#include "game/effects/MP_Emitter.h"
#include "game/services/GameGlobals.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

namespace
{

// Runs the dial as a small state machine. ReleaseHint picks an unfound target and sets the
// needle's goal, TurnNeedle brings the needle there, and UpdateHintFlight then sends the hint from
// the tip to the target, plays the burst and returns to idle, when the needle follows the mouse
// again. The phase, the dial angle and the recharge counter are shared by these steps, and
// gDialSlideOffset moves the drawing and the hint button together. Both update methods have to
// keep running for a hint to finish.
constexpr const char* kDialImage = CXoBoard::kDetectorDialPicture;
constexpr const char* kBaseImage = "images/interface/hud/osnovanie";
constexpr const char* kChargeImage = "images/interface/hud/hint_button_on";
constexpr const char* kHintSound = "sounds/game/start_help";
// Added once per update to the recharge and the burst timer, and used to scale the needle's speed,
// so 100 updates make up 1.0.
constexpr float kDetectorStep = 0.01f;
constexpr float kDialSlideMax = 250;
// Limits the needle while it follows the mouse. A hint's goal is not held to this range.
constexpr float kNeedleMin = -2.7f, kNeedleMax = -0.2f;
constexpr float kNeedleAcceleration = 0.03f;
constexpr float kNeedleLength = 85;
constexpr int kDialX = 813, kDialY = 580;
constexpr int kDialCentreX = 840, kDialCentreY = 600;
constexpr int kBaseX = 884, kBaseY = 660;
constexpr int kHintButtonX = 893, kHintButtonY = 723;
constexpr int kRechargeText = 223;
// The hockey stick's hint goes to its blade rather than to the object's position.
constexpr const char* kHockeyStick = "hockey-stick";
constexpr FloatPoint kHockeyStickHint{850, 245};

struct ImageSize
{
    float width = 0;
    float height = 0;
};

ImageSize SizeOf(Image* image)
{
    // A missing picture counts as 0 by 0, so the dial's geometry can still be computed.
    if (!image)
        return {};
    return {static_cast<float>(image->Width()), static_cast<float>(image->Height())};
}

} // namespace

bool CXoBoard::HasDetector() const
{
    return Host().Story().GetFlag("have_detector") == StoryServices::kYes;
}

void CXoBoard::ReleaseHint()
{
    StoryServices& story = Host().Story();
    if (GetLevelPath() == kDustHoleLevel && story.GetFlag("skunk") == StoryServices::kNoFlag)
        return;
    // Choosing the target also starts the hint phase and the recharge. With nothing left to find
    // the phase is unchanged, so an idle needle goes on following the mouse.
    dialTarget = GetDialAngleTo(ChooseHintTarget());
    startHelp.reset();
}

bool CXoBoard::ClickHintLabel(int32_t px, int32_t py)
{
    const ButtonWidget* hint = GetHudButton(kHintButton);
    if (!hint || !hint->visible || hint->disabled || !HasDetector())
        return false;
    // The label reaches from the base's top edge down to the button. At offset 0 that is y 660 to
    // 722, and both edges move with the slide.
    const int32_t top = static_cast<int32_t>(gDialSlideOffset) + kBaseY;
    if (px < hint->x || px >= hint->x + hint->width || py < top || py >= hint->y)
        return false;
    ButtonReleased(kHintButton);
    return true;
}

FloatPoint CXoBoard::ChooseHintTarget()
{
    std::vector<const std::string*> names;
    for (const FindListEntry& entry : findList)
        for (const FindTarget& target : entry.targets)
            if (!target.clicked)
                names.push_back(&target.name);
    // Returns the previous target and leaves phase and button as they were.
    if (names.empty())
        return hintTarget;
    // The random draw is skipped when a single name is left.
    const std::string& chosen =
        names.size() == 1 ? *names.front() : *names[RandomInt(static_cast<int32_t>(names.size()))];
    for (CDrawableObject* object : Objects())
    {
        // The loop has no break, so among objects sharing the name the last one gives the
        // position. If no object has it, no hint starts and the button stays enabled.
        if (object->GetName() != chosen)
            continue;
        hintTarget = chosen == kHockeyStick ? kHockeyStickHint : object->GetAnimatedPosition();
        hintPhase = HintPhase::DialTurning;
        if (ButtonWidget* hint = GetHudButton(kHintButton))
            hint->SetDisabled(true);
        hintRecharge = kHintRecharge;
    }
    return hintTarget;
}

FloatPoint CXoBoard::GetDialTip() const
{
    LazyTransform rotation;
    rotation.RotateRadians(dialAngle);
    // At angle 0 the needle points left, hence the negative length. The tip is then moved from the
    // origin to the dial's centre.
    const Vector2 tip = rotation.GetMatrix().TransformPoint(-kNeedleLength, 0);
    const ImageSize dial = SizeOf(Host().GetImage(kDialImage, true));
    return {tip.x + dial.width / 2 + kDialX, tip.y + dial.height / 2 + kDialY};
}

Rect CXoBoard::DetectorReach(int dialWidth, int dialHeight)
{
    // Takes the wider of dial and needle, and ends at the dial's lower edge. A 100 by 60 dial
    // gives a reach of 85 and the box (778, 525) sized 170 by 115, whose bottom is 580 + 60 = 640.
    const int reach = std::max(dialWidth / 2, static_cast<int>(kNeedleLength));
    const int centreX = kDialX + dialWidth / 2, centreY = kDialY + dialHeight / 2;
    return Rect(centreX - reach, centreY - reach, 2 * reach, reach + dialHeight / 2);
}

float CXoBoard::GetDialAngleTo(FloatPoint point) const
{
    const ImageSize dial = SizeOf(Host().GetImage(kDialImage, true));
    const FloatPoint v = NormalizeVector2(point.x - (dial.width / 2 + kDialCentreX),
                                          point.y - (dial.height / 2 + kDialCentreY));
    // Zero points left, straight up is about -1.57 and straight down about 1.57. The clamp keeps a
    // rounding error just past 1 from turning acos into NaN.
    const float angle = std::acos(std::clamp(-v.x, -1.0f, 1.0f));
    return v.y < 0 ? -angle : angle;
}

void CXoBoard::UpdateDetector()
{
    // Moves one pixel per update, so a full slide takes 250 updates either way.
    gDialSlideOffset =
        std::clamp(gDialSlideOffset + (inventoryMode ? 1.0f : -1.0f), 0.0f, kDialSlideMax);
    ButtonWidget* hint = GetHudButton(kHintButton);
    if (hintRecharge <= 0)
    {
        // The counter climbs from kHintRecharge, which must be negative, and the button is enabled
        // in the one update that crosses zero. A start of -30 would take about 3000 updates.
        hintRecharge += kDetectorStep;
        if (hintRecharge > 0 && hint)
            hint->SetDisabled(false);
    }
    TurnNeedle();
    PlaceHintButton();
}

void CXoBoard::PlaceHintButton()
{
    ButtonWidget* hint = GetHudButton(kHintButton);
    if (!hint)
        return;
    hint->SetVisible(ShowsHintButton());
    Image* image = hint->normalImage;
    // Keeps the widget's click area on the sliding detector. ClickHintLabel and DrawHintCharge
    // read the position set here.
    hint->Resize(kHintButtonX, static_cast<int32_t>(gDialSlideOffset + kHintButtonY),
                 image ? image->Width() : 0, image ? image->Height() : 0);
}

void CXoBoard::TurnNeedle()
{
    BoardHost& host = Host();
    float goal = std::clamp(
        GetDialAngleTo({static_cast<float>(host.MouseX()), static_cast<float>(host.MouseY())}),
        kNeedleMin, kNeedleMax);
    if (hintPhase != HintPhase::Idle)
        goal = dialTarget;
    const float diff = goal - dialAngle;
    // Speed changes gradually, so after a change of goal the needle may swing on the wrong way
    // until it has slowed. Going from full speed one way to full speed the other takes about 67
    // updates.
    dialSpeed = StepToward(dialSpeed, diff >= 0 ? 1.0f : -1.0f, kNeedleAcceleration);
    float delta = dialSpeed * kDetectorStep;
    // Stops an overshoot: at full speed the step is 0.01, but with 0.004 left it becomes 0.004.
    // Landing on the goal is what lets the equality test in UpdateHintFlight succeed.
    if (delta * diff >= 0 && std::fabs(delta) > std::fabs(diff))
        delta = diff;
    dialAngle += delta;
}

void CXoBoard::UpdateHintFlight()
{
    switch (hintPhase)
    {
    case HintPhase::Idle:
        break;
    case HintPhase::DialTurning:
        // Follows the tip while the needle turns, so the flight starts where the needle ends up.
        hintPosition = GetDialTip();
        if (dialAngle == dialTarget)
        {
            PlayOnce(kHintSound);
            hintPhase = HintPhase::Flying;
        }
        break;
    case HintPhase::Flying:
    {
        const float dx = hintTarget.x - hintPosition.x, dy = hintTarget.y - hintPosition.y;
        // Moves a fixed distance per update. Anything closer than one step snaps to the target
        // below, so the hint cannot jump past it and back. For dx 30 and dy 40 the distance is 50
        // and the direction (0.6, 0.8).
        if (std::hypot(dx, dy) >= kHintSpeed)
        {
            const FloatPoint unit = NormalizeVector2(dx, dy);
            hintPosition.x += kHintSpeed * unit.x;
            hintPosition.y += kHintSpeed * unit.y;
            if (hintEmitter)
            {
                hintEmitter->SetState(MP_Emitter::kPlaying);
                hintEmitter->Move(Vector3{hintPosition.x, hintPosition.y, 0}, false);
            }
            break;
        }
        hintPosition = hintTarget;
        burstTimer = 0;
        hintPhase = HintPhase::Burst;
        if (hintEmitter)
            hintEmitter->SetState(MP_Emitter::kInterrupted);
        break;
    }
    case HintPhase::Burst:
        burstTimer += kDetectorStep;
        if (burstEmitter)
        {
            burstEmitter->SetState(MP_Emitter::kPlaying);
            burstEmitter->Move(Vector3{hintPosition.x, hintPosition.y, 0}, false);
        }
        if (burstTimer > kBurstSeconds)
        {
            hintPhase = HintPhase::Idle;
            // Clears the spent hint. The values of (-1, -1) stand for no target.
            hintTarget = hintPosition = {-1, -1};
            if (burstEmitter)
                burstEmitter->SetState(MP_Emitter::kInterrupted);
        }
        break;
    }
}

// ---------------------------------------------------------------------------
// Drawing

void CXoBoard::DrawDetectorBase(Graphics& graphics)
{
    if (Image* base = Host().GetImage(kBaseImage, true))
    {
        ClipDetectorAboveTheBar(graphics);
        graphics.DrawImageAt(base, kBaseX, static_cast<int32_t>(kBaseY + gDialSlideOffset));
        graphics.RestoreState();
    }
}

void CXoBoard::DrawDetectorDial(Graphics& graphics)
{
    if (Image* dial = Host().GetImage(kDialImage, true))
    {
        ClipDetectorAboveTheBar(graphics);
        graphics.DrawImageRotated(dial, kDialX, static_cast<int32_t>(kDialY + gDialSlideOffset),
                                  dialAngle);
        graphics.RestoreState();
    }
    if (!inventoryMode)
        DrawHintCharge(graphics);
}

void CXoBoard::ClipDetectorAboveTheBar(Graphics& graphics) const
{
    // Saved in both modes, so each caller must follow with one RestoreState, even when no clip was
    // set.
    graphics.SaveState();
    // Beside the inventory the detector slides away behind the bar, never over its controls.
    if (inventoryMode)
        graphics.NarrowClip(0, 0, gScreenWidth, InventoryHudTop());
}

void CXoBoard::DrawHintCharge(Graphics& graphics)
{
    BoardHost& host = Host();
    ButtonWidget* hint = GetHudButton(kHintButton);
    if (!hint || !hint->disabled)
        return;
    if (Image* charge = host.GetImage(kChargeImage, true))
    {
        // The ratio falls from 1 to 0 as the counter climbs to zero, so the bar grows from the
        // left: halfway through, half the picture's width is drawn.
        const int width = static_cast<int>(charge->Width() * (1 - hintRecharge / kHintRecharge));
        graphics.DrawImagePart(charge, hint->x, hint->y, Rect(0, 0, width, charge->Height()));
    }
    DrawOnHintButton(graphics, host.GetText(kRechargeText),
                     Rect(hint->x, hint->y, hint->width, hint->height));
}

void CXoBoard::DrawOnHintButton(Graphics& graphics, const std::wstring& text, const Rect& button)
{
    ButtonWidget* hint = GetHudButton(kHintButton);
    // The font comes from the hint button even for the greyed picture, so without that widget no
    // text is drawn.
    Font* font = hint ? hint->GetFont() : nullptr;
    if (!font)
        return;
    const int ascent = font->Ascent();
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(0, 0, 0));
    // Centres the text: on a button at x 893, 100 wide, a 40 pixel text starts at 923. Vertically,
    // an ascent of 18 in a height of 40 puts y 27 below the top.
    graphics.DrawText(text, button.x + button.width / 2 - font->MeasureText(text) / 2,
                      button.y + (button.height - ascent / 6 - 1 + ascent) / 2);
}

void CXoBoard::DrawGreyedHint(Graphics& graphics)
{
    const ButtonWidget* hint = GetHudButton(kHintButton);
    Image* greyed = hint ? hint->disabledImage : nullptr;
    // The opposite condition to the one in PlaceHintButton, so the greyed picture stands in just
    // when the real button is hidden.
    if (!greyed || ShowsHintButton())
        return;
    graphics.DrawImageAt(greyed, kHintButtonX, kHintButtonY);
    DrawOnHintButton(graphics, Host().GetText(kHintLabelText),
                     Rect(kHintButtonX, kHintButtonY, greyed->Width(), greyed->Height()));
}

} // namespace Vorn
