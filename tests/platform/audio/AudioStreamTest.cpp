/*
 * Checks music streams that are read from files, from opening and decoding to the mixed output.
 * Most tests write a small WAV file into a folder of their own, open it through the device, start
 * it and compare the rendered samples; the Ogg tests use a recorded tone from the fixtures.
 * OpenStream returns null for a file it cannot play, so the tests assert the stream before using
 * it.
 */
#include "platform/audio/FileByteSource.h"
#include "platform/audio/MemoryAudioDevice.h"
#include "platform/audio/OggDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using Vorn::Platform::AudioStream;
using Vorn::Platform::FileByteSource;
using Vorn::Platform::MemoryAudioDevice;
using Vorn::Platform::OggDecoder;

namespace
{

// Without the environment variable the path is relative, so the tests must then run from the
// folder that contains "tests".
std::string FixturePath(const std::string& name)
{
    const char* root = std::getenv("VORN_TEST_FIXTURES");
    return std::string(root ? root : "tests/fixtures") + "/sound/" + name;
}

// Writes the low byte first, as WAV files need, whatever the byte order of the machine.
void Put16(std::string& out, uint16_t v)
{
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}

// A PCM WAV file with an extra chunk before "fmt ".
std::string Wav(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    std::string out = "RIFF";
    Put32(out, 0);
    out += "WAVEjunk";
    Put32(out, 3);
    out += "abc";
    out += "fmt ";
    Put32(out, 16);
    // Format tag 1 means uncompressed PCM. The byte rate and the frame size below follow from
    // 16-bit samples: mono at 22050 gives 44100 bytes a second and 2 bytes a frame.
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, uint32_t(samples.size() * 2));
    for (int16_t s : samples)
        Put16(out, uint16_t(s));
    return out;
}

class AudioStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep runs side by side from writing to, or removing,
        // each other's files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vorn_stream_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder_;
    // Outlives the streams, which are locals of the test bodies, and is new for each test.
    MemoryAudioDevice device_;
};

// Enough for mono sources, which are meant to sound the same on both sides.
std::vector<int16_t> Left(const std::vector<int16_t>& stereo)
{
    std::vector<int16_t> left;
    for (size_t i = 0; i < stereo.size(); i += 2)
        left.push_back(stereo[i]);
    return left;
}

} // namespace

TEST_F(AudioStreamTest, WavStreamPlaysItsFramesAndStopsAtTheEndBackAtTheStart)
{
    auto stream = device_.OpenStream(Write("a.wav", Wav(1, 44100, {10, 20, 30, 40})));
    ASSERT_TRUE(stream);
    stream->Play();
    EXPECT_EQ(Left(device_.Render(6)), (std::vector<int16_t>{10, 20, 30, 40, 0, 0}));
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->Position(), 0);
}

