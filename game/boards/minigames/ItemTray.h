#pragma once

#include "game/services/GameMath.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class ButtonListener;
class ButtonWidget;
class CBaseBoard;
class CDrawableObject;
class Graphics;
class Image;
class SuitcaseItemSlot;
class WidgetManager;

// How a board's tray differs from the suitcase's.
struct ItemTrayStyle
{
    // Added to the left edge of the first place (the place's centre).
    float layoutOffset = 48;
    // A right click plays the click sound even with nothing carried (instead of the wrong
    // sound when an icon goes back).
    bool rightClickAlwaysClicks = false;
};

// The item tray of the packing and dressing boards, with the outlines its icons fill: a row of
// icons at the bottom of the screen, nine places visible, scrolled with eased steps; an icon is
// carried on the mouse and dropped onto its outline ("<base>_contour" for "<base>_icon"), and the
// icons to its right move up. The outlines come in layers (their render queue); the next layer
// starts when the current one is full, and a layer without outlines means the board is solved.
class ItemTray
{
public:
    static constexpr const char* kTileImage = "images/interface/hud/hud_suitcase/item_back";
    static constexpr const char* kFrameImage = "images/interface/hud/hud_suitcase/background_top";
    static constexpr const char* kClickSound = "sounds/game/game_click";
    static constexpr const char* kRightSound = "sounds/game/xo_click_right";
    static constexpr const char* kWrongSound = "sounds/game/xo_click_wrong";
    static constexpr int kVisiblePlaces = 9;
    static constexpr int kExtraTiles = 9;
    static constexpr int kEmptyTrayTiles = 20;
    static constexpr float kPitch = 100.3f;
    static constexpr float kTrayLeft = 62;
    static constexpr float kTrayY = 717;
    static constexpr float kPickLeft = 60;
    static constexpr float kPickRight = 960;
    static constexpr const char* kLeftArrowImage = "images/interface/hud/hud_suitcase/button_left";
    static constexpr const char* kRightArrowImage =
        "images/interface/hud/hud_suitcase/button_right";
    static constexpr int kLeftArrowId = 1;
    static constexpr int kRightArrowId = 2;
    static constexpr int kLeftArrowX = 10;
    static constexpr int kRightArrowX = 980;
    static constexpr int kArrowY = 670;

    ItemTray(CBaseBoard& board, const ItemTrayStyle& style);
    // The tray's own pictures and sounds.
    static std::vector<std::string> PicturePaths();
    static std::vector<std::string> SoundPaths();
    ~ItemTray();
    ItemTray(const ItemTray&) = delete;
    ItemTray& operator=(const ItemTray&) = delete;

    // The two scroll buttons, made and added to the manager, with the board as listener.
    void AddArrowButtons(WidgetManager* manager, ButtonListener* listener);
    void RemoveArrowButtons(WidgetManager* manager);
    // Scrolls for a scroll button's id; false for other ids.
    bool ArrowReleased(int id);
    // An arrow of the tray that has nothing to scroll to (the tray at its end).
    bool ArrowAtItsEnd(int id) const;
    ButtonWidget* ArrowButton(int id) const;

    // Icons, in tray order.
    void AddSlot(const std::string& imagePath);
    // Removes and deletes the slot whose icon has that name.
    void RemoveSlotNamed(const std::string& iconName);
    void Layout();
    void ScrollLeft();
    void ScrollRight();
    // One update: eases the row toward its target, or pulls a row scrolled too far back.
    void StepScroll();
    void UpdateSlots();
    // The slot under the point (not the carried one), only between the pick edges.
    SuitcaseItemSlot* FindSlotAt(float x, float y) const;
    // The topmost hit board object (queues from 0), when it is an outline.
    CDrawableObject* FindContourAt(float x, float y) const;

    // Outlines: objects whose name holds "contour".
    static bool IsContour(const CDrawableObject& object);
    static bool IsContourName(const std::string& name);
    // The picture an outline shows once filled: its item's, in the outline's folder (given with
    // its separator).
    static std::string FilledPicture(const std::string& folder, const std::string& contourName);
    void HideAllContours();
    // Shows the layer's outlines and counts them as empty.
    void ShowContourLayer(int layer);
    void NextContourLayer();
    // The outline shows its item; the layer moves on when this empties it.
    void PlaceItem(CDrawableObject& contour);
    void SetEmptyCount(int count) { emptyCount = count; }
    int EmptyCount() const { return emptyCount; }
    int Layer() const { return layer; }
    // The outlines the player filled, in order.
    const std::vector<std::string>& Filled() const { return filled; }
    // Fills those outlines again, in order, with their icons taken from the tray, without a
    // sound; an outline not shown now or without its icon is passed over.
    void FillAgain(const std::vector<std::string>& contours);
    bool IsSolved() const { return solved; }

    // Mouse: clicks (1 left, -1 right; others do nothing) and moves of the carried icon.
    void MouseDown(int x, int y, int clickCount);
    // A left release over an outline drops the carried icon as a click there does; elsewhere
    // the icon stays carried.
    void LeftMouseUp(int x, int y);
    void MouseMove(int x, int y);
    // The carried icon goes back to its place, without a sound.
    void ReturnHeld();

    // The tiles (always, or only for an empty tray) around the anchor, the slots and the tray
    // frame; the carried icon is drawn by DrawHeld.
    void Draw(Graphics& graphics, FloatPoint& anchor, bool tilesAlways) const;
    void DrawHeld(Graphics& graphics) const;

    const std::vector<std::unique_ptr<SuitcaseItemSlot>>& Slots() const { return slots; }
    SuitcaseItemSlot* Held() const { return held; }
    float ScrollTarget() const { return scrollTarget; }
    float ScrollPosition() const { return scrollPosition; }

private:
    void LeftClick(int x, int y);
    void RightClick();
    // Drops the carried icon where the pointer is: onto its outline, or refused on another;
    // false when it lies over no outline.
    bool DropHeld(int x, int y);
    // The carried icon fills the outline and leaves the tray.
    void Succeed(CDrawableObject& contour);
    // The outline takes the slot's icon, which leaves the tray.
    void Fill(CDrawableObject& contour, SuitcaseItemSlot* slot);
    void PlaySound(const char* path) const;
    // The centre of a place in the row as scrolled now.
    FloatPoint PlaceCentre(int place) const;
    void DrawPlaceTiles(Graphics& graphics, Image& tile) const;

    CBaseBoard& board;
    ItemTrayStyle style;
    std::vector<std::string> filled;
    std::unique_ptr<ButtonWidget> leftButton;
    std::unique_ptr<ButtonWidget> rightButton;
    std::vector<std::unique_ptr<SuitcaseItemSlot>> slots;
    float scrollTarget = 0;
    float scrollPosition = 0;
    SuitcaseItemSlot* held = nullptr;
    int lastMouseX = 0;
    int lastMouseY = 0;
    int layer = 1;
    int emptyCount = 0;
    bool solved = false;
};

} // namespace Vorn
