// Plays the input as a demo's command stream: the dispatcher and the synchronous answers
// read it update by update to its end, and no answer is larger than the buffer it is read
// into (a text, than what a 16-bit length gives).
#include "framework/app/DemoRecorder.h"
#include "framework/core/Buffer.h"
#include "tests/framework/app/FakeDemoHost.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vorn::Buffer stream;
    stream.Assign(data, size);
    VornTest::FakeDemoHost host;
    Vorn::DemoRecorder player;
    player.Attach(stream, host);
    // Every command takes at least 6 bits and advances by at most 15 updates.
    const int lastUpdate = int(size * 8 / 6 + 1) * 15;
    for (host.updates = 0; host.updates <= lastUpdate && !player.AtEnd(); ++host.updates)
    {
        player.ReplayDueCommands();
        switch (host.updates % 5)
        {
        case 0:
        {
            uint8_t value[4];
            uint32_t type = 0;
            uint32_t capacity = sizeof(value);
            if (player.ReplayRegistryRead(type, value, capacity) && capacity > sizeof(value))
                std::abort();
            break;
        }
        case 1:
        {
            std::string text;
            player.SyncString(text, false, true);
            if (text.size() > 32767)
                std::abort();
            break;
        }
        case 2:
            player.ReplayFileExists();
            break;
        case 3:
        {
            bool windowed = false;
            int refresh = 0;
            player.ReplayDisplayMode(windowed, refresh);
            break;
        }
        default:
            if (player.ReadTiming() && !player.IsPendingCompact())
                player.ConsumePending();
            break;
        }
    }
    return 0;
}
