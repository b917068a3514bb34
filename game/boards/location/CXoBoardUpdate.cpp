// The location board's step, the reward of a complete find list and its drawing.
#include "game/boards/location/CXoBoard.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/boards/location/StartHelpPanel.h"
#include "game/dialogs/NotepadButton.h"
#include "game/effects/MP_Emitter.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/HudBar.h"
#include "game/services/ScreenFader.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/StoryServices.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <tuple>

namespace Vorn
{

namespace
{

// Advances the location board by one step, hands over the reward of a finished find list and draws
// the board in two passes. Update runs the base step first, then the pointer, hint and scripts,
// and last the reward check, so that check sees what the same step changed. Draw paints the board,
// its bar and the zones; DrawOverlay paints the tooltips, the held item and things being
// collected. The tooltip methods are plain geometry shared by the zone tooltips and the reason
// shown for a missed click. DrawZoneTooltips records its box in shownTooltip, which
// PlaceMissReason then keeps clear of.
constexpr const char* kDetector = "universal_detector";
constexpr const char* kSuitcaseSticker =
    "images/interface/help_dialog/stickers/level_1_suitcase_sticker";
constexpr int kDetectorHelpText = 111;
// Added once per step: a line that starts at 0 is at 252 after 36 steps and is held at 255 from
// the 37th. The progress step below needs about 40 steps to reach 1, so the two end at nearly the
// same time.
constexpr float kStrikeAlphaStep = 7;
constexpr float kStrikeProgressStep = 0.025f;
// Timed scripts and the carried item start a little before the fade-in is over, while the taped
// photo waits until the fader's alpha is exactly 0.
constexpr float kScriptsFadeLimit = 10;
constexpr int kHandCursor = 8;
constexpr uint32_t kZoneOutlinesKey = 113; // F2, developer mode
// Zone cursors whose tooltip moves out of the arrow's way.
constexpr int kUpCursor = 2;
constexpr int kDownCursor = 3;
constexpr int kLeftCursor = 4;
constexpr int kRightCursor = 5;

// Dialogs above which the board leaves out its flying and held items.
constexpr int kDialogsHidingItems[] = {CDialog::kCrowBarGameDialog, CDialog::kIncreaseDialog,
                                       CDialog::kRepairLawnMowerDialog};
// Dialogs with a text to read: the held item, which goes with the pointer, is left out while
// one shows, so that it never covers the text.
constexpr int kTextDialogs[] = {CDialog::kFoundItemDialog, CDialog::kHelpDialog,
                                CDialog::kCpcDialog};

} // namespace

// ---------------------------------------------------------------------------
// The step

void CXoBoard::Update()
{
    CBaseBoard::Update();
    // The base step can leave this board replaced; nothing of the rest may then run for it.
    if (IsReplaced())
        return;
    // Counts down to zero and stops there. It stands before the focus and pause test, so it also
    // runs down while the board is paused.
    if (clicksHeld > 0)
        --clicksHeld;
    // The base step deletes collected objects.
    const auto& objects = Objects();
    // The search compares addresses without reading the object, so it works for one that was just
    // deleted. It must come before UpdateHoverCursor, which does read hoveredObject.
    if (std::find(objects.begin(), objects.end(), hoveredObject) == objects.end())
        hoveredObject = nullptr;
    BoardHost& host = Host();
    // Without focus or while paused only the panel's drop is brought to its end; scripts,
    // strike-through and reward wait.
    if (!host.HasFocus() || IsPaused())
    {
        FinishPanelDrop();
        return;
    }
    UpdateWrongClicks();
    if (startHelp)
        startHelp->Update();
    UpdateBadClickShake();
    UpdateInventoryHover();
    UpdateHintFlight();
    if (NotepadButton* notepad = host.Notepad())
        notepad->Update();
    cursorObject->Update();
    // The photo is picked up only once the screen has faded in completely. OnLeave makes the same
    // call without this test, for a player who leaves earlier.
    if (ScreenFader::Instance().GetAlpha() == 0)
        TakeTapedPhoto();
    if (ScreenFader::Instance().GetAlpha() < kScriptsFadeLimit)
    {
        RunTimedScripts();
        UseCarriedItem();
    }
    // When a dialog script reports true the step ends here, and the bar, the cursor and the reward
    // are left to a later step.
    if (RunDialogScripts())
        return;
    if (HasDetector())
        UpdateDetector();
    else if (ButtonWidget* hint = GetHudButton(kHintButton))
        hint->SetVisible(false);
    UpdateHudSlide();
    UpdateInventoryBar();
    UpdateHoverCursor();
    UpdateStrikeThrough();
    GrantRewardWhenComplete();
}

// Asks for the hand over an object that has an opened image or over a terrain item. Terrain items
// are records, not drawn objects, so the object under the mouse is matched to them by name.
void CXoBoard::UpdateHoverCursor()
{
    BoardHost& host = Host();
    const CDrawableObject* under =
        FindObjectAt(static_cast<float>(host.MouseX()), static_cast<float>(host.MouseY()), false);
    const auto& items = TerrainItems();
    const bool onItem = under && std::any_of(items.begin(), items.end(),
                                             [&](const TerrainItemRecord& item)
                                             { return item.name == under->GetName(); });
    if ((hoveredObject && hoveredObject->HasOpenedImage()) || onItem)
        host.SetCursorIfCustom(kHandCursor);
}

// Moves on the lines already found and leaves the others alone. Both values are capped, so running
// it again on a finished line changes nothing.
void CXoBoard::UpdateStrikeThrough()
{
    for (FindListEntry& entry : findList)
        if (entry.done)
        {
            entry.strikeAlpha = std::min(entry.strikeAlpha + kStrikeAlphaStep, 255.0f);
            entry.strikeProgress = std::min(entry.strikeProgress + kStrikeProgressStep, 1.0f);
        }
}

void CXoBoard::OnLeave()
{
    // What waits for the fade-in, or for a time after it, is not left waiting for a visit.
    TakeTapedPhoto();
    if (BlenderHoldsSeeds())
        PourGruel();
    // A start help left unread shows again at the next visit.
    if (startHelp)
        Host().Story().SetFlag(StartHelpPanel::kFlag, StoryServices::kNoFlag);
}

// Called on every step with a clear screen and again on leaving, so it must do nothing on other
// levels or when the photo is missing or not visible.
void CXoBoard::TakeTapedPhoto()
{
    if (GetLevelPath() != kAtticTableLevel)
        return;
    const CDrawableObject* photo = FindObject(kTapedPhoto);
    if (photo && photo->IsVisible())
        PickUpTerrainItem(kTapedPhoto);
}

// Runs at the end of each full step. It does not remember that the reward was given; the emptied
// foundItems list stops the second time.
void CXoBoard::GrantRewardWhenComplete()
{
    if (IsFindListComplete())
        GrantReward(false);
}

// The shortcut that does not wait for IsFindListComplete. Flights are ended first, then the done
// marks alone decide. An empty find list passes the test too, and then foundItems decides whether
// there is something to give.
void CXoBoard::FlyEarnedReward()
{
    // A thing on its way to its line is found: its flight ends here.
    for (CDrawableObject* object : Objects())
        object->EndCollect();
    // Every line found: only the strike-through is left to wait for.
    if (std::all_of(findList.begin(), findList.end(),
                    [](const FindListEntry& entry) { return entry.done; }))
        GrantReward(true);
}

// Gives the reward once: an empty foundItems means there is none or it has been given. The zone,
// if one is named, is locked before the item is handed over.
void CXoBoard::GrantReward(bool flying)
{
    if (foundItems.empty())
        return;
    if (!lockAfterCollectZone.empty())
        Host().Story().LockZone(lockAfterCollectZone, lockAfterCollectTextId);
    GrantFoundItem(flying);
    // GrantFoundItem works on a reference to the first entry, so the list may be emptied only
    // after it has returned.
    foundItems.clear();
}

// Gives the first found item; the caller then drops the whole list. With flying set, the item goes
// into the flying slot and nothing is opened on this board.
void CXoBoard::GrantFoundItem(bool flying)
{
    if (foundItems.empty())
        return;
    const FoundItemRecord& reward = foundItems.front();
    BoardHost& host = Host();
    // The detector becomes story flags instead of an inventory item. The flags are set in both
    // cases, while the added-item step and the help dialog are left out for a flying reward.
    if (reward.name == kDetector)
    {
        StoryServices& story = host.Story();
        story.SetFlag("have_detector", StoryServices::kYes);
        story.SetFlag("special_action", "need_suitcase_board");
        if (flying)
            return;
        OnItemAdded(kDetector);
        OpenHelpDialog(host.GetText(kDetectorHelpText), host.GetImage(kSuitcaseSticker, true));
        return;
    }
    auto item = std::make_unique<InventoryItemRecord>(reward.itemTextId);
    item->text = reward.itemText;
    item->name = reward.name;
    item->imagePath = reward.itemImagePath;
    item->image = reward.itemImage;
    if (flying)
    {
        // Given without its box, which waits for the player's next board.
        KeepUnreadBox(reward.box);
        auto flight = std::make_unique<FlyingItemRecord>();
        flight->item = std::move(item);
        SetFlyingItem(std::move(flight));
        return;
    }
    // Only the item was moved from; the box still belongs to the reward record, which lives until
    // the caller clears the list.
    OfferItem(std::move(item), reward.box);
}

// ---------------------------------------------------------------------------
// Drawing

void CXoBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    if (inventoryMode)
        DrawInventoryHud(graphics);
    else
        DrawFindListHud(graphics);
    DrawSimpleEmitters(graphics);
    // The emitters draw through this global, so it is set just around their rendering and reset
    // afterwards, leaving no pointer to a graphics object that may be gone. Either emitter may be
    // null.
    gParticleGraphics = &graphics;
    for (MP_Emitter* emitter : {hintEmitter, burstEmitter})
        if (emitter)
            emitter->Render();
    gParticleGraphics = nullptr;
    if (gDeveloperMode && Host().KeyHeld(kZoneOutlinesKey))
        DrawZoneOutlines(graphics);
    DrawZones(graphics);
    // The detector is drawn in two parts: its base here, its dial in DrawOverlay.
    if (HasDetector())
        DrawDetectorBase(graphics);
    if (startHelp)
        startHelp->Draw(graphics);
}

