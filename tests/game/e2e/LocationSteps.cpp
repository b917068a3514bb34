#include "LocationSteps.h"

#include "GameDriver.h"
#include "ProfileState.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/boards/location/CXoBoard.h"
#include "game/dialogs/NotepadButton.h"
#include "game/story/ProfileManager.h"
#include "game/story/StoryServices.h"
#include "game/story/UserProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace VornTest
{

namespace
{

constexpr int kHintButton = 1;
constexpr int kOkButton = 1;
constexpr int kIdleHint = -1;
constexpr int kHintFlying = 2;
constexpr int kHintBurst = 3;
// The inventory bar: slot i's left edge is (i + scroll) * 101 + 217, slots 86 wide from y 670.
constexpr int kSlotWidth = 101;
constexpr int kFirstSlotX = 217;
constexpr int kSlotCentreOffset = 43;
constexpr int kSlotCentreY = 713;
constexpr int kBarRiseUpdates = 60;
constexpr int kVisibleSlots = Vorn::CXoBoard::kVisibleSlots;
// Updates a player reads an opened dialog before closing it (its texts then stand still).
constexpr int kReadingUpdates = 40;
constexpr int kScreenBottom = 766;
// Where a close-up's picture lies in the dialog, and its middle.
constexpr int kPictureCentreX = 33 + 270;
constexpr int kPictureCentreY = 12 + 240;
constexpr int kCloseUpDialog = 3;
constexpr int kCrowBarDialog = 2;
constexpr int kHelpDialog = 1;
// The crow-bar game's band: a click scores while the traveller is strictly inside it.
constexpr float kBandTop = 109;
constexpr float kBandBottom = 163;
constexpr int kCrowBarGame = 1;
constexpr int kCrowBarOpen = 2;

std::set<std::string> WordsOf(const std::string& text)
{
    std::istringstream in(text);
    std::set<std::string> words;
    for (std::string word; in >> word;)
        words.insert(word);
    return words;
}

std::string Joined(const std::set<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return "\"" + text + "\"";
}

const Vorn::UserProfile* Profile(Scenario& s)
{
    return s.Driver().App().GetProfileManager()->GetActiveProfile();
}

std::set<std::string> InventoryNames(Scenario& s)
{
    const std::vector<std::string> names = s.Driver().Probe().Inventory();
    return {names.begin(), names.end()};
}

bool DialogOpen(Scenario& s, int id)
{
    const auto ids = s.Driver().Probe().OpenDialogIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// <step do="click_zone" name="z"/>: the mouse rests on the centre of the enabled zone (the board
// finds the zone under the mouse in its step), then clicks it.
std::string ClickZone(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string name = step.AttributeValue("name");
    for (const GameProbe::Zone& zone : s.Driver().Probe().Zones())
    {
        if (zone.name != name || !zone.enabled)
            continue;
        const int x = zone.x + zone.width / 2, y = zone.y + zone.height / 2;
        s.Driver().MoveMouse(x, y);
        for (int i = 0; i < 3; ++i)
            s.Driver().Update();
        s.Driver().Click(x, y);
        return "";
    }
    return "no enabled zone " + name + " on " + s.Driver().Probe().LevelPath();
}

// <step do="hint"/>: the hint button is pressed once it can be; the detector's needle turns
// to an unfound listed object, the hint flies there and bursts, and the start help is gone.
std::string Hint(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    int x = 0, y = 0;
    if (!driver.UpdateUntil([&] { return probe.ButtonCentre(-1, kHintButton, x, y); },
                            IntOf(step, "updates", 600)))
        return "the hint button never shows";
    const float angle = probe.Location().dialAngle;
    driver.Click(x, y);
    if (!driver.UpdateUntil([&] { return probe.Location().hintPhase != kIdleHint; }, 10))
        return "the hint does not start";
    bool flew = false, burst = false;
    const bool ended = driver.UpdateUntil(
        [&]
        {
            const int phase = probe.Location().hintPhase;
            flew = flew || phase == kHintFlying;
            burst = burst || phase == kHintBurst;
            return phase == kIdleHint;
        },
        3000);
    if (!ended || !flew || !burst)
        return "the hint did not fly and burst";
    if (probe.Location().dialAngle == angle)
        return "the detector's needle did not turn";
    if (probe.Location().startHelp)
        return "the start help is still shown";
    return "";
}

// The first find-list target not clicked yet ("" when every one is).
std::string NextTarget(const GameProbe& probe)
{
    for (const GameProbe::FindLine& line : probe.Location().findList)
        for (const auto& [name, clicked] : line.targets)
            if (!clicked)
                return name;
    return "";
}

bool IsClicked(const GameProbe& probe, const std::string& name)
{
    for (const GameProbe::FindLine& line : probe.Location().findList)
        for (const auto& [target, clicked] : line.targets)
            if (target == name && clicked)
                return true;
    return false;
}

// Opens the container a hidden object is kept in; what went wrong, or "".
std::string OpenContainerOf(Scenario& s, const std::string& name)
{
    const GameProbe& probe = s.Driver().Probe();
    const std::string container = probe.ContainerOf(name);
    const GameProbe::BoardObject* holder = probe.FindObject(container);
    if (!holder)
        return name + " is hidden and in no container";
    s.Driver().Click(holder->HitX(), holder->HitY());
    const GameProbe::BoardObject* object = probe.FindObject(name);
    return object && object->visible ? "" : "opening " + container + " does not show " + name;
}

// Clicks a listed object at its hit point (its container opened first); what went wrong, or "".
std::string CollectOne(Scenario& s, const std::string& name)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    const GameProbe::BoardObject* object = probe.FindObject(name);
    if (!object)
        return "no object " + name;
    if (!object->visible)
        if (std::string problem = OpenContainerOf(s, name); !problem.empty())
            return problem;
    object = probe.FindObject(name);
    driver.Click(object->HitX(), object->HitY());
    if (!driver.UpdateUntil([&] { return IsClicked(probe, name); }, 5))
        return "clicking " + name + " at its hit point does not collect it";
    return "";
}

// <step do="collect"/>: every listed object not found yet is clicked at its hit point (its
// container opened first); the list is then done, line by line. <step do="collect"
// object="name"/>: that object alone, which must still be unfound.
std::string Collect(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    if (probe.Location().findList.empty())
        return "no find list on " + probe.LevelPath();
    if (const Vorn::XmlAttribute* one = step.FindAttribute("object"))
        return IsClicked(probe, one->value) ? one->value + " is found already"
                                            : CollectOne(s, one->value);
    for (std::string name = NextTarget(probe); !name.empty(); name = NextTarget(probe))
        if (std::string problem = CollectOne(s, name); !problem.empty())
            return problem;
    const auto allDone = [&]
    {
        const auto lines = probe.Location().findList;
        return std::all_of(lines.begin(), lines.end(), [](const auto& l) { return l.done; });
    };
    return driver.UpdateUntil(allDone, IntOf(step, "updates", 1000)) ? ""
                                                                     : "the find list is not done";
}

// <step do="close_dialog" id="N"/>: the dialog opens, is read for a moment, its OK button is
// clicked and it closes.
std::string CloseDialog(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const int id = IntOf(step, "id", 0);
    const std::string dialog = "dialog " + std::to_string(id);
    if (!driver.UpdateUntil([&] { return DialogOpen(s, id); }, IntOf(step, "updates", 1000)))
        return dialog + " does not open";
    int x = 0, y = 0;
    if (!driver.UpdateUntil([&] { return driver.Probe().ButtonCentre(id, kOkButton, x, y); }, 200))
        return dialog + " shows no OK button";
    for (int i = 0; i < kReadingUpdates; ++i)
        driver.Update();
    driver.Click(x, y);
    return driver.UpdateUntil([&] { return !DialogOpen(s, id); }, 200) ? ""
                                                                       : dialog + " stays open";
}

// <step do="pick_up" item="name"/>: the item lying on the level is clicked and reaches the
// inventory.
std::string PickUp(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string item = step.AttributeValue("item");
    const GameProbe::BoardObject* object = s.Driver().Probe().FindObject(item);
    if (!object || !object->visible)
        return "no visible " + item + " on " + s.Driver().Probe().LevelPath();
    s.Driver().Click(object->HitX(), object->HitY());
    if (s.Driver().UpdateUntil([&] { return InventoryNames(s).count(item) != 0; }, 1000))
        return "";
    return item + " never reaches the inventory";
}

// <step do="expect_inventory" items="a b"/>: the inventory holds exactly these items.
std::string ExpectInventory(Scenario& s, const Vorn::XmlNode& step)
{
    const std::set<std::string> wanted = WordsOf(step.AttributeValue("items"));
    const std::set<std::string> held = InventoryNames(s);
    return held == wanted ? "" : "the inventory holds " + Joined(held);
}

// The bar's arrows are clicked until the slot of that index is among the visible ones; false
// when an arrow is missing or does not move the bar.
bool ScrollToSlot(GameDriver& driver, int index)
{
    const GameProbe& probe = driver.Probe();
    for (int tries = 0; tries < 2 * kVisibleSlots + index; ++tries)
    {
        const float place = static_cast<float>(index) + probe.Location().inventoryScroll;
        if (place >= 0 && place < kVisibleSlots)
            return true;
        int x = 0, y = 0;
        if (!probe.ButtonCentre(
                -1, place < 0 ? Vorn::CXoBoard::kLeftArrow : Vorn::CXoBoard::kRightArrow, x, y))
            return false;
        driver.MoveMouse(x, y);
        driver.Update();
        driver.Click(x, y);
        // The bar slides a slot's way.
        const float before = probe.Location().inventoryScroll;
        driver.UpdateUntil([&] { return std::abs(probe.Location().inventoryScroll - before) >= 1; },
                           kBarRiseUpdates);
    }
    return false;
}

// Points a short way into the item lying in a close-up, on the screen.
void ItemPoint(const GameProbe::CloseUpView& view, int& x, int& y)
{
    x = view.x + view.itemX + 8;
    y = view.y + view.itemY + 8;
}

// <step do="use_item" item="name" zone="z"/> or closeup="1": the mouse rests on the item's
// slot of the inventory bar until the bar has risen, the item is picked up and clicked onto
// the zone's centre or the middle of the open close-up's picture (closeup="N" with N > 1: of
// the in-game dialog N, e.g. 4 for the mower repair; at="x y": that point of the dialog instead;
// at="x y" without closeup: that point of the screen).
std::string UseItem(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    const std::string item = step.AttributeValue("item");
    const std::vector<std::string> inventory = probe.Inventory();
    const auto index = std::find(inventory.begin(), inventory.end(), item) - inventory.begin();
    if (index == static_cast<long>(inventory.size()))
        return "no " + item + " in the inventory";
    // A hidden bar rises only for a mouse below its top: rest at the screen's bottom edge first.
    driver.MoveMouse(kFirstSlotX, kScreenBottom);
    for (int i = 0; i < kBarRiseUpdates; ++i)
        driver.Update();
    if (!ScrollToSlot(driver, static_cast<int>(index)))
        return "the bar does not scroll to " + item;
    const int slotX =
        static_cast<int>((static_cast<float>(index) + probe.Location().inventoryScroll) *
                         kSlotWidth) +
        kFirstSlotX + kSlotCentreOffset;
    driver.MoveMouse(slotX, kSlotCentreY);
    driver.Update();
    driver.Click(slotX, kSlotCentreY);
    if (probe.Location().heldItem != item)
        return "the bar's " + item + " is not picked up";
    int x = 0, y = 0;
    if (const int closeUp = IntOf(step, "closeup", 0))
    {
        const GameProbe::CloseUpView view = probe.CloseUp(closeUp == 1 ? kCloseUpDialog : closeUp);
        if (!view.open)
            return "no close-up is open";
        int px = kPictureCentreX, py = kPictureCentreY;
        if (step.FindAttribute("at"))
            std::istringstream(step.AttributeValue("at")) >> px >> py;
        x = view.x + px;
        y = view.y + py;
    }
    else if (step.FindAttribute("at"))
        std::istringstream(step.AttributeValue("at")) >> x >> y;
    else
    {
        const std::string name = step.AttributeValue("zone");
        const auto zones = probe.Zones();
        const auto zone = std::find_if(zones.begin(), zones.end(),
                                       [&](const GameProbe::Zone& z) { return z.name == name; });
        if (zone == zones.end())
            return "no zone " + name;
        x = zone->x + zone->width / 2;
        y = zone->y + zone->height / 2;
    }
    driver.MoveMouse(x, y);
    for (int i = 0; i < 3; ++i)
        driver.Update();
    driver.Click(x, y);
    return "";
}

// <step do="take_closeup_item"/>: the item lying in the open close-up is clicked; the
// close-up closes.
std::string TakeCloseUpItem(Scenario& s, const Vorn::XmlNode&)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    if (!driver.UpdateUntil([&] { return probe.CloseUp(kCloseUpDialog).itemShown; }, 100))
        return "the close-up shows no item";
    int x = 0, y = 0;
    ItemPoint(probe.CloseUp(kCloseUpDialog), x, y);
    driver.Click(x, y);
    return driver.UpdateUntil([&] { return !probe.CloseUp(kCloseUpDialog).open; }, 300)
               ? ""
               : "the close-up stays open";
}

// <step do="crow_bar_game"/>: the rules are closed, the crow bar strikes each time the
// traveller is inside the band until the box opens, the success message is closed and the
// item in the box is taken (until="won": the step ends as the success message shows;
// points="N": it ends once the game holds N points).
std::string CrowBarGame(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    if (!driver.UpdateUntil([&] { return probe.CloseUp(kCrowBarDialog).open; }, 100))
        return "the crow-bar game does not open";
    Vorn::XmlNode closeMessage("step");
    closeMessage.AddAttribute("id", std::to_string(kHelpDialog));
    if (std::string problem = CloseDialog(s, closeMessage); !problem.empty())
        return "rules: " + problem;
    const auto game = [&] { return probe.CloseUp(kCrowBarDialog); };
    if (!driver.UpdateUntil([&] { return game().state == kCrowBarGame; }, 100))
        return "the game does not start";
    const int target = IntOf(step, "points", game().pointsNeeded);
    while (game().points < target)
    {
        const int before = game().points;
        const auto inBand = [&]
        {
            const GameProbe::CloseUpView view = game();
            return view.cooldown <= 0 && view.traveller > kBandTop + 2 &&
                   view.traveller < kBandBottom - 2;
        };
        if (!driver.UpdateUntil(inBand, IntOf(step, "updates", 2000)))
            return "the traveller never reaches the band";
        const GameProbe::CloseUpView view = game();
        driver.Click(view.x + view.width / 2, view.y + view.height / 2);
        if (game().points != before + 1)
            return "a strike inside the band did not score";
    }
    if (target < game().pointsNeeded)
        return "";
    if (step.AttributeValue("until") == "won")
        return driver.UpdateUntil([&] { return DialogOpen(s, kHelpDialog); }, 300)
                   ? ""
                   : "the success message does not show";
    if (std::string problem = CloseDialog(s, closeMessage); !problem.empty())
        return "success: " + problem;
    if (!driver.UpdateUntil([&] { return game().state == kCrowBarOpen && game().itemShown; }, 100))
        return "the box does not open";
    int x = 0, y = 0;
    ItemPoint(game(), x, y);
    driver.Click(x, y);
    if (!driver.UpdateUntil([&] { return !game().open; }, 300))
        return "the crow-bar game stays open";
    return driver.UpdateUntil([&] { return !probe.Location().itemFlying; }, 1000)
               ? ""
               : "the item from the box never arrives";
}

// Applies one story change written as a child of a step (as a board would have made it).
void ApplyChange(Vorn::StoryServices& story, const Vorn::XmlNode& change)
{
    const std::string name = change.AttributeValue("name");
    if (change.name == "flag")
        story.SetFlag(name, change.AttributeValue("value"));
    else if (change.name == "remove_item")
        story.RemoveItem(name);
    else if (change.name == "note")
        story.AddNote(change.AttributeValue("key"), std::atoi(change.AttributeValue("id").c_str()));
    else if (change.name == "zone")
    {
        const std::string list = change.AttributeValue("list");
        if (list == "disabled")
            story.DisableZone(name);
        else if (list == "enabled")
            story.EnableZone(name);
        else if (list == "unlocked")
            story.UnlockZone(name);
    }
}

// <step do="skip" board="what" next="level">changes</step>: a board or dialog this build does
// not have yet is recorded; the story changes it would make are applied and, with "next", the
// game goes on at that level.
std::string Skip(Scenario& s, const Vorn::XmlNode& step)
{
    s.Skipped().push_back(step.AttributeValue("board"));
    for (const Vorn::XmlNode* change : step.children)
        ApplyChange(s.Driver().App().Story(), *change);
    const std::string next = step.AttributeValue("next");
    if (next.empty())
        return "";
    s.Driver().App().ChangeLevel(next);
    const std::string wanted = Vorn::LowerCaseCp1251(next);
    return s.Driver().UpdateUntil([&] { return s.Driver().Probe().LevelPath() == wanted; }, 10)
               ? ""
               : "the game did not go on at " + next;
}

// <step do="expect_state" level="...">flags, items, zones, locks, notes, placed objects</step>:
// the chapter's end as the story defines it (a <profile_state of="end"> of the chapter file).
// The profile must hold exactly that state; a failure lists the differences and the profile.
std::string ExpectState(Scenario& s, const Vorn::XmlNode& step)
{
    const Vorn::UserProfile* profile = Profile(s);
    if (!profile)
        return "no active profile";
    return ProfileState::Compare(*profile, step);
}

// <step do="expect_notes" page="N" updates="U"/>: within U updates (default 1) the open
// pocket-PC notes dialog shows page N (0 is the oldest note).
std::string ExpectNotes(Scenario& s, const Vorn::XmlNode& step)
{
    const int page = IntOf(step, "page", 0);
    const GameProbe& probe = s.Driver().Probe();
    if (probe.NotesPage() == page ||
        s.Driver().UpdateUntil([&] { return probe.NotesPage() == page; },
                               IntOf(step, "updates", 1)))
        return "";
    return "the notes show page " + std::to_string(probe.NotesPage());
}

// <step do="expect_notes_lit" updates="U"/>: within U updates (default 1) the notes button
// shows its blink highlight.
std::string ExpectNotesLit(Scenario& s, const Vorn::XmlNode& step)
{
    const Vorn::NotepadButton* notepad = s.Driver().App().GetNotepadButton();
    if (!notepad)
        return "the game has no notes button";
    const auto lit = [&] { return notepad->IsLit(); };
    if (lit() || s.Driver().UpdateUntil(lit, IntOf(step, "updates", 1)))
        return "";
    return notepad->IsBlinking() ? "the notes button blinks but never lights"
                                 : "the notes button does not blink";
}

} // namespace

void LocationSteps::AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({
        {"click_zone", ClickZone},
        {"hint", Hint},
        {"collect", Collect},
        {"close_dialog", CloseDialog},
        {"pick_up", PickUp},
        {"expect_inventory", ExpectInventory},
        {"skip", Skip},
        {"expect_state", ExpectState},
        {"use_item", UseItem},
        {"take_closeup_item", TakeCloseUpItem},
        {"crow_bar_game", CrowBarGame},
        {"expect_notes", ExpectNotes},
        {"expect_notes_lit", ExpectNotesLit},
    });
}

} // namespace VornTest
