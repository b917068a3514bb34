/*
 * Runs the main menu, the load screen and the credits over the fake application and checks what
 * they ask of it. A board is put into the fake's widget manager for as long as its wrapper lives,
 * and time passes only through the fake's updates, so durations are exact counts of updates.
 * Buttons are mostly pressed by calling the board's handler with an id, and the outcome is read
 * from the recorded levels, sounds, dialogs and shutdowns. Wrappers must go before the host they
 * refer to.
 */
#include "tests/game/boards/base/DataFolder.h"
#include "tests/game/frontend/FakeFrontEndHost.h"
#include "tests/platform/system/WarningCapture.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/frontend/CCreateUserDialog.h"
#include "game/frontend/CCreditsBoard.h"
#include "game/frontend/CLoadScreen.h"
#include "game/frontend/CMainMenu.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/story/UserProfile.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::CCreditsBoard;
using Vorn::CDialog;
using Vorn::CLoadScreen;
using Vorn::CMainMenu;

// A board of the front end over the fake application, added to its widget manager.
template <typename Board> class OnScreen
{
public:
    OnScreen(VornTest::FakeFrontEndHost& host, const std::string& level)
        : host(host), board(host, level, {})
    {
        board.Resize(0, 0, 1024, 768);
        host.widgets.AddWidget(&board);
    }
    // The body of a destructor runs before the members are destroyed, so the manager lets go of
    // the board while it is still whole.
    ~OnScreen() { host.widgets.RemoveWidget(&board); }
    Board* operator->() { return &board; }
    Board& operator*() { return board; }

private:
    VornTest::FakeFrontEndHost& host;
    Board board;
};

// Updates until the condition holds; the number of updates taken, or -1.
template <typename Done> int UpdatesUntil(VornTest::FakeFrontEndHost& host, Done done, int max)
{
    // Updates first and tests afterwards, so the smallest answer is 1 even if the condition held
    // from the start.
    for (int i = 1; i <= max; ++i)
    {
        host.Step();
        if (done())
            return i;
    }
    return -1;
}

class MainMenuTest : public ::testing::Test
{
protected:
    // The remembered level is a global and would otherwise carry over into the next test.
    ~MainMenuTest() override { Vorn::gAutoStartLevel.clear(); }
    VornTest::FakeFrontEndHost host;
    // Declared after the host, so the menu is destroyed and taken out of the widget manager while
    // the host still exists.
    OnScreen<CMainMenu> menu{host, "data/levels/mainmenu.xml"};
};

TEST_F(MainMenuTest, ButtonsSitAtTheirPlacesWithAuthorsHidden)
{
    const struct
    {
        int id, x, y;
        bool visible;
    } expected[] = {{CMainMenu::kPlayId, 209, 515, true},
                    {CMainMenu::kSettingsId, 440, 503, true},
                    {CMainMenu::kProfilesId, 253, 430, true},
                    {CMainMenu::kExitId, 330, 600, true},
                    {CMainMenu::kAuthorsId, 440, 503, false}};
    for (const auto& e : expected)
    {
        const Vorn::ButtonWidget* button = menu->Button(e.id);
        ASSERT_TRUE(button) << e.id;
        EXPECT_EQ(button->x, e.x) << e.id;
        EXPECT_EQ(button->y, e.y) << e.id;
        // The width comes from the fake's default picture of 100 x 40, not from the game's own
        // art.
        EXPECT_EQ(button->width, 100) << e.id;
        EXPECT_EQ(button->visible, e.visible) << e.id;
    }
    EXPECT_EQ(menu->Button(CMainMenu::kProfilesId)->overImage,
              menu->Button(CMainMenu::kProfilesId)->normalImage);
}

