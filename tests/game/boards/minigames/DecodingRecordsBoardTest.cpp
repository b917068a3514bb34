/*
 * Tests a word guessing game played on a drawn keyboard: the letters of a hidden word are opened
 * by clicking keys, and nine wrong letters lose it. Both the key labels and the pool of words come
 * from the host's texts, so a test sets those before it makes a board. Press turns a label into a
 * click on its key, and the board's display, tries and key marks show the outcome. Finding the
 * word or skipping leads to a done text and a fixed series of story changes. Losing only leads to
 * another round.
 */
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "framework/graphics/Graphics.h"
#include "tests/framework/graphics/RecordingImage.h"

#include "game/app/BoardFactory.h"
#include "game/boards/minigames/CDecodingRecordsBoard.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using Vorn::CDecodingRecordsBoard;

constexpr const char* kDecodingLevel =
    "data/levels/level_22_decoding_records/level_22_decoding_records.xml";
const std::string kSounds = CDecodingRecordsBoard::kSoundFolder;

class DecodingRecordsBoardTest : public VornTest::MiniGameFixture
{
protected:
    DecodingRecordsBoardTest() : MiniGameFixture("decoding_records_board")
    {
        data.Write("records_background.xml", "<b/>");
        data.Write(kDecodingLevel, "<level background='records_background.xml' "
                                   "next_level='data/levels/next.xml'/>");
        // Each text is one keyboard row, its labels parted by spaces: seven letters in each, 21
        // keys in all. The words in these tests use only letters found here, unless a test
        // replaces a row.
        host.textValues[4898] = L"a b c d e f g";
        host.textValues[4899] = L"h i k l m n o";
        host.textValues[4900] = L"p r s t u v w";
        Words({L"Abba"});
    }
    // The word pool: the words given, the other word texts empty.
    void Words(const std::vector<std::wstring>& words)
    {
        // Walks through every text of the pool, not only the given words, so none from an earlier
        // call is left behind. A test that plays several pools in a row depends on this.
        for (int id = CDecodingRecordsBoard::kFirstWordText;
             id <= CDecodingRecordsBoard::kLastWordText; ++id)
        {
            const auto index = static_cast<size_t>(id - CDecodingRecordsBoard::kFirstWordText);
            host.textValues[id] = index < words.size() ? words[index] : L"";
        }
    }

    std::unique_ptr<CDecodingRecordsBoard> MakeBoard()
    {
        std::unique_ptr<Vorn::CBaseBoard> made =
            Vorn::BoardFactory::Make(Vorn::LevelType::DecodingRecords, kDecodingLevel, {});
        auto* board = dynamic_cast<CDecodingRecordsBoard*>(made.get());
        EXPECT_TRUE(board) << "the factory builds the decode board for its level type";
        // The typed pointer returned below becomes the only owner. The host merely refers to the
        // same board.
        made.release();
        host.board = board;
        return std::unique_ptr<CDecodingRecordsBoard>(board);
    }
    // Clicks the centre of the key with that label.
    static void Press(CDecodingRecordsBoard& board, const std::wstring& label)
    {
        for (const Vorn::KeyboardKey& key : board.Keys())
            if (key.letter == label)
            {
                // Returns after one click, so a label stands for a single press. A label without a
                // key fails the test instead of passing as a click that did nothing.
                board.MouseDown(key.x + key.width / 2, key.y + key.height / 2, 1);
                return;
            }
        ADD_FAILURE() << "no key for the letter";
    }
};

TEST_F(DecodingRecordsBoardTest, TheKeyboardHasThreeRowsOfKeysFromTheTexts)
{
    auto board = MakeBoard();
    const auto& keys = board->Keys();
    ASSERT_EQ(keys.size(), 21u);
    struct Case
    {
        size_t index;
        const wchar_t* letter;
        int x, y;
        float textY;
    };
    // The first and last keys of the rows, seven to a row, so the rows start at index 0, 7 and 14.
    // Keys are 39 pixels apart, one more than their width: the last key of the top row is at 299 +
    // 6 * 39 = 533.
    const Case cases[] = {
        {0, L"a", 299, 598, 625},  {6, L"g", 533, 598, 625},  {7, L"h", 310, 637, 663},
        {14, L"p", 330, 676, 702}, {20, L"w", 564, 676, 702},
    };
    for (const Case& c : cases)
    {
        const Vorn::KeyboardKey& key = keys[c.index];
        EXPECT_EQ(key.letter, c.letter);
        EXPECT_EQ(key.x, c.x);
        EXPECT_EQ(key.y, c.y);
        EXPECT_EQ(key.width, 38);
        EXPECT_FLOAT_EQ(key.textY, c.textY);
    }
    EXPECT_EQ(board->Word(), L"abba") << "words are lower-cased";
    EXPECT_EQ(board->Display(), L"****");
    EXPECT_EQ(board->Tries(), 9);
    EXPECT_TRUE(Logged("note 6016"));
}

