/*
 * Checks the close-up dialog that opens over a location board: what it reads from its file, how it
 * zooms in and out, and what clicks, held items and the bar's buttons do through it. The fixture
 * builds a board, writes small close-up files, opens the dialog and steps it by hand; 51 steps
 * complete a zoom either way. Mouse positions passed to the dialog are relative to its corner,
 * while the board and the host's mouse use screen positions. Results are read from the story and
 * sound logs, the panel's text and the board's held and flying items.
 */
#include "tests/framework/widgets/TestWidgetHost.h"
#include "tests/game/dialogs/InGameDialogFixture.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/CPlainBoard.h"
#include "game/boards/base/CZoomDialog.h"
#include "game/boards/base/FlyingItemRecord.h"
#include "game/boards/base/PanelMessage.h"
#include "game/boards/location/CIncreaseDialog.h"
#include "game/services/CDialog.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/ScriptCoverage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Vorn::CIncreaseDialog;
using Strings = std::vector<std::string>;

constexpr const char* kBarLevel = VornTest::BarBoard::kLevel;
constexpr const char* kCloseUp = "data/levels/shelf/shelf.xml";
constexpr const char* kLaserBarrier =
    "data/levels/level_18_laser_barrier/level_18_laser_barrier.xml";
constexpr const char* kLantern =
    "data/levels/level_10_house_steps_lantern/level_10_house_steps_lantern.xml";

// A board with a safe at (300, 200) and the close-up dialog's pictures (a 40 x 40 found
// item besides the shared ones); close-up files are written by each test.
class IncreaseDialogTest : public VornTest::InGameDialogTest
{
protected:
    IncreaseDialogTest() : InGameDialogTest("increase_dialog")
    {
        Picture("images/items/spoon", 40, 40);
        objects.Picture("images/levels/level_2_hero_room/seif_close", 30, 30);
        data.Write(kBarLevel, "<level background='data/levels/room/back.xml'/>");
        data.Write("data/levels/room/back.xml",
                   "<objects><Object image='images/levels/level_2_hero_room/seif_close' "
                   "pos='300 200' render_queue='7'/></objects>");
        WriteSpoonCloseUp(kCloseUp);
        MakeBoard();
    }

    // A close-up with a spoon at (100, 50) that becomes the item "name".
    void WriteSpoonCloseUp(const std::string& path, const std::string& name = "spoon")
    {
        // The spoon is 40 x 40 at (100, 50), so it covers (100, 50) to (140, 90) in the dialog,
        // and the tests choose their clicks by these numbers. Only the name varies, since it is
        // what picks the story change. The text id 40 is shown when the item is found; item_text
        // and item_image go into the inventory record that flies to the bar.
        data.Write(path, "<closeup back='images/shelf' foundItem='images/items/spoon' "
                         "foundItemPos='100 50'><FoundItem name='" +
                             name +
                             "' text='40' item_text='41' item_image='images/items/spoon_icon' "
                             "image='images/items/spoon_big'/></closeup>");
    }
    // The items go into the player's inventory (a held item is one of them).
    void Pocket(const std::vector<std::string>& items)
    {
        for (const std::string& name : items)
        {
            auto item = std::make_unique<Vorn::InventoryItemRecord>();
            item->name = name;
            // Goes straight into the profile, past the fake story's methods, so pocketing an item
            // leaves no entry in the story log.
            host.story.profile.AddItem(std::move(item), false);
        }
    }
    CIncreaseDialog* Open(const std::string& path, bool waitOpen = true)
    {
        // The static Open returns nothing the test can use, so the dialog is looked up in the host
        // afterwards and may be null.
        CIncreaseDialog::Open(*board, path);
        CIncreaseDialog* dialog = Dialog();
        if (dialog && waitOpen)
            Step(*dialog, 51);
        ClearLogs();
        return dialog;
    }
    CIncreaseDialog* Dialog() { return Find<CIncreaseDialog>(Vorn::CDialog::kIncreaseDialog); }
};

TEST_F(IncreaseDialogTest, ReadsTheCloseUpFile)
{
    struct Case
    {
        const char* file;
        const char* picture;
        const char* item;
        float x, y;
        Strings names;
    };
    // Positions need exactly two numbers, and two spaces between them do no harm; one number or
    // three leave (0, 0). The first FoundItem gives the record and the second is passed over. A
    // broken or empty file gives an empty close-up, not an error, and the picture or the item may
    // each be absent on its own.
    const Case cases[] = {
        {"<c back='b' foundItem='f' foundItemPos='12.5  7'><FoundItem name='one'/>"
         "<FoundItem name='two'/></c>",
         "b",
         "f",
         12.5f,
         7,
         {"one"}},
        {"<c back='b' foundItemPos='12'/>", "b", "", 0, 0, {}},
        {"<c back='b' foundItemPos='1 2 3'/>", "b", "", 0, 0, {}},
        {"<c foundItem='f'/>", "", "f", 0, 0, {}},
        {"<c back='b'", "", "", 0, 0, {}},
        {"", "", "", 0, 0, {}},
    };
    for (const Case& test : cases)
    {
        data.Write("data/levels/c.xml", test.file);
        CIncreaseDialog dialog("data/levels/c.xml");
        EXPECT_EQ(dialog.GetPicturePath(), test.picture) << test.file;
        EXPECT_EQ(dialog.GetFoundItem().ImagePath(), test.item) << test.file;
        EXPECT_EQ(dialog.GetFoundItem().X(), test.x) << test.file;
        EXPECT_EQ(dialog.GetFoundItem().Y(), test.y) << test.file;
        Strings names;
        for (const auto& record : dialog.GetFoundItem().Records())
            names.push_back(record.name);
        EXPECT_EQ(names, test.names) << test.file;
    }
}

