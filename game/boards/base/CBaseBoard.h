#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/boards/base/BoardObjectBudget.h"
#include "game/boards/base/TerrainItemRecord.h"
#include "game/boards/base/ZoneRecord.h"
#include "game/services/MissMark.h"
#include "game/story/LevelNames.h"
#include "game/story/StoryChange.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MP_Emitter;

namespace Vorn
{

class AmbientSound;
class BoardHost;
class CDrawableObject;
class CFoundItemDialog;
class CHelpDialog;
class Dialog;
class Image;
class ParticleEmitterList;
struct FlyingItemRecord;
struct FoundItemBox;
struct InventoryItemRecord;
struct PanelMessage;

// The base of every full-screen board: built by the level switch from a level file, it
// records itself as the player's level, applies the profile's zone and object changes, owns
// the level's objects, zones, terrain items, level sounds and particle emitters, updates them
// every 10 ms step, draws them render queue by render queue, opens the game's dialogs over
// itself and flies found items to the inventory bar, running their story consequences when
// they arrive. Derived boards read their own parts and add their own rules through the
// virtual hooks below.
class CBaseBoard : public Widget, public ButtonListener
{
public:
    static constexpr const char* kMainMenuLevel = LevelNames::kMainMenu;
    static constexpr const char* kLoadScreenLevel = LevelNames::kLoadScreen;
    // The way down to the steel mirror: the farmer's accounts open it, the mirror's arrival
    // closes it.
    static constexpr const char* kSteelMirrorWay = "to_dust_hole_steel_mirror";
    static constexpr const char* kPointerCursor = "images/interface/cursors/pointer";
    static constexpr const char* kClickSound = "sounds/game/button_click";
    static constexpr const char* kHoverSound = "sounds/game/button_enter";
    // Render queues drawn, lowest first; 255 is never drawn, -255 never hit.
    // "The item bar holds what it needs: %s.", the item's label in it.
    static constexpr int kItemInBarFitsText = 227;
    // The help that opens when the detector arrives: how its hint button is used.
    static constexpr int kDetectorHelpText = 111;
    static constexpr int kFirstQueue = -255;
    static constexpr int kLastQueue = 254;
    static constexpr int kEmitterCapacity = 100;
    static constexpr float kDimmerMax = 140;
    static constexpr float kDimmerStep = 3;
    static constexpr float kHighlightStep = 10;
    static constexpr float kFlightStep = 6;

    // playingSounds: the looping level sounds of the previous board (for derived boards).
    // recordLevel: the level becomes the player's current level and the profile is written.
    CBaseBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds,
               bool recordLevel);
    ~CBaseBoard() override;
    // Whether a level can be the player's current level (the front end's never is).
    static bool IsPlayersLevel(const std::string& level);

    // The step, the drawing and Escape.
    void Update() override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void KeyDown(uint32_t key) override;
    // Click and hover sounds of the buttons a board owns.
    void ButtonReleased(int id) override;
    void ButtonHoverEnter(int id) override;

