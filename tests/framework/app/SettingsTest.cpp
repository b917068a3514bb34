/*
 * Checks how the app moves its settings between its own fields and a registry store, and how its
 * registry and file helpers answer on success, on failure and with no key. Most tests put values
 * straight into the fixture's store or read them there, and use the app for the other half of the
 * trip. registryKey has to be set before a call, because the app builds its path from it. Two
 * small classes below supply a store that refuses writes and a recorder that logs each outcome in
 * call order.
 */
#include "AppFixture.h"

#include "platform/system/RegistryStore.h"

#include <cstring>

using namespace Vorn;
using namespace Vorn::Platform;
using VornTest::AppFixture;

namespace
{

// The path the app builds from registryKey "Tavik". Direct store access and app calls meet only
// while both lead to this key.
const std::string kKey = "SOFTWARE\\Tavik";

// A store whose writes all fail.
class FailingStore : public MemoryRegistryStore
{
public:
    bool Write(const std::string&, const std::string&, const RegistryValue&) override
    {
        return false;
    }
};

// A recorder that logs the registry outcomes it is given.
class LoggingRecorder : public DemoRecorder
{
public:
    void RecordRegistryWrite(bool ok) override { log += ok ? "W1 " : "W0 "; }
    // The byte count goes into the log too, so a test can check how much was read: a four-byte
    // read shows as R1:4.
    void RecordRegistryRead(bool ok, uint32_t, const uint8_t*, uint32_t size) override
    {
        log += ok ? "R1:" + std::to_string(size) + " " : "R0 ";
    }
    void RecordFileExists(bool exists) override { log += exists ? "F1 " : "F0 "; }
    std::string log;
};

} // namespace

TEST_F(AppFixture, LoadSettingsConvertsAndBringsValuesIntoRange)
{
    // Volumes are stored as percentages: 55 becomes 0.55, 250 is cut to 1.0, and 0xFFFFFFF6 taken
    // as signed is -10 and raised to 0.0. A stored Muted of 3 gives a mute count of 1, not 3.
    // ScreenMode 0 leaves the app windowed and 2 makes it full screen.
    const struct
    {
        const char* name;
        uint32_t stored;
        double musicVolume;
        int muteCount;
        bool windowed;
    } cases[] = {
        {"MusicVolume", 55, 0.55, 0, true},
        {"MusicVolume", 250, 1.0, 0, true},
        {"MusicVolume", 0xFFFFFFF6u, 0.0, 0, true}, // -10
        {"Muted", 3, 0.85, 1, true},
        {"Muted", 0, 0.85, 0, true},
        {"ScreenMode", 2, 0.85, 0, false},
        {"ScreenMode", 0, 0.85, 0, true},
    };
    for (const auto& c : cases)
    {
        registry->GetEntries();
        // With all three values gone, a row sees only the one it writes next. The fields without a
        // stored value must then keep what is assigned below, such as 0.85 for the volume.
        registry->Delete(kKey, "MusicVolume");
        registry->Delete(kKey, "Muted");
        registry->Delete(kKey, "ScreenMode");
        registry->WriteDword(kKey, c.name, c.stored);
        app->registryKey = "Tavik";
        app->musicVolume = 0.85;
        app->muteCount = 0;
        app->windowed = true;
        app->LoadSettings();
        EXPECT_DOUBLE_EQ(app->musicVolume, c.musicVolume) << c.name << " " << c.stored;
        EXPECT_EQ(app->muteCount, c.muteCount) << c.name << " " << c.stored;
        EXPECT_EQ(app->windowed, c.windowed) << c.name << " " << c.stored;
    }
}

