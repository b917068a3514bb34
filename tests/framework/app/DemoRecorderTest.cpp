#include "FakeDemoHost.h"

#include "framework/app/DemoCommand.h"
#include "framework/app/DemoRecorder.h"
#include "framework/core/Buffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorn;
using namespace Vorn::Platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{

using VornTest::FakeDemoHost;

// A replayed event as "update: what".
std::string Describe(const FakeDemoHost::Performed& performed)
{
    using Kind = DemoEvent::Kind;
    const DemoEvent& event = performed.event;
    std::string text;
    switch (event.kind)
    {
    case Kind::MouseMove:
        text = "move " + std::to_string(event.x) + "," + std::to_string(event.y);
        break;
    case Kind::MouseButton:
        text = std::string(event.flag ? "down " : "up ") + std::to_string(event.value);
        break;
    case Kind::KeyDown:
        text = "key " + std::to_string(event.value);
        break;
    case Kind::Character:
        text = "char " + std::to_string(event.value);
        break;
    case Kind::MouseWheel:
        text = "wheel " + std::to_string(event.value);
        break;
    case Kind::Close:
        text = "close";
        break;
    default:
        text = "event " + std::to_string(int(event.kind));
        break;
    }
    return std::to_string(performed.update) + ": " + text;
}

DeferredMessage Mouse(uint32_t message, int x, int y)
{
    return {1, message, 0, MakeLParam(x, y)};
}

// A recorder writing into its own stream, and a player reading a copy of that stream.
class DemoStream : public ::testing::Test
{
protected:
    DemoStream()
    {
        recorder.Attach(recorded, recordingHost);
        player.Attach(played, playingHost);
    }

    void Record(uint32_t message, uint32_t wParam = 0, int32_t lParam = 0)
    {
        recorder.RecordMessage({1, message, wParam, lParam}, true, false);
    }

    // A transfer result as the HTTP client writes it.
    void RecordTransfer(int32_t id, uint8_t code, const std::string& content)
    {
        recorder.WriteTiming();
        recorded.PutBits(0, 1);
        recorded.PutBits(uint32_t(DemoCommand::TransferResult), 5);
        recorded.PutInt32(id);
        recorded.PutByte(code);
        recorded.PutString(content);
    }

    std::vector<uint8_t> Bytes() const
    {
        return {recorded.data.begin(), recorded.data.begin() + recorded.ByteLength()};
    }

    // Hands the recorded bytes to the player, as a loaded file would.
    void Load()
    {
        const std::vector<uint8_t> bytes = Bytes();
        played.Assign(bytes.data(), bytes.size());
    }

    // Replays update by update up to the last one, as the main loop does; the events
    // performed, described.
    std::vector<std::string> PlayTo(int last)
    {
        for (playingHost.updates = 0; playingHost.updates <= last; ++playingHost.updates)
        {
            player.ReplayDueCommands();
            if (playingHost.shutdown)
                break;
        }
        std::vector<std::string> log;
        for (const auto& performed : playingHost.performed)
            log.push_back(Describe(performed));
        return log;
    }

    FakeDemoHost recordingHost;
    FakeDemoHost playingHost;
    Buffer recorded;
    Buffer played;
    DemoRecorder recorder;
    DemoRecorder player;
};

TEST_F(DemoStream, WorkedExampleEncodesToTheGivenBytes)
{
    recorder.RecordDisplayMode(false, 60);
    recordingHost.updates = 2;
    recorder.RecordMessage(Mouse(Msg::LButtonDown, 100, 200), true, false);
    recordingHost.updates = 20;
    Record(Msg::Close);
    EXPECT_EQ(recorded.bitSize, 90);
    EXPECT_THAT(Bytes(), ElementsAre(0xe0, 0x02, 0xf0, 0x08, 0x40, 0x06, 0xc8, 0x00, 0xcf, 0xfb,
                                     0xc3, 0x00));

    Load();
    bool windowed = true;
    int refresh = 0;
    player.ReplayDisplayMode(windowed, refresh);
    EXPECT_FALSE(windowed);
    EXPECT_EQ(refresh, 60);
    EXPECT_THAT(PlayTo(100), ElementsAre("2: move 100,200", "2: down 1", "20: close"));
}

TEST_F(DemoStream, TimingDeltasAndIdleBridges)
{
    recordingHost.updates = 20;
    recorder.RecordLoadingDone();
    recorder.RecordLoadingDone();
    // delta 15, idle; delta 5, full 9; delta 0, full 9
    Buffer expected;
    expected.PutBits(15, 4);
    expected.PutBits(0, 1);
    expected.PutBits(31, 5);
    for (int delta : {5, 0})
    {
        expected.PutBits(delta, 4);
        expected.PutBits(0, 1);
        expected.PutBits(9, 5);
    }
    EXPECT_EQ(recorded.data, expected.data);
    EXPECT_EQ(recorded.bitSize, expected.bitSize);

    Load();
    PlayTo(19);
    EXPECT_FALSE(player.IsDemoLoadingDone());
    PlayTo(20);
    EXPECT_TRUE(player.IsDemoLoadingDone());
}

TEST_F(DemoStream, InputRoundTrips)
{
    // Each step: the message recorded at an update, and what playback hands on.
    const struct
    {
        int update;
        uint32_t message;
        uint32_t wParam;
        int x, y;
    } steps[] = {
        {1, Msg::MouseMove, 0, 31, -31}, // a small step: compact
        {1, Msg::MouseMove, 0, 63, 1},   // 32 away: a full position
        {2, Msg::LButtonUp, 0, 63, 1},   // at the position: the button alone
        {2, Msg::RButtonDblClk, 0, 60, 2},
        {3, Msg::MButtonDown, 0, 60, 2},
        {4, Msg::MouseMove, 0, -100, 5}, // far and negative: the low 12 bits
        {4, Msg::MouseMove, 0, -98, 5},  // steps from there add up as playback sees them
        {5, Msg::MouseMove, 0, 10, 6},   // back inside, where it was
        {6, Msg::MouseWheel, MakeWheelWParam(-240, 0), 0, 0},
        {6, Msg::MouseWheel, MakeWheelWParam(100, 0), 0, 0},
        {7, Msg::Char, 0x0416, 0, 0},
        {7, Msg::SysKeyDown, 0x112, 0, 0}, // the low 8 bits of the key
    };
    for (const auto& step : steps)
    {
        recordingHost.updates = step.update;
        Record(step.message, step.wParam, MakeLParam(step.x, step.y));
    }
    Load();
    EXPECT_THAT(PlayTo(10), ElementsAre("1: move 31,-31", "1: move 63,1", "2: up 1", "2: move 60,2",
                                        "2: down -2", "3: down 3", "4: move 3996,5",
                                        "4: move 3998,5", "5: move 10,6", "6: wheel -2",
                                        "6: wheel 0", "7: char 1046", "7: key 18"));
}

TEST_F(DemoStream, ModesAreRecordedOnlyForTheirWindows)
{
    recorder.RecordMessage({2, Msg::ActivateApp, 1, 0}, false, true); // the hidden window
    recorder.RecordMessage({2, Msg::Close, 0, 0}, false, true);
    recorder.RecordMessage({3, Msg::Close, 0, 0}, false, false);  // not ours
    recorder.RecordMessage({1, Msg::Timer, 100, 0}, true, false); // not recorded
    Buffer expected;
    expected.PutBits(0, 4);
    expected.PutBits(0, 1);
    expected.PutBits(6, 5);
    EXPECT_EQ(recorded.data, expected.data);
}

TEST_F(DemoStream, SynchronousAnswersComeBackInOrder)
{
    const uint8_t value[] = {1, 2, 3, 4};
    recorder.RecordRegistryRead(true, 4, value, 4);
    recorder.RecordRegistryRead(false, 0, nullptr, 0);
    recorder.RecordRegistryWrite(false);
    recorder.RecordFileExists(true);
    std::string text = "clip";
    recorder.SyncString(text, true, false);
    bool flag = true;
    recorder.SyncBool(flag, true, false);
    RecordTransfer(5, 1, "body");

    Load();
    uint8_t data[4] = {};
    uint32_t type = 0, size = sizeof(data);
    EXPECT_TRUE(player.ReplayRegistryRead(type, data, size));
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(size, 4u);
    EXPECT_THAT(data, ElementsAreArray(value));
    EXPECT_FALSE(player.ReplayRegistryRead(type, data, size));
    EXPECT_FALSE(player.ReplayRegistryWrite());
    EXPECT_TRUE(player.ReplayFileExists());
    std::string replayed = "live";
    player.SyncString(replayed, false, true);
    EXPECT_EQ(replayed, "clip");
    bool replayedFlag = false;
    player.SyncBool(replayedFlag, false, true);
    EXPECT_TRUE(replayedFlag);
    // A transfer looks at the pending command before it takes it.
    EXPECT_TRUE(player.ReadTiming());
    EXPECT_FALSE(player.IsPendingCompact());
    EXPECT_EQ(player.PendingCode(), uint32_t(DemoCommand::TransferResult));
    EXPECT_EQ(played.GetInt32(), 5);
    played.GetByte();
    EXPECT_EQ(played.GetString(), "body");
    player.ConsumePending();
    EXPECT_EQ(player.Divergences(), 0);
}

TEST_F(DemoStream, RecordedSizesAreBoundedByTheCallerAndTheStream)
{
    // A recorded value larger than the caller's buffer is consumed and the read fails.
    const uint8_t big[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    recorder.RecordRegistryRead(true, 3, big, 8);
    recorder.RecordFileExists(true);
    Load();
    uint8_t data[4] = {};
    uint32_t type = 0, size = sizeof(data);
    EXPECT_FALSE(player.ReplayRegistryRead(type, data, size));
    EXPECT_THAT(data, ElementsAre(0, 0, 0, 0));
    EXPECT_TRUE(player.ReplayFileExists());

    // Counts larger than what the stream holds stop at its end.
    for (const int32_t count : {0x7FFFFFFF, -1})
    {
        Buffer forged;
        forged.PutBits(0, 4);
        forged.PutBits(0, 1);
        forged.PutBits(uint32_t(DemoCommand::SyncData), 5);
        forged.PutInt32(count);
        forged.PutByte(9);
        Buffer stream;
        stream.Assign(forged.data.data(), forged.ByteLength());
        DemoRecorder reader;
        reader.Attach(stream, playingHost);
        Buffer synced;
        reader.SyncBuffer(synced, false, true);
        EXPECT_LE(synced.ByteLength(), 1u) << count;
    }
}

TEST_F(DemoStream, AnswersNobodyAskedForAreSkippedWhole)
{
    // The recorded run read the registry where the played one does not: the dispatcher
    // steps over the payload and finds the key press behind it.
    const uint8_t value[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    recordingHost.updates = 1;
    recorder.RecordRegistryRead(true, 1, value, 6);
    std::string text = "\xFF\xFF\xFF";
    recorder.SyncString(text, true, false);
    RecordTransfer(3, 1, "\xFF\xFF");
    Record(Msg::KeyDown, 'Q');
    Load();
    EXPECT_THAT(PlayTo(5), ElementsAre("1: key 81"));
    EXPECT_EQ(player.Divergences(), 3);
}

TEST_F(DemoStream, PaddingAtTheEndHoldsNoCommand)
{
    // 16 bits of commands leave 0 padding; one more 4-bit-short command leaves 6 bits
    // of zeros that would read as a mouse position at (0, 0).
    recordingHost.updates = 3;
    Record(Msg::MouseMove, 0, MakeLParam(5, 5));
    ASSERT_GT(recorded.ByteLength() * 8 - recorded.bitSize, 4);
    Load();
    EXPECT_THAT(PlayTo(10), ElementsAre("3: move 5,5"));
    EXPECT_TRUE(player.AtEnd());
    // The run stays at the last command's update.
    EXPECT_TRUE(player.IsCommandDue(3));
}

TEST_F(DemoStream, NothingIsDueBeforeItsUpdate)
{
    recordingHost.updates = 4;
    Record(Msg::KeyDown, 'A');
    Load();
    playingHost.updates = 0;
    player.ReplayDueCommands();
    EXPECT_TRUE(playingHost.performed.empty());
    EXPECT_FALSE(player.IsCommandDue(3));
    EXPECT_TRUE(player.IsCommandDue(4));
}

TEST(DemoRecorder, WithoutAHostNothingHappens)
{
    DemoRecorder lone;
    lone.RecordLoadingDone();
    lone.ReplayDueCommands();
    std::string text = "x";
    lone.SyncString(text, true, false);
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(lone.ReplayFileExists());
}

} // namespace