    // Hooks for derived boards.
    virtual void DrawQueueHook(Graphics& /*graphics*/, int /*renderQueue*/) {}
    // Developer aid: every zone filled red (locked) or green with its target written on it.
    virtual void DrawZoneOutlines(Graphics& graphics);
    virtual void DrawZones(Graphics& /*graphics*/) {}
    virtual void SetPaused(bool pause) { paused = pause; }
    // True while the board turns every click down (it waits for something to end).
    virtual bool IgnoresClicks() const { return false; }
    // A found object is on its way: an item to the bar, or a thing found to its list line.
    virtual bool Flying() const { return flyingItem != nullptr; }
    // Whether a click there waits for a flight: while one is under way only a find counts.
    virtual bool WaitsForFlightAt(int /*x*/, int /*y*/) const { return Flying(); }
    // The board has had its first step.
    bool HasStepped() const { return stepped; }
    // A frame with the board has been presented: before it the player has not seen it, and it
    // takes no click.
    bool HasBeenShown() const { return shown; }
    void MarkShown() { shown = true; }
    // The pointer is at (x, y), for an event about to be handled: what lies under it is found
    // there, as the step finds it at the pointer's last place. Derived boards add what they
    // track under the pointer.
    virtual void PointerAt(int x, int y);
    virtual void OnContainerOpened(const std::string& /*objectName*/) {}
    virtual void OnContainerClosed(const std::string& /*objectName*/) {}
    // A collected board object reached its place on the HUD.
    virtual void OnCollectedObjectArrived(const std::string& /*objectName*/) {}
    virtual void DrawHeldItem(Graphics& /*graphics*/) {}
    virtual void DrawInventoryLabels(Graphics& /*graphics*/) {}
    virtual void CollectInventoryButtons(std::vector<Widget*>& /*buttons*/) {}
    virtual void OnItemAdded(const std::string& /*itemName*/) {}
    // Switches to the next level ("next_level" of the level file).
    virtual void Finish();
    // Remembers this level for the main menu's way back.
    virtual void RememberLevel();
    // The game ends (before the last save): what the player did here counts as done or is
    // remembered as for the main menu. Nothing by default.
    virtual void KeepAtEnd() {}
    // The board gives way to another level, or the game ends: what it waits for the screen's
    // fade-in to do is done now. Nothing by default.
    virtual void OnLeave() {}
    // The found item the player is being given (a reward earned, its box showing or flying to
    // the bar) is given now, and its story runs, as the game ends or the main menu takes over.
    void GiveFoundItemNow();

    // The profile's changes, matched by exact name (objects by level path, case folded).
    void ApplyDisabledZones();
    void ApplyEnabledZones();
    void ApplyLockedZones();
    void ApplyUnlockedZones();
    void ApplyAddedObjects();
    void ApplyDeletedObjects();
    // All six, in that order (what most board constructors do after reading their level).
    void ApplyProfileState();

    // Objects in list order; the board owns them.
    CDrawableObject* FindObject(const std::string& name) const;
    // Of the objects hit at the point, the one in the highest render queue (the later one
    // among equals), answered by its parent where it has one; null when none is hit.
    CDrawableObject* FindTopObjectAt(float x, float y) const;
    void AddObject(CDrawableObject* object);
    const std::vector<CDrawableObject*>& Objects() const { return objects; }
    const std::vector<ZoneRecord>& Zones() const { return zones; }
    const std::vector<TerrainItemRecord>& TerrainItems() const { return terrainItems; }
    const ZoneRecord* GetZoneUnderCursor() const { return zoneUnderCursor; }
    // The zone that answers at (x, y) (PickZone, where zones answer at all); null for none.
    const ZoneRecord* ZoneAt(
        int x, int y, const std::function<void(int)>& setCursor = [](int) {}) const;
    // The board's own simple particle emitters (empty unless something adds one).
    ParticleEmitterList& SimpleEmitters() { return *emitters; }
    // Stops and frees the particle emitter of every zone of that name.
    void DropZoneEmitters(const std::string& zoneName);

    // Inventory items the board shows (not owned).
    void ForgetInventoryItem(const std::string& itemName);
    InventoryItemRecord* GetHeldItem() const { return heldItem; }
    void HoldItem(InventoryItemRecord* item) { heldItem = item; }
    void DropHeldItem() { heldItem = nullptr; }
    const std::string& GetLevelPath() const { return levelPath; }
    const std::string& GetNextLevelPath() const { return nextLevelPath; }
    bool IsPaused() const { return paused; }
    float GetDimmerAlpha() const { return dimmerAlpha; }
    // The current board's dimmer, which the boxes over it draw under themselves (0 without a
    // board).
    static float CurrentDimmerAlpha();

    // The zone under the mouse at (x, y): the first enabled zone there that takes no item (or
    // is locked) when no item is held, else the last there that takes an item; with an item
    // held, the last that takes one or has the magnifier cursor. setCursor hears the cursor of
    // each zone the scan settles on in turn. Null for none.
    static const ZoneRecord* PickZone(const std::vector<ZoneRecord>& zones, int x, int y,
                                      bool holdsItem, const std::function<void(int)>& setCursor);

