#include "ChapterEnd.h"
#include "ProfileState.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using VornTest::ChapterEnd;
using VornTest::ProfileState;

using StepAttributes = std::vector<std::pair<const char*, const char*>>;

struct StateEntry
{
    const char* kind;
    StepAttributes attributes;
};

const StateEntry kFanBroken = {"flag", {{"name", "air_trunc_fun_broken"}, {"value", "yes"}}};
const StateEntry kStoppedFanNote = {"note", {{"id", "6015"}}};
const StateEntry kFanDeleted = {"deleted",
                                {{"level", "data/levels/level_21_air_trunk/level_21_air_trunk.xml"},
                                 {"image", "images/levels/level_21_air_trunk/fun"}}};
const StateEntry kScrap = {"item", {{"name", "scrap"}, {"image", "scrap_icon"}, {"text", "3001"}}};
const StateEntry kDustHoleOpen = {"zone", {{"list", "enabled"}, {"name", "to_dust_hole"}}};
const StateEntry kDustHoleShut = {"zone", {{"list", "disabled"}, {"name", "to_dust_hole"}}};

constexpr char kEndYard[] = "data/levels/yard.xml";
constexpr char kEndAttic[] = "data/levels/attic.xml";
constexpr char kEndServerRoom[] = "data/levels/server_room.xml";

// Walkthrough steps, their last an end state holding the entries.
class Walkthrough
{
public:
    Walkthrough& Step(const StepAttributes& attributes)
    {
        nodes.push_back(std::make_unique<Vorn::XmlNode>("step"));
        for (const auto& [name, value] : attributes)
            nodes.back()->AddAttribute(name, value);
        return *this;
    }
    Walkthrough& Wait(const char* level) { return Step({{"do", "wait_level"}, {"level", level}}); }
    Walkthrough& End(const char* level, const std::vector<StateEntry>& entries)
    {
        Step({{"do", "expect_state"}, {"level", level}});
        for (const StateEntry& entry : entries)
        {
            Vorn::XmlNode* child = nodes.back()->AddChild(entry.kind);
            for (const auto& [name, value] : entry.attributes)
                child->AddAttribute(name, value);
        }
        return *this;
    }
    std::vector<const Vorn::XmlNode*> Steps() const
    {
        std::vector<const Vorn::XmlNode*> steps;
        for (const auto& node : nodes)
            steps.push_back(node.get());
        return steps;
    }
    std::multiset<std::string> EndLines() const { return ProfileState::Of(*nodes.back()); }

private:
    std::vector<std::unique_ptr<Vorn::XmlNode>> nodes;
};

std::multiset<std::string> LinesOf(const std::vector<StateEntry>& entries)
{
    Walkthrough state;
    state.End(kEndYard, entries);
    return state.EndLines();
}

struct EndCase
{
    const char* what;
    const char* level;
    std::vector<StateEntry> held;
    size_t progress;
    bool reached;
};

// An end on a place the walkthrough comes to along the way holds what was done there for good:
// not a note the game did not write along another order (the fan stopped before the scene that
// would send to it), nor an item or an enabled place the story uses up later (a player may get
// there ahead of the story); any other line missing, or held fewer times than the end has it, is.
TEST(ChapterEndTest, AnEndOnAPlaceComeToBeforeAsksForWhatWasDoneForGood)
{
    Walkthrough chapter;
    chapter.Wait(kEndAttic).Wait(kEndYard).Wait(kEndAttic).End(
        kEndAttic, {kFanBroken, kStoppedFanNote, kFanDeleted, kFanDeleted, kScrap, kDustHoleOpen});
    Walkthrough story;
    story.End(kEndServerRoom,
              {kDustHoleShut, kFanDeleted, kStoppedFanNote, kFanBroken, kFanDeleted});
    const ChapterEnd end(chapter.Steps(), story.Steps().back());
    ASSERT_TRUE(end.Defined());
    const std::vector<EndCase> cases = {
        {"every line, and more",
         kEndYard,
         {kScrap, kFanDeleted, kStoppedFanNote, kFanBroken, kFanDeleted, kDustHoleOpen},
         3,
         true},
        {"the note not written, the item and the place used ahead",
         kEndAttic,
         {kFanDeleted, kFanBroken, kFanDeleted, kDustHoleShut},
         3,
         true},
        {"a flag of another value",
         kEndAttic,
         {{"flag", {{"name", "air_trunc_fun_broken"}, {"value", "no"}}}, kFanDeleted, kFanDeleted},
         2,
         false},
        {"an object deleted once where the end has it twice",
         kEndAttic,
         {kFanBroken, kFanDeleted},
         2,
         false},
        {"nothing", kEndAttic, {}, 0, false},
    };
    for (const EndCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::multiset<std::string> held = LinesOf(c.held);
        EXPECT_EQ(end.Progress(held), c.progress);
        EXPECT_EQ(end.Reached(c.level, held), c.reached);
    }
}

// A chapter whose walkthrough first comes to its end level at its end ends there whichever way
// led there, also with less done: the story lets a player reach the server room without the cow
// shed's part, and what follows is the next chapter's.
TEST(ChapterEndTest, AnEndOnAPlaceFirstComeToAtTheEndIsReachedByComingThere)
{
    Walkthrough chapter;
    chapter.Wait(kEndYard)
        .Wait(kEndAttic)
        .Wait(kEndServerRoom)
        .End(kEndServerRoom, {kFanBroken, kDustHoleOpen});
    const ChapterEnd end(chapter.Steps(), nullptr);
    const std::multiset<std::string> held = LinesOf({kFanBroken});
    EXPECT_TRUE(end.Reached(kEndServerRoom, held));
    EXPECT_FALSE(end.Reached(kEndAttic, held));
    EXPECT_TRUE(end.Reached(kEndAttic, LinesOf({kFanBroken, kDustHoleOpen})));
}

TEST(ChapterEndTest, AWalkthroughWithoutAnEndStateHasNoEnd)
{
    Walkthrough chapter;
    chapter.Wait(kEndYard);
    const ChapterEnd end(chapter.Steps(), nullptr);
    EXPECT_FALSE(end.Defined());
    EXPECT_FALSE(end.Reached(kEndYard, {}));
}

} // namespace
