/*
 * Builds a spine from a small made-up walkthrough and checks which steps it keeps as moves and
 * which played moves it recognises as them. The steps become XML nodes, the spine is made from
 * pointers to those nodes, and a table of played moves is then run against Is. The indices in the
 * table count moves, not walkthrough steps, so a step added to the walkthrough can shift them.
 */
#include "StorySpine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using VornTest::StorySpine;
using Spec = StorySpine::StepSpec;

// The walkthrough of a small chapter: its moves, and what only looks or closes.
const std::vector<Spec> kWalkthrough = {
    {{"do", "expect_inventory"}, {"items", "crow_bar"}},
    {{"do", "use_item"}, {"item", "crow_bar"}, {"zone", "letter_box"}},
    {{"do", "crow_bar_game"}},
    {{"do", "click_zone"}, {"name", "go_yard"}},
    {{"do", "wait_level"}, {"level", "yard.xml"}},
    {{"do", "click"}, {"at", "512 400"}},
    {{"do", "pick_up"}, {"item", "freshener"}},
    {{"do", "close_dialog"}, {"id", "0"}},
    {{"do", "click_zone"}, {"name", "apparat"}},
    {{"do", "click_closeup"}},
    {{"do", "use_item"}, {"item", "print"}, {"closeup", "1"}},
    {{"do", "collect"}, {"object", "bucket"}},
    {{"do", "collect"}},
    {{"do", "click"}, {"object", "note"}},
};

// Of the fourteen steps seven are moves: 0 the crow bar used, 1 go_yard, 2 the freshener, 3
// apparat, 4 the print, 5 the bucket, 6 the note. A click at a point and a collect without an
// object get no index.
struct SpineCase
{
    const char* what;
    size_t index;
    std::vector<Spec> move;
    bool is;
};

// Each walkthrough step that clicks a zone, uses, picks up or finds is a move, in order; a move is
// it when its last step says the same, and a use in a dialog opens the dialog by the zone clicked
// before it.
TEST(StorySpineTest, KnowsTheWalkthroughsMovesAmongTheMovesPlayed)
{
    // The spine's moves hold plain pointers to these nodes, so the nodes are declared first and
    // outlive it. Owning each through a pointer keeps its address when the vector grows.
    std::vector<std::unique_ptr<Vorn::XmlNode>> nodes;
    std::vector<const Vorn::XmlNode*> steps;
    for (const Spec& spec : kWalkthrough)
    {
        nodes.push_back(std::make_unique<Vorn::XmlNode>("step"));
        for (const auto& [name, value] : spec)
            nodes.back()->AddAttribute(name, value);
        steps.push_back(nodes.back().get());
    }
    const StorySpine spine(steps);
    // A wrong count ends the test here, because the checks below use indices up to 6.
    ASSERT_EQ(spine.Size(), 7u);
    EXPECT_EQ(spine.Describe(0), "do=use_item item=crow_bar zone=letter_box");
    EXPECT_EQ(spine.Describe(6), "do=click object=note");
    EXPECT_EQ(spine.UsedOn(0), "letter_box");
    // Move 4 uses the print in a close-up and names no zone itself, although apparat was clicked
    // before it.
    EXPECT_EQ(spine.UsedOn(4), "");

    const Spec openApparat = {{"do", "click_zone"}, {"name", "apparat"}};
    const Spec openShelf = {{"do", "click_zone"}, {"name", "shelf"}};
    const Spec usePrint = {{"do", "use_item"}, {"item", "print"}, {"closeup", "1"}};
    // For move 4 the zone that counts is apparat: its click came after the one on go_yard.
    const std::vector<SpineCase> cases = {
        {"an item used on a zone",
         0,
         {{{"do", "use_item"}, {"item", "crow_bar"}, {"zone", "letter_box"}}},
         true},
        {"the same item on another zone",
         0,
         {{{"do", "use_item"}, {"item", "crow_bar"}, {"zone", "pond"}}},
         false},
        {"a zone clicked", 1, {{{"do", "click_zone"}, {"name", "go_yard"}}}, true},
        {"another zone clicked", 1, {{{"do", "click_zone"}, {"name", "go_road"}}}, false},
        {"an item picked up", 2, {{{"do", "pick_up"}, {"item", "freshener"}}}, true},
        {"a move of another kind", 2, {{{"do", "click"}, {"object", "freshener"}}}, false},
        {"the dialog's use, opened by the zone clicked before",
         4,
         {openApparat, {{"do", "updates"}, {"count", "60"}}, usePrint},
         true},
        {"the dialog's use, opened by another zone", 4, {openShelf, usePrint}, false},
        {"the item used on the zone, not in its dialog",
         4,
         {{{"do", "use_item"}, {"item", "print"}, {"zone", "apparat"}}},
         false},
        {"a find", 5, {{{"do", "collect"}, {"object", "bucket"}}}, true},
        {"another find", 5, {{{"do", "collect"}, {"object", "pitchfork"}}}, false},
        {"an item kept out of the bar clicked", 6, {{{"do", "click"}, {"object", "note"}}}, true},
        {"no steps", 6, {}, false},
    };
    for (const SpineCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(spine.Is(c.index, c.move), c.is);
    }
}

} // namespace
