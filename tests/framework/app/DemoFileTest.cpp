/*
 * Builds demo files byte by byte to check what DemoFile writes, accepts and refuses, then checks
 * how numbered demos are found and named. Bytes is a chainable writer, Header() starts a file with
 * it, and DecodeBytes() hands the result to the decoder. A format 2 file holds magic, format,
 * seed, version length and text, marker block size, marker count, markers, run length and stream,
 * in that order. The numbered tests point the per-user folder, which is shared state, at a
 * temporary one and put it back afterwards.
 */
#include "AllocationProbe.h"
#include "AppFixture.h"

#include "framework/app/DemoFile.h"
#include "framework/core/Paths.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace Vorn;
using ::testing::ElementsAre;

namespace
{

// Little-endian fields, as the file holds them.
struct Bytes
{
    Bytes& U32(uint32_t v)
    {
        // Shifting gives the low byte first whatever the byte order of the machine: 4 becomes 04
        // 00 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            data.push_back(uint8_t(v >> shift));
        return *this;
    }
    Bytes& U16(uint16_t v)
    {
        data.push_back(uint8_t(v));
        data.push_back(uint8_t(v >> 8));
        return *this;
    }
    Bytes& Text(const std::string& text)
    {
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& Raw(std::vector<uint8_t> bytes)
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Returns a shortened copy and leaves the source as it is; a size past the end gives the whole
    // content.
    Bytes Cut(size_t size) const
    {
        Bytes cut;
        cut.data.assign(data.begin(), data.begin() + std::min(size, data.size()));
        return cut;
    }
    std::vector<uint8_t> data;
};

// The header of a format 2 file up to the marker block size.
Bytes Header(uint32_t format = 2, const std::string& version = "1.0", uint32_t seed = 1234)
{
    // With the default version this takes 17 bytes: three fields of 4, the length of 2 and three
    // characters. The cut positions in the corrupt file test count on that.
    return Bytes()
        .U32(DemoFile::kMagic)
        .U32(format)
        .U32(seed)
        .U16(uint16_t(version.size()))
        .Text(version);
}

bool DecodeBytes(DemoFile& file, const Bytes& bytes, std::string& error)
{
    return file.Decode(bytes.data.data(), bytes.data.size(), "1.0", error);
}

// The marker block size includes the 4 bytes of the count, so an empty block is written as size 4
// followed by count 0.
TEST(DemoFile, WrittenFileReadsBackTheSame)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "run.dmo").string();
    DemoFile written;
    written.seed = 0xDEADBEEF;
    written.productVersion = "1.0";
    written.runLength = 4711;
    written.stream = {0xe0, 0x02, 0xf0, 0x08, 0x40};
    ASSERT_TRUE(written.Write(path));
    // magic, format 2, seed, "1.0", an empty marker block, the run length, the stream.
    EXPECT_EQ(written.Encode(),
              Header(2, "1.0", 0xDEADBEEF).U32(4).U32(0).U32(4711).Raw(written.stream).data);

    DemoFile read;
    std::string error;
    ASSERT_TRUE(read.Read(path, "1.0", error)) << error;
    EXPECT_EQ(read.seed, 0xDEADBEEFu);
    EXPECT_TRUE(read.markers.empty());
    EXPECT_EQ(read.runLength, 4711u);
    EXPECT_EQ(read.stream, written.stream);

    // The second marker checks that an empty name survives the round trip.
    written.markers = {{"start", 10}, {"", 20}};
    ASSERT_TRUE(written.Write(path));
    ASSERT_TRUE(read.Read(path, "1.0", error)) << error;
    EXPECT_EQ(read.markers, written.markers);
}

TEST(DemoFile, FormatOneHasNoMarkerBlock)
{
    // In format 1 the run length follows the version text directly, here 99 and then one stream
    // byte.
    DemoFile file;
    std::string error;
    ASSERT_TRUE(DecodeBytes(file, Header(1).U32(99).Raw({0x01}), error)) << error;
    EXPECT_EQ(file.runLength, 99u);
    EXPECT_THAT(file.stream, ElementsAre(0x01));
}