    // Level readers (formats of the level file and its parts).
    void ReadBackgroundAndNextLevel();
    void ReadBackgroundObjects(const std::string& backgroundPath);
    // Zones with their arrows and emitters.
    void ReadTransferZones(const std::string& zonesPath);
    // Items after the objects they lie as.
    void ReadTerrainItems(const std::string& itemsPath);

    // Level sounds: loaded by the level switch right after construction.
    void LoadLevelAudio();
    void ReadLevelSounds(const std::string& soundsPath);
    void StartLevelSound(const std::string& path);
    void StopLevelSound(const std::string& path);
    // Paths of the looping level sounds, in list order.
    std::vector<std::string> GetPlayingLevelSounds() const;
    // Stops every level sound whose path is not listed (they stay in the list).
    void StopSoundsNotIn(const std::vector<std::string>& paths);

    // A click or a drop the board turned down: a mark at that point of the screen, with the
    // reason where the board gives one; drawn over everything of the board.
    void ShowMiss(int x, int y, const std::wstring& reason = {});
    const MissMark& GetMissMark() const { return missMark; }
    // Where the reason of a mark at (atX, atY) goes, handed its box beside the point; clear of
    // the boxes given where the board finds room. As given on a board without a rule of its
    // own.
    virtual Rect PlaceMissReason(const Rect& box, int /*atX*/, int /*atY*/,
                                 const std::vector<Rect>& /*clearOf*/) const
    {
        return box;
    }

    // One of the game's dialogs over the board is open: the board's zones take no click.
    bool DialogHoldsClicks() const;

    // The sliding help panel; about: the close-up the text speaks of, null for the board.
    void ShowPanelMessage(const std::wstring& text, const void* about = nullptr);
    // What a place turned down says while items it needs lie in the item bar: their labels, in
    // the bar's order, instead of where they are found. Empty when the bar holds none of them.
    std::wstring ItemInBarFits(const std::vector<std::string>& items) const;
    // That text on the panel; false when there is none.
    bool SayItemInBarFits(const std::vector<std::string>& items, const void* about = nullptr);
    // What a held item turned down hears beside its red cross: that it does nothing here and,
    // while an item the place takes lies in the bar, which one, so that nothing else need say so.
    std::wstring ItemRefusal(const std::vector<std::string>& takes) const;
    // What the message on the panel answered is done: it slides out now.
    void EndPanelMessage();
    // The close-up closes: a message about it slides out now (one about the board stays).
    void EndPanelMessageAbout(const void* about);
    void DrawPanelMessage(Graphics& graphics);
    // Where the panel lies on the screen now (empty without a message).
    Rect PanelBox() const;
    // Drops the help panel's picture, fetched once for every board (the application's image
    // cache that owns it is going away).
    static void ForgetHelpPanel();
    // The board objects the arrival of an item takes away, as item name and picture.
    static std::vector<std::pair<std::string, std::string>> ObjectsTakenOnArrival();
    // The zones and flags the arrival of an item changes, by item name.
    static StoryChanges ArrivalChanges();
    // The items whose arrival leaves them out of the item bar: the detector and the notepad
    // join the screen, the payment the pocket, the notes the notepad, the taped photo its table.
    static const std::vector<std::string>& ItemsKeptOutOfTheBar();
    const PanelMessage* GetPanelMessage() const { return panelMessage.get(); }

    // Dialogs over the board (those that pause it unpause it when they close).
    CFoundItemDialog* OpenFoundItemDialog(Image* itemImage, const std::wstring& text);
    CHelpDialog* OpenHelpDialog(const std::wstring& text, Image* image);
    CHelpDialog* ShowMessage(const std::wstring& text, Image* image);
    // A dialog on a form picture: sized to the form, centred on the board and added under its
    // id.
    void OpenDialogOnForm(std::unique_ptr<Dialog> dialog, Image* form, bool pause);

