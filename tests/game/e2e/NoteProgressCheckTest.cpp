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

struct Case
{
    const char* what;
    std::vector<Look> looks;
    std::vector<std::string> problems;
};

// Note 1 asks for the pills, note 2 for the accounts, note 3 for the back door.
const std::map<int, std::vector<std::string>> kAsks = {
    {1, {"flag:pills"}}, {2, {"disabled:wardrobe"}}, {3, {"disabled:back_door"}}};

TEST(NoteProgressCheckTest, TheNewestNoteOnlyGoesForward)
{
    const std::vector<Case> cases = {
        {"notes come in turn as their asks are done",
         {{{1}, {}}, {{1, 2}, {"flag:pills"}}, {{1, 2, 3}, {"flag:pills", "disabled:wardrobe"}}},
         {}},
        {"a step taken late brings its old note back to the top",
         {{{1}, {}}, {{1, 2}, {}}, {{2, 1}, {"disabled:wardrobe"}}},
         {"note 1 is the newest again after note 2 came after it"}},
        {"a note whose ask was done becomes the newest",
         {{{1, 2}, {"flag:pills"}}, {{2, 1}, {"flag:pills"}}},
         {"note 1 is the newest again after its ask was done (flag:pills)"}},
    };
    for (const Case& c : cases)
    {
        VornTest::NoteProgressCheck check(kAsks);
        for (const Look& look : c.looks)
            check.Look(look.notes,
                       [&](const std::string& fact) { return look.holding.count(fact); });
        EXPECT_EQ(check.Problems(), c.problems) << c.what;
    }
}

} // namespace
