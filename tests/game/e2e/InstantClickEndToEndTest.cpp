#include "ClickAnswer.h"
#include "EndToEndFixture.h"
#include "GameDriver.h"
#include "QuickPlayer.h"

#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/CZoomDialog.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/minigames/CBalanceCalculatingBoard.h"
#include "game/boards/minigames/CComparePalmatogramBoard.h"
#include "game/boards/minigames/CDecodingRecordsBoard.h"
#include "game/boards/minigames/CGluePhotoBoard.h"
#include "game/boards/minigames/CLaserLockBoard.h"
#include "game/boards/minigames/CLownMowerBoard.h"
#include "game/boards/minigames/CSortOfGoafBoard.h"
#include "game/dialogs/CCpcDialog.h"
#include "game/dialogs/CInGameDialog.h"
#include "game/dialogs/NotepadButton.h"
#include "game/frontend/CMainMenu.h"
#include "game/frontend/COptionsDialog.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/lint/LintManifest.h"
#include "game/services/CDialog.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelNames.h"
#include "game/story/LevelType.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <typeinfo>

namespace
{

using VornTest::ClickAnswer;
using VornTest::GameDriver;
using VornTest::QuickPlayer;
using Point = QuickPlayer::Point;
using namespace Vorn::LevelNames;
using Gesture = QuickPlayer::Gesture;
using Timing = QuickPlayer::Timing;

constexpr int kMessage = Vorn::CDialog::kHelpDialog;
constexpr int kClose = Vorn::CInGameDialog::kCloseButtonId;

// A screen brought up for a click: where the pointer rests before it, the one gesture whose
// timing is varied, and two gestures whose answers add up, for the pair in one update.
struct ClickCase
{
    Point rest;
    Gesture single;
    std::vector<Gesture> pair;
};

// The usual case: a click on the first point alone, and a click on each in turn, the pointer
// resting on the second before.
ClickCase TwoClicks(Point first, Point second)
{
    return {
        second, QuickPlayer::Click(first), {QuickPlayer::Click(first), QuickPlayer::Click(second)}};
}

// The case of one click and a pair of clicks of which the second is the first one's again (a
// double click), the pointer resting elsewhere.
ClickCase ClickTwice(Point at, Point rest)
{
    return {rest, QuickPlayer::Click(at), {QuickPlayer::Click(at), QuickPlayer::ClickAgain(at)}};
}

class InstantClickTest : public VornTest::EndToEndTest
{
public:
    // Brings a screen up from the player's reset; false when it does not come.
    using Opener = std::function<bool(InstantClickTest&, ClickCase&)>;

    void StartGame()
    {
        driver.Start();
        ASSERT_TRUE(driver.WaitForLoading());
        driver.Update();
        ASSERT_TRUE(manifest.Read(VORN_SAMPLE_MANIFEST));
    }

    // The answer of the gestures on a screen opened afresh, the pointer resting where the case
    // says or where given; nullopt when the screen did not open.
    std::optional<ClickAnswer> Answer(const Opener& open, const std::vector<Gesture>& gestures,
                                      Timing timing, std::optional<Point> rest = std::nullopt)
    {
        player.Reset();
        ClickCase shown;
        if (!open(*this, shown))
            return std::nullopt;
        const ClickAnswer answer = player.Play(rest.value_or(shown.rest), gestures, timing);
        // A click that ended the game (Exit): the next play starts a new one.
        if (App().shuttingDown)
        {
            driver.Quit();
            StartGame();
        }
        return answer;
    }

    // The case the opener sets up (the screen is left open).
    std::optional<ClickCase> CaseOf(const Opener& open)
    {
        player.Reset();
        ClickCase shown;
        if (!open(*this, shown))
            return std::nullopt;
        return shown;
    }

