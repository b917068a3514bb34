#include "game/boards/base/BoardHost.h"

#include <cstdio>
#include <cstdlib>

namespace Vorn
{

namespace
{

BoardHost* gInstalledHost = nullptr;
BoardHost* gGameHost = nullptr;

} // namespace

BoardHost& BoardHost::Current()
{
    BoardHost* host = gInstalledHost ? gInstalledHost : gGameHost;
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
    gInstalledHost = host;
}

void BoardHost::SetGameHost(BoardHost* host)
{
    gGameHost = host;
}

} // namespace Vorn