void CXoBoard::DrawOverlay(Graphics& graphics)
{
    BoardHost& host = Host();
    if (NotepadButton* notepad = host.Notepad())
        notepad->Draw(graphics);
    if (HasDetector())
        DrawDetectorDial(graphics);
    DrawZoneTooltips(graphics);
    // One open dialog of the list is enough to leave out the flying item, the held item and the
    // labels. Objects being collected are still drawn below.
    const bool itemsHidden =
        std::any_of(std::begin(kDialogsHidingItems), std::end(kDialogsHidingItems),
                    [&](int id) { return host.FindDialog(id) != nullptr; });
    if (!itemsHidden)
    {
        DrawFlyingItem(graphics);
        DrawHeldItem(graphics);
        DrawInventoryLabels(graphics);
    }
    for (CDrawableObject* object : Objects())
        if (object->GetState() == CDrawableObject::kCollecting)
            object->DrawCollecting(graphics);
    CBaseBoard::DrawOverlay(graphics);
    // Drawn after the base overlay, so the shaking cursor lies on top of it.
    if (shaking && Host().CustomCursorsOn())
        cursorObject->DrawNow(graphics);
}

// Gives the shift of the text from the mouse. For the right arrow and a text 100 wide it is -115
// and -35: the text ends 15 pixels left of the mouse, whatever its length.
std::pair<int, int> CXoBoard::ZoneTooltipOffset(int cursor, int textWidth)
{
    switch (cursor)
    {
    case kUpCursor:
    case kDownCursor:
        return {45, 0};
    case kLeftCursor:
        return {45, -35};
    case kRightCursor:
        return {-(textWidth + 15), -35};
    default:
        return {0, 0};
    }
}