TEST_F(DecodingRecordsBoardTest, LettersRevealEverywhereAndOnlyNewMissesCostATry)
{
    auto board = MakeBoard();
    Press(*board, L"b");
    EXPECT_EQ(board->Display(), L"*bb*");
    EXPECT_EQ(board->Tries(), 9);
    EXPECT_FALSE(board->GetMissMark().Showing()) << "a letter of the word";
    // The first press of a wrong letter costs a try, 9 to 8. The second finds the key used and
    // must leave the count alone.
    Press(*board, L"k");
    EXPECT_EQ(board->Tries(), 8);
    EXPECT_TRUE(board->GetMissMark().Showing()) << "a letter that is not in it is marked";
    Press(*board, L"k");
    EXPECT_EQ(board->Tries(), 8) << "a used key costs nothing";
    EXPECT_EQ(Played(kSounds + "keyboard_click_wrong"), 1);
    EXPECT_EQ(Played(kSounds + "keyboard_click"), 2);
    board->MouseDown(10, 10, 1);
    EXPECT_EQ(Played("sounds/game/game_click"), 1) << "a click on no key";

    // The last letter still hidden, so this press opens both ends of the word and solves it. From
    // here on clicks are ignored, which the unchanged click count below shows.
    Press(*board, L"a");
    EXPECT_EQ(board->Display(), L"abba");
    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(Played(kSounds + "restart"), 1);
    board->MouseDown(10, 10, 1);
    EXPECT_EQ(Played("sounds/game/game_click"), 1) << "nothing happens once the word is found";
}

TEST_F(DecodingRecordsBoardTest, AUsedKeyShowsWhetherItsLetterIsInTheWord)
{
    // Told apart by their sizes: the red cross of a wrong letter, the green frame of a right one.
    Vorn::RecordingImage cross(38, 38), right(36, 36);
    // The pictures are put in place before the board is made and are declared ahead of it, so they
    // outlive it.
    host.images[std::string(CDecodingRecordsBoard::kFolder) + "cross"] = &cross;
    host.images[std::string(CDecodingRecordsBoard::kFolder) + "right"] = &right;
    auto board = MakeBoard();
    Press(*board, L"b");
    Press(*board, L"k");
    Vorn::RecordingImage screen(1024, 768);
    Vorn::Graphics graphics(&screen);
    board->Draw(graphics);
    std::map<int, std::pair<int, int>> marks; // width -> where
    // Sorts the draw calls by the width of their source picture: 36 is the frame, 38 the cross,
    // and all others are passed over. What remains is where each mark was drawn.
    for (const Vorn::RecordingImage::Call& call : screen.calls)
        if (call.source.width == 36 || call.source.width == 38)
            marks[call.source.width] = {call.dest.x, call.dest.y};
    const auto at = [&](const wchar_t* letter)
    {
        for (const Vorn::KeyboardKey& key : board->Keys())
            if (key.letter == letter)
                return std::make_pair(key.x, key.y);
        return std::make_pair(-1, -1);
    };
    // Both marks are drawn from the top left corner of their key. Comparing the whole map also
    // fails if one of the two is missing.
    EXPECT_EQ(marks, (std::map<int, std::pair<int, int>>{{36, at(L"b")}, {38, at(L"k")}}));
}

TEST_F(DecodingRecordsBoardTest, NineMissesShowTheWordAndTheNextClickStartsADifferentOne)
{
    // Neither word contains any of the nine letters pressed below, so every press is a miss
    // whichever word the board picks.
    Words({L"bead", L"cede"});
    auto board = MakeBoard();
    const std::wstring first = board->Word();
    for (const wchar_t* miss : {L"f", L"g", L"h", L"i", L"k", L"l", L"m", L"n", L"o"})
        Press(*board, miss);
    EXPECT_EQ(board->Tries(), 0);
    EXPECT_FALSE(board->IsSolved());

    board->MouseDown(10, 10, 1); // anywhere, not only on a key
    EXPECT_EQ(board->Tries(), 9);
    // The word just lost is not drawn again while the pool has another. Both have four letters, so
    // the display is four stars either way.
    EXPECT_NE(board->Word(), first);
    EXPECT_EQ(board->Display(), L"****");
    for (const Vorn::KeyboardKey& key : board->Keys())
        EXPECT_FALSE(key.used);
    EXPECT_EQ(Played(kSounds + "restart"), 1);
}

