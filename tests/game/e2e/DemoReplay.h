#pragma once

#include <string>
#include <vector>

namespace VornTest
{

class GameDriver;

// What a finished game leaves behind for a comparison with its replay: the levels it
// switched to and the bytes of its save.dat.
struct GameOutcome
{
    std::vector<std::string> levels;
    std::string save;
};

// A game recorded with "-record" and played back with "-play" by a second game, in a home
// folder of its own and on the same virtual clock.
class DemoReplay
{
public:
    // The arguments that make a game record its run into the demo file.
    static std::vector<std::string> RecordArguments(const std::string& demo);

    // Quits the game (which writes its save.dat and its demo) and keeps what it left.
    static GameOutcome Finish(GameDriver& game);

    // Plays the demo in a fresh game under the home folder, without any input of its own,
    // until the recording's updates have run, then quits it. problems receives what went
    // wrong (a held-back update, diverged answers), nothing when the replay followed the demo.
    static GameOutcome Play(const std::string& dataFolder, const std::string& home,
                            const std::string& demo, std::string& problems);

    // The same in a new process of the demo player, as a player's fresh run of the game
    // plays a demo: nothing the recording game left in this process reaches the replay.
    static GameOutcome PlayInNewProcess(const std::string& player, const std::string& dataFolder,
                                        const std::string& home, const std::string& demo,
                                        std::string& problems);

    // The demo player's program: "<player> <data folder> <home> <demo>" plays the demo as Play
    // does and leaves the levels it switched to in the home folder; 0 when the replay
    // followed the demo, else 1 with the problems on the error output.
    static int PlayerMain(int argc, char** argv);
};

} // namespace VornTest