    // The found item flying to the inventory bar (at most one).
    void SetFlyingItem(std::unique_ptr<FlyingItemRecord> record);
    const FlyingItemRecord* GetFlyingItem() const { return flyingItem.get(); }
    void DrawFlyingItem(Graphics& graphics);
    // Moves the item on and runs its arrival script once it has landed; force (the board is
    // going away) lands it at once and runs only the story's side of the script.
    void OnFoundItemArrived(bool force);
    // Moves on what flies while a screen over the board pauses it: a flight never waits for
    // what opens over it (what it brings is given once the board goes on).
    virtual void UpdateFlightsWhilePaused();
    // A reward earned whose box waits for an animation to end flies at once instead (for
    // GiveFoundItemNow). Nothing by default.
    virtual void FlyEarnedReward() {}
    // A found-item box the player has not read (an end or the main menu cut it short): the
    // player's next board shows it once.
    static void KeepUnreadBox(const FoundItemBox& box);

    // The level switch has replaced this board: handlers that switched level stop there, and
    // the board is deleted after the update.
    void MarkReplaced() { replaced = true; }
    bool IsReplaced() const { return replaced; }

protected:
    BoardHost& Host() const;
    // What the board's files may still make; every reader of them takes from it.
    BoardObjectBudget& ObjectBudget() { return objectBudget; }
    void SetNextLevelPath(const std::string& path) { nextLevelPath = path; }
    // Whether zones answer at (x, y) at all: not while a dialog over the board holds the clicks
    // (DialogHoldsClicks); derived boards add places of their own.
    virtual bool ZonesAnswerAt(int x, int y) const;
    // The board's own simple particle emitters (drawn where each board's order puts them).
    void DrawSimpleEmitters(Graphics& graphics);
    // A flag the story set ("no_flag" reads as unset).
    bool FlagSet(const std::string& flag) const;
    void UpdateDimmer();
    void UpdatePanelMessage();
    // The panel's picture (loaded once a run).
    Image* HelpPanel() const;
    void UpdateZoneUnderCursor();
    void SyncTerrainItemEmitters();
    void RunSpecialAction();
    void UpdateObjects();
    void UpdateZones();

    InventoryItemRecord* hoveredItem = nullptr; // not owned
    InventoryItemRecord* heldItem = nullptr;    // not owned

private:
    void SetZoneUnderCursor(const ZoneRecord* zone);
    void MakeZoneParts(ZoneRecord& zone);
    void MakeTerrainItemEmitter(TerrainItemRecord& item);
    void ReleaseZonesAndItems();
    template <typename Dialog>
    Dialog* OpenDialog(std::unique_ptr<Dialog> dialog, Image* form, int id, bool pause);
    // The arrival of a "dialog first" item: its dialog (not when forced) and what the item
    // does at that moment.
    bool FlightWaitsForDialog() const;
    // One step of the flying item; true once it is at its target.
    bool StepFlyingItem();
    void ShowArrivalDialog(FlyingItemRecord& flight, const std::string& name, bool force);
    // The box kept unread, on a board of the player's story with nothing over it.
    void ShowUnreadBox();
    // The arrival script, from the special items on; forced, it leaves out dialogs and
    // switches.
    void RunArrival(FlyingItemRecord& flight, const std::string& name, bool force);
    // Stops the level sounds the story has silenced on this level.
    void StopSilencedSounds();
    static MP_Emitter* DuplicateEmitter(const std::string& name);
    static void ReleaseEmitter(MP_Emitter*& emitter);

    std::string levelPath;
    bool paused = false;
    std::unique_ptr<ParticleEmitterList> emitters;
    std::vector<CDrawableObject*> objects;
    std::vector<ZoneRecord> zones;
    ZoneRecord* zoneUnderCursor = nullptr;
    std::vector<TerrainItemRecord> terrainItems;
    std::string nextLevelPath;
    std::unique_ptr<PanelMessage> panelMessage;
    std::unique_ptr<FlyingItemRecord> flyingItem;
    bool givingNow = false; // the found item is given as the game ends or the menu takes over
    float dimmerAlpha = 0;
    std::vector<std::unique_ptr<AmbientSound>> levelSounds;
    bool replaced = false;
    bool stepped = false;
    bool shown = false;
    BoardObjectBudget objectBudget;
    MissMark missMark;
};

} // namespace Vorn
