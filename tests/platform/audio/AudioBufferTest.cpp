/*
 * Checks the mixing of sound buffers by rendering to memory and comparing the samples. A test
 * creates a buffer on a MemoryAudioDevice, copies PCM bytes into Data(), sets volume, pan or
 * frequency and calls Play; Render(n) then moves the playing buffers on and returns n stereo
 * frames, that is 2n samples, left before right. The output runs at 44100 frames a second, so a
 * source of that rate gives one output frame for each of its own.
 */
#include "platform/audio/MemoryAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using Vorn::Platform::AudioBuffer;
using Vorn::Platform::MemoryAudioDevice;
using Vorn::Platform::PcmFormat;

namespace
{

PcmFormat Format(uint16_t channels, uint32_t rate, uint16_t bits)
{
    PcmFormat format;
    format.channels = channels;
    format.samplesPerSecond = rate;
    format.bitsPerSample = bits;
    return format;
}

// The buffer size is in bytes, two for each sample, and stereo samples are given interleaved.
// Needs a format the device accepts and at least one sample, since CreateBuffer returns null
// otherwise and the result is written to at once.
std::unique_ptr<AudioBuffer> Make16(MemoryAudioDevice& device, uint16_t channels, uint32_t rate,
                                    const std::vector<int16_t>& samples)
{
    auto buffer = device.CreateBuffer(Format(channels, rate, 16), samples.size() * 2);
    std::memcpy(buffer->Data(), samples.data(), samples.size() * 2);
    return buffer;
}

// A ramp of distinct 16-bit samples.
std::vector<int16_t> Ramp(size_t count, int start = 1000, int step = 700)
{
    std::vector<int16_t> samples(count);
    // Even indexes climb and odd ones fall: 1000, 300, 2400, -1100. In a ramp of 64 the later
    // values leave the 16-bit range and wrap in the cast, so index 62 gives 44400, stored as
    // -21136. That does no harm, as the expected samples come from this same function.
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t(start + int(i) * step * (i % 2 ? -1 : 1));
    return samples;
}

} // namespace

TEST(AudioBufferTest, UnchangedAtFullVolumeReproducesTheSourceInEveryFormat)
{
    struct Case
    {
        uint16_t channels;
        uint16_t bits;
        std::vector<uint8_t> bytes;
        std::vector<int16_t> expected; // stereo output
    };
    // 16-bit samples are signed with the low byte first, so F0 FF is -16. 8-bit samples are
    // unsigned around 0x80 and are scaled by 256: 0x81 becomes 256 and 0x00 becomes -32768. Mono
    // samples appear on both sides.
    const std::vector<Case> cases = {
        {2, 16, {0x10, 0x00, 0xF0, 0xFF, 0xFF, 0x7F, 0x00, 0x80}, {16, -16, 32767, -32768}},
        {1, 16, {0x34, 0x12, 0x00, 0x80}, {0x1234, 0x1234, -32768, -32768}},
        {1, 8, {0x80, 0xFF, 0x00}, {0, 0, 127 << 8, 127 << 8, -32768, -32768}},
        {2, 8, {0x81, 0x7F}, {256, -256}},
    };
    for (const Case& c : cases)
    {
        MemoryAudioDevice device;
        auto buffer = device.CreateBuffer(Format(c.channels, 44100, c.bits), c.bytes.size());
        ASSERT_TRUE(buffer);
        std::memcpy(buffer->Data(), c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(buffer->Play(false));
        // Renders two frames past the end, which must be silent; the expected samples are padded
        // with zeros to match.
        std::vector<int16_t> out = device.Render(c.expected.size() / 2 + 2);
        std::vector<int16_t> expected = c.expected;
        expected.resize(out.size(), 0);
        EXPECT_EQ(out, expected) << c.channels << " channels, " << c.bits << " bits";
        EXPECT_FALSE(buffer->IsPlaying());
    }
}

TEST(AudioBufferTest, RefusesFormatsAndSizesItCannotPlay)
{
    MemoryAudioDevice device;
    EXPECT_FALSE(device.CreateBuffer(Format(3, 44100, 16), 60));
    EXPECT_FALSE(device.CreateBuffer(Format(1, 44100, 24), 60));
    // A stereo 16-bit frame takes 4 bytes, so 6 bytes would end in the middle of a frame.
    EXPECT_FALSE(device.CreateBuffer(Format(2, 44100, 16), 6));
    EXPECT_FALSE(device.CreateBuffer(Format(1, 44100, 16), 0));
    EXPECT_FALSE(device.CreateBuffer(Format(1, 0, 16), 2));
}

TEST(AudioBufferTest, VolumeAndPanAttenuateByHundredthsOfADecibel)
{
    struct Case
    {
        int32_t volume;
        int32_t pan;
        double left;
        double right;
    };
    // The gain is 10 to the power of value / 2000, so -2000 gives 0.1. A negative pan weakens the
    // right side and a positive one the left, on top of the volume: volume -600 with pan 600
    // leaves the left at -1200, or 0.25119, and the right at -600, or 0.50119.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},      {-605, 0, 0.49831, 0.49831},   {-2000, 0, 0.1, 0.1},
        {-10000, 0, 0.0, 0.0}, {0, -10000, 1.0, 0.0},         {0, 10000, 0.0, 1.0},
        {0, -2000, 1.0, 0.1},  {-600, 600, 0.25119, 0.50119},
    };
    for (const Case& c : cases)
    {
        MemoryAudioDevice device;
        auto buffer = Make16(device, 2, 44100, {20000, 20000, -20000, -20000});
        ASSERT_TRUE(buffer->SetVolume(c.volume));
        ASSERT_TRUE(buffer->SetPan(c.pan));
        buffer->Play(false);
        const std::vector<int16_t> out = device.Render(2);
        EXPECT_NEAR(out[0], 20000 * c.left, 1.0) << c.volume << "/" << c.pan;
        EXPECT_NEAR(out[1], 20000 * c.right, 1.0) << c.volume << "/" << c.pan;
        EXPECT_NEAR(out[2], -20000 * c.left, 1.0) << c.volume << "/" << c.pan;
        EXPECT_NEAR(out[3], -20000 * c.right, 1.0) << c.volume << "/" << c.pan;
    }
}

