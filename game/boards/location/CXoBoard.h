#pragma once

#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/FoundItemRecord.h"
#include "game/services/FindListEntry.h"
#include "game/services/GameMath.h"
#include "game/story/LevelNames.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class MP_Emitter;

namespace Vorn
{

class ButtonWidget;
class CInGameDialog;
class StartHelpPanel;

// Object name -> the container object it is kept in.
using ObjectContainerMap = std::map<std::string, std::string>;

// The location board: the player clicks hot zones, picks up items lying around, searches the
// level's find list shown at the bottom of the screen and uses the inventory bar that
// replaces the list once it is done. The story's special cases run from its zone scripts,
// its per-level start scripts and its timed scripts.
class CXoBoard : public CBaseBoard
{
public:
    static constexpr float kWrongClickMemory = 5.0f;
    static constexpr size_t kWrongClicksToShake = 6;
    static constexpr int kListColumns = 3;
    static constexpr int kDeveloperCollectKey = 112; // F1
    // HUD button ids.
    static constexpr int kHintButton = 1;
    static constexpr int kRightArrow = 2;
    static constexpr int kLeftArrow = 3;
    static constexpr int kMenuButton = 4;
    static constexpr int kVisibleSlots = 6;
    // The road fork's dark way while the lit lantern is held: it says to hold it up there.
    static constexpr const char* kLitLanternWayZone = "dark_way_lantern_lit";
    // Levels and an item that several of the board's scripts treat specially.
    static constexpr const char* kDustHoleLevel = LevelNames::kDustHole;
    static constexpr const char* kStickersLevel = LevelNames::kHeroRoomStickers;
    static constexpr const char* kCowShedLevel = LevelNames::kCowShed;
    static constexpr const char* kAtticTableLevel = LevelNames::kAtticTable;
    static constexpr const char* kTapedPhoto = "photo_with_scotch";
    static constexpr const char* kPhotoPiecesItem = "pieces_of_photo";
    // Said by a click on the help corner beside the inventory, where no hint button shows.
    static constexpr int kNoHintText = 225;
    // The greyed hint button's label.
    static constexpr int kHintLabelText = 228;
    static constexpr int kItemRefusedText = MissMark::kItemRefusedText;
    // The shake of the cursor after too many wrong clicks.
    static constexpr const char* kBadClicksAnimation = "data/animations/cursor/bad_clicks.anm";
    // Said when the iron bar jams the fan.
    static constexpr int kFanJammedText = 3700;

    CXoBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);
    ~CXoBoard() override;

    // The zones whose click opens a close-up or a game dialog, where the player uses items.
    static std::vector<std::string> DialogZones();
    // The close-up file a zone of that name opens; null for a zone that opens none.
    static const char* CloseUpOf(const std::string& zone);
    // The texts the close-ups or the game dialog a zone of that name opens may show, and the
    // close-up files it may open.
    static std::vector<int> DialogTextIds(const std::string& zone);
    static std::vector<std::string> CloseUpsOf(const std::string& zone);
    // What the levels' start scripts change in the story's zones and flags, each caused by its
    // level.
    static StoryChanges StartScriptChanges();
    // The game says itself why a zone of the level that accepts the item wants it when it is
    // clicked without; other such zones need a "no_item_text" of their own.
    static bool SaysWhatItemZonesWant(const std::string& level, const std::string& itemName);

    void Update() override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void KeyDown(uint32_t key) override;
    void MouseDown(int32_t px, int32_t py, int clickKind) override;
    // The zone, the board object and the inventory slot under the pointer.
    void PointerAt(int x, int y) override;
    // While clicks are held after a scene.
    bool IgnoresClicks() const override { return HoldsClicks(); }
    // Also while a thing found on the list flies to its line.
    bool Flying() const override;
    // A click on what a flight's landing changes waits: while an item flies to the bar, or the
    // list's last things fly to their lines, every click but a find; while a thing found flies
    // to its line, a click on its container. A find always counts (a quick chain of finds).
    bool WaitsForFlightAt(int x, int y) const override;
    void UpdateFlightsWhilePaused() override;
    // A click in the first moments after a comic scene was aimed at the scene (its panel lies
    // over this board's top): the board holds clicks while it comes into view.
    void HoldClicksAfterScene() { clicksHeld = kClicksHeldAfterScene; }
    bool HoldsClicks() const { return clicksHeld > 0; }
    void OnContainerOpened(const std::string& name) override;
    void OnContainerClosed(const std::string& name) override;
    void OnCollectedObjectArrived(const std::string& name) override;
    void DrawHeldItem(Graphics& graphics) override;
    void RememberLevel() override;
    void KeepAtEnd() override;
    void OnLeave() override;
    void FlyEarnedReward() override;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void ButtonReleased(int id) override;
    void CollectInventoryButtons(std::vector<Widget*>& buttons) override;
    void OnItemAdded(const std::string& itemName) override;
    void DrawInventoryLabels(Graphics& graphics) override;

