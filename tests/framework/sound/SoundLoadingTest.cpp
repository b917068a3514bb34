/*
 * Follows a sound from its file to the samples held by the manager, through the WAV, AU, Ogg and
 * MP3 readers and the cache of decoded copies. A load by name tries the formats in turn, and what
 * was decoded from a source other than WAV is written to a per-user folder with the source's name
 * and time, so that a later run can use the copy while that time still matches. The tests play
 * later runs by replacing the manager. They also cover which names may be cached, the limits on
 * memory and disk, and warnings given once. The user folder and the shutdown request are
 * process-wide state that has to be put back.
 */
#include "SoundTestFiles.h"
#include "framework/core/Paths.h"
#include "framework/resources/PakInterface.h"
#include "framework/sound/AuSoundReader.h"
#include "framework/sound/CachedWavWriter.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/SourceFileTime.h"
#include "platform/audio/MemoryAudioDevice.h"
#include "platform/system/ShutdownRequest.h"
#include "tests/platform/system/WarningCapture.h"
#include "tools/PakWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using Vorn::DSoundManager;
using Vorn::Platform::MemoryAudioDevice;
using Vorn::Platform::PcmFormat;

namespace
{

class SoundLoadingTest : public ::testing::Test
{
protected:
    // The user folder lies inside the temporary folder, so copies vanish with it. It ends in a
    // slash because the cache path is made by plain joining. manager_ is built before this runs,
    // which works because the folder is looked up when a cache path is needed.
    void SetUp() override
    {
        userFolder_ = (folder_.Path() / "user").string() + "/";
        Vorn::SetAppDataFolder(userFolder_);
    }
    void TearDown() override { Vorn::SetAppDataFolder(""); }

    std::string Loaded(unsigned id) const
    {
        const auto* buffer = manager_->SoundBuffer(id);
        // A missing sound gives a marker text, so a comparison fails with a readable message
        // instead of a crash. LoadedFormat has no such check and needs a loaded id.
        if (!buffer)
            return "<none>";
        // The size is passed along because sample data may hold zero bytes.
        return std::string(reinterpret_cast<const char*>(buffer->Data()), buffer->Size());
    }
    PcmFormat LoadedFormat(unsigned id) const { return manager_->SoundBuffer(id)->Format(); }

    std::filesystem::path CacheFile(const std::string& name) const
    {
        return std::filesystem::path(userFolder_) / "cached" / (name + ".wav");
    }

    // A fresh manager, as in the next run of the program.
    void Restart() { manager_ = std::make_unique<DSoundManager>(device_, false); }

    SoundTempFolder folder_;
    std::string userFolder_;
    std::shared_ptr<MemoryAudioDevice> device_ = std::make_shared<MemoryAudioDevice>();
    std::unique_ptr<DSoundManager> manager_ = std::make_unique<DSoundManager>(device_, false);
};

PcmFormat Format(uint16_t channels, uint32_t rate, uint16_t bits)
{
    PcmFormat format;
    format.channels = channels;
    format.samplesPerSecond = rate;
    format.bitsPerSample = bits;
    return format;
}

void SetFileTime(const std::filesystem::path& path, int secondsFromNow)
{
    // Setting times outright keeps the tests independent of how fast they run and how finely the
    // file system stores times. It must follow the write to a file, since writing updates the
    // time.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(secondsFromNow));
}

} // namespace

