/*
 * Builds small archives in memory, writes them to a temporary folder, mounts them, and compares
 * what opening, reading, seeking and searching return with expected text or numbers. The usual
 * path is writer, stored file, mount, then a handle that is read and closed; small helpers turn
 * the results into strings so that tables of cases can be compared. An archive has to be mounted
 * before its names can be found. Two things outlive a single step: the working directory, which
 * two tests move and which decides where relative names lead, and the global archive object, which
 * one test withdraws and publishes again.
 */
#include "framework/resources/PakInterface.h"
#include "framework/resources/PakFile.h"
#include "framework/resources/PakFormat.h"
#include "tests/framework/resources/TempFolder.h"
#include "tools/PakWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using Vorn::Tools::PakWriter;

namespace
{

// Reads from the handle's current position to the end and leaves the handle open for the caller to
// close. The buffer holds only 7 bytes, so "0123456789" takes reads of 7 and 3 bytes before the 0
// that ends the loop, which also exercises reads that continue where the last one stopped.
std::string ReadPakFile(PakInterface& pak, PakFileHandle* handle)
{
    std::string data;
    char buffer[7];
    std::size_t got;
    while ((got = pak.Read(buffer, 1, sizeof buffer, handle)) > 0)
        data.append(buffer, got);
    return data;
}

// Reads an archived file by name through a local archive file system; "<none>" when missing.
std::string ReadNamed(PakInterface& pak, const std::string& name, const std::string& mode = "rb")
{
    PakFileHandle* handle = pak.Open(name, mode);
    // The marker keeps a missing file distinct from an empty one, which opens and gives "".
    if (handle == nullptr)
        return "<none>";
    std::string data = ReadPakFile(pak, handle);
    pak.Close(handle);
    return data;
}

// Gives the tests their own temporary folder and an archive object with nothing mounted by the
// fixture. Members are destroyed in reverse order, so pak goes before folder; keep that order, as
// pak works on archives stored under the folder.
class PakInterfaceTest : public ::testing::Test
{
protected:
    // Mounts the given stored bytes as "test.pak" into the local archive file system.
    bool Mount(const std::string& stored, const std::string& path = "test.pak")
    {
        // The bytes are written as they are, so they must already be in scrambled form, as Build
        // returns them. Output of BuildPlain has to go through Scramble first.
        TempFolder::Write(path, stored);
        return pak.AddPakFile(path);
    }

