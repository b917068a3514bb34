// The location board's timed story scripts: they watch flags and board objects and act by
// themselves, and the dialog scripts that hand the player items the mini-games found.
#include "game/boards/location/CXoBoard.h"

#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/CFoundItemDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/SoundPlayer.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"

namespace Vorn
{

namespace
{

constexpr const char* kServerRoomLevel = LevelNames::kServerRoom;
constexpr const char* kLaserLevel = LevelNames::kSecretShedWithLaserBarrier;
constexpr const char* kLaboratoryLevel = LevelNames::kLaboratory;
constexpr const char* kLaboratoryImages = "images/levels/level_22_laboratory/";
// Rate passed to FadeOut for the laser rays.
constexpr float kScriptFadeRate = 0.01f;
// Time in units of gUpdateStep that the seeds must be visible before the gruel replaces them.
constexpr float kBlenderTime = 2;
constexpr int kStickersText = 311;
constexpr int kTelescopeText = 1210;

// The coverage rows of the timed and the dialog scripts.
constexpr const char* kDoorLightsRow = "timed: level_22_server_room door lights";
constexpr const char* kLaserRow = "timed: any level laser fades";
constexpr const char* kStickersRow = "timed: level_2_hero_room_stickers message 311";
constexpr const char* kBlenderRow = "timed: level_22_laboratory blender gruel";
constexpr const char* kCodeDialogRow = "dialog: computer_code";
constexpr const char* kTelescopeRow = "dialog: telescope message 1210";
constexpr const char* kNoteDialogRow = "dialog: note";

// Lists every row that the scripts below pass to Fire; a new script needs its row here too.
const ScriptCoverage::Rows kXoScriptsCoverage("level script",
                                              {kDoorLightsRow, kLaserRow, kStickersRow, kBlenderRow,
                                               kCodeDialogRow, kTelescopeRow, kNoteDialogRow});

} // namespace

// Meant to be called again and again: each script tests its trigger here and changes that state
// itself, so it does not start anew on the next call. The laser script is the only one not tied to
// a level.
void CXoBoard::RunTimedScripts()
{
    StoryServices& story = Host().Story();
    if (GetLevelPath() == kServerRoomLevel &&
        story.GetFlag("need_change_lock_color") == StoryServices::kYes)
        OpenServerRoomDoor();
    if (story.GetFlag("laser_rays_disabled") == StoryServices::kYes &&
        story.GetFlag("laser_rays_disabled_from_back") != StoryServices::kYes)
        SwitchOffLaser();
    // The stickers message shows once per run; the blender timer is never reset.
    ScriptRunState& run = Host().ScriptRun();
    if (GetLevelPath() == kStickersLevel && !run.stickersMessageShown)
    {
        // Marked as shown before the message opens, so another call cannot open a second one.
        run.stickersMessageShown = true;
        kXoScriptsCoverage.Fire(kStickersRow);
        ShowMessage(Host().GetText(kStickersText), nullptr);
    }
    if (GetLevelPath() == kLaboratoryLevel)
        RunBlender();
}

// Adds the lights to the story's level objects first, then looks for them on the board to start
// their animation. If the board has no such object, the sound and the flag still follow.
void CXoBoard::OpenServerRoomDoor()
{
    kXoScriptsCoverage.Fire(kDoorLightsRow);
    StoryServices& story = Host().Story();
    story.AddLevelObject(
        {kServerRoomLevel, "images/levels/level_22_server_room/lights_of_door", 50, 292, 2});
    if (CDrawableObject* lights = FindObject("lights_of_door"))
        lights->SetMeshAnimation("data/animations/level_22_server_room/door_lock.anm", false);
    Host().Sounds().PlaySound("sounds/levels/level_22_server_room/open_door_to_converter", false);
    // Ends the trigger that RunTimedScripts tests; otherwise the sound and animation would start
    // over on each call.
    story.SetFlag("need_change_lock_color", "no");
}

// The rays leave the story's record whichever level is open, while the fade needs the object on
// the current board.
void CXoBoard::SwitchOffLaser()
{
    kXoScriptsCoverage.Fire(kLaserRow);
    StoryServices& story = Host().Story();
    story.DeleteLevelObject({kLaserLevel, "laser"});
    if (CDrawableObject* laser = FindObject("laser"))
    {
        // Made visible first, so that the fade has something to fade from.
        laser->Show();
        laser->FadeOut(kScriptFadeRate);
    }
    // RunTimedScripts checks this second flag, which keeps the switch-off from running twice.
    story.SetFlag("laser_rays_disabled_from_back", StoryServices::kYes);
}

// Time counts only while the seeds are visible; if they go, the timer keeps what it has. It lives
// in the run state, not in the board.
void CXoBoard::RunBlender()
{
    if (!BlenderHoldsSeeds())
        return;
    float& timer = Host().ScriptRun().blenderTimer;
    timer += gUpdateStep;
    if (timer > kBlenderTime)
        PourGruel();
}

// Checks the level itself, so it can be asked on any board; elsewhere no object is looked up and
// the answer is false.
bool CXoBoard::BlenderHoldsSeeds() const
{
    const CDrawableObject* seeds =
        GetLevelPath() == kLaboratoryLevel ? FindObject("blender_with_seeds") : nullptr;
    return seeds && seeds->IsVisible();
}

void CXoBoard::PourGruel()
{
    kXoScriptsCoverage.Fire(kBlenderRow);
    const std::string images = kLaboratoryImages;
    StoryServices& story = Host().Story();
    // The gruel takes the seeds' exact place, 839 by 295, so the picture changes without a jump.
    story.AddLevelObject({kLaboratoryLevel, images + "blender_with_gruel", 839, 295, 5});
    story.DeleteLevelObject({kLaboratoryLevel, images + "blender_with_seeds", 839, 295, 5});
}

// Starts at most one script per call and returns true if it did, so several waiting flags are
// served in turn: code, telescope, note. The two that hand over items wait until no item is
// flying; the telescope message does not.
bool CXoBoard::RunDialogScripts()
{
    StoryServices& story = Host().Story();
    const bool flying = GetFlyingItem() != nullptr;
    if (story.GetFlag("need_found_code_dlg") == StoryServices::kYes && !flying)
    {
        kXoScriptsCoverage.Fire(kCodeDialogRow);
        GrantStoryItem(2602, "computer_code", "images/interface/icons/computer_code",
                       "images/interface/icons/computer_code_big", 2603);
        return true;
    }
    if (story.GetFlag("need_telescope_message") == "true")
    {
        kXoScriptsCoverage.Fire(kTelescopeRow);
        ShowMessage(Host().GetText(kTelescopeText), nullptr);
        // This flag uses "true" and "false" rather than kYes, and clearing it keeps the message
        // from returning.
        story.SetFlag("need_telescope_message", "false");
        return true;
    }
    if (story.GetFlag("need_note_dlg") == StoryServices::kYes && !flying)
    {
        kXoScriptsCoverage.Fire(kNoteDialogRow);
        GrantStoryItem(2000, "note", "images/interface/icons/note",
                       "images/interface/icons/note_big", 2001);
        return true;
    }
    return false;
}

// Builds the item with its name, text and small icon, and passes the big picture and the dialog's
// text separately as the box. textId names the item; dialogText is what the dialog says about it.
void CXoBoard::GrantStoryItem(int textId, const char* name, const char* icon, const char* bigImage,
                              int dialogText)
{
    BoardHost& host = Host();
    auto item = std::make_unique<InventoryItemRecord>(textId);
    item->text = host.GetText(textId);
    item->name = name;
    item->imagePath = icon;
    item->image = host.GetImage(icon, true);
    OfferItem(std::move(item), {bigImage, dialogText});
}

// The item passes to the dialog, which owns it from then on. If no dialog opens, it is freed when
// this method returns. A box without a picture opens the dialog with a null image.
void CXoBoard::OfferItem(std::unique_ptr<InventoryItemRecord> item, const FoundItemBox& box)
{
    BoardHost& host = Host();
    Image* image = box.picture.empty() ? nullptr : host.GetImage(box.picture, true);
    if (CFoundItemDialog* dialog = OpenFoundItemDialog(image, host.GetText(box.textId)))
    {
        dialog->SetItem(std::move(item));
        dialog->SetBox(box);
    }
}

} // namespace Vorn
