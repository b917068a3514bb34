/*
 * Checks the two registry stores, one in memory and one kept in a text file, for typed reads,
 * limits and what happens when a save or a load fails. The file tests mostly write through one
 * store and then open a second on the same path, so they see what really reached the disk and not
 * what the first one remembers. WarningCapture collects the messages, since a lasting problem
 * should be told once. The rule behind most tests is that a change which cannot be saved returns
 * false and leaves the old value, in memory as on disk.
 */
#include "platform/system/FileRegistryStore.h"
#include "platform/system/MemoryRegistryStore.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Vorn::Platform;

namespace
{

const std::string kKey = "SOFTWARE\\Tavik";

// Gives a test a path of its own in the temporary folder and removes it afterwards. The folder is
// not created here: tests that put files in it do so themselves, and one relies on the store to
// make it.
class RegistryFolder
{
public:
    RegistryFolder()
        : path(std::filesystem::temp_directory_path() /
               ("vorn-registry-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
    {
        // A run that was cut short may have left a folder under the same process id.
        std::filesystem::remove_all(path);
    }
    ~RegistryFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;

private:
    // Sets apart the folders of one process, where the process id alone would be the same.
    static inline int counter = 0;
};

} // namespace

TEST(RegistryStoreTest, TypedReadsKeepMissingApartFromWrongType)
{
    MemoryRegistryStore store;
    EXPECT_TRUE(store.WriteDword(kKey, "MusicVolume", 85));
    EXPECT_TRUE(store.WriteString(kKey, "PreferredX", "12"));
    EXPECT_TRUE(store.WriteBinary(kKey, "Blob", {1, 2, 3}));
    // The type says Dword but there are two bytes instead of four, so reading it as one has to
    // give WrongType below.
    EXPECT_TRUE(store.Write(kKey, "Short", {RegistryType::Dword, {1, 2}}));

    uint32_t dword = 7;
    std::string text;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(store.ReadDword(kKey, "MusicVolume", dword), RegistryResult::Ok);
    EXPECT_EQ(dword, 85u);
    EXPECT_EQ(store.ReadDword(kKey, "musicvolume", dword), RegistryResult::Ok); // case folded
    // Set back to 7 so that the check after the four failing reads shows that none of them touched
    // the output.
    dword = 7;
    EXPECT_EQ(store.ReadDword(kKey, "PreferredX", dword), RegistryResult::WrongType);
    EXPECT_EQ(store.ReadDword(kKey, "Short", dword), RegistryResult::WrongType);
    EXPECT_EQ(store.ReadDword(kKey, "Nothing", dword), RegistryResult::Missing);
    EXPECT_EQ(store.ReadDword("SOFTWARE\\Other", "MusicVolume", dword), RegistryResult::Missing);
    EXPECT_EQ(dword, 7u);
    EXPECT_EQ(store.ReadString(kKey, "PreferredX", text), RegistryResult::Ok);
    EXPECT_EQ(text, "12");
    EXPECT_EQ(store.ReadBinary(kKey, "Blob", bytes), RegistryResult::Ok);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));

    // Deleting folds the name as well, and the second call returns false because nothing is left
    // to delete.
    EXPECT_TRUE(store.Delete(kKey, "MUSICVOLUME"));
    EXPECT_FALSE(store.Delete(kKey, "MusicVolume"));
    EXPECT_EQ(store.ReadDword(kKey, "MusicVolume", dword), RegistryResult::Missing);
}

