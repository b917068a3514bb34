#include "StoryExplorer.h"

#include "ExplorerStateKey.h"
#include "ProfileState.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/location/CXoBoard.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/story/LevelType.h"
#include "game/story/ProfileManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

namespace VornTest
{

namespace
{

// Moves draw nothing: the layout is looked at on the frames drawn at each new state.
constexpr int kUpdatesWithoutDrawing = 1 << 30;
// Updates at each new state for what flies or fades to come to rest (a found object flying to
// its list, a struck line).
constexpr int kExplorerRestUpdates = 150;
// Updates drawn at each new state: a text rests a fifth of a second before it is judged.
constexpr int kUpdatesAtState = 40;
// Rounds of closing what a move opened before the game must have settled.
constexpr int kSettleRounds = 30;
constexpr int kWaitUpdates = 3000;
// Updates a zone's click may take to open its close-up.
constexpr int kCloseUpUpdates = 100;
// The dialogs a zone opens that take items: a close-up and the mower's repair.
constexpr int kItemDialogs[] = {Vorn::CDialog::kIncreaseDialog,
                                Vorn::CDialog::kRepairLawnMowerDialog};
// Updates a close-up takes to zoom open and show its item.
constexpr int kZoomUpdates = 60;
// Where a right click puts a held item back: the middle of the location.
constexpr int kPutBackX = 512, kPutBackY = 300;
// The states explored between two lines on how far the whole exploration is.
constexpr size_t kToldEvery = 100;

std::string FoldedPath(const std::string& path)
{
    return Vorn::LowerCaseCp1251(path);
}

bool Waits(const Vorn::XmlNode& step)
{
    const std::string kind = step.AttributeValue("do");
    return kind == "wait_level" || kind == "wait_left";
}

// A walkthrough step that plays a board rather than looks at it: an expectation that does not
// wait, or a screenshot, is left out.
bool Plays(const Vorn::XmlNode& step)
{
    const std::string kind = step.AttributeValue("do");
    return kind != "screenshot" && (kind.rfind("expect_", 0) != 0 || step.FindAttribute("updates"));
}

// The steps that play the board of that level after the first step that waits for it; none
// when no step does.
std::optional<std::vector<const Vorn::XmlNode*>>
PlayAfterWait(const std::vector<const Vorn::XmlNode*>& steps, const std::string& level)
{
    const auto wait = std::find_if(steps.begin(), steps.end(),
                                   [&](const Vorn::XmlNode* step)
                                   {
                                       return step->AttributeValue("do") == "wait_level" &&
                                              FoldedPath(step->AttributeValue("level")) == level;
                                   });
    if (wait == steps.end())
        return std::nullopt;
    std::vector<const Vorn::XmlNode*> play;
    for (auto step = wait + 1; step != steps.end() && !Waits(**step); ++step)
        if (Plays(**step))
            play.push_back(*step);
    return play;
}

bool ExplorerDialogOpen(const GameProbe& probe, int id)
{
    const std::vector<int> open = probe.OpenDialogIds();
    return std::find(open.begin(), open.end(), id) != open.end();
}

bool MessageShowing(const GameProbe& probe)
{
    const std::vector<GameProbe::ShownText> shown = probe.ShownTexts();
    return std::any_of(shown.begin(), shown.end(),
                       [](const GameProbe::ShownText& text) { return text.message; });
}

// Every object of the board's find list is found.
bool FoundWhole(const GameProbe::LocationView& location)
{
    for (const GameProbe::FindLine& line : location.findList)
        for (const auto& [name, clicked] : line.targets)
            if (!clicked)
                return false;
    return !location.findList.empty();
}

// The open dialog that takes items, or -1.
int ItemDialogOpen(const GameProbe& probe)
{
    for (int id : kItemDialogs)
        if (ExplorerDialogOpen(probe, id))
            return id;
    return -1;
}

} // namespace

StoryExplorer::StoryExplorer(GameDriver& driver, Scenario& scenario, std::string chapter,
                             std::string savePath, std::string startSave)
    : driver(driver), scenario(scenario), chapter(std::move(chapter)),
      savePath(std::move(savePath)), steps(scenario.StepsOf(this->chapter)),
      end(steps, ChapterEnd::StateOf(scenario.StepsOf(Scenario::Chapters().back()))), spine(steps),
      tries(scenario.StepsOf(""))
{
    states.push_back({});
    states.back().save = std::move(startSave);
}

StoryExplorer::~StoryExplorer()
{
    texts.reset();
    layout.reset();
}

std::string StoryExplorer::Run(const StepSpec& spec)
{
    Vorn::XmlNode step("step");
    for (const auto& [name, value] : spec)
        step.AddAttribute(name, value);
    return scenario.RunStep(step);
}

void StoryExplorer::Watch()
{
    if (!facts)
        facts = std::make_shared<const StoryFacts>(scenario, driver.App());
    texts = std::make_unique<TextStatesWatched>(driver, scenario, facts, true,
                                                TextStatesWatched::Looks::AfterEachStep);
}

void StoryExplorer::Harvest(const std::string& where)
{
    if (!texts)
        return;
    std::vector<std::string> found = texts->Problems();
    found.insert(found.end(), texts->lead.Problems().begin(), texts->lead.Problems().end());
    if (layout)
        found.insert(found.end(), layout->Problems().begin(), layout->Problems().end());
    for (const std::string& problem : found)
        if (told.insert(problem).second)
            outcome.problems.push_back(problem + " [" + where + "]");
}

std::string StoryExplorer::Start()
{
    driver.Quit();
    const std::filesystem::path save(savePath);
    std::filesystem::create_directories(save.parent_path());
    std::ofstream(save, std::ios::binary) << states[0].save;
    driver.Start();
    driver.SetUpdatesPerDraw(kUpdatesWithoutDrawing);
    Watch();
    if (std::string failure = scenario.Run({"resume_" + chapter}); !failure.empty())
        return "resuming: " + failure;
    if (started)
        started();
    // What led to the items held at the start was read in the chapters before.
    startItems = driver.Probe().Inventory();
    for (const std::string& item : startItems)
        texts->lead.LedBefore(item);
    live = 0;
    return Settle();
}

std::string StoryExplorer::Restore(size_t state)
{
    const State& target = states[state];
    texts.reset();
    layout.reset();
    if (const std::string damage = driver.App().GetProfileManager()->Deserialize(target.save);
        !damage.empty())
        return "the save reads back damaged: " + damage;
    // As a visit to the main menu does: the board's find list is remembered beside its level.
    driver.App().ForgetRememberedLevel();
    Vorn::gRememberedFindList = target.findList;
    Vorn::gAutoStartLevel = target.level;
    driver.App().ChangeLevel(target.level);
    if (!driver.UpdateUntil([&] { return FoldedPath(driver.Probe().LevelPath()) == target.level; },
                            kWaitUpdates))
        return "the game does not go to " + target.level;
    Watch();
    for (const std::string& item : startItems)
        texts->lead.LedBefore(item);
    texts->Recall(target.seen); // read and judged on the way there
    if (std::string failure = Settle(); !failure.empty())
        return failure;
    live = KeyNow() == graph.Key(state) ? state : SIZE_MAX;
    return "";
}

bool StoryExplorer::OnLocation() const
{
    return driver.Probe().BoardKind() == Vorn::LevelTypeText(Vorn::LevelType::Xo);
}

std::optional<std::vector<const Vorn::XmlNode*>>
StoryExplorer::BoardPlay(const std::string& level) const
{
    if (auto play = PlayAfterWait(steps, level))
        return play;
    return PlayAfterWait(scenario.StepsOf(""), level);
}

std::string StoryExplorer::PlayBoard(const std::string& level,
                                     const std::vector<const Vorn::XmlNode*>& play)
{
    for (const Vorn::XmlNode* step : play)
        if (std::string failure = scenario.RunStep(*step); !failure.empty())
            return "playing " + level + ": " + failure;
    if (FoldedPath(driver.Probe().LevelPath()) != level)
        return "";
    return Run({{"do", "wait_left"}, {"level", level}, {"updates", std::to_string(kWaitUpdates)}});
}

std::string StoryExplorer::Settle()
{
    const GameProbe& probe = driver.Probe();
    bool handedOver = false;
    for (int round = 0; round < kSettleRounds; ++round)
    {
        // A shaking pointer (after wrong clicks) takes no click either.
        driver.UpdateUntil([&] { return !driver.Busy() && !probe.Location().shaking; },
                           kWaitUpdates);
        // A moment passes (the texts are looked at) before what shows is closed.
        std::string failure = Run({{"do", "updates"}, {"count", "1"}});
        if (!OnLocation())
        {
            // What follows the chapter's end (the story's last scenes, the next chapter) is not
            // the chapter's to play.
            if (AtEnd())
                return "";
            const std::string level = FoldedPath(probe.LevelPath());
            const auto play = BoardPlay(level);
            if (!play)
                return ""; // a board the story has no play of: the chapter ends there
            failure = PlayBoard(level, *play);
        }
        // The crow-bar game opens with its rules: its play closes them.
        else if (ExplorerDialogOpen(probe, Vorn::CDialog::kCrowBarGameDialog))
            failure = Run({{"do", "crow_bar_game"}});
        else if (ExplorerDialogOpen(probe, Vorn::CDialog::kHelpDialog))
            failure = Run({{"do", "close_message"}});
        else if (ExplorerDialogOpen(probe, Vorn::CDialog::kFoundItemDialog))
            failure = Run({{"do", "close_dialog"}, {"id", "0"}});
        else if (const int open = ItemDialogOpen(probe); open >= 0)
            failure = Run({{"do", "close_dialog"}, {"id", std::to_string(open)}});
        else if (!probe.OpenDialogIds().empty())
            return "dialog " + std::to_string(probe.OpenDialogIds().front()) + " stays open";
        else if (probe.Location().itemFlying)
            failure = Run({{"do", "wait_flight"}});
        // A find list found whole strikes its lines, then hands over what it gives and the
        // board gives way.
        else if (FoundWhole(probe.Location()) && !handedOver)
        {
            const std::string level = probe.LevelPath();
            failure = Run({{"do", "collect"}, {"updates", std::to_string(kWaitUpdates)}});
            driver.UpdateUntil(
                [&] { return !probe.OpenDialogIds().empty() || probe.LevelPath() != level; },
                kWaitUpdates);
            handedOver = true;
        }
        // A message is read to its end before the next move, whose answer may be the same words.
        else if (MessageShowing(probe))
            driver.UpdateUntil([&] { return !MessageShowing(probe); }, kWaitUpdates);
        // The board takes no click but the hint's while its start help shows.
        else if (probe.Location().startHelp)
            failure = Run({{"do", "hint"}});
        else
            return "";
        if (!failure.empty())
            return failure;
    }
    return "the game does not settle";
}

std::vector<StoryExplorer::Move> StoryExplorer::Moves()
{
    const GameProbe& probe = driver.Probe();
    if (!OnLocation())
        return {};
    // The tries first: most leave the state as it is, so they need no restore.
    std::vector<Move> moves = tries.OnLocation(probe, probe.Inventory());
    const std::vector<GameProbe::Zone> zones = probe.Zones();
    // Zones over the same place take the same click.
    std::set<std::pair<int, int>> points;
    for (const GameProbe::Zone& zone : zones)
        if (zone.enabled &&
            points.insert({zone.x + zone.width / 2, zone.y + zone.height / 2}).second)
            moves.push_back(
                {"click " + zone.name, {{{"do", "click_zone"}, {"name", zone.name}}}, zone.name});
    // The walkthrough's own clicks the moves above leave out (a zone under another one, a thing
    // of the board), while the game shows what they click.
    for (size_t index = 0; index < spine.Size(); ++index)
        if (const StepSpec own = spine.Click(index); !own.empty() && Shows(own))
        {
            const std::string label = "click " + own.back().second;
            if (std::none_of(moves.begin(), moves.end(),
                             [&](const Move& move) { return move.label == label; }))
                moves.push_back(
                    {label, {own}, own.front().second == "click_zone" ? own.back().second : ""});
        }
    const GameProbe::LocationView location = probe.Location();
    // An item kept out of the bar (it goes to the notepad) is clicked: it never reaches the bar.
    const std::vector<std::string>& keptOut = Vorn::CBaseBoard::ItemsKeptOutOfTheBar();
    for (const std::string& item : location.terrainItems)
        if (const GameProbe::BoardObject* object = probe.FindObject(item);
            object && object->visible)
            moves.push_back({"pick up " + item,
                             {std::find(keptOut.begin(), keptOut.end(), item) == keptOut.end()
                                  ? StepSpec{{"do", "pick_up"}, {"item", item}}
                                  : StepSpec{{"do", "click"}, {"object", item}}},
                             ""});
    for (const GameProbe::FindLine& line : location.findList)
        for (const auto& [name, clicked] : line.targets)
            if (!clicked)
                moves.push_back(
                    {"find " + name, {{{"do", "collect"}, {"object", name}}}, "", true});
    for (const std::string& item : probe.Inventory())
        for (const GameProbe::Zone& zone : zones)
            if (zone.enabled && !zone.wants.empty())
                moves.push_back({"use " + item + " on " + zone.name,
                                 {{{"do", "use_item"}, {"item", item}, {"zone", zone.name}}},
                                 ""});
    return moves;
}

std::string StoryExplorer::Play(size_t from, const Move& move)
{
    const GameProbe& probe = driver.Probe();
    const std::string level = probe.LevelPath();
    // A move starts with empty hands: an item a refusal left held is put back first.
    if (!probe.Location().heldItem.empty())
    {
        driver.RightClick(kPutBackX, kPutBackY);
        driver.Update();
    }
    for (const StepSpec& spec : move.steps)
        if (std::string failure = Run(spec); !failure.empty() && !move.mayBeRefused)
            return failure;
    const auto opened = [&] { return ItemDialogOpen(probe); };
    if (move.zone.empty() ||
        !driver.UpdateUntil([&] { return opened() >= 0 || probe.LevelPath() != level; },
                            kCloseUpUpdates) ||
        opened() < 0)
        return Settle();
    // The dialog takes each held item; a close-up shows its own item or answers a click.
    const int dialog = opened();
    const std::string closeUp =
        dialog == Vorn::CDialog::kIncreaseDialog ? "1" : std::to_string(dialog);
    for (const std::string& item : states[from].items)
    {
        const std::string label = "use " + item + " in the dialog of " + move.zone;
        if (std::any_of(states[from].moves.begin(), states[from].moves.end(),
                        [&](const Move& known) { return known.label == label; }))
            continue;
        StepSpec use = {{"do", "use_item"}, {"item", item}, {"closeup", closeUp}};
        if (const std::string at = DialogPoint(item); !at.empty())
            use.push_back({"at", at});
        states[from].moves.push_back({label,
                                      {{{"do", "click_zone"}, {"name", move.zone}},
                                       {{"do", "expect_dialog"},
                                        {"id", std::to_string(dialog)},
                                        {"updates", std::to_string(kCloseUpUpdates)}},
                                       // The item bar takes clicks once the dialog has opened.
                                       {{"do", "updates"}, {"count", std::to_string(kZoomUpdates)}},
                                       use},
                                      ""});
    }
    std::vector<Move> aside =
        tries.InDialog(FoldedPath(level), move.zone, dialog, states[from].items);
    states[from].moves.insert(states[from].moves.end(), aside.begin(), aside.end());
    if (dialog == Vorn::CDialog::kIncreaseDialog)
    {
        for (int i = 0; i < kZoomUpdates; ++i)
            driver.Update();
        // The close-up may keep its item (it wants something first): its refusal is judged.
        const bool item = probe.CloseUp(dialog).itemShown;
        Run({{"do", item ? "take_closeup_item" : "click_closeup"}});
    }
    return Settle();
}

std::string StoryExplorer::DialogPoint(const std::string& item) const
{
    for (const Vorn::XmlNode* step : scenario.StepsOf(""))
        if (step->AttributeValue("do") == "use_item" && step->AttributeValue("item") == item &&
            step->FindAttribute("at"))
            return step->AttributeValue("at");
    return "";
}

std::string StoryExplorer::KeyNow() const
{
    std::string key = GameKeyNow();
    if (texts)
        key += ExplorerStateKey::StateLines(driver.Probe().ActiveProfile(), texts->Remembered());
    return key;
}

std::string StoryExplorer::MemoryNow() const
{
    return texts ? GameKeyNow() + ExplorerStateKey(facts->manifest)
                                      .Lines(driver.Probe().ActiveProfile(), texts->Remembered())
                 : GameKeyNow();
}

std::string StoryExplorer::GameKeyNow() const
{
    std::string key = FoldedPath(driver.Probe().LevelPath());
    if (const Vorn::UserProfile* profile = driver.Probe().ActiveProfile())
        for (const std::string& line : ProfileState::Of(*profile))
            key += "\n" + line;
    std::set<std::string> finds;
    if (OnLocation())
        for (const GameProbe::FindLine& line : driver.Probe().Location().findList)
            for (const auto& [name, clicked] : line.targets)
                if (clicked)
                    finds.insert(name);
    for (const std::string& find : finds)
        key += "\nfound " + find;
    return key;
}

size_t StoryExplorer::Progress() const
{
    const Vorn::UserProfile* profile = driver.Probe().ActiveProfile();
    return profile ? end.Progress(ProfileState::Of(*profile)) : 0;
}

bool StoryExplorer::AtEnd() const
{
    const Vorn::UserProfile* profile = driver.Probe().ActiveProfile();
    return profile &&
           end.Reached(FoldedPath(driver.Probe().LevelPath()), ProfileState::Of(*profile));
}

size_t StoryExplorer::Record(size_t from, const std::string& label, bool& added)
{
    const size_t state = graph.Add(KeyNow(), added);
    if (from != SIZE_MAX)
        graph.Link(from, state);
    live = state;
    if (!added)
        return state;
    State reached;
    reached.level = FoldedPath(driver.Probe().LevelPath());
    reached.save = driver.App().GetProfileManager()->Serialize();
    if (const auto* board = dynamic_cast<const Vorn::CXoBoard*>(driver.App().GetBoard()))
        reached.findList = board->FindList();
    reached.path = from == SIZE_MAX ? "start" : states[from].path + ", " + label;
    reached.items = driver.Probe().Inventory();
    reached.progress = Progress();
    reached.seen = texts->Remembered();
    // The game as a state before shows it (the texts read aside) goes on by the walkthrough
    // from where that state is on it.
    if (const auto [twin, first] = twins.emplace(GameKeyNow(), state); !first)
        reached.spineNext = states[twin->second].spineNext;
    else if (from != SIZE_MAX)
        reached.spineNext = states[from].spineNext;
    if (state == 0)
        states[0] = std::move(reached);
    else
        states.push_back(std::move(reached));
    ++outcome.reached;
    // Once what moves has come to rest, a few frames drawn for the layout check; the texts are
    // looked at after them.
    for (int i = 0; i < kExplorerRestUpdates; ++i)
        driver.Update();
    // The frames of each state are judged on their own: a text drawn at one state and not drawn
    // again until another is no text that stood covered meanwhile.
    layout = WatchTextLayout(driver);
    driver.SetUpdatesPerDraw(GameDriver::kUpdatesPerDraw);
    Run({{"do", "updates"}, {"count", std::to_string(kUpdatesAtState)}});
    driver.SetUpdatesPerDraw(kUpdatesWithoutDrawing);
    Harvest("at the state reached by " + states[state].path);
    // What follows the chapter's end, or a board with no play, is the next chapter's.
    if (AtEnd())
    {
        graph.MarkEnd(state);
        outcome.endReached = true;
    }
    if (AtEnd() || !OnLocation())
        graph.MarkExplored(state);
    return state;
}

bool StoryExplorer::ExploreMoves(size_t state, const Bounds& bounds, StoryFrontier& frontier)
{
    const std::string here =
        "the state at " + states[state].level + " reached by " + states[state].path;
    for (size_t index = 0; !states[state].movesKnown || index < states[state].moves.size(); ++index)
    {
        if (live != state)
        {
            if (std::string failure = Restore(state); !failure.empty())
            {
                outcome.problems.push_back(here + ": " + failure);
                live = SIZE_MAX;
                return false;
            }
            // The game moved on from it by itself as it came back (a find list handed over):
            // the state is left unexplored, counted as cut.
            if (live != state)
            {
                ++outcome.unrestored;
                return false;
            }
        }
        if (!states[state].movesKnown)
        {
            states[state].moves = Moves();
            states[state].movesKnown = true;
        }
        if (index == states[state].moves.size())
            return true;
        const Move move = states[state].moves[index];
        if (move.aside)
        {
            if (bounds.tries && outcome.tries >= bounds.tries)
                continue;
            ++outcome.tries;
        }
        else if (bounds.moves && outcome.moves >= bounds.moves)
        {
            bounded = true;
            return false;
        }
        else
            ++outcome.moves;
        const std::string where = move.label + " in " + here;
        const std::string before = move.keepsState ? MemoryNow() : "";
        const std::string failure = Play(state, move);
        Harvest(where);
        if (!failure.empty())
        {
            outcome.problems.push_back(where + ": " + failure);
            live = SIZE_MAX;
            continue;
        }
        // The menu and Play, or a hint, leave the game where it was.
        if (const std::string now = MemoryNow(); move.keepsState && now != before)
            outcome.problems.push_back(where + ": the game does not come back to the state:" +
                                       ExplorerStateKey::Difference(before, now));
        // A try beside the way is judged once per item and place by its answer: it leads to no
        // new state (a state known already is linked).
        if (move.aside)
        {
            live = graph.Find(KeyNow());
            if (live != SIZE_MAX)
                graph.Link(state, live);
            continue;
        }
        bool added = false;
        const size_t reached = Record(state, move.label, added);
        Harvest(where);
        LearnWay(state, move, reached);
        if (added && !graph.Explored(reached))
            frontier.Add(reached, states[reached].progress);
    }
    return true;
}

StoryExplorer::Outcome StoryExplorer::Explore(const Bounds& bounds)
{
    outcome = {};
    bounded = false;
    tryBound = bounds.tries;
    if (!end.Defined())
        outcome.problems.push_back(chapter + " defines no end state");
    if (const std::string failure = Start(); !failure.empty())
    {
        outcome.problems.push_back("the start: " + failure);
        return outcome;
    }
    bool added = false;
    Record(SIZE_MAX, "start", added);
    StoryFrontier frontier;
    ExploreSpine(WalkSpine(), bounds, frontier);
    // With no bound on the states, every state reached is explored.
    while (!bounds.states && !frontier.Empty() && !bounded)
    {
        const size_t state = frontier.Take();
        ++outcome.explored;
        if (ExploreMoves(state, bounds, frontier))
            graph.MarkExplored(state);
        if (outcome.explored % kToldEvery == 0)
            std::cerr << chapter << ": " << outcome.reached << " states reached, "
                      << outcome.explored << " explored" << std::endl;
    }
    Judge(bounds);
    texts.reset();
    layout.reset();
    return outcome;
}

} // namespace VornTest