TEST(AudioBufferTest, SettersRefuseValuesOutOfRangeAndKeepTheOldOne)
{
    MemoryAudioDevice device;
    auto buffer = Make16(device, 1, 22050, {1, 2});
    EXPECT_TRUE(buffer->SetVolume(-300));
    // Volume ends at 0, as a buffer can be weakened but not amplified. The refused values here lie
    // one step outside the range, and a refusal leaves the earlier setting in force.
    EXPECT_FALSE(buffer->SetVolume(1));
    EXPECT_FALSE(buffer->SetVolume(-10001));
    EXPECT_EQ(buffer->Volume(), -300);
    EXPECT_TRUE(buffer->SetPan(500));
    EXPECT_FALSE(buffer->SetPan(10001));
    EXPECT_FALSE(buffer->SetPan(-10001));
    EXPECT_EQ(buffer->Pan(), 500);
    // Until it is set, the frequency is the rate of the buffer's format.
    EXPECT_EQ(buffer->Frequency(), 22050u);
    EXPECT_TRUE(buffer->SetFrequency(100));
    EXPECT_FALSE(buffer->SetFrequency(99));
    EXPECT_FALSE(buffer->SetFrequency(100001));
    EXPECT_EQ(buffer->Frequency(), 100u);
}

TEST(AudioBufferTest, FrequencyResamplesByLinearInterpolation)
{
    struct Case
    {
        uint32_t frequency;
        // The source advances by frequency / 44100 frames for each output frame. At 22050 that is
        // half a frame, so 500 appears between 0 and 1000, and four source frames fill eight
        // output frames. The last half step has no next frame to blend with and repeats 3000. At
        // 88200 every second frame is skipped.
        std::vector<int16_t> expectedLeft;
    };
    // Mono source 0, 1000, 2000, 3000.
    const Case cases[] = {
        {44100, {0, 1000, 2000, 3000, 0, 0}},
        {22050, {0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0}},
        {88200, {0, 2000, 0, 0}},
        {11025, {0, 250, 500, 750, 1000}},
    };
    for (const Case& c : cases)
    {
        MemoryAudioDevice device;
        auto buffer = Make16(device, 1, 44100, {0, 1000, 2000, 3000});
        ASSERT_TRUE(buffer->SetFrequency(c.frequency));
        buffer->Play(false);
        const std::vector<int16_t> out = device.Render(c.expectedLeft.size());
        for (size_t i = 0; i < c.expectedLeft.size(); ++i)
        {
            EXPECT_NEAR(out[2 * i], c.expectedLeft[i], 1) << c.frequency << " Hz frame " << i;
            EXPECT_EQ(out[2 * i], out[2 * i + 1]);
        }
    }
}

