/*
 * Checks that a sound plays to its end through a real SDL audio driver, and that a failure to open
 * one gives a single warning and nothing else. The failure test redirects the process's standard
 * error at descriptor level, because an audio library writes there directly, past the program's
 * own warnings.
 */
#include "platform/audio/SdlAudioDevice.h"
#include "tests/platform/system/EventWait.h"
#include "tests/platform/system/ScopedVariable.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

using Vorn::Platform::PcmFormat;
using Vorn::Platform::SdlAudioDevice;

// Runs with SDL's dummy audio driver, which consumes the mix in real time.
TEST(SdlAudioDeviceTest, PlaysThroughTheDriverAndIsSharedWhileHeld)
{
    auto device = SdlAudioDevice::AcquireShared();
    ASSERT_TRUE(device) << "the dummy audio driver should open";
    // Compared while the first handle is still held, so both calls must give the same device.
    EXPECT_EQ(SdlAudioDevice::AcquireShared(), device);
    PcmFormat format;
    format.samplesPerSecond = 44100;
    auto buffer = device->CreateBuffer(format, 441 * 2);
    ASSERT_TRUE(buffer->Play(false));
    VornTest::WaitFor([&] { return !buffer->IsPlaying(); });
    EXPECT_FALSE(buffer->IsPlaying()) << "the driver pulled the sound to its end";
}

namespace
{

// What the process writes to its standard error (file descriptor 2) while it lives.
class StandardErrorCapture
{
public:
    StandardErrorCapture() : file_(std::tmpfile()), saved_(dup(2))
    {
        // Flushed before the switch, so that text already buffered goes to the old target and not
        // into the capture.
        std::fflush(stderr);
        dup2(fileno(file_), 2);
    }
    ~StandardErrorCapture()
    {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        std::fclose(file_);
    }
    std::string Text()
    {
        // Descriptor 2 and file_ share one file offset, so the rewind also moves the place where
        // the next write lands; reading on to the end puts it back.
        std::fflush(stderr);
        std::rewind(file_);
        std::string text;
        for (int c; (c = std::fgetc(file_)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

private:
    std::FILE* file_;
    int saved_;
};

} // namespace

TEST(SdlAudioDeviceTest, NoSoundDeviceGivesOneLineOfItsOwn)
{
    const struct
    {
        const char* driver;
        const char* device;
    } cases[] = {
        {"no-such-driver", nullptr},
        {"alsa", "hw:99"}, // a card that no machine has; the library complains at length
    };
    for (const auto& c : cases)
    {
        ScopedVariable driver("SDL_AUDIODRIVER", c.driver);
        ScopedVariable device("AUDIODEV", c.device);
        WarningCapture warnings;
        StandardErrorCapture standardError;
        EXPECT_FALSE(SdlAudioDevice::Open()) << c.driver;
        // An assertion that ends the test, since the next lines index the first warning.
        ASSERT_EQ(warnings.lines.size(), 1u) << c.driver;
        EXPECT_NE(warnings.lines[0].find("no sound device could be opened ("), std::string::npos);
        EXPECT_NE(warnings.lines[0].find("), so sound is off"), std::string::npos);
        EXPECT_EQ(standardError.Text(), "") << c.driver;
    }
}
