#pragma once

#include <string>
#include <vector>

namespace VornTest
{

class GameDriver;

// What the game shows and keeps after a click, as lines of text: the level, the open dialogs
// and their states, the messages, the red cross, what the player holds and carries, the find
// list, the board's objects and zones, the story flags and each board's own progress. Two
// clicks gave the same answer when their lines are equal.
class ClickAnswer
{
public:
    // The answer the driven game gives now.
    static ClickAnswer Of(GameDriver& driver);

    bool operator==(const ClickAnswer& other) const { return facts == other.facts; }
    // The lines only one of the two has, marked "-" (this one) and "+" (the other).
    std::string DifferencesFrom(const ClickAnswer& other) const;
    const std::vector<std::string>& Facts() const { return facts; }

private:
    void Add(std::string fact) { facts.push_back(std::move(fact)); }
    void AddBoardFacts(GameDriver& driver);
    void AddDialogFacts(GameDriver& driver);
    void AddMiniGameFacts(GameDriver& driver);

    std::vector<std::string> facts;
};

} // namespace VornTest