TEST_F(IncreaseDialogTest, OpensCentredOverTheRunningBoardAndClosesWithItsButton)
{
    CIncreaseDialog* dialog = Open(kCloseUp, false);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->x, kDialogX);
    EXPECT_EQ(dialog->y, kDialogY);
    EXPECT_EQ(dialog->width, kFormWidth);
    EXPECT_FALSE(board->IsPaused());
    Vorn::DialogButton* close = dialog->GetButton(CIncreaseDialog::kCloseButtonId);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->x, kDialogX + kFormWidth / 2 - 50);
    EXPECT_EQ(close->y, kDialogY + 500);
    EXPECT_FALSE(close->visible) << "hidden while it zooms in";
    Step(*dialog, 51);
    EXPECT_TRUE(close->visible);
    EXPECT_TRUE(dialog->IsOpen());

    board->SetPaused(true);
    dialog->ButtonReleased(CIncreaseDialog::kCloseButtonId);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_FALSE(close->visible);
    EXPECT_FALSE(board->IsPaused());
    EXPECT_TRUE(Played("sounds/game/button_click"));
    // The button only begins the closing; the same 51 steps run the zoom back, and then the dialog
    // leaves the host. From here on the test asks Dialog() again instead of using the old pointer.
    Step(*dialog, 51);
    EXPECT_FALSE(Dialog()) << "removed once the zoom-out has ended";
    EXPECT_TRUE(host.story.log.empty()) << "no pending level, no switch";
}

TEST_F(IncreaseDialogTest, TheCloseButtonComesAndGoesWithTheDialog)
{
    CIncreaseDialog* dialog = Open(kCloseUp);
    VornTest::TestWidgetHost widgetHost;
    Vorn::WidgetManager manager(&widgetHost);
    manager.AddWidget(dialog);
    Vorn::DialogButton* close = dialog->GetButton(CIncreaseDialog::kCloseButtonId);
    EXPECT_EQ(close->manager, &manager);
    // The dialog takes the mouse over the whole screen, not just its form, because clicks beside
    // the form are passed on to the board and its buttons.
    EXPECT_EQ(dialog->GetInnerRect(), Vorn::Rect(0, 0, 1024, 768)) << "the whole screen";
    manager.RemoveWidget(dialog);
    EXPECT_EQ(close->manager, nullptr);
}

TEST_F(IncreaseDialogTest, AnInactiveApplicationFreezesIt)
{
    CIncreaseDialog* dialog = Open(kCloseUp, false);
    host.focus = false;
    // 100 steps would be nearly two zooms; with the focus gone neither the open time nor the frame
    // moves, and the zoom later starts from 0 with its full 51 steps.
    Step(*dialog, 100);
    EXPECT_EQ(dialog->GetOpenTime(), 0);
    EXPECT_EQ(dialog->GetAnimationFrame(), 0);
    host.focus = true;
    Step(*dialog, 51);
    dialog->StartClosing();
    host.focus = false;
    Step(*dialog, 100);
    EXPECT_EQ(Dialog(), dialog) << "does not close while inactive";
}

TEST_F(IncreaseDialogTest, TheFormsEdgesAreInsideOnePixelBeyondGoesToTheBoard)
{
    CIncreaseDialog* dialog = Open(kCloseUp);
    // Both corners count as inside, so the form reaches from 0 to kFormWidth and kFormHeight
    // inclusive. Such clicks make the click sound and go no further.
    for (const auto& [px, py] : {std::pair{kFormWidth, kFormHeight}, std::pair{0, 0}})
    {
        dialog->MouseDown(px, py, 1);
        EXPECT_TRUE(board->clicks_.empty()) << px << "," << py;
    }
    EXPECT_EQ(host.sounds.log, Strings(2, "play sounds/game/game_click"));
    // One pixel beyond, the click goes to the board in screen coordinates with its click count
    // kept: "x2" is a double click. The right click, count -1, is not passed on, so only two
    // entries appear.
    dialog->MouseDown(kFormWidth + 1, 10, 2);
    dialog->MouseDown(-1, 10, 1);
    dialog->MouseDown(10, 10, -1); // right clicks are not handled
    EXPECT_THAT(board->clicks_, ElementsAre(std::to_string(kDialogX + kFormWidth + 1) + "," +
                                                std::to_string(kDialogY + 10) + "x2",
                                            std::to_string(kDialogX - 1) + "," +
                                                std::to_string(kDialogY + 10) + "x1"));
}

TEST_F(IncreaseDialogTest, TheFoundItemFliesToTheInventoryOnceAndTheDialogCloses)
{
    CIncreaseDialog* dialog = Open(kCloseUp);
    Hold("cup");
    // The host's mouse is in screen coordinates, so the dialog's corner is added; the click below
    // is relative to the dialog. (140, 90) is the spoon's far corner, 100 + 40 and 50 + 40, which
    // still counts as on it.
    host.mouseX = kDialogX + 140;
    host.mouseY = kDialogY + 90;
    dialog->Update();
    EXPECT_EQ(host.cursor, CIncreaseDialog::kHandCursor) << "the hand over the item's corner";
    dialog->MouseDown(140, 90, 1);
    const Vorn::FlyingItemRecord* flight = board->GetFlyingItem();
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->item->name, "spoon");
    EXPECT_EQ(flight->item->textId, 41);
    EXPECT_EQ(flight->item->imagePath, "images/items/spoon_icon");
    EXPECT_EQ(flight->x, kDialogX + 100);
    EXPECT_EQ(flight->y, kDialogY + 50);
    EXPECT_EQ(flight->targetX, 217);
    EXPECT_EQ(flight->targetY, 670);
    EXPECT_TRUE(flight->dialogFirst);
    EXPECT_EQ(flight->dialogText, L"text 40");
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_FALSE(board->GetHeldItem()) << "the held item is dropped";
    EXPECT_TRUE(Played("sounds/game/game_click"));

    // The second click of a double click, and any click while it closes, leave it be.
    dialog->MouseDown(140, 90, 2);
    dialog->MouseDown(110, 60, 1);
    // A flight begun twice would give a second item, so a dialog that is closing takes no more
    // clicks on it; the pointer compared here is still the first flight. The cursor is no hand
    // either, though the mouse has not moved.
    EXPECT_EQ(board->GetFlyingItem(), flight);
    dialog->Update();
    EXPECT_EQ(host.cursor, CIncreaseDialog::kPointerCursor);
}