    // The object under a point (the topmost render queue, a later object winning a tie);
    // preferring listed objects, a listed one up to 2 pixels away wins over the rest.
    CDrawableObject* FindObjectAt(float x, float y, bool preferListed) const;
    bool IsOnFindList(const std::string& name) const;
    // The first unclicked target of that name becomes clicked; false when there is none.
    bool SetTargetClicked(const std::string& name);
    // Where find-list line i is written.
    static std::pair<float, float> GetListSlotPosition(int index);
    // Where a collected object of that name flies to ((0, 0) for a name on no line).
    std::pair<float, float> GetTargetFlightEnd(const std::string& name) const;
    // Every line done and fully struck through.
    bool IsFindListComplete() const;
    // Turns a clicked on-terrain item into an inventory item flying to the bar; false when no
    // terrain item has that name.
    bool PickUpTerrainItem(const std::string& name);
    // The reward of a complete list: its box opens, or (flying) it flies at once.
    void GrantFoundItem(bool flying);

    // Hint tooltips of the zones under the mouse.
    void DrawZoneTooltips(Graphics& graphics);
    // The boxes of the pictures shown that a tooltip keeps clear of (not the screen-wide ones).
    std::vector<Rect> TooltipObstacles() const;
    // The reason of a turned-down click keeps the tooltips' rule: beside the point where that is
    // free, else beside the zone or the picture clicked, clear of the pictures shown, of the
    // tooltip showing and of the boxes given.
    Rect PlaceMissReason(const Rect& box, int atX, int atY,
                         const std::vector<Rect>& clearOf) const override;
    // Where an item label's backing goes: over its item (its middle on the item's cell), on the
    // screen and covering none of the things shown: centred at the given height (above the
    // item), else right over the item, else a row or two higher, else shifted beside a thing,
    // nearest the middle first; centred at the given height when none is free.
    static Rect PlaceItemLabel(const Rect& back, const Rect& item, const std::vector<Rect>& things);
    // What an item label keeps clear of: the pictures shown, or, under a dialog that shows the
    // bar's labels, that dialog's buttons.
    std::vector<Rect> ItemLabelObstacles() const;
    // The backing of the item label drawn last (empty for none).
    const Rect& ShownItemLabel() const { return shownItemLabel; }
    // The backing of the zone's tooltip drawn last (empty for none).
    const Rect& ShownTooltip() const { return shownTooltip; }
    // Where a zone's tooltip text starts (its baseline) from the mouse, by the zone's cursor.
    static std::pair<int, int> ZoneTooltipOffset(int cursor, int textWidth);
    // Where a tooltip starting at x starts instead while an item is held: its text and backing
    // clear of the held item's picture (heldWidth wide, centred on the mouse), on its side.
    static int TooltipBesideHeldItem(int x, int textWidth, int mouseX, int heldWidth);
    // Where a tooltip starting at x starts so that its text and backing lie on the screen, clear
    // of its edges.
    static int TooltipInsideScreen(int x, int textWidth);
    // A zone's tooltip to place: the zone, the mouse on it, the text's start beside the mouse
    // (offset, beside a held item and kept on the screen), the text's row offset from the mouse,
    // the text's width, the backing's height, the held item's width (0 for none) and the room
    // between the bars at the screen's top and foot (empty: the whole screen).
    struct TooltipPlacing
    {
        Rect zone;
        int mouseX = 0, mouseY = 0;
        int x = 0, dy = 0;
        int textWidth = 0, backHeight = 0, heldWidth = 0;
        Rect room;
    };
    // Where a zone's tooltip text starts (its baseline), so that its backing lies on the screen
    // within the room and covers none of the things (boxes of the pictures shown, the
    // screen-wide ones left out): beside the mouse when that is free, else beside the zone,
    // kTooltipGap from it (clear of the cursor's picture): below it (under that place, then from
    // the zone's left, then to its right edge), right of it, left of it, above it (a title is
    // often at the screen's top), with below the mouse before the places above and above the
    // mouse last, each clear of a held item. The first free place within kTooltipReach of the
    // mouse but above it and below the title, else the first free one, else the first within the
    // reach, else beside the mouse.
    static std::pair<int, int> ZoneTooltipPlace(const TooltipPlacing& placing,
                                                const std::vector<Rect>& things);
    // The room a tooltip takes: the screen between the message bar and the bar at the foot.
    Rect TooltipRoom() const;
    // How far a tooltip's backing may lie from the mouse, at its nearest.
    static constexpr int kTooltipReach = 80;
    // A location's title lies across the screen's top, above this row.
    static constexpr int kTitleBottom = 70;
    // The reach of a cursor picture (64 pixels, centred on the mouse) from the mouse.
    static constexpr int kTooltipGap = 32;
    // The backing of a tooltip or an item label: from this far left of its text and above its
    // baseline, over the text's width and this much more.
    static constexpr int kTextBackLeft = 10;
    static constexpr int kTooltipBackAbove = 19;
    static constexpr int kItemLabelBackAbove = 20;
    static constexpr int kTextBackExtra = 20;
    // The least gap between a tooltip's backing and the screen's edge.
    static constexpr int kTooltipEdge = 4;