// Moves the text sideways until its backing clears the held picture, which is centred on the
// mouse. With the mouse at 400 and a picture 80 wide, the backing starts at 440 or further right,
// or ends at 360 or further left. A text starting exactly at the mouse goes right.
int CXoBoard::TooltipBesideHeldItem(int x, int textWidth, int mouseX, int heldWidth)
{
    const int half = heldWidth / 2;
    if (x >= mouseX)
        return std::max(x, mouseX + half + kTextBackLeft);
    return std::min(x, mouseX - half - (textWidth + kTextBackExtra - kTextBackLeft));
}

int CXoBoard::TooltipInsideScreen(int x, int textWidth)
{
    // The backing keeps a margin from the screen's edges.
    const int rightmost =
        gScreenWidth - kTooltipEdge - (textWidth + kTextBackExtra - kTextBackLeft);
    // The left limit is applied last and wins: a text too wide for the screen starts at the left
    // margin and runs over on the right.
    return std::max(kTextBackLeft + kTooltipEdge, std::min(x, rightmost));
}

// Tries a fixed list of places in order of preference and returns the first that passes, as the
// position of the text and not of its backing. The tests loosen in three rounds, and the first
// place is the answer when none passes.
std::pair<int, int> CXoBoard::ZoneTooltipPlace(const TooltipPlacing& placing,
                                               const std::vector<Rect>& things)
{
    const Rect& zone = placing.zone;
    const int backWidth = placing.textWidth + kTextBackExtra;
    const int besideRow = placing.mouseY + placing.dy;
    // A heldWidth of 0 means that no picture hangs on the mouse, and the position stays as it is.
    const auto sideways = [&](int x)
    {
        return placing.heldWidth > 0
                   ? TooltipBesideHeldItem(x, placing.textWidth, placing.mouseX, placing.heldWidth)
                   : x;
    };
    // Below or above the zone: under the tooltip's place, from the zone's left, to its right.
    const int fromLeft = sideways(zone.x + kTextBackLeft),
              toRight = sideways(zone.x + zone.width - backWidth + kTextBackLeft);
    // Places are text positions, so kTooltipBackAbove is added to bring the backing's top to the
    // wanted row. For a zone at 200 with height 50 the backing starts kTooltipGap below 250; in
    // the line below, it ends kTooltipGap above 200.
    const int below = zone.y + zone.height + kTooltipGap + kTooltipBackAbove;
    const int above = zone.y - kTooltipGap - placing.backHeight + kTooltipBackAbove;
    // Right of the zone before left of it: a text left of it starts far away when it is long.
    // The places above come last (the level's title is at the screen's top).
    const std::pair<int, int> places[] = {
        {placing.x, besideRow},
        {placing.x, below},
        {fromLeft, below},
        {toRight, below},
        {sideways(zone.x + zone.width + kTooltipGap + kTextBackLeft), besideRow},
        {sideways(zone.x - kTooltipGap - backWidth + kTextBackLeft), besideRow},
        {placing.x, placing.mouseY + kTooltipGap + kTooltipBackAbove},
        {placing.x, above},
        {fromLeft, above},
        {toRight, above},
        {placing.x, placing.mouseY - kTooltipGap - placing.backHeight + kTooltipBackAbove},
    };
    // The index of the first place above the zone. It must be changed when a place is added to or
    // removed from the seven before it.
    const auto* const aboveFrom = std::begin(places) + 7;
    // Inside the screen with a margin, between the bars.
    const Rect screen(kTooltipEdge, kTooltipEdge, gScreenWidth - 2 * kTooltipEdge,
                      gScreenHeight - 2 * kTooltipEdge);
    // A room without width means that the caller sets no limit, and the screen less its margin is
    // used.
    const Rect room = placing.room.width > 0 ? screen.Intersection(placing.room) : screen;
    const auto backAt = [&](const std::pair<int, int>& place)
    {
        return Rect(place.first - kTextBackLeft, place.second - kTooltipBackAbove, backWidth,
                    placing.backHeight);
    };
    // A backing fits when cutting it to the room leaves it unchanged.
    const auto inRoom = [&](const std::pair<int, int>& place)
    { return backAt(place).Intersection(room) == backAt(place); };
    // Measures from the mouse to the nearest edge of the backing, with 0 along an axis where the
    // mouse lies within its span. With the mouse at 400, 180 and a backing that starts at 430,
    // 190, the distances are 30 and 10, and 900 + 100 is compared with the squared reach.
    const auto near = [&](const std::pair<int, int>& place)
    {
        const Rect back = backAt(place);
        const int awayX =
            std::max({back.x - placing.mouseX, placing.mouseX - (back.x + back.width), 0});
        const int awayY =
            std::max({back.y - placing.mouseY, placing.mouseY - (back.y + back.height), 0});
        return inRoom(place) && awayX * awayX + awayY * awayY <= kTooltipReach * kTooltipReach;
    };
    // Boxes that only touch do not count as covering, since the overlap needs both a width and a
    // height.
    const auto free = [&](const std::pair<int, int>& place)
    {
        const Rect back = backAt(place);
        const auto covers = [&](const Rect& thing)
        {
            const Rect both = back.Intersection(thing);
            return both.width > 0 && both.height > 0;
        };
        return inRoom(place) && std::none_of(things.begin(), things.end(), covers);
    };
    // A free place near the mouse, not above it nor on the title; else any free place; else one
    // near the mouse.
    if (const auto* found =
            std::find_if(std::begin(places), aboveFrom,
                         [&](const std::pair<int, int>& place)
                         { return near(place) && free(place) && backAt(place).y >= kTitleBottom; });
        found != aboveFrom)
        return *found;
    // The two tests are lambdas of different types; std::function lets one loop run them in turn.
    // These rounds search the whole list, the places above included, and no longer keep off the
    // title.
    for (const auto& choice : {std::function<bool(const std::pair<int, int>&)>(free),
                               std::function<bool(const std::pair<int, int>&)>(near)})
        if (const auto* found = std::find_if(std::begin(places), std::end(places), choice);
            found != std::end(places))
            return *found;
    return places[0];
}