    // Helpers of the openers.
    template <typename Board> Board* CurrentBoard()
    {
        return dynamic_cast<Board*>(driver.App().GetBoard());
    }
    bool ZoneCentre(const std::string& name, Point& centre)
    {
        for (const VornTest::GameProbe::Zone& zone : driver.Probe().Zones())
            if (zone.name == name)
            {
                centre = {zone.x + zone.width / 2, zone.y + zone.height / 2};
                return true;
            }
        return false;
    }
    bool ObjectCentre(const std::string& name, Point& centre)
    {
        const VornTest::GameProbe::BoardObject* object = driver.Probe().FindObject(name);
        if (!object || !object->visible)
            return false;
        centre = {object->HitX(), object->HitY()};
        return true;
    }
    bool DialogOpen(int id) { return driver.App().FindDialog(id) != nullptr; }
    // The message that opens by itself (a mini-game's rules) is read and closed.
    bool CloseMessageWhenItComes()
    {
        Point ok;
        if (!player.UpdateUntil([&] { return DialogOpen(kMessage); }) || !player.Settle() ||
            !player.ButtonCentre(kMessage, Vorn::CZoomDialog::kOkButtonId, ok))
            return false;
        player.ClickAndSettle(ok);
        return !DialogOpen(kMessage);
    }
    bool OpenMiniGame(const std::string& level)
    {
        return player.Arrive(level) && CloseMessageWhenItComes();
    }
    // A location with one of its zones clicked, and what it opened open.
    bool OpenFromZone(const std::string& level, const std::string& zone, int dialog)
    {
        Point centre;
        if (!player.Arrive(level) || !ZoneCentre(zone, centre))
            return false;
        player.ClickAndSettle(centre);
        return DialogOpen(dialog);
    }

    // The widget a click there reaches, for the messages.
    std::string WhatLiesAt(Point at)
    {
        const Vorn::Widget* widget = App().GetWidgetManager()->GetWidgetAt(at.x, at.y);
        if (const auto* button = dynamic_cast<const Vorn::ButtonWidget*>(widget))
            return "button " + std::to_string(button->id);
        return widget ? typeid(*widget).name() : "nothing";
    }

    const VornTest::GameProbe& Probe() const { return driver.Probe(); }
    Vorn::CGameApp& App() { return driver.App(); }

