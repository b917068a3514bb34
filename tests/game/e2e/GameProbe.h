#pragma once

#include <string>
#include <vector>

namespace Vorn
{
class ButtonWidget;
class CGameApp;
class UserProfile;
struct ZoneRecord;
} // namespace Vorn

namespace VornTest
{

// Reads the running game's state for the end-to-end tests. Test-only: the game knows
// nothing of it. Each game feature adds the views its scenario steps need.
class GameProbe
{
public:
    struct BoardObject
    {
        std::string name;
        int queue = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool visible = true;
        std::string picture;
        int HitX() const { return x + width / 2; }
        int HitY() const { return y + height / 2; }
    };
    struct Zone
    {
        std::string name;
        std::string target;
        int x = 0, y = 0, width = 0, height = 0;
        bool enabled = true;
        bool tooltip = false; // it has a text to show while highlighted
        bool locked = false;
        std::string wants;       // the item it takes, if any
        std::wstring text;       // its tooltip
        std::wstring lockedText; // what a click says while it is locked
    };
    // What a board object shows besides its picture.
    struct ObjectEffects
    {
        bool found = false;
        float frame = 0; // of a cell strip
        bool water = false;
        bool waterTopAtRest = false;  // the top row of the water grid
        float waterLargestOffset = 0; // pixels, the farthest vertex from its rest position
        bool animation = false;
        float animationTime = 0;
        int animationTriangles = 0;
        bool emitter = false;
        int emitterState = 0;
        int liveParticles = 0;
    };
    // A comic scene's progress (found is false on any other board).
    struct Comic
    {
        bool found = false;
        int phrase = 0;
        int phrases = 0;
        float typedPercent = 0;
    };
    struct SoundLoad
    {
        std::string name;
        bool loaded = false;
    };

    // A line of a location's find list: its targets (object name, clicked) and whether done.
    struct FindLine
    {
        std::vector<std::pair<std::string, bool>> targets;
        bool done = false;
    };
    // The location board's HUD and hint state (found = false on other boards).
    struct LocationView
    {
        bool found = false;
        std::vector<FindLine> findList;
        bool inventoryMode = false;
        bool startHelp = false;
        int hintPhase = -1; // -1 idle, 1 dial turning, 2 flying, 3 burst
        float dialAngle = 0;
        bool itemFlying = false;
        std::vector<std::string> terrainItems;
        // Live particles of each terrain item's sparkle, in the same order (-1: no sparkle).
        std::vector<int> terrainItemParticles;
        std::string heldItem;
        float inventoryScroll = 0;
        // The wrong-click shake: running, and how far (pixels) the shaking pointer is off its
        // place.
        bool shaking = false;
        float shakeOffset = 0;
    };
    // The open close-up (id 3) or crow-bar game (id 2): its place on the screen, the item
    // lying in it (dialog coordinates) and, for the crow-bar game, its state.
    struct CloseUpView
    {
        bool open = false;
        bool closing = false;
        int x = 0, y = 0, width = 0, height = 0;
        std::string path;
        bool itemShown = false;
        int itemX = 0, itemY = 0;
        int state = -1; // crow-bar game: 0 closed, 1 game, 2 open, 3 taken
        float traveller = 0;
        float cooldown = 0;
        int points = 0;
        int pointsNeeded = 0;
    };
    // An inventory item's slot: the item, its picture, the slot's top-left, and whether the bar
    // shows it there (within the six visible slots and not held).
    struct InventorySlot
    {
        std::string name;
        std::string picture;
        int x = 0, y = 0;
        bool shown = false;
    };
    // An icon of the item tray: its object's name and centre.
    struct TrayIcon
    {
        std::string name;
        int x = 0, y = 0;
    };
    // A text on the screen, or one a player brings up on the spot (a zone's tooltip by
    // hovering the zone, its locked text by clicking it; not of a zone an earlier one hides),
    // and what shows it. A message is
    // shown once, at an event (a dialog, the help panel, a comic line), and stays a while.
    struct ShownText
    {
        std::string source;
        std::wstring text;
        bool message = true;
    };
    // A piece of the photo puzzle: its top-left corner, size and place.
    struct PuzzlePiece
    {
        int x = 0, y = 0, width = 0, height = 0;
        int rightX = 0, rightY = 0;
        bool placed = false;
    };

