#include "ExplorerStateKey.h"

#include "game/lint/LintManifest.h"
#include "game/story/UserProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The rusty key lies in the barn and opens the cowshed door.
constexpr const char* kManifest =
    "<manifest><item name='rusty_key' called='rusty key' found_at='barn' "
    "used_at='to_cow_shed_door'/>"
    "<level path='data/levels/a.xml'><zone name='to_cow_shed_door' called='cowshed door'/>"
    "</level></manifest>";

struct Play
{
    std::vector<int> notes; // in the order they came
    VornTest::TextStatesWatched::Memory memory;
};

std::string KeyOf(const Vorn::LintManifest& manifest, const Play& play)
{
    Vorn::UserProfile profile(L"player", true);
    for (int note : play.notes)
        profile.AddCpcNote("", note);
    return VornTest::ExplorerStateKey(manifest).Lines(&profile, play.memory);
}

// Two plays are one state only when the next screen is judged alike after either: the same
// notes in the same order, the same items held, places stood on and leads read; a text read that
// leads nowhere makes no new state.
TEST(ExplorerStateKeyTest, PlaysWithTheSameSaveAreOneStateOnlyWhenTheirMemoryJudgesAlike)
{
    const Play base{{7, 9}, {{L"Hello."}, {"lamp"}, {"data/levels/a.xml"}}};
    const struct
    {
        const char* what;
        Play other;
        bool same;
    } cases[] = {
        {"the newest note differs", {{9, 7}, base.memory}, false},
        {"a text read that leads nowhere",
         {base.notes, {{L"Hello.", L"No."}, {"lamp"}, {"data/levels/a.xml"}}},
         true},
        {"a text read says where the key lies",
         {base.notes,
          {{L"Hello.", L"The rusty key is in the barn."}, {"lamp"}, {"data/levels/a.xml"}}},
         false},
        {"a text read names the key and its door",
         {base.notes,
          {{L"Hello.", L"A rusty key fits the cowshed door."}, {"lamp"}, {"data/levels/a.xml"}}},
         false},
        {"another item held once",
         {base.notes, {{L"Hello."}, {"lamp", "rope"}, {"data/levels/a.xml"}}},
         false},
        {"another place stood on",
         {base.notes, {{L"Hello."}, {"lamp"}, {"data/levels/a.xml", "data/levels/b.xml"}}},
         false},
    };
    Vorn::LintManifest manifest;
    ASSERT_TRUE(manifest.Parse(kManifest));
    const std::string key = KeyOf(manifest, base);
    for (const auto& c : cases)
        EXPECT_EQ(KeyOf(manifest, c.other) == key, c.same) << c.what;
}

} // namespace