TEST_F(SoundLoadingTest, WavChunksGiveTheFormatAndData)
{
    WriteFile("src.ogg", "not used");
    SetFileTime("src.ogg", -100);
    uint64_t srcTime = 0;
    Vorn::GetSourceFileTime("src.ogg", srcTime);
    // Builds the chunk that ties a copy to its source: a 16-bit name length, the name, then the
    // 64-bit time with its low half first.
    auto dep = [](const std::string& name, uint64_t time)
    {
        return Chunk("dep ", Le16(uint16_t(name.size())) + name + Le32(uint32_t(time)) +
                                 Le32(uint32_t(time >> 32)));
    };
    struct Case
    {
        const char* what;
        std::string file;
        bool loads;
        PcmFormat format;
        std::string data;
    };
    const std::string ab = "\x01\x02\x03\x04";
    // Without a format chunk the data counts as mono, 22050 Hz, 16 bits. In the scrambled case
    // each byte is combined with 0x0F by exclusive or, so 01 02 03 04 becomes 0E 0D 0C 0B. A data
    // size larger than the file is refused, but an odd byte is dropped: 3 bytes of 16-bit mono
    // leave 2. A source time must match exactly; being off by one makes the copy stale.
    const Case cases[] = {
        {"no fmt chunk", Riff(Chunk("data", ab)), true, Format(1, 22050, 16), ab},
        {"8-bit stereo after other chunks",
         Riff(Chunk("LIST", "xyz") + FmtChunk(2, 8000, 8) + Chunk("data", ab)), true,
         Format(2, 8000, 8), ab},
        {"scrambled", Riff(Chunk("xor ", "\x0F") + Chunk("data", ab)), true, Format(1, 22050, 16),
         "\x0E\x0D\x0C\x0B"},
        {"size beyond the file",
         Riff(FmtChunk(1, 44100, 16)) + "data" + Le32(1000) + "\x01\x02\x03",
         false,
         {},
         {}},
        {"odd byte cut to whole samples",
         Riff(FmtChunk(1, 44100, 16)) + "data" + Le32(3) + "\x01\x02\x03", true,
         Format(1, 44100, 16), "\x01\x02"},
        {"current source", Riff(dep("src.ogg", srcTime) + Chunk("data", ab)), true,
         Format(1, 22050, 16), ab},
        {"stale source", Riff(dep("src.ogg", srcTime + 1) + Chunk("data", ab)), false, {}, {}},
        {"missing source", Riff(dep("gone.ogg", srcTime) + Chunk("data", ab)), false, {}, {}},
        {"source name cut to 255",
         Riff(dep(std::string(300, 'n'), 0) + Chunk("data", ab)),
         false,
         {},
         {}},
        {"float samples", Riff(FmtChunk(1, 44100, 32, 3) + Chunk("data", ab)), false, {}, {}},
        {"three channels",
         Riff(FmtChunk(3, 44100, 16) + Chunk("data", std::string(6, 'x'))),
         false,
         {},
         {}},
        {"24 bits",
         Riff(FmtChunk(1, 44100, 24) + Chunk("data", std::string(6, 'x'))),
         false,
         {},
         {}},
        {"rate 0", Riff(FmtChunk(1, 0, 16) + Chunk("data", ab)), false, {}, {}},
        {"empty data", Riff(Chunk("data", "")), false, {}, {}},
        {"no data chunk", Riff(FmtChunk(1, 44100, 16)), false, {}, {}},
        {"not RIFF", "RIFX" + Le32(4) + "WAVE", false, {}, {}},
        {"truncated header", "RIFF", false, {}, {}},
    };
    for (const Case& c : cases)
    {
        WriteFile("case.wav", c.file);
        ASSERT_EQ(manager_->LoadWavSound(7, "case.wav"), c.loads) << c.what;
        if (!c.loads)
        {
            // The same id is used for all cases, so this also shows that a failed load leaves
            // nothing of the sound loaded there before.
            EXPECT_EQ(manager_->SoundBuffer(7), nullptr) << c.what;
            continue;
        }
        EXPECT_EQ(LoadedFormat(7), c.format) << c.what;
        EXPECT_EQ(Loaded(7), c.data) << c.what;
        EXPECT_EQ(manager_->DataSize(7), c.data.size()) << c.what;
    }
}

TEST_F(SoundLoadingTest, MuLawBytesGiveTheirSamples)
{
    // The top bit holds the sign: bytes that differ in that bit alone give opposite samples, as
    // with 0x81 and 0x01 giving 30592 and -30592. Both 0xFF and 0x7F give 0.
    const std::pair<uint8_t, int16_t> cases[] = {
        {0xFF, 0},      {0xF0, 120},   {0x81, 30592}, {0x80, 1020},  {0x7F, 0},
        {0x01, -30592}, {0x00, -1020}, {0xE0, 368},   {0x90, 15744}, {0x3C, -2304},
    };
    for (const auto& [byte, sample] : cases)
        EXPECT_EQ(Vorn::AuSoundReader::MuLawSample(byte), sample) << int(byte);
}

