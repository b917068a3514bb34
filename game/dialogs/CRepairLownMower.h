#pragma once

#include "game/dialogs/CInGameDialog.h"
#include "game/story/LevelNames.h"

#include <string>
#include <vector>

namespace Vorn
{

// One part of the mower: the inventory item that is it, its picture on the mower, the
// rectangle (open on all sides) a click must hit to fit it, and whether it is fitted.
struct RepairPartSlot
{
    Image* image = nullptr; // image cache
    int fitX = 0;
    int fitY = 0;
    int fitWidth = 0;
    int fitHeight = 0;
    std::string itemName;
    float x = 0;
    float y = 0;
    bool fitted = false;
};

// The close-up of the broken lawn mower on the house steps: the player fits the fuel tank,
// the bicycle chain and the casters from the inventory; each part is recorded in a flag and
// shown on the mower on the steps. Once all three are in, the dialog closes by itself after
// 3.5 seconds and the game switches to the mower in action.
class CRepairLownMower : public CInGameDialog
{
public:
    static constexpr const char* kMowerLevel = LevelNames::kLawnMower;
    static constexpr const char* kMowerInAction = LevelNames::kLawnMowerInAction;
    static constexpr float kFinishDelay = 3.5f;
    // Where the mower's picture lies in the form.
    static constexpr int kPictureX = 33;
    static constexpr int kPictureY = 12;

    // A part's picture and where it is drawn once fitted (form coordinates), the item that is
    // it and its object on the steps.
    struct PartPlace
    {
        std::string image;
        int x = 0;
        int y = 0;
        std::string itemName;
        std::string objectOnSteps;
    };
    static std::vector<PartPlace> PartPlaces();

    // The texts of the parts, missing and fitted.
    static std::vector<int> TextIds();
    // The parts, their objects on the steps and the handle.
    static std::vector<std::string> PicturePaths();

    // Opens the repair over the board, which keeps running.
    static CInGameDialog* Open(CBaseBoard& board, const std::string& levelPath);

    explicit CRepairLownMower(const std::string& levelPath);
    ~CRepairLownMower() override;

    void Update() override;
    using CInGameDialog::MouseDown;
    void MouseDown(int32_t px, int32_t py, int clickCount) override;
    // The zoom-out shows the mower as it is now.
    void StartClosing() override;

    bool IsRepaired() const { return repaired; }
    // A part not fitted yet.
    bool TakesOpeningItem(const std::string& item) const override;
    const std::vector<RepairPartSlot>& GetSlots() const { return slots; }

protected:
    void Compose(Graphics& graphics) override;
    void OnClosed() override;
    // The part the opening click held is fitted as a click in the middle of the form would.
    void UseOpeningItem() override;

private:
    // A click inside the form: the held part fitted, or a miss; either way, what is fitted and
    // what is missing.
    void ClickInForm(int px, int py);
    // The held item fitted into its slot at the point; false when it fits nowhere.
    bool FitHeldItem(int px, int py);
    bool AllFitted() const;
    // What is fitted, then the hint of each missing part (tank, chain, casters).
    void ShowPartsHint();

    std::string closeUpPath;
    std::string picturePath;
    std::vector<RepairPartSlot> slots;
    bool repaired = false;
    float finishTimer = 0;
};

} // namespace Vorn
