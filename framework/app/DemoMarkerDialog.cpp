/*
 * Lists the markers that lie after the current update and records which one is double-clicked. The
 * constructor fills the visible lines and lineUpdates side by side; ListItemClicked uses the line
 * number to look up the update, stores it in chosenUpdate and sets result. The caller reads
 * chosenUpdate after the dialog has ended.
 */
#include "framework/app/DemoMarkerDialog.h"

#include "framework/app/ModalDialogLoop.h"
#include "framework/core/Strings.h"
#include "framework/graphics/Font.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/SystemFontMaker.h"

#include <cstdio>

namespace Vorn
{

namespace
{

constexpr int32_t kMarkerDialogWidth = 350;
constexpr int32_t kMarkerDialogHeight = 340;
constexpr int32_t kMarkerDialogListTop = 56;
constexpr int32_t kMarkerDialogInset = 24;

} // namespace

DemoMarkerDialog::DemoMarkerDialog(const std::vector<DemoMarker>& markers, int updates,
                                   int demoLength, int frameTime)
    : Dialog(nullptr, nullptr, 0, true, L"Marker List", L"", L"", 0),
      font(SystemFontMaker::Make("Tahoma", 8)), updateCount(updates)
{
    dialogListener = nullptr;
    list = std::make_unique<ListWidget>(kListId, font.get(), this);
    for (const DemoMarker& marker : markers)
    {
        // Playback cannot go back, so a marker at or before the current update is no use as a
        // target.
        if (marker.update <= updateCount)
            continue;
        list->AddLine(MarkerLine(marker, demoLength, frameTime), false);
        // Entry i belongs to list line i. Lines must be added to both together and keep their
        // order, or a click would pick the wrong marker.
        lineUpdates.push_back(marker.update);
    }
    AddWidget(list.get());
    Resize(0, 0, kMarkerDialogWidth, kMarkerDialogHeight);
}

DemoMarkerDialog::~DemoMarkerDialog()
{
    // The list is owned here and dies before the base class does, so it is taken out of the dialog
    // first.
    RemoveWidget(list.get());
}

std::wstring DemoMarkerDialog::MarkerLine(const DemoMarker& marker, int demoLength, int frameTime)
{
    // Widened before the multiplication, which could overflow an int. With a length of 10000, a
    // marker at 4000 and 10 ms per update, 60000 ms remain, shown as "(00:01:00)".
    const long long ms = (static_cast<long long>(demoLength) - marker.update) * frameTime;
    char time[64];
    std::snprintf(time, sizeof(time), " (%02lld:%02lld:%02lld)", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60);
    return WidenString(marker.name + time);
}

void DemoMarkerDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    Dialog::Resize(newX, newY, newWidth, newHeight);
    // The list fills the space below its top down to the inset: at the initial height of 340 it
    // gets 340 - 56 - 24 = 260.
    if (list)
        list->Resize(kMarkerDialogInset, kMarkerDialogListTop, newWidth - 2 * kMarkerDialogInset,
                     newHeight - kMarkerDialogListTop - kMarkerDialogInset);
}

void DemoMarkerDialog::ListItemClicked(int id, int line, int clickCount)
{
    // Single clicks and clicks outside the lines leave the dialog open with nothing chosen.
    if (clickCount != 2 || line < 0 || line >= int(lineUpdates.size()))
        return;
    if (lineUpdates[size_t(line)] <= updateCount)
        return;
    chosenUpdate = lineUpdates[size_t(line)];
    result = ModalDialogLoop::kOk;
}

} // namespace Vorn