TEST_F(SoundLoadingTest, AuFilesDecodeMuLawAndLinear)
{
    struct Case
    {
        const char* what;
        std::string file;
        bool loads;
        PcmFormat format;
        std::string data;
    };
    // Encoding 1 is mu-law, where each byte grows to a 16-bit sample. Encoding 2 is signed 8-bit,
    // stored unsigned by flipping the top bit, so 0x00 becomes 0x80 and 0xFF becomes 0x7F. A size
    // of 0xFFFFFFFF means that the data runs to the end of the file. Three bytes of stereo mu-law
    // hold one whole frame, and the third byte is dropped.
    const Case cases[] = {
        {"mu-law", Au(1, 8000, 1, "\xF0\x01", 2), true, Format(1, 8000, 16),
         Samples16({120, -30592})},
        {"linear, signed to unsigned", Au(2, 11025, 2, std::string("\x00\x7F\x80\xFF", 4), 4), true,
         Format(2, 11025, 8), std::string("\x80\xFF\x00\x7F", 4)},
        {"unknown size", Au(2, 8000, 1, "\x10\x20\x30", 0xFFFFFFFF), true, Format(1, 8000, 8),
         "\x90\xA0\xB0"},
        {"size cut to whole frames", Au(1, 8000, 2, "\xFF\xFF\xFF", 3), true, Format(2, 8000, 16),
         Samples16({0, 0})},
        {"other encoding", Au(3, 8000, 1, "\x01\x02", 2), false, {}, {}},
        {"three channels", Au(1, 8000, 3, "\x01\x02\x03", 3), false, {}, {}},
        {"no data", Au(1, 8000, 1, "", 2), false, {}, {}},
        {"not AU", "RIFF" + Be32(28), false, {}, {}},
    };
    for (const Case& c : cases)
    {
        WriteFile("case.au", c.file);
        ASSERT_EQ(manager_->LoadAuSound(3, "case.au"), c.loads) << c.what;
        if (!c.loads)
            continue;
        EXPECT_EQ(LoadedFormat(3), c.format) << c.what;
        EXPECT_EQ(Loaded(3), c.data) << c.what;
    }
}

TEST_F(SoundLoadingTest, OggDecodesCompletelyAndIsCachedUntilItsSourceChanges)
{
    WriteFile("sounds/tone.ogg", FixtureBytes("tone_stereo.ogg"));
    SetFileTime("sounds/tone.ogg", -100);
    const int id = manager_->LoadSound("sounds/tone");
    ASSERT_EQ(id, 255);
    EXPECT_EQ(LoadedFormat(255), Format(2, 22050, 16));
    // 5513 frames of two 16-bit channels take 4 bytes each, 22052 in all. Fewer would mean that
    // decoding stopped early.
    EXPECT_EQ(manager_->DataSize(255), 5513u * 4);
    const std::string decoded = Loaded(255);

    // The cached copy: a WAV file with the source's name and time, data scrambled.
    const std::string cache = ReadFile(CacheFile("sounds/tone"));
    uint64_t sourceTime = 0;
    ASSERT_TRUE(Vorn::GetSourceFileTime("sounds/tone.ogg", sourceTime));
    // The whole header is compared byte for byte, because copies written by one run are read by
    // the next. The time goes in low half first, as the reader expects it.
    const std::string expected =
        "RIFF" + Le32(5513 * 4 + 36) + "WAVE" + FmtChunk(2, 22050, 16) +
        Chunk("dep ", Le16(15) + "sounds/tone.ogg" + Le32(uint32_t(sourceTime)) +
                          Le32(uint32_t(sourceTime >> 32))) +
        Chunk("xor ", std::string(1, char(Vorn::CachedWavWriter::kScrambleByte))) + "data" +
        Le32(5513 * 4);
    ASSERT_EQ(cache.size(), expected.size() + 5513 * 4);
    EXPECT_EQ(cache.substr(0, expected.size()), expected);
    // Undoing the scrambling on the first data byte must give the first decoded byte.
    EXPECT_EQ(uint8_t(cache[expected.size()]) ^ Vorn::CachedWavWriter::kScrambleByte,
              uint8_t(decoded[0]));
    // No temporary file may be left beside a finished copy.
    EXPECT_FALSE(std::filesystem::exists(CacheFile("sounds/tone").string() + ".tmp"));

    // The next run reads the cached copy: the source is only looked at for its time.
    const auto time = std::filesystem::last_write_time("sounds/tone.ogg");
    // The content is ruined but the old time put back. Decoding the source would now fail, so a
    // successful load must have come from the copy.
    WriteFile("sounds/tone.ogg", "no longer an ogg file");
    std::filesystem::last_write_time("sounds/tone.ogg", time);
    Restart();
    ASSERT_EQ(manager_->LoadSound("sounds/tone"), 255);
    EXPECT_EQ(Loaded(255), decoded);

    // A new time makes the copy stale: the source is decoded again and the copy rewritten.
    WriteFile("sounds/tone.ogg", FixtureBytes("tone_stereo.ogg"));
    SetFileTime("sounds/tone.ogg", -50);
    Restart();
    ASSERT_EQ(manager_->LoadSound("sounds/tone"), 255);
    EXPECT_EQ(Loaded(255), decoded);
    // The stored time starts at byte 61: 12 for the RIFF header, 24 for the format chunk, 8 for
    // the next chunk's header, 2 for the name length and 15 for the name. Its 8 bytes must have
    // changed.
    EXPECT_NE(ReadFile(CacheFile("sounds/tone")).substr(61, 8), cache.substr(61, 8));
}