TEST_F(MainMenuTest, EmptyStoreForcesTheCreateDialogAgainAfterEveryClose)
{
    // While the window is inactive the menu must not force the dialog open, even though the store
    // is empty.
    host.active = false;
    host.Step();
    EXPECT_FALSE(host.FindGameDialog(CDialog::kCreateUserDialog));
    host.active = true;
    host.Step();
    auto* create = host.Dialog<Vorn::CCreateUserDialog>(CDialog::kCreateUserDialog);
    ASSERT_TRUE(create);
    // The same 51 updates are given to the dialog before the close and after it; by the end of the
    // second run it must be gone from the table.
    host.Steps(51);
    create->ButtonReleased(Vorn::CCreateUserDialog::kCloseId); // as a cancel would
    EXPECT_TRUE(create->IsClosing());
    host.Steps(51);
    EXPECT_FALSE(host.FindGameDialog(CDialog::kCreateUserDialog));
    host.Step(); // back on the next update
    // Fetched again because the first dialog has been deleted, which leaves the old pointer
    // dangling.
    create = host.Dialog<Vorn::CCreateUserDialog>(CDialog::kCreateUserDialog);
    ASSERT_TRUE(create);
    EXPECT_FALSE(create->IsClosing());

    // The new profile becomes the active one, and its name takes the place of %s in text 204.
    host.profiles.AddProfile(L"Anna");
    EXPECT_EQ(menu->Greeting(), L"Hello, Anna!");
}

TEST_F(MainMenuTest, PlayLeadsToTheTitleComicOrTheProfilesLevel)
{
    menu->ButtonReleased(CMainMenu::kPlayId); // no profile: nothing
    EXPECT_TRUE(host.levels.empty());
    host.profiles.AddProfile(L"Anna");
    // A new profile has no level yet, so play starts with the title comic; once a level is set,
    // the next press goes there.
    menu->ButtonReleased(CMainMenu::kPlayId);
    host.profiles.GetActiveProfile()->SetCurrentLevel("data/levels/level_1_flat.xml");
    menu->ButtonReleased(CMainMenu::kPlayId);
    EXPECT_EQ(host.levels,
              (std::vector<std::string>{CMainMenu::kTitleComic, "data/levels/level_1_flat.xml"}));
    // The press without a profile clicks as well, although it leads nowhere.
    EXPECT_EQ(host.Count(Vorn::CBaseBoard::kClickSound), 3);
}

// A save whose level is a screen of the menus (damaged or edited by hand) does not make play go
// there: play goes on at the story's first scene, and one line says so.
TEST_F(MainMenuTest, PlayFromASavedMenuScreenGoesOnAtTheStorysFirstSceneWithALine)
{
    // Gives the menu level files to look into, each with just the type that tells a menu screen
    // from a place of the story.
    VornTest::DataFolder data{"main_menu_play"};
    data.Write("data/levels/mainmenu.xml", "<level level_type=\"main_menu\"/>");
    data.Write("data/levels/loadScreen.xml", "<level level_type=\"load_screen\"/>");
    data.Write("data/levels/credits.xml", "<level level_type=\"credits\"/>");
    data.Write("data/levels/level_1_flat.xml", "<level level_type=\"xo\"/>");
    host.profiles.AddProfile(L"Anna");
    const struct
    {
        const char* saved;
        const char* target;
        bool told;
    } cases[] = {
        {"data/levels/mainmenu.xml", CMainMenu::kTitleComic, true},
        {"data\\Levels\\MainMenu.xml", CMainMenu::kTitleComic, true},
        {"data/levels/loadScreen.xml", CMainMenu::kTitleComic, true},
        {"data/levels/credits.xml", CMainMenu::kTitleComic, true},
        {"data/levels/level_1_flat.xml", "data/levels/level_1_flat.xml", false},
    };
    for (const auto& c : cases)
    {
        // The fake gathers levels over the whole test, so each case starts with an empty list.
        host.levels.clear();
        host.profiles.GetActiveProfile()->SetCurrentLevel(c.saved);
        // Made anew for each case and only after the level is set, so it holds just the lines
        // written by this press.
        WarningCapture warnings;
        menu->ButtonReleased(CMainMenu::kPlayId);
        EXPECT_EQ(host.levels, std::vector<std::string>{c.target}) << c.saved;
        // The line has to repeat the saved path as it was spelled, not in a normalised form.
        const std::vector<std::string> line = {
            "the saved level " + std::string(c.saved) +
            " of Anna is a screen of the menus, not a place of the story: play goes on at the "
            "story's first scene, " +
            CMainMenu::kTitleComic};
        EXPECT_EQ(warnings.lines, c.told ? line : std::vector<std::string>()) << c.saved;
    }
}