    TempFolder folder;
    PakInterface pak;
};

// Reads a handle's remaining bytes as "<position before>:<text>".
std::string Describe(PakInterface& pak, PakFileHandle* handle)
{
    if (handle == nullptr)
        return "<none>";
    // The position has to be taken before the read, which moves it to the end. A handle already at
    // the end of a ten-byte entry gives "10:". This helper also closes the handle, so callers must
    // not use it afterwards.
    std::string text = std::to_string(pak.Tell(handle)) + ":";
    text += ReadPakFile(pak, handle);
    pak.Close(handle);
    return text;
}

// Every file name a search delivers, in order, with its size (and "/" for folders).
std::vector<std::string> FindAll(PakInterface& pak, const std::string& pattern)
{
    std::vector<std::string> found;
    PakFindData data;
    // FindFirst already fills data with the first match, hence the do-while: asking FindNext first
    // would lose that match. When nothing matches the handle is null, and there is no search to
    // close.
    PakFindHandle* handle = pak.FindFirst(pattern, data);
    if (handle == nullptr)
        return found;
    // A match is written as name, colon and size, so a five-byte a.png becomes "a.png:5" and a
    // folder named folder.png becomes "folder.png:0/".
    do
        found.push_back(data.fileName + ":" + std::to_string(data.sizeLow) +
                        (data.attributes & kFindAttributeFolder ? "/" : ""));
    while (pak.FindNext(handle, data));
    EXPECT_EQ(pak.FindClose(handle), 1);
    return found;
}

// Puts one space between parts and none in front, so an empty list gives "" and two matches give
// "a.png:5 B.png:2".
std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

TEST_F(PakInterfaceTest, ListedEdgeCases)
{
    // The data folder is a subfolder, so that the temporary folder lies outside it.
    TempFolder::Write("data/images/bg.png", "loose outside the data folder");
    std::filesystem::create_directories("work");
    // Relative names from here on lead into work. The loose bg.png written above stays outside it,
    // so the same relative name means the archived file here, while the full path through the
    // temporary folder reaches the loose one.
    std::filesystem::current_path("work");
    const std::string work = std::filesystem::current_path().string();

    PakWriter writer;
    writer.Add("data\\images\\bg.png", "bg");
    writer.Add("sounds\\a.wav", "wav");
    writer.Add("ten", "0123456789");
    writer.Add("crlf", "A\r\nB");
    writer.Add("text", "abcdef");
    writer.Add("lines", "ab\r\ncd");
    // The third argument is the file time, which a later case expects back as lastWriteTime.
    writer.Add("images\\a.png", "12345", 777);
    writer.Add("images\\sub\\B.png", "12");
    ASSERT_TRUE(Mount(writer.Build()));
    TempFolder::Write("images/loose.png", "123");

    // The three spellings of "same" share one index key, so they compete for one place. These two
    // archives are not mounted into the fixture's object; the cases below mount them into objects
    // of their own to show which entry wins.
    PakWriter first;
    first.Add("same", "first");
    first.Add("Same", "first again");
    PakWriter second;
    second.Add("SAME", "second");
    TempFolder::Write("one.pak", first.Build());
    TempFolder::Write("sub/two.pak", second.Build());

    // Starts at position 5 and reports the seek's result and the new position. An offset of 99
    // gives "0 at 10 eof -1": the position is held at the entry's size, and the seek still returns
    // 0.
    auto seekTell = [this](long offset, int origin)
    {
        PakFileHandle* handle = pak.Open("ten", "rb");
        pak.Seek(handle, 5, SEEK_SET);
        int result = pak.Seek(handle, offset, origin);
        std::string text = std::to_string(result) + " at " + std::to_string(pak.Tell(handle));
        // For an archived entry the end is reported as soon as the position reaches it, without a
        // failed read first. GetChar then gives -1.
        if (pak.AtEof(handle))
            text += " eof " + std::to_string(pak.GetChar(handle));
        pak.Close(handle);
        return text;
    };
    // Replaces one byte of the plain table before scrambling it. The table starts after 8 header
    // bytes, and each entry with a one-letter name takes 1 + 1 + 1 + 4 + 8 = 15 bytes. Offset 8 is
    // therefore the flags of a, and 8 + 15 + 15 = 38 is the end record. Of the two values tried,
    // 0x81 must still end the table and 0x7F must still mark an entry; the top bit is the only one
    // set in the first and clear in the second.
    auto flagsByte = [](std::size_t offset, char flags)
    {
        PakWriter two;
        two.Add("a", "AAAA");
        two.Add("b", "BB");
        std::string plain = two.BuildPlain();
        plain[offset] = flags;
        TempFolder::Write("flags.pak", PakWriter::Scramble(plain));
        PakInterface local;
        std::string result = local.AddPakFile("flags.pak") ? "mounted" : "refused";
        return result + " " + ReadNamed(local, "a") + " " + ReadNamed(local, "b");
    };
    // Ends each returned piece with "|" to show where GetLine stopped. The size includes the
    // terminating zero, so size 4 cuts "abcdef" into "abc|def|". It must not exceed the 16 bytes
    // of the buffer.
    auto lines = [this](const char* name, int size)
    {
        PakFileHandle* handle = pak.Open(name, "rb");
        std::string text;
        char buffer[16];
        while (pak.GetLine(buffer, size, handle) != nullptr)
            text += std::string(buffer) + "|";
        pak.Close(handle);
        return text;
    };

    // The actual values are functions, so nothing runs until the loop below calls them, in table
    // order. They share pak and the folder, so files made by one case are still there for the
    // later ones.
    const struct
    {
        const char* edgeCase;
        std::function<std::string()> actual;
        std::string expected;
    } cases[] = {
        {"mixed case, \"/\" and \"..\" find the key",
         [&] { return PakInterface::NormalizePakPath("Data/Levels/../Images/Bg.PNG"); },
         "DATA\\IMAGES\\BG.PNG"},
        {"... and read it", [&] { return ReadNamed(pak, "Data/Levels/../Images/Bg.PNG"); }, "bg"},
        {"lower case with \"\\\" reads it", [&] { return ReadNamed(pak, "data\\images\\bg.png"); },
         "bg"},
        {"images\\..\\sounds\\a.wav",
         [&] { return PakInterface::NormalizePakPath("images\\..\\sounds\\a.wav"); },
         "SOUNDS\\A.WAV"},
        {"\\a\\..\\b", [&] { return PakInterface::NormalizePakPath("\\a\\..\\b"); }, "\\B"},
        {"..\\x keeps its dots", [&] { return PakInterface::NormalizePakPath("..\\x"); }, "..\\X"},
        {"a full path inside the working directory finds the archived file",
         [&] { return ReadNamed(pak, work + "/data/images/bg.png"); }, "bg"},
        {"a full path elsewhere opens the real file",
         [&] { return ReadNamed(pak, folder.Path().string() + "/data/images/bg.png"); },
         "loose outside the data folder"},
        {"mode wb creates a real file though the archive holds the name",
         [&]
         {
             // Opening for writing does not create folders, so this one must exist first. The new
             // real file is empty, yet the read afterwards still gives "wav": for reading, the
             // archived entry comes before a real file of the same name.
             std::filesystem::create_directories("sounds");
             PakFileHandle* out = pak.Open("sounds/a.wav", "wb");
             std::string stream = out != nullptr && out->stream != nullptr ? "stream " : "";
             pak.Close(out);
             return stream + (std::filesystem::exists("sounds/a.wav") ? "created " : "") +
                    ReadNamed(pak, "sounds/a.wav");
         },
         "stream created wav"},
        {"mode RT finds archived files", [&] { return ReadNamed(pak, "TEN", "RT"); }, "0123456789"},
        {"10 elements of 4 bytes with 6 left",
         [&]
         {
             // From position 4 there are 6 bytes left, which hold one whole element of 4. The
             // count is therefore 1, but the 2 bytes of the unfinished element are consumed too,
             // so the position ends at 10 and not at 8.
             PakFileHandle* handle = pak.Open("ten", "rb");
             pak.Seek(handle, 4, SEEK_SET);
             char buffer[40];
             std::size_t count = pak.Read(buffer, 4, 10, handle);
             return std::to_string(count) + " " + Describe(pak, handle);
         },
         "1 10:"},
        {"seeking to -5", [&] { return seekTell(-5, SEEK_SET); }, "0 at 0"},
        {"seeking past the end", [&] { return seekTell(99, SEEK_SET); }, "0 at 10 eof -1"},
        {"origin 2, offset 0", [&] { return seekTell(0, SEEK_END); }, "0 at 10 eof -1"},
        {"GetChar over A, CR, LF",
         [&]
         {
             // The first call gives 65 for A. The second passes over the carriage return and gives
             // 10 for the line feed, so two calls use up three bytes.
             PakFileHandle* handle = pak.Open("crlf", "rb");
             int a = pak.GetChar(handle);
             int b = pak.GetChar(handle);
             pak.Close(handle);
             return std::to_string(a) + " " + std::to_string(b);
         },
         "65 10"},
        {"GetLine of size 4 over abcdef", [&] { return lines("text", 4); }, "abc|def|"},
        {"GetLine over ab, CR, LF, cd", [&] { return lines("lines", 16); }, "ab\n|cd|"},
        {"within one archive the later entry wins",
         [&]
         {
             PakInterface local;
             local.AddPakFile("one.pak");
             return ReadNamed(local, "same");
         },
         "first again"},
        {"of two archives the later mounted wins",
         [&]
         {
             // The mount order decides the result: the entry from sub/two.pak replaces the one
             // already held under the same key.
             PakInterface local;
             local.AddPakFile("one.pak");
             local.AddPakFile("sub/two.pak");
             return ReadNamed(local, "same");
         },
         "second"},
        {"flags 0x81 end the table",
         [&] { return flagsByte(8 + 1 + 1 + 1 + 4 + 8 + 1 + 1 + 1 + 4 + 8, '\x81'); },
         "mounted AAAA BB"},
        {"flags 0x7F make an entry", [&] { return flagsByte(8, '\x7F'); }, "mounted AAAA BB"},
        {"a path written with \"/\" mounts (mended: it used to miss its own entry)",
         [&]
         {
             PakInterface local;
             return std::string(local.AddPakFile("sub/two.pak") ? "mounted" : "refused");
         },
         "mounted"},
        {"images/*.png: archived files, deeper folders too, then real files",
         [&] { return Joined(FindAll(pak, "images/*.png")); }, "a.png:5 B.png:2 loose.png:3"},
        {"a pattern without \"*\" goes straight to the real files",
         [&] {
             // The archive holds images/a.png but no real file has that name, so the first search
             // adds nothing. Only the real loose.png remains.
             return Joined(FindAll(pak, "images/a.png")) + Joined(FindAll(pak, "images/loose.png"));
         },
         "loose.png:3"},
        {"an archive match carries the entry's size and time",
         [&]
         {
             // The search data belongs to the caller, so its fields can still be read after the
             // search is closed.
             PakFindData data;
             PakFindHandle* handle = pak.FindFirst("images/a*", data);
             pak.FindClose(handle);
             return data.fileName + " " + std::to_string(data.sizeLow) + " " +
                    std::to_string(data.lastWriteTime) + " " + std::to_string(data.attributes);
         },
         "a.png 5 777 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.edgeCase;
}

// Needs no fixture, because the key is computed from the name and the working directory alone,
// without a mounted archive.
TEST(PakPathTest, NormalizesNamesToIndexKeys)
{
    const std::string cwd = std::filesystem::current_path().string();
    // Runs of mixed slashes become one backslash, and a leading working directory is cut off. A
    // single dot is kept, so "./a" and "a" give different keys. In "a\\..\\..\\b" the surplus ".."
    // disappears, while a name that starts with ".." keeps it, as the table above shows.
    const struct
    {
        std::string name;
        std::string key;
    } cases[] = {
        {"a//b\\/\\c", "A\\B\\C"},
        {"a\\..\\..\\b", "B"},
        {"./a", ".\\A"},
        {"a\\.\\b", "A\\.\\B"},
        {cwd + "/Data/x.png", "DATA\\X.PNG"},
        {"/elsewhere-not-cwd/x", "\\ELSEWHERE-NOT-CWD\\X"},
        {"\xe0\xc0z", "\xe0\xc0Z"}, // only ASCII letters change case
    };
    for (const auto& c : cases)
        EXPECT_EQ(PakInterface::NormalizePakPath(c.name), c.key) << c.name;
}

TEST_F(PakInterfaceTest, ReadsArchivedFilesByAnySpellingOfTheirName)
{
    PakWriter writer;
    writer.Add("images\\bg.png", "picture", 42);
    writer.Add("Data\\Texts.txt", "hello");
    writer.Add("empty.bin", "");
    ASSERT_TRUE(Mount(writer.Build()));

    EXPECT_EQ(ReadNamed(pak, "images/BG.png"), "picture");
    EXPECT_EQ(ReadNamed(pak, "data/levels/../texts.TXT", "rt"), "hello");
    EXPECT_EQ(ReadNamed(pak, "DATA\\TEXTS.TXT", "r"), "hello");
    EXPECT_EQ(ReadNamed(pak, "empty.bin"), "");
    EXPECT_EQ(ReadNamed(pak, "missing.bin"), "<none>");

    // The index is looked up by the normalized key, while the entry keeps its name in the spelling
    // given to the writer. Searches deliver that original spelling, for example "B.png".
    const PakEntry& entry = pak.GetIndex().at("IMAGES\\BG.PNG");
    EXPECT_EQ(entry.name, "images\\bg.png");
    EXPECT_EQ(entry.fileTime, 42u);
}

TEST_F(PakInterfaceTest, NamesOutsideTheIndexAndWriteModesUseRealFiles)
{
    PakWriter writer;
    writer.Add("a.txt", "archived");
    ASSERT_TRUE(Mount(writer.Build()));
    // This name is not in the archive, so opening it has to fall through to the real file. In
    // contrast, a.txt exists only in the archive.
    TempFolder::Write("loose.txt", "loose");

    EXPECT_EQ(ReadNamed(pak, "loose.txt"), "loose");
    EXPECT_EQ(ReadNamed(pak, "LOOSE.TXT"), "loose") << "real files are found in any letter case";
    EXPECT_EQ(ReadNamed(pak, "no-such.txt"), "<none>");
    EXPECT_EQ(ReadNamed(pak, "a.txt"), "archived");
}

TEST_F(PakInterfaceTest, MountsTablesByTheirFlagsAndRefusesBrokenOnes)
{
    PakWriter writer;
    writer.Add("a", "AAAA");
    writer.Add("b", "BB");
    const std::string plain = writer.BuildPlain();
    // The 7 bytes are the one-byte end record, 4 bytes of a and 2 bytes of b. Cutting here keeps
    // both entries whole and removes only the record that ends the table.
    const std::size_t endRecord = plain.size() - 7; // the data of a and b follow the end record

    std::string badMagic = plain;
    badMagic[0] ^= 1;
    std::string badVersion = plain;
    badVersion[4] = 1;
    std::string bigEntry = plain;
    // Offset 3 within the entry skips the three bytes before the size, which is stored low byte
    // first, so changing one byte is enough. The entries then ask for 5 + 2 = 7 bytes where only 6
    // are stored.
    bigEntry[8 + 3] = 5; // a's size 4 -> 5: the data runs one byte past the end

    const struct
    {
        const char* what;
        std::string plain;
        bool mounts;
    } cases[] = {
        {"plain", plain, true},
        {"wrong magic", badMagic, false},
        {"wrong version", badVersion, false},
        {"table cut inside an entry", plain.substr(0, 12), false},
        {"table without end record", plain.substr(0, endRecord), false},
        {"data one byte short", plain.substr(0, plain.size() - 1), false},
        {"size past the end", bigEntry, false},
        {"header only", plain.substr(0, 8), false},
        {"empty file", "", false},
    };
    for (const auto& c : cases)
    {
        // A new object for each case keeps entries of an earlier mount from hiding a refusal. It
        // is also destroyed before the next round writes case.pak again. A refused archive must
        // leave the index empty, with no entries from the part that could be read.
        PakInterface local;
        TempFolder::Write("case.pak", PakWriter::Scramble(c.plain));
        EXPECT_EQ(local.AddPakFile("case.pak"), c.mounts) << c.what;
        if (c.mounts)
        {
            EXPECT_EQ(ReadNamed(local, "a"), "AAAA") << c.what;
            EXPECT_EQ(ReadNamed(local, "b"), "BB") << c.what;
        }
        else
            EXPECT_TRUE(local.GetIndex().empty()) << c.what;
    }
    EXPECT_FALSE(pak.AddPakFile("no-such.pak"));
    TempFolder::Write("plain.pak", plain);
    EXPECT_FALSE(pak.AddPakFile("plain.pak")) << "an unscrambled archive is not one";
}

TEST_F(PakInterfaceTest, ReadsAndSeeksStayInsideTheEntry)
{
    PakWriter writer;
    writer.Add("ten", "0123456789");
    ASSERT_TRUE(Mount(writer.Build()));
    PakFileHandle* handle = pak.Open("ten", "rb");
    ASSERT_NE(handle, nullptr);

    char buffer[40] = {};
    pak.Seek(handle, 4, SEEK_SET);
    // The result counts elements, not bytes: two elements of 2 bytes fill 4 bytes of the buffer.
    // With an element size of 0 the call reads nothing and returns 0.
    EXPECT_EQ(pak.Read(buffer, 2, 2, handle), 2u);
    EXPECT_EQ(std::string(buffer, 4), "4567");
    EXPECT_EQ(pak.Read(buffer, 0, 10, handle), 0u);

    // Each row gives a start, an offset, an origin and the expected position, which is held
    // between 0 and 10. From 5, an offset of -9 would be -4 and becomes 0; from the end, -3 gives
    // 7. The unknown origin 7 leaves the position alone. The LONG_MAX and LONG_MIN rows demand the
    // same limits where a plain sum could overflow.
    const struct
    {
        long start, offset;
        int origin;
        long position;
    } seeks[] = {
        {5, 3, SEEK_SET, 3},         {5, 2, SEEK_CUR, 7},        {5, -9, SEEK_CUR, 0},
        {5, -3, SEEK_END, 7},        {5, 4, SEEK_END, 10},       {5, 2, 7, 5},
        {5, LONG_MAX, SEEK_CUR, 10}, {5, LONG_MIN, SEEK_END, 0},
    };
    for (const auto& s : seeks)
    {
        pak.Seek(handle, s.start, SEEK_SET);
        EXPECT_EQ(pak.Seek(handle, s.offset, s.origin), 0);
        EXPECT_EQ(pak.Tell(handle), s.position) << s.offset << " from " << s.origin;
    }
    pak.Close(handle);
}

TEST_F(PakInterfaceTest, CharacterAndLineReadsDropCarriageReturns)
{
    PakWriter writer;
    writer.Add("crlf", "A\r\nB");
    writer.Add("text", "abcdef");
    writer.Add("lines", "ab\r\ncd");
    ASSERT_TRUE(Mount(writer.Build()));

    PakFileHandle* crlf = pak.Open("crlf", "rb");
    // Position 3 is the B. UngetChar returns the character it was given but only steps back to
    // position 2 and does not store the x, so the next read delivers the line feed that is in the
    // archive.
    pak.Seek(crlf, 3, SEEK_SET);
    EXPECT_EQ(pak.UngetChar('x', crlf), 'x');
    EXPECT_EQ(pak.GetChar(crlf), '\n') << "the archive's own byte comes back";
    EXPECT_EQ(pak.GetChar(crlf), 'B');
    EXPECT_EQ(pak.GetChar(crlf), -1);
    pak.Close(crlf);

    char line[16];
    PakFileHandle* text = pak.Open("text", "rb");
    // Size 0 leaves no room even for the terminating zero, so the result is null. Size 1 has room
    // for just that zero and gives an empty string, which is not the same as the end of the file.
    EXPECT_EQ(pak.GetLine(line, 0, text), nullptr);
    ASSERT_NE(pak.GetLine(line, 1, text), nullptr);
    EXPECT_STREQ(line, "");
    pak.Close(text);

    PakFileHandle* lines = pak.Open("lines", "rb");
    // Position 2 is the carriage return. It is skipped without taking up a place in the buffer,
    // and the line feed after it ends the line.
    pak.Seek(lines, 2, SEEK_SET);
    ASSERT_NE(pak.GetLine(line, sizeof line, lines), nullptr);
    EXPECT_STREQ(line, "\n") << "a carriage return alone stores nothing";
    pak.Seek(lines, 0, SEEK_END);
    EXPECT_EQ(pak.GetLine(line, sizeof line, lines), nullptr);
    pak.Close(lines);
}

TEST_F(PakInterfaceTest, FileCallsWorkWithAndWithoutTheArchiveObject)
{
    PakWriter writer;
    writer.Add("calls\\archived.txt", "from the archive");
    TempFolder::Write("archive-calls.pak", writer.Build());
    // This mounts into the global object, not the fixture's pak, because the free functions look
    // up archived names through the shared pointer.
    ASSERT_TRUE(gPakInterface->AddPakFile("archive-calls.pak"));
    TempFolder::Write("calls/loose.txt", "loose bytes");

    auto readThroughCalls = [](PakFileHandle* handle)
    {
        if (handle == nullptr)
            return std::string("<none>");
        // Finds the size by seeking to the end and asking for the position, then goes back to the
        // start for the read. The helper closes the handle it is given.
        PakSeek(handle, 0, SEEK_END);
        std::string data(static_cast<std::size_t>(PakTell(handle)), '\0');
        PakSeek(handle, 0, SEEK_SET);
        data.resize(PakRead(data.data(), 1, data.size(), handle));
        char extra;
        // A real stream reports its end only after a read has tried to go past it. This extra read
        // must therefore come before the check, so that archived and real files can be tested in
        // the same way.
        EXPECT_EQ(PakRead(&extra, 1, 1, handle), 0u);
        EXPECT_NE(PakAtEof(handle), 0);
        PakClose(handle);
        return data;
    };
    ASSERT_EQ(GetSharedPakInterface(), gPakInterface);
    EXPECT_EQ(readThroughCalls(PakOpen("Calls/Archived.txt")), "from the archive");
    EXPECT_EQ(readThroughCalls(PakOpen("calls/loose.txt")), "loose bytes");
    EXPECT_EQ(readThroughCalls(PakOpenData("calls\\loose.txt")), "loose bytes");

    // With the shared object withdrawn, the free functions still open real files but no longer
    // find archived ones.
    WithdrawSharedPakInterface(gPakInterface);
    EXPECT_EQ(GetSharedPakInterface(), nullptr);
    EXPECT_EQ(readThroughCalls(PakOpen("calls/archived.txt")), "<none>");
    EXPECT_EQ(readThroughCalls(PakOpen("calls/loose.txt")), "loose bytes");
    // The shared pointer is global to the process, so it has to be put back for whatever runs
    // next. The checks since the withdrawal are EXPECTs, which do not leave the test on failure
    // and so cannot skip this line.
    PublishSharedPakInterface(gPakInterface);
    EXPECT_EQ(GetSharedPakInterface(), gPakInterface);
}

TEST_F(PakInterfaceTest, NamesFromDataStayInsideTheDataFolder)
{
    TempFolder::Write("inside/file.txt", "ok");
    TempFolder::Write("outside.txt", "secret");
    // The working directory is the limit that PakOpenData enforces, so it is moved one level down
    // to leave outside.txt just beyond it.
    std::filesystem::current_path("inside");
    const std::string outside = (folder.Path() / "outside.txt").string();

    PakFileHandle* own = PakOpen(outside);
    EXPECT_NE(own, nullptr) << "the program's own names may be anywhere";
    PakClose(own);
    // The third name goes down one level and up two, which ends one level above the working
    // directory. The empty name must be refused as well.
    for (const std::string& name : {outside, std::string("../outside.txt"),
                                    std::string("a\\..\\..\\outside.txt"), std::string("")})
    {
        PakFileHandle* handle = PakOpenData(name);
        EXPECT_EQ(handle, nullptr) << name;
        // On the expected path the handle is null here, so PakClose has to accept null.
        PakClose(handle);
    }
    // No folder named sub is created here. The name still stays inside, because "sub/.." cancels
    // out.
    PakFileHandle* inside = PakOpenData("sub/../file.txt");
    EXPECT_NE(inside, nullptr);
    PakClose(inside);
}

} // namespace

namespace
{

TEST_F(PakInterfaceTest, FindsArchivedFilesThenRealOnes)
{
    PakWriter writer;
    writer.Add("images\\a.png", "12345", 777);
    writer.Add("images\\sub\\B.png", "12");
    writer.Add("images\\c.jpg", "1");
    writer.Add("other\\d.png", "1");
    ASSERT_TRUE(Mount(writer.Build()));
    TempFolder::Write("images/loose.png", "123");
    TempFolder::Write("images/zz.txt", "123");
    std::filesystem::create_directories("images/folder.png");

    using List = std::vector<std::string>;
    // Archived matches come first, in the order of their keys and not of adding: IMAGES\\C.JPG
    // sorts before IMAGES\\SUB\\B.PNG. In the archive "*" also reaches into deeper folders, but
    // among real files it stays in the named one, so "*.PNG" does not find images/loose.png. A
    // pattern without "*" skips the archive.
    const struct
    {
        const char* pattern;
        List found;
    } cases[] = {
        {"IMAGES/*.PNG", {"a.png:5", "B.png:2", "folder.png:0/", "loose.png:3"}},
        {"IMAGES\\*.*",
         {"a.png:5", "c.jpg:1", "B.png:2", "folder.png:0/", "loose.png:3", "zz.txt:3"}},
        {"images\\*",
         {"a.png:5", "c.jpg:1", "B.png:2", "folder.png:0/", "loose.png:3", "zz.txt:3"}},
        {"images/sub/*", {"B.png:2"}},
        {"images/a.png", {}},
        {"images/loose.png", {"loose.png:3"}},
        {"*.PNG", {"a.png:5", "B.png:2", "d.png:1"}},
        {"nothing/*", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindAll(pak, c.pattern), c.found) << c.pattern;

    PakInterface emptyName;
    PakWriter odd;
    odd.Add("", "e");
    odd.Add("x", "x");
    TempFolder::Write("odd.pak", odd.Build());
    ASSERT_TRUE(emptyName.AddPakFile("odd.pak"));
    List all = FindAll(emptyName, "*");
    ASSERT_GE(all.size(), 2u);
    // Only the first two results are compared, since real files in the working directory, such as
    // odd.pak itself, follow them. The empty key sorts first and shows as ":1".
    EXPECT_EQ(List(all.begin(), all.begin() + 2), (List{":1", "x:1"}))
        << "an empty name is found once";

    PakFindData data;
    PakFindHandle* handle = pak.FindFirst("images/a*", data);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(data.lastWriteTime, 777u);
    EXPECT_EQ(data.attributes, 0u);
    pak.FindClose(handle);
}

} // namespace
