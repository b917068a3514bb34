#include "ProfileState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using VornTest::ProfileState;

struct Entry
{
    const char* kind;
    std::vector<std::pair<const char*, const char*>> attributes;
};

// The lines of a <profile_state> holding the entries.
std::multiset<std::string> Lines(const std::vector<Entry>& entries)
{
    Vorn::XmlNode state("profile_state");
    for (const Entry& entry : entries)
    {
        Vorn::XmlNode* child = state.AddChild(entry.kind);
        for (const auto& [name, value] : entry.attributes)
            child->AddAttribute(name, value);
    }
    return ProfileState::Of(state);
}

const Entry kFanBroken = {"flag", {{"name", "air_trunc_fun_broken"}, {"value", "yes"}}};
const Entry kStoppedFanNote = {"note", {{"id", "6015"}}};
const Entry kFanDeleted = {"deleted",
                           {{"level", "data/levels/level_21_air_trunk/level_21_air_trunk.xml"},
                            {"image", "images/levels/level_21_air_trunk/fun"}}};
const Entry kScrap = {"item", {{"name", "scrap"}, {"image", "scrap_icon"}, {"text", "3001"}}};

struct EndCase
{
    const char* what;
    std::vector<Entry> held;
    size_t done; // of the three lines done at the end
};

// A chapter's end asks for what was done there: a note it lists that the game did not write
// along another order (the fan stopped before the scene that would send to it) is no part of it,
// nor an item it holds that was used ahead of the story; any other line missing, or held fewer
// times than the end has it, is.
TEST(ProfileStateTest, AChaptersEndAsksForWhatWasDone)
{
    const std::multiset<std::string> done = ProfileState::DoneAtEnd(
        Lines({kFanBroken, kStoppedFanNote, kFanDeleted, kFanDeleted, kScrap}));
    ASSERT_EQ(done, Lines({kFanBroken, kFanDeleted, kFanDeleted}));
    const std::vector<EndCase> cases = {
        {"every line, and more",
         {kScrap,
          kFanDeleted,
          kStoppedFanNote,
          kFanBroken,
          kFanDeleted,
          {"flag", {{"name", "skunk"}, {"value", "no"}}}},
         3},
        {"the note not written, the item used", {kFanDeleted, kFanBroken, kFanDeleted}, 3},
        {"a flag of another value",
         {{"flag", {{"name", "air_trunc_fun_broken"}, {"value", "no"}}}, kFanDeleted, kFanDeleted},
         2},
        {"an object deleted once where the end has it twice", {kFanBroken, kFanDeleted}, 2},
        {"nothing", {}, 0},
    };
    for (const EndCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProfileState::HeldOf(Lines(c.held), done), c.done);
    }
}

} // namespace
