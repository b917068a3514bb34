/*
 * Tests what the application offers around its main loop: command line, start and single instance,
 * window placement, error reports, settings, volume, clipboard and links. Most tests act on an
 * application and then read what the fake window system recorded, such as boxes, created windows
 * or clipboard text. Where the program would end, an ExitCalled exception carries the status, so
 * tests catch it and check the code. Tests that loop over cases make a fresh application for each
 * where state could carry over, and clear the records they share.
 */
#include "AppFixture.h"

#include "framework/app/CommandLine.h"
#include "framework/core/Paths.h"
#include "framework/diagnostics/CrashReporter.h"
#include "framework/graphics/SaturationTable.h"
#include "platform/system/TextEncoding.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <climits>
#include <filesystem>
#include <fstream>

using namespace Vorn;
using namespace Vorn::Platform;
using VornTest::AppFixture;
using VornTest::ExitCalled;

namespace
{

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Gathers the callback's name and value pairs in the order they arrive, so that a test can compare
// them as one list.
Pairs Tokens(const std::string& text)
{
    Pairs pairs;
    CommandLine::Tokenize(text, [&](const std::string& n, const std::string& v)
                          { pairs.emplace_back(n, v); });
    return pairs;
}

} // namespace

// Quotes go around an argument with a space and around an empty one, which would otherwise vanish
// from the line. The plain "-record" stays bare.
TEST(CommandLineTest, JoinQuotesArgumentsWithSpaces)
{
    const char* argv[] = {"/opt/my games/tavik", "-record", "-demofile=a b.dmo", ""};
    EXPECT_EQ(CommandLine::Join(4, argv),
              "\"/opt/my games/tavik\" -record \"-demofile=a b.dmo\" \"\"");
}

// Joining a list and splitting it again must give the same arguments. The cases mix what can break
// this: quotes, backslashes before quotes and at the end, empty arguments, blanks, a tab, a
// newline and bytes outside ASCII.
TEST(CommandLineTest, JoinedArgumentsSplitBackUnchanged)
{
    const std::vector<std::vector<std::string>> cases = {
        {"/opt/my \"games\"/tavik", "-play"},
        {"tavik", "-demofile=a\" -crash \"b"},
        {"tavik", "-demofile=C:\\dir\\", "-changedir=\\\"x\\"},
        {"tavik", "", "\"", "\\", "a\\\\\"b", "  ", "tab\there", "=", "-a=b=c"},
        {"tavik", "\xD0\x96 \xFF\x01\n"},
    };
    for (const auto& arguments : cases)
    {
        // The pointers borrow from the strings in arguments, which outlive the call to Join.
        std::vector<const char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        const std::string line = CommandLine::Join(static_cast<int>(argv.size()), argv.data());
        std::string rest;
        // Split is given the line without its program name, so the comparison below starts at the
        // second argument. ASSERT_TRUE stops here on failure because rest would then mean nothing.
        ASSERT_TRUE(CommandLine::SplitOffProgramName(line, rest)) << line;
        EXPECT_EQ(CommandLine::Split(rest),
                  std::vector<std::string>(arguments.begin() + 1, arguments.end()))
            << line;
    }
    // An argument with quotes in it stays one option.
    EXPECT_EQ(Tokens("-demofile=\"a\\\" -crash \\\"b\""), (Pairs{{"-demofile", "a\" -crash \"b"}}));
}

// The accepted range is symmetric, from -2147483647 to 2147483647, so -2147483648 is refused
// although an int can hold it. Text without digits counts as 0 and is in range; leading blanks, a
// plus sign and trailing letters are tolerated, so " +12abc" reads as 12.
TEST(CommandLineTest, NumbersOutsideTheRangeAreRefused)
{
    const struct
    {
        const char* value;
        bool inRange;
        int number;
    } cases[] = {
        {"3", true, 3},
        {"-2147483647", true, -2147483647},
        {"2147483647", true, 2147483647},
        {" +12abc", true, 12},
        {"", true, 0},
        {"x", true, 0},
        {"-2147483648", false, 0},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"-99999999999999999999", false, 0},
    };
    for (const auto& c : cases)
    {
        // Starts at a value no case expects, so the cases that give 0 also prove that the function
        // wrote it.
        int number = -1;
        EXPECT_EQ(CommandLine::ReadNumber(c.value, number), c.inRange) << c.value;
        if (c.inRange)
        {
            EXPECT_EQ(number, c.number) << c.value;
        }
    }
}