TEST_F(MainMenuTest, FinishedGameDisablesPlayUntilAnotherProfileIsActive)
{
    host.profiles.AddProfile(L"Bob");
    // The profile added last is active, so the level set below belongs to Anna and Bob stays
    // without one.
    host.profiles.AddProfile(L"Anna");
    host.profiles.GetActiveProfile()->SetCurrentLevel(
        "DATA\\comics\\final_comics\\Final_Comics.xml");
    host.texts[CMainMenu::kSecondLineText] = L"Press Play";
    host.texts[CMainMenu::kStoryOverText] = L"The end";
    host.Step();
    EXPECT_TRUE(menu->Button(CMainMenu::kPlayId)->disabled);
    EXPECT_EQ(menu->SecondLine(), L"The end") << "the menu says why Play is disabled";
    host.profiles.SetActiveUser(L"Bob");
    // The button and the second line follow the change of profile on an update, not at the moment
    // of the switch.
    host.Step();
    EXPECT_FALSE(menu->Button(CMainMenu::kPlayId)->disabled);
    EXPECT_EQ(menu->SecondLine(), L"Press Play");
}

TEST_F(MainMenuTest, AnyKeyPlaysOnlyWithARememberedLevel)
{
    host.profiles.AddProfile(L"Anna");
    // No level is remembered yet, so the key does nothing even with an active profile.
    menu->KeyDown('A');
    EXPECT_TRUE(host.levels.empty());
    Vorn::gAutoStartLevel = "data/levels/level_1_flat.xml";
    menu->KeyDown(27);
    // The remembered level only lets the key count as play. The target still comes from the
    // profile, and Anna has no level, so it is the title comic and not level_1_flat.
    EXPECT_EQ(host.levels, std::vector<std::string>{CMainMenu::kTitleComic});
}

TEST_F(MainMenuTest, ButtonsOpenTheirDialogsAndExitEndsTheGame)
{
    host.profiles.AddProfile(L"Anna");
    menu->ButtonReleased(CMainMenu::kProfilesId);
    EXPECT_TRUE(host.FindGameDialog(CDialog::kUserManagerDialog));
    menu->ButtonReleased(CMainMenu::kSettingsId);
    EXPECT_TRUE(host.FindGameDialog(CDialog::kOptionsDialog));
    // Pressed through the handler although the button is hidden; it must not end the game as exit
    // does.
    menu->ButtonReleased(CMainMenu::kAuthorsId);
    EXPECT_EQ(host.shutdowns, 0);
    menu->ButtonReleased(CMainMenu::kExitId);
    EXPECT_EQ(host.shutdowns, 1);
}

TEST_F(MainMenuTest, GreetingTakesOnlyOneTextPlaceholder)
{
    host.profiles.AddProfile(L"Anna");
    // A name passed to this text would meet %d first, where a number is expected, so the greeting
    // must leave the name out.
    host.texts[204] = L"Hi %d %s";
    EXPECT_EQ(menu->Greeting().find(L"Anna"), std::wstring::npos);
    // A text without a placeholder comes back as it is.
    host.texts[204] = L"Hi";
    EXPECT_EQ(menu->Greeting(), L"Hi");
}

class LoadScreenTest : public ::testing::Test
{
protected:
    VornTest::FakeFrontEndHost host;
};

