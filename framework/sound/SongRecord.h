#pragma once

#include "platform/audio/AudioStream.h"

#include <memory>
#include <string>

namespace Vorn
{

// One loaded song of the music interface.
struct SongRecord
{
    std::string fileName;
    // Volume before the master volume; fades move it.
    double volume = 0.0;
    double maxVolume = 1.0;
    // 1 fading in, -1 fading out, 0 none.
    int fadeState = 0;
    double fadeStep = 0.0;
    bool stopWhenFaded = true;
    std::unique_ptr<Platform::AudioStream> stream;
    int64_t pausePosition = 0;
    bool paused = false;
};

} // namespace Vorn