TEST_F(IncreaseDialogTest, SomeFoundItemsChangeTheStoryOrFlyElsewhere)
{
    struct Case
    {
        const char* item;
        Strings log;
        float targetX, targetY;
    };
    // The notepad has a target of its own, (0, 631), and changes nothing in the story. The other
    // two keep the spoon's target, (217, 670), and each disables a zone and then deletes two
    // objects.
    const Case cases[] = {
        {"hero_notepad", {}, 0, 631},
        {"lawn_mower_tank", {"disable to_lawn_mower_tank", "delete bak", "delete bak"}, 217, 670},
        {"corn_coctail",
         {"disable to_combain_full", "delete images/levels/level_22_laboratory/blender_with_gruel",
          "delete images/levels/level_22_laboratory/blender_glass"},
         217,
         670},
    };
    for (const Case& test : cases)
    {
        // The item's name is the only input that changes between rows. The dialogs are emptied so
        // that Open finds the new dialog and not the one still closing, and Open clears the log of
        // the row before.
        host.dialogs.clear();
        WriteSpoonCloseUp(kCloseUp, test.item);
        CIncreaseDialog* dialog = Open(kCloseUp);
        dialog->MouseDown(100, 50, 1);
        ASSERT_TRUE(board->GetFlyingItem()) << test.item;
        EXPECT_EQ(host.story.log, test.log) << test.item;
        EXPECT_EQ(board->GetFlyingItem()->targetX, test.targetX) << test.item;
        EXPECT_EQ(board->GetFlyingItem()->targetY, test.targetY) << test.item;
    }
}

TEST_F(IncreaseDialogTest, TheSilverMirrorNeedsTheScrewdriver)
{
    WriteSpoonCloseUp(kCloseUp, "silver_mirror");
    CIncreaseDialog* dialog = Open(kCloseUp);
    // A hammer on the mirror is refused: the item is put down, the panel says why and the close-up
    // stays open. Hence each further try needs its own Hold.
    Hold("hammer");
    dialog->MouseDown(120, 70, 1);
    EXPECT_EQ(Panel(), "text 1751");
    EXPECT_FALSE(board->GetFlyingItem());
    EXPECT_FALSE(dialog->IsClosing());
    EXPECT_FALSE(board->GetHeldItem());
    EXPECT_TRUE(Played("sounds/game/game_click"));

    // Beside the mirror the item is marked and said to do nothing, as on a location.
    Hold("hammer");
    // (300, 300) lies outside the mirror's (100, 50) to (140, 90), so this is a click on the bare
    // close-up and gets the miss mark instead of the mirror's message.
    dialog->MouseDown(300, 300, 1);
    EXPECT_TRUE(dialog->GetMissMark().Showing());
    EXPECT_EQ(dialog->GetMissMark().Reason(), L"text 226");

    // With the screwdriver in the bar, the mirror says so instead of where one lies.
    Pocket({"screwdriver"});
    Hold("hammer");
    dialog->MouseDown(120, 70, 1);
    EXPECT_EQ(Panel(), "text 227");

    Hold("screwdriver");
    dialog->MouseDown(120, 70, 1);
    ASSERT_TRUE(board->GetFlyingItem());
    EXPECT_EQ(board->GetFlyingItem()->item->name, "silver_mirror");
}

TEST_F(IncreaseDialogTest, TheScrewdriverThatOpensTheMirrorCloseUpTakesTheMirror)
{
    WriteSpoonCloseUp(kCloseUp, "silver_mirror");
    Hold("screwdriver");
    CIncreaseDialog* dialog = Open(kCloseUp, false);
    ASSERT_TRUE(dialog);
    // The use is only noted while the zoom runs and happens once it has ended. (100, 600) is not
    // on the mirror, so the place of the opening click does not matter when the item is right.
    dialog->UseHeldItemOnceOpen(100, 600);
    Step(*dialog, 51);
    ASSERT_TRUE(board->GetFlyingItem());
    EXPECT_EQ(board->GetFlyingItem()->item->name, "silver_mirror");
    EXPECT_EQ(Panel(), "");
    EXPECT_FALSE(dialog->GetMissMark().Showing());
}

TEST_F(IncreaseDialogTest, ACloseUpWithoutItemRecordGivesNothingButCloses)
{
    // foundItem and its position give a picture that can be clicked, but without a FoundItem child
    // there is no record to fly to the inventory. The click still closes the dialog.
    data.Write(kCloseUp, "<c foundItem='images/items/spoon' foundItemPos='100 50'/>");
    CIncreaseDialog* dialog = Open(kCloseUp);
    dialog->MouseDown(100, 50, 1);
    EXPECT_FALSE(board->GetFlyingItem());
    EXPECT_TRUE(dialog->IsClosing());
}

TEST_F(IncreaseDialogTest, TheBarButtonsWorkThroughTheDialog)
{
    CIncreaseDialog* dialog = Open(kCloseUp);
    // The bar's buttons are hit at screen (170, 710) and (110, 710); subtracting the dialog's
    // corner turns that into the positions the dialog receives.
    const int rightX = 170 - kDialogX, leftX = 110 - kDialogX, barY = 710 - kDialogY;
    dialog->MouseMove(rightX, barY);
    EXPECT_TRUE(board->right.isOver);
    EXPECT_EQ(dialog->GetHoveredBarButton(), &board->right);
    EXPECT_TRUE(Played("sounds/game/button_enter")) << "the board's hover sound";
    host.sounds.log.clear();
    dialog->MouseMove(rightX + 5, barY);
    EXPECT_TRUE(host.sounds.log.empty()) << "entered once, not at every move";
    dialog->MouseMove(leftX, barY);
    EXPECT_FALSE(board->right.isOver);
    EXPECT_TRUE(board->left.isOver);
    dialog->MouseDown(leftX, barY, 1);
    EXPECT_TRUE(board->left.isDown);
    EXPECT_TRUE(board->clicks_.empty());
    dialog->MouseUp(leftX, barY, 1);
    EXPECT_THAT(board->released, ElementsAre(3));
    EXPECT_FALSE(board->left.isDown);
    dialog->MouseUp(leftX, barY, 1);
    EXPECT_THAT(board->released, ElementsAre(3)) << "a release needs a press";
    dialog->MouseMove(300, 300);
    EXPECT_FALSE(dialog->GetHoveredBarButton());
    EXPECT_FALSE(board->left.isOver);

    // Another board has replaced this one (and the old one is gone): its buttons are too.
    dialog->MouseMove(leftX, barY);
    // The old board is moved aside so that it outlives the making of the new one, then destroyed
    // while the dialog may still remember a button of it. The dialog must notice the change of
    // board before it touches that button, or it would follow a dangling pointer.
    auto replaced = std::move(board);
    board = std::make_unique<VornTest::BarBoard>();
    host.board = board.get();
    replaced.reset();
    dialog->MouseMove(leftX, barY);
    dialog->MouseDown(leftX, barY, 1);
    dialog->MouseUp(leftX, barY, 1);
    EXPECT_FALSE(dialog->GetHoveredBarButton());
    EXPECT_TRUE(board->released.empty());
}