TEST(AudioBufferTest, LoopingRepeatsUntilStoppedAndStopKeepsThePosition)
{
    MemoryAudioDevice device;
    auto buffer = Make16(device, 1, 44100, {100, 200, 300});
    buffer->Play(true);
    std::vector<int16_t> out = device.Render(7);
    const int16_t expected[] = {100, 200, 300, 100, 200, 300, 100};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_TRUE(buffer->IsPlaying());
    buffer->Stop();
    EXPECT_FALSE(buffer->IsPlaying());
    // The position counts bytes. Seven frames through a buffer of three leave it one frame into
    // its third pass, and a mono 16-bit frame is 2 bytes.
    EXPECT_EQ(buffer->Position(), 2u);
    out = device.Render(2);
    EXPECT_EQ(out, std::vector<int16_t>(4, 0));
    // Play goes on from the kept position, so 200 comes first, and without looping the buffer
    // stops after 300.
    buffer->Play(false);
    out = device.Render(3);
    EXPECT_EQ(out[0], 200);
    EXPECT_EQ(out[2], 300);
    EXPECT_EQ(out[4], 0);
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST(AudioBufferTest, DuplicatesShareTheSamplesAndOutliveTheOriginal)
{
    MemoryAudioDevice device;
    auto original = Make16(device, 1, 44100, Ramp(64));
    auto copy = original->Duplicate();
    EXPECT_EQ(original->DataUseCount(), 2);
    EXPECT_EQ(copy->Data(), original->Data());
    // The samples are shared but the settings are not, so the copy keeps its own volume.
    ASSERT_TRUE(original->SetVolume(-1000));
    EXPECT_EQ(copy->Volume(), 0);
    copy->Play(false);
    // The copy is already playing when the original goes, and the shared samples must stay alive
    // for it.
    original.reset();
    EXPECT_EQ(copy->DataUseCount(), 1);
    const std::vector<int16_t> out = device.Render(64);
    const std::vector<int16_t> ramp = Ramp(64);
    for (size_t i = 0; i < 64; ++i)
        EXPECT_EQ(out[2 * i], ramp[i]);
}

TEST(AudioBufferTest, DestroyingAPlayingBufferTakesItOutOfTheMix)
{
    MemoryAudioDevice device;
    // Constant samples make the sums independent of the position, and 100 frames outlast the few
    // rendered here.
    auto a = Make16(device, 1, 44100, std::vector<int16_t>(100, 1000));
    auto b = Make16(device, 1, 44100, std::vector<int16_t>(100, 30000));
    a->Play(false);
    b->Play(false);
    EXPECT_EQ(device.Render(1), (std::vector<int16_t>{31000, 31000}));
    EXPECT_EQ(device.Render(1), (std::vector<int16_t>{31000, 31000}));
    b->Play(false);
    // With the copy the sum would be 1000 + 30000 + 30000 = 61000, beyond the 16-bit maximum of
    // 32767.
    auto c = b->Duplicate();
    c->Play(false);
    // Voices add up and the sum is clipped.
    EXPECT_EQ(device.Render(1), (std::vector<int16_t>{32767, 32767}));
    b.reset();
    c.reset();
    EXPECT_EQ(device.Render(1), (std::vector<int16_t>{1000, 1000}));
}

TEST(AudioBufferTest, OutputLevelScalesTheWholeMix)
{
    MemoryAudioDevice device;
    auto buffer = Make16(device, 1, 44100, {20000, -20000});
    // Full level is 65535, so this integer half is 32767 and 20000 comes out just under 10000,
    // which the tolerance of 1 covers.
    device.SetOutputLevel(65535 / 2);
    EXPECT_EQ(device.OutputLevel(), 32767u);
    buffer->Play(false);
    const std::vector<int16_t> out = device.Render(2);
    EXPECT_NEAR(out[0], 10000, 1);
    EXPECT_NEAR(out[2], -10000, 1);
}
