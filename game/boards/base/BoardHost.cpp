/*
 * Keeps two unowned host pointers, one installed and one the game's, and hands boards whichever
 * applies.
 */
#include "game/boards/base/BoardHost.h"

#include <cstdio>
#include <cstdlib>

namespace Vorn
{

namespace
{

BoardHost* gInstalledBoardHost = nullptr;
BoardHost* gGameBoardHost = nullptr;

} // namespace

BoardHost& BoardHost::Current()
{
    // The installed host wins; clearing it uncovers the game's, which SetCurrent leaves untouched.
    BoardHost* host = gInstalledBoardHost ? gInstalledBoardHost : gGameBoardHost;
    if (!host)
    {
        std::fputs("A board asked for its host while neither the game nor a test set one\n",
                   stderr);
        std::abort();
    }
    return *host;
}

void BoardHost::SetCurrent(BoardHost* host)
{
    gInstalledBoardHost = host;
}

void BoardHost::SetGameHost(BoardHost* host)
{
    gGameBoardHost = host;
}

} // namespace Vorn
