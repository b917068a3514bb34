// The story explorer's walk along the walkthrough and its judgement of every state reached.
#include "StoryExplorer.h"

#include "GameDriver.h"
#include "GameProbe.h"

#include <algorithm>
#include <numeric>

namespace VornTest
{

namespace
{

// Moves a replay may play besides the walkthrough's own: the ways back to where it goes on.
constexpr size_t kWaysBack = 40;

std::string ValueOf(const std::vector<std::pair<std::string, std::string>>& spec,
                    const std::string& name)
{
    for (const auto& [key, value] : spec)
        if (key == name)
            return value;
    return "";
}

} // namespace

std::string StoryExplorer::Where(size_t state) const
{
    return states[state].level + ", reached by: " + states[state].path;
}

size_t StoryExplorer::Bring(size_t state)
{
    if (live != state)
    {
        if (const std::string failure = Restore(state); !failure.empty())
        {
            outcome.problems.push_back("bringing back the state at " + Where(state) + ": " +
                                       failure);
            live = SIZE_MAX;
            return SIZE_MAX;
        }
        // The game moved on from it by itself as it came back (a find list handed over): the way
        // goes on from where it moved on to.
        if (live != state)
        {
            ++outcome.unrestored;
            bool added = false;
            Record(state, "as the game comes back to it", added);
        }
    }
    State& now = states[live];
    if (!now.movesKnown)
    {
        now.moves = Moves();
        now.movesKnown = true;
    }
    return live;
}

size_t StoryExplorer::SpineMove(size_t state, size_t spineIndex)
{
    std::vector<Move>& moves = states[state].moves;
    for (size_t move = 0; move < moves.size(); ++move)
        if (!moves[move].aside && spine.Is(spineIndex, moves[move].steps))
            return move;
    // A use in a dialog is known once the dialog was opened, maybe in another state: it is a move
    // here too while its zone takes a click and the item is held.
    const std::vector<std::string>& items = states[state].items;
    for (const State& other : states)
        for (const Move& move : other.moves)
            if (!move.aside && move.steps.size() > 1 && spine.Is(spineIndex, move.steps) &&
                ZoneMove(state, ValueOf(move.steps.front(), "name")) != SIZE_MAX &&
                std::find(items.begin(), items.end(), ValueOf(move.steps.back(), "item")) !=
                    items.end())
            {
                moves.push_back(move);
                return moves.size() - 1;
            }
    // A click the moves leave out (a zone under another one, a thing of the board) is the
    // walkthrough's own while the game shows what it clicks.
    if (const StepSpec own = spine.Click(spineIndex); !own.empty() && Shows(own))
    {
        moves.push_back({"click " + own.back().second,
                         {own},
                         own.front().second == "click_zone" ? own.back().second : ""});
        return moves.size() - 1;
    }
    // An item used on a zone that asks for none does what the zone's click does (the crow bar
    // on the letter box starts its game).
    return ZoneMove(state, spine.UsedOn(spineIndex));
}

bool StoryExplorer::Shows(const StepSpec& click) const
{
    const GameProbe& probe = driver.Probe();
    const std::string& name = click.back().second;
    if (click.front().second != "click_zone")
    {
        const GameProbe::BoardObject* object = probe.FindObject(name);
        return object && object->visible;
    }
    const std::vector<GameProbe::Zone> zones = probe.Zones();
    return std::any_of(zones.begin(), zones.end(),
                       [&](const GameProbe::Zone& zone)
                       { return zone.enabled && zone.name == name; });
}

size_t StoryExplorer::ZoneMove(size_t state, const std::string& zone) const
{
    const std::vector<Move>& moves = states[state].moves;
    for (size_t move = 0; move < moves.size() && !zone.empty(); ++move)
        if (moves[move].zone == zone)
            return move;
    return SIZE_MAX;
}

size_t StoryExplorer::FindMove(size_t state) const
{
    const std::vector<Move>& moves = states[state].moves;
    for (size_t move = 0; move < moves.size(); ++move)
        if (moves[move].steps.size() == 1 && ValueOf(moves[move].steps[0], "do") == "collect")
            return move;
    return SIZE_MAX;
}

void StoryExplorer::LearnWay(size_t from, const Move& move, size_t reached)
{
    if (!move.zone.empty())
        routes.Add(states[from].level, states[reached].level, move.zone);
}

size_t StoryExplorer::Step(size_t from, size_t index, bool& added)
{
    const Move move = states[from].moves[index]; // playing it may add moves to the state
    const std::string where = move.label + " in the state at " + Where(from);
    ++outcome.played;
    const std::string failure = Play(from, move);
    Harvest(where);
    if (!failure.empty())
    {
        outcome.problems.push_back(where + ": " + failure);
        live = SIZE_MAX;
        return SIZE_MAX;
    }
    const size_t reached = Record(from, move.label, added);
    Harvest(where);
    LearnWay(from, move, reached);
    return reached;
}

std::vector<size_t> StoryExplorer::WalkSpine()
{
    spineLevels.assign(spine.Size(), "");
    std::vector<size_t> along = {0};
    size_t state = 0;
    for (size_t next = 0; next < spine.Size() && !graph.IsEnd(state); ++next)
    {
        if ((state = Bring(state)) == SIZE_MAX)
            break;
        // A move not offered is left to the judgement: the walkthrough then shows no way. A find
        // list the walkthrough finds by other steps is found by its finds.
        size_t move = SpineMove(state, next);
        const bool onward = move != SIZE_MAX;
        if (!onward && (move = FindMove(state)) == SIZE_MAX)
            continue;
        if (onward)
            spineLevels[next] = states[state].level;
        bool added = false;
        const size_t from = state;
        if ((state = Step(state, move, added)) == SIZE_MAX)
            break;
        next -= !onward && state != from;
        if (added)
        {
            states[state].spineNext = next + 1;
            along.push_back(state);
        }
    }
    return along;
}

void StoryExplorer::ExploreSpine(const std::vector<size_t>& along, const Bounds& bounds,
                                 StoryFrontier& frontier)
{
    const size_t chosen = bounds.states ? std::min(bounds.states, along.size()) : along.size();
    for (size_t index = 0; index < chosen && !bounded; ++index)
    {
        const size_t state = along[index * along.size() / chosen];
        if (graph.Explored(state))
            continue;
        ++outcome.explored;
        if (ExploreMoves(state, bounds, frontier))
            graph.MarkExplored(state);
    }
}

std::string StoryExplorer::WayTo(size_t& state, const std::string& level)
{
    std::string zone = routes.FirstZone(states[state].level, level);
    if (!zone.empty() || graph.Explored(state))
        return zone;
    // No way known from here yet: trying the state's moves learns where its zones lead.
    StoryFrontier unused;
    ++outcome.explored;
    if (ExploreMoves(state, Unbounded(), unused))
        graph.MarkExplored(state);
    if ((state = Bring(state)) == SIZE_MAX)
        return "";
    return routes.FirstZone(states[state].level, level);
}

bool StoryExplorer::Replay(size_t from)
{
    // Played on once: a second time goes the same way.
    if (states[from].replayed)
        return graph.ReachingEnd()[from];
    states[from].replayed = true;
    // A state that differs from the walkthrough's by the texts read may have been left by it
    // elsewhere: what still applies of the whole walkthrough is played then.
    return ReplayFrom(from, states[from].spineNext) ||
           (states[from].spineNext > 0 && ReplayFrom(from, 0));
}

bool StoryExplorer::ReplayFrom(size_t from, size_t next)
{
    const std::vector<bool> known = graph.ReachingEnd();
    size_t state = from;
    for (size_t played = 0; played <= spine.Size() + kWaysBack; ++played)
    {
        if ((state < known.size() && known[state]) || graph.IsEnd(state))
            return true;
        if ((state = Bring(state)) == SIZE_MAX)
            return false;
        size_t move = SIZE_MAX;
        bool onward = false;
        for (; next < spine.Size(); ++next)
        {
            if ((move = SpineMove(state, next)) != SIZE_MAX)
            {
                onward = true;
                break;
            }
            // The level of the walkthrough's next move, by the ways taken so far.
            const std::string& there = spineLevels[next];
            if (!there.empty() && there != states[state].level)
            {
                const std::string zone = WayTo(state, there);
                if (state == SIZE_MAX)
                    return false;
                if ((move = ZoneMove(state, zone)) != SIZE_MAX)
                    break;
            }
            if ((move = FindMove(state)) != SIZE_MAX)
                break;
            // Done already, or no longer offered.
        }
        if (move == SIZE_MAX)
            return false;
        bool added = false;
        const size_t reached = Step(state, move, added);
        if (reached == SIZE_MAX)
            return false;
        // A way back that leads nowhere leaves the walkthrough's move to the next.
        next += onward || reached == state;
        state = reached;
    }
    return false;
}

StoryExplorer::Way StoryExplorer::Search(size_t from, size_t bound)
{
    const Bounds unbounded = Unbounded();
    StoryFrontier frontier;
    frontier.Add(from, states[from].progress);
    std::vector<bool> taken(states.size(), false);
    for (size_t explored = 0; !frontier.Empty();)
    {
        const size_t state = frontier.Take();
        taken.resize(states.size(), false);
        if (taken[state])
            continue;
        taken[state] = true;
        // A state further on may go on by the walkthrough (the move that led to it was not its).
        if (states[state].progress > states[from].progress && Replay(state))
            return Way::Shown;
        if (!graph.Explored(state))
        {
            if (bound && explored == bound)
                return Way::Unjudged;
            ++explored;
            ++outcome.explored;
            if (ExploreMoves(state, unbounded, frontier))
                graph.MarkExplored(state);
        }
        if (graph.ReachingEnd()[from])
            return Way::Shown;
        for (size_t after : graph.Next(state))
            frontier.Add(after, states[after].progress);
    }
    if (graph.ReachingEnd()[from])
        return Way::Shown;
    return Exhausted(from) ? Way::None : Way::Unjudged;
}

bool StoryExplorer::Exhausted(size_t state) const
{
    const std::vector<bool> after = graph.From(state);
    for (size_t other = 0; other < after.size(); ++other)
        if (after[other] && !graph.Explored(other))
            return false;
    return true;
}

void StoryExplorer::Judge(const Bounds& bounds)
{
    std::vector<bool> dead(states.size(), false);
    // Explored with every state it leads to, and no way to the end among them.
    for (size_t state : graph.Judge().deadEnds)
    {
        outcome.problems.push_back("no way to the chapter's end from " + Where(state));
        dead[state] = true;
    }
    // The states furthest toward the end first: the ways shown from them shorten the others'.
    std::vector<size_t> order(states.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t one, size_t other)
                     { return states[one].progress > states[other].progress; });
    std::vector<bool> toEnd = graph.ReachingEnd();
    for (size_t at = 0; at < states.size(); ++at)
    {
        const size_t state = at < order.size() ? order[at] : at;
        toEnd.resize(states.size(), false);
        dead.resize(states.size(), false);
        if (toEnd[state] || dead[state])
            continue;
        const Way way = Replay(state) ? Way::Shown : Search(state, bounds.search);
        toEnd = graph.ReachingEnd();
        // A state the search's bound stopped at is left unjudged.
        if (way != Way::None)
            continue;
        // Every state it leads to explored and none reaching the end: they are all dead ends.
        const std::vector<bool> after = graph.From(state);
        dead.resize(states.size(), false);
        size_t beyond = 0;
        size_t furthest = state;
        for (size_t other = 0; other < states.size(); ++other)
            if (after[other] && !toEnd[other] && !dead[other])
            {
                dead[other] = true;
                beyond += other != state;
                if (states[other].progress > states[furthest].progress)
                    furthest = other;
            }
        outcome.problems.push_back(
            "no way to the chapter's end found from " + Where(state) + " (nor from the " +
            std::to_string(beyond) +
            " states reached from it; the furthest toward the end: " + Where(furthest) + ")");
    }
    toEnd = graph.ReachingEnd();
    dead.resize(states.size(), false);
    for (size_t state = 0; state < states.size(); ++state)
        if (toEnd[state])
            ++outcome.ways;
        else if (dead[state])
            ++outcome.deadEnds;
        else
            outcome.cut.push_back(Where(state));
    for (const std::string& state : outcome.cut)
        outcome.problems.push_back("not judged: " + state);
}

} // namespace VornTest
