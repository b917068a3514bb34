/*
 * Scenario steps that check what the game shows on a location: panel texts, refusals, objects,
 * zones, pointer shakes and sparkles. Each step reads its expectations from the attributes of its
 * XML node, looks at the running game through the driver, its app or its probe, and returns "" on
 * success or a sentence telling what was found instead. Steps that wait do so by running game
 * updates, so they move the game on for the steps after them.
 */
#include "LocationCheckSteps.h"

#include "GameDriver.h"
#include "GameProbe.h"
#include "TextLayoutCheck.h"

#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/PanelMessage.h"
#include "game/boards/base/ZoneRecord.h"
#include "game/services/GameTextFormat.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace VornTest
{

namespace
{

// The board's help panel message (none when it shows none).
const Vorn::PanelMessage* Panel(GameDriver& driver)
{
    const Vorn::CBaseBoard* board = driver.App().GetBoard();
    return board ? board->GetPanelMessage() : nullptr;
}

// The text the board's help panel shows ("" when it shows none).
std::wstring PanelText(GameDriver& driver)
{
    const Vorn::PanelMessage* message = Panel(driver);
    return message ? message->text : std::wstring();
}

// A message is read once it has slid in and stood for a second.
constexpr float kReadProgress = Vorn::PanelMessage::kSlideIn + 1.0f;
// Beyond the life of the longest message.
constexpr int kReadUpdates = 6000;

// The frames on which the layout check has checked the text.
int TimesChecked(const TextLayoutCheck* layout, const std::wstring& text)
{
    if (!layout)
        return 0;
    const auto found = layout->TextsChecked().find(text);
    return found == layout->TextsChecked().end() ? 0 : found->second;
}

// Waits while the player reads the message shown: until it has stood slid in and, when the
// layout check watches, the check has looked at it at rest. False when it left before that.
bool Read(GameDriver& driver, const std::wstring& text)
{
    // The count is taken before waiting, so a look at the same text from an earlier showing does
    // not pass for this one. With no layout check watching, only the time on screen matters.
    const TextLayoutCheck* layout = TextLayoutCheck::Watching();
    const int checks = TimesChecked(layout, text);
    const auto seen = [&] { return !layout || TimesChecked(layout, text) > checks; };
    driver.UpdateUntil(
        [&]
        {
            const Vorn::PanelMessage* message = Panel(driver);
            return !message || message->text != text ||
                   (seen() && message->progress >= kReadProgress);
        },
        kReadUpdates);
    // The wait also ends when the message goes or changes, so the text is compared once more to
    // tell a message read from one lost.
    return PanelText(driver) == text && seen();
}

// The label of the named item when it lies in the bar, else "".
std::wstring HeldLabel(GameDriver& driver, const std::string& item)
{
    // Names are compared exactly, and an item that is not held yields "", which ExpectPanel takes
    // as no label to show.
    const Vorn::UserProfile* profile = driver.App().GetProfileManager()->GetActiveProfile();
    if (item.empty() || !profile)
        return {};
    for (const auto& held : profile->Items())
        if (held->name == item)
            return held->text;
    return {};
}

// A text of the panel by its id, or "bar:item+item" for the item bar's text naming those items
// (as the bar holds them).
std::wstring PanelPart(GameDriver& driver, const std::string& word)
{
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix. The word "bar:rope+lamp" gives the labels of rope and lamp joined by a comma, set
    // into the bar's text; "12" gives text 12.
    if (word.rfind("bar:", 0) != 0)
        return driver.App().GetText(std::atoi(word.c_str()));
    std::wstring labels;
    std::istringstream items(word.substr(4));
    for (std::string item; std::getline(items, item, '+');)
        labels += (labels.empty() ? L"" : L", ") + HeldLabel(driver, item);
    return Vorn::FormatTextWithString(driver.App().GetText(Vorn::CBaseBoard::kItemInBarFitsText),
                                      labels);
}

} // namespace

std::string ExpectPanel(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const std::string ids = step.AttributeValue("text");
    // A missing text or "0" expects an empty panel. This is judged at once, without an update, and
    // the held attribute is not looked at.
    if (ids.empty() || ids == "0")
        return PanelText(driver).empty()
                   ? ""
                   : "the help panel shows \"" + Vorn::Platform::WideToUtf8(PanelText(driver)) +
                         "\", not nothing";
    std::wstring wanted;
    // The panel can hold several texts in one message, so the parts are joined by single spaces in
    // the order of the words.
    std::istringstream words(ids);
    for (std::string word; words >> word;)
        wanted += (wanted.empty() ? L"" : L" ") + PanelPart(driver, word);
    // A held item replaces the whole text built above with the bar's text for its label. When the
    // item is not in the bar, the text from the ids stands.
    if (const std::wstring held = HeldLabel(driver, step.AttributeValue("held")); !held.empty())
        wanted = Vorn::FormatTextWithString(
            driver.App().GetText(Vorn::CBaseBoard::kItemInBarFitsText), held);
    // Looks before updating, so a message already up is accepted without using any of the allowed
    // updates.
    if (PanelText(driver) != wanted &&
        !driver.UpdateUntil([&] { return PanelText(driver) == wanted; }, IntOf(step, "updates", 1)))
        return "the help panel shows \"" + Vorn::Platform::WideToUtf8(PanelText(driver)) +
               "\", not text " + ids;
    if (!Read(driver, wanted))
        return "text " + ids + " left the help panel before it stood at rest";
    return "";
}

std::string ExpectRefusal(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const Vorn::CBaseBoard* board = driver.App().GetBoard();
    if (!board)
        return "no board";
    // The wording comes from the board itself, so the step checks that the refusal is shown and
    // where, not which words were chosen.
    const std::wstring wanted = board->ItemRefusal({step.AttributeValue("held")});
    std::string said;
    for (const GameProbe::ShownText& shown : driver.Probe().ShownTexts())
    {
        // Both the source and the text must match, and even then the step passes only with the
        // help panel empty, so the player is not told twice.
        if (shown.source.find("miss mark") != std::string::npos && shown.text == wanted)
            return PanelText(driver).empty()
                       ? ""
                       : "the help panel also says \"" +
                             Vorn::Platform::WideToUtf8(PanelText(driver)) + "\"";
        // Collects the messages passed over, so that a failure lists what the game said in place
        // of the refusal.
        if (shown.message)
            said += " " + shown.source + ": \"" + Vorn::Platform::WideToUtf8(shown.text) + "\"";
    }
    return "no refusal \"" + Vorn::Platform::WideToUtf8(wanted) + "\" beside a red cross;" + said;
}

std::string WaitFlight(Scenario& s, const Vorn::XmlNode& step)
{
    const GameProbe& probe = s.Driver().Probe();
    return s.Driver().UpdateUntil([&] { return !probe.Location().itemFlying; },
                                  IntOf(step, "updates", 1000))
               ? ""
               : "the found item is still flying";
}

std::string ExpectObject(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string name = step.AttributeValue("name");
    const bool visible = IntOf(step, "visible", 1) != 0;
    const GameProbe& probe = s.Driver().Probe();
    // An object that does not exist matches neither state, so expecting a hidden object still
    // requires it to be on the board.
    const auto matches = [&]
    {
        const GameProbe::BoardObject* object = probe.FindObject(name);
        return object && object->visible == visible;
    };
    if (s.Driver().UpdateUntil(matches, IntOf(step, "updates", 0)))
        return "";
    if (!probe.FindObject(name))
        return "no object " + name + " on " + probe.LevelPath();
    // The object exists here, so its state must be the opposite of the one wanted.
    return name + (visible ? " is hidden" : " is shown");
}

std::string ExpectZone(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string name = step.AttributeValue("name");
    const Vorn::CBaseBoard* board = s.Driver().App().GetBoard();
    if (!board)
        return "no board";
    for (const Vorn::ZoneRecord& zone : board->Zones())
    {
        if (zone.name != name)
            continue;
        // The zone's own state serves as the fallback, so a step without this attribute compares
        // it with itself and passes. With locked at 1 on an open zone, 1 differs from 0 and the
        // step fails.
        if (IntOf(step, "locked", zone.locked) != zone.locked)
            return name + (zone.locked ? " is locked" : " is not locked");
        const bool emitter = zone.emitter != nullptr;
        // The flag is compared as a number, so the attribute has to be 0 or 1.
        if (IntOf(step, "emitter", emitter) != emitter)
            return name + (emitter ? " has an emitter" : " has no emitter");
        return "";
    }
    return "no zone " + name + " on " + board->GetLevelPath();
}

std::string BadClicks(Scenario& s, const Vorn::XmlNode& step)
{
    // Long and wide enough for a player to see; a shake without its animation ends at once.
    constexpr int kWrongClicks = 6, kVisibleUpdates = 20;
    constexpr float kVisibleOffset = 4;
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    int x = 0, y = 0;
    // The attribute "120 80" gives x 120 and y 80; an empty one leaves the click at 0, 0.
    std::istringstream(step.AttributeValue("at")) >> x >> y;
    // An update follows each click so that the clicks reach the game one by one, not as a single
    // batch.
    for (int i = 0; i < kWrongClicks; ++i)
    {
        driver.Click(x, y);
        driver.Update();
    }
    // The failure text spells out the number of clicks, so it must change together with
    // kWrongClicks.
    if (!driver.UpdateUntil([&] { return probe.Location().shaking; }, 10))
        return "six wrong clicks show no shake of the pointer";
    int updates = 0;
    float offset = 0;
    // Follows the shake to its end, keeping the widest offset and counting the looks that find it
    // still going. The count gives up past 1000, so an endless shake cannot hang the step.
    driver.UpdateUntil(
        [&]
        {
            const GameProbe::LocationView view = probe.Location();
            offset = std::max(offset, view.shakeOffset);
            return !view.shaking || ++updates > 1000;
        },
        1001);
    // Both limits must be met: 30 updates with a widest offset of 3 fail, because 3 is below 4.
    if (updates < kVisibleUpdates || offset < kVisibleOffset)
        return "the pointer shakes " + std::to_string(offset) + " pixels for " +
               std::to_string(updates) + " updates: too little to see";
    return "";
}

std::string ExpectSparkle(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string item = step.AttributeValue("item");
    const bool live = IntOf(step, "live", 1) != 0;
    const GameProbe& probe = s.Driver().Probe();
    // Kept outside the lambda so the failure texts can use the last look; -1 means the item is not
    // listed, while 0 means it is listed without particles.
    int particles = -1;
    const auto matches = [&]
    {
        const GameProbe::LocationView view = probe.Location();
        const auto found = std::find(view.terrainItems.begin(), view.terrainItems.end(), item);
        // The two lists run in parallel, so the item's position in one finds its particle count in
        // the other.
        particles =
            found == view.terrainItems.end()
                ? -1
                : view.terrainItemParticles[static_cast<size_t>(found - view.terrainItems.begin())];
        // An unlisted item fails whichever state is wanted, so live at 0 needs the item present
        // with no particles.
        return particles >= 0 && (particles > 0) == live;
    };
    if (matches() || s.Driver().UpdateUntil(matches, IntOf(step, "updates", 1)))
        return "";
    if (particles < 0)
        return "no sparkle of " + item + " on " + probe.LevelPath();
    return "the sparkle of " + item + " shows " + std::to_string(particles) + " particles";
}

} // namespace VornTest
