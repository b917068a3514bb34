// The board's step, its drawing, Escape, the help panel and the dialog openers.
#include "game/boards/base/CBaseBoard.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/CFoundItemDialog.h"
#include "game/boards/base/CHelpDialog.h"
#include "game/boards/base/PanelMessage.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_Manager.h"
#include "game/effects/ParticleClock.h"
#include "game/effects/ParticleEmitterList.h"
#include "game/services/AmbientSound.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/GameTextFormat.h"
#include "game/services/ScreenFader.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/ScriptCoverage.h"
#include "game/story/StoryServices.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Vorn
{

namespace
{

// Advances a board by one step, paints it layer by layer and opens its dialogs. Update runs the
// fades first, stops early when the board is paused, and otherwise goes on through the zone under
// the cursor, the arrival of a found item, a requested level change and the objects, checking
// after the parts that may replace the board. PickZone decides which zone a point belongs to, for
// the hover as well as for ZoneAt. The dialog openers share OpenDialog, which pauses the board on
// request, centres the form and hands the dialog to the host.
constexpr uint32_t kEscapeKey = 27;
constexpr const char* kHelpPanelImage = "images/interface/hud/help_panel";
constexpr const char* kFoundItemForm = "images/interface/dialog_form/dialog_form";
constexpr const char* kHelpForm = "images/interface/help_dialog/dialog_form";
constexpr const char* kMessageForm = "images/interface/help_dialog/dialog_form_mini";

// The help panel's picture once fetched (null when it is missing).
std::optional<Image*> gHelpPanel;

// A story request to leave for another level, read from the flag "special_action".
struct SpecialAction
{
    const char* value;
    const char* level;
};

// These values are written by the arrival scripts: the first by the detector, the second by the
// notepad, the third by the "note_on_wing" row. A value that differs by a letter is never matched
// and stays in the flag.
constexpr SpecialAction kSpecialActions[] = {
    {"need_suitcase_board", LevelNames::kSuitcase},
    {"need_level_2_hero_room_crow_bar", LevelNames::kHeroRoomCrowBar},
    {"after_note_on_wing", LevelNames::kRearYard},
};
constexpr const char* kSpecialActionFlag = "special_action";
constexpr const char* kNoSpecialAction = "empty";

// The names must keep the order of kSpecialActions, because RunSpecialAction fires a row by its
// index.
std::vector<std::string> UpdateCoverageRowNames()
{
    std::vector<std::string> names;
    for (const SpecialAction& row : kSpecialActions)
        names.push_back(std::string("special action: ") + row.value);
    return names;
}

const ScriptCoverage::Rows kUpdateCoverage("level script", UpdateCoverageRowNames());

// False when no dialog has this id, when the one found is not a CDialog, and while it is closing.
bool DialogOpenNotClosing(BoardHost& host, int id)
{
    auto* dialog = dynamic_cast<CDialog*>(host.FindDialog(id));
    return dialog && !dialog->IsClosing();
}

} // namespace

// ---------------------------------------------------------------------------
// The step

void CBaseBoard::Update()
{
    Widget::Update();
    MarkDirty();
    stepped = true;
    BoardHost& host = Host();
    host.SetCursorIfCustom(0);
    // Without focus the step ends here, so fades, particles, flights and story all stand still.
    if (!host.HasFocus())
        return;
    ScreenFader::Instance().Update();
    if (gParticleManager)
        gParticleManager->UpdateAll(ParticleClock::Shared().Advance(Platform::TickCount()));
    // These three run before the pause test because dialogs pause the board: the dimmer has to
    // rise and a zone's highlight has to fade while one is open.
    UpdateZones();
    UpdateDimmer();
    missMark.Update();
    if (paused)
    {
        UpdateFlightsWhilePaused();
        return;
    }
    for (const auto& sound : levelSounds)
        sound->Update();
    emitters->UpdateAll(gUpdateStep);
    UpdatePanelMessage();
    UpdateZoneUnderCursor();
    SyncTerrainItemEmitters();
    ShowUnreadBox();
    // The arrival can open a dialog, which pauses the board, or switch the level, which replaces
    // it. Both are tested below before anything else runs.
    OnFoundItemArrived(false);
    if (replaced)
        return; // the arrival switched level: this board is on its way out
    // A request made by the arrival waits while its dialog keeps the board paused.
    if (!paused)
        RunSpecialAction();
    if (replaced)
        return;
    UpdateObjects();
}

void CBaseBoard::UpdateZones()
{
    for (ZoneRecord& zone : zones)
    {
        // This is the zone found on the previous step, since UpdateZoneUnderCursor runs later in
        // Update. While paused it counts as left, so its highlight sinks to 0.
        const bool up = &zone == zoneUnderCursor && !paused;
        zone.highlight =
            std::clamp(zone.highlight + (up ? kHighlightStep : -kHighlightStep), 0.0f, 255.0f);
        if (zone.arrow)
            zone.arrow->Update();
    }
}

// A closing dialog no longer counts as shown, so the dimmer fades out along with it. The value
// moves one kDimmerStep per step and stays between 0 and kDimmerMax.
void CBaseBoard::UpdateDimmer()
{
    BoardHost& host = Host();
    const bool dialogShown = DialogOpenNotClosing(host, CDialog::kFoundItemDialog) ||
                             DialogOpenNotClosing(host, CDialog::kHelpDialog) ||
                             DialogOpenNotClosing(host, CDialog::kCpcDialog);
    dimmerAlpha =
        std::clamp(dimmerAlpha + (dialogShown ? kDimmerStep : -kDimmerStep), 0.0f, kDimmerMax);
}

float CBaseBoard::CurrentDimmerAlpha()
{
    const CBaseBoard* board = BoardHost::Current().CurrentBoard();
    return board ? board->dimmerAlpha : 0;
}

void CBaseBoard::UpdatePanelMessage()
{
    // Advance returns false when the message has run its course, and the message is destroyed
    // then.
    if (panelMessage && !panelMessage->Advance(gUpdateStep))
        panelMessage.reset();
}

// Finds the zone for a point among the enabled ones. With empty hands the first plain or locked
// zone wins at once, while an item zone without locked text is just remembered. If such an item
// zone and a door overlap in that order, empty hands get the door and a held item gets the item
// zone. The result points into the given vector and is good until that changes.
const ZoneRecord* CBaseBoard::PickZone(const std::vector<ZoneRecord>& zones, int x, int y,
                                       bool holdsItem, const std::function<void(int)>& setCursor)
{
    const ZoneRecord* picked = nullptr;
    const ZoneRecord* wayOut = nullptr;
    for (const ZoneRecord& zone : zones)
    {
        if (!zone.enabled || !zone.rect.Contains(x, y))
            continue;
        const bool takesItems = !zone.itemName.empty();
        if (!holdsItem && (!takesItems || !zone.lockedText.empty()))
        {
            // A plain zone (or a locked item zone) without an item in hand ends the search.
            setCursor(zone.cursor);
            return &zone;
        }
        // No return here: a later match replaces this one, so the last item or magnifier zone
        // under the point wins. A way out is different, as the first one found is kept.
        if (takesItems)
        {
            picked = &zone;
            setCursor(zone.cursor);
        }
        else if (holdsItem && zone.cursor == ZoneRecord::kMagnifierCursor)
            picked = &zone;
        else if (holdsItem && !wayOut && !zone.target.empty())
            wayOut = &zone;
    }
    // With an item in hand a way out still leads out, where no place takes the item.
    if (!picked && wayOut)
    {
        setCursor(wayOut->cursor);
        return wayOut;
    }
    return picked;
}

// These dialogs block the zones whether or not the board is paused. The set differs from the one
// in UpdateDimmer; kCpcDialog is in both.
bool CBaseBoard::DialogHoldsClicks() const
{
    BoardHost& host = Host();
    for (const int id : {CDialog::kCrowBarGameDialog, CDialog::kIncreaseDialog,
                         CDialog::kRepairLawnMowerDialog, CDialog::kCpcDialog})
        if (host.FindDialog(id))
            return true;
    return false;
}

// The answer here is the same for every point. ZoneAt and UpdateZoneUnderCursor both ask it, so
// the two lookups agree on when zones are dead.
bool CBaseBoard::ZonesAnswerAt(int /*x*/, int /*y*/) const
{
    return !DialogHoldsClicks();
}

const ZoneRecord* CBaseBoard::ZoneAt(int x, int y, const std::function<void(int)>& setCursor) const
{
    if (!ZonesAnswerAt(x, y))
        return nullptr;
    // PickZone calls setCursor without testing it, so an empty std::function must not be passed.
    return PickZone(zones, x, y, heldItem != nullptr, setCursor);
}

void CBaseBoard::PointerAt(int x, int y)
{
    SetZoneUnderCursor(ZoneAt(x, y));
}

void CBaseBoard::SetZoneUnderCursor(const ZoneRecord* zone)
{
    // Turns the read-only pointer into a writable one through its index: a zone two places after
    // data() becomes &zones[2]. The pointer must therefore come from this board's own zones.
    zoneUnderCursor = zone ? &zones[static_cast<size_t>(zone - zones.data())] : nullptr;
}

void CBaseBoard::UpdateZoneUnderCursor()
{
    // Cleared first, so that no zone stays lit when a dialog holds the clicks and the method
    // returns early. The zone emitters then keep the state they had.
    zoneUnderCursor = nullptr;
    BoardHost& host = Host();
    const int x = host.MouseX(), y = host.MouseY();
    if (!ZonesAnswerAt(x, y))
        return;
    SetZoneUnderCursor(PickZone(zones, x, y, heldItem != nullptr,
                                [&](int cursor) { host.SetCursorIfCustom(cursor); }));
    for (ZoneRecord& zone : zones)
    {
        if (!zone.emitter)
            continue;
        // An enabled zone is set to playing on each pass. A disabled one is interrupted only if it
        // is playing, so an emitter in another state is left to itself.
        if (zone.enabled)
            zone.emitter->SetState(MP_Emitter::kPlaying);
        else if (zone.emitter->GetState() == MP_Emitter::kPlaying)
            zone.emitter->SetState(MP_Emitter::kInterrupted);
    }
}

void CBaseBoard::SyncTerrainItemEmitters()
{
    for (TerrainItemRecord& item : terrainItems)
    {
        if (!item.emitter)
            continue;
        // The emitter follows the object of the same name: it plays while that is visible and
        // stops when it is hidden or no longer on the board.
        const CDrawableObject* picture = FindObject(item.name);
        const bool shown = picture && picture->IsVisible();
        item.emitter->SetState(shown ? MP_Emitter::kPlaying : MP_Emitter::kStopped);
    }
}

void CBaseBoard::RunSpecialAction()
{
    // A request left by an end or the menu waits for the player's next board.
    if (!IsPlayersLevel(levelPath))
        return;
    StoryServices& story = Host().Story();
    const std::string action = story.GetFlag(kSpecialActionFlag);
    for (size_t i = 0; i < std::size(kSpecialActions); ++i)
    {
        const SpecialAction& row = kSpecialActions[i];
        if (action != row.value)
            continue;
        // The flag is reset before the switch, so the request is served once and the next board
        // does not find it again.
        story.SetFlag(kSpecialActionFlag, kNoSpecialAction);
        story.ChangeLevel(row.level);
        kUpdateCoverage.Fire(i);
        return;
    }
}

void CBaseBoard::UpdateObjects()
{
    // The board owns its objects and deletes the finished ones here. After an erase the index
    // stays put, because the next object has moved into its place: if the second of three is done,
    // the third is now at index 1 and is updated next.
    for (size_t i = 0; i < objects.size();)
    {
        objects[i]->Update();
        if (objects[i]->IsDone())
        {
            delete objects[i];
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
    }
}

// ---------------------------------------------------------------------------
// Drawing

void CBaseBoard::Draw(Graphics& graphics)
{
    // Render takes no graphics argument, so the target has to be set before any emitter is drawn.
    gParticleGraphics = &graphics;
    // Each queue is finished before the next begins, so a higher queue covers a lower one. Within
    // a queue the order is objects, terrain emitters, zone emitters and then the hook.
    for (int queue = kFirstQueue; queue <= kLastQueue; ++queue)
    {
        for (CDrawableObject* object : objects)
            object->Draw(graphics, queue);
        for (const TerrainItemRecord& item : terrainItems)
            if (item.emitter && item.emitterRenderQueue == queue)
                item.emitter->Render();
        for (const ZoneRecord& zone : zones)
            if (zone.emitter && zone.emitterRenderQueue == queue)
                zone.emitter->Render();
        DrawQueueHook(graphics, queue);
    }
    QueueOverlay(0);
}

void CBaseBoard::DrawSimpleEmitters(Graphics& graphics)
{
    emitters->DrawAll(graphics);
}

void CBaseBoard::DrawOverlay(Graphics& graphics)
{
    // The fader is drawn first, which leaves the miss mark and its reason visible on top of a
    // fade.
    ScreenFader::Instance().Draw(graphics);
    missMark.Draw(graphics, Host().SimpleFont(),
                  [this](const Rect& box)
                  { return PlaceMissReason(box, missMark.X(), missMark.Y(), {}); });
}

void CBaseBoard::ShowMiss(int x, int y, const std::wstring& reason)
{
    // The host gets the first chance to show the miss; the board's own mark appears when the host
    // returns false.
    if (!Host().ShowMissOverBoard(x, y, reason))
        missMark.Show(x, y, reason);
}

// Fills locked zones red and the others green, disabled ones included, and writes the target level
// on top. Without a font the boxes are still drawn. The target is widened character by character,
// which suits plain ASCII names.
void CBaseBoard::DrawZoneOutlines(Graphics& graphics)
{
    ImageFont* font = Host().SimpleFont();
    for (const ZoneRecord& zone : zones)
    {
        graphics.SetDrawColor(zone.locked ? Color(255, 0, 0) : Color(0, 255, 0));
        graphics.FillRectangle(zone.rect);
        if (!font)
            continue;
        graphics.SetTextFont(font);
        graphics.SetDrawColor(Color(0, 0, 0));
        graphics.DrawText(std::wstring(zone.target.begin(), zone.target.end()), zone.rect.x,
                          zone.rect.y);
    }
}

void CBaseBoard::KeyDown(uint32_t key)
{
    if (key != kEscapeKey || levelPath == kLoadScreenLevel)
        return;
    // Has to come before the switch, while this board's level is still the one to remember.
    RememberLevel();
    Host().Story().ChangeLevel(kMainMenuLevel);
}

// ---------------------------------------------------------------------------
// The help panel

void CBaseBoard::ShowPanelMessage(const std::wstring& text, const void* about)
{
    // The new message is built while the old one is still alive, so it can read from it. The old
    // one is destroyed by the assignment, so its pointer must not be kept.
    panelMessage = std::make_unique<PanelMessage>(text, panelMessage.get());
    panelMessage->about = about;
}

// Names the items in the bar that are on the given list, in the order of the bar, such as "A, B"
// for two matches. Returns an empty text when none fits. The held flag is separate from the labels
// so that an item with an empty text still counts as a match.
std::wstring CBaseBoard::ItemInBarFits(const std::vector<std::string>& items) const
{
    std::wstring labels;
    bool held = false;
    for (const auto& item : Host().Story().GetItems())
        if (std::find(items.begin(), items.end(), item->name) != items.end())
        {
            labels += (held ? L", " : L"") + item->text;
            held = true;
        }
    return held ? FormatTextWithString(Host().GetText(kItemInBarFitsText), labels) : L"";
}

// Gives the plain refusal, followed by a space and the hint when something in the bar would fit.
std::wstring CBaseBoard::ItemRefusal(const std::vector<std::string>& takes) const
{
    const std::wstring refused = Host().GetText(MissMark::kItemRefusedText);
    const std::wstring inBar = ItemInBarFits(takes);
    return inBar.empty() ? refused : refused + L" " + inBar;
}

// Returns whether a message was shown, so the caller can answer in another way if not. When
// nothing fits, a message already on the panel is left alone.
bool CBaseBoard::SayItemInBarFits(const std::vector<std::string>& items, const void* about)
{
    const std::wstring text = ItemInBarFits(items);
    if (!text.empty())
        ShowPanelMessage(text, about);
    return !text.empty();
}

// Starts the message's way out but does not remove it; UpdatePanelMessage does that once it has
// finished.
void CBaseBoard::EndPanelMessage()
{
    if (panelMessage)
        panelMessage->SlideOutNow();
}

void CBaseBoard::EndPanelMessageAbout(const void* about)
{
    // The subject is compared as an address. A null subject never matches, so a message shown
    // without one is not ended here.
    if (panelMessage && about && panelMessage->about == about)
        EndPanelMessage();
}

Image* CBaseBoard::HelpPanel() const
{
    // An empty optional means not asked yet, while a stored null means asked and missing. A
    // missing picture is therefore not requested again on every draw.
    if (!gHelpPanel)
        gHelpPanel = Host().GetImage(kHelpPanelImage, true);
    return *gHelpPanel;
}

// Gives the panel's place while it slides in from the top. With a height of 60, Shown() of 0 gives
// y = -60, just off the screen, 0.5 gives -30 and 1 gives 0. The box is empty when there is no
// message or no picture.
Rect CBaseBoard::PanelBox() const
{
    Image* const panel = panelMessage ? HelpPanel() : nullptr;
    if (!panel)
        return {};
    const float h = static_cast<float>(panel->Height());
    // At whole pixels: the screen's filtered copy at a fraction lets the title under it show.
    const int y = static_cast<int>(std::lround(h * panelMessage->Shown() - h));
    return {0, y, panel->Width(), panel->Height()};
}

void CBaseBoard::DrawPanelMessage(Graphics& graphics)
{
    const Rect box = PanelBox();
    // An empty box covers both a missing message and a missing picture, so panelMessage can be
    // used below without another test.
    if (box.width <= 0)
        return;
    const float y = static_cast<float>(box.y);
    graphics.DrawImageAt(HelpPanel(), 0, box.y);
    ImageFont* font = Host().SimpleFont();
    if (!font)
        return;
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(0, 0, 0));
    // The text is centred on the screen's width, so one 200 wide starts 100 left of the middle. It
    // sits 35 below the panel's top edge and slides along with it.
    const int width = font->MeasureText(panelMessage->text);
    graphics.DrawText(panelMessage->text, gScreenWidth / 2 - width / 2, static_cast<int>(y + 35));
}

void CBaseBoard::ForgetHelpPanel()
{
    // The cached pointer outlives a single board, so it has to be forgotten whenever the image
    // behind it is released. The next HelpPanel call fetches it again.
    gHelpPanel.reset();
}

// ---------------------------------------------------------------------------
// Dialogs

template <typename DialogType>
DialogType* CBaseBoard::OpenDialog(std::unique_ptr<DialogType> dialog, Image* form, int id,
                                   bool pause)
{
    if (pause)
        SetPaused(true);
    // What a refused click said stays under no box.
    missMark.DropReason();
    // A missing form counts as 0 by 0, which puts the dialog at the middle of the board. With a
    // form 400 wide on a board 800 wide, x is 400 - 200 = 200.
    const int formWidth = form ? form->Width() : 0;
    const int formHeight = form ? form->Height() : 0;
    dialog->Resize(width / 2 - formWidth / 2, height / 2 - formHeight / 2, formWidth, formHeight);
    // The plain pointer is taken before release, because the host holds the dialog from then on.
    // Callers may set the dialog up through the returned pointer but must not delete it.
    DialogType* shown = dialog.get();
    Host().AddDialog(id, dialog.release());
    return shown;
}

CFoundItemDialog* CBaseBoard::OpenFoundItemDialog(Image* itemImage, const std::wstring& text)
{
    Image* form = Host().GetImage(kFoundItemForm, true);
    return OpenDialog(std::make_unique<CFoundItemDialog>(form, itemImage, text), form,
                      CDialog::kFoundItemDialog, true);
}

// Uses the same class and dialog id as ShowMessage but the larger form, so code that looks for
// kHelpDialog finds either of them.
CHelpDialog* CBaseBoard::OpenHelpDialog(const std::wstring& text, Image* image)
{
    Image* form = Host().GetImage(kHelpForm, true);
    return OpenDialog(std::make_unique<CHelpDialog>(form, image, text), form, CDialog::kHelpDialog,
                      true);
}

void CBaseBoard::OpenDialogOnForm(std::unique_ptr<Dialog> dialog, Image* form, bool pause)
{
    // The id is read before the move, since the order in which call arguments are evaluated is not
    // fixed and the pointer could already be empty.
    const int id = dialog->dialogId;
    OpenDialog(std::move(dialog), form, id, pause);
}

// The short form of OpenHelpDialog: the board is paused in the same way, and a null image is what
// the arrival scripts pass for text alone.
CHelpDialog* CBaseBoard::ShowMessage(const std::wstring& text, Image* image)
{
    Image* form = Host().GetImage(kMessageForm, true);
    return OpenDialog(std::make_unique<CHelpDialog>(form, image, text), form, CDialog::kHelpDialog,
                      true);
}

} // namespace Vorn
