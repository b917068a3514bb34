#include "game/story/ProfileManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Vorn::ProfileManager;

std::string ReadSaveFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The profile file of a store of the given number of players with many flags each.
std::string StoreBytes(int players)
{
    ProfileManager store(nullptr, "");
    for (int p = 0; p < players; ++p)
    {
        store.AddProfile(L"\x418\x433\x440\x43E\x43A" + std::to_wstring(p));
        for (int f = 0; f < 200; ++f)
            store.GetActiveProfile()->SetFlag("flag_" + std::to_string(f), std::to_string(p));
    }
    return store.Serialize();
}

// Starts the save loop with its stdout on a pipe; returns its pid and the pipe's read end.
pid_t StartSaveLoop(const std::string& target, const std::string& first, const std::string& second,
                    int& output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string program = ATOMIC_SAVE_LOOP;
    std::string a = target, b = first, c = second;
    char* arguments[] = {program.data(), a.data(), b.data(), c.data(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    output = pipeEnds[0];
    return child;
}

// Saves are killed at random moments, 200 times: the profile file is always either the old
// one or the new one, whole, and reads back as a store.
TEST(ProfileKillTest, AKillDuringASaveLeavesTheOldFileOrTheNewOne)
{
    // In memory when the system has such a folder: a kill does not depend on the disk, and
    // writes there are quick enough for many kills.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::path(testing::TempDir());
    const fs::path folder = base / ("profile_kill_test_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "save.dat").string();
    const std::string bytes[2] = {StoreBytes(1), StoreBytes(12)};
    for (int i = 0; i < 2; ++i)
        std::ofstream(folder / ("store" + std::to_string(i)), std::ios::binary) << bytes[i];
    std::ofstream(path, std::ios::binary) << bytes[0];

    std::mt19937 random(20261214);
    int seen[2] = {0, 0};
    for (int kill = 0; kill < 200; ++kill)
    {
        int output = -1;
        const pid_t child =
            StartSaveLoop(path, (folder / "store1").string(), (folder / "store0").string(), output);
        ASSERT_GT(child, 0);
        // Let 0 to 2 saves finish, then kill at a random moment of the next ones.
        char byte;
        for (int saves = static_cast<int>(random() % 3); saves > 0; --saves)
            ASSERT_EQ(::read(output, &byte, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 600));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(output);
        const std::string now = ReadSaveFile(path);
        ASSERT_TRUE(now == bytes[0] || now == bytes[1])
            << "kill " << kill << ": " << now.size() << " bytes";
        ++seen[now == bytes[1]];
    }
    // The kills landed at different moments of the loop.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    ProfileManager store(nullptr, path);
    EXPECT_TRUE(store.GetProfileCount() == 1 || store.GetProfileCount() == 12);
    fs::remove_all(folder);
}

} // namespace
