/*
 * Runs a ProfileStory over a real profile file and checks how its changes reach the active
 * profile, the current board and the saved file. The fixture gives the story callbacks for the
 * profile manager, the board, texts, notes and level switches; the last two merely record what
 * they get. The callbacks read the fixture's members when called, so a test may add a profile or
 * enter the yard after the story exists. Saved state is checked by opening a second manager on the
 * same file.
 */
#include "tests/game/boards/base/DataFolder.h"
#include "tests/game/boards/base/FakeBoardHost.h"

#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/CPlainBoard.h"
#include "game/boards/base/ProfileStory.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/ProfileManager.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::PlacedObjectRecord;
using Vorn::ProfileManager;
using Vorn::ProfileStory;

constexpr const char* kYardLevel = "data/levels/yard/yard.xml";

// The story over a profile file of its own, with a yard board as the current board.
class ProfileStoryTest : public ::testing::Test
{
protected:
    ProfileStoryTest() : data("profile_story")
    {
        data.Write(kYardLevel, "<level background='data/levels/yard/back.xml' "
                               "transfert_zones='data/levels/yard/zones.xml'/>");
        data.Write("data/levels/yard/back.xml",
                   "<b><Object image='images/yard/well' pos='10 10'/></b>");
        data.Write(
            "data/levels/yard/zones.xml",
            "<z><zone name='gate' rect='0 0 10 10'/><zone name='shed' rect='0 0 10 10'/></z>");
        profiles = std::make_unique<ProfileManager>(nullptr, SaveFile());
        // The lambdas capture the fixture and look up profiles and board at each call. The board
        // pointer is still null here, and the story sees the yard only once EnterYard has filled
        // it.
        story = std::make_unique<ProfileStory>(ProfileStory::Surroundings{
            [this] { return profiles.get(); }, [this] { return board.get(); },
            [](int id) { return L"text " + std::to_wstring(id); },
            [this](const std::string&, int id) { notes.push_back(id); },
            [this](const std::string& level) { switches.push_back(level); }});
        host.realStory = story.get();
    }

    std::string SaveFile() const { return (data.Path() / "save.dat").string(); }
    void EnterYard()
    {
        board = std::make_unique<Vorn::CPlainBoard>(kYardLevel, std::vector<std::string>(),
                                                    Vorn::LevelType::Xo);
        host.board = board.get();
    }
    const Vorn::ZoneRecord& Zone(const std::string& name) const
    {
        for (const auto& zone : board->Zones())
            if (zone.name == name)
                return zone;
        throw std::runtime_error(name);
    }
    // What a fresh start reads from the file.
    std::unique_ptr<ProfileManager> Reloaded() const
    {
        return std::make_unique<ProfileManager>(nullptr, SaveFile());
    }

    VornTest::DataFolder data;
    VornTest::FakeBoardHost host;
    std::unique_ptr<ProfileManager> profiles;
    std::unique_ptr<ProfileStory> story;
    // Members are destroyed in reverse order, so the board goes before the story, the profiles and
    // the host.
    std::unique_ptr<Vorn::CPlainBoard> board;
    std::vector<int> notes;
    std::vector<std::string> switches;
};

TEST_F(ProfileStoryTest, WithoutAProfileQueriesAreEmptyAndChangesDoNothing)
{
    EnterYard();
    // The profile file is new and no profile has been added, so there is nowhere to keep the flag,
    // the zone or the item.
    story->SetFlag("seen", "yes");
    story->DisableZone("gate");
    EXPECT_EQ(story->GetFlag("seen"), "no_flag");
    EXPECT_FALSE(story->HasItem("key"));
    EXPECT_TRUE(story->GetDisabledZones().empty());
    EXPECT_TRUE(Zone("gate").enabled);
    story->AddItem(std::make_unique<Vorn::InventoryItemRecord>(), false);
    EXPECT_TRUE(story->GetItems().empty());
}

TEST_F(ProfileStoryTest, ChangesAreSavedAtOnceAndReachTheCurrentBoard)
{
    ASSERT_TRUE(profiles->AddProfile(L"Ann"));
    EnterYard();
    story->SetFlag("seen", "yes");
    story->DisableZone("gate");
    EXPECT_FALSE(Zone("gate").enabled);
    story->LockZone("shed", 7);
    EXPECT_TRUE(Zone("shed").locked);
    EXPECT_EQ(Zone("shed").lockedText, L"text 7");
    story->UnlockZone("shed");
    EXPECT_FALSE(Zone("shed").locked);
    story->EnableZone("gate");
    EXPECT_TRUE(Zone("gate").enabled);

    // The level and image differ in case from the real names, yet the cart still lands on the
    // current board and is found as "cart". The last number, 4, is its layer and becomes the
    // render queue.
    story->AddLevelObject({"DATA/levels/yard/YARD.xml", "images/yard/Cart", 5, 6, 4});
    const Vorn::CDrawableObject* cart = board->FindObject("cart");
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->GetRenderQueue(), 4);

    // Deleting compares the level exactly before hiding; restoring folds case and slashes.
    story->DeleteLevelObject({"data/levels/Yard/yard.xml", "images/yard/well"});
    EXPECT_TRUE(board->FindObject("well")->IsVisible());
    story->DeleteLevelObject({kYardLevel, "images/yard/well"});
    EXPECT_FALSE(board->FindObject("well")->IsVisible());
    story->RestoreLevelObject({"data\\levels\\yard\\YARD.xml", "images/yard/well"});
    EXPECT_TRUE(board->FindObject("well")->IsVisible());
    // Counts by image alone, so a deletion recorded under the differently cased "Yard" would be
    // counted too; a count of 0 means that none is left under either spelling.
    const auto wells = [](const std::vector<PlacedObjectRecord>& records)
    {
        return std::count_if(records.begin(), records.end(),
                             [](const PlacedObjectRecord& r)
                             { return r.image == "images/yard/well"; });
    };
    EXPECT_EQ(wells(story->GetDeletedObjects()), 0);

    auto item = std::make_unique<Vorn::InventoryItemRecord>();
    item->name = "key";
    Vorn::InventoryItemRecord* held = item.get();
    story->AddItem(std::move(item), false);
    // The board gets a plain pointer to an item the story owns, so RemoveItem must make the board
    // let go of it as well; held is not used after that.
    board->HoldItem(held);
    story->RemoveItem("key");
    EXPECT_FALSE(board->GetHeldItem());
    EXPECT_FALSE(story->HasItem("key"));

    const auto reloaded = Reloaded();
    const Vorn::UserProfile* saved = reloaded->GetActiveProfile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetFlag("seen"), "yes");
    EXPECT_EQ(saved->AddedObjects().size(), 1u);
    EXPECT_EQ(wells(saved->DeletedObjects()), 0);
}

TEST_F(ProfileStoryTest, ADeletionRecordedElsewhereHidesTheObjectOnArrival)
{
    ASSERT_TRUE(profiles->AddProfile(L"Ann"));
    // No board exists yet, so the deletion goes only into the profile; the yard board takes it
    // from there when it is made.
    story->DeleteLevelObject({kYardLevel, "images/yard/well"});
    EnterYard();
    EXPECT_FALSE(board->FindObject("well")->IsVisible());
    story->AddNote("", 6000);
    story->ChangeLevel("data/levels/next.xml");
    EXPECT_EQ(notes, std::vector<int>{6000});
    EXPECT_EQ(switches, std::vector<std::string>{"data/levels/next.xml"});
}

} // namespace
