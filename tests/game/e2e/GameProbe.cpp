/*
 * Reads the state of a running game for tests and hands it out mostly as plain values. Queries
 * start at the application and go down to its current board, open dialogs, widgets or active
 * profile, casting the board or dialog when only one kind has the answer. If that kind is absent
 * the result is empty, null, -1 or a view left at its defaults. The level history and the object
 * list behind FindObject are kept in the probe between calls; the other answers are worked out on
 * each call and describe only that moment.
 */
#include "GameProbe.h"

#include "game/dialogs/CInGameDialog.h"

#include "framework/core/Strings.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/CZoomDialog.h"
#include "game/boards/base/PanelMessage.h"
#include "game/boards/comics/CComicsBoard.h"
#include "game/boards/comics/CFrameComicsBoard.h"
#include "game/boards/location/CIncreaseDialog.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/minigames/CBalanceCalculatingBoard.h"
#include "game/boards/minigames/CPuzzleBoard.h"
#include "game/boards/minigames/CTrayBoard.h"
#include "game/boards/minigames/PhotoPuzzle.h"
#include "game/boards/minigames/PuzzlePiece.h"
#include "game/boards/minigames/SuitcaseItemSlot.h"
#include "game/dialogs/CCpcDialog.h"
#include "game/dialogs/CCrowBarGameDialog.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_Manager.h"
#include "game/effects/MeshAnimation.h"
#include "game/effects/WaterEffect.h"
#include "game/frontend/CLoadScreen.h"
#include "game/frontend/CMainMenu.h"
#include "game/services/GameGlobals.h"
#include "game/services/ScreenFader.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/ProfileManager.h"

#include <algorithm>
#include <cmath>

