/*
 * Replays a recorded demo in a second game and gathers what that game leaves, for a comparison
 * with the recording. In this process a driver runs the demo to its end, problems are noted and
 * the game is finished. For a new process the player program is started through the shell, takes
 * that same path itself, and hands its result back through the home folder: the save and a text
 * file of levels. Problems are appended to the caller's string, so it has to come in empty for an
 * empty string to mean success.
 */
#include "DemoReplay.h"

#include "GameDriver.h"

#include "framework/app/DemoRecorder.h"
#include "game/app/CGameApp.h"
#include "game/story/ProfileManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace VornTest
{

namespace
{

// A save that cannot be opened gives an empty string, not an error.
std::string SaveOf(const std::string& home)
{
    std::ifstream in(std::filesystem::path(home) / "share" / "Tavik" /
                         Vorn::ProfileManager::kFileName,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text as one shell word.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    // A quote inside the text closes the word, adds an escaped quote and opens the word again:
    // it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string LevelsFile(const std::string& home)
{
    return (std::filesystem::path(home) / "levels.txt").string();
}

} // namespace

std::vector<std::string> DemoReplay::RecordArguments(const std::string& demo)
{
    return {"-record", "-demofile=" + demo};
}

GameOutcome DemoReplay::Finish(GameDriver& game)
{
    GameOutcome outcome;
    outcome.levels = game.Probe().LevelHistory();
    game.Quit();
    // Read after Quit, since the save is written there; before it, the bytes could be those of an
    // earlier state.
    outcome.save = SaveOf(game.Home());
    return outcome;
}

GameOutcome DemoReplay::Play(const std::string& dataFolder, const std::string& home,
                             const std::string& demo, std::string& problems)
{
    GameDriver replay(dataFolder, home);
    replay.Start({"-play", "-demofile=" + demo});
    const Vorn::DemoRecorder& recorder = replay.App().GetDemoRecorder();
    // Far more than the recording ran: a replay that no longer follows its demo ends here.
    if (!replay.PlayDemoToItsEnd(recorder.GetDemoLength() + 1000))
        problems += "the replay stopped at update " + std::to_string(replay.App().updateCount) +
                    " of " + std::to_string(recorder.GetDemoLength()) + "; ";
    if (recorder.Divergences() != 0)
        problems += std::to_string(recorder.Divergences()) + " answers diverged; ";
    return Finish(replay);
}

GameOutcome DemoReplay::PlayInNewProcess(const std::string& player, const std::string& dataFolder,
                                         const std::string& home, const std::string& demo,
                                         std::string& problems)
{
    // The log lies beside the home folder, whose parent must exist: the shell opens the log before
    // it runs the player.
    const std::string errors = (std::filesystem::path(home).parent_path() / "player.log").string();
    const int status = std::system((Quoted(player) + " " + Quoted(dataFolder) + " " + Quoted(home) +
                                    " " + Quoted(demo) + " 2>" + Quoted(errors))
                                       .c_str());
    if (status != 0)
    {
        std::ifstream log(errors);
        problems +=
            "the player ended with " + std::to_string(status) + ": " +
            std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    }
    // Filled after a failed run too, from whatever the player left; without a levels file the list
    // stays empty.
    GameOutcome outcome{{}, SaveOf(home)};
    std::ifstream levels(LevelsFile(home));
    for (std::string line; std::getline(levels, line);)
        outcome.levels.push_back(line);
    return outcome;
}

int DemoReplay::PlayerMain(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: " << argv[0] << " <data folder> <home> <demo>\n";
        return 2;
    }
    std::string problems;
    const GameOutcome outcome = Play(argv[1], argv[2], argv[3], problems);
    std::ofstream levels(LevelsFile(argv[2]));
    for (const std::string& level : outcome.levels)
        levels << level << '\n';
    if (!levels)
        problems += "cannot write " + LevelsFile(argv[2]);
    // PlayInNewProcess sends this output to its log and copies it into its own problems when the
    // status is not 0.
    std::cerr << problems;
    return problems.empty() ? 0 : 1;
}

} // namespace VornTest
