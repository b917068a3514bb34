#pragma once

#include "ChapterEnd.h"
#include "ExplorerMoves.h"
#include "LevelRoutes.h"
#include "Scenario.h"
#include "StoryFrontier.h"
#include "StoryGraph.h"
#include "StorySpine.h"
#include "TextLayoutCheck.h"
#include "TextStatesWatched.h"

#include "game/services/FindListEntry.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace VornTest
{

// Explores a chapter's story by what the running game accepts from the chapter's start save, the
// states done furthest toward the end first, breadth first among equals (StoryFrontier). A state is
// what the save holds and the current level (with the finds of its find list), the order of the
// notes and the items ever held (ExplorerStateKey::StateLines); in each state the
// moves are asked of the game: every enabled zone clicked, every held item used on every zone that
// takes one and in every close-up a zone opens, every item lying there picked up, every find-list
// object clicked; and beside them what a player tries (ExplorerMoves: held items on things that
// declare no use for them and on a dialog's other slots, the hint, the menu and Play, Escape out of
// a dialog, a find while another flies), each once per item and place over the search and bounded
// apart, a try that changes nothing making no new state. What a move opens is played through:
// messages and found items are closed, a close-up shows its item or answers a click, and a board
// that is no location (a comic, a mini-game) is played by the walkthrough's steps for it. A state
// is restored by reading its save into the running game and going to its level, its board's find
// list remembered as a visit to the main menu keeps it, and the text checks go on from what they
// saw on the way to it (the texts read, the items held, the locations stood on); a state the game
// moves on from as it comes back is left unexplored (counted). After each move the texts are judged
// against the state (TextStatesWatched, StoryLeadCheck), and at each new state a few frames are
// drawn for the layout check. An item kept out of the bar is picked up by a click.
//
// The walkthrough's moves (StorySpine) are played first, from the start to the chapter's end
// (ChapterEnd; no state is explored past it); then every move is tried from the states along it,
// and with no bound from every state reached. Each state reached is judged: a way to the end is
// shown from it (moves the game accepted that lead to an end state), found by playing on the
// walkthrough's moves that still apply from where it left the walkthrough, or else from its start
// (going back to the level of the next one by the ways taken so far) or, failing that, by a
// search of the states it leads to. A state is a dead end only when that search has explored every
// state it leads to and none reaches the end; a search stopped by its bound leaves the state
// unjudged.
class StoryExplorer
{
public:
    // 0: no bound.
    struct Bounds
    {
        size_t states = 25;   // states along the walkthrough every move is tried from, spread
        size_t moves = 400;   // moves tried from them
        size_t search = 2000; // states a search for a way explores before it gives up unjudged
        size_t tries = 12;    // moves beside the story's way (ExplorerMoves), over the whole search
    };
    struct Outcome
    {
        size_t reached = 0;
        size_t explored = 0;
        size_t moves = 0;  // tried from the states explored
        size_t tries = 0;  // beside the story's way, among them
        size_t played = 0; // along the walkthrough and the ways shown
        size_t ways = 0;   // states a way to the end was shown from
        size_t deadEnds = 0;
        std::vector<std::string> cut; // states the bound left unjudged
        size_t unrestored = 0;        // states the game moved on from as they were restored
        bool endReached = false;
        std::vector<std::string> problems;
    };

    // savePath: where the game reads its save; startSave: the chapter's start save.
    StoryExplorer(GameDriver& driver, Scenario& scenario, std::string chapter, std::string savePath,
                  std::string startSave);
    ~StoryExplorer();
    StoryExplorer(const StoryExplorer&) = delete;
    StoryExplorer& operator=(const StoryExplorer&) = delete;

    Outcome Explore(const Bounds& bounds);
    // Runs once the game has started on the chapter's save (a test plants a fault there).
    void OnStart(std::function<void()> hook) { started = std::move(hook); }

private:
    using StepSpec = ExplorerMove::StepSpec;
    using Move = ExplorerMove;
    struct State
    {
        std::string level;
        std::string save;
        std::vector<Vorn::FindListEntry> findList; // of its board
        std::string path;                          // the moves that first reached it
        std::vector<Move> moves;
        std::vector<std::string> items;
        size_t progress = 0;            // lines done at the end that it holds
        TextStatesWatched::Memory seen; // what the watch saw on the way to it
        bool movesKnown = false;
        size_t spineNext = 0;  // the walkthrough's move after the one it left the walkthrough at
        bool replayed = false; // the walkthrough was played on from it
    };
    // What a search for a way to the end found.
    enum class Way
    {
        Shown,
        None,     // every state reached from it explored, none reaching the end
        Unjudged, // the bound stopped the search first
    };

    std::string Run(const StepSpec& spec);
    // Starts the game on the chapter's start save.
    std::string Start();
    // Reads the state's save into the running game and goes to its level with its board's find
    // list; live is the state only when the game shows it again.
    std::string Restore(size_t state);
    void Watch();
    void Harvest(const std::string& where);
    std::string Settle();
    // The walkthrough's steps that play a board that is no location (none: it has no play).
    std::optional<std::vector<const Vorn::XmlNode*>> BoardPlay(const std::string& level) const;
    std::string PlayBoard(const std::string& level, const std::vector<const Vorn::XmlNode*>& play);
    std::vector<Move> Moves();
    std::string Play(size_t from, const Move& move);
    // Plays the state's moves, each from the state, queueing the new states reached; true when
    // every move was tried.
    bool ExploreMoves(size_t state, const Bounds& bounds, StoryFrontier& frontier);
    // The state the game shows now, added to the graph when new; npos when it fails.
    size_t Record(size_t from, const std::string& label, bool& added);
    // Plays the walkthrough's moves from the start; the states along it.
    std::vector<size_t> WalkSpine();
    // Tries every move from states along the walkthrough, spread over it within the bound.
    void ExploreSpine(const std::vector<size_t>& spineStates, const Bounds& bounds,
                      StoryFrontier& frontier);
    // Shows a way to the end, or reports a dead end, from every state reached.
    void Judge(const Bounds& bounds);
    // Plays on the walkthrough from the state (once); true when the end is reached.
    bool Replay(size_t state);
    // Plays on the walkthrough from its move at that index.
    bool ReplayFrom(size_t state, size_t next);
    // Explores the states the state leads to, the furthest toward the end first, until a way to
    // the end is shown or none is left; bound: the states it may explore (0: no bound).
    Way Search(size_t state, size_t bound);
    // Whether every state the state leads to is explored.
    bool Exhausted(size_t state) const;
    // The state, live in the game with its moves known; the state the game moved on to as it
    // came back (linked from it), or npos when it cannot be brought back.
    size_t Bring(size_t state);
    // The move from the live state that is the walkthrough's move, or a zone's click; npos.
    size_t SpineMove(size_t state, size_t spineIndex);
    // Whether the live game shows the zone (enabled) or the thing a click step names.
    bool Shows(const StepSpec& click) const;
    size_t ZoneMove(size_t state, const std::string& zone) const;
    // The zone to click first from the state toward the level, its moves tried first when no
    // way from its level is known; state becomes the state live after (npos when lost).
    std::string WayTo(size_t& state, const std::string& level);
    size_t FindMove(size_t state) const;
    // Plays the move from the live state and records the state reached; npos when it failed.
    size_t Step(size_t from, size_t move, bool& added);
    // Where a zone's click led from the level, for the ways back to the walkthrough.
    void LearnWay(size_t from, const Move& move, size_t reached);
    std::string Where(size_t state) const;
    // Where the walkthrough puts the item in a dialog (a frame of it), "" for its middle.
    std::string DialogPoint(const std::string& item) const;
    std::string KeyNow() const;
    // The part of the key the game itself holds: the level, the save, the finds of its list.
    std::string GameKeyNow() const;
    // The game key with all the text checks judge by (ExplorerStateKey::Lines).
    std::string MemoryNow() const;
    // No bound on the states and moves of a search; the tries stay within theirs.
    Bounds Unbounded() const { return {0, 0, 0, tryBound}; }
    bool OnLocation() const;
    // How many of the lines done at the chapter's end the game's profile holds.
    size_t Progress() const;
    bool AtEnd() const;

    GameDriver& driver;
    Scenario& scenario;
    std::string chapter;
    std::string savePath;
    std::vector<const Vorn::XmlNode*> steps;
    ChapterEnd end;
    StorySpine spine;
    std::vector<std::string> spineLevels; // where each of its moves was played, "" when not
    LevelRoutes routes;
    StoryGraph graph;
    std::vector<State> states;
    std::map<std::string, size_t> twins; // the first state of each game key
    std::vector<std::string> startItems;
    ExplorerMoves tries;
    size_t live = SIZE_MAX;                  // the state the running game is in
    std::shared_ptr<const StoryFacts> facts; // read once for the watch of every state
    std::unique_ptr<TextStatesWatched> texts;
    std::unique_ptr<TextLayoutCheck> layout;
    std::set<std::string> told;
    std::function<void()> started;
    bool bounded = false; // the bound on moves stopped the search
    size_t tryBound = 0;  // of the whole search
    Outcome outcome;
};

} // namespace VornTest
