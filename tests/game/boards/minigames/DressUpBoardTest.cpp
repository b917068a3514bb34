/*
 * Tests the dressing minigame in its two disguises, which share one board class and differ by
 * level path and picture folder. The fixture writes a background with an outline for each of ten
 * pieces and the icons that belong to them. One piece is worn from the start, so nine icons lie in
 * the tray, and putting each on its outline solves the board. Tests place pieces either directly
 * through the tray with Fill or by mouse, then check the tray, the objects and the host's story
 * and sound records.
 */
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "game/app/BoardFactory.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/CDressUpBoard.h"
#include "game/boards/minigames/SuitcaseItemSlot.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::CDressUpBoard;

// The order here is the order of the outlines and, in the tests below, of the tray icons. The
// piece already worn drops out: "jeans" heads the second list, so that tray starts with the belt,
// while the first loses "trousers_mexican" further back and still starts with the bracelet.
constexpr const char* kMexicanItems[] = {
    "bracelet", "cigar",  "eyebrow_mexican", "footwear",         "moustache_mexican",
    "pendant",  "poncho", "sombrero",        "trousers_mexican", "whiskers_mexican",
};
constexpr const char* kTexanItems[] = {
    "jeans", "belt", "boot", "chain", "eyebrow", "hat", "jacket", "moustache", "shirt", "whiskers",
};

// Both disguises: a character and ten 40 x 40 outlines in a row at y 100 (60 pixels apart),
// all in render queue 1; 40 x 40 icons.
class DressUpBoardTest : public VornTest::MiniGameFixture
{
protected:
    DressUpBoardTest() : MiniGameFixture("dress_up_board")
    {
        WriteVariant(CDressUpBoard::kMexicanLevel, CDressUpBoard::kMexicanFolder, kMexicanItems,
                     CDressUpBoard::kMexicanFolder);
        WriteVariant(CDressUpBoard::kTexanLevel, CDressUpBoard::kTexanFolder, kTexanItems,
                     CDressUpBoard::kTexanFolder);
    }

    // The size is taken from the array passed in, so a list can change length without a count
    // beside it. Each item gets three pictures: the piece, its outline and its icon.
    template <size_t N>
    void WriteVariant(const std::string& level, const std::string& folder,
                      const char* const (&items)[N], const std::string& imagesPath)
    {
        std::string objects = "<b><Object image='" + folder + "/character' pos='600 100'/>";
        Picture(folder + "/character", 100, 300);
        for (size_t i = 0; i < N; ++i)
        {
            const std::string item = folder + "/" + items[i];
            Picture(item, 40, 40);
            Picture(item + "_contour", 40, 40);
            Picture(item + "_icon", 40, 40);
            // Item i has its outline at x 60 * i, leaving 20 pixels between neighbours. The tenth,
            // i = 9, is at 540, where the mouse test drops the whiskers.
            objects += "<Object image='" + item + "_contour' pos='" + std::to_string(60 * i) +
                       " 100' render_queue='1'/>";
        }
        const std::string background = folder + "_background.xml";
        data.Write(background, objects + "</b>");
        WriteLevel(level, background, imagesPath);
    }
    // Kept apart from the rest of the setup so that a test can rewrite a level with another
    // picture folder while its background stays the same.
    void WriteLevel(const std::string& level, const std::string& background,
                    const std::string& imagesPath)
    {
        data.Write(level, "<level background='" + background + "' images_path='" + imagesPath +
                              "' next_level='data/levels/next.xml'/>");
    }

