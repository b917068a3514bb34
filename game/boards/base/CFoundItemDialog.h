#pragma once

#include "game/boards/base/CZoomDialog.h"
#include "game/services/FoundItemBox.h"

#include <utility>

namespace Vorn
{

class CBaseBoard;
struct InventoryItemRecord;

// An item the player has found: its picture pinned with a paper clip and a text. Pressing OK
// lets the board move on and, unless the opener said otherwise, flies the item from the
// dialog to the inventory bar.
class CFoundItemDialog : public CZoomDialog
{
public:
    static constexpr const char* kPaperClipImage = "images/interface/dialog_form/paperclip";

    CFoundItemDialog(Image* formImage, Image* itemPicture, const std::wstring& text);

    ~CFoundItemDialog() override;

    // The new inventory item that flies on OK; the dialog keeps it until then.
    void SetItem(std::unique_ptr<InventoryItemRecord> newItem);
    const InventoryItemRecord* GetItem() const { return item.get(); }
    // Cleared for an item that has already arrived.
    void SetFlyOnClose(bool fly) { flyOnClose = fly; }
    bool FliesOnClose() const { return flyOnClose; }
    // What it shows by name, kept when an end cuts it short.
    void SetBox(FoundItemBox shown) { box = std::move(shown); }
    const FoundItemBox& Box() const { return box; }

    // The item, if it flies on close, leaves the dialog flying to the board's bar.
    void LetItemFly(CBaseBoard& board);

    // Where an item of that name flies to.
    static void FlightTarget(const std::string& itemName, float& x, float& y);

protected:
    int OkButtonTop() const override { return 362; }
    void DrawContent(Graphics& graphics) override;
    void OnClosing() override;

private:
    bool flyOnClose = true;
    Image* itemPicture; // image cache
    Image* paperClip;   // image cache
    std::unique_ptr<InventoryItemRecord> item;
    FoundItemBox box;
};

} // namespace Vorn
