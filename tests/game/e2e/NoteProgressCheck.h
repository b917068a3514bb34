#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace VornTest
{

// The rule that the notepad only goes forward. It only appends, so what it can do wrong is to
// append a note whose ask is done: a note that becomes the newest asks for nothing that holds
// now (one of its done facts, TextStateCheck) nor for anything done before, as the ask of a note
// done earlier; and a note whose ask was done never comes back as the newest.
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
    void Newest(int now, const std::function<bool(const std::string&)>& holds);
    void Report(const std::string& problem);

    std::map<int, std::vector<std::string>> asks;
    int newest = 0;                       // at the last look; 0: none
    std::map<int, std::string> doneNotes; // a note whose ask was done: the fact that held
    std::set<std::string> doneFacts;      // every fact of an ask that has held
    std::vector<std::string> problems;
};

} // namespace VornTest
