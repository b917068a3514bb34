#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace VornTest
{

// The rule that the notepad only goes forward: a note that has given way to a newer one, or
// whose ask was done (one of its done facts held, TextStateCheck), never becomes the newest
// again, as it would when a step taken late brings back its old note.
class NoteProgressCheck
{
public:
    // asks: the facts that hold once each note's ask is done, by note id.
    explicit NoteProgressCheck(std::map<int, std::vector<std::string>> asks) : asks(std::move(asks))
    {
    }

    // The notepad's notes in order, the newest last, and whether a fact holds now.
    void Look(const std::vector<int>& notes, const std::function<bool(const std::string&)>& holds);
    // Each problem once, in the order found.
    const std::vector<std::string>& Problems() const { return problems; }

private:
    // Another note has become the newest.
    void Newest(int now);
    void Report(const std::string& problem);

    std::map<int, std::vector<std::string>> asks;
    int newest = 0;                       // at the last look; 0: none
    std::map<int, int> givenWay;          // a note once newest: the note that came after it
    std::map<int, std::string> doneNotes; // a note whose ask was done: the fact that held
    std::vector<std::string> problems;
};

} // namespace VornTest
