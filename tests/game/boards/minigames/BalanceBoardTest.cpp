/*
 * Plays the balance minigame from the outside, by clicks, updates, key and button calls, and
 * checks what the board reports back. A board comes from the factory through MakeBoard, which also
 * hands it to the host whose sound, story and text records the assertions read. Play has two
 * phases: the digits 0 to 9 are clicked away in ascending order, each finished digit adding its
 * count to the results, then equal results are struck value by value. Tests that look at one stage
 * clear the host's records first, since those keep growing for as long as the test runs.
 */
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "game/app/BoardFactory.h"
#include "game/boards/minigames/CBalanceCalculatingBoard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using testing::ElementsAre;
using testing::ElementsAreArray;
using Vorn::BalanceEntry;
using Vorn::CBalanceCalculatingBoard;

constexpr const char* kBalanceLevel =
    "data/levels/level_14_balance_calculating/level_14_balance_calculating.xml";

class BalanceBoardTest : public VornTest::MiniGameFixture
{
protected:
    BalanceBoardTest() : MiniGameFixture("balance_board")
    {
        data.Write(kBalanceLevel, "<level next_level='data/levels/next.xml'/>");
    }

    std::unique_ptr<CBalanceCalculatingBoard> MakeBoard()
    {
        std::unique_ptr<Vorn::CBaseBoard> made =
            Vorn::BoardFactory::Make(Vorn::LevelType::BalanceCalculating, kBalanceLevel, {});
        auto* board = dynamic_cast<CBalanceCalculatingBoard*>(made.get());
        EXPECT_TRUE(board) << "the factory builds the balance board for its level type";
        // Ownership passes from the base pointer to the returned one: without the release both
        // would delete the same board. The host is given only the plain pointer.
        made.release();
        host.board = board;
        return std::unique_ptr<CBalanceCalculatingBoard>(board);
    }
    static void ClickEntry(CBalanceCalculatingBoard& board, const BalanceEntry& entry)
    {
        // One pixel in from the left and bottom edges, so it also shows that the clickable area
        // reaches into that corner. For a rect at y 90 with height 20 the click lands at y 109.
        board.MouseDown(entry.rect.x + 1, entry.rect.y + entry.rect.height - 1, 1);
    }
    // Clicks every digit of that value in the book.
    static void CountDigit(CBalanceCalculatingBoard& board, int digit)
    {
        // The digits have to be passed in ascending order from 0, because a click on a digit that
        // is not being counted yet is a miss. Entries already struck are clicked again, which does
        // no harm.
        for (const auto& row : board.Rows())
            for (const BalanceEntry& entry : row)
                if (entry.value == digit)
                    ClickEntry(board, entry);
    }
    static std::vector<int> ResultValues(const CBalanceCalculatingBoard& board)
    {
        std::vector<int> values;
        for (const BalanceEntry& entry : board.Results())
            values.push_back(entry.value);
        return values;
    }
    // Finds the first result with that value in the given state, or null when none is left. The
    // null is what ends the loops that strike all results of one value, as each click turns one
    // entry from unstruck to struck.
    const BalanceEntry* Result(const CBalanceCalculatingBoard& board, int value, bool struck)
    {
        for (const BalanceEntry& entry : board.Results())
            if (entry.value == value && entry.struck == struck)
                return &entry;
        return nullptr;
    }
    void Start(CBalanceCalculatingBoard& board)
    {
        // The rules text opens within the first 41 updates, 0.41 s at 0.01 s each. It has to be
        // closed before play, as an open message takes clicks for itself. A failed ASSERT here
        // leaves only this helper, not the test that called it.
        Steps(board, 41);
        ASSERT_EQ(Message(), CBalanceCalculatingBoard::kRulesText);
        CloseMessage(board);
    }
};

