#include "tests/game/boards/base/DataFolder.h"
#include "tests/game/boards/base/FakeBoardHost.h"

#include "framework/graphics/Image.h"
#include "game/boards/base/CPlainBoard.h"
#include "game/dialogs/NotepadButton.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::NotepadButton;

// The four book pictures, 60 pixels high, and a board with the focus.
class NotepadTest : public ::testing::Test
{
protected:
    NotepadTest() : data("notepad_button")
    {
        for (const char* name : {"off", "on", "over", "clicked"})
        {
            Vorn::Image& image = books[name];
            image.width = 80;
            image.height = 60;
            host.images[std::string("images/interface/hud/book_") + name] = &image;
        }
        data.Write("data/levels/room.xml", "<level/>");
        board = std::make_unique<Vorn::CPlainBoard>(
            "data/levels/room.xml", std::vector<std::string>(), Vorn::LevelType::Xo);
        host.board = board.get();
        host.focusWidget = board.get();
        notepad = std::make_unique<NotepadButton>();
        host.story.profile.SetFlag("have_notepad", "yes");
    }

    VornTest::DataFolder data;
    VornTest::FakeBoardHost host;
    std::map<std::string, Vorn::Image> books;
    std::unique_ptr<Vorn::CPlainBoard> board;
    std::unique_ptr<NotepadButton> notepad;
};

TEST_F(NotepadTest, ANewNoteIsRecordedOnceAndLightsTheBookEightTimes)
{
    host.saves = 0;
    notepad->AddNote("", 6000);
    notepad->AddNote("", 6000);
    EXPECT_EQ(host.story.profile.GetCpcNotes().size(), 1u);
    EXPECT_EQ(host.saves, 1);

    int litStretches = 0;
    bool wasLit = notepad->IsLit();
    litStretches += wasLit;
    for (int step = 0; step < 600; ++step)
    {
        notepad->Update();
        const bool lit = notepad->CurrentImage() == &books["on"];
        litStretches += lit && !wasLit;
        wasLit = lit;
    }
    EXPECT_EQ(litStretches, 8);
    EXPECT_FALSE(wasLit);
    EXPECT_TRUE(notepad->IsBlinking()); // unlit, but set until the dialog opens

    // A note that comes while a dialog covers the board (a found item's box) blinks once the
    // dialog is gone.
    notepad->AddNote("", 6002);
    host.focusWidget = nullptr;
    for (int step = 0; step < 600; ++step)
        notepad->Update();
    host.focusWidget = board.get();
    bool litAfter = false;
    for (int step = 0; step < 100; ++step)
    {
        notepad->Update();
        litAfter = litAfter || notepad->CurrentImage() == &books["on"];
    }
    EXPECT_TRUE(litAfter);

    // Without the notepad notes are still recorded.
    host.story.profile.SetFlag("have_notepad", "no");
    notepad->AddNote("", 6001);
    EXPECT_EQ(host.story.profile.GetCpcNotes().size(), 3u);
}

TEST_F(NotepadTest, ANoteStaysUnreadInALaterRunTillTheNotesAreOpened)
{
    // A later run: a new book over the same profile.
    const auto blinksInALaterRun = [&]
    {
        NotepadButton later;
        later.Update();
        return later.IsBlinking();
    };
    EXPECT_FALSE(blinksInALaterRun()) << "a profile with no unread note";
    notepad->AddNote("", 6000);
    EXPECT_TRUE(blinksInALaterRun());

    host.mouseX = 50;
    host.mouseY = 740;
    ASSERT_TRUE(notepad->Press(50, 740, 1));
    const int savesBefore = host.saves;
    for (int step = 0; step < 20; ++step)
        notepad->Update();
    ASSERT_FALSE(notepad->ClickPending());
    EXPECT_FALSE(notepad->IsBlinking());
    EXPECT_EQ(host.saves, savesBefore + 1) << "the notes read are written at once";
    EXPECT_FALSE(blinksInALaterRun());
}

TEST_F(NotepadTest, TheBookIsHoveredInItsBandAndAPressOnItCountsOnce)
{
    struct Case
    {
        int x, y;
        bool hovered;
    } cases[] = {
        {50, 709, true}, {50, 708, false}, {0, 760, false}, {99, 767, true}, {100, 760, false}};
    for (const Case& c : cases)
    {
        host.mouseX = c.x;
        host.mouseY = c.y;
        notepad->Update();
        EXPECT_EQ(notepad->IsHovered(), c.hovered) << c.x << "," << c.y;
    }

    host.mouseX = 50;
    host.mouseY = 740;
    host.sounds.log.clear();
    EXPECT_TRUE(notepad->Press(50, 740, 1));
    for (int step = 0; step < 10; ++step)
        notepad->Update();
    // The double click's second press, while the first is pending, is the book's but opens
    // nothing more; a right press is not the book's.
    EXPECT_TRUE(notepad->Press(50, 740, 2));
    EXPECT_FALSE(notepad->Press(50, 740, -1));
    EXPECT_TRUE(notepad->ClickPending());
    EXPECT_EQ(notepad->CurrentImage(), &books["clicked"]);
    EXPECT_EQ(
        std::count(host.sounds.log.begin(), host.sounds.log.end(), "play sounds/game/button_click"),
        1);
    for (int step = 0; step < 10; ++step)
        notepad->Update();
    EXPECT_FALSE(notepad->ClickPending());

    // A dialog with the focus, or no notepad: nothing reacts.
    host.focusWidget = nullptr;
    notepad->Update();
    EXPECT_FALSE(notepad->IsHovered());
    EXPECT_FALSE(notepad->Press(50, 740, 1));
}

TEST_F(NotepadTest, APressCountsWhereItWasMadeWhereverThePointerIsAtTheStep)
{
    // Pressed on the book, the pointer gone before the next step: the book opens.
    host.mouseX = 500;
    host.mouseY = 300;
    host.sounds.log.clear();
    EXPECT_TRUE(notepad->Press(50, 740, 1));
    for (int step = 0; step < 20; ++step)
        notepad->Update();
    EXPECT_EQ(
        std::count(host.sounds.log.begin(), host.sounds.log.end(), "play sounds/game/button_click"),
        1);
    EXPECT_FALSE(notepad->ClickPending());

    // Pressed elsewhere, the pointer on the book at the next step: nothing.
    host.mouseX = 50;
    host.mouseY = 740;
    EXPECT_FALSE(notepad->Press(500, 300, 1));
    notepad->Update();
    EXPECT_FALSE(notepad->ClickPending());

    // A press made while the book was hidden does not open it later.
    host.story.profile.SetFlag("have_notepad", "no");
    EXPECT_FALSE(notepad->Press(50, 740, 1));
    host.story.profile.SetFlag("have_notepad", "yes");
    notepad->Update();
    EXPECT_FALSE(notepad->ClickPending());
}

} // namespace