// What each close-up does with the right item (and with a wrong one).
TEST_F(IncreaseDialogTest, ItemUseTable)
{
    // A row gives the flags before opening, the item that fits, and what its use leaves: the log
    // in exact order, whether the dialog closes, the level it will switch to after the zoom-out
    // and the picture then shown. images/shelf is the picture the loop writes into the file, so it
    // means unchanged.
    struct Case
    {
        const char* closeUp;
        Strings flags; // name=value set before opening
        const char* item;
        Strings log;
        bool closes;
        const char* pending;
        const char* picture;
    };
    // The apparatus and the lantern take their items in turn, so the flags choose which item fits.
    // A use that leaves the dialog open moves the picture on at once, as from the canister's
    // picture_2 to the matches' picture_3; the last apparatus row closes towards another level and
    // keeps picture_3.
    const Case cases[] = {
        {"data/levels/level_2_hero_room_seif/level_2_hero_room_seif_closed.xml",
         {},
         "sticker_with_code",
         {"flag seif_opened=yes", "remove sticker_with_code",
          "place images/levels/level_2_hero_room/seif_open.png",
          "delete images/levels/level_2_hero_room/seif_close.png"},
         false,
         "",
         "images/seif_open"},
        {"data/levels/level_22_criminals_table_computer/level_22_criminals_table_computer.xml",
         {},
         "computer_code",
         {"remove computer_code", "disable to_criminals_computer",
          "disable to_room_with_converter_locked", "enable to_room_with_converter_unlocked",
          "flag need_change_lock_color=yes", "note 6029"},
         true,
         "",
         "images/shelf"},
        {"data/levels/level_22_converter/level_22_converter.xml",
         {},
         "corn_cob",
         {"remove corn_cob"},
         true,
         "data/comics/final_comics/final_comics.xml",
         "images/shelf"},
        {kLantern,
         {},
         "canister",
         {"remove canister", "flag kerosine_in_lantern=yes"},
         false,
         "",
         "images/levels/level_10_house_steps_lantern/picture_2"},
        {kLantern,
         {"kerosine_in_lantern=yes"},
         "matches",
         {"remove matches", "flag matches_in_lantern=yes"},
         false,
         "",
         "images/levels/level_10_house_steps_lantern/picture_3"},
        {"data/levels/level_9_garage_door/level_9_garage_door.xml",
         {},
         "cutting_pliers",
         {"remove cutting_pliers", "disable to_garage_door", "enable to_garage_lampa",
          "place images/levels/level_9_garage_outside/level_9_without_lock"},
         false,
         "",
         "images/levels/level_9_garage_door/lock_open"},
        {"data/levels/level_22_laser_barrier/level_22_laser_barrier.xml",
         {},
         "corn_coctail",
         {"remove corn_coctail", "disable to_server_room_laser_barrier",
          "disable to_scientist_table", "enable to_room_with_converter_locked",
          "enable to_scientist_table_unlocked",
          "delete images/levels/level_22_server_room/laser_barier", "flag laser_rays_broken=yes",
          "place images/levels/level_22_server_room/wisp", "note 6028"},
         true,
         "",
         "images/shelf"},
        {"data/levels/level_13_farmer_house_back_entrance/"
         "level_13_farmer_house_back_entrance.xml",
         {},
         "back_entrance_key",
         {"disable to_back_entrance", "enable to_rear_yard", "remove back_entrance_key"},
         true,
         "data/levels/level_16_rear_yard/level_16_rear_yard.xml",
         "images/shelf"},
        {"data/levels/level_22_laboratory_combain_empty/level_22_laboratory_combain_empty.xml",
         {},
         "feed",
         {"disable to_combain_empty", "enable to_combain_full", "remove feed",
          "place images/levels/level_22_laboratory/blender_with_seeds", "note 6027"},
         true,
         "",
         "images/levels/level_22_laboratory_combain_empty/picture_2"},
        {"data/levels/level_8_telescope/level_8_telescope.xml",
         {},
         "telescope_lens",
         {"remove telescope_lens", "flag telescope_lens_installed=true"},
         true,
         "",
         "images/levels/level_8_telescope/telescop_with_linz"},
        {"data/levels/level_20_cows_shed_door/level_20_cows_shed_door.xml",
         {},
         "rusty_key",
         {"remove rusty_key", "disable to_cow_shed_door", "enable to_cow_shed_up",
          "delete images/levels/level_14_farmer_house_cabinet/farmer"},
         true,
         "",
         "images/shelf"},
        {"data/levels/level_20_cow_shed_feeder/level_20_cow_shed_feeder.xml",
         {},
         "walking_stick",
         {"flag walking_stick_used=yes", "remove walking_stick", "disable to_use_walking_stick",
          "place images/levels/level_20_cow_shed/mehanism_stoped"},
         true,
         "data/comics/level_20_cow_shed/level_20_cow_shed.xml",
         "images/shelf"},
        {"data/levels/level_8_apparat/level_8_apparat.xml",
         {},
         "lampa",
         {"remove lampa", "flag lampa_in_apparat=true",
          "place images/levels/level_8_attic/apparat_light", "note 6007"},
         false,
         "",
         "images/levels/level_8_apparat/picture_2"},
        {"data/levels/level_8_apparat/level_8_apparat.xml",
         {"lampa_in_apparat=true"},
         "palmatogram",
         {"remove palmatogram", "flag palmatogram_in_apparat=true"},
         false,
         "",
         "images/levels/level_8_apparat/picture_3"},
        {"data/levels/level_8_apparat/level_8_apparat.xml",
         {"lampa_in_apparat=true", "palmatogram_in_apparat=true"},
         "bottle_of_perfume",
         {"flag prints_compared=true", "remove bottle_of_perfume"},
         true,
         "data/levels/level_8_attic_compare_palmatogram/"
         "level_8_attic_compare_palmatogram_bottle_of_perfume.xml",
         "images/levels/level_8_apparat/picture_3"},
    };
    // The first row's use turns the close-up into this other file, which has to be there for its
    // picture to be read.
    data.Write("data/levels/level_2_hero_room_seif/level_2_hero_room_seif.xml",
               "<c back='images/seif_open'/>");
    Vorn::ScriptCoverage::Reset();
    for (const Case& test : cases)
    {
        host.dialogs.clear();
        SetFlags(test.flags);
        data.Write(test.closeUp, "<c back='images/shelf'/>");
        CIncreaseDialog* dialog = Open(test.closeUp);
        // The wrong item comes first, as it must leave the state untouched for the right one: no
        // story change, a text on the panel, the click sound and a miss mark.
        Hold("wrong_item");
        dialog->MouseDown(300, 300, 1);
        EXPECT_TRUE(host.story.log.empty()) << test.closeUp << " took a wrong item";
        const std::string refusal = Panel();
        EXPECT_THAT(refusal, testing::StartsWith("text ")) << test.closeUp;
        EXPECT_TRUE(Played("sounds/game/game_click")) << test.closeUp;
        EXPECT_TRUE(dialog->GetMissMark().Showing()) << test.closeUp;
        host.sounds.log.clear();
        // The mark and the words beside it, read.
        for (int step = 0; step < 1000 && dialog->GetMissMark().Showing(); ++step)
            dialog->Update();
        // The mark has to have run out before the second click, or the later check that none shows
        // would see the old one. The limit of 1000 steps keeps the wait finite.
        ASSERT_FALSE(dialog->GetMissMark().Showing()) << test.closeUp;

        Hold(test.item);
        dialog->MouseDown(300, 300, 1);
        EXPECT_EQ(host.story.log, test.log) << test.closeUp;
        EXPECT_EQ(dialog->IsClosing(), test.closes) << test.closeUp;
        EXPECT_EQ(dialog->GetPendingLevel(), test.pending) << test.closeUp;
        EXPECT_EQ(dialog->GetPicturePath(), test.picture) << test.closeUp;
        // A use is told from a refusal by its sound too: the plain click sound is absent. That is
        // why the sound log was emptied after the refusal.
        EXPECT_FALSE(Played("sounds/game/game_click")) << test.closeUp;
        EXPECT_FALSE(dialog->GetMissMark().Showing()) << test.closeUp << ": a use is no miss";
        EXPECT_FALSE(board->GetHeldItem()) << test.closeUp;
        // A use that closes the close-up and stays on the board says what it did.
        if (test.closes && !*test.pending)
        {
            EXPECT_THAT(Panel(), testing::AllOf(testing::StartsWith("text "), testing::Ne(refusal)))
                << test.closeUp;
        }
    }
    // The three states of the apparatus are three rows of the coverage report.
    EXPECT_THAT(Vorn::ScriptCoverage::FiredRows("close-up"),
                testing::IsSupersetOf({"level_8_apparat: lampa", "level_8_apparat: palmatogram",
                                       "level_8_apparat: bottle_of_perfume"}));
}

