#include "platform/window/DisplayLossWatch.h"
#include "platform/window/HandCursors.h"
#include "platform/window/HeadlessMessageBox.h"
#include "platform/window/MessageBoxChild.h"
#include "platform/window/MessageBoxText.h"
#include "platform/window/ShellOpen.h"
#include "platform/window/ShutdownSignals.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform/system/EventWait.h"
#include "tests/platform/system/ScopedVariable.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// After the test headers: the X headers it brings define words they use.
#include <SDL_syswm.h>
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Success

using namespace Vorn::Platform;

// A failed video start leaves SDL's D-Bus connection open until SDL_Quit, which only the
// program's exit calls; the leak checker passes over what the D-Bus library holds.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

TEST(HeadlessMessageBoxTest, WritesCaptionAndTextAndAnswersTheDefaultButton)
{
    std::ostringstream out;
    EXPECT_EQ(HeadlessMessageBox::Show(out, "Invalid command line parameter: -bogus", "FATAL ERROR",
                                       MessageBoxType::IconError),
              MessageBoxResult::Ok);
    EXPECT_EQ(out.str(), "FATAL ERROR: Invalid command line parameter: -bogus\n");

    const struct
    {
        uint32_t type;
        int answer;
    } cases[] = {
        {MessageBoxType::YesNo, MessageBoxResult::Yes},
        {MessageBoxType::YesNo | MessageBoxType::DefaultButton2, MessageBoxResult::No},
        {MessageBoxType::YesNoCancel | MessageBoxType::DefaultButton3, MessageBoxResult::Cancel},
        {MessageBoxType::OkCancel | MessageBoxType::IconQuestion, MessageBoxResult::Ok},
        {MessageBoxType::Ok | MessageBoxType::DefaultButton3, MessageBoxResult::Ok},
        {MessageBoxType::RetryCancel, MessageBoxResult::Retry},
        {MessageBoxType::RetryCancel | MessageBoxType::DefaultButton2, MessageBoxResult::Cancel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeadlessMessageBox::DefaultAnswer(c.type), c.answer) << c.type;
}

// A box is as wide as its longest line: every line fits, nothing is lost, paragraphs stay.
TEST(MessageBoxTextTest, LinesAreBrokenAtSpacesAndLongPathsAfterASlash)
{
    const struct
    {
        const char* what;
        std::string text, wrapped;
    } cases[] = {
        {"short", "Not saved.", "Not saved."},
        {"at spaces", "one two three four five six", "one two three\nfour five six"},
        {"paragraphs kept", "one two three four\n\nfive", "one two three\nfour\n\nfive"},
        {"a path after a slash", "in /home/player/.local/share/Tavik/save.dat now",
         "in\n/home/player/\n.local/share/\nTavik/\nsave.dat now"},
        {"a word without a slash", "abcdefghijklmnopqrstu", "abcdefghijklm\nnopqrstu"},
        {"characters, not bytes",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 "
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 "
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageBoxText::Wrap(c.text, 13), c.wrapped) << c.what;
    // A save failure's box on any screen: no line past the bound.
    const std::string failure =
        "Progress cannot be saved: changes made now are lost when the program ends. Make it and "
        "its folder writable, or free room on its disk, and the next change is saved.\n\n" +
        std::string("/home/") + std::string(80, 'p') +
        "/.local/share/Tavik/save.dat cannot be "
        "written (its folder is marked read-only).";
    std::istringstream lines(MessageBoxText::Wrap(failure));
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), MessageBoxText::kColumns) << line;
}

TEST(ShellOpenTest, OnlyWebAddressesAreOpened)
{
    const struct
    {
        const char* url;
        bool accepted;
    } cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a?b=c", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"--help", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellOpen::IsWebAddress(c.url), c.accepted) << c.url;
    EXPECT_FALSE(ShellOpen::OpenUrl("file:///etc/passwd"));
}

namespace
{

bool Holds(SingleInstance& instance)
{
    return instance.Acquire() == SingleInstance::Outcome::Held;
}

bool Holds(SingleInstance&& instance)
{
    return Holds(instance);
}

} // namespace

