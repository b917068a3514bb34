#include "game/app/ProfileManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Vorn::ProfileManager;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A store of the given number of players with many flags each, so that a save takes a while.
std::unique_ptr<ProfileManager> Store(const std::string& path, int players)
{
    auto store = std::make_unique<ProfileManager>(nullptr, path);
    for (int p = 0; p < players; ++p)
    {
        store->AddProfile(L"player" + std::to_wstring(p));
        for (int f = 0; f < 200; ++f)
            store->GetActiveProfile()->SetFlag("flag_" + std::to_string(f), std::to_string(p));
    }
    return store;
}

// A process that saves the two stores in turn until killed, telling the pipe after each.
[[noreturn]] void SaveForever(ProfileManager& a, ProfileManager& b, int done)
{
    for (;;)
        for (ProfileManager* store : {&b, &a})
        {
            store->Save();
            if (::write(done, "s", 1) != 1)
                _exit(1);
        }
}

TEST(ProfileKillTest, AKillDuringASaveLeavesTheOldFileOrTheNewOne)
{
    // In memory when the system has such a folder: a kill does not depend on the disk, and
    // saves there are quick enough for many kills.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::path(testing::TempDir());
    const fs::path folder = base / ("profile_kill_test_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "save.dat").string();
    auto a = Store(path, 1);
    auto b = Store(path, 6);
    const std::string bytesA = a->Serialize();
    const std::string bytesB = b->Serialize();
    ASSERT_TRUE(a->Save());

    std::mt19937 random(20261214);
    int sawA = 0, sawB = 0;
    for (int kill = 0; kill < 200; ++kill)
    {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(*a, *b, done[1]);
        // Let 0 to 2 saves finish, then kill at a random moment of the next ones.
        char byte;
        for (int saves = static_cast<int>(random() % 3); saves > 0; --saves)
            ASSERT_EQ(::read(done[0], &byte, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ::close(done[0]);
        ::close(done[1]);
        const std::string bytes = ReadFile(path);
        ASSERT_TRUE(bytes == bytesA || bytes == bytesB)
            << "kill " << kill << ": " << bytes.size() << " bytes";
        (bytes == bytesA ? sawA : sawB)++;
    }
    // The kills landed at different moments of the loop.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    a.reset(); // the destructors save once more
    b.reset();
    fs::remove_all(folder);
}

} // namespace