    // Zone scripts: for a locked zone and for any other (the zone under the mouse).
    void ActivateLockedZone();
    void ActivateZone();
    // What a click on a locked zone says: that the item it needs is in the bar, or why it is
    // shut.
    std::wstring WhyShut(const ZoneRecord& zone) const;

    // The crow-bar game over the letter box (the board keeps running).
    virtual void OpenCrowBarDialog();
    // The close-up of a spot (the board keeps running).
    virtual void OpenIncreaseDialog(const std::string& closeUpPath);
    // The mower repair (the board keeps running).
    virtual void OpenRepairMowerDialog(const std::string& levelPath);
    // Opens the dialog over the board (which keeps running) for a click at the mouse. With an
    // item held the dialog takes that click as the item's use; an item it has no use for is
    // turned down there instead, and nothing opens.
    void OpenForClick(std::unique_ptr<CInGameDialog> dialog);
    // An item held on the way here is kept for this level, when the way led here.
    void TakeCarriedItem();
    // The item held on the way here goes to the close-up here that uses it, as a click on its
    // zone with the item would take it there.
    void UseCarriedItem();

    // HUD steps.
    void UpdateHudSlide();
    // Under a box the bar goes on with the drop or rise it began, so it never halts half-way.
    void FinishPanelDrop();
    void UpdateInventoryBar();
    void UpdateInventoryHover();
    // The inventory item whose slot the bar shows at (x, y), unless it is held; null for none.
    InventoryItemRecord* InventoryItemAt(int x, int y) const;
    // Items read from the save file carry only their picture path and text id.
    void FillRestoredItems();
    // Left edge of inventory item i's slot, and the top edge of every slot as drawn.
    float InventorySlotX(size_t index) const;
    int InventorySlotTop() const;
    // The top of the inventory bar and of the help corner as drawn, whichever is higher.
    int InventoryHudTop() const;
    bool IsOnHelpCorner(int px, int py) const;
    // Beside the inventory with no list left to search: the hint button has nothing to do.
    bool NothingToFind() const { return inventoryMode && IsFindListComplete(); }
    // The hint button shows with the detector while something is left to find.
    bool ShowsHintButton() const { return HasDetector() && !NothingToFind(); }
    // Shows or hides the hint button and sets it at the detector's slide.
    void PlaceHintButton();
    float GetInventoryPanelDrop() const { return inventoryPanelDrop; }
    float GetInventoryScroll() const { return inventoryScroll; }
    ButtonWidget* GetHudButton(int id) const;

