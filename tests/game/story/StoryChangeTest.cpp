#include "tests/game/story/FakeStory.h"

#include "game/story/LevelNames.h"
#include "game/story/MiniGameWins.h"
#include "game/story/StoryChange.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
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

// An action of a table's own kind is the change its kind pairs with, a null value read as empty;
// a kind that pairs with none is no change.
TEST(StoryChangeTest, ATablesOwnKindIsTheChangeItPairsWith)
{
    enum class Own
    {
        Open,
        Mark,
        Say,
    };
    const std::initializer_list<std::pair<Own, StoryChange::Kind>> kinds = {
        {Own::Open, StoryChange::EnableZone}, {Own::Mark, StoryChange::SetFlag}};
    const struct
    {
        Own own;
        const char* value;
        std::optional<StoryChange::Kind> kind;
        const char* madeValue;
    } cases[] = {
        {Own::Open, nullptr, StoryChange::EnableZone, ""},
        {Own::Mark, "started", StoryChange::SetFlag, "started"},
        {Own::Say, "started", std::nullopt, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.own));
        const std::optional<StoryChange> change =
            Vorn::StoryChangeOf(c.own, kinds, "rusty_key", "goaf_sorted", c.value);
        ASSERT_EQ(change.has_value(), c.kind.has_value());
        if (!change)
            continue;
        EXPECT_EQ(change->kind, *c.kind);
        EXPECT_EQ(change->cause, "rusty_key");
        EXPECT_EQ(change->name, "goaf_sorted");
        EXPECT_EQ(change->value, c.madeValue);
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