TEST_F(BalanceBoardTest, CountingTheDigitsInTurnWritesTheirCountsAndStartsTheSecondPhase)
{
    auto board = MakeBoard();
    const BalanceEntry& firstOfRowOne = board->Rows()[0].front();
    EXPECT_EQ(std::make_pair(firstOfRowOne.textX, firstOfRowOne.textY),
              std::make_pair(320.f, 90.f));
    EXPECT_EQ(board->Rows()[2].back().textX, 670);
    for (int digit = 0; digit < 3; ++digit)
        CountDigit(*board, digit);

    // While 3 is counted, a 4 is a miss (marked where it was clicked); a struck 3 again is a
    // hit that changes nothing.
    host.sounds.log.clear();
    const BalanceEntry& four = board->Rows()[1][2];
    ClickEntry(*board, four);
    EXPECT_FALSE(four.struck);
    // Reads the mark anew on every call, while the expected point below is fixed once. Comparing
    // the two after later clicks proves that hits do not move the mark.
    const auto markedAt = [&]
    { return std::make_pair(board->GetMissMark().X(), board->GetMissMark().Y()); };
    const auto missedAt = std::make_pair(four.rect.x + 1, four.rect.y + four.rect.height - 1);
    EXPECT_TRUE(board->GetMissMark().Showing());
    EXPECT_EQ(markedAt(), missedAt);
    const BalanceEntry& firstThree = board->Rows()[0][2];
    ClickEntry(*board, firstThree);
    ClickEntry(*board, firstThree);
    EXPECT_EQ(markedAt(), missedAt) << "a hit is no miss";
    EXPECT_THAT(host.sounds.log,
                ElementsAre("play sounds/game/game_click", "play sounds/game/xo_end_fly",
                            "play sounds/game/xo_end_fly"));
    // Three figures only, for 0, 1 and 2: the count of the 3s is not written until the last 3 is
    // struck.
    EXPECT_EQ(board->Results().size(), 3u);
    CountDigit(*board, 3);
    // A reference into the results, so it is used only until the next finished digit adds an
    // entry.
    const BalanceEntry& figure = board->Results().back();
    EXPECT_EQ(std::make_pair(figure.textX, figure.textY), std::make_pair(405.f, 450.f));
    // A new figure is there at once and blinks to catch the eye, never vanishing meanwhile
    // (the count of the 1s, a second 4, was missed beside the first one).
    bool blinked = false;
    for (int update = 0; update < 300; ++update)
    {
        // Tested before the update, so the first round covers the moment the figure appears. This
        // board was not started with Start, which is why the rules text turns up during the loop
        // and is closed there.
        ASSERT_GE(figure.DrawnAlpha(), BalanceEntry::kDimAlpha) << "update " << update;
        blinked = blinked || figure.DrawnAlpha() < 255;
        board->Update();
        CloseMessage(*board); // the rules
    }
    EXPECT_TRUE(blinked);
    EXPECT_EQ(figure.DrawnAlpha(), 255) << "whole once it has blinked";

    for (int digit = 4; digit < 10; ++digit)
    {
        // The phase is still 1 before each remaining digit, 9 included. Only the last 9 opens the
        // second phase.
        EXPECT_EQ(board->Phase(), 1);
        CountDigit(*board, digit);
    }
    // The counts in digit order: four 0s, four 1s, five 2s and so on up to one 9, 33 digits in
    // all. Three of the counts are 4, three are 3, two are 5 and two are 1, which the striking
    // test builds on.
    EXPECT_THAT(ResultValues(*board), ElementsAre(4, 4, 5, 3, 3, 1, 5, 3, 4, 1));
    EXPECT_EQ(board->Phase(), 2);
    EXPECT_EQ(Message(), CBalanceCalculatingBoard::kSecondPhaseText);
    // The message that opens the second phase holds the board still: the last figure is
    // written whole at once, not faded in and blinking once the message is closed.
    const BalanceEntry& last = board->Results().back();
    EXPECT_EQ(last.alpha, 255);
    EXPECT_TRUE(last.visible);
    EXPECT_GE(last.blinkTime, BalanceEntry::kBlinkTime);
}

TEST_F(BalanceBoardTest, StrikingLocksOntoOneValueUntilAllOfItAreStruckThenTheBoardIsWon)
{
    auto board = MakeBoard();
    Start(*board);
    for (int digit = 0; digit < 10; ++digit)
        CountDigit(*board, digit);
    CloseMessage(*board);
    host.texts.clear();

    ClickEntry(*board, *Result(*board, 4, false));
    EXPECT_EQ(board->SelectedValue(), 4);
    // All three values still have unstruck entries here, so the results can be dereferenced. With
    // 4 selected these clicks must leave them as they are.
    for (int other : {3, 5, 1})
        ClickEntry(*board, *Result(*board, other, false));
    EXPECT_EQ(Result(*board, 3, true), nullptr) << "other values wait";
    EXPECT_EQ(Result(*board, 1, true), nullptr);
    // One of the three 4s is already struck, so this strikes the other two. The last one frees the
    // selection, and -1 means that no value is selected.
    while (const BalanceEntry* four = Result(*board, 4, false))
        ClickEntry(*board, *four);
    EXPECT_EQ(board->SelectedValue(), -1);
    for (int value : {3, 5, 1})
        while (const BalanceEntry* entry = Result(*board, value, false))
            ClickEntry(*board, *entry);
    ASSERT_TRUE(board->SecondPhaseComplete());

    // Drops the entries logged when the board was made, so that the final check sees only what
    // winning adds.
    host.story.log.clear();
    // The done text comes just after 1 s and the second text about 1 s later. The story changes
    // need one more update after that text is closed.
    Steps(*board, 101);
    EXPECT_EQ(Message(), CBalanceCalculatingBoard::kDoneText);
    CloseMessage(*board);
    Steps(*board, 100);
    EXPECT_EQ(Message(), CBalanceCalculatingBoard::kFinishedText);
    EXPECT_TRUE(host.story.log.empty()) << "the item goes once the text is closed";
    CloseMessage(*board);
    board->Update();
    EXPECT_THAT(host.story.log, ElementsAre("remove accounts", "switch data/levels/next.xml"));
}