TEST_F(SoundLoadingTest, SearchOrderAndWhatGetsCached)
{
    // A WAV of an unsupported kind, or cut short, falls through to the Ogg file of the name.
    const std::pair<const char*, std::string> wavs[] = {
        {"sounds/short", Riff(FmtChunk(1, 44100, 16)) + "data" + Le32(1000) + "abcd"},
        {"sounds/both", Riff(FmtChunk(1, 44100, 32, 3) + Chunk("data", "abcd"))},
    };
    for (const auto& [name, wav] : wavs)
    {
        Restart();
        WriteFile(std::string(name) + ".wav", wav);
        WriteFile(std::string(name) + ".ogg", FixtureBytes("tone_stereo.ogg"));
        ASSERT_EQ(manager_->LoadSound(name), 255) << name;
        EXPECT_EQ(LoadedFormat(255).samplesPerSecond, 22050u) << name;
    }

    // WAV sources are read directly and never cached.
    WriteFile("sounds/plain.wav", Wav16(1, 44100, {1, 2}));
    // The manager from the last round still holds "sounds/both" at 255, so ids go on from 254.
    ASSERT_EQ(manager_->LoadSound("sounds/plain"), 254);
    EXPECT_FALSE(std::filesystem::exists(CacheFile("sounds/plain")));

    // 1000 bytes from an AU file: the copy declares a RIFF size of 1036 and reads back.
    WriteFile("sounds/blip.au", Au(2, 8000, 1, std::string(1000, '\x11'), 1000));
    ASSERT_EQ(manager_->LoadSound("sounds/blip"), 253);
    // Bytes 4 to 7 hold the RIFF size, here 1000 bytes of data plus 36.
    EXPECT_EQ(ReadFile(CacheFile("sounds/blip")).substr(4, 4), Le32(1036));
    Restart();
    ASSERT_EQ(manager_->LoadSound("sounds/blip"), 255);
    // The signed source byte 0x11 became 0x91 when decoded, and reading the copy must give the
    // decoded value, not convert it a second time.
    EXPECT_EQ(Loaded(255), std::string(1000, '\x91'));
    // A copy whose source has gone is stale, and nothing else of the name loads.
    std::filesystem::remove("sounds/blip.au");
    Restart();
    EXPECT_EQ(manager_->LoadSound("sounds/blip"), -1);

    // Nothing of the name: no sound, and no copy.
    EXPECT_EQ(manager_->LoadSound("sounds/none"), -1);
    EXPECT_FALSE(std::filesystem::exists(CacheFile("sounds/none")));
}

