/*
 * Plays short sequences of looks into the checker and compares its whole list of problems, wording
 * and order included. A fact holds only in the looks that list it, so leaving it out of a later
 * look undoes it.
 */
#include "NoteProgressCheck.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// One look: the notepad's notes, the newest last, and the facts that hold.
struct Look
{
    std::vector<int> notes;
    std::set<std::string> holding;
};

struct NoteProgressCase
{
    const char* what;
    std::vector<Look> looks;
    std::vector<std::string> problems;
};

// Note 1 asks for the pills, note 2 for the accounts, note 3 for the back door, note 4 for the
// pills again.
const std::map<int, std::vector<std::string>> kAsks = {{1, {"flag:pills"}},
                                                       {2, {"disabled:wardrobe"}},
                                                       {3, {"disabled:back_door"}},
                                                       {4, {"flag:pills"}}};

TEST(NoteProgressCheckTest, ANoteAppendedAsksForNothingDone)
{
    // In the third case flag:pills holds at the second look while note 1 is on the notepad, so it
    // is recorded; at the third it no longer holds, yet note 4 is reported as asking again. In the
    // last case the first look records note 1 as done although note 2 is the newest, so its return
    // is caught.
    const std::vector<NoteProgressCase> cases = {
        {"notes come in turn as their asks are done",
         {{{1}, {}}, {{1, 2}, {"flag:pills"}}, {{1, 2, 3}, {"flag:pills", "disabled:wardrobe"}}},
         {}},
        {"a note appended late asks for what the player did first",
         {{{1}, {}},
          {{1}, {"flag:pills", "disabled:back_door"}},
          {{1, 3}, {"flag:pills", "disabled:back_door"}}},
         {"note 3 becomes the newest asking for what is done (disabled:back_door)"}},
        {"a note appended asks again for what an older note's ask had done, since undone",
         {{{1}, {}}, {{1}, {"flag:pills"}}, {{1, 4}, {}}},
         {"note 4 becomes the newest asking again for what was done (flag:pills)"}},
        {"a note whose ask was done is appended again",
         {{{1, 2}, {"flag:pills"}}, {{1, 2, 1}, {"flag:pills"}}},
         {"note 1 is the newest again after its ask was done (flag:pills)"}},
    };
    for (const NoteProgressCase& c : cases)
    {
        // A new checker for each case, since done notes and facts would carry over into the next.
        VornTest::NoteProgressCheck check(kAsks);
        for (const Look& look : c.looks)
            check.Look(look.notes,
                       [&](const std::string& fact) { return look.holding.count(fact); });
        EXPECT_EQ(check.Problems(), c.problems) << c.what;
    }
}

} // namespace