    std::unique_ptr<CDressUpBoard> MakeBoard(const std::string& level)
    {
        std::unique_ptr<Vorn::CBaseBoard> made =
            Vorn::BoardFactory::Make(Vorn::LevelType::DressUp, level, {});
        auto* board = dynamic_cast<CDressUpBoard*>(made.get());
        EXPECT_TRUE(board) << "the factory builds the dress-up board for its level type";
        made.release();
        host.board = board;
        return std::unique_ptr<CDressUpBoard>(board);
    }
    // Fills every outline still empty, up to count of them.
    static void Fill(CDressUpBoard& board, int count)
    {
        // Goes by the "_contour" in the object names and places pieces without the mouse. The
        // order is that of the background, so a smaller count leaves the last outlines empty.
        for (Vorn::CDrawableObject* object : board.Objects())
            if (count > 0 && object->GetName().find("_contour") != std::string::npos)
            {
                board.Tray().PlaceItem(*object);
                --count;
            }
    }
    static std::string Name(const Vorn::SuitcaseItemSlot& slot) { return slot.Object().GetName(); }
    // Unlocks the skip button (closing the rules text on the way).
    void UnlockSkip(CDressUpBoard& board)
    {
        // The rules text is open after 41 updates and is closed before the rest, which brings the
        // total to the 12000 updates the button charges for. The texts are cleared so that later
        // checks see only new ones.
        Steps(board, 41);
        CloseMessage(board);
        Steps(board, 12000 - 41);
        host.texts.clear();
        ASSERT_TRUE(board.Frame().SkipUnlocked());
    }
};