TEST_F(IncreaseDialogTest, TheItemTheOpeningClickHeldIsUsedOnceTheCloseUpHasOpened)
{
    constexpr const char* kComputer =
        "data/levels/level_22_criminals_table_computer/level_22_criminals_table_computer.xml";
    struct Case
    {
        const char* what;
        const char* closeUp;
        const char* item;
        bool droppedWhileOpening; // the player put the item back during the zoom
        Strings log;
        // The close-up says what it wants, and the miss is marked where the opening click was
        // made, saying the item is of no use there.
        bool wrong;
        const char* panel = ""; // else what the use says it did
    };
    constexpr int kClickX = 150, kClickY = 330; // the opening click, beside the form
    const Case cases[] = {
        {"the right item",
         kComputer,
         "computer_code",
         false,
         {"remove computer_code", "disable to_criminals_computer",
          "disable to_room_with_converter_locked", "enable to_room_with_converter_unlocked",
          "flag need_change_lock_color=yes", "note 6029"},
         false,
         "text 5611"},
        {"a mirror goes to the first empty slot",
         kLaserBarrier,
         "silver_mirror",
         false,
         {"flag laser_barrier_slot_2=silver_mirror", "remove silver_mirror"},
         false,
         "text 3666"},
        {"a wrong item", kComputer, "spoon", false, {}, true},
        {"a wrong item on the laser box", kLaserBarrier, "thin_whisky_bottle", false, {}, true},
        {"an item put back", kComputer, "computer_code", true, {}, false},
    };
    for (const Case& test : cases)
    {
        MakeBoard();
        // Slot 1 is taken, so the silver mirror goes to slot 2, the first empty one. The other
        // mirrors are in the inventory, so placing it brings text 3666 on the panel, the words for
        // a mirror at hand.
        SetFlags({"laser_barrier_slot_1=steel_mirror"});
        Pocket({"silver_mirror", "copper_mirror", "mirror_from_wing"});
        data.Write(test.closeUp, "<c back='images/shelf'/>");
        Hold(test.item);
        CIncreaseDialog* dialog = Open(test.closeUp, false);
        ASSERT_TRUE(dialog) << test.what;
        dialog->UseHeldItemOnceOpen(kClickX, kClickY);
        // One step lies inside the zoom, where the item must stay unused; the last row then puts
        // its item back before the zoom ends.
        dialog->Update();
        EXPECT_TRUE(host.story.log.empty()) << test.what << ": nothing is used while it opens";
        if (test.droppedWhileOpening)
            board->DropHeldItem();
        Step(*dialog, 51);
        EXPECT_EQ(host.story.log, test.log) << test.what;
        if (test.wrong)
            EXPECT_NE(Panel(), "") << test.what;
        else
            EXPECT_EQ(Panel(), test.panel) << test.what;
        const Vorn::MissMark& mark = dialog->GetMissMark();
        EXPECT_EQ(mark.Showing(), test.wrong) << test.what;
        if (test.wrong)
        {
            EXPECT_EQ(mark.X(), kClickX) << test.what;
            EXPECT_EQ(mark.Y(), kClickY) << test.what;
            EXPECT_EQ(mark.Reason(), L"text 226") << test.what;
        }
        EXPECT_FALSE(board->GetHeldItem()) << test.what;
        host.story.log.clear();
        Step(*dialog, 51);
        EXPECT_TRUE(host.story.log.empty()) << test.what << ": the item is used once";
    }
}