// The strip between the panel's lower edge and the bar. A panel at -60 with height 40 would end at
// -20, so the top is held at 0; the height is likewise kept from going negative.
Rect CXoBoard::TooltipRoom() const
{
    const Rect panel = PanelBox();
    const int top = std::max(0, panel.y + panel.height);
    return {0, top, gScreenWidth, std::max(0, InventoryHudTop() - top)};
}

std::vector<Rect> CXoBoard::TooltipObstacles() const
{
    std::vector<Rect> things;
    for (const CDrawableObject* object : Objects())
    {
        if (!object->IsVisible() || !object->GetImage())
            continue;
        const FloatPoint topLeft = object->GetTopLeft();
        const Rect box(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                       object->GetFrameWidth(), object->GetFrameHeight());
        // A picture that fills the screen, such as a background, is left out, or no place would
        // ever be free. One that is as wide as the screen but lower still counts.
        if (box.width < gScreenWidth || box.height < gScreenHeight)
            things.push_back(box);
    }
    return things;
}

// Finds a place for a box whose size is settled and returns it with the same size. The box's own
// position is the first one tried.
Rect CXoBoard::PlaceMissReason(const Rect& box, int atX, int atY,
                               const std::vector<Rect>& clearOf) const
{
    std::vector<Rect> things = TooltipObstacles();
    // Placed beside what was clicked: the bar and its corners, else the zone there, else the
    // picture on top, else the cross.
    Rect around(atX - MissMark::kArm, atY - MissMark::kArm, 2 * MissMark::kArm, 2 * MissMark::kArm);
    // Searched from the back, because the later objects lie on top. The iterator must be used
    // before the insertions below, which may move the vector's storage; around therefore takes a
    // copy.
    const auto picture = std::find_if(things.rbegin(), things.rend(),
                                      [&](const Rect& thing) { return thing.Contains(atX, atY); });
    const int hudTop = InventoryHudTop();
    const Rect hud(kTooltipEdge, hudTop, gScreenWidth - 2 * kTooltipEdge, gScreenHeight - hudTop);
    if (atY >= hudTop)
        around = hud;
    else if (const ZoneRecord* zone = ZoneAt(atX, atY))
        around = zone->rect;
    else if (picture != things.rend())
        around = *picture;
    things.insert(things.end(), clearOf.begin(), clearOf.end());
    // Nor over the bar's items or the hint's corner.
    if (hud.height > 0)
        things.push_back(hud);
    // The bar's buttons stay clear: the reason never covers a control.
    for (const auto& button : hudButtons)
        if (button->visible)
            things.emplace_back(button->x, button->y, button->width, button->height);
    // A width of 0 means that no tooltip or panel is shown.
    for (const Rect& shown : {shownTooltip, PanelBox()})
        if (shown.width > 0)
            things.push_back(shown);
    // The offsets turn the box into a text position and the return turns it back. The row offset
    // is chosen so that adding atY gives the box's own row. No held picture and no room are
    // passed.
    const auto [x, y] = ZoneTooltipPlace({around,
                                          atX,
                                          atY,
                                          box.x + kTextBackLeft,
                                          box.y + kTooltipBackAbove - atY,
                                          box.width - kTextBackExtra,
                                          box.height,
                                          0,
                                          {}},
                                         things);
    return {x - kTextBackLeft, y - kTooltipBackAbove, box.width, box.height};
}

