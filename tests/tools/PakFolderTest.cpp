/*
 * Checks folder packing, listing and extraction against real files in a temporary folder, reading
 * archives back through PakInterface. The first test makes a round trip from folder to archive to
 * copy. The other two build archives directly with PakWriter, because they need entry names that
 * packing a folder would not produce, and check that extraction refuses those entries yet still
 * writes the good ones.
 */
#include "tools/PakFolder.h"
#include "framework/resources/PakInterface.h"
#include "tests/framework/resources/TempFolder.h"
#include "tools/PakWriter.h"

#include <gtest/gtest.h>

#include <sstream>

using Vorn::Tools::PakFolder;
using Vorn::Tools::PakWriter;

namespace
{

std::string ReadArchived(PakInterface& pak, const std::string& name)
{
    PakFileHandle* handle = pak.Open(name, "rb");
    if (handle == nullptr || handle->entry == nullptr)
    {
        pak.Close(handle);
        return "<none>";
    }
    std::string data(handle->entry->size, '\0');
    // The item size is 1, so the count returned is in bytes; a short read shortens the string and
    // fails the comparison.
    data.resize(pak.Read(data.data(), 1, data.size(), handle));
    pak.Close(handle);
    return data;
}

TEST(PakFolderTest, PacksAFolderThatTheReaderReadsAndExtractsItAgain)
{
    TempFolder folder;
    std::string binary(300, '\0');
    // Runs through all 256 byte values and wraps, so zero bytes and line ends must survive
    // unchanged.
    for (int i = 0; i < 300; ++i)
        binary[i] = static_cast<char>(i);
    TempFolder::Write("data/Images/Logo.png", binary);
    TempFolder::Write("data/texts.txt", "line\r\n");
    TempFolder::Write("data/empty", "");
    std::ostringstream log;
    ASSERT_TRUE(PakFolder::Pack("data", "data/main.pak", log)) << log.str();

    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile("data/main.pak"));
    EXPECT_EQ(pak.GetIndex().size(), 3u) << "the archive does not pack itself";
    EXPECT_EQ(ReadArchived(pak, "images/logo.png"), binary);
    EXPECT_EQ(ReadArchived(pak, "TEXTS.TXT"), "line\r\n");
    EXPECT_EQ(ReadArchived(pak, "empty"), "");
    // Index keys are upper case, while the entry keeps the spelling it was packed with.
    EXPECT_EQ(pak.GetIndex().at("IMAGES\\LOGO.PNG").name, "Images\\Logo.png");
    EXPECT_GT(pak.GetIndex().at("EMPTY").fileTime, 116444736000000000u);

    std::ostringstream listing;
    ASSERT_TRUE(PakFolder::List("data/main.pak", listing));
    // Lines follow the upper-case index keys, so "empty" comes before "Images" although a capital
    // "I" sorts before a small "e".
    EXPECT_EQ(listing.str(), "0\tempty\n300\tImages\\Logo.png\n6\ttexts.txt\n");

    ASSERT_TRUE(PakFolder::Extract("data/main.pak", "copy", log)) << log.str();
    EXPECT_EQ(TempFolder::Read("copy/Images/Logo.png"), binary);
    EXPECT_EQ(TempFolder::Read("copy/texts.txt"), "line\r\n");
    EXPECT_TRUE(std::filesystem::exists("copy/empty"));
}

TEST(PakFolderTest, ExtractSkipsNamesThatLeaveTheFolder)
{
    TempFolder folder;
    PakWriter writer;
    writer.Add("..\\escaped.txt", "x");
    writer.Add("/tmp/absolute.txt", "x");
    writer.Add("a\\.\\b.txt", "x");
    writer.Add("ok\\fine.txt", "fine");
    // The explicit length of 16 keeps the text after the zero byte, where a plain literal would
    // end at "cut.txt".
    writer.Add(std::string("cut.txt\0\\..\\..\\x", 16), "x");
    ASSERT_TRUE(writer.Write("odd.pak"));

    std::ostringstream log;
    // The target is nested so that "..\escaped.txt" would land in "out", still inside the
    // temporary folder, where the test can look for it.
    EXPECT_FALSE(PakFolder::Extract("odd.pak", "out/inner", log));
    EXPECT_EQ(TempFolder::Read("out/inner/ok/fine.txt"), "fine");
    EXPECT_FALSE(std::filesystem::exists("out/escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists("out/inner/a/b.txt"));
    EXPECT_NE(log.str().find("..\\escaped.txt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("out/inner/cut.txt")) << "not cut at the zero byte";
    EXPECT_NE(log.str().find("cut.txt\\0"), std::string::npos) << log.str();
    EXPECT_FALSE(PakFolder::List("no-such.pak", log));
}

TEST(PakFolderTest, ExtractNeverWritesThroughALinkInTheFolder)
{
    TempFolder folder;
    TempFolder::Write("outside/secret.txt", "secret");
    TempFolder::Write("out/plain.txt", "old");
    TempFolder::Write("outside/shared.txt", "shared");
    std::filesystem::create_hard_link("outside/shared.txt", "out/hard.txt");
    // Must be absolute: a relative link target is resolved from the link's own folder, "out".
    const auto outside = std::filesystem::current_path() / "outside";
    std::filesystem::create_symlink(outside / "secret.txt", "out/file-link.txt");
    std::filesystem::create_directory_symlink(outside, "out/folder-link");
    PakWriter writer;
    writer.Add("file-link.txt", "overwritten");
    writer.Add("folder-link\\secret.txt", "overwritten");
    writer.Add("folder-link\\new.txt", "planted");
    writer.Add("plain.txt", "new");
    writer.Add("hard.txt", "new");
    ASSERT_TRUE(writer.Write("links.pak"));

    std::ostringstream log;
    EXPECT_FALSE(PakFolder::Extract("links.pak", "out", log));
    EXPECT_EQ(TempFolder::Read("outside/secret.txt"), "secret");
    EXPECT_FALSE(std::filesystem::exists("outside/new.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink("out/file-link.txt"));
    EXPECT_EQ(TempFolder::Read("out/plain.txt"), "new");
    EXPECT_EQ(TempFolder::Read("out/hard.txt"), "new");
    // Rewriting "out/hard.txt" in place would change this file too, since both names share one
    // content.
    EXPECT_EQ(TempFolder::Read("outside/shared.txt"), "shared") << "a second name is replaced";
    EXPECT_NE(log.str().find("file-link.txt is a link"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("folder-link is a link"), std::string::npos) << log.str();
}

} // namespace
