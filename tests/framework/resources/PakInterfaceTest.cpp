#include "framework/resources/PakInterface.h"
#include "framework/resources/PakFile.h"
#include "framework/resources/PakFormat.h"
#include "tests/framework/resources/TempFolder.h"
#include "tools/PakWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using Vorn::Tools::PakWriter;

namespace
{

std::string ReadAll(PakInterface& pak, PakFileHandle* handle)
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
    if (handle == nullptr)
        return "<none>";
    std::string data = ReadAll(pak, handle);
    pak.Close(handle);
    return data;
}

class PakInterfaceTest : public ::testing::Test
{
protected:
    // Mounts the given stored bytes as "test.pak" into the local archive file system.
    bool Mount(const std::string& stored, const std::string& path = "test.pak")
    {
        TempFolder::Write(path, stored);
        return pak.AddPakFile(path);
    }

    TempFolder folder;
    PakInterface pak;
};

TEST(PakPathTest, NormalizesNamesToIndexKeys)
{
    const std::string cwd = std::filesystem::current_path().string();
    const struct
    {
        std::string name;
        std::string key;
    } cases[] = {
        {"Data/Levels/../Images/Bg.PNG", "DATA\\IMAGES\\BG.PNG"},
        {"data\\images\\bg.png", "DATA\\IMAGES\\BG.PNG"},
        {"images\\..\\sounds\\a.wav", "SOUNDS\\A.WAV"},
        {"\\a\\..\\b", "\\B"},
        {"..\\x", "..\\X"},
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
    EXPECT_EQ(ReadNamed(pak, "data/levels/../texts.TXT", "RT"), "hello");
    EXPECT_EQ(ReadNamed(pak, "DATA\\TEXTS.TXT", "r"), "hello");
    EXPECT_EQ(ReadNamed(pak, "empty.bin"), "");
    EXPECT_EQ(ReadNamed(pak, "missing.bin"), "<none>");
    EXPECT_EQ(ReadNamed(pak, (folder.Path() / "images/bg.png").string()), "picture");

    const PakEntry& entry = pak.GetIndex().at("IMAGES\\BG.PNG");
    EXPECT_EQ(entry.name, "images\\bg.png");
    EXPECT_EQ(entry.fileTime, 42u);
}

TEST_F(PakInterfaceTest, NamesOutsideTheIndexAndWriteModesUseRealFiles)
{
    PakWriter writer;
    writer.Add("a.txt", "archived");
    ASSERT_TRUE(Mount(writer.Build()));
    TempFolder::Write("loose.txt", "loose");

    EXPECT_EQ(ReadNamed(pak, "loose.txt"), "loose");
    EXPECT_EQ(ReadNamed(pak, "LOOSE.TXT"), "loose") << "real files are found in any letter case";
    EXPECT_EQ(ReadNamed(pak, "no-such.txt"), "<none>");

    PakFileHandle* out = pak.Open("a.txt", "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out->stream, nullptr);
    pak.Close(out);
    EXPECT_TRUE(std::filesystem::exists("a.txt"));
    EXPECT_EQ(ReadNamed(pak, "a.txt"), "archived");
}

TEST_F(PakInterfaceTest, MountsTablesByTheirFlagsAndRefusesBrokenOnes)
{
    PakWriter writer;
    writer.Add("a", "AAAA");
    writer.Add("b", "BB");
    const std::string plain = writer.BuildPlain();
    const std::size_t endRecord = plain.size() - 7; // the data of a and b follow the end record

    std::string flags7F = plain;
    flags7F[8] = 0x7F;
    std::string flags81 = plain;
    flags81[endRecord] = static_cast<char>(0x81);
    std::string badMagic = plain;
    badMagic[0] ^= 1;
    std::string badVersion = plain;
    badVersion[4] = 1;
    std::string bigEntry = plain;
    bigEntry[8 + 3] = 5; // a's size 4 -> 5: the data runs one byte past the end

    const struct
    {
        const char* what;
        std::string plain;
        bool mounts;
    } cases[] = {
        {"plain", plain, true},
        {"0x7F is an entry", flags7F, true},
        {"0x81 ends the table", flags81, true},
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

TEST_F(PakInterfaceTest, LaterEntriesOfTheSameNameWin)
{
    PakWriter first;
    first.Add("same", "first");
    first.Add("Same", "first again");
    first.Add("only-first", "1");
    PakWriter second;
    second.Add("SAME", "second");
    ASSERT_TRUE(Mount(first.Build(), "one.pak"));
    EXPECT_EQ(ReadNamed(pak, "same"), "first again");
    ASSERT_TRUE(Mount(second.Build(), "sub/two.pak")) << "a path with a folder mounts";
    EXPECT_EQ(ReadNamed(pak, "same"), "second");
    EXPECT_EQ(ReadNamed(pak, "only-first"), "1");
    EXPECT_EQ(pak.GetIndex().size(), 2u);
}

TEST_F(PakInterfaceTest, ReadsAndSeeksStayInsideTheEntry)
{
    PakWriter writer;
    writer.Add("ten", "0123456789");
    ASSERT_TRUE(Mount(writer.Build()));
    PakFileHandle* handle = pak.Open("ten", "rb");
    ASSERT_NE(handle, nullptr);

    char buffer[40] = {};
    ASSERT_EQ(pak.Seek(handle, 4, SEEK_SET), 0);
    EXPECT_EQ(pak.Read(buffer, 4, 10, handle), 1u) << "6 bytes left: one whole element";
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(pak.Tell(handle), 10);
    EXPECT_TRUE(pak.AtEof(handle));
    EXPECT_EQ(pak.Read(buffer, 0, 10, handle), 0u);

    const struct
    {
        long start, offset;
        int origin;
        long position;
    } seeks[] = {
        {5, -5, SEEK_SET, 0},        {5, 3, SEEK_SET, 3},        {5, 99, SEEK_SET, 10},
        {5, 2, SEEK_CUR, 7},         {5, -9, SEEK_CUR, 0},       {5, 0, SEEK_END, 10},
        {5, -3, SEEK_END, 7},        {5, 4, SEEK_END, 10},       {5, 2, 7, 5},
        {5, LONG_MAX, SEEK_CUR, 10}, {5, LONG_MIN, SEEK_END, 0},
    };
    for (const auto& s : seeks)
    {
        pak.Seek(handle, s.start, SEEK_SET);
        EXPECT_EQ(pak.Seek(handle, s.offset, s.origin), 0);
        EXPECT_EQ(pak.Tell(handle), s.position) << s.offset << " from " << s.origin;
    }
    pak.Seek(handle, 0, SEEK_END);
    EXPECT_TRUE(pak.AtEof(handle));
    EXPECT_EQ(pak.GetChar(handle), -1);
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
    EXPECT_EQ(pak.GetChar(crlf), 'A');
    EXPECT_EQ(pak.GetChar(crlf), '\n');
    EXPECT_EQ(pak.UngetChar('x', crlf), 'x');
    EXPECT_EQ(pak.GetChar(crlf), '\n') << "the archive's own byte comes back";
    EXPECT_EQ(pak.GetChar(crlf), 'B');
    EXPECT_EQ(pak.GetChar(crlf), -1);
    pak.Close(crlf);

    char line[16];
    PakFileHandle* text = pak.Open("text", "rb");
    ASSERT_NE(pak.GetLine(line, 4, text), nullptr);
    EXPECT_STREQ(line, "abc");
    EXPECT_EQ(pak.GetLine(line, 0, text), nullptr);
    pak.Close(text);

    PakFileHandle* lines = pak.Open("lines", "rb");
    ASSERT_NE(pak.GetLine(line, sizeof line, lines), nullptr);
    EXPECT_STREQ(line, "ab\n");
    ASSERT_NE(pak.GetLine(line, sizeof line, lines), nullptr);
    EXPECT_STREQ(line, "cd");
    EXPECT_EQ(pak.GetLine(line, sizeof line, lines), nullptr);
    pak.Close(lines);
}

TEST_F(PakInterfaceTest, FileCallsWorkWithAndWithoutTheArchiveObject)
{
    PakWriter writer;
    writer.Add("calls\\archived.txt", "from the archive");
    TempFolder::Write("archive-calls.pak", writer.Build());
    ASSERT_TRUE(gPakInterface->AddPakFile("archive-calls.pak"));
    TempFolder::Write("calls/loose.txt", "loose bytes");

    auto readThroughCalls = [](PakFileHandle* handle)
    {
        if (handle == nullptr)
            return std::string("<none>");
        PakSeek(handle, 0, SEEK_END);
        std::string data(static_cast<std::size_t>(PakTell(handle)), '\0');
        PakSeek(handle, 0, SEEK_SET);
        data.resize(PakRead(data.data(), 1, data.size(), handle));
        char extra;
        EXPECT_EQ(PakRead(&extra, 1, 1, handle), 0u);
        EXPECT_NE(PakAtEof(handle), 0);
        PakClose(handle);
        return data;
    };
    ASSERT_EQ(GetSharedPakInterface(), gPakInterface);
    EXPECT_EQ(readThroughCalls(PakOpen("Calls/Archived.txt")), "from the archive");
    EXPECT_EQ(readThroughCalls(PakOpen("calls/loose.txt")), "loose bytes");
    EXPECT_EQ(readThroughCalls(PakOpenData("calls\\loose.txt")), "loose bytes");

    WithdrawSharedPakInterface(gPakInterface);
    EXPECT_EQ(GetSharedPakInterface(), nullptr);
    EXPECT_EQ(readThroughCalls(PakOpen("calls/archived.txt")), "<none>");
    EXPECT_EQ(readThroughCalls(PakOpen("calls/loose.txt")), "loose bytes");
    PublishSharedPakInterface(gPakInterface);
    EXPECT_EQ(GetSharedPakInterface(), gPakInterface);
}

TEST_F(PakInterfaceTest, NamesFromDataStayInsideTheDataFolder)
{
    TempFolder::Write("inside/file.txt", "ok");
    TempFolder::Write("outside.txt", "secret");
    std::filesystem::current_path("inside");
    const std::string outside = (folder.Path() / "outside.txt").string();

    PakFileHandle* own = PakOpen(outside);
    EXPECT_NE(own, nullptr) << "the program's own names may be anywhere";
    PakClose(own);
    for (const std::string& name : {outside, std::string("../outside.txt"),
                                    std::string("a\\..\\..\\outside.txt"), std::string("")})
    {
        PakFileHandle* handle = PakOpenData(name);
        EXPECT_EQ(handle, nullptr) << name;
        PakClose(handle);
    }
    PakFileHandle* inside = PakOpenData("sub/../file.txt");
    EXPECT_NE(inside, nullptr);
    PakClose(inside);
}

} // namespace

namespace
{

// Every file name a search delivers, in order, with its size.
std::vector<std::string> FindAll(PakInterface& pak, const std::string& pattern)
{
    std::vector<std::string> found;
    PakFindData data;
    PakFindHandle* handle = pak.FindFirst(pattern, data);
    if (handle == nullptr)
        return found;
    do
        found.push_back(data.fileName + ":" + std::to_string(data.sizeLow) +
                        (data.attributes & kFindAttributeFolder ? "/" : ""));
    while (pak.FindNext(handle, data));
    EXPECT_EQ(pak.FindClose(handle), 1);
    return found;
}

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
    const struct
    {
        const char* pattern;
        List found;
    } cases[] = {
        {"images/*.png", {"a.png:5", "B.png:2", "folder.png:0/", "loose.png:3"}},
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

    PakFindData data;
    PakFindHandle* handle = pak.FindFirst("images/a*", data);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(data.lastWriteTime, 777u);
    EXPECT_EQ(data.attributes, 0u);
    pak.FindClose(handle);
}

} // namespace