TEST(RegistryStoreTest, FileStoreSurvivesReopenWithSubkeysAndOddNames)
{
    RegistryFolder folder;
    // Neither folder of this path exists yet, so the first write has to create them.
    const std::string path = (folder.path / "Tavik" / "registry").string();
    {
        FileRegistryStore store(path);
        EXPECT_TRUE(store.WriteDword(kKey, "Muted", 0xFFFFFFFFu));
        // Tab and newline separate the fields and lines of the file and "%" starts an escape, so
        // all three must be escaped to come back unchanged.
        EXPECT_TRUE(store.WriteString(kKey + "\\Test3D", "RuntimeError", "a\tb\nc%d"));
        EXPECT_TRUE(store.WriteBinary(kKey, "Odd\tname%", {}));
        EXPECT_TRUE(store.WriteDword(kKey, "Gone", 1));
        EXPECT_TRUE(store.Delete(kKey, "Gone"));
    }
    FileRegistryStore reopened(path);
    uint32_t dword = 0;
    std::string text;
    // Starts with a byte in it, so that an empty value must really clear the output.
    std::vector<uint8_t> bytes = {9};
    EXPECT_EQ(reopened.ReadDword(kKey, "Muted", dword), RegistryResult::Ok);
    EXPECT_EQ(dword, 0xFFFFFFFFu);
    EXPECT_EQ(reopened.ReadString(kKey + "\\Test3D", "RuntimeError", text), RegistryResult::Ok);
    EXPECT_EQ(text, "a\tb\nc%d");
    EXPECT_EQ(reopened.ReadBinary(kKey, "Odd\tname%", bytes), RegistryResult::Ok);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(reopened.ReadDword(kKey, "Gone", dword), RegistryResult::Missing);
    // No temporary file is left beside it.
    int files = 0;
    // Adds one for each regular file, so a leftover temporary would make the count 2.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path / "Tavik"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(RegistryStoreTest, FailedWriteReportsFalseAndKeepsTheOldValue)
{
    RegistryFolder folder;
    std::filesystem::create_directories(folder.path);
    // The store's folder is a file, so nothing can be written there.
    std::ofstream(folder.path / "blocker") << "x";
    WarningCapture warnings;
    // A plain file stands where a folder is needed, so the store can neither find a file nor make
    // one.
    FileRegistryStore store((folder.path / "blocker" / "registry").string());
    EXPECT_TRUE(warnings.lines.empty()) << "nothing to read is no problem";
    EXPECT_FALSE(store.WriteDword(kKey, "Muted", 1));
    EXPECT_FALSE(store.WriteDword(kKey, "Muted", 2));
    uint32_t dword = 0;
    // The refused value must not linger in memory, or the program would go on with a setting that
    // was never saved.
    EXPECT_EQ(store.ReadDword(kKey, "Muted", dword), RegistryResult::Missing);
    // Said once, at the first failed save.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("settings cannot be saved: " + store.GetPath()),
              std::string::npos)
        << warnings.lines[0];
}

TEST(RegistryStoreTest, UnreadableFileIsKeptAsideNotReplaced)
{
    const std::string good = "VornRegistry 1\nK\tA\t4\t05000000\n";
    // Two hex digits make one byte, so 2 * kMaxValueBytes + 2 digits are exactly one byte more
    // than a value may have.
    const std::string bigValue = "K\tB\t3\t" + std::string(2 * kMaxValueBytes + 2, '0') + "\n";
    // A wrong start of the file (header, line ending or encoding) makes all of it unreadable,
    // while one bad line costs only that line. In either case the file is set aside. The value
    // "05000000" is 5 with its lowest byte first.
    const struct
    {
        const char* what;
        std::string text;
        bool keepsA; // the value that could be read is used
    } cases[] = {
        {"other line endings", "VornRegistry 1\r\nK\tA\t4\t05000000\r\n", false},
        {"another encoding", std::string("\xFF\xFEV\0o\0r\0n\0", 10), false},
        {"unknown header", "VornRegistry 2\nK\tA\t4\t05000000\n", false},
        {"a damaged line", good + "K\tB\t4\t0500000\n", true},
        {"a value above the bound", good + bigValue, true},
    };
    for (const auto& c : cases)
    {
        RegistryFolder folder;
        std::filesystem::create_directories(folder.path);
        const auto path = folder.path / "registry";
        std::ofstream(path, std::ios::binary) << c.text;
        // The first name for the copy is already taken, so the store has to move on to
        // "registry.unreadable.2" and leave the older copy alone.
        std::ofstream(folder.path / "registry.unreadable") << "older";

        WarningCapture warnings;
        FileRegistryStore store(path.string());
        uint32_t dword = 0;
        EXPECT_EQ(store.ReadDword("K", "A", dword) == RegistryResult::Ok, c.keepsA) << c.what;
        ASSERT_EQ(warnings.lines.size(), 1u) << c.what;
        const auto aside = folder.path / "registry.unreadable.2";
        EXPECT_NE(warnings.lines[0].find("could not be read"), std::string::npos) << c.what;
        EXPECT_NE(warnings.lines[0].find("kept as " + aside.string()), std::string::npos)
            << warnings.lines[0];

        // Writing after the bad start must make a usable file at the old path while the copy keeps
        // the original bytes, both of which are checked next.
        EXPECT_TRUE(store.WriteDword("K", "New", 1));
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text) << c.what;
        EXPECT_EQ(FileRegistryStore(path.string()).ReadDword("K", "New", dword),
                  RegistryResult::Ok);
    }
}