TEST_F(AudioStreamTest, RepeatWrapsAndPositionSeeksButANegativePositionIsIgnored)
{
    auto stream = device_.OpenStream(Write("a.wav", Wav(2, 44100, {1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(stream);
    stream->SetRepeat(true);
    // Positions count frames, not samples or bytes, so 1 starts at the pair 3, 4. After 5, 6 the
    // repeat goes back to the very first frame, not to the position set here.
    stream->SetPosition(1);
    stream->Play();
    EXPECT_EQ(device_.Render(4), (std::vector<int16_t>{3, 4, 5, 6, 1, 2, 3, 4}));
    EXPECT_TRUE(stream->IsPlaying());
    stream->Stop();
    const int64_t kept = stream->Position();
    stream->SetPosition(-1);
    EXPECT_EQ(stream->Position(), kept);
    stream->SetPosition(2);
    stream->Play();
    EXPECT_EQ(device_.Render(1), (std::vector<int16_t>{5, 6}));
}

TEST_F(AudioStreamTest, VolumeScalesLinearlyAndRateIsConverted)
{
    auto stream = device_.OpenStream(Write("a.wav", Wav(1, 22050, {1000, 2000, 3000})));
    ASSERT_TRUE(stream);
    stream->SetVolume(0.5f);
    stream->Play();
    // At half the output rate a value is blended in between two source frames, giving 1000, 1500,
    // 2000, 2500, 3000, and the volume then halves them.
    EXPECT_EQ(Left(device_.Render(5)), (std::vector<int16_t>{500, 750, 1000, 1250, 1500}));
    stream->SetVolume(7.0f);
    EXPECT_EQ(stream->Volume(), 1.0f);
}

TEST_F(AudioStreamTest, FilesThatAreNotMusicAreRefused)
{
    EXPECT_FALSE(device_.OpenStream((folder_ / "missing.ogg").string()));
    EXPECT_FALSE(device_.OpenStream(Write("text.ogg", "hello, not music")));
    // Begins with the right Ogg mark, so it has to be refused for what follows, not for its first
    // bytes.
    EXPECT_FALSE(device_.OpenStream(Write("broken.ogg", "OggS" + std::string(200, '\x01'))));
    EXPECT_FALSE(device_.OpenStream(Write("short.wav", "RIFF")));
    std::string eightChannels = Wav(1, 44100, {1});
    // Index 20 is where the extra chunk's data starts; 3 bytes of data and 8 of the "fmt " header
    // lead to the format fields, and the 2-byte format tag comes before the channel count.
    eightChannels[20 + 11 + 2] = 8; // channel count inside "fmt "
    EXPECT_FALSE(device_.OpenStream(Write("eight.wav", eightChannels)));
}

TEST_F(AudioStreamTest, OggFixtureDecodesToAToneOnTheLeftOnly)
{
    auto source = FileByteSource::Open(FixturePath("tone_stereo.ogg"));
    ASSERT_TRUE(source);
    auto decoder = OggDecoder::Open(*source);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->Format().channels, 2);
    EXPECT_EQ(decoder->Format().samplesPerSecond, 22050u);
    EXPECT_EQ(decoder->TotalFrames(), 5513);
    std::vector<int16_t> samples(5513 * 2);
    size_t filled = 0;
    // A read may return fewer bytes than asked for, so the loop goes on until the buffer is full
    // or a read gives nothing. The count is in bytes: 5513 frames of two 16-bit samples are 22052.
    while (filled < samples.size() * 2)
    {
        const long got = decoder->Read(reinterpret_cast<char*>(samples.data()) + filled,
                                       samples.size() * 2 - filled);
        if (got <= 0)
            break;
        filled += size_t(got);
    }
    EXPECT_EQ(filled, samples.size() * 2);
    double left = 0, right = 0;
    for (size_t i = 0; i < samples.size(); i += 2)
    {
        left += double(samples[i]) * samples[i];
        right += double(samples[i + 1]) * samples[i + 1];
    }
    const double frames = samples.size() / 2;
    // A sine of amplitude 12000 has an RMS of about 8485.
    EXPECT_NEAR(std::sqrt(left / frames), 8485, 800);
    // Ogg Vorbis is lossy, so the silent side may hold a little noise and is not compared with
    // exact zero.
    EXPECT_LT(std::sqrt(right / frames), 300);
}

TEST_F(AudioStreamTest, OggStreamPlaysThroughTheMixer)
{
    auto stream = device_.OpenStream(FixturePath("tone_stereo.ogg"));
    ASSERT_TRUE(stream);
    stream->Play();
    // 5513 frames at 22050 Hz last 11026 output frames.
    const std::vector<int16_t> out = device_.Render(11100);
    EXPECT_FALSE(stream->IsPlaying());
    int peak = 0;
    for (size_t i = 0; i < 11000; i += 2)
        peak = std::max(peak, std::abs(int(out[i])));
    // Well below the tone's amplitude of 12000, which leaves room for losses in coding and
    // resampling.
    EXPECT_GT(peak, 9000);
    EXPECT_EQ(out[2 * 11050], 0);
}
