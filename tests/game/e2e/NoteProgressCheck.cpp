/*
 * Each look first judges a changed newest note against the facts that hold now and those recorded
 * by earlier looks, then records which asks hold. The record builds up from look to look, so looks
 * must come in the order of play.
 */
#include "NoteProgressCheck.h"

#include <algorithm>

namespace VornTest
{

void NoteProgressCheck::Look(const std::vector<int>& notes,
                             const std::function<bool(const std::string&)>& holds)
{
    const int now = notes.empty() ? 0 : notes.back();
    if (now != newest)
        Newest(now, holds);
    // Recording comes after the judging: done first, a note arriving with its ask already holding
    // would be found in doneNotes and reported as coming back.
    for (int note : notes)
        if (const auto ask = asks.find(note); ask != asks.end())
            for (const std::string& fact : ask->second)
                if (holds(fact))
                {
                    doneNotes.emplace(note, fact);
                    doneFacts.insert(fact);
                }
}

void NoteProgressCheck::Newest(int now, const std::function<bool(const std::string&)>& holds)
{
    newest = now;
    const std::string note = "note " + std::to_string(now);
    if (const auto done = doneNotes.find(now); done != doneNotes.end())
    {
        Report(note + " is the newest again after its ask was done (" + done->second + ")");
        // Stops here so that one comeback is not reported again through its facts.
        return;
    }
    const auto ask = asks.find(now);
    if (ask == asks.end())
        return;
    for (const std::string& fact : ask->second)
        if (holds(fact))
            Report(note + " becomes the newest asking for what is done (" + fact + ")");
        else if (doneFacts.count(fact))
            Report(note + " becomes the newest asking again for what was done (" + fact + ")");
}

void NoteProgressCheck::Report(const std::string& problem)
{
    if (std::find(problems.begin(), problems.end(), problem) == problems.end())
        problems.push_back(problem);
}

} // namespace VornTest