TEST(RegistryStoreTest, ValuesAboveTheBoundAreRefused)
{
    RegistryFolder folder;
    FileRegistryStore store((folder.path / "registry").string());
    MemoryRegistryStore memory;
    // Both stores must keep the same bound, or a value accepted in memory could not be saved to a
    // file.
    for (RegistryStore* target : std::initializer_list<RegistryStore*>{&store, &memory})
    {
        EXPECT_FALSE(target->WriteBinary(kKey, "Big", std::vector<uint8_t>(kMaxValueBytes + 1)));
        // Exactly the bound is still allowed; the fill of 7 lets the read after reopening tell
        // real content from zeros.
        EXPECT_TRUE(target->WriteBinary(kKey, "Largest", std::vector<uint8_t>(kMaxValueBytes, 7)));
        std::vector<uint8_t> bytes;
        EXPECT_EQ(target->ReadBinary(kKey, "Big", bytes), RegistryResult::Missing);
    }
    std::vector<uint8_t> bytes;
    EXPECT_EQ(FileRegistryStore(store.GetPath()).ReadBinary(kKey, "Largest", bytes),
              RegistryResult::Ok);
    EXPECT_EQ(bytes, std::vector<uint8_t>(kMaxValueBytes, 7));
}

// A write that changes no value writes no file: a file marked read-only, which every save
// refuses, shows whether one was written. A file that could not be read holds nothing, so
// there the same value is written.
TEST(RegistryStoreTest, OnlyAChangedValueIsWritten)
{
    RegistryFolder folder;
    std::filesystem::create_directories(folder.path);
    const auto path = folder.path / "registry";
    // A lambda, because the file exists only after the first writes and may be locked only then.
    const auto readOnly = [&]
    { std::filesystem::permissions(path, std::filesystem::perms::owner_read); };
    FileRegistryStore store(path.string());
    ASSERT_TRUE(store.WriteDword(kKey, "Muted", 1));
    ASSERT_TRUE(store.WriteString(kKey, "Name", "a"));
    readOnly();
    WarningCapture warnings;
    EXPECT_TRUE(store.WriteDword(kKey, "Muted", 1));
    EXPECT_TRUE(store.WriteDword(kKey, "MUTED", 1)); // names fold
    EXPECT_TRUE(store.WriteString(kKey, "Name", "a"));
    // The message reads the first line, which is there whenever the check fails; it is not
    // evaluated otherwise.
    EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
    EXPECT_FALSE(store.WriteDword(kKey, "Muted", 2));
    // These are the same four bytes that the Dword 1 has, so only the type differs, and that alone
    // counts as a change.
    EXPECT_FALSE(store.Write(kKey, "Muted", {RegistryType::Binary, {1, 0, 0, 0}})); // its type
    EXPECT_FALSE(store.WriteDword(kKey, "Other", 1));
    EXPECT_FALSE(store.Delete(kKey, "Muted"));
    uint32_t dword = 0;
    // After four refused changes the old value is still there, the deleted one included.
    EXPECT_EQ(store.ReadDword(kKey, "Muted", dword), RegistryResult::Ok);
    EXPECT_EQ(dword, 1u);

    // Writing has to be allowed again before the test can put its own text in the file.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    // The line for "B" has a single hex digit, which is half a byte, and so marks the whole file
    // as damaged although "A" can be read.
    std::ofstream(path, std::ios::binary) << "VornRegistry 1\nK\tA\t4\t05000000\nK\tB\t4\t0\n";
    FileRegistryStore damaged(path.string());
    EXPECT_TRUE(damaged.WriteDword("K", "A", 5));
    // Had the write been skipped as unchanged, a new store would not find "A" here.
    EXPECT_EQ(FileRegistryStore(path.string()).ReadDword("K", "A", dword), RegistryResult::Ok);
}