    // Detector and hints (shown once the flag "have_detector" is "yes").
    enum class HintPhase
    {
        Idle = -1,
        DialTurning = 1,
        Flying = 2,
        Burst = 3
    };
    static constexpr float kHintRecharge = -45;
    static constexpr float kHintSpeed = 8;
    static constexpr float kBurstSeconds = 2;
    // Starts a hint toward an unfound listed object; answers the hint target.
    FloatPoint ChooseHintTarget();
    // The needle's tip and the needle angle (radians) pointing at a screen point.
    FloatPoint GetDialTip() const;
    // The box the detector's dial picture of this size covers as its needle swings, at rest
    // above the bar: the half-disc over the dial's middle that the needle sweeps.
    static Rect DetectorReach(int dialWidth, int dialHeight);
    static constexpr const char* kDetectorDialPicture = "images/interface/hud/hint";
    float GetDialAngleTo(FloatPoint point) const;
    void UpdateHintFlight();
    void UpdateDetector();
    // The hint button's release.
    void ReleaseHint();
    // A click on the detector's label above the hint button works the button.
    bool ClickHintLabel(int32_t px, int32_t py);
    HintPhase GetHintPhase() const { return hintPhase; }
    FloatPoint GetHintTarget() const { return hintTarget; }
    FloatPoint GetHintPosition() const { return hintPosition; }
    float GetDialAngle() const { return dialAngle; }
    float GetDialTarget() const { return dialTarget; }
    float GetHintRecharge() const { return hintRecharge; }
    const StartHelpPanel* GetStartHelp() const { return startHelp.get(); }

    const std::vector<FindListEntry>& FindList() const { return findList; }
    // The words the list shows for its line of that index (the stickers' counter on the desk).
    std::wstring ListLineText(size_t index) const;
    const std::vector<FoundItemRecord>& FoundItems() const { return foundItems; }
    const ObjectContainerMap& Containers() const { return containers; }
    bool IsInventoryMode() const { return inventoryMode; }
    bool IsShaking() const { return shaking; }
    // The pointer drawn shaking while the board punishes wrong clicks.
    const CDrawableObject& GetCursorObject() const { return *cursorObject; }
    size_t WrongClickCount() const { return badClicks.size(); }
    CDrawableObject* GetHoveredObject() const { return hoveredObject; }
    const std::string& GetLockAfterCollectZone() const { return lockAfterCollectZone; }
    int GetLockAfterCollectTextId() const { return lockAfterCollectTextId; }

protected:
    bool ZonesAnswerAt(int x, int y) const override;
    void StartBadClickShake();
    void UpdateBadClickShake();
    void UpdateWrongClicks();
    void UpdateStrikeThrough();
    void GrantRewardWhenComplete();
    // The list's reward is handed out once: its zone locked, the reward given.
    void GrantReward(bool flying);
    // On the attic table, once the glue board has put it there, the taped photo is picked up.
    void TakeTapedPhoto();
    // The story's timed scripts; the dialog scripts (true when one acted: the step ends).
    void RunTimedScripts();
    bool RunDialogScripts();
    void UpdateHoverCursor();

private:
    // HUD drawing.
    void DrawFindListHud(Graphics& graphics);
    void DrawInventoryHud(Graphics& graphics);
    void DrawFindListText(Graphics& graphics);
    void DrawDetectorBase(Graphics& graphics);
    void DrawDetectorDial(Graphics& graphics);
    // The hint button's charge bar and text while it recharges.
    void DrawHintCharge(Graphics& graphics);
    // The text centred on the hint button's place, as its charging text.
    void DrawOnHintButton(Graphics& graphics, const std::wstring& text, const Rect& button);
    // Where the hint button is not shown (nothing to find, no detector yet) its place shows it
    // greyed, with its label.
    void DrawGreyedHint(Graphics& graphics);
    // Saves the drawing state and, beside the inventory, keeps what follows above its bar.
    void ClipDetectorAboveTheBar(Graphics& graphics) const;
    void TurnNeedle();
    bool HasDetector() const;
    void ResetItemShiftsUnlessFlying();
    bool FoundItemDialogOpen() const;

    // Construction.
    void LoadLevelParts();
    // An object whose picture is missing can be neither seen nor clicked: it leaves the find
    // list, and so does a line left without targets (its picture was reported as it loaded).
    void DropTargetsWithoutPicture();
    void ReadXoObjects(const std::string& path);
    void ReadObjectsInContainers(const std::string& path);
    void RunStartScripts();
    void RestoreRememberedProgress();
    // Opens or shuts again what the player opened or shut before leaving.
    void RestoreToggled();
    // An object the player opened or shut: kept changed from the start, or no longer.
    void NoteToggled(const std::string& name);
    // The first remembered line not yet used that asks for the same objects, or null.
    static const FindListEntry* TakeRememberedLine(const FindListEntry& entry,
                                                   std::vector<bool>& used);