// The hints come on the hint line, not in a message: a message opening under the player's
// clicks would take the next click or two for itself. Each names the step the player is on.
TEST_F(BalanceBoardTest, TheHintsFollowThreeSecondsOfPlayThenNameEachDigitInTurn)
{
    // The board puts the digit now being counted in place of %i.
    host.textValues[CBalanceCalculatingBoard::kSecondHintText] = L"Now every %i.";
    auto board = MakeBoard();
    EXPECT_THAT(host.story.log, ElementsAre("enable to_dust_hole_steel_mirror", "note 6012"));
    Start(*board);
    // Start has already used 41 updates, so this stops at 281, short of the 300 that make three
    // seconds. The next 20 reach 301, when the hint must be there.
    Steps(*board, 240);
    EXPECT_EQ(board->HintText(), 0);
    Steps(*board, 20);
    EXPECT_EQ(board->HintText(), CBalanceCalculatingBoard::kFirstHintText);
    EXPECT_EQ(Message(), 0);
    EXPECT_FALSE(board->IsPaused());
    CountDigit(*board, 0);
    EXPECT_EQ(board->Results().size(), 1u) << "every click of the zeros counted";
    EXPECT_EQ(board->HintText(), CBalanceCalculatingBoard::kSecondHintText);
    EXPECT_EQ(board->HintLine(), L"Now every 1.");
    CountDigit(*board, 1);
    EXPECT_EQ(board->HintLine(), L"Now every 2.");
    EXPECT_EQ(Message(), 0);
    EXPECT_FALSE(board->IsPaused());

    // The second phase's text opens as a message and stays on the hint line once closed.
    for (int digit = 2; digit < 10; ++digit)
        CountDigit(*board, digit);
    EXPECT_EQ(Message(), CBalanceCalculatingBoard::kSecondPhaseText);
    EXPECT_FALSE(board->HintLineShown()) << "not behind the message's box";
    CloseMessage(*board);
    Steps(*board, 10);
    EXPECT_EQ(board->HintText(), CBalanceCalculatingBoard::kSecondPhaseText);
    EXPECT_TRUE(board->HintLineShown());
}

// Zeros clicked before the first hint is due: that hint no longer comes over the next one.
TEST_F(BalanceBoardTest, TheFirstHintNeverComesAfterTheZerosAreDone)
{
    host.textValues[CBalanceCalculatingBoard::kSecondHintText] = L"Now every %i.";
    auto board = MakeBoard();
    Start(*board);
    CountDigit(*board, 0);
    // With the 41 updates of Start this comes to 441, well past the three seconds at which the
    // first hint would have been due.
    Steps(*board, 400);
    EXPECT_EQ(board->HintText(), CBalanceCalculatingBoard::kSecondHintText);
    EXPECT_EQ(board->HintLine(), L"Now every 1.");
}

TEST_F(BalanceBoardTest, SkipStrikesWhatIsCountedAndF1LeavesAtOnceInDeveloperMode)
{
    auto board = MakeBoard();
    Start(*board);
    CountDigit(*board, 0);
    CountDigit(*board, 1);
    // The skip button charges for two minutes, 12000 updates of 0.01 s. Messages are closed on the
    // way, and the upper limit ends the loop even if the button never unlocks.
    for (int i = 0; i < 12000 && !board->Frame().SkipUnlocked(); ++i)
    {
        board->Update();
        CloseMessage(*board);
    }
    host.texts.clear();
    board->ButtonReleased(CBalanceCalculatingBoard::kSkipButton);
    EXPECT_EQ(board->Phase(), 2);
    // The digits 2 to 9 were never counted, so there are only the two figures for 0 and 1.
    // Skipping adds none: it moves to the second phase and strikes those two.
    EXPECT_THAT(ResultValues(*board), ElementsAre(4, 4));
    EXPECT_TRUE(board->SecondPhaseComplete());
    Steps(*board, 101);
    EXPECT_EQ(Message(), CBalanceCalculatingBoard::kDoneText);

    for (bool developer : {false, true})
    {
        SCOPED_TRACE(developer);
        auto other = MakeBoard();
        // The flag is global, so it is set anew for each round. The key does nothing without it,
        // and with it the board leaves in the next update.
        Vorn::gDeveloperMode = developer;
        host.story.log.clear();
        host.texts.clear();
        other->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
        other->Update();
        if (developer)
            EXPECT_THAT(host.story.log,
                        ElementsAre("remove accounts", "switch data/levels/next.xml"));
        else
            EXPECT_TRUE(host.story.log.empty());
        EXPECT_EQ(Message(), 0) << "no texts";
    }
}

} // namespace