TEST(DemoFile, VersionTextEndsAtItsFirstZeroAndMustMatch)
{
    // The text is given with its length of 6, since a plain literal would already end at the zero.
    // What stands before the zero is compared with the expected version, and a mismatch is
    // reported with the version found in the file.
    DemoFile file;
    std::string error;
    EXPECT_TRUE(DecodeBytes(
        file, Header(2, std::string("1.0\0xy", 6)).U32(4).U32(0).U32(1).Raw({1}), error));
    EXPECT_FALSE(DecodeBytes(file, Header(2, "1.1").U32(4).U32(0).U32(1).Raw({1}), error));
    EXPECT_EQ(error, "This demo file appears to be for '1.1'");
    EXPECT_FALSE(file.Read("/no/such/folder/x.dmo", "1.0", error));
    EXPECT_EQ(error, "Demo file not found: /no/such/folder/x.dmo");
}

// A demo file that is no plain file (here a named pipe) is not waited on; the one message says
// why, and nothing else is told about the file.
TEST(DemoFile, ARefusedFileIsOneMessageSayingWhy)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "run.dmo").string();
    // Opening a pipe for reading normally blocks until a writer comes, so a Read() that simply
    // opened it would hang here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    WarningCapture warnings;
    DemoFile file;
    std::string error;
    EXPECT_FALSE(file.Read(path, "1.0", error));
    EXPECT_EQ(error,
              "Demo file not found: " + path + " (run.dmo is a named pipe, not a plain file)");
    EXPECT_EQ(warnings.lines, std::vector<std::string>{});
}

TEST(DemoFile, CorruptFilesAreInvalidAndAllocateNothingFromTheirFields)
{
    // A valid file of 30 bytes: the 17 of the header, three fields of 4 and one stream byte. Each
    // cut ends inside the field that its case names.
    const Bytes good = Header().U32(4).U32(0).U32(10).Raw({0xAA});
    // The sizes are chosen to catch careless bounds checks. The huge block size added to offset 21
    // wraps to 5 in 32 bits, and the high-bit one is negative when taken as signed. The block of 9
    // covers exactly the 4 + 4 + 1 bytes left, so nothing remains for the run length. The block of
    // 4 has room for the count alone, so a count of 1 already claims too much.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", Bytes()},
        {"bad magic",
         Bytes().U32(0x42BEEF79).U32(2).U32(0).U16(3).Text("1.0").U32(4).U32(0).U32(1).Raw({1})},
        {"cut in the magic", good.Cut(3)},
        {"cut in the format", good.Cut(6)},
        {"cut in the seed", good.Cut(11)},
        {"cut in the version length", good.Cut(13)},
        {"cut in the version text", good.Cut(15)},
        {"cut in the marker block size", good.Cut(19)},
        {"huge marker block", Header().U32(0xFFFFFFF0).U32(0).U32(1).Raw({1})},
        {"high-bit marker block", Header().U32(0x80000000).U32(0).U32(1).Raw({1})},
        {"marker block up to the end", Header().U32(9).U32(0).U32(1).Raw({1})},
        {"marker block leaves no stream", Header().U32(4).U32(0).U32(1)},
        {"count past the markers", Header().U32(4).U32(1).U32(1).Raw({1})},
        {"huge count", Header().U32(4).U32(0x7FFFFFFF).U32(1).Raw({1})},
        {"name past the block", Header().U32(8).U32(1).U16(0x7FFF).U16(0).U32(1).Raw({1})},
        {"update past the block", Header().U32(8).U32(1).U16(1).Text("a").Raw({0}).U32(1).Raw({1})},
        {"no stream bytes", Header().U32(4).U32(0).U32(10)},
        {"cut in the run length", Header().U32(4).U32(0).Raw({10, 0})},
    };
    for (const auto& c : cases)
    {
        DemoFile file;
        std::string error;
        size_t largest = 0;
        bool ok = false;
        {
            // The probe lives only around the decoding, so that allocations made by the checks
            // below are not measured.
            VornTest::AllocationProbe probe;
            ok = DecodeBytes(file, c.bytes, error);
            largest = probe.Largest();
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(error, "Invalid demo file.") << c.what;
        // A count such as 0x7FFFFFFF has to be refused before any memory is reserved for it, so
        // even the largest allocation must stay small.
        EXPECT_LT(largest, 1024u) << c.what;
    }
    // The uncut file decodes, so the cut cases above fail because of the cut and not because of
    // their base.
    DemoFile file;
    std::string error;
    EXPECT_TRUE(DecodeBytes(file, good, error)) << error;
}

