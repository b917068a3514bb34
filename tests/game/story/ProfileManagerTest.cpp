/*
 * Checks what a player's profile keeps (zones, deleted objects, items) and how the store adds,
 * deletes and activates profiles. The profile tests build a UserProfile directly, while the store
 * tests go through ProfileManager with a FakeProfileHost that records the deletions, volumes and
 * forgets it is told of. The inventory test also writes the global gInventoryScroll, so it sets
 * the value it needs before checking and puts 0 back afterwards.
 */
#include "FakeProfileHost.h"

#include "game/services/GameGlobals.h"
#include "game/story/ProfileManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Vorn::InventoryItemRecord;
using Vorn::ProfileManager;
using Vorn::UserProfile;

std::unique_ptr<InventoryItemRecord> Item(const char* name)
{
    auto item = std::make_unique<InventoryItemRecord>();
    item->name = name;
    return item;
}

// Joins the names without a separator, so one-letter items show their order at a glance: a, then
// X, reads "aX".
std::string ItemNames(const UserProfile& profile)
{
    std::string names;
    for (const auto& item : profile.Items())
        names += item->name;
    return names;
}

TEST(ProfileManagerTest, NewPlayerStartsWithTheHiddenBullPictures)
{
    // The second argument decides the starting deletions: true gives three, false gives none.
    const UserProfile fresh(L"Anna", true);
    EXPECT_EQ(fresh.GetCurrentLevel(), "empty");
    ASSERT_EQ(fresh.DeletedObjects().size(), 3u);
    EXPECT_EQ(fresh.DeletedObjects()[1].image,
              "images/levels/level_19_secret_shed_inside/taurus_slipping_head");
    EXPECT_EQ(fresh.DeletedObjects()[2].layer, 254);
    EXPECT_TRUE(UserProfile(L"Anna", false).DeletedObjects().empty());
}

TEST(ProfileManagerTest, ZoneListsKeepTheirOwnDuplicateRules)
{
    UserProfile p(L"Anna", false);
    p.UnlockZone("a");
    p.UnlockZone("a");
    // Locking does not take the zone out of the unlocked list, which still holds a single "a"
    // after two unlocks.
    p.LockZone("a", 1, L"locked");
    EXPECT_EQ(p.UnlockedZones(), std::vector<std::string>{"a"});
    // Unlocking again adds no second entry but does clear the lock.
    p.UnlockZone("a");
    EXPECT_TRUE(p.LockedZones().empty());

    p.DisableZone("z");
    p.EnableZone("z");
    p.EnableZone("z");
    EXPECT_EQ(p.EnabledZones(), std::vector<std::string>{"z"});
    EXPECT_TRUE(p.DisabledZones().empty());
}

TEST(ProfileManagerTest, DeletedObjectsMatchWithCaseAndSeparatorsFolded)
{
    UserProfile p(L"Anna", true);
    p.RemoveDeletedObjects(
        {"Data\\Levels\\level_19_secret_shed_inside/LEVEL_19_secret_shed_inside.xml",
         "images/levels/level_19_secret_shed_inside/Taurus_Sleeping"});
    EXPECT_EQ(p.DeletedObjects().size(), 2u);
    // A flag that was not set reads as the text "no_flag", not as an empty string.
    EXPECT_EQ(p.GetFlag("seif_opened"), "no_flag");
}

TEST(ProfileManagerTest, ItemsGoToTheFirstVisibleSlotClampedToTheInventory)
{
    struct Case
    {
        float scroll;
        const char* order;
    };
    // The slot is the negated scroll, cut to a whole number and held between 0 and the item count.
    // With four items -3.7 gives slot 3, -9 is held at 4, which is the end, and NaN counts as 0.
    for (const Case c : {Case{0, "Xabcd"}, Case{-3, "abcXd"}, Case{-3.7f, "abcXd"},
                         Case{-9, "abcdX"}, Case{NAN, "Xabcd"}})
    {
        UserProfile p(L"Anna", false);
        for (const char* name : {"a", "b", "c", "d"})
            p.AddItem(Item(name), false);
        Vorn::gInventoryScroll = c.scroll;
        p.AddItem(Item("X"), true);
        EXPECT_EQ(ItemNames(p), c.order) << c.scroll;
    }
    Vorn::gInventoryScroll = 0;
    UserProfile p(L"Anna", false);
    p.AddItem(Item("a"), false);
    p.AddItem(Item("a"), false);
    // Names match by exact case, so "A" removes nothing, and the next call takes out one of the
    // two equal items.
    p.RemoveItem("A");
    p.RemoveItem("a");
    EXPECT_EQ(ItemNames(p), "a");
    EXPECT_TRUE(p.HasItem("a"));
}

TEST(ProfileManagerTest, ProfilesAreAddedDeletedAndSelectedByExactName)
{
    VornTest::FakeProfileHost host;
    ProfileManager store(&host, "");
    EXPECT_TRUE(store.AddProfile(L"anna"));
    EXPECT_TRUE(store.AddProfile(L"Anna"));
    EXPECT_EQ(store.GetProfileCount(), 2);
    EXPECT_EQ(store.GetActiveUserName(), L"Anna");
    for (const wchar_t* bad : {L"", L"a\nb", L"tab\t", L"\x7F", L"x\x85"})
        EXPECT_FALSE(store.AddProfile(bad));
    EXPECT_EQ(store.GetProfileCount(), 2);

    store.DeleteProfile(L"ANNA");
    EXPECT_EQ(store.GetProfileCount(), 2);
    store.DeleteProfile(L"Anna");
    EXPECT_EQ(store.GetActiveUserName(), L"anna");
    store.DeleteProfile(L"anna");
    EXPECT_EQ(store.GetActiveProfile(), nullptr);
    EXPECT_EQ(store.GetActiveUserName(), L"");
    // What was kept of each player deleted is forgotten, of no other.
    EXPECT_EQ(host.deleted, (std::vector<std::wstring>{L"Anna", L"anna"}));
}

TEST(ProfileManagerTest, ActivatingAProfileAppliesItsVolumesClamped)
{
    struct Case
    {
        const char* stored;
        double applied;
    };
    const Case cases[] = {{"0.250000", 0.25}, {"5", 1.0},    {"-2", 0.0},
                          {"nan", 0.8},       {"junk", 0.0}, {"1e400", 1.0}};
    for (const Case& c : cases)
    {
        VornTest::FakeProfileHost host;
        ProfileManager store(&host, "");
        store.AddProfile(L"Anna");
        store.GetActiveProfile()->SetFlag("music_volume", c.stored);
        // -1 lies outside the clamped range 0 to 1, so a volume still at -1 shows that the host
        // was not given one.
        host.musicVolume = host.sfxVolume = -1;
        store.SetActiveUser(L"Anna");
        EXPECT_EQ(host.musicVolume, c.applied) << c.stored;
        EXPECT_EQ(host.sfxVolume, -1); // no flag, no change
        EXPECT_EQ(host.forgets, 1);
    }
}

} // namespace