// A quoted name ends at its closing quote, an unquoted one at the first space. So "/a b/tavik
// -play" without quotes is cut after "/a" and leaves "b/tavik -play", and a quote that is not
// closed takes the whole line as the name.
TEST(CommandLineTest, ProgramNameIsSplitOff)
{
    const struct
    {
        const char* line;
        bool hasRest;
        const char* rest;
    } cases[] = {
        {"", false, ""},
        {"tavik", false, ""},
        {"\"/a b/tavik\"", false, ""},
        {"\"/a b/tavik\" -play", true, "-play"},
        {"\"/a b/tavik -play", false, ""},
        {"tavik -play -record", true, "-play -record"},
        {"/a b/tavik -play", true, "b/tavik -play"},
    };
    for (const auto& c : cases)
    {
        std::string rest;
        EXPECT_EQ(CommandLine::SplitOffProgramName(c.line, rest), c.hasRest) << c.line;
        if (c.hasRest)
        {
            EXPECT_EQ(rest, c.rest) << c.line;
        }
    }
}

// The first equals sign parts name and value, so "-a=b=c" gives "-a" with "b=c". A space ends a
// token unless it is quoted, which makes "-recnum 3" two tokens. Quotes may enclose the value or
// the whole option, and a token with an empty name is dropped.
TEST(CommandLineTest, TokensAreNamesWithValues)
{
    const struct
    {
        const char* text;
        Pairs pairs;
    } cases[] = {
        {"-play", {{"-play", ""}}},
        {"-recnum=3 -play", {{"-recnum", "3"}, {"-play", ""}}},
        {"-recnum 3", {{"-recnum", ""}, {"3", ""}}},
        {"-demofile=\"my demo.dmo\" -play", {{"-demofile", "my demo.dmo"}, {"-play", ""}}},
        {"\"-changedir=C:\\a b\"", {{"-changedir", "C:\\a b"}}},
        {"-a=b=c", {{"-a", "b=c"}}},
        {"  -a   -b  ", {{"-a", ""}, {"-b", ""}}},
        {"=x", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.text), c.pairs) << c.text;
}

// Runs one command line per case and checks the modes and paths it sets. With -record and -play
// together, playing wins and recording is off. A relative demo file gets the per-user folder in
// front, while an absolute one is kept as given.
TEST_F(AppFixture, CommandLineOptionsSetTheModes)
{
    const struct
    {
        const char* line;
        bool recording;
        bool playing;
        bool screenSaver;
        const char* demoFile; // relative to the per-user folder ("" = unchanged)
        const char* startFolder;
    } cases[] = {
        {"tavik", false, false, false, "", ""},
        {"tavik -record", true, false, false, "", ""},
        {"tavik -record -play", false, true, false, "", ""},
        {"tavik -recnum=3", true, false, false, "vornapp1.dmo", ""},
        {"tavik -playnum=0", false, true, false, "vornapp0.dmo", ""},
        {"tavik -demofile=x.dmo", false, false, false, "x.dmo", ""},
        {"tavik -demofile=/abs/x.dmo", false, false, false, "/abs/x.dmo", ""},
        {"tavik -screensaver", false, false, true, "", ""},
        {"tavik \"-changedir=/data dir\"", false, false, false, "", "/data dir"},
    };
    // Numbered demos are looked for in the per-user folder, here an empty one.
    TempFolder userFolder;
    // The folder is a global setting, so it is saved here and put back at the end for the tests
    // that follow.
    const std::string previousFolder = GetAppDataFolder();
    SetAppDataFolder(userFolder.Path().string());
    for (const auto& c : cases)
    {
        VornAppBase fresh(&windows);
        // Emptied first, so that a value found afterwards can come only from the -changedir
        // option.
        fresh.startFolder = "";
        fresh.SetCommandLine(c.line);
        fresh.ParseCommandLine();
        EXPECT_TRUE(fresh.commandLineParsed);
        EXPECT_EQ(fresh.recording, c.recording) << c.line;
        EXPECT_EQ(fresh.playing, c.playing) << c.line;
        EXPECT_EQ(fresh.screenSaver, c.screenSaver) << c.line;
        if (c.demoFile[0] == '/')
        {
            EXPECT_EQ(fresh.demoFileName, c.demoFile) << c.line;
        }
        else if (c.demoFile[0] != '\0')
        {
            EXPECT_EQ(fresh.demoFileName, GetAppDataFolder() + c.demoFile) << c.line;
        }
        EXPECT_EQ(fresh.startFolder, c.startFolder) << c.line;
        // Turned off before the application is destroyed, as a recording one would write a demo.
        fresh.recording = false;
    }
    SetAppDataFolder(previousFolder);
}

