/*
 * Shows a found item on the zoom dialog's form and, on OK, turns the item it holds into a flight
 * that the current board takes over. SetItem has to come before the closing; OnClosing then
 * unpauses the board and calls LetItemFly, which moves the item out, so a second call finds none
 * and does nothing.
 */
#include "game/boards/base/CFoundItemDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/story/InventoryItemRecord.h"

namespace Vorn
{

CFoundItemDialog::CFoundItemDialog(Image* formImage, Image* picture, const std::wstring& message)
    : CZoomDialog(formImage, kFoundItemDialog, message), itemPicture(picture),
      paperClip(BoardHost::Current().GetImage(kPaperClipImage, true))
{
}

CFoundItemDialog::~CFoundItemDialog() = default;

void CFoundItemDialog::SetItem(std::unique_ptr<InventoryItemRecord> newItem)
{
    item = std::move(newItem);
}

void CFoundItemDialog::FlightTarget(const std::string& itemName, float& targetX, float& targetY)
{
    if (itemName == "universal_detector")
        targetX = 900, targetY = 700;
    else if (itemName == "note" || itemName == "note_on_wing")
        targetX = 0, targetY = 631;
    else
        targetX = 217, targetY = 670;
}

void CFoundItemDialog::DrawContent(Graphics& graphics)
{
    if (itemPicture)
        graphics.DrawImageAt(itemPicture, 82, 28);
    if (paperClip)
        graphics.DrawImageAt(paperClip, 100, 0);
    DrawText(graphics, 35, 295);
}

void CFoundItemDialog::OnClosing()
{
    CBaseBoard* board = BoardHost::Current().CurrentBoard();
    if (!board)
        return;
    board->SetPaused(false);
    LetItemFly(*board);
}

void CFoundItemDialog::LetItemFly(CBaseBoard& board)
{
    // Without an item there is nothing to fly.
    if (!flyOnClose || !item)
        return;
    auto flight = std::make_unique<FlyingItemRecord>();
    flight->item = std::move(item);
    const int pictureWidth = itemPicture ? itemPicture->Width() : 0;
    const int pictureHeight = itemPicture ? itemPicture->Height() : 0;
    // The icon starts centred on a point halfway across the dialog and 200 below its top. With x
    // 200, width 500 and a picture 100 wide it starts at 200 + 250 - 50 = 400. Without a picture
    // both sizes are 0 and it starts on the point itself.
    flight->x = static_cast<float>(x + width / 2 - pictureWidth / 2);
    flight->y = static_cast<float>(y + 200 - pictureHeight / 2);
    // The name is read through the flight, as the dialog's own item is empty after the move.
    FlightTarget(flight->item->name, flight->targetX, flight->targetY);
    board.SetFlyingItem(std::move(flight));
}

} // namespace Vorn