TEST_F(SoundLoadingTest, GarbageSoundFilesAreToldOnceEach)
{
    WarningCapture warnings;
    WriteFile("sounds/noise.ogg", std::string(3000, '\x33'));
    WriteFile("sounds/hiss.au", ".snd garbage");
    WriteFile("sounds/crackle.wav", "RIFF\x04\x00\x00\x00WAVE");
    // The second round uses a new manager and still adds no lines, so what has been told is
    // remembered beyond the manager's life. The name without files is never reported.
    for (int run = 0; run < 2; ++run)
    {
        Restart();
        for (const char* name : {"sounds/noise", "sounds/hiss", "sounds/crackle", "sounds/none"})
            EXPECT_EQ(manager_->LoadSound(name), -1) << name;
    }
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{"sounds/noise.ogg: not a sound that can be played",
                                        "sounds/hiss.au: not a sound that can be played",
                                        "sounds/crackle.wav: not a sound that can be played"}));
}

TEST_F(SoundLoadingTest, OnlyRelativeNamesInsideTheDataFolderAreCached)
{
    // A name needs at least three characters, must not start with a slash of either kind or a
    // drive, and must have no ".." part, even at its end. Otherwise a copy could land outside the
    // cache folder.
    const std::pair<std::string, bool> cases[] = {
        {"sounds/x", true},     {"abc", true},     {"ab", false},
        {"/tmp/x", false},      {"\\x\\y", false}, {"C:\\x", false},
        {"sounds/../x", false}, {"../x", false},   {"a/b/..", false},
    };
    for (const auto& [name, cached] : cases)
    {
        const std::string path = DSoundManager::CachePath(name);
        // An empty path means that the name is not cached.
        EXPECT_EQ(path, cached ? userFolder_ + "cached\\" + name + ".wav" : "") << name;
    }
    // With no user folder set, no name has a cache path.
    Vorn::SetAppDataFolder("");
    EXPECT_EQ(DSoundManager::CachePath("sounds/x"), "");

    // Sources outside the data folder are not read either.
    WriteFile(folder_.Path() / "outside.au", Au(2, 8000, 1, "ab", 2));
    // Moving into a subfolder makes "../outside" name a file that exists, so the refusal is due to
    // the name and not to a missing file.
    std::filesystem::create_directories("data");
    std::filesystem::current_path("data");
    EXPECT_EQ(manager_->LoadSound("../outside"), -1);
    // Back again before the next load, as relative names are resolved from the current folder.
    std::filesystem::current_path(folder_.Path());
    EXPECT_EQ(manager_->LoadSound("outside"), 255) << "the failed name's id is free again";
}

TEST_F(SoundLoadingTest, Mp3IsDecodedOnlyWithTheFmodSwitchOn)
{
    WriteFile("sounds/beep.mp3", FixtureBytes("tone_mono.mp3"));
    WriteFile("sounds/junk.mp3", std::string(600, 'j'));
    // With the switch off, neither the direct call nor the search by name accepts the MP3 file.
    EXPECT_FALSE(manager_->LoadFmodSound(1, "sounds/beep.mp3"));
    EXPECT_EQ(manager_->LoadSound("sounds/beep"), -1);

    // The switch is fixed when the manager is made, so turning it on takes a new one. That also
    // forgets the failed name.
    manager_ = std::make_unique<DSoundManager>(device_, true);
    ASSERT_EQ(manager_->LoadSound("sounds/beep"), 255);
    EXPECT_EQ(LoadedFormat(255), Format(1, 22050, 16));
    // A tenth of a second, give or take the decoder's delay and padding.
    EXPECT_GE(manager_->DataSize(255), 2205u * 2);
    EXPECT_LT(manager_->DataSize(255), 2205u * 2 + 8192);
    EXPECT_NE(ReadFile(CacheFile("sounds/beep")).find("sounds/beep.mp3"), std::string::npos);
    EXPECT_EQ(manager_->LoadSound("sounds/junk"), -1);
}

