#include "game/services/CDialog.h"

namespace Vorn
{

CDialog::CDialog(Image* formImage, int dialogId)
    : Dialog(formImage, nullptr, dialogId, true, L"", L"", L"", -1)
{
}

} // namespace Vorn