TEST(SingleInstanceTest, SecondCopyIsRefusedAndNotifiesTheFirst)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("vorn-single-" + std::to_string(getpid()));
    {
        SingleInstance first("Product", dir.string());
        ASSERT_TRUE(Holds(first));
        EXPECT_FALSE(first.Poll());

        SingleInstance second("Product", dir.string());
        EXPECT_FALSE(Holds(second));
        EXPECT_TRUE(second.Notify());
        EXPECT_TRUE(first.Poll());
        EXPECT_FALSE(first.Poll());

        // The lock is the folder's, whatever the product.
        SingleInstance other("Other", dir.string());
        EXPECT_FALSE(Holds(other));
    }
    // Once the first is gone the lock is free again and nobody listens.
    SingleInstance later("Product", dir.string());
    EXPECT_FALSE(later.Notify());
    EXPECT_TRUE(Holds(later));
    std::filesystem::remove_all(dir);
}

TEST(SingleInstanceTest, FallsBackToFoldersOfTheUsersOwn)
{
    TempFolder root;
    const auto blocked = root.MakeFile("blocked"); // a file: nothing can be made below it
    const std::string below = (blocked / "folder").string();
    const std::string uid = std::to_string(getuid());
    ScopedVariable temporary("TMPDIR", root.Path().c_str());
    ScopedVariable home("HOME", below.c_str());

    const struct
    {
        const char* what;
        std::string runtime, data;
        std::string expected; // where the lock is found
    } cases[] = {
        {"the save folder", (root.Path() / "run").string(), (root.Path() / "data").string(),
         (root.Path() / "data" / "Product").string()},
        {"save folder unusable", (root.Path() / "run").string(), below,
         (root.Path() / "run").string()},
        {"no folder of the user's but a private one", below, below,
         (root.Path() / ("Product-" + uid)).string()},
    };
    for (const auto& c : cases)
    {
        ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime.c_str());
        ScopedVariable data("XDG_DATA_HOME", c.data.c_str());
        SingleInstance first("Product");
        ASSERT_TRUE(Holds(first)) << c.what;
        EXPECT_EQ(first.Folder(), c.expected) << c.what;
        SingleInstance second("Product");
        EXPECT_FALSE(Holds(second)) << c.what;
        EXPECT_TRUE(second.Notify()) << c.what;
        EXPECT_TRUE(first.Poll()) << c.what;
    }
    struct stat status
    {
    };
    ASSERT_EQ(lstat((root.Path() / ("Product-" + uid)).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// Copies started with other runtime folders (another session, su, ssh, cron) or none meet at
// the save folder's lock; the first is still told through the socket in its runtime folder.
TEST(SingleInstanceTest, CopiesOnOneSaveFolderMeetWhateverTheirRuntimeFolders)
{
    TempFolder root;
    const std::string save = (root.Path() / "save").string();
    const std::string firstRuntime = (root.Path() / "run-first").string();
    std::filesystem::create_directory(firstRuntime);
    const std::string otherRuntime = (root.Path() / "run-other").string();
    std::filesystem::create_directory(otherRuntime);
    const struct
    {
        const char* what;
        const char* runtime; // of the second copy; null: none
    } cases[] = {
        {"the same runtime folder", firstRuntime.c_str()},
        {"another runtime folder", otherRuntime.c_str()},
        {"no runtime folder", nullptr},
    };
    for (const auto& c : cases)
    {
        std::optional<ScopedVariable> runtime;
        runtime.emplace("XDG_RUNTIME_DIR", firstRuntime.c_str());
        SingleInstance first("Product", save);
        ASSERT_TRUE(Holds(first)) << c.what;
        EXPECT_EQ(first.Folder(), save) << c.what;
        runtime.reset();
        runtime.emplace("XDG_RUNTIME_DIR", c.runtime);
        SingleInstance second("Product", save);
        EXPECT_FALSE(Holds(second)) << c.what;
        EXPECT_TRUE(second.Notify()) << c.what;
        EXPECT_TRUE(first.Poll()) << c.what;
        // A copy on another save folder is another player's: it runs.
        SingleInstance elsewhere("Product", (root.Path() / "elsewhere").string());
        EXPECT_TRUE(Holds(elsewhere)) << c.what;
        EXPECT_TRUE(second.Notify()) << c.what;
        EXPECT_TRUE(first.Poll()) << c.what << ": the other copy's socket took the first's";
    }
    // The sockets went with their copies; the runtime folder holds nothing more.
    EXPECT_TRUE(std::filesystem::is_empty(firstRuntime));
}

TEST(SingleInstanceTest, APlantedLinkInTheSharedFolderIsNotFollowed)
{
    TempFolder root;
    const auto blocked = root.MakeFile("blocked");
    const std::string below = (blocked / "folder").string();
    const auto elsewhere = root.Path() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_directory_symlink(
        elsewhere, root.Path() / ("Product-" + std::to_string(getuid())));
    ScopedVariable temporary("TMPDIR", root.Path().c_str());
    ScopedVariable runtime("XDG_RUNTIME_DIR", below.c_str());
    ScopedVariable data("XDG_DATA_HOME", below.c_str());

    WarningCapture warnings;
    SingleInstance instance("Product");
    EXPECT_TRUE(Holds(instance)) << "the program still runs";
    EXPECT_EQ(instance.Folder(), "");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("not a folder of its own"), std::string::npos)
        << warnings.lines[0];
}

namespace
{

// Runs what in a forked child; its exit status (-1 when it did not exit).
template <class What> int StatusInChild(What what)
{
    const pid_t child = fork();
    if (child == 0)
        std::_Exit(what());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child that waits until it is killed, with copies of every descriptor of its parent.
pid_t WaitingChild()
{
    const pid_t child = fork();
    if (child == 0)
        for (;;)
            pause();
    return child;
}

// A waiting child (WaitingChild) once it waits: what a child does as it starts is done.
pid_t SleepingChild()
{
    const pid_t child = WaitingChild();
    const std::string stat = "/proc/" + std::to_string(child) + "/stat";
    VornTest::WaitFor(
        [&]
        {
            std::ifstream in(stat);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            const size_t end = text.rfind(')');
            return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'S';
        });
    return child;
}

// Waits for the child to end: -1 when it does not, else the signal that ended it (0 for none).
int EndingSignal(pid_t child)
{
    int status = 0;
    bool ended = false;
    if (!VornTest::WaitFor(
            [&] { return ended || (ended = waitpid(child, &status, WNOHANG) == child); }))
        return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

} // namespace

TEST(SingleInstanceTest, TheLockIsTheProcesssAndNoForkedChildHoldsIt)
{
    TempFolder dir;
    const std::string folder = dir.Path().string();
    // Another start of the program: a process of its own.
    const auto anotherStartRuns = [&]
    { return StatusInChild([&] { return Holds(SingleInstance("Product", folder)) ? 1 : 0; }); };
    pid_t child = 0;
    {
        SingleInstance first("Product", folder);
        ASSERT_TRUE(Holds(first));
        EXPECT_EQ(anotherStartRuns(), 0);
        {
            SingleInstance second("Product", folder);
            EXPECT_FALSE(Holds(second));
        }
        EXPECT_EQ(anotherStartRuns(), 0) << "a refused second holder let the process's lock go";
        child = SleepingChild(); // as a message box's child
    }
    EXPECT_EQ(anotherStartRuns(), 1) << "the child of a copy that ended holds the lock";
    kill(child, SIGKILL);
    EXPECT_EQ(EndingSignal(child), SIGKILL);
}

// The signals that end a session (SIGTERM, Ctrl+C's SIGINT, a closed terminal's SIGHUP, Ctrl+\'s
// SIGQUIT) are only noted: the program then saves and ends by itself. Each in a process of its
// own.
// Whatever stands at the lock file's name, before the first copy starts or while it runs, a
// second start (a process of its own) never holds the save folder, and tells the first.
TEST(SingleInstanceTest, TheSaveFolderStaysLockedWhateverStandsAtTheLockFilesName)
{
    namespace fs = std::filesystem;
    using Change = void (*)(const fs::path& save, const fs::path& lock);
    const auto none = [](const fs::path&, const fs::path&) {};
    const struct
    {
        const char* what;
        Change before, during;
    } cases[] = {
        {"a folder", [](const fs::path&, const fs::path& lock) { fs::create_directory(lock); },
         none},
        {"a link",
         [](const fs::path& save, const fs::path& lock)
         { fs::create_symlink(save / "elsewhere", lock); },
         none},
        {"deleted", none, [](const fs::path&, const fs::path& lock) { fs::remove(lock); }},
        {"moved", none,
         [](const fs::path& save, const fs::path& lock) { fs::rename(lock, save / "moved"); }},
        {"replaced", none,
         [](const fs::path&, const fs::path& lock)
         {
             fs::remove(lock);
             std::ofstream(lock) << "x";
         }},
        {"a read-only save folder",
         [](const fs::path& save, const fs::path&)
         { fs::permissions(save, fs::perms::owner_read | fs::perms::owner_exec); },
         none},
    };
    for (const auto& c : cases)
    {
        TempFolder root;
        const fs::path save = root.Path() / "save";
        fs::create_directory(save);
        fs::create_directory(root.Path() / "run");
        const fs::path lock = SingleInstance::LockFile(save.string(), "Product");
        ScopedVariable runtime("XDG_RUNTIME_DIR", (root.Path() / "run").c_str());
        c.before(save, lock);
        SingleInstance first("Product", save.string());
        ASSERT_TRUE(Holds(first)) << c.what;
        c.during(save, lock);
        const int second = StatusInChild(
            [&]
            {
                SingleInstance copy("Product", save.string());
                const bool held = Holds(copy);
                return held ? 1 : copy.Notify() ? 0 : 2;
            });
        EXPECT_EQ(second, 0) << c.what << ": 1 the second copy runs, 2 it could not tell the first";
        EXPECT_TRUE(first.Poll()) << c.what;
        fs::permissions(save, fs::perms::owner_all);
    }
}

// The save folder's path stays locked while its copy runs, also when the folder itself is moved
// away; the path's lock file goes with its holder, and one left by a killed copy stops no start.
TEST(SingleInstanceTest, TheSaveFoldersPathStaysLockedWhileItsCopyRuns)
{
    namespace fs = std::filesystem;
    TempFolder root;
    const fs::path save = root.Path() / "save";
    const fs::path run = root.Path() / "run";
    fs::create_directory(run);
    ScopedVariable runtime("XDG_RUNTIME_DIR", run.c_str());
    const auto anotherStartRuns = [&]
    { return StatusInChild([&] { return Holds(SingleInstance("Product", save.string())); }); };
    {
        SingleInstance first("Product", save.string());
        ASSERT_TRUE(Holds(first));
        fs::rename(save, root.Path() / "moved");
        EXPECT_EQ(anotherStartRuns(), 0) << "a second copy runs on the moved folder's path";
    }
    EXPECT_TRUE(fs::is_empty(run));
    EXPECT_EQ(anotherStartRuns(), 1);

    // Killed while it holds the path: its destructor never runs.
    EXPECT_EQ(StatusInChild(
                  [&]
                  {
                      static SingleInstance killed("Product", save.string());
                      return Holds(killed) ? 1 : 0;
                  }),
              1);
    const auto lockFiles = [&]
    {
        return std::count_if(fs::directory_iterator(run), fs::directory_iterator(),
                             [](const fs::directory_entry& entry)
                             { return entry.path().extension() == ".lock"; });
    };
    ASSERT_EQ(lockFiles(), 1);
    EXPECT_EQ(anotherStartRuns(), 1) << "a lock file left by a killed copy stops a start";
}

// A save folder that is there but cannot be locked: the start says why in one line and does not
// hold it (the program ends without writing there). The superuser opens any folder, so as root
// the start runs in a child as another user, who owns the folder.
TEST(SingleInstanceTest, AStartUnsureOfItsSaveFolderSaysWhy)
{
    constexpr uid_t kOtherUser = 65534;
    TempFolder root;
    const std::filesystem::path save = root.Path() / "save";
    std::filesystem::create_directory(save);
    std::filesystem::permissions(save, std::filesystem::perms::owner_write |
                                           std::filesystem::perms::owner_exec);
    const int outcome = StatusInChild(
        [&]
        {
            if (geteuid() == 0 &&
                (chown(root.Path().c_str(), kOtherUser, kOtherUser) != 0 ||
                 chown(save.c_str(), kOtherUser, kOtherUser) != 0 || setgroups(0, nullptr) != 0 ||
                 setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0))
                return 3;
            WarningCapture warnings;
            SingleInstance instance("Product", save.string());
            if (instance.Acquire() != SingleInstance::Outcome::Unsure)
                return 1;
            const std::string expected =
                "cannot be sure that no other copy of the program plays on " + save.string() + " (";
            for (const std::string& line : warnings.lines)
                std::fprintf(stderr, "warning: %s\n", line.c_str());
            return warnings.lines.size() == 1 && warnings.lines[0].rfind(expected, 0) == 0 ? 0 : 2;
        });
    std::filesystem::permissions(save, std::filesystem::perms::owner_all);
    EXPECT_EQ(outcome, 0) << "1 the start held the folder, 2 it did not say why in one line, 3 it "
                             "could not run as another user";
}

TEST(ShutdownSignalsTest, EverySignalThatEndsASessionIsOnlyNoted)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        EXPECT_EXIT(
            {
                ShutdownSignals::Install();
                raise(signal);
                std::_Exit(ShutdownSignals::Pending() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << strsignal(signal);
}

// Each case in a process of its own: what is tested is how the program ends.
TEST(MessageBoxChildTest, ABoxsChildGoesWithTheProgram)
{
    // It takes SIGTERM as its default, although the program only notes it.
    EXPECT_EXIT(
        {
            ShutdownSignals::Install();
            MessageBoxChild::Begin();
            const pid_t child = WaitingChild();
            MessageBoxChild::End();
            kill(child, SIGTERM);
            std::_Exit(EndingSignal(child) == SIGTERM ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // A SIGTERM to the program ends it, so the box closes and the program can end.
    EXPECT_EXIT(
        {
            ShutdownSignals::Install();
            MessageBoxChild::Begin();
            const pid_t child = WaitingChild();
            raise(SIGTERM);
            const bool ended = EndingSignal(child) >= 0;
            MessageBoxChild::End();
            std::_Exit(ended && ShutdownSignals::Pending() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The program killed: the child ends too (killed, or at its start when the program was
    // gone already). It becomes this process's child then.
    EXPECT_EXIT(
        {
            prctl(PR_SET_CHILD_SUBREAPER, 1);
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0)
                std::_Exit(2);
            const pid_t program = fork();
            if (program == 0)
            {
                MessageBoxChild::Begin();
                const pid_t child = WaitingChild();
                if (write(pipeEnds[1], &child, sizeof(child)) != sizeof(child))
                    std::_Exit(2);
                for (;;)
                    pause();
            }
            pid_t child = 0;
            if (read(pipeEnds[0], &child, sizeof(child)) != sizeof(child))
                std::_Exit(2);
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
            std::_Exit(EndingSignal(child) >= 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SdlWindowSystemTest, NoWindowWithoutADesktopThatCanBeReached)
{
    const struct
    {
        const char* display;
        const char* wayland;
        const char* why;
    } cases[] = {
        {nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {":9999", nullptr, "the X display \":9999\" could not be reached"},
        {":9999", "no-such-wayland-display",
         "neither the X display \":9999\" nor the Wayland display \"no-such-wayland-display\" "
         "could be reached"},
    };
    for (const auto& c : cases)
    {
        // Not asked for a driver: SDL's invisible stand-ins are not taken instead.
        ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
        ScopedVariable display("DISPLAY", c.display);
        ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        ScopedVariable runtime("XDG_RUNTIME_DIR", "/nonexistent");
        auto windows = MakeSdlWindowSystem();
        WindowParams params;
        params.width = 64;
        params.height = 48;
        EXPECT_EQ(windows->CreateWindow(params), 0u) << c.why;
        EXPECT_EQ(windows->WindowError(), c.why);
    }
}

namespace
{

// What two windows are told once their display is gone.
std::vector<WindowMessage> MessagesAfterDisplayLoss()
{
    auto windows = MakeSdlWindowSystem();
    WindowParams params;
    params.width = 64;
    params.height = 48;
    const WindowHandle first = windows->CreateWindow(params);
    const WindowHandle second = windows->CreateWindow(params);
    if (first == 0 || second == 0)
        return {};
    WindowMessage message;
    while (windows->PeekMessage(message)) // what the new windows get first
        ;
    DisplayLossWatch::MarkLost();
    std::vector<WindowMessage> messages;
    while (windows->PeekMessage(message) && messages.size() < 10)
        if (message.message != Msg::Timer)
            messages.push_back(message);
    return messages;
}

// Some tests need an X server (xvfb-run -s "-screen 0 1280x1024x24"); the dummy driver has
// none.
bool OnAnXServer()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") != nullptr && (driver == nullptr || !std::strcmp(driver, "x11"));
}

} // namespace

TEST(SdlWindowSystemTest, ALostDisplayClosesEveryWindowAsItsCloseBox)
{
    // The loss lasts as long as the process: a child process of its own has it.
    EXPECT_EXIT(
        {
            const auto messages = MessagesAfterDisplayLoss();
            const bool closed = messages.size() == 2 && messages[0].message == Msg::Close &&
                                messages[1].message == Msg::Close &&
                                messages[0].window != messages[1].window;
            std::_Exit(closed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SdlWindowSystemTest, TheWatchFollowsTheConnectionOfAVideoSystemStartedAgain)
{
    if (!OnAnXServer())
        GTEST_SKIP() << "no X display";
    WindowParams params;
    params.width = 64;
    params.height = 48;
    for (int start = 0; start < 2; ++start)
    {
        // The second start opens a new connection; asking the first one, closed with its
        // video system, would crash.
        auto windows = MakeSdlWindowSystem();
        ASSERT_NE(windows->CreateWindow(params), 0u) << windows->WindowError();
        EXPECT_FALSE(DisplayLossWatch::Check());
    }
    EXPECT_FALSE(DisplayLossWatch::Check());
}

namespace
{

// The X library SDL loaded, and the window's display and X window in info; a child process
// without them ends (status 2).
void* X11Of(WindowHandle handle, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (handle == 0 || x11 == nullptr || !SDL_GetWindowWMInfo(SDL_GetWindowFromID(handle), &info))
        std::_Exit(2);
    return x11;
}

// As xkill does: the server drops the connection of the window's client.
void KillConnectionOf(WindowHandle handle)
{
    SDL_SysWMinfo info;
    void* x11 = X11Of(handle, info);
    using KillClient = int (*)(void*, unsigned long);
    reinterpret_cast<KillClient>(dlsym(x11, "XKillClient"))(info.info.x11.display,
                                                            info.info.x11.window);
}

WindowHandle SmallWindow(WindowSystem& windows)
{
    WindowParams params;
    params.width = 64;
    params.height = 48;
    return windows.CreateWindow(params);
}

// The window's SDL window when it has a renderer (which scales the mouse to its picture).
SDL_Window* RenderedWindow(WindowHandle handle)
{
    SDL_Window* native = handle == 0 ? nullptr : SDL_GetWindowFromID(handle);
    return native && SDL_GetRenderer(native) ? native : nullptr;
}

} // namespace

TEST(SdlWindowSystemTest, ALostConnectionNeverLeavesTheProgramWaitingToShowOrHideAWindow)
{
    // SDL's show and hide wait in a loop for the server's answer, which a dead connection
    // never gives. Lost before: the window system asks nothing of it.
    if (!OnAnXServer())
        GTEST_SKIP() << "no X display";
    EXPECT_EXIT(
        {
            auto windows = MakeSdlWindowSystem();
            const WindowHandle handle = SmallWindow(*windows);
            windows->ShowWindow(handle, true);
            KillConnectionOf(handle);
            windows->ShowWindow(handle, false);
            windows->ShowWindow(handle, true);
            std::_Exit(DisplayLossWatch::Lost() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Lost during the wait: the process ends there, saying why.
    EXPECT_EXIT(
        {
            auto windows = MakeSdlWindowSystem();
            const WindowHandle handle = SmallWindow(*windows);
            DisplayLossWatch::SetWaiting(true);
            KillConnectionOf(handle);
            DisplayLossWatch::Check();
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "The display went away while the game's window was shown");
}

namespace
{

// As xdotool's windowclose does: another client destroys the window.
void DestroyFromOutside(WindowHandle handle)
{
    SDL_SysWMinfo info;
    void* x11 = X11Of(handle, info);
    using Open = void* (*)(const char*);
    using OnWindow = int (*)(void*, unsigned long);
    using Sync = int (*)(void*, int);
    using Close = int (*)(void*);
    void* other = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"))(nullptr);
    if (other == nullptr)
        std::_Exit(2);
    reinterpret_cast<OnWindow>(dlsym(x11, "XDestroyWindow"))(other, info.info.x11.window);
    reinterpret_cast<Sync>(dlsym(x11, "XSync"))(other, 0);
    reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay"))(other);
}

} // namespace

TEST(SdlWindowSystemTest, AWindowDestroyedByAnotherClientIsClosedAsByItsCloseBox)
{
    if (!OnAnXServer())
        GTEST_SKIP() << "no X display";
    // The X library's own handler would end the process at the program's next request on the
    // window ("BadWindow").
    EXPECT_EXIT(
        {
            auto windows = MakeSdlWindowSystem();
            const WindowHandle handle = SmallWindow(*windows);
            DestroyFromOutside(handle);
            SDL_SetWindowTitle(SDL_GetWindowFromID(handle), "asked of a window gone");
            DisplayLossWatch::Check();
            WindowMessage message;
            bool closed = false;
            while (!closed && windows->PeekMessage(message))
                closed = message.message == Msg::Close && message.window == handle;
            std::_Exit(closed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace
{

// A small window with a renderer, raised, on an X server: the dummy driver gives no window
// the mouse.
class SdlMouseWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!OnAnXServer())
            GTEST_SKIP() << "no X display";
        windows = MakeSdlWindowSystem();
        handle = SmallWindow(*windows);
        native = RenderedWindow(handle);
        if (native == nullptr)
            GTEST_SKIP() << "no window with a renderer: " << windows->WindowError();
        SDL_RaiseWindow(native);
    }

    std::unique_ptr<WindowSystem> windows;
    WindowHandle handle = 0;
    SDL_Window* native = nullptr;
};

} // namespace

TEST_F(SdlMouseWindow, TheCursorPositionIsScaledAsTheMouseMessagesAreBothWays)
{
    // A 64 x 48 picture shown in a window twice its size (as in full screen): the position
    // is the picture's, so its bottom and right parts count as inside.
    SDL_SetWindowSize(native, 128, 96);
    int x = -1, y = -1;
    // The server moves the pointer and tells the window that it came in.
    for (int tries = 0; tries < 3000 && !windows->GetCursorPos(handle, x, y); ++tries)
    {
        SDL_WarpMouseInWindow(native, 120, 90);
        WindowMessage message;
        while (windows->PeekMessage(message))
            ;
        SDL_Delay(10);
    }
    if (!windows->GetCursorPos(handle, x, y))
        GTEST_SKIP() << "the pointer never came into the window (another one lies above it)";
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 45);

    // Moved to a place of the picture, the pointer is found there.
    windows->SetCursorPos(handle, 10, 41);
    for (int tries = 0; tries < 3000 && windows->GetCursorPos(handle, x, y) && x != 10; ++tries)
    {
        WindowMessage message;
        while (windows->PeekMessage(message))
            ;
        SDL_Delay(10);
    }
    EXPECT_TRUE(windows->GetCursorPos(handle, x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 41);
}

namespace
{

// The window's size on the X server, which SDL's own idea of it may differ from.
bool ServerSizeOf(WindowHandle handle, unsigned& width, unsigned& height)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr || !SDL_GetWindowWMInfo(SDL_GetWindowFromID(handle), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    using GetGeometry = int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*,
                                unsigned*, unsigned*, unsigned*);
    auto getGeometry = reinterpret_cast<GetGeometry>(dlsym(x11, "XGetGeometry"));
    unsigned long root = 0;
    int x = 0, y = 0;
    unsigned border = 0, depth = 0;
    return getGeometry && getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y,
                                      &width, &height, &border, &depth) != 0;
}

// Takes the window system's messages until done says so of one of them or, between them, of
// none (nullptr); false after two minutes.
template <class Done> bool Pump(WindowSystem& windows, Done done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    WindowMessage message;
    while (std::chrono::steady_clock::now() < end)
    {
        while (windows.PeekMessage(message))
            if (done(&message))
                return true;
        if (done(nullptr))
            return true;
        SDL_Delay(10);
    }
    return false;
}

// A condition for Pump: a mouse move to (x, y).
auto MouseMoveTo(int x, int y)
{
    return [x, y](const WindowMessage* message)
    {
        return message && message->message == Msg::MouseMove &&
               SignedLowWord(message->lParam) == x && SignedHighWord(message->lParam) == y;
    };
}

} // namespace

TEST(SdlWindowSystemTest, FullScreenCoversTheDesktopEvenWithoutAWindowManager)
{
    // Nobody but the program sizes a window on a bare X server, while SDL lays the picture
    // out for the desktop: a window of the picture's size showed its top-left part only.
    if (!OnAnXServer())
        GTEST_SKIP() << "no X display";
    auto windows = MakeSdlWindowSystem();
    WindowParams params;
    params.width = 64;
    params.height = 48;
    params.fullScreen = true;
    const WindowHandle handle = windows->CreateWindow(params);
    ASSERT_NE(handle, 0u) << windows->WindowError();
    SDL_Rect desktop;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
    unsigned width = 0, height = 0;
    ASSERT_TRUE(ServerSizeOf(handle, width, height));
    EXPECT_EQ(width, unsigned(desktop.w));
    EXPECT_EQ(height, unsigned(desktop.h));

    // The desktop's middle is the picture's.
    SDL_WarpMouseGlobal(desktop.x + desktop.w / 2, desktop.y + desktop.h / 2);
    int x = -1, y = -1;
    ASSERT_TRUE(
        Pump(*windows, [&](const WindowMessage*) { return windows->GetCursorPos(handle, x, y); }))
        << "the pointer never came into the window";
    EXPECT_NEAR(x, 32, 1);
    EXPECT_NEAR(y, 24, 1);
}

TEST_F(SdlMouseWindow, AWindowResizedUnderAStillPointerSaysWhereThePointerNowLies)
{
    // The window manager makes a new window full screen, or moves it, after the pointer came
    // in: the picture's place under the pointer changes, and no mouse event of SDL says so.
    SDL_WarpMouseInWindow(native, 40, 30);
    if (!Pump(*windows, MouseMoveTo(40, 30)))
        GTEST_SKIP() << "the pointer never came into the window (another one lies above it)";

    SDL_SetWindowSize(native, 128, 96);
    EXPECT_TRUE(Pump(*windows, MouseMoveTo(20, 15)));
    int x = -1, y = -1;
    EXPECT_TRUE(windows->GetCursorPos(handle, x, y));
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 15);
}

TEST(HandCursorsTest, BitPlanesAndHotSpots)
{
    for (const auto& shape : {HandCursors::PointingHand(), HandCursors::OpenHand()})
    {
        uint8_t data[128], mask[128];
        HandCursors::ToBitPlanes(shape, data, mask);
        const auto bit = [](const uint8_t* plane, int x, int y)
        { return (plane[y * 4 + x / 8] >> (7 - x % 8)) & 1; };
        // Every data bit lies inside the mask (no inverted pixels), and the hot spot is
        // drawn.
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ(data[i] & ~mask[i], 0) << i;
        EXPECT_EQ(bit(mask, shape.hotX, shape.hotY), 1);
        EXPECT_EQ(bit(mask, 0, 0), 0);
        for (int y = 0; y < HandCursors::Size; ++y)
            EXPECT_LE(std::strlen(shape.rows[y] ? shape.rows[y] : ""), 32u) << y;
    }
    uint8_t data[128], mask[128];
    HandCursors::ToBitPlanes(HandCursors::PointingHand(), data, mask);
    EXPECT_EQ(data[4 * 4 + 1], 0x30); // "XX" at columns 10 and 11 of row 4
    EXPECT_EQ(mask[5 * 4 + 1], 0x78); // "X..X" at columns 9 to 12 of row 5
}
