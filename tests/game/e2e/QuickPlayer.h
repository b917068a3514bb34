#pragma once

#include "ClickAnswer.h"
#include "GameDriver.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn
{
class CXoBoard;
} // namespace Vorn

namespace VornTest
{

// A player whose hand is quicker than the game's steps: it plays gestures (clicks, drags) with
// several of their events arriving between two updates, and the same gestures as a careful
// player does (an update after every event), each time from the same start, so that the two
// answers can be compared. Every play starts from a new player on a board the test brings up.
class QuickPlayer
{
public:
    struct Point
    {
        int x = 0, y = 0;
        bool operator<(const Point& other) const
        {
            return x != other.x ? x < other.x : y < other.y;
        }
        bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    };
    struct Event
    {
        GameDriver::Pointer kind;
        Point at;
    };
    using Gesture = std::vector<Event>;
    // How the events of the gestures reach the game.
    enum class Timing
    {
        Careful,         // an update after every event
        MoveAndPress,    // the move onto the point and the press in one update
        PressAndRelease, // everything after the move onto the point in one update
        AllInOne,        // every event of every gesture in one update
    };

    // Updates between the input and the answer: a release's effect has come and gone.
    static constexpr int kAnswerUpdates = 20;

    static Gesture Click(Point at);
    // The second click of a quick pair at the same point: the window sends a double click.
    static Gesture ClickAgain(Point at);
    // A press at one point, a move to the other with the button held, the release there.
    static Gesture Drag(Point from, Point to);
    static const char* TimingName(Timing timing);

    explicit QuickPlayer(GameDriver& driver) : driver(driver) {}

    // The same start for every play: no dialog, a new player who has met everyone (each level
    // shows itself, not the comic of a first visit), the game's shared state as at a start.
    void Reset();
    // The level comes and takes clicks; false when the story shows another one instead.
    bool Arrive(const std::string& level);
    // The level file of every location of the sample data, in the manifest's order.
    static std::vector<std::string> Locations();
    // The location comes for a new player (Reset, then Arrive), or the one the story shows
    // instead; its board, null when no location shows.
    Vorn::CXoBoard* ShowLocation(const std::string& level);
    // Waits while clicks wait (a screen opens, closes or flies an item); false when it lasts.
    bool Settle();
    // Updates until the game is so (within the time a screen takes to settle).
    bool UpdateUntil(const std::function<bool()>& done);
    // The pointer rests on the point for an update, then the gestures come with that timing;
    // the answer is read at the same update whatever the timing, the first press coming at the
    // same update too.
    ClickAnswer Play(Point rest, const std::vector<Gesture>& gestures, Timing timing);
    // A careful click there, then waits while clicks wait.
    void ClickAndSettle(Point at);
    // The centres of the visible buttons a click there reaches (usable or not).
    std::vector<Point> ButtonPoints() const;
    // The centre of the board's (dialog -1) or dialog's visible button of that id.
    bool ButtonCentre(int dialog, int id, Point& centre) const;

private:
    void Send(const Event& event);
    void Updates(int count);

    GameDriver& driver;
};

} // namespace VornTest