TEST_F(DecodingRecordsBoardTest, CyrillicCapitalsMatchLowerCaseKeys)
{
    // The top row now has only two keys. The word is given in capitals and the keys in small
    // letters, so the match depends on lower-casing letters beyond ASCII.
    host.textValues[4898] = L"\u0434 \u0430";
    Words({L"\u0414\u0410\u0414"});
    auto board = MakeBoard();
    Press(*board, L"\u0434");
    EXPECT_EQ(board->Display(), L"\u0434*\u0434");
    Press(*board, L"\u0430");
    EXPECT_TRUE(board->IsSolved());
}

TEST_F(DecodingRecordsBoardTest, ASingleOrMissingWordNeverHangsAndTheSkipButtonStillWins)
{
    struct Case
    {
        const char* what;
        std::vector<std::wstring> words;
        std::wstring after;
    };
    // With one word there is no different one to change to, so the same word returns. With none
    // the word is empty, and an empty word must not count as solved although no letter of it is
    // hidden.
    const Case cases[] = {
        {"one word", {L"ace"}, L"ace"},
        {"no word", {}, L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Words(c.words);
        auto board = MakeBoard();
        for (const wchar_t* miss : {L"f", L"g", L"h", L"i", L"k", L"l", L"m", L"n", L"o"})
            Press(*board, miss);
        board->MouseDown(10, 10, 1);
        EXPECT_EQ(board->Word(), c.after);
        EXPECT_FALSE(board->IsSolved());

        host.story.log.clear();
        // Brings up the rules and closes them, so that no message interrupts the 12000 updates the
        // skip button needs.
        board->ButtonReleased(CDecodingRecordsBoard::kHintButton);
        CloseMessage(*board);
        Steps(*board, 12000);
        board->ButtonReleased(CDecodingRecordsBoard::kSkipButton);
        EXPECT_TRUE(host.story.log.empty()) << "nothing before the next update";
        // The skip takes effect here and not in the button call: a single update shows the done
        // text and makes all the story changes, compared below in their exact order.
        board->Update();
        EXPECT_EQ(Message(), CDecodingRecordsBoard::kDoneText);
        const std::vector<std::string> expected = {
            "remove criminals_records", "flag need_found_code_dlg=yes",
            "enable to_warehouse_with_corn_cob", "switch data/levels/next.xml"};
        EXPECT_EQ(host.story.log, expected);
    }
}

// Won while the skip button still charges, the two minutes passing in the win sequence: the skip
// button never unlocks, a press on it leads nowhere.
TEST_F(DecodingRecordsBoardTest, AWinWhileTheSkipChargesNeverUnlocksIt)
{
    auto board = MakeBoard();
    Steps(*board, 41);
    CloseMessage(*board);
    // Stops at update 11900 in total, one second before the button would unlock at 12000.
    Steps(*board, 12000 - 41 - 100);
    ASSERT_FALSE(board->Frame().SkipUnlocked()) << "a second before the skip unlocks";
    Press(*board, L"a");
    Press(*board, L"b");
    ASSERT_TRUE(board->IsSolved());
    // Goes on to update 12050, past the moment of unlocking, yet only 1.5 s after the win and so
    // before the done text is due.
    Steps(*board, 150);
    ASSERT_EQ(Message(), 0) << "the done text comes two seconds after the win";
    EXPECT_FALSE(board->Frame().SkipUnlocked());
    host.story.log.clear();
    board->ButtonReleased(CDecodingRecordsBoard::kSkipButton);
    board->Update();
    EXPECT_EQ(Message(), 0) << "the skip brought the done text forward";
    EXPECT_TRUE(host.story.log.empty());
}

TEST_F(DecodingRecordsBoardTest, PlayAndF1ShowTheDoneTextBeforeTheStoryChanges)
{
    auto board = MakeBoard();
    Steps(*board, 41);
    EXPECT_EQ(Message(), CDecodingRecordsBoard::kRulesText);
    CloseMessage(*board);
    Press(*board, L"a");
    Press(*board, L"b");
    host.story.log.clear();
    // One update more than the two seconds between the win and the done text. The story log must
    // still be empty, as the changes wait for the text to be closed.
    Steps(*board, 201);
    EXPECT_EQ(Message(), CDecodingRecordsBoard::kDoneText);
    EXPECT_TRUE(host.story.log.empty());
    CloseMessage(*board);
    Steps(*board, 50);
    EXPECT_TRUE(Logged("switch data/levels/next.xml"));

    auto again = MakeBoard();
    host.story.log.clear();
    Vorn::gDeveloperMode = true;
    again->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
    // The developer key needs no play and no waiting: one update is enough for the story changes.
    again->Update();
    EXPECT_TRUE(Logged("flag need_found_code_dlg=yes"));
}

} // namespace
