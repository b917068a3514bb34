#include "platform/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using Vorn::Platform::PcmFormat;
using Vorn::Platform::SdlAudioDevice;

// Runs with SDL's dummy audio driver, which consumes the mix in real time.
TEST(SdlAudioDeviceTest, PlaysThroughTheDriverAndIsSharedWhileHeld)
{
    auto device = SdlAudioDevice::AcquireShared();
    ASSERT_TRUE(device) << "the dummy audio driver should open";
    EXPECT_EQ(SdlAudioDevice::AcquireShared(), device);
    PcmFormat format;
    format.samplesPerSecond = 44100;
    auto buffer = device->CreateBuffer(format, 441 * 2);
    ASSERT_TRUE(buffer->Play(false));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (buffer->IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(buffer->IsPlaying()) << "the driver pulled the sound to its end";
}

TEST(SdlAudioDeviceTest, NoDeviceWithoutAUsableDriver)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(SdlAudioDevice::Open());
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
