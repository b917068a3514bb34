#include "game/services/CDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "game/services/ScreenFader.h"

namespace Vorn
{

CDialog::CDialog(Image* formImage, int dialogId)
    : Dialog(formImage, nullptr, dialogId, true, L"", L"", L"", -1)
{
}

void CDialog::DrawAll(ModalFlags& flags, Graphics& graphics)
{
    const float dim = DimBehind();
    if (dim > 0 && manager != nullptr)
    {
        // The overlays under the dialog are drawn first, so that they are dimmed too.
        if (manager->overlayFloor < priority)
            manager->DrawQueuedOverlays(priority);
        Graphics screen(graphics);
        screen.TranslateBy(-screen.TranslatedX(0), -screen.TranslatedY(0));
        ScreenFader::Instance().DrawAt(screen, dim);
    }
    Dialog::DrawAll(flags, graphics);
}

} // namespace Vorn
