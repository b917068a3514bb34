#include "tests/game/story/FakeStory.h"

#include "game/story/LevelNames.h"
#include "game/story/MiniGameWins.h"
#include "game/story/StoryChange.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;
using Vorn::StoryChange;

// Each kind of change reaches the story as its own operation, on the zone or flag named, a flag
// with the value given.
TEST(StoryChangeTest, EachKindMakesItsOwnChange)
{
    const struct
    {
        StoryChange change;
        const char* logged;
    } cases[] = {
        {{"cause", StoryChange::DisableZone, "to_attic", ""}, "disable to_attic"},
        {{"cause", StoryChange::EnableZone, "to_attic", ""}, "enable to_attic"},
        {{"cause", StoryChange::UnlockZone, "to_attic", ""}, "unlock to_attic"},
        {{"cause", StoryChange::SetFlag, "goaf_sorted", "started"}, "flag goaf_sorted=started"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.logged);
        VornTest::FakeStory story;
        Vorn::ApplyStoryChange(story, c.change);
        EXPECT_EQ(story.log, Log{c.logged});
    }
}

// What the story does with a change, as the story logs it.
Log Made(const StoryChange& change)
{
    VornTest::FakeStory story;
    Vorn::ApplyStoryChange(story, change);
    return story.log;
}

// A mini-game's win makes the changes listed for its level, all of them in their order, also
// when the level's path comes in other letter case or with back slashes; another level's win
// makes none.
TEST(MiniGameWinsTest, AWinMakesTheChangesListedForItsLevel)
{
    std::set<std::string> levels;
    for (const StoryChange& change : Vorn::MiniGameWins::Changes())
        levels.insert(change.cause);
    ASSERT_GT(levels.size(), 1u);
    for (const std::string& level : levels)
    {
        Log listed;
        for (const StoryChange& change : Vorn::MiniGameWins::Changes())
            if (change.cause == level)
                for (const std::string& line : Made(change))
                    listed.push_back(line);
        std::string written = level;
        for (char& c : written)
            c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& path : {level, written})
        {
            SCOPED_TRACE(path);
            VornTest::FakeStory story;
            Vorn::MiniGameWins::Apply(path, story);
            EXPECT_EQ(story.log, listed);
        }
    }
    VornTest::FakeStory story;
    Vorn::MiniGameWins::Apply(Vorn::LevelNames::kFarmYard, story);
    EXPECT_EQ(story.log, Log{});
}

} // namespace
