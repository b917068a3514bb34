/*
 * Shows a dialog that grows to full size, waits for its button or a click, then shrinks and
 * removes itself. While it moves, Draw scales one prepared picture of the whole dialog; in between
 * it draws the live contents. The two movements share animationTime and closing: Update advances
 * the time, and ButtonReleased sets it back to 0 to start the closing run. Resize has to come
 * before the dialog is shown, because the first call paints that picture and hides the live
 * button.
 */
#include "game/app/CZoomDialog.h"

#include "framework/core/LazyTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameGlobals.h"
#include "game/app/SoundPlayer.h"
#include "game/boards/BoardHost.h"

namespace Vorn
{

CZoomDialog::CZoomDialog(Image* formImage, int dialogId, std::wstring message)
    : CDialog(formImage, dialogId), text(std::move(message))
{
    BoardHost& host = BoardHost::Current();
    okButton = std::make_unique<DialogButton>(nullptr, kOkButtonId, this);
    okButton->normalImage = host.GetImage(kButtonImage, true);
    okButton->overImage = host.GetImage(kButtonOverImage, true);
    okButton->downImage = host.GetImage(kButtonDownImage, true);
    okButton->doFinger = false;
    if (okButton->normalImage)
        okButton->Resize(0, 0, okButton->normalImage->Width(), okButton->normalImage->Height());
    snapshot = std::make_unique<MemoryImage>();
    if (formImage)
        snapshot->Allocate(formImage->Width(), formImage->Height());
    host.SetCursorImage(0, host.GetImage("images/interface/cursors/pointer", true));
}

CZoomDialog::~CZoomDialog() = default;

void CZoomDialog::AddedToManager(WidgetManager* newManager)
{
    CDialog::AddedToManager(newManager);
    // The button is a widget of its own in the manager, which gets a bare pointer while the dialog
    // keeps ownership. RemovedFromManager has to take it out again before the dialog is destroyed.
    newManager->AddWidget(okButton.get());
}

void CZoomDialog::RemovedFromManager(WidgetManager* oldManager)
{
    CDialog::RemovedFromManager(oldManager);
    oldManager->RemoveWidget(okButton.get());
}

void CZoomDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    CDialog::Resize(newX, newY, newWidth, newHeight);
    // Placed in the dialog's parent coordinates, since the button is registered beside the dialog
    // and does not move along with it.
    okButton->Move(x + width - kOkButtonRight, y + OkButtonTop());
    // Painted once; a later Resize moves the button but neither repaints the picture nor hides the
    // button again.
    if (!snapshotMade)
        MakeSnapshot();
}

void CZoomDialog::MakeSnapshot()
{
    snapshotMade = true;
    Graphics graphics(snapshot.get());
    if (componentImage)
        graphics.DrawImageAt(componentImage, 0, 0);
    DrawContent(graphics);
    // Shifts the origin to the button's place inside the dialog, so the painted button sits where
    // the live one will appear.
    graphics.TranslateBy(width - kOkButtonRight, OkButtonTop());
    okButton->Draw(graphics);
    // Hidden after it has been painted, as the live button would otherwise stand at full size over
    // the growing picture. Update shows it again when the opening ends.
    okButton->SetVisible(false);
}

void CZoomDialog::DrawText(Graphics& graphics, int textX, int textY) const
{
    ImageFont* font = BoardHost::Current().SimpleFont();
    if (!font)
        return;
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.DrawWrappedTextAt(text, textX, textY, kTextWidth, font->LineAdvance(),
                               Graphics::kCenter);
}

Rect CZoomDialog::GetInnerRect() const
{
    return Rect(0, 0, gScreenWidth, gScreenHeight);
}

void CZoomDialog::Update()
{
    Widget::Update();
    MarkDirty();
    BoardHost& host = BoardHost::Current();
    // Without focus the animation stands still. Once the time is up this also returns early, so
    // the steps below run once for each movement.
    if (!host.HasFocus() || animationTime >= kAnimationTime)
        return;
    animationTime += gUpdateStep;
    if (animationTime < kAnimationTime)
        return;
    if (!closing)
    {
        okButton->SetVisible(true);
        return;
    }
    OnClosed();
    // Kept as the last step, so that no member is used after the dialog has been handed over for
    // removal.
    host.RemoveDialog(this);
}

void CZoomDialog::Draw(Graphics& graphics)
{
    if (animationTime >= kAnimationTime)
    {
        CDialog::Draw(graphics);
        DrawContent(graphics);
        return;
    }
    // A quarter of the way through the opening, scale is 0.25 and alpha 63; at the same point of
    // the closing they are 0.75 and 191.
    float scale = animationTime / kAnimationTime;
    float alpha = animationTime * 255 / kAnimationTime;
    if (closing)
    {
        scale = 1 - scale;
        alpha = 255 - alpha;
    }
    LazyTransform transform;
    transform.Scale(scale, scale);
    graphics.SetTintImages(true);
    graphics.SetDrawColor(Color(255, 255, 255, static_cast<int>(alpha)));
    graphics.DrawImageTransformedAtFloat(snapshot.get(), transform, static_cast<float>(width / 2),
                                         static_cast<float>(height / 2));
    // Switched off again so that later drawing with the same graphics is not tinted.
    graphics.SetTintImages(false);
}

void CZoomDialog::MouseDown(int32_t /*px*/, int32_t /*py*/, int /*clickCount*/)
{
    // Anywhere on the screen, once the opening has finished.
    if (animationTime > kAnimationTime && !closing)
        ButtonReleased(kOkButtonId);
}

// Reached from the button and from MouseDown. Setting the time to 0 makes Draw return to the
// prepared picture and Update count again; OnClosing runs at the start of that movement, OnClosed
// at its end.
void CZoomDialog::ButtonReleased(int id)
{
    BoardHost::Current().Sounds().PlaySound("sounds/game/button_click", false);
    if (id != kOkButtonId)
        return;
    okButton->SetVisible(false);
    animationTime = 0;
    closing = true;
    OnClosing();
}

} // namespace Vorn