// Changes held together reach the file once, at the end of the outermost hold, with every
// value; a hold whose write fails takes its changes back, as a failed write does.
TEST(RegistryStoreTest, HeldChangesAreWrittenOnceAtTheirEnd)
{
    RegistryFolder folder;
    std::filesystem::create_directories(folder.path);
    const auto path = folder.path / "registry";
    // Opens a new store for each question, so it sees the file and not what the holding store has
    // in memory. -1 stands for a value that is missing or no Dword.
    const auto onDisk = [&](const std::string& name)
    {
        uint32_t dword = 0;
        return FileRegistryStore(path.string()).ReadDword(kKey, name, dword) == RegistryResult::Ok
                   ? static_cast<int>(dword)
                   : -1;
    };
    FileRegistryStore store(path.string());
    ASSERT_TRUE(store.WriteDword(kKey, "Muted", 1));
    {
        const RegistryStore::Changes outer(store);
        EXPECT_TRUE(store.WriteDword(kKey, "Muted", 0));
        {
            // The end of this inner hold must not write yet; the checks after its block, still
            // inside the outer one, show that.
            const RegistryStore::Changes inner(store);
            for (int i = 0; i < 8; ++i)
                EXPECT_TRUE(store.WriteDword(kKey, "Value" + std::to_string(i), i));
            // A value made and deleted within the same hold must leave no trace in the file.
            EXPECT_TRUE(store.Delete(kKey, "Value0"));
        }
        uint32_t dword = 9;
        EXPECT_EQ(store.ReadDword(kKey, "Muted", dword), RegistryResult::Ok);
        EXPECT_EQ(dword, 0u) << "the store reads what it holds";
        EXPECT_EQ(onDisk("Muted"), 1) << "nothing written before the end";
        EXPECT_EQ(onDisk("Value7"), -1);
    }
    EXPECT_EQ(onDisk("Muted"), 0);
    EXPECT_EQ(onDisk("Value0"), -1);
    EXPECT_EQ(onDisk("Value7"), 7);

    // Without write permission on the folder no new file can be made in it, so the save at the end
    // of the hold fails.
    std::filesystem::permissions(folder.path, std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_exec);
    WarningCapture warnings;
    {
        const RegistryStore::Changes held(store);
        // Writes in a hold return true because nothing is saved yet. The failure shows only at the
        // end of the hold, as a warning and by the values going back.
        EXPECT_TRUE(store.WriteDword(kKey, "Muted", 1));
        EXPECT_TRUE(store.WriteDword(kKey, "New", 1));
    }
    // The permission comes back before the checks, and the folder must be writable for its removal
    // at the end of the test.
    std::filesystem::permissions(folder.path, std::filesystem::perms::owner_all);
    EXPECT_EQ(warnings.lines.size(), 1u);
    uint32_t dword = 9;
    EXPECT_EQ(store.ReadDword(kKey, "Muted", dword), RegistryResult::Ok);
    // 0 is the value of the last hold that was saved, not the one the test started with.
    EXPECT_EQ(dword, 0u) << "taken back";
    EXPECT_EQ(store.ReadDword(kKey, "New", dword), RegistryResult::Missing);
    EXPECT_EQ(onDisk("Value7"), 7);
}

