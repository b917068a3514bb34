#include "Scenario.h"

#include "BoardCheckSteps.h"
#include "CloseUpCheckSteps.h"
#include "ExplorerSteps.h"
#include "GameDriver.h"
#include "GlueShootingSteps.h"
#include "LocationCheckSteps.h"
#include "LocationSteps.h"
#include "MiniGameSteps.h"
#include "ReviewPicture.h"
#include "ScreenCheckSteps.h"

#include "StoryCheckSteps.h"
#include "tools/manifest/DataManifestReader.h"

#include "framework/core/Strings.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CZoomDialog.h"
#include "game/boards/minigames/CTrayBoard.h"
#include "game/services/CDialog.h"
#include "game/services/ParseXmlFile.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

namespace VornTest
{

namespace
{

std::unique_ptr<Vorn::XmlNode> ReadXml(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Vorn::ParseXmlText(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// <step do="wait_level" level="..." updates="N"/>: the board of that level (case folded)
// is current within N updates.
std::string WaitLevel(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string level = Vorn::LowerCaseCp1251(step.AttributeValue("level"));
    const GameProbe& probe = s.Driver().Probe();
    // Case folded: a redirect may switch to a path with capitals, as the game names it.
    if (s.Driver().UpdateUntil([&] { return Vorn::LowerCaseCp1251(probe.LevelPath()) == level; },
                               IntOf(step, "updates", 100)))
        return "";
    return "the board is " + probe.LevelPath() + ", not " + level;
}

// <step do="wait_loading"/>: the loading thread has preloaded every picture.
std::string WaitLoading(Scenario& s, const Vorn::XmlNode& step)
{
    if (!s.Driver().WaitForLoading())
        return "the loading thread did not finish";
    s.Driver().Update();
    return "";
}

// <step do="expect_sounds_loaded"/>: every sound asked of the sound manager loaded, and
// every sound the code names was asked for.
// The first sound asked of the sound manager that did not load, or "".
std::string SoundNotLoaded(const GameProbe& probe)
{
    for (const auto& load : probe.SoundLoads())
        if (!load.loaded)
            return "the sound " + load.name + " did not load";
    return "";
}

std::string ExpectSoundsLoaded(Scenario& s, const Vorn::XmlNode&)
{
    if (std::string failed = SoundNotLoaded(s.Driver().Probe()); !failed.empty())
        return failed;
    const auto loads = s.Driver().Probe().SoundLoads();
    for (const char* named : {Vorn::CGameApp::kFoundItemSound})
        if (std::none_of(loads.begin(), loads.end(),
                         [&](const auto& l) { return l.name == named; }))
            return std::string("the sound ") + named + " was never loaded";
    return "";
}

// <step do="expect_no_missing_pictures"/>: no picture was reported missing.
std::string ExpectNoMissingPictures(Scenario& s, const Vorn::XmlNode&)
{
    const int missing = s.Driver().Probe().MissingPictures();
    return missing == 0 ? "" : std::to_string(missing) + " pictures are missing";
}

// <step do="expect_nothing_missing"/>: no picture was reported missing and every sound asked
// for so far loaded.
std::string ExpectNothingMissing(Scenario& s, const Vorn::XmlNode& step)
{
    if (std::string missing = ExpectNoMissingPictures(s, step); !missing.empty())
        return missing;
    return SoundNotLoaded(s.Driver().Probe());
}

// <step do="updates" count="N" draw="0|1"/>: N updates pass (with draw="0" nothing is
// drawn meanwhile).
std::string Updates(Scenario& s, const Vorn::XmlNode& step)
{
    const bool draw = IntOf(step, "draw", 1) != 0;
    for (int i = IntOf(step, "count", 1); i > 0; --i)
        draw ? s.Driver().Update() : s.Driver().UpdateWithoutDrawing();
    return "";
}

// <step do="click" object="name"/> clicks a board object's hit point (from the manifest);
// <step do="click" at="x y"/> clicks a screen point.
std::string Click(Scenario& s, const Vorn::XmlNode& step)
{
    int x = 0, y = 0;
    if (const Vorn::XmlAttribute* object = step.FindAttribute("object"))
    {
        const auto* found = s.Driver().Probe().FindObject(object->value);
        if (!found)
            return "no object " + object->value + " on " + s.Driver().Probe().LevelPath();
        x = found->HitX();
        y = found->HitY();
    }
    else
        std::istringstream(step.AttributeValue("at")) >> x >> y;
    s.Driver().Click(x, y);
    return "";
}

// <step do="move" at="x y"/>: the mouse moves there without a click.
std::string Move(Scenario& s, const Vorn::XmlNode& step)
{
    int x = 0, y = 0;
    std::istringstream(step.AttributeValue("at")) >> x >> y;
    s.Driver().MoveMouse(x, y);
    return "";
}

// <step do="key" vk="N"/>: a key is pressed and released.
std::string Key(Scenario& s, const Vorn::XmlNode& step)
{
    s.Driver().PressKey(static_cast<uint32_t>(IntOf(step, "vk", 0)));
    return "";
}

// <step do="expect_comic" phrase="N" phrases="N" typed="P"/>: the comic scene shows its
// phrase N (of phrases, when given) typed to P percent (when given, within 1).
std::string ExpectComic(Scenario& s, const Vorn::XmlNode& step)
{
    const GameProbe::Comic comic = s.Driver().Probe().ComicScene();
    if (!comic.found)
        return "no comic scene on " + s.Driver().Probe().LevelPath();
    const int phrase = IntOf(step, "phrase", 0), phrases = IntOf(step, "phrases", comic.phrases);
    if (comic.phrase != phrase || comic.phrases != phrases)
        return "phrase " + std::to_string(comic.phrase) + " of " + std::to_string(comic.phrases);
    if (const Vorn::XmlAttribute* typed = step.FindAttribute("typed"))
        if (std::abs(comic.typedPercent - static_cast<float>(std::atof(typed->value.c_str()))) > 1)
            return "typed " + std::to_string(comic.typedPercent) + "%";
    return "";
}

// <step do="expect_panels" count="N" updates="U"/>: the framed comic page shows N panels
// within U updates (default 0: now).
std::string ExpectPanels(Scenario& s, const Vorn::XmlNode& step)
{
    const int count = IntOf(step, "count", 0);
    const GameProbe& probe = s.Driver().Probe();
    if (s.Driver().UpdateUntil([&] { return probe.FramedPanels() == count; },
                               IntOf(step, "updates", 0)))
        return "";
    return std::to_string(probe.FramedPanels()) + " panels on " + probe.LevelPath();
}

// <step do="change_level" level="..."/>: the game switches to the level at once (as the
// developer's level picker does).
std::string ChangeLevel(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string level = step.AttributeValue("level");
    s.Driver().App().ChangeLevel(level);
    s.Driver().Update();
    const std::string now = s.Driver().Probe().LevelPath();
    return now == Vorn::LowerCaseCp1251(level) ? "" : "the board is " + now;
}

// The board object named by the step's "object", or why not.
std::string FindEffects(Scenario& s, const Vorn::XmlNode& step, GameProbe::ObjectEffects& out)
{
    out = s.Driver().Probe().Effects(step.AttributeValue("object"));
    return out.found ? "" : "no object " + step.AttributeValue("object");
}

// <step do="expect_water" object="name"/>: the object's water moves: the top row of its grid
// stays at rest while other vertices sway, and the wave travels from update to update.
std::string ExpectWater(Scenario& s, const Vorn::XmlNode& step)
{
    GameProbe::ObjectEffects before;
    if (std::string problem = FindEffects(s, step, before); !problem.empty())
        return problem;
    if (!before.water)
        return "no water effect";
    s.Driver().Update();
    const GameProbe::ObjectEffects after =
        s.Driver().Probe().Effects(step.AttributeValue("object"));
    if (!after.waterTopAtRest)
        return "the top row of the water moved";
    if (after.waterLargestOffset < 0.5f)
        return "the water does not move";
    if (after.waterLargestOffset == before.waterLargestOffset)
        return "the water stands still between updates";
    return "";
}

// <step do="expect_cells" object="name"/>: the object's cell strip shows another cell within
// 100 updates.
std::string ExpectCells(Scenario& s, const Vorn::XmlNode& step)
{
    GameProbe::ObjectEffects first;
    if (std::string problem = FindEffects(s, step, first); !problem.empty())
        return problem;
    const std::string name = step.AttributeValue("object");
    if (s.Driver().UpdateUntil(
            [&] { return s.Driver().Probe().Effects(name).frame != first.frame; }, 100))
        return "";
    return "the cell strip stays on cell " + std::to_string(first.frame);
}

// <step do="expect_animation" object="name"/>: the object's key-frame animation runs.
std::string ExpectAnimation(Scenario& s, const Vorn::XmlNode& step)
{
    GameProbe::ObjectEffects first;
    if (std::string problem = FindEffects(s, step, first); !problem.empty())
        return problem;
    if (!first.animation)
        return "no animation";
    s.Driver().Update();
    if (s.Driver().Probe().Effects(step.AttributeValue("object")).animationTime ==
        first.animationTime)
        return "the animation does not advance";
    return "";
}

// <step do="expect_particles" object="name"/>: the object's emitter has live particles within
// 300 updates.
std::string ExpectParticles(Scenario& s, const Vorn::XmlNode& step)
{
    GameProbe::ObjectEffects first;
    if (std::string problem = FindEffects(s, step, first); !problem.empty())
        return problem;
    if (!first.emitter)
        return "no emitter";
    const std::string name = step.AttributeValue("object");
    if (s.Driver().UpdateUntil([&] { return s.Driver().Probe().Effects(name).liveParticles > 0; },
                               300))
        return "";
    return "the emitter makes no particles";
}

// <step do="click_button" dialog="N" id="M"/>: clicks the centre of the button M of the open
// dialog N (without "dialog": of the current board).
std::string ClickButton(Scenario& s, const Vorn::XmlNode& step)
{
    const int dialog = IntOf(step, "dialog", -1), id = IntOf(step, "id", 0);
    int x = 0, y = 0;
    if (!s.Driver().Probe().ButtonCentre(dialog, id, x, y))
        return "no button " + std::to_string(id) + " to click on " +
               (dialog < 0 ? "the board" : "dialog " + std::to_string(dialog));
    s.Driver().Click(x, y);
    return "";
}

// <step do="type" text="..."/>: the text is typed.
std::string Type(Scenario& s, const Vorn::XmlNode& step)
{
    s.Driver().TypeText(Vorn::Platform::Utf8ToWide(step.AttributeValue("text")));
    return "";
}

// <step do="expect_dialog" id="N" open="0|1" updates="U"/>: within U updates (default 1) the
// dialog of that id is open (or closed with open="0").
std::string ExpectDialog(Scenario& s, const Vorn::XmlNode& step)
{
    const int id = IntOf(step, "id", -1);
    const bool open = IntOf(step, "open", 1) != 0;
    const auto isOpen = [&]
    {
        const auto ids = s.Driver().Probe().OpenDialogIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    if (isOpen() == open ||
        s.Driver().UpdateUntil([&] { return isOpen() == open; }, IntOf(step, "updates", 1)))
        return "";
    return "dialog " + std::to_string(id) + (open ? " is not open" : " is still open");
}

// <step do="expect_profile" active="name" count="N"/>: the active profile's name and the
// number of profiles.
std::string ExpectProfile(Scenario& s, const Vorn::XmlNode& step)
{
    const Vorn::ProfileManager& profiles = *s.Driver().App().GetProfileManager();
    const std::string active = Vorn::Platform::WideToUtf8(profiles.GetActiveUserName());
    if (active != step.AttributeValue("active"))
        return "the active profile is \"" + active + "\"";
    const int count = IntOf(step, "count", profiles.GetProfileCount());
    if (count != profiles.GetProfileCount())
        return std::to_string(profiles.GetProfileCount()) + " profiles";
    const Vorn::XmlAttribute* level = step.FindAttribute("level");
    const Vorn::UserProfile* profile = profiles.GetActiveProfile();
    if (level && (!profile || profile->GetCurrentLevel() != level->value))
        return "the profile's level is " + (profile ? profile->GetCurrentLevel() : "none");
    return "";
}

// <step do="expect_flag" name="..."/>: the active profile has the flag set.
std::string ExpectFlag(Scenario& s, const Vorn::XmlNode& step)
{
    const Vorn::UserProfile* profile = s.Driver().App().GetProfileManager()->GetActiveProfile();
    const std::string name = step.AttributeValue("name");
    if (!profile || profile->GetFlag(name) == Vorn::UserProfile::kNoFlag)
        return "the flag " + name + " is not set";
    return "";
}

// <step do="expect_shutdown"/>: the game is ending.
std::string ExpectShutdown(Scenario& s, const Vorn::XmlNode&)
{
    return s.Driver().App().shuttingDown ? "" : "the game goes on";
}

// <step do="expect_greeting" text="..."/>: the main menu greets so.
std::string ExpectGreeting(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string greeting = Vorn::Platform::WideToUtf8(s.Driver().Probe().Greeting());
    return greeting == step.AttributeValue("text") ? "" : "the greeting is \"" + greeting + "\"";
}

// <step do="close_message" updates="N"/>: within N updates the message dialog opens; its OK
// button is pressed once it has zoomed in, and it closes.
std::string CloseMessage(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const auto open = [&]
    {
        const auto ids = driver.Probe().OpenDialogIds();
        return std::find(ids.begin(), ids.end(), Vorn::CDialog::kHelpDialog) != ids.end();
    };
    if (!open() && !driver.UpdateUntil(open, IntOf(step, "updates", 100)))
        return "no message opened";
    int x = 0, y = 0;
    if (!driver.UpdateUntil(
            [&]
            {
                return driver.Probe().ButtonCentre(Vorn::CDialog::kHelpDialog,
                                                   Vorn::CZoomDialog::kOkButtonId, x, y);
            },
            100))
        return "the message has no OK button";
    driver.Update(); // the zoom settles
    for (int i = 0; i < 50; ++i)
        driver.Update();
    driver.Click(x, y);
    return driver.UpdateUntil([&] { return !open(); }, 100) ? "" : "the message stays open";
}

// Carries the icon to the outline's centre with two clicks and a move between them.
void Carry(GameDriver& driver, int fromX, int fromY, int toX, int toY)
{
    driver.Click(fromX, fromY);
    driver.MoveMouse(toX, toY);
    driver.Update();
    driver.Click(toX, toY);
}

// An icon past the tray's right pick edge is scrolled in with the right arrow, as a player
// would; false when it does not come in.
bool ScrollIconIntoTray(GameDriver& driver, const std::string& name)
{
    auto* board = dynamic_cast<Vorn::CTrayBoard*>(driver.App().GetBoard());
    const auto inside = [&]
    {
        const auto icons = driver.Probe().TrayIcons();
        const auto found = std::find_if(icons.begin(), icons.end(),
                                        [&](const auto& icon) { return icon.name == name; });
        return found != icons.end() && found->x <= Vorn::ItemTray::kPickRight;
    };
    for (int tries = 0; board && !inside() && tries < 20; ++tries)
    {
        const Vorn::ButtonWidget* arrow = board->Tray().ArrowButton(Vorn::ItemTray::kRightArrowId);
        if (!arrow)
            return false;
        driver.Click(arrow->x + arrow->width / 2, arrow->y + arrow->height / 2);
        const Vorn::ItemTray& tray = board->Tray();
        driver.UpdateUntil([&] { return tray.ScrollPosition() == tray.ScrollTarget(); }, 2000);
    }
    return inside();
}

// <step do="fill_tray"/>: the first icon of the tray (scrolled in when past the right edge) is
// carried onto its outline until the tray is empty (or count icons are).
std::string FillTray(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    // count: only so many icons, the board left unsolved.
    int left = IntOf(step, "count", std::numeric_limits<int>::max());
    for (auto icons = driver.Probe().TrayIcons(); !icons.empty() && left > 0;
         icons = driver.Probe().TrayIcons(), --left)
    {
        if (!ScrollIconIntoTray(driver, icons.front().name))
            return icons.front().name + " is not scrolled into the tray";
        const GameProbe::TrayIcon icon = driver.Probe().TrayIcons().front();
        const std::string outline = icon.name.substr(0, icon.name.find("_icon")) + "_contour";
        const auto* target = driver.Probe().FindObject(outline);
        if (!target)
            return "no outline " + outline;
        Carry(driver, icon.x, icon.y, target->HitX(), target->HitY());
        if (driver.Probe().TrayIcons().size() != icons.size() - 1)
            return icon.name + " did not fill " + outline;
    }
    return "";
}

// The first piece not yet in place, if any.
std::optional<GameProbe::PuzzlePiece> FirstLoosePiece(const GameProbe& probe)
{
    for (const GameProbe::PuzzlePiece& piece : probe.PuzzlePieces())
        if (!piece.placed)
            return piece;
    return std::nullopt;
}

// <step do="solve_puzzle"/>: the first loose piece is carried to its place by its centre
// until none is loose (or count pieces are placed).
std::string SolvePuzzle(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    if (driver.Probe().PuzzlePieces().empty())
        return "no puzzle pieces";
    // count: only so many pieces, the puzzle left unsolved.
    int left = IntOf(step, "count", std::numeric_limits<int>::max());
    for (auto piece = FirstLoosePiece(driver.Probe()); piece && left > 0;
         piece = FirstLoosePiece(driver.Probe()), --left)
    {
        const int grabX = piece->x + piece->width / 2, grabY = piece->y + piece->height / 2;
        Carry(driver, grabX, grabY, grabX + piece->rightX - piece->x,
              grabY + piece->rightY - piece->y);
        const auto next = FirstLoosePiece(driver.Probe());
        if (next && next->rightX == piece->rightX && next->rightY == piece->rightY)
            return "a piece did not snap into place";
    }
    return "";
}

// <step do="carry" from="x y" to="x y"/>: picks up at one point, carries the mouse to the
// other and clicks there.
std::string CarryStep(Scenario& s, const Vorn::XmlNode& step)
{
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    std::istringstream(step.AttributeValue("from")) >> fromX >> fromY;
    std::istringstream(step.AttributeValue("to")) >> toX >> toY;
    Carry(s.Driver(), fromX, fromY, toX, toY);
    return "";
}

bool ScenarioMessageOpen(GameDriver& driver)
{
    const auto ids = driver.Probe().OpenDialogIds();
    return std::find(ids.begin(), ids.end(), Vorn::CDialog::kHelpDialog) != ids.end();
}

// <step do="wait_left" level="..." updates="N"/>: the board of that level (case folded) has
// given way to another within N updates, wherever the story sends the player; messages are
// closed as they come.
std::string WaitLeft(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string level = Vorn::LowerCaseCp1251(step.AttributeValue("level"));
    GameDriver& driver = s.Driver();
    const Vorn::XmlNode noStep;
    for (int left = IntOf(step, "updates", 100); left > 0; --left)
    {
        if (driver.Probe().LevelPath() != level)
            return "";
        if (!ScenarioMessageOpen(driver))
            driver.Update();
        else if (std::string problem = CloseMessage(s, noStep); !problem.empty())
            return problem;
    }
    return "the board is still " + level;
}

// The balance figure to strike next: the first unstruck digit of the lowest digit left, then
// the results of the value being struck, else of the first value that occurs more than once.
std::optional<GameProbe::BalanceFigure> NextBalanceFigure(const GameProbe& probe)
{
    const auto figures = probe.BalanceFigures();
    std::optional<GameProbe::BalanceFigure> next;
    for (const auto& figure : figures)
        if (!figure.result && !figure.struck && (!next || figure.value < next->value))
            next = figure;
    if (next)
        return next;
    const auto count = [&](int value, bool struck)
    {
        return std::count_if(figures.begin(), figures.end(),
                             [&](const auto& f)
                             { return f.result && f.value == value && (!struck || f.struck); });
    };
    for (const auto& figure : figures)
        if (figure.result && !figure.struck && count(figure.value, true) > 0)
            return figure;
    for (const auto& figure : figures)
        if (figure.result && !figure.struck && count(figure.value, false) > 1)
            return figure;
    return std::nullopt;
}

// <step do="solve_balance"/>: every digit 0 to 9 in turn, then the equal results, closing the
// hints as they come.
std::string SolveBalance(Scenario& s, const Vorn::XmlNode&)
{
    GameDriver& driver = s.Driver();
    if (driver.Probe().BalanceFigures().empty())
        return "not on the balance board";
    const Vorn::XmlNode noStep;
    for (int clicks = 0; clicks < 200; ++clicks)
    {
        const auto next = NextBalanceFigure(driver.Probe());
        if (!next)
            return "";
        if (ScenarioMessageOpen(driver))
        {
            if (std::string problem = CloseMessage(s, noStep); !problem.empty())
                return problem;
            continue;
        }
        driver.Click(next->x, next->y);
    }
    return "the balance is not struck after 200 clicks";
}

// <step do="screenshot" name="N"/>: once the screen has settled, with VORN_E2E_SCREENSHOTS set
// to a folder, the screen is written there as N.png for a person to look at (never compared by
// pixel); it must show something (ReviewPicture).
std::string Screenshot(Scenario& s, const Vorn::XmlNode& step)
{
    const char* folder = std::getenv("VORN_E2E_SCREENSHOTS");
    return ReviewPicture::Take(s.Driver(), folder ? folder : "", step.AttributeValue("name"));
}

} // namespace

const std::map<std::string, Scenario::Step>& Scenario::Steps()
{
    static const std::map<std::string, Step> steps = []
    {
        std::map<std::string, Step> all = {
            {"wait_level", WaitLevel},
            {"wait_loading", WaitLoading},
            {"wait_left", WaitLeft},
            {"expect_sounds_loaded", ExpectSoundsLoaded},
            {"expect_no_missing_pictures", ExpectNoMissingPictures},
            {"expect_nothing_missing", ExpectNothingMissing},
            {"updates", Updates},
            {"click", Click},
            {"move", Move},
            {"key", Key},
            {"screenshot", Screenshot},
            {"change_level", ChangeLevel},
            {"expect_comic", ExpectComic},
            {"expect_panels", ExpectPanels},
            {"expect_water", ExpectWater},
            {"expect_cells", ExpectCells},
            {"expect_animation", ExpectAnimation},
            {"expect_particles", ExpectParticles},
            {"click_button", ClickButton},
            {"type", Type},
            {"expect_dialog", ExpectDialog},
            {"expect_profile", ExpectProfile},
            {"expect_greeting", ExpectGreeting},
            {"expect_flag", ExpectFlag},
            {"expect_shutdown", ExpectShutdown},
            {"close_message", CloseMessage},
            {"fill_tray", FillTray},
            {"solve_puzzle", SolvePuzzle},
            {"wait_skip", MiniGameSteps::WaitSkip},
            {"sort_stones", MiniGameSteps::SortStones},
            {"decode_keys", MiniGameSteps::DecodeKeys},
            {"carry", CarryStep},
            {"solve_balance", SolveBalance},
            {"drag", Drag},
            {"shoot_glasses", ShootGlasses},
            {"expect_panel", ExpectPanel},
            {"expect_refusal", ExpectRefusal},
            {"wait_flight", WaitFlight},
            {"expect_object", ExpectObject},
            {"expect_zone", ExpectZone},
            {"bad_clicks", BadClicks},
            {"expect_sparkle", ExpectSparkle},
        };
        LocationSteps::AddTo(all);
        BoardCheckSteps::AddTo(all);
        CloseUpCheckSteps::AddTo(all);
        StoryCheckSteps::AddTo(all);
        ScreenCheckSteps::AddTo(all);
        ExplorerSteps::AddTo(all);
        return all;
    }();
    return steps;
}

Scenario::Scenario(GameDriver& gameDriver, const std::string& scenarioFile,
                   const std::string& manifestFile)
    : driver(gameDriver), steps(ReadXml(scenarioFile)),
      manifest(Vorn::DataManifestReader::Read(manifestFile, manifestProblem))
{
}

const Vorn::DataManifest::Level* Scenario::ManifestLevel(const std::string& path) const
{
    if (!manifest)
        return nullptr;
    for (const Vorn::DataManifest::Level& level : manifest->levels)
        if (Vorn::LowerCaseCp1251(level.path) == Vorn::LowerCaseCp1251(path))
            return &level;
    return nullptr;
}

namespace
{

// A step's walkthrough is one of the chapters when its tag starts with one (all when none).
bool InChapters(const Vorn::XmlNode& step, const std::vector<std::string>& chapters)
{
    const std::string chapter = step.AttributeValue("chapter");
    return chapters.empty() ||
           std::any_of(chapters.begin(), chapters.end(),
                       [&](const std::string& prefix) { return chapter.rfind(prefix, 0) == 0; });
}

} // namespace

int IntOf(const Vorn::XmlNode& step, const char* name, int fallback)
{
    const Vorn::XmlAttribute* attribute = step.FindAttribute(name);
    return attribute ? std::atoi(attribute->value.c_str()) : fallback;
}

const std::vector<std::string>& Scenario::Chapters()
{
    static const std::vector<std::string> chapters = {
        "chapter_1_flat",        "chapter_2_farm",      "chapter_3_stable",
        "chapter_4_garage",      "chapter_5_bar",       "chapter_6_farmer_house",
        "chapter_7_underground", "chapter_8_laboratory"};
    return chapters;
}

bool Scenario::Has(const std::string& chapter) const
{
    return steps &&
           std::any_of(steps->children.begin(), steps->children.end(),
                       [&](const Vorn::XmlNode* step) { return InChapters(*step, {chapter}); });
}

std::vector<std::string> Scenario::WaitedLevels(const std::string& chapter) const
{
    std::vector<std::string> levels;
    if (!steps)
        return levels;
    for (const Vorn::XmlNode* step : steps->children)
        if (InChapters(*step, {chapter}) && step->AttributeValue("do") == "wait_level")
            levels.push_back(Vorn::LowerCaseCp1251(step->AttributeValue("level")));
    return levels;
}

std::string Scenario::RunStep(const Vorn::XmlNode& step)
{
    const std::string name = step.AttributeValue("do");
    const auto handler = Steps().find(name);
    if (stepObserver)
        stepObserver(step, false);
    const std::string failure =
        handler == Steps().end() ? "unknown step" : handler->second(*this, step);
    if (!failure.empty())
        return "(" + name + "): " + failure;
    if (stepObserver)
        stepObserver(step, true);
    return "";
}

std::string Scenario::Run(const std::vector<std::string>& chapters)
{
    if (!steps || !manifest)
        return "the scenario or the manifest cannot be read" +
               (manifestProblem.empty() ? "" : ": " + manifestProblem);
    for (size_t index = 0; index < steps->children.size(); ++index)
        if (InChapters(*steps->children[index], chapters))
            if (std::string failure = RunStep(*steps->children[index]); !failure.empty())
                return steps->children[index]->AttributeValue("chapter") + " step " +
                       std::to_string(index + 1) + " " + failure;
    return "";
}

std::vector<const Vorn::XmlNode*> Scenario::StepsOf(const std::string& chapter) const
{
    std::vector<const Vorn::XmlNode*> found;
    for (size_t index = 0; steps && index < steps->children.size(); ++index)
        if (InChapters(*steps->children[index], {chapter}))
            found.push_back(steps->children[index]);
    return found;
}

} // namespace VornTest