void CXoBoard::DrawZoneTooltips(Graphics& graphics)
{
    // Cleared before the early return, so that a tooltip no longer shown does not go on keeping
    // its place from PlaceMissReason.
    shownTooltip = {};
    BoardHost& host = Host();
    ImageFont* font = host.SimpleFont();
    if (!font)
        return;
    graphics.SetTextFont(font);
    const Image* backLeft = host.GetImage(std::string(kHudTextBackPictures) + "left", false);
    const int backHeight = backLeft ? backLeft->Height() : font->Height();
    std::vector<Rect> things;
    bool thingsGathered = false;
    // Only the zone under the pointer shows its tooltip: one the pointer has left says nothing
    // more, also while its highlight fades.
    for (const ZoneRecord& zone : Zones())
    {
        if (zone.highlight <= 0 || zone.text.empty() || &zone != GetZoneUnderCursor())
            continue;
        // The boxes are gathered only when a tooltip is really shown, and at most once per
        // drawing.
        if (!thingsGathered)
        {
            things = TooltipObstacles();
            thingsGathered = true;
        }
        const int width = font->MeasureText(zone.text);
        const auto [dx, dy] = ZoneTooltipOffset(zone.cursor, width);
        int x = host.MouseX() + dx;
        // The held item is drawn over the tooltip, centred on the mouse.
        const InventoryItemRecord* held = GetHeldItem();
        const int heldWidth = held && held->image ? held->image->Width() : 0;
        if (heldWidth > 0)
            x = TooltipBesideHeldItem(x, width, host.MouseX(), heldWidth);
        // Keeping to the screen may push the text back over the held picture. The result is only
        // the first choice; ZoneTooltipPlace still looks for a free place.
        x = TooltipInsideScreen(x, width);
        int y = 0;
        std::tie(x, y) = ZoneTooltipPlace({zone.rect, host.MouseX(), host.MouseY(), x, dy, width,
                                           backHeight, heldWidth, TooltipRoom()},
                                          things);
        // The highlight serves as alpha for backing and text alike, so both fade together.
        const int alpha = static_cast<int>(zone.highlight);
        graphics.SetTintImages(true);
        graphics.SetDrawColor(Color(255, 255, 255, alpha));
        DrawHudTextBack(graphics, static_cast<float>(x - kTextBackLeft),
                        static_cast<float>(y - kTooltipBackAbove),
                        static_cast<float>(width + kTextBackExtra));
        shownTooltip =
            Rect(x - kTextBackLeft, y - kTooltipBackAbove, width + kTextBackExtra, backHeight);
        graphics.SetTintImages(false);
        graphics.SetDrawColor(Color(0, 0, 0, alpha));
        graphics.DrawText(zone.text, x, y);
    }
}

void CXoBoard::DrawHeldItem(Graphics& graphics)
{
    const InventoryItemRecord* held = GetHeldItem();
    if (!held || !held->image)
        return;
    BoardHost& host = Host();
    if (std::any_of(std::begin(kTextDialogs), std::end(kTextDialogs),
                    [&](int id) { return host.FindDialog(id) != nullptr; }))
        return;
    // Centred on the mouse, which TooltipBesideHeldItem relies on when it keeps half the picture's
    // width clear.
    graphics.DrawImageAt(held->image, host.MouseX() - held->image->Width() / 2,
                         host.MouseY() - held->image->Height() / 2);
}

} // namespace Vorn
