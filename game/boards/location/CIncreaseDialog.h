#pragma once

#include "game/dialogs/CInGameDialog.h"
#include "game/dialogs/CloseUpFoundItem.h"
#include "game/story/StoryChange.h"

#include <string>
#include <utility>
#include <vector>

namespace Vorn
{

// The magnified close-up of a spot of a location: a picture in a frame, perhaps an item
// lying in it that the player can take, and a close button. The player can still scroll the
// board's inventory bar, pick an item and click it onto the close-up, which runs the
// close-up's item-use script; some story steps switch the level once it has closed.
class CIncreaseDialog : public CInGameDialog
{
public:
    static constexpr int kPictureX = 33;
    static constexpr int kPictureY = 12;
    static constexpr float kFramesPerStep = 0.01f * 25;

    // One action of the item-use script.
    struct Step;

    // The texts the item-use script shows: on the close-up of that path, or on every one.
    static std::vector<int> TextIds(const std::string& closeUpPath = "");
    // What a close-up asks for in one of its states (the answer to any other item), where its
    // use leaves the close-up open to the player: a later state of it answers otherwise.
    static std::vector<int> AskTextIds();
    // A close-up that opens a shut place (an item use that turns a zone off): the words it
    // answers with until then and the items that open it.
    struct ShutPlace
    {
        std::string closeUp;
        int refusal;
        std::vector<std::string> items;
    };
    static std::vector<ShutPlace> ShutPlaces();
    // The zones and flags the item uses change, by the item used.
    static StoryChanges ItemUseChanges();
    // Where the laser box draws a placed mirror's icon of that size in its frame (the four
    // frames in order): centred on the frame.
    static std::vector<std::pair<int, int>> MirrorIconSpots(int width, int height);

    // The close-up's item-use script, in the story's state now, acts on the item (none in a
    // state whose work is done).
    static bool TakesItem(const std::string& closeUpPath, const std::string& item);
    // Opens the close-up of a spot over the board, which keeps running.
    static CInGameDialog* Open(CBaseBoard& board, const std::string& closeUpPath);

    explicit CIncreaseDialog(const std::string& closeUpPath);
    ~CIncreaseDialog() override;

    void Update() override;
    using CInGameDialog::MouseDown;
    void MouseDown(int32_t px, int32_t py, int clickCount) override;

    // Reads the close-up file of the current close-up path into the dialog.
    void ReadCloseUpFile();
    // Gives the found item to the player (it flies to the inventory) and starts closing.
    void TakeFoundItem();
    // The item-use script: what the held item does clicked at (x, y) of the close-up.
    void UseHeldItem(int px, int py);
    // The zoom-out starts (and the lantern, when ready, is handed over).
    void StartClosing() override;
    // The item is used on the found item lying in the close-up or by its item-use script.
    bool TakesOpeningItem(const std::string& item) const override;
    // The refusal of the use the close-up waits for, to an item a later use takes.
    std::wstring RefusalOf(const std::string& item) const override;

    const std::string& GetCloseUpPath() const { return closeUpPath; }
    const std::string& GetPicturePath() const { return picturePath; }
    const std::string& GetPendingLevel() const { return pendingLevel; }
    const CloseUpFoundItem& GetFoundItem() const { return foundItem; }
    float GetAnimationFrame() const { return animationFrame; }

protected:
    void Compose(Graphics& graphics) override;
    void DrawLive(Graphics& graphics) override;
    void OnClosed() override;
    // The item the opening click held goes where a click onto the close-up would put it.
    void UseOpeningItem() override;

private:
    // The item-use script's parts.
    // False when the step found nothing to act on.
    bool RunStep(const Step& step, const std::string& heldItem, int px, int py);
    void ChoosePicture();
    void ShowOpenSeif();
    bool PlaceMirror(const std::string& mirror, int px, int py);
    // The mirrors no frame holds yet: what the box says of those neither placed nor at hand
    // (where each lies; empty for none), and whether any is at hand.
    struct MissingMirrors
    {
        std::wstring elsewhere;
        bool atHand = false;
    };
    MissingMirrors FindMissingMirrors() const;
    void DrawMirrorIcons(Graphics& graphics);
    void CloseFilledLaserBarrier();
    void HandOverLantern();
    void RunFoundItemExtras(FlyingItemRecord& flight);
    void DrawFeeder(Graphics& graphics);
    void ShowMessage(int textId);
    // The answer to an item the close-up does not take (or none): that the bar holds one it
    // takes, or the text; the laser box adds a mirror at hand, or says in a message which
    // mirrors lie elsewhere.
    void RefuseItem(int textId, const std::vector<std::string>& takes);
    std::string HeldItemName() const;
    // The item-use script at the point, the held item dropped, the click sound unless an
    // item was used, and the miss mark where an item offered was not.
    void EndClick(int px, int py, bool offersItem);
    // Where the opening click's item goes: the first empty mirror slot of the laser barrier,
    // else the middle of the picture.
    std::pair<int, int> OpeningItemSpot() const;

    std::string closeUpPath;
    std::string picturePath;
    CloseUpFoundItem foundItem;
    std::string pendingLevel;
    bool clickSound = false;
    // While a click offers the held item: what the place takes, when its refusal names it.
    bool offersItem = false;
    std::vector<std::string> refusedFor;
    float animationFrame = 0;
    bool itemTaken = false;
    Image* feederStrip = nullptr; // image cache, loaded on first use
};

} // namespace Vorn