// Option names are matched with their case, so "-PLAY" is unknown. In "-recnum 3" the option
// itself is accepted with no value, and the separate "3" is what gets refused.
TEST_F(AppFixture, UnknownOptionsAreRefusedWithStatusTwo)
{
    for (const char* line : {"tavik -bogus", "tavik -PLAY", "tavik -recnum 3"})
    {
        VornAppBase fresh(&windows);
        // The fake window system is shared by the loop's applications, so boxes of the previous
        // case must go before the count below is checked.
        windows.boxes.clear();
        fresh.SetCommandLine(line);
        try
        {
            fresh.ParseCommandLine();
            ADD_FAILURE() << line << " was accepted";
        }
        catch (const ExitCalled& exit)
        {
            EXPECT_EQ(exit.code, 2) << line;
        }
        fresh.recording = false; // the process would have ended: no demo is written
        ASSERT_EQ(windows.boxes.size(), 1u) << line;
        const std::string& box = windows.boxes[0];
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(box.rfind("FATAL ERROR: Invalid command line parameter: ", 0), 0u) << box;
    }
    // Looks at the box of the last case, "tavik -recnum 3", since the list is cleared at the start
    // of each pass.
    EXPECT_EQ(windows.boxes[0], "FATAL ERROR: Invalid command line parameter: 3");
}

// The bytes C3 BC come out of the box as they went in. Other error texts are converted from
// Windows-1251, and doing that here would garble a parameter that is UTF-8 already.
TEST_F(AppFixture, AnInvalidParameterIsShownAsTheSystemGaveIt)
{
    app->SetCommandLine("tavik -b\xC3\xBCgus");
    EXPECT_THROW(app->ParseCommandLine(), ExitCalled);
    EXPECT_EQ(windows.boxes, std::vector<std::string>{
                                 "FATAL ERROR: Invalid command line parameter: -b\xC3\xBCgus"});
}

// One case misses the range by one, the other has too many digits for an int. Both end with status
// 2, and the box names the option together with its value.
TEST_F(AppFixture, NumbersOutOfRangeAreInvalidParameters)
{
    for (const char* option : {"-playnum=-2147483648", "-recnum=99999999999"})
    {
        VornAppBase fresh(&windows);
        windows.boxes.clear();
        fresh.SetCommandLine(std::string("tavik ") + option);
        try
        {
            fresh.ParseCommandLine();
            ADD_FAILURE() << option << " was accepted";
        }
        catch (const ExitCalled& exit)
        {
            EXPECT_EQ(exit.code, 2) << option;
        }
        ASSERT_EQ(windows.boxes.size(), 1u) << option;
        EXPECT_EQ(windows.boxes[0],
                  std::string("FATAL ERROR: Invalid command line parameter: ") + option);
    }
    VornAppBase fresh(&windows);
    // The lowest number that is accepted, one above the refused value in the loop.
    fresh.SetCommandLine("tavik -playnum=-2147483647");
    fresh.ParseCommandLine();
    EXPECT_EQ(fresh.demoFileName, GetAppDataFolder() + "vornapp0.dmo") << "the newest";
}