TEST_F(IncreaseDialogTest, TheWrongItemMessagesFollowTheStoryState)
{
    struct Case
    {
        const char* closeUp;
        Strings flags;
        const char* message;
    };
    // Nothing is held here, yet the click brings the text on what the close-up needs. The first
    // thing lacking decides: without the lamp the apparatus gives 1204 even when the palmatogram
    // is in, then 1205, 1208 and, with the prints compared, 1211. The plain close-up has no such
    // text.
    const Case cases[] = {
        {kLantern, {}, "text 552"},
        {kLantern, {"kerosine_in_lantern=yes"}, "text 553"},
        {kLantern, {"kerosine_in_lantern=yes", "matches_in_lantern=yes"}, "text 550"},
        {"data/levels/level_8_apparat/level_8_apparat.xml", {}, "text 1204"},
        {"data/levels/level_8_apparat/level_8_apparat.xml",
         {"palmatogram_in_apparat=true"},
         "text 1204"},
        {"data/levels/level_8_apparat/level_8_apparat.xml", {"lampa_in_apparat=true"}, "text 1205"},
        {"data/levels/level_8_apparat/level_8_apparat.xml",
         {"lampa_in_apparat=true", "palmatogram_in_apparat=true"},
         "text 1208"},
        {"data/levels/level_8_apparat/level_8_apparat.xml",
         {"lampa_in_apparat=true", "palmatogram_in_apparat=true", "prints_compared=true"},
         "text 1211"},
        {kLaserBarrier, {}, "text 5602"},
        {kCloseUp, {}, ""},
    };
    for (const Case& test : cases)
    {
        MakeBoard();
        SetFlags(test.flags);
        CIncreaseDialog* dialog = Open(test.closeUp);
        dialog->MouseDown(300, 300, 1);
        EXPECT_EQ(Panel(), test.message) << test.closeUp;
    }
}

TEST_F(IncreaseDialogTest, ThePictureFollowsTheApparatusAndTheLantern)
{
    struct Case
    {
        const char* closeUp;
        Strings flags;
        const char* picture;
    };
    const char* apparat = "data/levels/level_8_apparat/level_8_apparat.xml";
    // Flag values are compared exactly and differ between the two: the apparatus wants "true", the
    // lantern "yes", and the other word leaves the file's own picture. The states build on each
    // other, so a palmatogram without the lamp counts for nothing. With all three flags the
    // apparatus reaches picture_4.
    const Case cases[] = {
        {apparat, {}, "own"},
        {apparat, {"lampa_in_apparat=true"}, "images/levels/level_8_apparat/picture_2"},
        {apparat,
         {"lampa_in_apparat=true", "palmatogram_in_apparat=true"},
         "images/levels/level_8_apparat/picture_3"},
        {apparat,
         {"lampa_in_apparat=true", "palmatogram_in_apparat=true", "prints_compared=true"},
         "images/levels/level_8_apparat/picture_4"},
        {apparat, {"palmatogram_in_apparat=true"}, "own"},
        {apparat, {"lampa_in_apparat=yes"}, "own"},
        {kLantern,
         {"kerosine_in_lantern=yes"},
         "images/levels/level_10_house_steps_lantern/picture_2"},
        {kLantern, {"kerosine_in_lantern=true"}, "own"},
    };
    for (const Case& test : cases)
    {
        SetFlags(test.flags);
        data.Write(test.closeUp, "<c back='own'/>");
        EXPECT_EQ(CIncreaseDialog(test.closeUp).GetPicturePath(), test.picture)
            << test.closeUp << " " << testing::PrintToString(test.flags);
    }
}

TEST_F(IncreaseDialogTest, TheSafeOpensInPlaceAndItsBoardObjectIsSkippedWhenMissing)
{
    const char* closed = "data/levels/level_2_hero_room_seif/level_2_hero_room_seif_closed.xml";
    data.Write(closed, "<c back='images/seif_closed'/>");
    data.Write("data/levels/level_2_hero_room_seif/level_2_hero_room_seif.xml",
               "<c back='images/seif_open' foundItem='images/items/spoon' foundItemPos='10 20'>"
               "<FoundItem name='sticker'/></c>");
    CIncreaseDialog* dialog = Open(closed);
    Hold("sticker_with_code");
    dialog->MouseDown(300, 300, 1);
    // The use swaps files inside the open dialog instead of closing it: path, picture and found
    // item now come from the second file, and the close button stays.
    EXPECT_EQ(dialog->GetCloseUpPath(),
              "data/levels/level_2_hero_room_seif/level_2_hero_room_seif.xml");
    EXPECT_EQ(dialog->GetFoundItem().FirstName(), "sticker");
    EXPECT_EQ(dialog->GetFoundItem().X(), 10);
    EXPECT_FALSE(dialog->IsClosing());
    EXPECT_TRUE(dialog->GetButton(CIncreaseDialog::kCloseButtonId)->visible);
    // On the board the closed safe is hidden and an open one is recorded in its place, taking over
    // position (300, 200) and layer 7 from the object it replaces.
    EXPECT_FALSE(board->FindObject("seif_close")->IsVisible());
    const auto& added = host.story.profile.AddedObjects();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].x, 300);
    EXPECT_EQ(added[0].y, 200);
    EXPECT_EQ(added[0].layer, 7);

    // A board without the safe: the dialog changes the story all the same.
    data.Write(kBarLevel, "<level/>");
    MakeBoard();
    SetFlags({});
    dialog = Open(closed);
    Hold("sticker_with_code");
    dialog->MouseDown(300, 300, 1);
    // Without that object there is no position or layer to copy, so the place and delete entries
    // are left out of the log while the flag and the item's removal stay.
    EXPECT_THAT(host.story.log, ElementsAre("flag seif_opened=yes", "remove sticker_with_code"));
}