TEST_F(AppFixture, LoadSettingsIgnoresWrongTypesAndMarksTheRunInProgress)
{
    // PreferredX is text where a number is wanted, so the load passes over it and the field stays
    // at -1. PreferredY has the right type and is taken.
    registry->WriteString(kKey, "PreferredX", "12");
    registry->WriteDword(kKey, "PreferredY", 30);
    registry->WriteDword(kKey, "WaitForVSync", 1);
    // SaveSettings sets this mark to 0, so finding 1 means that the last run ended without saving.
    registry->WriteDword(kKey, "InProgress", 1);
    app->registryKey = "Tavik";
    app->LoadSettings();
    EXPECT_EQ(app->preferredX, -1);
    EXPECT_EQ(app->preferredY, 30);
    EXPECT_TRUE(app->waitForVSync);
    EXPECT_FALSE(app->previousRunEndedNormally);
    EXPECT_TRUE(app->settingsLoaded);
    // The mark must be 1 after the load, or a crash in this run would go unnoticed at the next
    // start.
    uint32_t inProgress = 0;
    EXPECT_EQ(registry->ReadDword(kKey, "InProgress", inProgress), RegistryResult::Ok);
    EXPECT_EQ(inProgress, 1u);
}

TEST_F(AppFixture, InScreensaverModeInProgressStaysAsItWas)
{
    app->registryKey = "Tavik";
    app->screenSaver = true;
    app->LoadSettings();
    // Missing, not Ok with 0: in this mode the load must not create the entry at all.
    uint32_t value = 0;
    EXPECT_EQ(registry->ReadDword(kKey, "InProgress", value), RegistryResult::Missing);
}

TEST_F(AppFixture, SaveSettingsWritesTheTable)
{
    app->registryKey = "Tavik";
    // 0.857 is 85.7 percent and is stored as 85, so the fraction is dropped, not rounded.
    app->musicVolume = 0.857;
    app->sfxVolume = 0.5;
    // With both counts at 1 the mute is wholly automatic, so Muted is saved as 0 and the next run
    // does not start silent.
    app->muteCount = 1;
    app->autoMuteCount = 1;
    app->windowed = false;
    app->preferredX = 17;
    app->SaveSettings();
    // preferredY still holds -1 here, which as a DWORD is 0xFFFFFFFF.
    const struct
    {
        const char* name;
        uint32_t value;
    } expected[] = {{"MusicVolume", 85},  {"SfxVolume", 50},  {"Muted", 0},
                    {"ScreenMode", 1},    {"PreferredX", 17}, {"PreferredY", 0xFFFFFFFFu},
                    {"CustomCursors", 0}, {"InProgress", 0},  {"WaitForVSync", 0}};
    for (const auto& e : expected)
    {
        // No row expects 12345, so a read that leaves the variable alone cannot pass by chance.
        uint32_t value = 12345;
        EXPECT_EQ(registry->ReadDword(kKey, e.name, value), RegistryResult::Ok) << e.name;
        EXPECT_EQ(value, e.value) << e.name;
    }
}

TEST_F(AppFixture, RegistryKeysSubkeysAndTheStringTableOverride)
{
    // A trailing slash or backslash is dropped, and an empty key gives an empty path, not the bare
    // SOFTWARE prefix.
    const struct
    {
        const char* key;
        const char* expectedPath;
    } cases[] = {{"Tavik", "SOFTWARE\\Tavik"},
                 {"Tavik\\", "SOFTWARE\\Tavik"},
                 {"Tavik/", "SOFTWARE\\Tavik"},
                 {"", ""}};
    for (const auto& c : cases)
    {
        app->registryKey = c.key;
        EXPECT_EQ(app->RegistryKeyPath(), c.expectedPath) << c.key;
    }

    app->registryKey = "Tavik\\";
    // The backslash splits the name: Test3D becomes a subkey of the app's path and RuntimeError
    // the value inside it.
    EXPECT_TRUE(app->WriteRegistryString("Test3D\\RuntimeError", "lost"));
    std::string text;
    EXPECT_EQ(registry->ReadString(kKey + "\\Test3D", "RuntimeError", text), RegistryResult::Ok);
    EXPECT_EQ(text, "lost");

    // A RegistryKey entry in the string table wins over the key already set, and LoadSettings
    // makes the change.
    app->SetText("RegistryKey", L"Other");
    app->LoadSettings();
    EXPECT_EQ(app->registryKey, "Other");
}