namespace VornTest
{

std::string GameProbe::LevelPath() const
{
    return app.GetBoard() ? app.GetBoard()->GetLevelPath() : std::string();
}

std::string GameProbe::BoardKind() const
{
    return app.GetBoard() ? Vorn::LevelTypeText(app.GetBoardType()) : "";
}

// The kept list is extended, never rebuilt: with 3 names folded and 5 levels in the game, only
// indexes 3 and 4 are added. This relies on the game's list only growing at its end. The reference
// is to the probe's own list, so it shows new levels after a later call.
const std::vector<std::string>& GameProbe::LevelHistory() const
{
    // Asked after every update by a check: only the levels switched to since are folded.
    const auto& levels = app.LevelHistory();
    for (size_t i = history.size(); i < levels.size(); ++i)
        history.push_back(Vorn::LowerCaseCp1251(levels[i]));
    return history;
}

std::vector<int> GameProbe::OpenDialogIds() const
{
    std::vector<int> ids;
    for (const auto& [id, dialog] : app.dialogs)
        ids.push_back(id);
    return ids;
}

// Gives -1 both when no dialog is open under that id and when the one there is of another type.
int GameProbe::NotesPage() const
{
    const auto found = app.dialogs.find(Vorn::CDialog::kCpcDialog);
    const auto* notes =
        found == app.dialogs.end() ? nullptr : dynamic_cast<Vorn::CCpcDialog*>(found->second);
    return notes ? notes->GetPage() : -1;
}

std::vector<GameProbe::BoardObject> GameProbe::BoardObjects() const
{
    std::vector<BoardObject> result;
    if (!app.GetBoard())
        return result;
    for (const Vorn::CDrawableObject* object : app.GetBoard()->Objects())
    {
        // The frame around the centre, where the object is drawn and clicked.
        const Vorn::FloatPoint centre = object->GetPosition();
        const int width = object->GetFrameWidth(), height = object->GetFrameHeight();
        // Turns the centre into the top left corner in whole numbers: a centre x of 400.7 and a
        // width of 101 give 400 - 50 = 350.
        result.push_back({object->GetName(), object->GetRenderQueue(),
                          static_cast<int>(centre.x) - width / 2,
                          static_cast<int>(centre.y) - height / 2, width, height,
                          object->IsVisible(), object->GetImagePath()});
    }
    return result;
}

// The pointer leads into a list that each call replaces, so it holds only until the next
// FindObject; copy what is needed before looking up a second object. When names repeat, the first
// in the board's order wins.
const GameProbe::BoardObject* GameProbe::FindObject(const std::string& name) const
{
    objects = BoardObjects();
    for (const BoardObject& object : objects)
        if (object.name == name)
            return &object;
    return nullptr;
}

std::vector<GameProbe::Zone> GameProbe::Zones() const
{
    std::vector<Zone> result;
    if (app.GetBoard())
        for (const auto& zone : app.GetBoard()->Zones())
            result.push_back(Seen(zone));
    return result;
}

// Values are matched to Zone by position, so a change in the order of its members has to be made
// here as well. The eighth value only tells whether the zone has a text; the text itself follows
// further on.
GameProbe::Zone GameProbe::Seen(const Vorn::ZoneRecord& zone)
{
    return {zone.name,       zone.target,      zone.rect.x,  zone.rect.y,
            zone.rect.width, zone.rect.height, zone.enabled, !zone.text.empty(),
            zone.locked,     zone.itemName,    zone.text,    zone.lockedText};
}

namespace
{

// Live particles of every part and type of an emitter, read through the particle library.
int LiveParticles(const MP_Emitter& emitter)
{
    // Without the particle manager there is no library to ask, so the count is 0, the same as for
    // an emitter with nothing alive.
    if (!Vorn::gParticleManager)
        return 0;
    Vorn::Platform::ParticleLibrary& library = Vorn::gParticleManager->Library();
    int count = 0;
    for (int p = 0; p < library.Magic_GetEmitterCount(emitter.GetHandle()); ++p)
    {
        const auto part = library.Magic_GetEmitter(emitter.GetHandle(), p);
        for (int t = 0; t < library.Magic_GetParticlesTypeCount(part); ++t)
        {
            // Magic_GetNextParticle takes no argument: it walks the type locked last. So each type
            // is locked, walked to its end and unlocked before the next one is locked.
            library.Magic_LockParticlesType(part, t);
            while (library.Magic_GetNextParticle())
                ++count;
            library.Magic_UnlockParticlesType();
        }
    }
    return count;
}

// Measures how far the water's mesh is bent. A vertex at rest sits at its column times the cell
// width and its row times the cell height, and whatever differs from that is the wave.
void ReadWater(const Vorn::WaterEffect& water, GameProbe::ObjectEffects& effects)
{
    const Vorn::MeshGrid& grid = water.Grid();
    effects.water = true;
    // Assumed at rest until a vertex of row 0 proves otherwise.
    effects.waterTopAtRest = true;
    for (int row = 0; row < grid.Rows(); ++row)
        for (int column = 0; column < grid.Columns(); ++column)
        {
            const auto& vertex = grid.Vertex(column, row);
            const float dx = vertex.x - grid.CellWidth() * static_cast<float>(column);
            const float dy = vertex.y - grid.CellHeight() * static_cast<float>(row);
            // The larger of the two axis distances, not the diagonal. With cells 20 wide, a vertex
            // of column 3 rests at x 60; at x 63 and 1 off in y its offset is 3.
            const float offset = std::max(std::fabs(dx), std::fabs(dy));
            effects.waterLargestOffset = std::max(effects.waterLargestOffset, offset);
            // The small tolerance lets float rounding pass as rest.
            if (row == 0 && offset > 1e-4f)
                effects.waterTopAtRest = false;
        }
}

} // namespace

// The three effects are read independently, as an object may have several at once. Fields of an
// effect the object lacks keep their defaults, so check the matching flag before reading them. An
// unknown name, or no board at all, leaves found unset.
GameProbe::ObjectEffects GameProbe::Effects(const std::string& objectName) const
{
    ObjectEffects effects;
    const Vorn::CDrawableObject* object =
        app.GetBoard() ? app.GetBoard()->FindObject(objectName) : nullptr;
    if (!object)
        return effects;
    effects.found = true;
    effects.frame = object->GetFrame();
    if (const Vorn::WaterEffect* water = object->GetWaterEffect())
        ReadWater(*water, effects);
    if (const Vorn::MeshAnimation* animation = object->GetMeshAnimation())
    {
        effects.animation = true;
        effects.animationTime = animation->GetTime();
        effects.animationTriangles = animation->GetTriangleCount();
    }
    if (const MP_Emitter* emitter = object->GetEmitter())
    {
        effects.emitter = true;
        effects.emitterState = emitter->GetState();
        effects.liveParticles = LiveParticles(*emitter);
    }
    return effects;
}

// Null when there is no profile manager yet as well as when no profile is active; the inventory
// queries rely on this one check.
const Vorn::UserProfile* GameProbe::ActiveProfile() const
{
    return app.GetProfileManager() ? app.GetProfileManager()->GetActiveProfile() : nullptr;
}

std::vector<std::string> GameProbe::Inventory() const
{
    std::vector<std::string> names;
    if (const Vorn::UserProfile* profile = ActiveProfile())
        for (const auto& item : profile->Items())
            names.push_back(item->name);
    return names;
}

// Lists every item of the profile, also those scrolled out of the bar, in the order the profile
// keeps them. It is empty unless the board is a CXoBoard in inventory mode, so an empty list does
// not mean that the player owns nothing; Inventory tells that.
std::vector<GameProbe::InventorySlot> GameProbe::InventorySlots() const
{
    std::vector<InventorySlot> slots;
    const auto* board = dynamic_cast<const Vorn::CXoBoard*>(app.GetBoard());
    const Vorn::UserProfile* profile = ActiveProfile();
    if (!board || !profile || !board->IsInventoryMode())
        return slots;
    const auto& items = profile->Items();
    for (size_t i = 0; i < items.size(); ++i)
    {
        // The scroll is added to the index: at -2, item 2 stands in slot 0 and item 1 at -1,
        // outside the bar. The position may be a fraction in mid-scroll; at -0.5, item 0 is
        // already out while item 1 stands at 0.5 and counts as in.
        const float slot = static_cast<float>(i) + board->GetInventoryScroll();
        const bool inBar = slot >= 0 && slot <= Vorn::CXoBoard::kVisibleSlots - 1;
        // The final flag is true only for an item inside the bar that is not the one being held.
        slots.push_back({items[i]->name, items[i]->imagePath,
                         static_cast<int>(board->InventorySlotX(i)), board->InventorySlotTop(),
                         inBar && items[i].get() != board->GetHeldItem()});
    }
    return slots;
}

std::vector<GameProbe::SoundLoad> GameProbe::SoundLoads() const
{
    std::vector<SoundLoad> loads;
    for (const auto& load : app.GetSoundCache().Loads())
        loads.push_back({load.key, load.loaded});
    return loads;
}

int GameProbe::LoadedPictures() const
{
    return app.GetLoadedImageCount();
}

int GameProbe::MissingPictures() const
{
    return app.GetReportedMissingImageCount();
}

bool GameProbe::LoadingDone() const
{
    return app.loadingDone;
}

// Covers the shared screen fader alone; the load screen has a fade of its own, which FadesOver
// adds.
bool GameProbe::FadedIn() const
{
    return Vorn::ScreenFader::Instance().GetAlpha() <= 0;
}

bool GameProbe::FadesOver() const
{
    const auto* loadScreen = dynamic_cast<const Vorn::CLoadScreen*>(app.GetBoard());
    return FadedIn() && (!loadScreen || loadScreen->FadeAlpha() <= 0);
}

// The strictest of the three checks: FadedIn, then the load screen's own fade, then its logos. On
// any board but the load screen it equals FadedIn.
bool GameProbe::BoardShown() const
{
    const auto* loadScreen = dynamic_cast<const Vorn::CLoadScreen*>(app.GetBoard());
    return FadesOver() && (!loadScreen || loadScreen->LogosDone());
}

// A disabled button counts as not there. On false x and y keep their old values. A button at x 100
// with a width of 51 gives 100 + 25 = 125.
bool GameProbe::ButtonCentre(int dialogId, int buttonId, int& x, int& y) const
{
    const Vorn::ButtonWidget* button = FindButton(dialogId, buttonId);
    if (!button || button->disabled)
        return false;
    x = button->x + button->width / 2;
    y = button->y + button->height / 2;
    return true;
}

// A negative dialogId asks for a button of the board itself, any other for one of that open
// dialog. A button is tied to its owner through its listener, not its place in a widget tree: all
// of the manager's direct children are searched. A disabled button is still returned, which is why
// ButtonCentre checks for it.
const Vorn::ButtonWidget* GameProbe::FindButton(int dialogId, int buttonId) const
{
    // The cast is there for the two lookups through it; nothing is changed.
    auto& game = const_cast<Vorn::CGameApp&>(app);
    Vorn::ButtonListener* owner = nullptr;
    if (dialogId < 0)
        owner = dynamic_cast<Vorn::ButtonListener*>(game.GetBoard());
    else if (const auto found = app.dialogs.find(dialogId); found != app.dialogs.end())
        owner = found->second;
    if (!owner)
        return nullptr;
    for (const Vorn::Widget* widget : game.GetWidgetManager()->Children())
    {
        const auto* button = dynamic_cast<const Vorn::ButtonWidget*>(widget);
        // The button id alone is not enough, as another dialog may use the same number. Both sides
        // are ButtonListener pointers, so comparing them compares the same part of the owner.
        if (button && button->visible && button->listener == owner && button->id == buttonId)
            return button;
    }
    return nullptr;
}

// Collects what a CXoBoard shows into one view; on another kind of board found stays unset and the
// rest means nothing.
GameProbe::LocationView GameProbe::Location() const
{
    LocationView view;
    const auto* board = dynamic_cast<const Vorn::CXoBoard*>(app.GetBoard());
    if (!board)
        return view;
    view.found = true;
    for (const Vorn::FindListEntry& entry : board->FindList())
    {
        FindLine line;
        for (const Vorn::FindTarget& target : entry.targets)
            line.targets.emplace_back(target.name, target.clicked);
        line.done = entry.done;
        view.findList.push_back(std::move(line));
    }
    view.inventoryMode = board->IsInventoryMode();
    view.startHelp = board->GetStartHelp() != nullptr;
    view.hintPhase = static_cast<int>(board->GetHintPhase());
    view.dialAngle = board->GetDialAngle();
    view.itemFlying = board->GetFlyingItem() != nullptr;
    for (const Vorn::TerrainItemRecord& item : board->TerrainItems())
    {
        view.terrainItems.push_back(item.name);
        // Kept in step with terrainItems, one number per item at the same index. -1 means the item
        // has no emitter, 0 that it has one with no live particles.
        view.terrainItemParticles.push_back(item.emitter ? LiveParticles(*item.emitter) : -1);
    }
    view.heldItem = board->GetHeldItem() ? board->GetHeldItem()->name : "";
    view.inventoryScroll = board->GetInventoryScroll();
    view.shaking = board->IsShaking();
    const Vorn::FloatPoint place = board->GetCursorObject().GetPosition();
    const Vorn::FloatPoint shown = board->GetCursorObject().GetAnimatedPosition();
    // The distance between where the cursor object is placed and where its animation shows it: 3
    // across and 4 down give 5, and no displacement gives 0.
    view.shakeOffset = std::hypot(shown.x - place.x, shown.y - place.y);
    return view;
}

// The frame and the closing flag are read from any CInGameDialog; the rest depends on which of two
// kinds it is. A dialog of another kind still counts as open, but its path and item fields stay at
// their defaults.
GameProbe::CloseUpView GameProbe::CloseUp(int dialogId) const
{
    CloseUpView view;
    const auto found = app.dialogs.find(dialogId);
    auto* dialog =
        found == app.dialogs.end() ? nullptr : dynamic_cast<Vorn::CInGameDialog*>(found->second);
    if (!dialog)
        return view;
    view.open = true;
    view.closing = dialog->IsClosing();
    view.x = dialog->x;
    view.y = dialog->y;
    view.width = dialog->width;
    view.height = dialog->height;
    // Points into the dialog, whichever kind it is, so that both kinds share the code at the end.
    // It stays null for other dialogs.
    const Vorn::CloseUpFoundItem* item = nullptr;
    if (const auto* closeUp = dynamic_cast<const Vorn::CIncreaseDialog*>(dialog))
    {
        view.path = closeUp->GetCloseUpPath();
        item = &closeUp->GetFoundItem();
    }
    else if (const auto* game = dynamic_cast<const Vorn::CCrowBarGameDialog*>(dialog))
    {
        // This dialog is not asked for a path: it goes by one fixed constant.
        view.path = Vorn::CCrowBarGameDialog::kLetterBox;
        item = &game->GetFoundItem();
        view.state = game->GetState();
        view.traveller = game->GetTravellerPosition();
        view.cooldown = game->GetCooldown();
        view.points = game->GetPoints();
        view.pointsNeeded = game->GetPointsNeeded();
    }
    if (item)
    {
        view.itemShown = item->IsShown();
        view.itemX = static_cast<int>(item->X());
        view.itemY = static_cast<int>(item->Y());
    }
    return view;
}

// An empty answer means either that the board is no CXoBoard or that the object has no container
// listed; the two cannot be told apart here.
std::string GameProbe::ContainerOf(const std::string& objectName) const
{
    const auto* board = dynamic_cast<const Vorn::CXoBoard*>(app.GetBoard());
    if (!board)
        return "";
    const auto found = board->Containers().find(objectName);
    return found == board->Containers().end() ? "" : found->second;
}

std::vector<GameProbe::TrayIcon> GameProbe::TrayIcons() const
{
    std::vector<TrayIcon> icons;
    auto* board = dynamic_cast<Vorn::CTrayBoard*>(app.GetBoard());
    if (!board)
        return icons;
    for (const auto& slot : board->Tray().Slots())
    {
        const Vorn::FloatPoint centre = slot->Object().GetPosition();
        // The point is the icon's centre, cut to whole pixels, so it can be clicked as it is.
        icons.push_back(
            {slot->Object().GetName(), static_cast<int>(centre.x), static_cast<int>(centre.y)});
    }
    return icons;
}

std::vector<GameProbe::PuzzlePiece> GameProbe::PuzzlePieces() const
{
    std::vector<PuzzlePiece> pieces;
    auto* board = dynamic_cast<Vorn::CPuzzleBoard*>(app.GetBoard());
    if (!board)
        return pieces;
    // Both positions are cut to whole pixels, so two that differ by a fraction can come out equal:
    // 120.9 and 120.2 are both 120. To learn whether a piece is placed, read the flag rather than
    // compare them.
    for (const auto& piece : board->Puzzle().Pieces())
        pieces.push_back({static_cast<int>(piece->x), static_cast<int>(piece->y),
                          piece->image->Width(), piece->image->Height(),
                          static_cast<int>(piece->rightX), static_cast<int>(piece->rightY),
                          piece->placed});
    return pieces;
}

// The entries of the rows come first, row by row, then the results, marked by the last flag. With
// two rows of three entries the results start at index 6.
std::vector<GameProbe::BalanceFigure> GameProbe::BalanceFigures() const
{
    std::vector<BalanceFigure> figures;
    auto* board = dynamic_cast<Vorn::CBalanceCalculatingBoard*>(app.GetBoard());
    if (!board)
        return figures;
    // Gives the middle of the entry's rectangle, the point to click: x 40 with a width of 30 gives
    // 55.
    const auto add = [&](const Vorn::BalanceEntry& entry, bool result)
    {
        figures.push_back({entry.value, entry.rect.x + entry.rect.width / 2,
                           entry.rect.y + entry.rect.height / 2, entry.struck, result});
    };
    for (const auto& row : board->Rows())
        for (const Vorn::BalanceEntry& entry : row)
            add(entry, false);
    for (const Vorn::BalanceEntry& entry : board->Results())
        add(entry, true);
    return figures;
}

std::wstring GameProbe::Greeting() const
{
    const auto* menu = dynamic_cast<const Vorn::CMainMenu*>(app.GetBoard());
    return menu ? menu->Greeting() : std::wstring();
}

GameProbe::Comic GameProbe::ComicScene() const
{
    Comic comic;
    const auto* board = dynamic_cast<const Vorn::CComicsBoard*>(app.GetBoard());
    if (!board)
        return comic;
    comic.found = true;
    comic.phrase = board->CurrentPhrase();
    comic.phrases = static_cast<int>(board->Phrases().size());
    // A board without phrases has no current one to index, so the percentage keeps its default
    // there.
    if (!board->Phrases().empty())
        comic.typedPercent = board->Phrases()[static_cast<size_t>(comic.phrase)].TypedPercent();
    return comic;
}

// -1 means the board is of another kind, while 0 is a framed comic board with no frames.
int GameProbe::FramedPanels() const
{
    const auto* board = dynamic_cast<const Vorn::CFrameComicsBoard*>(app.GetBoard());
    return board ? static_cast<int>(board->Frames().size()) : -1;
}

// Gathers the texts a player could read at this moment, each with a label saying where it stands.
// Dialogs come first, then the board's own panel, miss mark and comic line, and last the texts of
// its zones. Zones are left out unless the board is a CXoBoard with no dialog holding the clicks.
std::vector<GameProbe::ShownText> GameProbe::ShownTexts() const
{
    std::vector<ShownText> shown;
    for (const auto& [id, dialog] : app.dialogs)
    {
        if (const auto* zoom = dynamic_cast<const Vorn::CZoomDialog*>(dialog))
            shown.push_back({"dialog " + std::to_string(id), zoom->GetText()});
        // Tested apart from the zoom dialog above, not as an alternative to it. A miss mark
        // without a reason has nothing to read and is skipped.
        if (const auto* inGame = dynamic_cast<const Vorn::CInGameDialog*>(dialog))
            if (const Vorn::MissMark& miss = inGame->GetMissMark();
                miss.Showing() && !miss.Reason().empty())
                shown.push_back({"the miss mark of dialog " + std::to_string(id), miss.Reason()});
    }
    const Vorn::CBaseBoard* board = app.GetBoard();
    if (!board)
        return shown;
    // One sliding out is being taken away: what it said was read while it stood.
    if (const Vorn::PanelMessage* panel = board->GetPanelMessage();
        panel && panel->progress <= panel->SlideOutStart())
        shown.push_back({"the help panel", panel->text});
    if (const Vorn::MissMark& miss = board->GetMissMark(); miss.Showing() && !miss.Reason().empty())
        shown.push_back({"the miss mark", miss.Reason()});
    if (const auto* comic = dynamic_cast<const Vorn::CComicsBoard*>(board);
        comic && !comic->Phrases().empty())
        shown.push_back(
            {"the comic line", comic->Phrases()[static_cast<size_t>(comic->CurrentPhrase())].text});
    // Under a dialog that holds the clicks no zone answers: neither tooltips nor locked texts
    // show.
    const auto* xo = dynamic_cast<const Vorn::CXoBoard*>(board);
    if (!xo || xo->DialogHoldsClicks())
        return shown;
    // A zone without an item lying wholly inside an earlier one that takes every click made
    // without an item is never reached: neither its tooltip nor its locked text shows.
    std::vector<Vorn::Rect> covering;
    // The order of the zones decides: one is checked only against those before it. A disabled zone
    // is neither reported nor able to cover another.
    for (const auto& zone : board->Zones())
    {
        if (!zone.enabled)
            continue;
        // If the overlap with an earlier rectangle is the zone itself, the zone lies wholly
        // inside. Under one of 100 by 100 at the origin, a 20 by 20 zone at (10, 10) is covered;
        // at (90, 10) the overlap is only 10 wide, so it is not. One rectangle has to hold it
        // alone.
        const bool covered = zone.itemName.empty() &&
                             std::any_of(covering.begin(), covering.end(),
                                         [&](const Vorn::Rect& earlier)
                                         { return earlier.Intersection(zone.rect) == zone.rect; });
        // Added after the test above, or every zone would be covered by itself. A zone that wants
        // an item and has no locked text is left out, so it hides nothing behind it.
        if (zone.itemName.empty() || !zone.lockedText.empty())
            covering.push_back(zone.rect);
        if (covered)
            continue;
        // Zone texts pass a third value of false, where the entries above leave it to its default.
        if (!zone.text.empty())
            shown.push_back({"the tooltip of zone " + zone.name, zone.text, false});
        // Independent of the tooltip, so one zone can add two entries. The board is asked for the
        // reason instead of reading lockedText directly.
        if (zone.locked)
            shown.push_back({"the locked text of zone " + zone.name, xo->WhyShut(zone), false});
    }
    return shown;
}

// Empty both without a board and when the board reports no sounds playing.
std::vector<std::string> GameProbe::LevelSounds() const
{
    return app.GetBoard() ? app.GetBoard()->GetPlayingLevelSounds() : std::vector<std::string>{};
}

} // namespace VornTest
