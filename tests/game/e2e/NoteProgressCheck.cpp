#include "NoteProgressCheck.h"

#include <algorithm>

namespace VornTest
{

void NoteProgressCheck::Look(const std::vector<int>& notes,
                             const std::function<bool(const std::string&)>& holds)
{
    const int now = notes.empty() ? 0 : notes.back();
    if (now != newest)
        Newest(now);
    // Judged from the next look on: a note may come with its ask done (TextStateCheck's rule).
    for (int note : notes)
        if (const auto ask = asks.find(note); ask != asks.end() && !doneNotes.count(note))
            for (const std::string& fact : ask->second)
                if (holds(fact))
                {
                    doneNotes.emplace(note, fact);
                    break;
                }
}

void NoteProgressCheck::Newest(int now)
{
    const std::string note = "note " + std::to_string(now);
    if (const auto gone = givenWay.find(now); gone != givenWay.end())
        Report(note + " is the newest again after note " + std::to_string(gone->second) +
               " came after it");
    else if (const auto done = doneNotes.find(now); done != doneNotes.end())
        Report(note + " is the newest again after its ask was done (" + done->second + ")");
    if (newest != 0)
        givenWay.emplace(newest, now);
    newest = now;
}

void NoteProgressCheck::Report(const std::string& problem)
{
    if (std::find(problems.begin(), problems.end(), problem) == problems.end())
        problems.push_back(problem);
}

} // namespace VornTest