// With the lock held by another copy, Init tells that copy by product name and ends with status 0,
// because the user gets the running program and nothing has failed.
TEST_F(AppFixture, SecondInstanceNotifiesTheFirstAndExitsWithZero)
{
    windows.instanceOutcome = Platform::SingleInstance::Outcome::HeldByAnother;
    app->productName = "Tavik";
    app->startFolder = "";
    WarningCapture warnings;
    try
    {
        app->Init();
        ADD_FAILURE() << "a second copy started";
    }
    catch (const ExitCalled& exit)
    {
        EXPECT_EQ(exit.code, 0);
    }
    EXPECT_EQ(windows.notified, "Tavik");
    // The lock is the save folder's, whatever the runtime folder.
    EXPECT_EQ(windows.lockedFolder + "/", Platform::Cp1251ToUtf8(GetAppDataFolder()));
    // It says why it ends, in one line.
    EXPECT_EQ(warnings.lines, std::vector<std::string>{"another copy of the program is already "
                                                       "running: it is brought to the front, "
                                                       "and this one ends"});
    // It exits before any window of its own exists.
    for (const auto& params : windows.created)
        EXPECT_TRUE(params.hidden);
}

// The lock said why it cannot be sure: the start ends with status 1, telling no other copy.
TEST_F(AppFixture, AStartUnsureOfItsSaveFolderEndsBeforeAnyWindow)
{
    windows.instanceOutcome = Platform::SingleInstance::Outcome::Unsure;
    app->productName = "Tavik";
    app->startFolder = "";
    WarningCapture warnings;
    try
    {
        app->Init();
        ADD_FAILURE() << "an unsure copy started";
    }
    catch (const ExitCalled& exit)
    {
        EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(windows.notified, "");
    EXPECT_TRUE(warnings.lines.empty());
    // The windows made up to this point may exist as long as they are hidden; the user must not
    // see one flash up.
    for (const auto& params : windows.created)
        EXPECT_TRUE(params.hidden);
}

// The fake reports the lock as held, yet Init completes: the -screensaver option switches the
// single instance rule off for this application.
TEST_F(AppFixture, InScreensaverModeASecondCopyRuns)
{
    windows.instanceOutcome = Platform::SingleInstance::Outcome::HeldByAnother;
    app->startFolder = "";
    app->SetCommandLine("app -screensaver");
    app->Init();
    EXPECT_TRUE(app->initialised);
    EXPECT_FALSE(app->singleInstance);
    EXPECT_EQ(windows.timerPeriod, 10u);
}

// Both cases ask for a window. The one 640 wide gets it, while 1920 is too wide for the fake
// desktop, so the application changes to full screen and notes in forcedFullScreen that this was
// not the user's choice.
TEST_F(AppFixture, InitPlacesATooLargeWindowInFullScreen)
{
    const struct
    {
        int width;
        bool windowed;
        bool forced;
    } cases[] = {{640, true, false}, {1920, false, true}};
    for (const auto& c : cases)
    {
        VornAppBase fresh(&windows);
        fresh.SetScreenDevice(&screen);
        fresh.startFolder = "";
        fresh.noSound = true;
        fresh.windowed = true;
        fresh.width = c.width;
        fresh.Init();
        EXPECT_EQ(fresh.windowed, c.windowed) << c.width;
        EXPECT_EQ(fresh.forcedFullScreen, c.forced) << c.width;
        // The main window is the last one created, after any hidden one.
        EXPECT_EQ(windows.created.back().fullScreen, !c.windowed);
    }
}

// The window is 640 x 480 in a work area of 1000 x 800. Without a preference, x is (1000 - 640) /
// 2 = 180 and y is 38.2 % of the free 320, cut to 122. Other positions are held 4 pixels inside
// the edges, so the largest are 1000 - 640 - 4 = 356 and 800 - 480 - 4 = 316. The extreme settings
// must reach the same limits, so the arithmetic may not overflow on them.
TEST_F(AppFixture, WindowPlacement)
{
    windows.workArea = {0, 0, 1000, 800};
    const struct
    {
        int preferredX, preferredY;
        int x, y;
    } cases[] = {
        {-1, -1, 180, 122}, // centred, 38.2 % of the free height above
        {0, 0, 4, 4},
        {900, 700, 356, 316},
        {100, 50, 100, 50},
        {INT_MAX, INT_MAX, 356, 316}, // settings edited by hand
        {INT_MIN, INT_MIN + 1, 4, 4},
    };
    for (const auto& c : cases)
    {
        app->windowed = true;
        app->preferredX = c.preferredX;
        app->preferredY = c.preferredY;
        app->CreateMainWindow();
        EXPECT_EQ(windows.created.back().x, c.x) << c.preferredX;
        EXPECT_EQ(windows.created.back().y, c.y) << c.preferredX;
    }
}

// The window system refuses to make a window. The application must then show one fatal box, with
// the system's reason in brackets, and end with status 1.
TEST_F(AppFixture, AWindowThatCannotBeMadeIsFatal)
{
    windows.failCreate = true;
    try
    {
        app->CreateMainWindow();
        ADD_FAILURE();
    }
    catch (const ExitCalled& exit)
    {
        EXPECT_EQ(exit.code, 1);
    }
    ASSERT_EQ(windows.boxes.size(), 1u);
    EXPECT_EQ(windows.boxes[0], "FATAL ERROR: Failed to initialize DirectDraw: no window could be "
                                "opened (no desktop here)");
}

// ShowFatalError returns to its caller and leaves its mark in the exit status, which the program
// uses when it ends later. A failure inside Init ends at once instead, and must carry the same
// status.
TEST_F(AppFixture, EveryFatalErrorEndsWithANonZeroStatus)
{
    EXPECT_EQ(app->GetExitStatus(), 0);
    app->ShowFatalError("the program goes on, to end with 1");
    EXPECT_EQ(app->GetExitStatus(), 1);

    VornAppBase fresh(&windows);
    fresh.startFolder = "";
    fresh.SetCommandLine("tavik -play -demofile=/no/such/demo.dmo");
    try
    {
        fresh.Init();
        ADD_FAILURE() << "a demo that cannot be loaded was played";
    }
    catch (const ExitCalled& exit)
    {
        EXPECT_EQ(exit.code, 1);
    }
}

// An ordinary error goes to the warnings in both passes, without a caption, and to a box only when
// boxes can be seen; the exit status stays 0. Warnings and boxes hold UTF-8, so the text is
// converted once on its way out.
TEST_F(AppFixture, ErrorsAreWindows1251TextAndOnlyFatalOnesSayFatal)
{
    // "нету картинки " in Windows-1251, as the image cache reports a missing picture.
    const std::string missing = "\xED\xE5\xF2\xF3 \xEA\xE0\xF0\xF2\xE8\xED\xEA\xE8 images/x";
    const std::string shown =
        "\u043d\u0435\u0442\u0443 \u043a\u0430\u0440\u0442\u0438\u043d\u043a\u0438 images/x";
    WarningCapture warnings;
    for (const bool seen : {false, true})
    {
        windows.showsBoxes = seen;
        windows.boxes.clear();
        warnings.lines.clear();
        app->ShowError(missing);
        EXPECT_EQ(warnings.lines, std::vector<std::string>{shown});
        EXPECT_EQ(windows.boxes,
                  seen ? std::vector<std::string>{"Error: " + shown} : std::vector<std::string>{});
        EXPECT_EQ(app->GetExitStatus(), 0);
    }
    windows.boxes.clear();
    // Boxes are still shown here, as the loop ended with showsBoxes set to true.
    app->ShowFatalError(missing);
    EXPECT_EQ(windows.boxes, std::vector<std::string>{"FATAL ERROR: " + shown});
    EXPECT_EQ(app->GetExitStatus(), 1);
    // Each caption is the string table's own.
    app->SetText("ERROR", L"Problem");
    app->SetText("FATAL_ERROR", L"Fatal problem");
    windows.boxes.clear();
    app->ShowError(missing);
    app->ShowFatalError(missing);
    EXPECT_EQ(windows.boxes,
              (std::vector<std::string>{"Problem: " + shown, "Fatal problem: " + shown}));
}

// Volumes are stored as whole percents, so 0.3 is written as 30. The volume changes between the
// two requests: a second save would leave 90 in the store.
TEST_F(AppFixture, ShutdownSavesOnceAndHidesTheWindow)
{
    app->registryKey = "Tavik";
    app->LoadSettings();
    app->musicVolume = 0.3;
    app->RequestShutdown();
    app->musicVolume = 0.9;
    app->RequestShutdown();
    // Starts at 0, so a value that was not written fails the comparison below.
    uint32_t value = 0;
    registry->ReadDword("SOFTWARE\\Tavik", "MusicVolume", value);
    EXPECT_EQ(value, 30u);
    EXPECT_TRUE(app->leaveLoop);
}

// The fallback "x" is returned for a key the table does not hold, so getting the real text proves
// the entry is there. SetText replaces a built-in entry.
TEST_F(AppFixture, StringTableDefaultsAndReplacement)
{
    EXPECT_EQ(app->LookupText("DIALOG_BUTTON_OK", L"x"), L"OK");
    EXPECT_EQ(app->LookupText("NEW_VERSION_TITLE", L"x"), L"New Version");
    EXPECT_EQ(app->LookupText("FATAL_ERROR", L"FATAL ERROR"), L"FATAL ERROR");
    app->SetText("DIALOG_BUTTON_OK", L"Fine");
    EXPECT_EQ(app->LookupText("DIALOG_BUTTON_OK", L"x"), L"Fine");
}

// In screensaver mode errors and message boxes go to ScrError.txt in the current folder. The first
// one replaces what an earlier run left there and later ones are appended, so exactly two lines
// are expected and "old contents" must be gone.
TEST_F(AppFixture, FatalErrorsInScreensaverModeGoToAFile)
{
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("vorn-scr-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::ofstream("ScrError.txt") << "old contents\n";
    app->screenSaver = true;
    app->ShowFatalError("first");
    app->ShowMessageBox("second", "caption", 0);
    std::ifstream in("ScrError.txt");
    std::string line1, line2, extra;
    std::getline(in, line1);
    std::getline(in, line2);
    EXPECT_FALSE(std::getline(in, extra));
    // The process leaves the folder before it is removed, and later tests find the current folder
    // they expect.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    // More text follows the message on its line, so the check covers the start, including the
    // space.
    EXPECT_EQ(line1.rfind("first ", 0), 0u) << line1;
    EXPECT_EQ(line2.rfind("second ", 0), 0u) << line2;
    EXPECT_TRUE(windows.boxes.empty());
}

// Once shutdown has been requested, a fatal error must not stop the ending program with a box.
TEST_F(AppFixture, FatalErrorDuringShutdownShowsNoBox)
{
    app->RequestShutdown();
    app->ShowFatalError("late");
    EXPECT_TRUE(windows.boxes.empty());
}

// Mutes are counted: after two calls one Unmute is not enough, and the second brings the sound
// back. A volume set while muted is kept for later and does not unmute. An Unmute too many leaves
// the count at 0, so the next Mute still works.
TEST_F(AppFixture, MuteRules)
{
    app->musicVolume = 0.85;
    app->Mute(false);
    app->Mute(false);
    app->Unmute(false);
    EXPECT_TRUE(app->IsMuted());
    app->SetMusicVolume(0.5);
    EXPECT_TRUE(app->IsMuted());
    app->Unmute(false);
    EXPECT_FALSE(app->IsMuted());
    EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.5);
    app->Unmute(false);
    EXPECT_EQ(app->muteCount, 0);
    // An automatic unmute never drives the automatic count below zero.
    app->Mute(false);
    app->Unmute(true);
    EXPECT_EQ(app->autoMuteCount, 0);
}

// Buttons 1000 and 1001 of dialog 7 arrive as 2000 + 7 and 3000 + 7. Button 1002 has no such id
// and is not passed on, which is why three presses give two entries.
TEST_F(AppFixture, DialogButtonsMapToButtonIds)
{
    struct Listening : VornAppBase
    {
        using VornAppBase::VornAppBase;
        void ButtonPressed(int id) override { pressed.push_back(id); }
        void ButtonReleased(int id) override { released.push_back(id); }
        std::vector<int> pressed, released;
    };
    Listening listening(&windows);
    listening.DialogButtonPressed(7, 1000);
    listening.DialogButtonPressed(7, 1001);
    listening.DialogButtonPressed(7, 1002);
    listening.DialogButtonReleased(7, 1001);
    EXPECT_EQ(listening.pressed, (std::vector<int>{2007, 3007}));
    EXPECT_EQ(listening.released, std::vector<int>{3007});
}

// The constructor registers the application in two global places. The destructor must clear both,
// or they would point to a dead object.
TEST_F(AppFixture, ConstructionSetsGlobalsAndTables)
{
    EXPECT_EQ(gAppBase, app.get());
    EXPECT_EQ(CrashReporter::GetApplication(), app.get());
    // Drawing reads the application's saturation table.
    EXPECT_EQ(app->saturationTable.data(), SaturationTable::Get());
    EXPECT_EQ(app->aspectRatio, Ratio(4, 3));
    // The fixture's destructor resets the pointer again, which does nothing once it is null.
    app.reset();
    EXPECT_EQ(gAppBase, nullptr);
    EXPECT_EQ(CrashReporter::GetApplication(), nullptr);
}

// Narrow text is one byte per letter inside the application and UTF-8 on the clipboard, so copying
// and reading back has to convert both ways.
TEST_F(AppFixture, ClipboardIsNarrowTextAndUntouchedDuringPlayback)
{
    app->CopyToClipboard("caf\xE9");
    EXPECT_EQ(windows.clipboard, "caf\xD0\xB9"); // cp1251 0xE9 is U+0439
    EXPECT_EQ(app->GetClipboardText(), "caf\xE9");
    // During playback a copy leaves the clipboard as it was and a read gives empty text, so the
    // replay does not depend on what the user has copied since.
    app->playing = true;
    app->CopyToClipboard("x");
    EXPECT_EQ(windows.clipboard, "caf\xD0\xB9");
    EXPECT_EQ(app->GetClipboardText(), "");
    app->playing = false;
}

TEST_F(AppFixture, WideClipboardTextIsCarriedWholeAsUtf8)
{
    // The escape for the third letter ends before "o", which is not a hexadecimal digit. The
    // Cyrillic letters take two bytes each in UTF-8: U+041C becomes D0 9C.
    const std::wstring word = L"\x041C\x0438\x0440ok";
    app->CopyToClipboardW(word);
    EXPECT_EQ(windows.clipboard, "\xD0\x9C\xD0\xB8\xD1\x80ok");
    EXPECT_EQ(app->GetClipboardTextW(), word);
}

// A successful call leaves the address pending until the browser takes over. Asking for the same
// address meanwhile succeeds again, while a failed attempt with another address clears the pending
// state.
TEST_F(AppFixture, OpenUrlDecisions)
{
    EXPECT_TRUE(app->OpenUrl("http://example.org", false));
    EXPECT_TRUE(app->urlPending);
    EXPECT_TRUE(app->OpenUrl("http://example.org", false)); // same address, still pending
    windows.openUrlResult = false;
    EXPECT_FALSE(app->OpenUrl("http://other.example", false));
    EXPECT_FALSE(app->urlPending);

    // Losing activation while a URL is pending means the browser came up.
    windows.openUrlResult = true;
    // The second argument asks the application to end once the browser is up, so the lost
    // activation below starts the shutdown.
    app->OpenUrl("http://example.org", true);
    Send(Vorn::Platform::Msg::ActivateApp, 0);
    EXPECT_FALSE(app->urlPending);
    EXPECT_TRUE(app->shuttingDown);
}
