#include "StoryLeadCheck.h"

#include "game/lint/LintManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The rusty key opens the cowshed door; the back door is another place with a name.
constexpr const char* kManifest =
    "<manifest><item name='rusty_key' called='rusty key' used_at='to_cow_shed_door'/>"
    "<level path='data/levels/a.xml'><zone name='to_cow_shed_door' called='cowshed door'/>"
    "<zone name='to_back_entrance' called='back door'/><zone name='plain'/></level></manifest>";

Vorn::LintManifest Manifest()
{
    Vorn::LintManifest manifest;
    EXPECT_TRUE(manifest.Parse(kManifest));
    return manifest;
}

// Before the key goes into the cowshed door, one text the player has read names both.
TEST(StoryLeadCheckTest, AnItemIsUsedWhereItIsMeantOnlyAfterOneReadTextNamesItAndThePlace)
{
    const std::string unled = "the rusty key (rusty_key) is used on the cowshed door "
                              "(to_cow_shed_door) before any text the player has read names both";
    const struct
    {
        std::vector<std::wstring> read;
        std::vector<std::string> problems;
    } cases[] = {
        {{L"A big rusty key: it fits the Cowshed door."}, {}},
        {{}, {unled}},
        {{L"A big rusty key.", L"The cowshed door is locked."}, {unled}},
        {{L"A big rusty key: it fits the cowshed doors."}, {unled}},
        {{L"A big rusty keyring for the cowshed door."}, {unled}},
    };
    const Vorn::LintManifest manifest = Manifest();
    for (const auto& c : cases)
    {
        VornTest::StoryLeadCheck check(manifest);
        for (const std::wstring& text : c.read)
            check.Read(text);
        check.BeforeUse("rusty_key", "to_cow_shed_door");
        check.AfterUse("rusty_key", "to_cow_shed_door", false);
        EXPECT_EQ(check.Problems(), c.problems) << c.read.size();
    }
}

// Used anywhere else, an item is answered with words; an item or a place of the story without a
// name in the texts cannot be led to.
TEST(StoryLeadCheckTest, AnItemUsedWhereItIsNotMeantIsAnsweredAndEveryUsedThingHasAName)
{
    const Vorn::LintManifest manifest = Manifest();
    const struct
    {
        const char* item;
        const char* zone;
        bool answered;
        std::vector<std::string> problems;
    } cases[] = {
        {"rusty_key", "to_back_entrance", true, {}},
        {"rusty_key",
         "to_back_entrance",
         false,
         {"the item rusty_key used on the zone to_back_entrance, where it is not meant to be "
          "used, is dropped back without a word"}},
        {"lamp", "plain", true, {"the item lamp has no name in the texts (<item called>)"}},
    };
    for (const auto& c : cases)
    {
        VornTest::StoryLeadCheck check(manifest);
        check.BeforeUse(c.item, c.zone);
        check.AfterUse(c.item, c.zone, c.answered);
        EXPECT_EQ(check.Problems(), c.problems) << c.item << " " << c.zone;
    }
    // Used where it belongs but given back (before its time), it is answered with words too.
    const struct
    {
        bool answered;
        bool kept;
        std::vector<std::string> problems;
    } givenBack[] = {
        {false, false, {}},
        {true, true, {}},
        {false,
         true,
         {"the item rusty_key used on the zone to_cow_shed_door, where it belongs, is given back "
          "without a word saying why"}},
    };
    for (const auto& c : givenBack)
    {
        VornTest::StoryLeadCheck check(manifest);
        check.Read(L"The rusty key opens the cowshed door.");
        check.BeforeUse("rusty_key", "to_cow_shed_door");
        check.AfterUse("rusty_key", "to_cow_shed_door", c.answered, c.kept);
        EXPECT_EQ(check.Problems(), c.problems) << c.answered << c.kept;
    }
    Vorn::LintManifest unnamed;
    ASSERT_TRUE(unnamed.Parse("<manifest><item name='rusty_key' called='rusty key' "
                              "used_at='to_cow_shed_door'/><level path='a'><zone "
                              "name='to_cow_shed_door'/></level></manifest>"));
    VornTest::StoryLeadCheck check(unnamed);
    check.BeforeUse("rusty_key", "to_cow_shed_door");
    EXPECT_EQ(check.Problems(),
              std::vector<std::string>{"the zone to_cow_shed_door, where rusty_key is used, has "
                                       "no name in the texts (called)"});
}

// A text that asks for an item the player has never held says where it lies, or one read before
// it did; the found item's own text and the texts read once it is held ask for nothing.
TEST(StoryLeadCheckTest, ATextAskingForAnItemNeverHeldSaysWhereItLies)
{
    Vorn::LintManifest manifest;
    ASSERT_TRUE(manifest.Parse("<manifest><item name='casters' called='mower casters' "
                               "found_at='dust hole'/></manifest>"));
    const std::string unled = "\"Fit the mower casters.\" asks for the mower casters (casters) "
                              "before any text the player has read says where it lies (dust hole)";
    const struct
    {
        std::vector<std::wstring> read;
        bool heldFirst;
        bool foundItemText;
        std::vector<std::string> problems;
    } cases[] = {
        {{L"Fit the mower casters."}, false, false, {unled}},
        {{L"The mower casters lie in the Dust hole.", L"Fit the mower casters."}, false, false, {}},
        {{L"Fit the mower casters: the dust hole has them."}, false, false, {}},
        {{L"The dust hole.", L"Fit the mower casters."}, false, false, {unled}},
        {{L"Fit the mower casters."}, true, false, {}},
        {{L"Fit the mower casters."}, false, true, {}},
    };
    for (const auto& c : cases)
    {
        VornTest::StoryLeadCheck check(manifest);
        if (c.heldFirst)
            check.Held("casters");
        for (const std::wstring& text : c.read)
            check.Read(text, c.foundItemText);
        EXPECT_EQ(check.Problems(), c.problems) << c.read.size() << c.heldFirst;
    }
}

} // namespace