TEST_F(SoundLoadingTest, ArchivedSourcesAreReadAndStampedWithTheirArchiveTime)
{
    Vorn::Tools::PakWriter writer;
    // The two halves differ, so mixing up their order would show: A0908070 is stored first, then
    // 01D0C0B0.
    const uint64_t stamp = 0x01D0C0B0A0908070ull;
    // Stored with a backslash but loaded with a forward slash, so the lookup must treat the two
    // alike.
    writer.Add("sounds\\archived_only.au", Au(2, 8000, 1, "\x10\x20", 2), stamp);
    ASSERT_TRUE(writer.Write("test.pak"));
    ASSERT_TRUE(gPakInterface->AddPakFile("test.pak"));

    ASSERT_EQ(manager_->LoadSound("sounds/archived_only"), 255);
    EXPECT_EQ(Loaded(255), "\x90\xA0");
    const std::string cache = ReadFile(CacheFile("sounds/archived_only"));
    // The copy carries the time recorded for the entry, not that of the archive file itself.
    EXPECT_NE(
        cache.find("sounds/archived_only.au" + Le32(uint32_t(stamp)) + Le32(uint32_t(stamp >> 32))),
        std::string::npos);
    // The archive was added to a global object and outlives the manager, so the source's time can
    // still be compared with the copy's.
    Restart();
    ASSERT_EQ(manager_->LoadSound("sounds/archived_only"), 255);
    EXPECT_EQ(Loaded(255), "\x90\xA0");
}

TEST_F(SoundLoadingTest, SourceTimesKeepFileTimeResolution)
{
    WriteFile("a.ogg", "x");
    const auto base = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time("a.ogg", base);
    uint64_t first = 0, second = 0;
    ASSERT_TRUE(Vorn::GetSourceFileTime("a.ogg", first));
    std::filesystem::last_write_time("a.ogg", base + std::chrono::microseconds(300));
    ASSERT_TRUE(Vorn::GetSourceFileTime("a.ogg", second));
    // 300 microseconds are 3000 units of 100 nanoseconds. Whole seconds would give 0 here and miss
    // a quick change to a source.
    EXPECT_EQ(second - first, 3000u) << "100-nanosecond units";
    uint64_t none = 7;
    // On failure the result is set to 0 and does not keep the 7 it held before.
    EXPECT_FALSE(Vorn::GetSourceFileTime("missing.ogg", none));
    EXPECT_EQ(none, 0u);
}

// What the loaded sounds hold is bounded: a sound past it is left out before its samples are
// read, in one line until sounds are released, and loads once there is room again.
TEST_F(SoundLoadingTest, SoundsPastTheBoundOfLoadedSoundsAreLeftOutInOneLine)
{
    // The first bound limits the bytes of loaded samples, the second those of the copies on disk.
    // Here the first is 1000, enough for two sounds of 400 but not three; the second is too large
    // to matter.
    manager_ =
        std::make_unique<DSoundManager>(device_, false, DSoundManager::Bounds{1000, 1 << 20});
    const std::string samples(400, '\x01');
    for (const char* name : {"sounds/s1", "sounds/s2", "sounds/s3"})
        WriteFile(std::string(name) + ".wav",
                  Riff(FmtChunk(1, 22050, 16) + Chunk("data", samples)));
    WriteFile("sounds/s4.au", Au(2, 8000, 1, samples, 400));
    WarningCapture warnings;
    EXPECT_EQ(manager_->LoadSound("sounds/s1"), 255);
    EXPECT_EQ(manager_->LoadSound("sounds/s2"), 254);
    // Asking again on each frame, as a game might, must not repeat the warning. The second sound
    // left out is not named at all.
    for (int frame = 0; frame < 2; ++frame)
        for (const char* name : {"sounds/s3", "sounds/s4"})
            EXPECT_EQ(manager_->LoadSound(name), -1) << name;
    EXPECT_EQ(manager_->LoadedBytes(), 800u);
    // The AU file would have been cached had it been decoded, so a missing copy shows that it was
    // turned away first.
    EXPECT_FALSE(std::filesystem::exists(CacheFile("sounds/s4")));
    const std::string line = ": left out, as is any later sound that does not fit: the sounds "
                             "loaded would pass 1000 bytes";
    EXPECT_EQ(warnings.lines, std::vector<std::string>{"sounds/s3" + line});

    // Releasing drops the total from 800 to 400, so the next sound fits. It also allows one new
    // warning, which the failure after it uses up.
    manager_->ReleaseSound(255);
    EXPECT_EQ(manager_->LoadSound("sounds/s4"), 255);
    EXPECT_EQ(manager_->DataSize(255), 400u);
    EXPECT_EQ(manager_->LoadSound("sounds/s3"), -1);
    EXPECT_EQ(warnings.lines, (std::vector<std::string>{"sounds/s3" + line, "sounds/s3" + line}));
}