TEST_F(LoadScreenTest, LogosFadeHoldAndFadeThenTheMenuFollowsLoading)
{
    OnScreen<CLoadScreen> screen(host, "data/levels/loadscreen.xml");
    Vorn::Image* first = screen->CurrentLogo();
    ASSERT_TRUE(first);
    // One logo takes 490 updates: 170 until the fade reaches 0, then 320 until the next logo takes
    // its place.
    EXPECT_EQ(UpdatesUntil(
                  host, [&] { return screen->FadeAlpha() == 0; }, 1000),
              170);
    EXPECT_EQ(UpdatesUntil(
                  host, [&] { return screen->CurrentLogo() != first; }, 1000),
              320);
    // The two logos that are left. After them there is none, and a last fade of 170 updates
    // follows.
    host.Steps(2 * 490);
    EXPECT_TRUE(screen->LogosDone());
    EXPECT_FALSE(screen->CurrentLogo());
    host.Steps(170);
    EXPECT_EQ(screen->FadeAlpha(), 0);
    // The timeline is over, but loading is not, so the menu must wait for it.
    EXPECT_TRUE(host.levels.empty());
    host.Steps(500); // loading finishes long after the logos
    screen->SetLoadingDone();
    host.Step();
    EXPECT_EQ(host.levels, std::vector<std::string>{CLoadScreen::kMainMenuLevel});
    // The board is still on screen after its request and must not repeat it on later updates.
    host.Steps(10);
    EXPECT_EQ(host.levels.size(), 1u);
}

TEST_F(LoadScreenTest, EarlyLoadingStillShowsEveryLogo)
{
    OnScreen<CLoadScreen> screen(host, "data/levels/loadscreen.xml");
    screen->SetLoadingDone();
    EXPECT_EQ(UpdatesUntil(
                  host, [&] { return !host.levels.empty(); }, 5000),
              3 * 490 + 170);
}

TEST_F(LoadScreenTest, MissingLogosAreSkippedAndAllMissingRunsOneEmptyCycle)
{
    host.missing = {"images/logo/logo_1", "images/logo/logo_3"};
    {
        OnScreen<CLoadScreen> screen(host, "data/levels/loadscreen.xml");
        screen->SetLoadingDone();
        EXPECT_EQ(UpdatesUntil(
                      host, [&] { return !host.levels.empty(); }, 5000),
                  490 + 170);
    }
    // The first board left with its scope, so the levels recorded from here on come from the
    // second one alone.
    host.levels.clear();
    host.missing.insert("images/logo/logo_2");
    OnScreen<CLoadScreen> screen(host, "data/levels/loadscreen.xml");
    EXPECT_FALSE(screen->CurrentLogo());
    screen->SetLoadingDone();
    EXPECT_EQ(UpdatesUntil(
                  host, [&] { return !host.levels.empty(); }, 5000),
              490 + 170);
    EXPECT_EQ(host.reported, 0); // logos are looked up without a report
}

TEST_F(LoadScreenTest, InactiveWindowFreezesTheTimelineAndProgressIsCapped)
{
    OnScreen<CLoadScreen> screen(host, "data/levels/loadscreen.xml");
    host.Steps(10);
    // Taken in the middle of the first fade, where the value would change if the timeline went on.
    const float alpha = screen->FadeAlpha();
    host.active = false;
    host.Steps(100);
    EXPECT_EQ(screen->FadeAlpha(), alpha);

    host.loadedImages = 1035;
    // 1035 pictures are half, so the bar is full at 2070; 5000 would give about 2.4 without the
    // cap.
    EXPECT_FLOAT_EQ(screen->Progress(), 0.5f);
    host.loadedImages = 5000;
    EXPECT_FLOAT_EQ(screen->Progress(), 1.0f);
}