// A file of exactly the bound: a value that keeps its size is saved, one that would make the
// file larger is refused in one line and the file left as it was, so the next start reads
// every value again.
TEST(RegistryStoreTest, AFileAtTheBoundSurvivesAStartASaveAndASecondStart)
{
    RegistryFolder folder;
    std::filesystem::create_directories(folder.path);
    const auto path = folder.path / "registry";
    std::string text = "VornRegistry 1\n" + kKey + "\tInProgress\t4\t00000000\n";
    // Adds lines of filler until the file has exactly the size of the bound, each with a name of
    // its own so that none replaces another.
    for (int n = 0; text.size() < FileRegistryStore::kMaxFileBytes; ++n)
    {
        const std::string start = kKey + "\\Filler\tv" + std::to_string(n) + "\t3\t";
        // What is left for the digits once the start of the line and its newline are taken off.
        const size_t room = FileRegistryStore::kMaxFileBytes - text.size() - start.size() - 1;
        // Clearing the lowest bit gives an even number of digits, as whole bytes need: 7 left
        // becomes 6, which is three bytes. The other limit keeps a line within the bound for one
        // value.
        text += start + std::string(std::min(room & ~size_t{1}, 2 * kMaxValueBytes), 'a') + "\n";
    }
    // Stops the test if the filler did not end on the bound exactly, since the checks below mean
    // nothing for any other size.
    ASSERT_EQ(text.size(), FileRegistryStore::kMaxFileBytes);
    std::ofstream(path, std::ios::binary) << text;

    WarningCapture warnings;
    MemoryRegistryStore::Entries saved;
    {
        FileRegistryStore store(path.string());
        // "00000000" becomes "01000000", so the line keeps its length and the file its size.
        EXPECT_TRUE(store.WriteDword(kKey, "InProgress", 1));
        // A new value needs a line of its own, 37 bytes here, for which a full file has no room.
        EXPECT_FALSE(store.WriteDword(kKey, "ScreenMode", 1));
        EXPECT_FALSE(store.WriteDword(kKey, "PreferredX", 1));
        // The refusals before must not leave the store unable to accept what it already holds.
        EXPECT_TRUE(store.WriteDword(kKey, "InProgress", 1));
        // Copied out, because the store ends with this block and the second start is compared with
        // it.
        saved = store.GetEntries();
    }
    // The size named is that of the first refused write, with the "ScreenMode" line added. The
    // second refusal adds no line to the warnings.
    EXPECT_EQ(warnings.lines,
              std::vector<std::string>{
                  "settings cannot be saved: " + path.string() +
                  " is kept as it was (it would take " +
                  std::to_string(text.size() + (kKey + "\tScreenMode\t4\t01000000\n").size()) +
                  " bytes, more than the 16 MiB it can hold); changes made "
                  "now are lost when the program ends"});
    FileRegistryStore again(path.string());
    EXPECT_EQ(again.GetEntries().size(), saved.size());
    // Compares value by value after the sizes matched, so a failure names the entry that was lost
    // or changed.
    for (const auto& [folded, entry] : saved)
    {
        RegistryValue value;
        EXPECT_TRUE(again.Read(entry.key, entry.name, value) && value == entry.value) << entry.name;
    }
    EXPECT_EQ(std::filesystem::file_size(path), FileRegistryStore::kMaxFileBytes);
    // Still the one line from before: the second start read the full file without complaint.
    EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST(RegistryStoreTest, TemporariesOfEndedWritersAreRemovedAtStart)
{
    RegistryFolder folder;
    std::filesystem::create_directories(folder.path);
    // A temporary is removed only when its name is the store's file name, the mark and the number
    // of a process that has ended. Another program may still be writing the one whose process
    // runs.
    const struct
    {
        const char* name;
        bool kept;
    } files[] = {
        {"registry.tmp999999999", false}, // no such process
        {"registry.tmp1", true},          // a process that runs
        {"registry.tmpabc", true},        // not a temporary of the store
        {"other.tmp999999999", true},
    };
    for (const auto& file : files)
        std::ofstream(folder.path / file.name) << "x";

    // Opening the store is all it takes; nothing is written or read before the files are checked.
    FileRegistryStore store((folder.path / "registry").string());
    for (const auto& file : files)
        EXPECT_EQ(std::filesystem::exists(folder.path / file.name), file.kept) << file.name;
}

TEST(RegistryStoreTest, ParseSkipsDamagedLines)
{
    // Four damaged lines stand between two good ones, so the parser has to go on after each. In
    // the last line "%5c" is a backslash, which makes the key "K\1", and the bytes 68 69 are "hi".
    const std::string text = "VornRegistry 1\n"
                             "K\tA\t4\t05000000\n"
                             "K\tB\t4\t0500000\n"   // odd hex
                             "K\tC\tx\t00\n"        // bad type
                             "K\tD\t4\n"            // missing field
                             "K%zz\tE\t4\t00\n"     // bad escape
                             "K%5c1\tF\t1\t6869\n"; // escaped backslash
    const auto entries = FileRegistryStore::Parse(text);
    ASSERT_EQ(entries.size(), 2u);
    // The entries go into a memory store so that the typed reads can check them.
    MemoryRegistryStore store;
    for (const auto& [folded, entry] : entries)
        store.Write(entry.key, entry.name, entry.value);
    uint32_t dword = 0;
    std::string s;
    EXPECT_EQ(store.ReadDword("K", "A", dword), RegistryResult::Ok);
    EXPECT_EQ(dword, 5u);
    EXPECT_EQ(store.ReadString("K\\1", "F", s), RegistryResult::Ok);
    EXPECT_EQ(s, "hi");
    // An unknown header yields no entries, even though the line after it is well formed.
    EXPECT_TRUE(FileRegistryStore::Parse("Other 1\nK\tA\t4\t05000000\n").empty());
    // Written out and parsed again, both entries must survive, including the key whose backslash
    // was escaped.
    EXPECT_EQ(FileRegistryStore::Parse(FileRegistryStore::Serialize(entries)).size(), 2u);
}