TEST_F(DressUpBoardTest, EachVariantStartsWithOnePieceWornAndNineIconsInTheTray)
{
    struct Case
    {
        const char* level;
        const char* imagesPath;
        const char* firstIcon;
        const char* worn;
        bool note;
    };
    // Held in a named string because the table keeps only a pointer to its characters.
    const std::string mexicanFolderCapitals = "images/levels/Level_3_Mexican_Dress_Up";
    const Case cases[] = {
        {CDressUpBoard::kMexicanLevel, CDressUpBoard::kMexicanFolder, "bracelet_icon",
         "trousers_mexican", true},
        // The tray follows the exact folder; the worn piece the case-folded level path.
        {"data/levels/LEVEL_3_MEXICAN_DRESS_UP/level_3_mexican_dress_up.xml",
         mexicanFolderCapitals.c_str(), "belt_icon", "trousers_mexican", true},
        {CDressUpBoard::kTexanLevel, CDressUpBoard::kTexanFolder, "belt_icon", "jeans", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        host.story.log.clear();
        const bool texan = std::string(c.worn) == "jeans";
        // Written under the usual level path even when the board is then made with the one in
        // capitals. In that case the folder is not matched, so the tray gets the other disguise's
        // icons, while the level path still selects the trousers.
        WriteLevel(
            texan ? CDressUpBoard::kTexanLevel : CDressUpBoard::kMexicanLevel,
            std::string(texan ? CDressUpBoard::kTexanFolder : CDressUpBoard::kMexicanFolder) +
                "_background.xml",
            c.imagesPath);
        auto board = MakeBoard(c.level);
        const auto& slots = board->Tray().Slots();
        ASSERT_EQ(slots.size(), 9u);
        EXPECT_EQ(Name(*slots[0]), c.firstIcon);
        EXPECT_FLOAT_EQ(slots[0]->Object().GetPosition().x, 108);
        // The worn piece must not be offered again. The capitals case passes as well, since its
        // tray holds the other set.
        for (const auto& slot : slots)
            EXPECT_NE(Name(*slot), "trousers_mexican_icon");
        EXPECT_TRUE(board->FindObject(c.worn));
        EXPECT_EQ(Logged("note 6001"), c.note);
        EXPECT_EQ(board->Tray().EmptyCount(), 9);
        EXPECT_FALSE(board->Tray().IsSolved()) << "the worn piece never solves the board";
    }
}

TEST_F(DressUpBoardTest, TheNinthFilledOutlineSolvesTheBoard)
{
    auto board = MakeBoard(CDressUpBoard::kTexanLevel);
    // Fills the outlines from the belt to the shirt. The whiskers come last in the list, so theirs
    // is the one left for the mouse.
    Fill(*board, 8);
    EXPECT_FALSE(board->Tray().IsSolved());
    // The ninth by play: the whiskers icon onto their outline at (540, 100).
    const auto& slots = board->Tray().Slots();
    // The icon keeps its place at index 8 although the eight others have been used.
    ASSERT_EQ(Name(*slots[8]), "whiskers_icon");
    const int iconX = static_cast<int>(slots[8]->Object().GetPosition().x);
    // One click picks the icon up and another puts it down. The point (560, 120) is the centre of
    // the 40 x 40 outline at (540, 100).
    board->MouseDown(iconX, 717, 1);
    board->MouseMove(560, 120);
    board->MouseDown(560, 120, 1);
    EXPECT_TRUE(board->FindObject("whiskers"));
    EXPECT_TRUE(board->Tray().IsSolved());
}

TEST_F(DressUpBoardTest, ACarriedIconWaitsWhileAButtonIsHeldAndRightClicksAlwaysClick)
{
    auto board = MakeBoard(CDressUpBoard::kTexanLevel);
    board->MouseDown(0, 0, -1);
    EXPECT_EQ(Played("sounds/game/game_click"), 1) << "nothing carried";

    // The distance between the pointer and the icon's centre is kept while it is carried: picked
    // up 10 pixels to the right, the icon stands at 390 when the pointer is at 400.
    board->MouseDown(118, 717, 1); // 10 pixels right of the first icon's centre
    board->MouseDrag(400, 400);
    Vorn::CDrawableObject& belt = board->Tray().Held()->Object();
    EXPECT_FLOAT_EQ(belt.GetPosition().x, 108) << "no drags on this board";
    board->MouseMove(400, 400);
    EXPECT_FLOAT_EQ(belt.GetPosition().x, 390);
    EXPECT_FLOAT_EQ(belt.GetPosition().y, 400);

    // A right click drops the carried icon back into its slot at 108. It plays the ordinary click,
    // the third after the first right click and the picking up, and not the sound of a wrong
    // placement.
    board->MouseDown(0, 0, -1);
    EXPECT_FALSE(board->Tray().Held());
    EXPECT_FLOAT_EQ(belt.GetPosition().x, 108);
    EXPECT_EQ(Played("sounds/game/game_click"), 3);
    EXPECT_EQ(Played("sounds/game/xo_click_wrong"), 0);
}

TEST_F(DressUpBoardTest, SkipAndF1LeaveInOneUpdateWithoutTheDoneText)
{
    struct Case
    {
        const char* level;
        bool byKey;
        bool zoneChanges;
    };
    const Case cases[] = {
        {CDressUpBoard::kMexicanLevel, false, false},
        {CDressUpBoard::kTexanLevel, false, true},
        {CDressUpBoard::kTexanLevel, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.level) + (c.byKey ? " by F1" : " by skip"));
        auto board = MakeBoard(c.level);
        // Making the board already logs entries, so they are dropped to keep the check for an
        // empty log meaningful.
        host.story.log.clear();
        host.dialogs.clear();
        host.texts.clear();
        if (c.byKey)
        {
            Vorn::gDeveloperMode = true;
            // The key leaves within this very call, with no update after it, unlike the skip
            // button, which waits for the next one.
            board->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
        }
        else
        {
            UnlockSkip(*board);
            board->ButtonReleased(CDressUpBoard::kSkipButton);
            EXPECT_TRUE(host.story.log.empty()) << "nothing before the next update";
            board->Update();
        }
        EXPECT_EQ(Message(), 0) << "a skipped game is not praised";
        ASSERT_FALSE(host.story.log.empty());
        // The switch is the last entry, so the zone changes of the second disguise are made before
        // the level is left.
        EXPECT_EQ(host.story.log.back(), "switch data/levels/next.xml");
        EXPECT_EQ(Logged("unlock to_bar"), c.zoneChanges);
        EXPECT_EQ(Logged("disable texas_dressup"), c.zoneChanges);
    }
}

TEST_F(DressUpBoardTest, EscapeLeavesTheTexanBoardWithoutItsZoneChanges)
{
    auto board = MakeBoard(CDressUpBoard::kTexanLevel);
    // All nine are placed, so the board is solved when Escape, key code 27, is pressed. Leaving
    // for the menu must still not make the changes that belong to finishing it.
    Fill(*board, 9);
    host.story.log.clear();
    board->KeyDown(27);
    EXPECT_TRUE(Logged("switch data/levels/mainmenu.xml"));
    EXPECT_FALSE(Logged("unlock to_bar"));
}

} // namespace