TEST_F(IncreaseDialogTest, MirrorsFillTheLaserBarrierSlotsThenItCloses)
{
    data.Write(kLaserBarrier, "<c back='images/barrier'/>");
    // Two slots are filled through the flags before opening, which is where the box keeps its
    // state: each slot's flag holds the name of the mirror in it.
    host.story.profile.SetFlag("laser_barrier_slot_2", "steel_mirror");
    host.story.profile.SetFlag("laser_barrier_slot_4", "copper_mirror");
    CIncreaseDialog* dialog = Open(kLaserBarrier);

    Pocket({"silver_mirror"});
    Hold("silver_mirror");
    // Slot 1's frame starts at x 68 and is 153 wide, so 220 is its last pixel and 221 is outside.
    // Unlike the form, a slot leaves out its far edge.
    dialog->MouseDown(221, 100, 1); // beyond slot 1's 153 pixels
    EXPECT_TRUE(host.story.log.empty());
    EXPECT_EQ(Panel(), "") << "a mirror on no empty slot does nothing";
    EXPECT_FALSE(host.FindDialog(Vorn::CDialog::kHelpDialog));
    EXPECT_TRUE(Played("sounds/game/game_click"));
    Hold("silver_mirror");
    dialog->MouseDown(410, 100, 1); // slot 2 is taken
    EXPECT_TRUE(host.story.log.empty());

    // Placed while the wing mirror is neither placed nor at hand: the box says it lacks it.
    host.sounds.log.clear();
    Hold("silver_mirror");
    dialog->MouseDown(220, 100, 1);
    EXPECT_THAT(host.story.log,
                ElementsAre("flag laser_barrier_slot_1=silver_mirror", "remove silver_mirror"));
    EXPECT_THAT(host.sounds.log,
                ElementsAre("play sounds/levels/level_18_laser_barrier/install_mirror"));
    EXPECT_TRUE(host.FindDialog(Vorn::CDialog::kHelpDialog));
    // A step is run before asking, here and after the last mirror, so that a check made in Update
    // has had its turn too.
    dialog->Update();
    EXPECT_FALSE(dialog->IsClosing()) << "slot 3 is still empty";

    Pocket({"mirror_from_wing"});
    host.story.log.clear();
    Hold("mirror_from_wing");
    // (86, 322) falls on slot 3, the last empty one. With all four filled the log goes on from the
    // slot's flag and the item's removal to the zones and the laser's picture, and the next level
    // is set before the zoom-out.
    dialog->MouseDown(86, 322, 1);
    dialog->Update();
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(dialog->GetPendingLevel(),
              "data/levels/level_18_laser_barrier_game/level_18_laser_barrier_game.xml");
    EXPECT_THAT(host.story.log,
                ElementsAre("flag laser_barrier_slot_3=mirror_from_wing", "remove mirror_from_wing",
                            "disable to_laser_barrier", "enable to_secret_shed_inside",
                            "delete images/levels/level_16_rear_yard/laser"));
    host.story.log.clear();
    // 60 steps pass the 51 of the zoom-out, so a switch repeated after its end would show as a
    // second entry.
    Step(*dialog, 60);
    EXPECT_THAT(
        host.story.log,
        ElementsAre("switch "
                    "data/levels/level_18_laser_barrier_game/level_18_laser_barrier_game.xml"))
        << "once, when the zoom-out ends";
}

TEST_F(IncreaseDialogTest, TheLaserBoxSaysOnlyWhichMirrorsItLacks)
{
    // Slots 1 to 4 take the mirrors at (220, 100), (410, 100), (90, 330) and (410, 330).
    struct Case
    {
        const char* what;
        Strings placed; // "slot=mirror"
        Strings pocket;
        const char* held; // "" for a click with nothing in hand on slot 3
        std::string panel;
        std::string message; // of the message dialog, "" for none
    };
    // Text 3660 opens the message, then comes one text for each lacking mirror, joined by "; " and
    // ended by ".". With silver and copper placed, the wing and steel mirrors are lacking: 3661;
    // 3663. Silver alone gives 3662. When a lacking mirror is at hand and nothing is placed, the
    // panel adds 3666 and no message opens. The sixth row places steel with copper at hand and
    // silver elsewhere, and its message opens with 3668.
    const Case cases[] = {
        {"empty hand, the silver mirror lies elsewhere",
         {"1=mirror_from_wing", "2=copper_mirror", "4=steel_mirror"},
         {},
         "",
         "text 5602",
         "text 3660 text 3662."},
        {"empty hand, two lie elsewhere",
         {"1=silver_mirror", "2=copper_mirror"},
         {},
         "",
         "text 5602",
         "text 3660 text 3661; text 3663."},
        {"empty hand, the last one at hand",
         {"1=mirror_from_wing", "2=copper_mirror", "4=steel_mirror"},
         {"silver_mirror"},
         "",
         "text 5602 text 3666",
         ""},
        {"a wrong item, one at hand and one elsewhere",
         {"1=mirror_from_wing", "2=copper_mirror"},
         {"silver_mirror", "rusty_key"},
         "rusty_key",
         "text 5602 text 3666",
         ""},
        {"the third placed, the last one elsewhere",
         {"1=mirror_from_wing", "2=copper_mirror"},
         {"steel_mirror"},
         "steel_mirror",
         "",
         "text 3660 text 3662."},
        {"the second placed, one at hand and one elsewhere",
         {"1=mirror_from_wing"},
         {"copper_mirror", "steel_mirror"},
         "steel_mirror",
         "",
         "text 3668 text 3662."},
        {"the third placed, the last one at hand",
         {"1=mirror_from_wing", "2=copper_mirror"},
         {"steel_mirror", "silver_mirror"},
         "steel_mirror",
         "text 3666",
         ""},
    };
    data.Write(kLaserBarrier, "<c back='images/barrier'/>");
    for (const Case& test : cases)
    {
        Strings flags;
        for (const std::string& slot : test.placed)
            flags.push_back("laser_barrier_slot_" + slot);
        SetFlags(flags);
        // What earlier rows pocketed must be gone by now: the fifth row expects the silver mirror
        // to lie elsewhere, though the third had it in the inventory.
        Pocket(test.pocket);
        host.dialogs.clear();
        MakeBoard();
        CIncreaseDialog* dialog = Open(kLaserBarrier);
        ASSERT_TRUE(dialog) << test.what;
        if (*test.held)
            Hold(test.held);
        // Slot 3 is empty in every row. A held mirror is placed there before the box works out
        // what it still lacks, so the steel mirror of the fifth row is not counted as lacking.
        dialog->MouseDown(90, 330, 1);
        EXPECT_EQ(Panel(), test.panel) << test.what;
        const auto* message =
            dynamic_cast<Vorn::CZoomDialog*>(host.FindDialog(Vorn::CDialog::kHelpDialog));
        EXPECT_EQ(message ? std::string(message->GetText().begin(), message->GetText().end()) : "",
                  test.message)
            << test.what;
        host.dialogs.clear();
    }
}