TEST_F(AppFixture, AnEmptyKeyDisablesTheRegistry)
{
    app->registryKey = "";
    int32_t value = 0;
    EXPECT_FALSE(app->WriteRegistryInt("A", 1));
    EXPECT_FALSE(app->ReadRegistryInt("A", value));
    app->LoadSettings();
    EXPECT_TRUE(app->settingsLoaded);
    EXPECT_TRUE(registry->GetEntries().empty());
}

TEST_F(AppFixture, FailedWritesReportAndRecordFalse)
{
    auto recorder = std::make_unique<LoggingRecorder>();
    // The move below hands ownership to the app, so this plain pointer is the test's only way to
    // the log and is good only while the app keeps the recorder.
    LoggingRecorder* log = recorder.get();
    app->SetDemoRecorder(std::move(recorder));
    app->recording = true;
    app->registryKey = "Tavik";
    EXPECT_TRUE(app->WriteRegistryBool("Is3D", true));
    bool is3D = false;
    EXPECT_TRUE(app->ReadRegistryBool("Is3D", is3D));
    EXPECT_TRUE(is3D);
    int32_t missing = 0;
    EXPECT_FALSE(app->ReadRegistryInt("Missing", missing));
    app->SetRegistryStore(std::make_unique<FailingStore>());
    EXPECT_FALSE(app->WriteRegistryInt("Is3D", 0));
    // In call order: the bool written, the same bool read back as four bytes, the missing value,
    // and the write that FailingStore refused.
    EXPECT_EQ(log->log, "W1 R1:4 R0 W0 ");
    app->recording = false;
}

TEST_F(AppFixture, ReadsFailWhenTheBufferIsTooSmall)
{
    app->registryKey = "Tavik";
    registry->WriteString(kKey, "Long", "12345");
    uint8_t data[4] = {};
    // size works both ways: it goes in as the room in data and comes back as the bytes read, 2 for
    // "12". Five characters do not fit into four bytes, and the read then fails instead of cutting
    // the text.
    uint32_t size = sizeof(data);
    uint32_t type = 0;
    EXPECT_FALSE(app->ReadRegistryValue("Long", type, data, size));
    registry->WriteString(kKey, "Short", "12");
    EXPECT_TRUE(app->ReadRegistryValue("Short", type, data, size));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(type, RegistryType::String);
    int32_t number = 0;
    EXPECT_FALSE(app->ReadRegistryInt("Short", number)); // wrong type
}

TEST_F(AppFixture, DeleteRegistryValue)
{
    app->registryKey = "Tavik";
    app->WriteRegistryBool("Test3D\\Warning", true);
    app->DeleteRegistryValue(L"Test3D\\Warning");
    bool flag = false;
    EXPECT_FALSE(app->ReadRegistryBool("Test3D\\Warning", flag));
}

TEST_F(AppFixture, AfterTheUserClosedDuringPlaybackNothingIsAskedOrRead)
{
    app->registryKey = "Tavik";
    app->playing = true;
    // With both flags set the calls answer without touching the store or the disk: a write reports
    // success, a read fails, and a file counts as existing even if it does not.
    app->closedByUser = true;
    EXPECT_TRUE(app->WriteRegistryInt("A", 1));
    int32_t value = 0;
    EXPECT_FALSE(app->ReadRegistryInt("A", value));
    EXPECT_TRUE(app->FileExists("no such file anywhere"));
    EXPECT_TRUE(registry->GetEntries().empty());
    app->playing = false;
}

TEST_F(AppFixture, FileExistsAndReadFileToBuffer)
{
    const std::string path = testing::TempDir() + "vorn-app-file.bin";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("abc", file);
        std::fclose(file);
    }
    EXPECT_TRUE(app->FileExists(path));
    EXPECT_FALSE(app->FileExists(path + ".missing"));
    Buffer buffer;
    ASSERT_TRUE(app->ReadFileToBuffer(path, buffer));
    // The buffer holds the file's bytes alone, without the length that PutString would put in
    // front.
    ASSERT_EQ(buffer.ByteLength(), 3u);
    EXPECT_EQ(std::memcmp(buffer.Data(), "abc", 3), 0);
    EXPECT_FALSE(app->ReadFileToBuffer(path + ".missing", buffer));
    std::remove(path.c_str());
}
