/*
 * Lays out a text and an optional picture for whichever of two forms the dialog's height tells it
 * is on, and unpauses the current board when the closing animation has ended, not already when OK
 * is pressed.
 */
#include "game/boards/base/CHelpDialog.h"

#include "framework/graphics/Graphics.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"

namespace Vorn
{

CHelpDialog::CHelpDialog(Image* formImage, Image* image, const std::wstring& message)
    : CZoomDialog(formImage, kHelpDialog, message), picture(image)
{
}

int CHelpDialog::OkButtonTop() const
{
    return IsLarge() ? 361 : 181;
}

void CHelpDialog::DrawContent(Graphics& graphics)
{
    if (IsLarge())
        DrawText(graphics, 35, 270);
    else
        DrawText(graphics, 20, 44);
    if (picture)
        graphics.DrawImageAt(picture, 94, 29);
}

void CHelpDialog::OnClosed()
{
    if (CBaseBoard* board = BoardHost::Current().CurrentBoard())
        board->SetPaused(false);
}

} // namespace Vorn