// Once the accounts have opened the steel mirror's way down, the box no longer sends to them.
TEST_F(IncreaseDialogTest, TheLaserBoxSaysTheSteelMirrorsWayIsOpen)
{
    data.Write(kLaserBarrier, "<c back='images/barrier'/>");
    // Three mirrors are placed and the steel one is left, which would bring text 3663. With the
    // zone enabled in the profile before the click, 3667 takes its place.
    SetFlags({"laser_barrier_slot_1=mirror_from_wing", "laser_barrier_slot_2=copper_mirror",
              "laser_barrier_slot_4=silver_mirror"});
    host.story.profile.EnableZone(Vorn::CBaseBoard::kSteelMirrorWay);
    CIncreaseDialog* dialog = Open(kLaserBarrier);
    ASSERT_TRUE(dialog);
    dialog->MouseDown(90, 330, 1);
    const auto* message =
        dynamic_cast<Vorn::CZoomDialog*>(host.FindDialog(Vorn::CDialog::kHelpDialog));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->GetText(), L"text 3660 text 3667.");
}

TEST_F(IncreaseDialogTest, OnlyTheFourMirrorsHaveIcons)
{
    data.Write(kLaserBarrier, "<c/>");
    Vorn::MemoryImage icon;
    // Opaque red, 10 x 10: alpha and red are full, green and blue are 0. Masking a pixel with
    // 0xFFFF keeps just green and blue, so 0 means icon and anything else the form behind.
    const std::vector<uint32_t> red(100, 0xFFFF0000);
    icon.ReplacePixels(red.data(), 10, 10, false);
    // Both names get a picture, so when slot 2 shows no icon it is the name being refused, not a
    // picture that could not be found.
    for (const char* name : {"steel_mirror", "../../secret"})
        host.images[std::string("images/interface/mirror_icons_on_increase/") + name] = &icon;
    host.story.profile.SetFlag("laser_barrier_slot_1", "steel_mirror");
    host.story.profile.SetFlag("laser_barrier_slot_2", "../../secret");
    CIncreaseDialog* dialog = Open(kLaserBarrier);
    Vorn::MemoryImage screen;
    screen.Allocate(kFormWidth, kFormHeight);
    Vorn::Graphics graphics(&screen);
    dialog->Draw(graphics);
    // A pixel lies at y * kFormWidth + x. The icon's corner in slot 1 is 68 + (153 - 10) / 2 = 139
    // and 85 + (90 - 10) / 2 = 125, so (140, 126) is one pixel inside it.
    const uint32_t* pixels = screen.ArgbPixels();
    // The red icon has no green or blue; the grey form has. Each icon sits centred in its frame:
    // slot 1's at (139, 125), 153 x 90 from (68, 85); slot 2's would be at (451, 125).
    EXPECT_EQ(pixels[126 * kFormWidth + 140] & 0xFFFF, 0u) << "slot 1's icon";
    EXPECT_NE(pixels[91 * kFormWidth + 60] & 0xFFFF, 0u) << "not at the frame's corner";
    EXPECT_NE(pixels[126 * kFormWidth + 452] & 0xFFFF, 0u) << "no icon for another name";
}

TEST_F(IncreaseDialogTest, TheLanternIsHandedOverOnceWhenItCloses)
{
    data.Write(kLantern, "<c back='own'/>");
    // With both flags set the lantern is ready, and closing is what hands it over: it changes the
    // zones, deletes the lantern from the board and sends it flying to the player.
    host.story.profile.SetFlag("kerosine_in_lantern", "yes");
    host.story.profile.SetFlag("matches_in_lantern", "yes");
    CIncreaseDialog* dialog = Open(kLantern);
    dialog->ButtonReleased(CIncreaseDialog::kCloseButtonId);
    EXPECT_THAT(host.story.log,
                ElementsAre("disable to_cerosine_lantern", "enable dark_way_lantern_lit",
                            "delete kerosene_lantern"));
    const Vorn::FlyingItemRecord* flight = board->GetFlyingItem();
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->item->name, "kerosene_lantern");
    EXPECT_EQ(flight->item->textId, 551);
    EXPECT_EQ(flight->x, kDialogX + 250);
    EXPECT_EQ(flight->dialogText, L"text 550");
    // A second start of closing must find the hand-over done: three log entries remain and the
    // flight is the same object.
    dialog->StartClosing();
    EXPECT_EQ(host.story.log.size(), 3u) << "not handed over twice";
    EXPECT_EQ(board->GetFlyingItem(), flight);
}

} // namespace