    QuickPlayer player{driver};
    Vorn::LintManifest manifest;
};

// ---------------------------------------------------------------------------
// The screens that take clicks, each with a click that changes what it shows.

bool Location(InstantClickTest& t, ClickCase& c)
{
    // The pointer on the cowshed's sign, the click on the stable's.
    Point stable, cowshed;
    if (!t.player.Arrive(kFarmYard) || !t.ZoneCentre("go_stable", stable) ||
        !t.ZoneCentre("sign_cowshed_shut", cowshed))
        return false;
    c = {cowshed, QuickPlayer::Click(stable), {}};
    return true;
}

bool LocationWhileAnItemFlies(InstantClickTest& t, ClickCase& c)
{
    // The screwdriver taken; the pair's second click, on the hay while it flies, is turned
    // down with the red cross.
    Point screwdriver, hay;
    if (!t.player.Arrive(kStableInside) || !t.ObjectCentre("screwdriver", screwdriver) ||
        !t.ZoneCentre("hay_shut", hay))
        return false;
    c = TwoClicks(screwdriver, hay);
    return true;
}

bool FindList(InstantClickTest& t, ClickCase& c)
{
    Point pitchfork, bucket;
    if (!t.player.Arrive(kCowshed) || !t.ObjectCentre("pitchfork", pitchfork) ||
        !t.ObjectCentre("bucket", bucket))
        return false;
    c = TwoClicks(pitchfork, bucket);
    return true;
}

bool CloseUp(InstantClickTest& t, ClickCase& c)
{
    // The tank in the close-up taken; then a click on the way out, below, while it closes.
    const int id = Vorn::CDialog::kIncreaseDialog;
    Point sign, close;
    if (!t.player.Arrive(kStableOutside) || !t.ZoneCentre("go_farm_yard", sign) ||
        !t.OpenFromZone(kStableOutside, "to_lawn_mower_tank", id) ||
        !t.player.ButtonCentre(id, kClose, close))
        return false;
    const VornTest::GameProbe::CloseUpView view = t.Probe().CloseUp(id);
    if (!view.itemShown)
        return false;
    const Point item{view.x + view.itemX + 8, view.y + view.itemY + 8};
    c = {close, QuickPlayer::Click(item), {QuickPlayer::Click(item), QuickPlayer::Click(sign)}};
    return true;
}

// A dialog the board opens over itself, closed with its OK; a click below it while it closes.
bool ZoomDialog(InstantClickTest& t, ClickCase& c, int id,
                const std::function<void(Vorn::CBaseBoard&)>& open)
{
    Point sign, ok;
    if (!t.player.Arrive(kCowshed) || !t.ZoneCentre("go_farm_yard", sign))
        return false;
    open(*t.CurrentBoard<Vorn::CBaseBoard>());
    if (!t.player.Settle() || !t.player.ButtonCentre(id, Vorn::CZoomDialog::kOkButtonId, ok))
        return false;
    c = TwoClicks(ok, sign);
    return true;
}

bool FoundItemDialog(InstantClickTest& t, ClickCase& c)
{
    return ZoomDialog(t, c, Vorn::CDialog::kFoundItemDialog,
                      [&](Vorn::CBaseBoard& board) {
                          board.OpenFoundItemDialog(
                              t.App().GetImage("images/interface/icons/note_big"), L"A note.");
                      });
}

bool Message(InstantClickTest& t, ClickCase& c)
{
    return ZoomDialog(t, c, kMessage,
                      [](Vorn::CBaseBoard& board) { board.ShowMessage(L"A message.", nullptr); });
}

bool HeldItemOnAPlace(InstantClickTest& t, ClickCase& c)
{
    // The crow bar held and used on the letter box; the way up clicked while the game opens.
    Vorn::UserProfile& player = *t.App().GetProfileManager()->GetActiveProfile();
    auto crowBar = std::make_unique<Vorn::InventoryItemRecord>(1044);
    crowBar->name = "crow_bar";
    crowBar->imagePath = "images/levels/level_2_hero_room_crow_bar/crow_bar_icon";
    player.AddItem(std::move(crowBar), false);
    Point letterBox, way;
    if (!t.player.Arrive(kRoadToFarm) || !t.ZoneCentre("start_crow_bar_game", letterBox) ||
        !t.ZoneCentre("go_farm_yard", way))
        return false;
    t.App().GetBoard()->HoldItem(player.Items().back().get());
    c = TwoClicks(letterBox, way);
    return true;
}

bool NotesBook(InstantClickTest& t, ClickCase& c)
{
    // The book in the corner pressed: the notes open a moment later; a thing of the list
    // clicked meanwhile.
    t.App().GetProfileManager()->GetActiveProfile()->SetFlag(Vorn::NotepadButton::kHaveNotepadFlag,
                                                             "yes");
    Point pitchfork;
    if (!t.player.Arrive(kCowshed) || !t.ObjectCentre("pitchfork", pitchfork))
        return false;
    c = TwoClicks({50, 760}, pitchfork);
    return true;
}

bool CrowBarGameCase(InstantClickTest& t, ClickCase& c)
{
    // A strike at the box (a miss while the traveller is off the band), then the close button.
    const int id = Vorn::CDialog::kCrowBarGameDialog;
    Point close;
    if (!t.OpenFromZone(kRoadToFarm, "start_crow_bar_game", id) || !t.CloseMessageWhenItComes() ||
        !t.player.ButtonCentre(id, kClose, close))
        return false;
    const VornTest::GameProbe::CloseUpView view = t.Probe().CloseUp(id);
    const Point box{view.x + view.width / 2, view.y + view.height / 3};
    c = {box, QuickPlayer::Click(close), {QuickPlayer::Click(box), QuickPlayer::Click(close)}};
    return true;
}

bool MowerRepair(InstantClickTest& t, ClickCase& c)
{
    const int id = Vorn::CDialog::kRepairLawnMowerDialog;
    Point close;
    if (!t.OpenFromZone(kHouseSteps, "to_repair_lown_mower", id) ||
        !t.player.ButtonCentre(id, kClose, close))
        return false;
    const VornTest::GameProbe::CloseUpView view = t.Probe().CloseUp(id);
    const Point mower{view.x + view.width / 2, view.y + view.height / 3};
    c = {mower, QuickPlayer::Click(close), {QuickPlayer::Click(mower), QuickPlayer::Click(close)}};
    return true;
}

bool PocketComputer(InstantClickTest& t, ClickCase& c)
{
    const int id = Vorn::CDialog::kCpcDialog;
    if (!t.player.Arrive(kCowshed))
        return false;
    for (const int note : {6000, 6001, 6002, 6003})
        t.App().GetNotepadButton()->AddNote("", note);
    Vorn::CCpcDialog::Open(*t.CurrentBoard<Vorn::CBaseBoard>());
    // It opens on the newest note: a page back, and two.
    Point older, ok;
    if (!t.player.Settle() || !t.player.ButtonCentre(id, Vorn::CCpcDialog::kOkButtonId, ok) ||
        !t.player.ButtonCentre(id, Vorn::CCpcDialog::kNextButtonId, older))
        return false;
    c = ClickTwice(older, ok);
    return true;
}

bool DressUp(InstantClickTest& t, ClickCase& c, const std::string& level)
{
    // An icon picked from the tray, then put on its outline.
    if (!t.OpenMiniGame(level) || t.Probe().TrayIcons().empty())
        return false;
    const VornTest::GameProbe::TrayIcon icon = t.Probe().TrayIcons().front();
    const std::string base = icon.name.substr(0, icon.name.rfind("_icon"));
    Point outline;
    if (!t.ObjectCentre(base + "_contour", outline))
        return false;
    const Point at{icon.x, icon.y};
    c = TwoClicks(at, outline);
    return true;
}

bool GluePhoto(InstantClickTest& t, ClickCase& c)
{
    // A tear taped end to end, and two of them.
    if (!t.OpenMiniGame("data/levels/level_8_photo_glue/level_8_photo_glue.xml"))
        return false;
    const auto* board = t.CurrentBoard<Vorn::CGluePhotoBoard>();
    if (!board || board->Tears().size() < 2)
        return false;
    const auto centre = [](const Vorn::Rect& r) {
        return Point{r.x + r.width / 2, r.y + r.height / 2};
    };
    const auto tape = [&](size_t i)
    { return QuickPlayer::Drag(centre(board->Tears()[i].endA), centre(board->Tears()[i].endB)); };
    c = {{20, 20}, tape(0), {tape(0), tape(1)}};
    return true;
}

bool PhotoPuzzle(InstantClickTest& t, ClickCase& c)
{
    // A piece picked up and set on its place.
    if (!t.OpenMiniGame("data/levels/level_8_photo_puzzle/level_8_photo_puzzle.xml") ||
        t.Probe().PuzzlePieces().empty())
        return false;
    const VornTest::GameProbe::PuzzlePiece piece = t.Probe().PuzzlePieces().front();
    const Point at{piece.x + piece.width / 2, piece.y + piece.height / 2};
    const Point place{piece.rightX + piece.width / 2, piece.rightY + piece.height / 2};
    c = TwoClicks(at, place);
    return true;
}

bool CompareHandPrints(InstantClickTest& t, ClickCase& c)
{
    if (!t.OpenMiniGame("data/levels/level_8_attic_compare_palmatogram/"
                        "level_8_attic_compare_palmatogram_bottle_of_perfume.xml"))
        return false;
    const auto* board = t.CurrentBoard<Vorn::CComparePalmatogramBoard>();
    if (!board || board->Differences().size() < 2)
        return false;
    std::vector<Point> places;
    for (const auto& [name, rect] : board->Differences())
        places.push_back({rect.x + rect.width / 2, rect.y + rect.height / 2});
    c = TwoClicks(places[0], places[1]);
    return true;
}

bool Shooting(InstantClickTest& t, ClickCase& c)
{
    // Every shot costs a cartridge, on a glass or not.
    if (!t.OpenMiniGame("data/levels/level_12_shoot_to_glasses/level_12_shoot_to_glasses.xml"))
        return false;
    c = TwoClicks({300, 60}, {700, 60});
    return true;
}

bool LawnMower(InstantClickTest& t, ClickCase& c)
{
    // The mower turned, then the rules asked for.
    if (!t.OpenMiniGame("data/levels/level_10_lawn_mower_in_action/"
                        "level_10_lawn_mower_in_action.xml"))
        return false;
    Point arrow, hint;
    const auto* board = t.CurrentBoard<Vorn::CLownMowerBoard>();
    bool found = false;
    for (const int id : {Vorn::CLownMowerBoard::kRightButton, Vorn::CLownMowerBoard::kDownButton,
                         Vorn::CLownMowerBoard::kLeftButton, Vorn::CLownMowerBoard::kUpButton})
        if (!found && t.player.ButtonCentre(-1, id, arrow))
            found = true;
    if (!board || !found || !t.player.ButtonCentre(-1, Vorn::CLownMowerBoard::kHintButton, hint))
        return false;
    c = TwoClicks(arrow, hint);
    return true;
}

bool Balance(InstantClickTest& t, ClickCase& c)
{
    // Two figures of the digit asked for struck.
    if (!t.OpenMiniGame("data/levels/level_14_balance_calculating/"
                        "level_14_balance_calculating.xml"))
        return false;
    const auto* board = t.CurrentBoard<Vorn::CBalanceCalculatingBoard>();
    if (!board)
        return false;
    std::vector<Point> figures;
    for (const VornTest::GameProbe::BalanceFigure& figure : t.Probe().BalanceFigures())
        if (!figure.result && !figure.struck && figure.value == board->CurrentDigit())
            figures.push_back({figure.x, figure.y});
    if (figures.size() < 2)
        return false;
    c = TwoClicks(figures[0], figures[1]);
    return true;
}

bool LaserLock(InstantClickTest& t, ClickCase& c)
{
    // A mirror taken and set in a free place.
    if (!t.OpenMiniGame("data/levels/level_18_laser_barrier_game/level_18_laser_barrier_game.xml"))
        return false;
    const auto* board = t.CurrentBoard<Vorn::CLaserLockBoard>();
    if (!board || board->Mirrors().empty())
        return false;
    const Vorn::FloatPoint mirror = board->Mirrors().front()->GetPosition();
    const auto taken = [&](const Vorn::LaserCell& cell)
    {
        for (const Vorn::CDrawableObject* other : board->Mirrors())
            if (std::hypot(other->GetPosition().x - cell.x, other->GetPosition().y - cell.y) < 30)
                return true;
        return false;
    };
    std::optional<Point> free;
    for (const Vorn::LaserCell& cell : board->Cells())
        if (!free && Vorn::CLaserLockBoard::IsPlace(cell) && !taken(cell))
            free = Point{static_cast<int>(cell.x), static_cast<int>(cell.y)};
    if (!free)
        return false;
    const Point at{static_cast<int>(mirror.x), static_cast<int>(mirror.y)};
    c = TwoClicks(at, *free);
    return true;
}

bool SortStones(InstantClickTest& t, ClickCase& c)
{
    // A stone carried onto its outline.
    if (!t.OpenMiniGame("data/levels/level_21_sort_of_goaf/level_21_sort_of_goaf.xml"))
        return false;
    const auto* board = t.CurrentBoard<Vorn::CSortOfGoafBoard>();
    if (!board || board->PanelContours().empty())
        return false;
    const std::string outline = board->PanelContours().front();
    Point stone, place;
    if (!t.ObjectCentre(outline.substr(0, outline.rfind("_contour")), stone) ||
        !t.ObjectCentre(outline, place))
        return false;
    c = TwoClicks(stone, place);
    return true;
}

bool DecodeRecords(InstantClickTest& t, ClickCase& c)
{
    if (!t.OpenMiniGame("data/levels/level_22_decoding_records/level_22_decoding_records.xml"))
        return false;
    const auto* board = t.CurrentBoard<Vorn::CDecodingRecordsBoard>();
    if (!board || board->Keys().size() < 2)
        return false;
    const auto centre = [&](size_t i)
    {
        const Vorn::KeyboardKey& key = board->Keys()[i];
        return Point{key.x + key.width / 2, key.y + key.height / 2};
    };
    c = TwoClicks(centre(0), centre(1));
    return true;
}

bool MainMenu(InstantClickTest& t, ClickCase& c)
{
    // The options asked for; Play clicked while they open.
    Point options, play;
    if (!t.player.Arrive(kMainMenu) ||
        !t.player.ButtonCentre(-1, Vorn::CMainMenu::kSettingsId, options) ||
        !t.player.ButtonCentre(-1, Vorn::CMainMenu::kPlayId, play))
        return false;
    c = TwoClicks(options, play);
    return true;
}

// A front-end dialog the application opens over the main menu.
using FrontEndOpener = void (*)(Vorn::CGameApp& app);

bool OverTheMenu(InstantClickTest& t, FrontEndOpener open)
{
    if (!t.player.Arrive(kMainMenu))
        return false;
    open(t.App());
    return t.player.Settle();
}

// Such a dialog, with a click on one of its buttons and one on each of two.
InstantClickTest::Opener FrontEndDialog(FrontEndOpener open, int dialog, int first, int second)
{
    return [=](InstantClickTest& t, ClickCase& c)
    {
        Point one, two;
        if (!OverTheMenu(t, open) || !t.player.ButtonCentre(dialog, first, one) ||
            !t.player.ButtonCentre(dialog, second, two))
            return false;
        c = TwoClicks(one, two);
        return true;
    };
}

void OpenOptions(Vorn::CGameApp& app)
{
    app.OpenOptionsDialog();
}

void OpenProfiles(Vorn::CGameApp& app)
{
    app.OpenUserManagerDialog();
}

// A comic scene: a click anywhere goes on with it.
InstantClickTest::Opener Comic(const char* level)
{
    return [level](InstantClickTest& t, ClickCase& c)
    {
        c = ClickTwice({512, 300}, {20, 20});
        return t.player.Arrive(level);
    };
}

struct ClickScreen
{
    std::string name;
    InstantClickTest::Opener open;
};

const ClickScreen kScreens[] = {
    {"location", Location},
    {"location, an item flying", LocationWhileAnItemFlies},
    {"find list", FindList},
    {"close-up", CloseUp},
    {"found-item dialog", FoundItemDialog},
    {"message", Message},
    {"an item held on a place", HeldItemOnAPlace},
    {"the notes' book", NotesBook},
    {"crow-bar game", CrowBarGameCase},
    {"mower repair", MowerRepair},
    {"pocket computer", PocketComputer},
    {"dress-up",
     [](InstantClickTest& t, ClickCase& c) {
         return DressUp(t, c, "data/levels/level_3_mexican_dress_up/level_3_mexican_dress_up.xml");
     }},
    {"suitcase", [](InstantClickTest& t, ClickCase& c)
     { return DressUp(t, c, "data/levels/level_1_suitcase/level_1_suitcase.xml"); }},
    {"glue photo", GluePhoto},
    {"photo puzzle", PhotoPuzzle},
    {"compare hand prints", CompareHandPrints},
    {"shooting", Shooting},
    {"lawn mower", LawnMower},
    {"balance", Balance},
    {"laser lock", LaserLock},
    {"sort stones", SortStones},
    {"decode records", DecodeRecords},
    {"main menu", MainMenu},
    {"options",
     FrontEndDialog(OpenOptions, Vorn::CDialog::kOptionsDialog, Vorn::COptionsDialog::kSoundLeftId,
                    Vorn::COptionsDialog::kMusicLeftId)},
    // The name dialog asked for; the profiles closed while it opens.
    {"profiles",
     FrontEndDialog(OpenProfiles, Vorn::CDialog::kUserManagerDialog,
                    Vorn::CUserManagerDialog::kCreateId, Vorn::CUserManagerDialog::kCloseId)},
    {"comic", Comic(kWayToFarmComic)},
    {"framed comic", Comic(kTitleComic)},
};

// Quick input on every kind of screen that takes clicks: the move onto a thing and the press
// in one update, the press and the release in one update, two clicks in one update. Each gets
// the answer a careful player's input gets (an update after every event), none is lost (the
// answer is not that of no click, nor, for a pair, that of its second click alone) and none is
// doubled.
TEST_F(InstantClickTest, QuickInputOnEveryKindOfScreenGetsTheAnswerOfCarefulInput)
{
    StartGame();
    for (const ClickScreen& screen : kScreens)
    {
        SCOPED_TRACE(screen.name);
        const std::optional<ClickCase> shown = CaseOf(screen.open);
        if (!shown)
        {
            ADD_FAILURE() << screen.name << " does not come";
            continue;
        }
        const std::optional<ClickAnswer> none = Answer(screen.open, {}, Timing::Careful);
        const std::optional<ClickAnswer> careful =
            Answer(screen.open, {shown->single}, Timing::Careful);
        ASSERT_TRUE(none && careful);
        EXPECT_FALSE(*careful == *none) << screen.name << ": the click has no answer to compare";
        for (const Timing timing : {Timing::MoveAndPress, Timing::PressAndRelease})
        {
            const std::optional<ClickAnswer> quick = Answer(screen.open, {shown->single}, timing);
            ASSERT_TRUE(quick);
            EXPECT_TRUE(*quick == *careful)
                << screen.name << ", " << QuickPlayer::TimingName(timing) << ":"
                << quick->DifferencesFrom(*careful);
        }
        if (shown->pair.empty())
            continue;
        const std::optional<ClickAnswer> carefulPair =
            Answer(screen.open, shown->pair, Timing::Careful);
        const std::optional<ClickAnswer> secondAlone =
            Answer(screen.open, {shown->pair.back()}, Timing::Careful);
        const std::optional<ClickAnswer> quickPair =
            Answer(screen.open, shown->pair, Timing::AllInOne);
        ASSERT_TRUE(carefulPair && secondAlone && quickPair);
        EXPECT_FALSE(*carefulPair == *secondAlone)
            << screen.name << ": the pair's first click has no answer to compare";
        EXPECT_TRUE(*quickPair == *carefulPair)
            << screen.name
            << ", two clicks in one update:" << quickPair->DifferencesFrom(*carefulPair);
    }
}

// ---------------------------------------------------------------------------
// The acceptance: every sign and labelled thing of every location, every button of the front
// end, the dialogs and the mini-games.

// The points of a location a player clicks: its zones that answer as it shows now and the
// things written on.
std::vector<Point> LocationPoints(const Vorn::LintManifest& manifest,
                                  const Vorn::LintManifest::Level& level,
                                  const VornTest::GameProbe& shown)
{
    std::set<std::string> enabled;
    for (const VornTest::GameProbe::Zone& zone : shown.Zones())
        if (zone.enabled)
            enabled.insert(zone.name);
    std::set<Point> points;
    for (const auto& zone : level.zones)
        if (enabled.count(zone.name))
            points.insert({(zone.x1 + zone.x2) / 2, (zone.y1 + zone.y2) / 2});
    for (const auto& object : level.objects)
        if (!manifest.LabelsOf(object.picture).empty())
            points.insert({object.hitX, object.hitY});
    return {points.begin(), points.end()};
}

// The screens with buttons besides the locations': the front end, the dialogs, the
// mini-games and the framed comic.
std::vector<ClickScreen> ButtonScreens(const Vorn::LintManifest& manifest)
{
    std::vector<ClickScreen> screens = {
        {"main menu", [](InstantClickTest& t, ClickCase&) { return t.player.Arrive(kMainMenu); }},
        {"credits", [](InstantClickTest& t, ClickCase&) { return t.player.Arrive(kCredits); }},
        {"options", [](InstantClickTest& t, ClickCase&) { return OverTheMenu(t, OpenOptions); }},
        {"profiles", [](InstantClickTest& t, ClickCase&) { return OverTheMenu(t, OpenProfiles); }},
        {"name", [](InstantClickTest& t, ClickCase&)
         { return OverTheMenu(t, [](Vorn::CGameApp& app) { app.OpenCreateUserDialog(); }); }},
        {"delete",
         [](InstantClickTest& t, ClickCase&) {
             return OverTheMenu(t, [](Vorn::CGameApp& app) { app.OpenDeleteUserDialog(L"Quick"); });
         }},
        {"found-item dialog", FoundItemDialog},
        {"message", Message},
        {"close-up", CloseUp},
        {"crow-bar game", CrowBarGameCase},
        {"mower repair", MowerRepair},
        {"pocket computer", PocketComputer},
        {"framed comic", Comic(kTitleComic)},
    };
    // Every other board is a mini-game's.
    using Vorn::LevelType;
    const LevelType others[] = {LevelType::Xo,       LevelType::Comics,     LevelType::FrameComics,
                                LevelType::MainMenu, LevelType::LoadScreen, LevelType::Credits};
    for (const auto& level : manifest.levels)
        if (std::find(std::begin(others), std::end(others), Vorn::LevelTypeOf(level.type)) ==
            std::end(others))
            screens.push_back({level.path, [game = level.path](InstantClickTest& t, ClickCase&)
                               { return t.OpenMiniGame(game); }});
    return screens;
}

// A scripted player moves and clicks in one instant (no update between the move, the press and
// the release) on every sign and labelled thing of every location and on every button of the
// front end, the dialogs and the mini-games, and gets the answer of what it clicked: the answer a
// careful player's click there gets, which is an answer (the pointer only moved there gets
// another). A location the story shows another level for is counted and shown, never passed
// over.
TEST_F(InstantClickTest, AClickMadeInOneInstantGetsTheAnswerOfWhatItWasMadeOn)
{
    StartGame();
    // Each point clicked both ways, the pointer coming from the next point (so that what lay
    // under it before differs).
    const auto clickEach =
        [&](const std::string& screen, const Opener& open, const std::vector<Point>& points)
    {
        for (size_t i = 0; i < points.size(); ++i)
        {
            const Point target = points[i];
            const Point rest = points[(i + 1) % points.size()];
            const Gesture moveOnly{{GameDriver::Pointer::Move, target}};
            const std::optional<ClickAnswer> moved =
                Answer(open, {moveOnly}, Timing::Careful, rest);
            const std::optional<ClickAnswer> careful =
                Answer(open, {QuickPlayer::Click(target)}, Timing::Careful, rest);
            const std::optional<ClickAnswer> quick =
                Answer(open, {QuickPlayer::Click(target)}, Timing::AllInOne, rest);
            ASSERT_TRUE(moved && careful && quick) << screen;
            if (*careful == *moved)
                ADD_FAILURE() << screen << " clicked at " << target.x << "," << target.y << " ("
                              << (CaseOf(open) ? WhatLiesAt(target) : "")
                              << "): the click has no answer";
            EXPECT_TRUE(*quick == *careful)
                << screen << " clicked at " << target.x << "," << target.y
                << " in one instant, the pointer coming from " << rest.x << "," << rest.y << ":"
                << quick->DifferencesFrom(*careful);
        }
    };
    std::vector<std::string> shownAsAnother;
    for (const auto& level : manifest.levels)
    {
        if (Vorn::LevelTypeOf(level.type) != Vorn::LevelType::Xo)
            continue;
        const Opener arrive = [&level](InstantClickTest& t, ClickCase&)
        { return t.player.Arrive(level.path); };
        if (!CaseOf(arrive))
        {
            // The story shows another level there (a blocked way); a level that does not come
            // at all fails.
            const std::string shown = Probe().LevelPath();
            EXPECT_TRUE(player.Settle() && !shown.empty()) << level.path << " does not come";
            shownAsAnother.push_back(level.path + " shows " + shown);
            continue;
        }
        std::vector<Point> points = LocationPoints(manifest, level, Probe());
        for (const Point& button : player.ButtonPoints())
            points.push_back(button);
        clickEach(level.path, arrive, points);
    }
    for (const ClickScreen& screen : ButtonScreens(manifest))
    {
        ASSERT_TRUE(CaseOf(screen.open)) << screen.name << " does not come";
        clickEach(screen.name, screen.open, player.ButtonPoints());
    }
    std::string shown;
    for (const std::string& line : shownAsAnother)
        shown += "\n  " + line;
    RecordProperty("levels_shown_as_another", static_cast<int>(shownAsAnother.size()));
    std::cout << shownAsAnother.size() << " locations the story shows another level for:" << shown
              << std::endl;
}

} // namespace
