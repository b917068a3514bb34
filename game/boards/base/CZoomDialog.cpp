/*
 * Runs a one-button dialog through opening, open and closing. While zoom runs, the dialog is drawn
 * from one snapshot; otherwise the form and DrawContent are drawn live. Resize places the button
 * and takes the snapshot, Update steps zoom and acts when a phase ends, and ButtonReleased starts
 * the closing. OnClosing is called at once on OK, OnClosed only from Update, just before the
 * dialog leaves the host.
 */
#include "game/boards/base/CZoomDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/services/GameGlobals.h"
#include "game/services/SoundPlayer.h"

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
    host.SetCursorImage(0, host.GetImage("images/interface/cursors/pointer", true));
}

CZoomDialog::~CZoomDialog() = default;

void CZoomDialog::AddedToManager(WidgetManager* newManager)
{
    CDialog::AddedToManager(newManager);
    newManager->AddWidget(okButton.get());
}

void CZoomDialog::RemovedFromManager(WidgetManager* oldManager)
{
    CDialog::RemovedFromManager(oldManager);
    // The manager was given a plain pointer to a button this dialog owns, so the button has to
    // leave together with the dialog.
    oldManager->RemoveWidget(okButton.get());
}

void CZoomDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    CDialog::Resize(newX, newY, newWidth, newHeight);
    // Asked for only after the base has taken the new size, since a subclass may choose by height.
    // With x 100 and width 500 the button's left edge is 100 + 500 - 105 = 495.
    okButton->Move(x + width - kOkButtonRight, y + OkButtonTop());
    // Taken at the first Resize, not in the constructor, because DrawContent is a subclass's and
    // may need the size. Later calls keep the first snapshot.
    if (!snapshotMade)
        MakeSnapshot();
}

void CZoomDialog::MakeSnapshot()
{
    // Set before the check, so a dialog without a form image does not try again at each Resize.
    snapshotMade = true;
    if (!componentImage)
        return;
    Graphics& graphics = zoom.NewSnapshot(componentImage->Width(), componentImage->Height());
    graphics.DrawImageAt(componentImage, 0, 0);
    DrawContent(graphics);
    zoom.Capture(*okButton, x, y);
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
    // Without focus Step is not called, so the animation waits where it is.
    if (!host.HasFocus() || !zoom.Step())
        return;
    if (!zoom.Closing())
    {
        okButton->SetVisible(true);
        return;
    }
    OnClosed();
    host.RemoveDialog(this);
}

float CZoomDialog::DimBehind() const
{
    return CBaseBoard::CurrentDimmerAlpha();
}

void CZoomDialog::Draw(Graphics& graphics)
{
    if (zoom.Running())
    {
        zoom.Draw(graphics, width, height);
        return;
    }
    CDialog::Draw(graphics);
    DrawContent(graphics);
}

bool CZoomDialog::IgnoresClicks() const
{
    // The end itself still counts as opening: a click at exactly 0.5 is ignored.
    return zoom.Time() <= kAnimationTime || zoom.Closing();
}

void CZoomDialog::MouseDown(int32_t /*px*/, int32_t /*py*/, int /*clickCount*/)
{
    // Anywhere on the screen, once the opening has finished.
    if (!IgnoresClicks())
        ButtonReleased(kOkButtonId);
}

void CZoomDialog::ButtonReleased(int id)
{
    BoardHost::Current().Sounds().PlaySound("sounds/game/button_click", false);
    if (id != kOkButtonId)
        return;
    okButton->SetVisible(false);
    // Started before OnClosing, so the hook already sees a closing dialog.
    zoom.StartClosing();
    OnClosing();
}

} // namespace Vorn
