/*
 * Plays the same mouse gestures against the game with different groupings of events per update, so
 * that a test can compare the answers. Reset brings the game to a fixed start, Arrive or
 * ShowLocation brings up a level, and Play then sends the gestures and reads the answer. Play pads
 * its updates so that the first press and the final reading fall on the same update for every
 * timing, which leaves the grouping as the only difference. Waiting is done by running updates
 * without drawing, up to a fixed limit, so a game that never settles gives false instead of
 * hanging the test.
 */
#include "QuickPlayer.h"

#include "framework/core/RandomGenerator.h"
#include "framework/core/Strings.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/boards/location/CXoBoard.h"
#include "game/lint/LintManifest.h"
#include "game/services/GameGlobals.h"
#include "game/story/LevelType.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace VornTest
{

namespace
{

constexpr const wchar_t* kPlayer = L"Quick";
// Reset sets each of these to "yes" on the new player; the names must match the flags the game
// looks up, letter for letter.
constexpr const char* kMetFlags[] = {"has_dialog_whith_farmer", "farmer_dialog_1",
                                     "dialog_with_farmet_in_cabinet", "dialog_with_scientist",
                                     "goaf_sorted"};
// Updates a screen may take to open, close or land what it flies.
constexpr int kSettleUpdates = 1000;

// A double click counts as a press because it arrives in place of the second button-down, so a
// gesture made by ClickAgain has its press found as well.
bool IsPress(GameDriver::Pointer kind)
{
    return kind == GameDriver::Pointer::LeftDown || kind == GameDriver::Pointer::LeftDoubleClick ||
           kind == GameDriver::Pointer::RightDown;
}

} // namespace

QuickPlayer::Gesture QuickPlayer::Click(Point at)
{
    return {{GameDriver::Pointer::Move, at},
            {GameDriver::Pointer::LeftDown, at},
            {GameDriver::Pointer::LeftUp, at}};
}

QuickPlayer::Gesture QuickPlayer::ClickAgain(Point at)
{
    return {{GameDriver::Pointer::Move, at},
            {GameDriver::Pointer::LeftDoubleClick, at},
            {GameDriver::Pointer::LeftUp, at}};
}

QuickPlayer::Gesture QuickPlayer::Drag(Point from, Point to)
{
    return {{GameDriver::Pointer::Move, from},
            {GameDriver::Pointer::LeftDown, from},
            {GameDriver::Pointer::Move, to},
            {GameDriver::Pointer::LeftUp, to}};
}

const char* QuickPlayer::TimingName(Timing timing)
{
    static constexpr std::pair<Timing, const char*> kNames[] = {
        {Timing::Careful, "an update after every event"},
        {Timing::MoveAndPress, "move and press in one update"},
        {Timing::PressAndRelease, "press and release in one update"},
        {Timing::AllInOne, "all in one update"},
    };
    for (const auto& [named, name] : kNames)
        if (named == timing)
            return name;
    return "";
}

// The order matters: dialogs and the old board go first, while the old player still exists, then
// the player is replaced, and the shared globals and the random seed are set last, after anything
// the earlier steps may have changed in them.
void QuickPlayer::Reset()
{
    Vorn::CGameApp& app = driver.App();
    // The first entry is looked up afresh each time, since removing a dialog would leave a held
    // iterator dangling.
    while (!app.dialogs.empty())
        app.RemoveDialogById(app.dialogs.begin()->first);
    // What the last board still had in flight lands with the last player.
    app.ChangeLevel(Vorn::CGameApp::kMainMenuLevel);
    // Runs the pending deletions now, before the profile is deleted and made again under the same
    // name.
    app.ProcessDeferredDeletes();
    Vorn::ProfileManager& profiles = *app.GetProfileManager();
    profiles.DeleteProfile(kPlayer);
    profiles.AddProfile(kPlayer);
    // Set in the profile itself, which writes no file: the volumes too are the player's, so
    // that each play starts from the same.
    Vorn::UserProfile& player = *profiles.FindProfile(kPlayer);
    for (const char* volume : {"music_volume", "sound_volume"})
        player.SetFlag(volume, "0.8");
    for (const char* met : kMetFlags)
        player.SetFlag(met, "yes");
    // The player becomes active only once the volumes and flags are in place.
    profiles.SetActiveUser(kPlayer);
    Vorn::gInventoryScroll = 0;
    Vorn::gSkipFrameComics = false;
    Vorn::gAutoStartLevel.clear();
    Vorn::gRememberedFindList.clear();
    Vorn::gHudSlideOffset = 0;
    Vorn::gDialSlideOffset = 0;
    // With the same seed each play draws the same random numbers, so two answers don't differ by
    // chance.
    Vorn::GlobalRandom().Seed(Vorn::RandomGenerator::kDefaultSeed);
}

bool QuickPlayer::Arrive(const std::string& level)
{
    driver.App().ChangeLevel(level);
    // Settling comes first, so the path is read once the change of level is over. Only the
    // requested path is lower-cased, which relies on the probe giving its own in lower case.
    return Settle() && driver.Probe().LevelPath() == Vorn::LowerCaseCp1251(level);
}

std::vector<std::string> QuickPlayer::Locations()
{
    Vorn::LintManifest manifest;
    // A manifest that cannot be read marks the test as failed but doesn't stop it; the loop below
    // runs on whatever levels were read.
    if (!manifest.Read(VORN_SAMPLE_MANIFEST))
        ADD_FAILURE() << "no manifest at " << VORN_SAMPLE_MANIFEST;
    std::vector<std::string> levels;
    for (const Vorn::LintManifest::Level& level : manifest.levels)
        if (Vorn::LevelTypeOf(level.type) == Vorn::LevelType::Xo)
            levels.push_back(level.path);
    return levels;
}

Vorn::CXoBoard* QuickPlayer::ShowLocation(const std::string& level)
{
    Reset();
    Arrive(level);
    // The result of Arrive is not needed here: the cast gives the board that actually shows, or
    // null when it is of another type.
    return dynamic_cast<Vorn::CXoBoard*>(driver.App().GetBoard());
}

bool QuickPlayer::Settle()
{
    // Nothing is drawn: the answers are read from the game, not from the screen.
    for (int i = 0; i < kSettleUpdates && driver.Busy(); ++i)
        driver.UpdateWithoutDrawing();
    return !driver.Busy();
}

bool QuickPlayer::UpdateUntil(const std::function<bool()>& done)
{
    // A condition that already holds costs no update. It is asked again after the loop, so it must
    // be free of side effects.
    for (int i = 0; i < kSettleUpdates && !done(); ++i)
        driver.UpdateWithoutDrawing();
    return done();
}

void QuickPlayer::Send(const Event& event)
{
    driver.SendPointer(event.kind, event.at.x, event.at.y);
}

void QuickPlayer::Updates(int count)
{
    for (int i = 0; i < count; ++i)
        driver.UpdateWithoutDrawing();
}

// A click has three events with the press second. After the resting update, every timing handles
// the press in update 2 and the answer is read after update 23, that is 3 events plus
// kAnswerUpdates. Careful and MoveAndPress spend 3 updates on the input, the other two spend 2,
// and the final wait makes up the difference.
ClickAnswer QuickPlayer::Play(Point rest, const std::vector<Gesture>& gestures, Timing timing)
{
    std::vector<Event> events;
    for (const Gesture& gesture : gestures)
        events.insert(events.end(), gesture.begin(), gesture.end());
    const auto firstPress =
        std::find_if(events.begin(), events.end(), [](const Event& e) { return IsPress(e.kind); });
    // Updates before the first press when every event has its own.
    const int carefulLead = static_cast<int>(firstPress - events.begin());
    driver.MoveMouse(rest.x, rest.y);
    Updates(1);
    int updates = 0;
    const auto step = [&]
    {
        Updates(1);
        ++updates;
    };
    switch (timing)
    {
    case Timing::Careful:
        for (const Event& event : events)
        {
            Send(event);
            step();
        }
        break;
    case Timing::MoveAndPress:
        // Idle updates stand in for those the leading moves would have had, so the press is not
        // handled earlier than in careful play.
        for (int i = 0; i < carefulLead; ++i)
            step();
        for (auto it = events.begin(); it != events.end(); ++it)
        {
            Send(*it);
            // Moves before the first press get no update of their own; from that press on, every
            // event does, later gestures included.
            if (it >= firstPress)
                step();
        }
        break;
    case Timing::PressAndRelease:
        // One idle update fewer than the lead, because the moves sent below take an update
        // themselves.
        for (int i = 0; i < carefulLead - 1; ++i)
            step();
        for (auto it = events.begin(); it != firstPress; ++it)
            Send(*it);
        step();
        for (auto it = firstPress; it != events.end(); ++it)
            Send(*it);
        step();
        break;
    case Timing::AllInOne:
        for (int i = 0; i < carefulLead; ++i)
            step();
        for (const Event& event : events)
            Send(event);
        step();
        break;
    }
    // Brings the total to the number of events plus kAnswerUpdates, however many updates the
    // timing used.
    Updates(static_cast<int>(events.size()) - updates + kAnswerUpdates);
    return ClickAnswer::Of(driver);
}

void QuickPlayer::ClickAndSettle(Point at)
{
    for (const Event& event : Click(at))
    {
        Send(event);
        Updates(1);
    }
    Settle();
}

std::vector<QuickPlayer::Point> QuickPlayer::ButtonPoints() const
{
    std::vector<Point> points;
    Vorn::WidgetManager& manager = *driver.App().GetWidgetManager();
    std::vector<const Vorn::WidgetContainer*> pending{&manager};
    while (!pending.empty())
    {
        const Vorn::WidgetContainer* container = pending.back();
        pending.pop_back();
        for (const Vorn::Widget* child : container->Children())
        {
            // Queued before the button test, so the children of plain containers and of hidden
            // widgets are searched too.
            pending.push_back(child);
            const auto* button = dynamic_cast<const Vorn::ButtonWidget*>(child);
            if (!button || !button->visible)
                continue;
            const Vorn::WidgetPoint at = button->GetAbsolutePosition();
            const Point centre{at.x + button->width / 2, at.y + button->height / 2};
            // Leaves out a button whose centre is covered by another widget, since a click there
            // would not reach it.
            if (manager.PickWidget(centre.x, centre.y) == button)
                points.push_back(centre);
        }
    }
    return points;
}

bool QuickPlayer::ButtonCentre(int dialog, int id, Point& centre) const
{
    return driver.Probe().ButtonCentre(dialog, id, centre.x, centre.y);
}

} // namespace VornTest