class CreditsBoardTest : public ::testing::Test
{
protected:
    // Builds the bytes of a UTF-16 file, byte order mark first and then the low byte of each
    // character: 'A' becomes 41 00. Only the low 16 bits of a character are kept, so the texts
    // must stay within that range.
    static std::string Utf16(const std::wstring& text)
    {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : text)
        {
            bytes += char(c & 0xFF);
            bytes += char((c >> 8) & 0xFF);
        }
        return bytes;
    }
    // Set up before the boards that read the credits from it, and destroyed after the host.
    VornTest::DataFolder data{"credits_board"};
    VornTest::FakeFrontEndHost host;
};

TEST_F(CreditsBoardTest, FileLinesSplitAtEveryLineFeed)
{
    const struct
    {
        const wchar_t* text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"", {L""}},
        {L"a", {L"a"}},
        {L"a\nb\n", {L"a", L"b", L""}},
        {L"\n\nc", {L"", L"", L"c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCreditsBoard::SplitLines(c.text), c.lines) << c.text;

    data.Write("data/credits.txt", Utf16(L"Code\r\nArt\r\n"));
    CCreditsBoard board(host, "data/levels/credits.xml", {});
    // The file ends its lines with carriage return and line feed; neither may be left in the text.
    EXPECT_EQ(board.Lines(), (std::vector<std::wstring>{L"Code", L"Art", L""}));
    // Three lines, the empty last one included, put the end 60 above 250, at 190.
    EXPECT_EQ(board.EndPosition(), 250 - 60);
}

TEST_F(CreditsBoardTest, ScrollEndsBelowTheLastLineThenFadesToTheMenu)
{
    // No line feed at the end, so there are exactly three lines.
    data.Write("data/credits.txt", Utf16(L"one\ntwo\nthree"));
    OnScreen<CCreditsBoard> board(host, "data/levels/credits.xml");
    const int toEnd = UpdatesUntil(
        host, [&] { return board->Ending(); }, 10000);
    // A longer text scrolls for longer, by 100 updates a line: 2890 for these three, with two
    // updates allowed either way.
    EXPECT_NEAR(toEnd, 2590 + 100 * 3, 2);
    // Reaching the end does not hide the text at once: it is still fully opaque, and the menu
    // follows only after 47 more updates.
    EXPECT_EQ(board->VeilAlpha(), 150);
    EXPECT_EQ(board->TextAlpha(), 255);
    EXPECT_EQ(UpdatesUntil(
                  host, [&] { return !host.levels.empty(); }, 100),
              47);
    EXPECT_EQ(host.levels, std::vector<std::string>{CCreditsBoard::kMainMenuLevel});
    // An ending reached by scrolling is silent; the click sound belongs to the button.
    EXPECT_EQ(host.Count(Vorn::CBaseBoard::kClickSound), 0);
}

TEST_F(CreditsBoardTest, OkEndsOnceAndOtherClicksDoNothing)
{
    OnScreen<CCreditsBoard> board(host, "data/levels/credits.xml");
    EXPECT_EQ(board->Lines(), std::vector<std::wstring>{L""}); // no file: one empty line
    host.Steps(30);
    // Well away from the button at (35, 700), so the credits must go on.
    host.Click(600, 300);
    EXPECT_FALSE(board->Ending());
    ASSERT_TRUE(board->OkButton());
    EXPECT_EQ(board->OkButton()->x, 35);
    EXPECT_EQ(board->OkButton()->y, 700);
    host.ClickCentre(*board->OkButton());
    EXPECT_TRUE(board->Ending());
    host.Steps(10);
    // A second press during the ending: it must neither click again nor start the ending over.
    board->ButtonReleased(CCreditsBoard::kOkId);
    EXPECT_EQ(host.Count(Vorn::CBaseBoard::kClickSound), 1);
    EXPECT_EQ(UpdatesUntil(
                  host, [&] { return !host.levels.empty(); }, 100),
              37);
}

} // namespace