// The per-user copies of decoded sounds stay within their bound: the oldest give way to a new
// one, and a folder past the bound from an earlier run is brought within it at the next.
// Links in the folder are neither followed nor removed.
TEST_F(SoundLoadingTest, CopiesOfDecodedSoundsStayWithinTheirBoundAcrossRuns)
{
    const std::string samples(1000, '\x11');
    // The three names are equally long, so this one size holds for all their copies.
    const uint64_t copy = Vorn::CachedWavWriter::FileSize(1000, "sounds/c1.au");
    // Room for two and a half copies: the third one pushes out exactly one.
    const uint64_t bound = copy * 5 / 2;
    auto restart = [&]
    {
        manager_ =
            std::make_unique<DSoundManager>(device_, false, DSoundManager::Bounds{1 << 20, bound});
    };
    for (const char* name : {"sounds/c1", "sounds/c2", "sounds/c3"})
        WriteFile(std::string(name) + ".au", Au(2, 8000, 1, samples, 1000));
    WriteFile("outside.wav", "kept");
    // The folder is made by hand because no load has created it yet, and the link must be there
    // before the first one.
    std::filesystem::create_directories(CacheFile("x").parent_path());
    std::filesystem::create_symlink(folder_.Path() / "outside.wav",
                                    CacheFile("x").parent_path() / "link.wav");

    restart();
    for (const char* name : {"sounds/c1", "sounds/c2", "sounds/c3"})
    {
        ASSERT_GE(manager_->LoadSound(name), 0) << name;
        SetFileTime(CacheFile(name), -100); // c1 oldest whatever the clock's grain
    }
    EXPECT_FALSE(std::filesystem::exists(CacheFile("sounds/c1")));
    EXPECT_TRUE(std::filesystem::exists(CacheFile("sounds/c3")));
    // The link adds nothing to the total: two copies are counted and no more.
    EXPECT_EQ(manager_->CachedBytes(), 2 * copy);

    // An earlier run's folder past the bound (a large old copy) is trimmed by the next.
    WriteFile(CacheFile("sounds/old"), std::string(copy * 3, 'o'));
    SetFileTime(CacheFile("sounds/old"), -1000);
    restart();
    // This load can be served from an existing copy, so trimming must not wait for a new one to be
    // written.
    ASSERT_GE(manager_->LoadSound("sounds/c3"), 0);
    EXPECT_FALSE(std::filesystem::exists(CacheFile("sounds/old")));
    EXPECT_LE(manager_->CachedBytes(), bound);
    EXPECT_EQ(ReadFile("outside.wav"), "kept");
    EXPECT_TRUE(std::filesystem::is_symlink(CacheFile("x").parent_path() / "link.wav"));
}

// Once the program is asked to end (a signal), no sound file is read.
TEST_F(SoundLoadingTest, NothingIsReadOnceTheProgramIsAskedToEnd)
{
    WriteFile("sounds/late.au", Au(2, 8000, 1, "\x10\x20", 2));
    WarningCapture warnings;
    // The request is process-wide. The check before Clear uses EXPECT because ASSERT would leave
    // the test there, and later tests could then load nothing.
    Vorn::Platform::ShutdownRequest::Raise();
    EXPECT_EQ(manager_->LoadSound("sounds/late"), -1);
    Vorn::Platform::ShutdownRequest::Clear();
    EXPECT_FALSE(std::filesystem::exists(CacheFile("sounds/late")));
    // Being turned away at the end of the program is not the file's fault, so no warning is given.
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_EQ(manager_->LoadSound("sounds/late"), 255);
}