    // A digit or result figure of the balance board: its value, click point and state.
    struct BalanceFigure
    {
        int value = 0;
        int x = 0, y = 0;
        bool struck = false;
        bool result = false;
    };

    explicit GameProbe(const Vorn::CGameApp& app) : app(app) {}

    // The current board's level path ("" without a board) and its "level_type" text.
    std::string LevelPath() const;
    std::string BoardKind() const;
    // The levels switched to since the start, case folded.
    const std::vector<std::string>& LevelHistory() const;
    std::vector<int> OpenDialogIds() const;
    // The page the open pocket-PC notes dialog shows (-1 when it is not open or has no notes).
    int NotesPage() const;
    std::vector<BoardObject> BoardObjects() const;
    const BoardObject* FindObject(const std::string& name) const;
    std::vector<Zone> Zones() const;
    // A zone record as the probe shows it.
    static Zone Seen(const Vorn::ZoneRecord& zone);
    ObjectEffects Effects(const std::string& objectName) const;
    const Vorn::UserProfile* ActiveProfile() const;
    std::vector<std::string> Inventory() const;
    // The inventory bar's slots in inventory order (none outside a location board's inventory
    // mode).
    std::vector<InventorySlot> InventorySlots() const;
    std::vector<SoundLoad> SoundLoads() const;
    int LoadedPictures() const;
    // Pictures reported missing.
    int MissingPictures() const;
    bool LoadingDone() const;
    // The fade from black that starts each board has ended.
    bool FadedIn() const;
    // No fade darkens the screen: the board has faded in, and on the load screen the logo or
    // the bar it shows is at full brightness.
    bool FadesOver() const;
    // The board shows itself: no fade darkens it, and on the load screen the logos have gone.
    bool BoardShown() const;
    // The screen point at the centre of the visible button of that id that belongs to the
    // open dialog of that id (dialogId -1: to the current board); false when there is none.
    bool ButtonCentre(int dialogId, int buttonId, int& x, int& y) const;
    // The visible button of that id that belongs to the open dialog of that id (dialogId -1:
    // to the current board), usable or disabled; null when there is none.
    const Vorn::ButtonWidget* FindButton(int dialogId, int buttonId) const;
    LocationView Location() const;
    CloseUpView CloseUp(int dialogId) const;
    // The container object a board object is kept in ("" when none).
    std::string ContainerOf(const std::string& objectName) const;
    // The icons of the current board's item tray, in tray order (none on other boards).
    std::vector<TrayIcon> TrayIcons() const;
    // The pieces of the current board's photo puzzle (none on other boards).
    std::vector<PuzzlePiece> PuzzlePieces() const;
    // The balance board's digits, then its results (none on another board).
    std::vector<BalanceFigure> BalanceFigures() const;
    // The main menu's greeting ("" on any other board).
    std::wstring Greeting() const;
    Comic ComicScene() const;
    // Panels shown on a framed comic page (-1 on any other board).
    int FramedPanels() const;
    // The texts of the open message, help and found-item dialogs, the help panel, the reason
    // beside a miss mark, the current comic line, and on a location the tooltips and locked texts
    // of its enabled zones (none while a dialog over it holds the clicks).
    std::vector<ShownText> ShownTexts() const;
    // The current board's looping level sounds, as the board keeps their paths.
    std::vector<std::string> LevelSounds() const;

private:
    const Vorn::CGameApp& app;
    mutable std::vector<BoardObject> objects; // for FindObject
    mutable std::vector<std::string> history; // the levels folded so far, for LevelHistory
};

} // namespace VornTest