    // Clicks.
    bool RunAtticTableClick(CDrawableObject* object);
    void ClickObject(float x, float y);
    void PlayOnce(const std::string& path);
    // The miss mark where the mouse is (a zone turned the held item down).
    void ShowMissAtMouse();
    // The bar's items a slot on (1: left arrow, -1: right arrow); the red cross at its end.
    void ScrollInventory(int step);
    // A click there finds a thing still on the list.
    bool IsFindAt(int x, int y) const;
    // Every thing of the list is found, the last still flying.
    bool ListEndsWithFlights() const;
    // The miss mark with the words that the held item is not wanted there.
    // The held item's refusal at the point; true when it named the item the bar holds for the
    // thing that takes the item of that name (then nothing else says so).
    bool ShowItemRefused(int x, int y, const std::string& takes = {});
    // A held item dropped where nothing takes it goes back to the bar; a locked place says why.
    void RefuseHeldItem(int x, int y);
    void PlayNextFoundItemSound();
    void ShowContained(const std::string& container, bool show);
    bool IsClickedFirstTarget(const std::string& name) const;
    void CollectWholeList();

    // Zone scripts.
    void UseItemOnLockedZone(const ZoneRecord& zone);
    void UseItemOnZone(const ZoneRecord& zone);
    // The panel says what a zone clicked without its item wants; false when nothing does.
    bool SayWhatTheZoneWants(const ZoneRecord& zone);
    void SayWhyTheZoneIsShut(const ZoneRecord& zone);
    void OpenZoneByName(const ZoneRecord& zone);
    void Transfer(const ZoneRecord& zone);
    // The dust hole's skunk: what drives it off, and what it says while it is in the way.
    static constexpr const char* kSkunkItem = "aromatizator";
    static constexpr int kSkunkText = 400;
    void SaySkunkIsInTheWay();
    void DriveSkunkAway();
    void PutTaurusToSleep();
    void BreakFan();
    // Timed scripts.
    void OpenServerRoomDoor();
    void SwitchOffLaser();
    void RunBlender();
    bool BlenderHoldsSeeds() const;
    // The seeds in the laboratory's blender become gruel.
    void PourGruel();
    // Opens the found-item dialog showing the box, which sends the item into the inventory
    // when it closes.
    void OfferItem(std::unique_ptr<InventoryItemRecord> item, const FoundItemBox& box);
    void GrantStoryItem(int textId, const char* name, const char* icon, const char* bigImage,
                        int dialogText);
    // Hides a board object, deletes it from the listed levels and fades it out.
    void FadeAwayObject(CDrawableObject* object, const std::vector<std::string>& levels);

    std::vector<FindListEntry> findList;
    std::vector<FoundItemRecord> foundItems;    // the reward for a complete find list
    std::vector<std::string> keptCrowBarPoints; // of a crow-bar game left under way
    std::vector<std::string> toggled;           // opened or shut, changed from the start
    ObjectContainerMap containers;
    std::string itemCarriedIn; // held on the way here, used here once
    std::string lockAfterCollectZone;
    std::wstring lockAfterCollectText;
    int lockAfterCollectTextId = 0;
    bool inventoryMode = false;
    float inventoryPanelDrop = 0;
    float panelDropStep = 0; // the drop's last move
    float inventoryScroll = 0;
    float mouseOverHudTime = 0;
    float mouseAboveHudTime = 0;
    std::vector<std::unique_ptr<ButtonWidget>> hudButtons; // hint, right, left, menu
    MP_Emitter* hintEmitter = nullptr;                     // the particle manager's
    MP_Emitter* burstEmitter = nullptr;                    // the particle manager's
    int foundItemSoundIndex = 0;
    FloatPoint hintTarget{-1, -1};
    FloatPoint hintPosition;
    HintPhase hintPhase = HintPhase::Idle;
    float burstTimer = 0;
    float hintRecharge = 0;
    float dialAngle = 0;
    float dialSpeed = 0;
    float dialTarget = 0;
    std::unique_ptr<StartHelpPanel> startHelp;
    std::vector<float> badClicks;
    bool shaking = false;
    Rect shownTooltip;   // the backing of the tooltip drawn last frame (empty for none)
    Rect shownItemLabel; // the backing of the item label drawn last frame (empty for none)
    std::unique_ptr<CDrawableObject> cursorObject;
    // The board's mouse position less the system pointer's, taken as the shake starts; none
    // while the pointer is off the window (it is then left where it is).
    std::optional<FloatPoint> cursorOffset;
    CDrawableObject* hoveredObject = nullptr;
    static constexpr int kClicksHeldAfterScene = 64; // updates: half the fade-in from black
    int clicksHeld = 0;                              // updates left
};

} // namespace Vorn