// Numbered demos in the per-user folder.
class NumberedDemos : public VornTest::AppFixture
{
protected:
    // The old folder is saved by the initializer before the body replaces it.
    NumberedDemos() : previous(GetAppDataFolder()) { SetAppDataFolder(folder.Path().string()); }
    ~NumberedDemos() override
    {
        // The base fixture destroys the application after this body, and a recording application
        // writes its demo as it goes.
        app->recording = false;
        // Put back before the temporary folder, a member, is removed.
        SetAppDataFolder(previous);
    }

    std::string Folder() const { return GetAppDataFolder(); }
    bool Exists(const std::string& name) const
    {
        return std::filesystem::exists(folder.Path() / name);
    }

    TempFolder folder;
    std::string previous;
};

TEST_F(NumberedDemos, SearchDeletesTheOldestOnceKeepAreThere)
{
    // With no numbered file at all the result is 0; otherwise it is the highest number.
    EXPECT_EQ(DemoFile::FindNumbered(Folder(), "vornapp", 3, true), 0);
    for (const char* name : {"vornapp4.dmo", "vornapp5.dmo", "vornapp9.dmo", "vornappx.dmo",
                             "other12.dmo", "vornapp7x.dmo"})
        folder.MakeFile(name);
    // Four files count, fewer than the 5 to keep, so nothing is deleted. With 4 to keep the limit
    // is reached and the lowest number goes, which leaves room for a new file. The 12 belongs to
    // another prefix and does not raise the result.
    EXPECT_EQ(DemoFile::FindNumbered(Folder(), "vornapp", 5, true), 9);
    EXPECT_TRUE(Exists("vornapp4.dmo"));
    EXPECT_EQ(DemoFile::FindNumbered(Folder(), "vornapp", 4, true), 9); // 4, 5, 7, 9
    EXPECT_FALSE(Exists("vornapp4.dmo"));
    EXPECT_TRUE(Exists("vornapp7x.dmo"));
}

TEST_F(NumberedDemos, CommandLineNamesNumberedFilesInTheUserFolder)
{
    for (const char* name : {"vornapp4.dmo", "vornapp5.dmo", "vornapp9.dmo"})
        folder.MakeFile(name);
    // The highest number is 9, so the new demo gets 10. Three files are there and 3 are to be
    // kept, so number 4 is deleted.
    app->SetCommandLine("tavik -recnum=3");
    app->ParseCommandLine();
    EXPECT_TRUE(app->recording);
    EXPECT_EQ(app->demoFileName, Folder() + "vornapp10.dmo");
    EXPECT_FALSE(Exists("vornapp4.dmo"));

    // Counts back from the highest number, with 1 meaning the highest itself: 9 + 1 - 2 is 8. The
    // name is worked out from the number alone, as there is no file 8 here. Parsing again also
    // switches the recording off.
    app->SetCommandLine("tavik -playnum=2");
    app->ParseCommandLine();
    EXPECT_TRUE(app->playing);
    EXPECT_FALSE(app->recording);
    EXPECT_EQ(app->demoFileName, Folder() + "vornapp8.dmo");
}

} // namespace
