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
    data.resize(pak.Read(data.data(), 1, data.size(), handle));
    pak.Close(handle);
    return data;
}

TEST(PakFolderTest, PacksAFolderThatTheReaderReadsAndExtractsItAgain)
{
    TempFolder folder;
    std::string binary(300, '\0');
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
    EXPECT_EQ(pak.GetIndex().at("IMAGES\\LOGO.PNG").name, "Images\\Logo.png");
    EXPECT_GT(pak.GetIndex().at("EMPTY").fileTime, 116444736000000000u);

    std::ostringstream listing;
    ASSERT_TRUE(PakFolder::List("data/main.pak", listing));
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
    ASSERT_TRUE(writer.Write("odd.pak"));

    std::ostringstream log;
    EXPECT_FALSE(PakFolder::Extract("odd.pak", "out/inner", log));
    EXPECT_EQ(TempFolder::Read("out/inner/ok/fine.txt"), "fine");
    EXPECT_FALSE(std::filesystem::exists("out/escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists("out/inner/a/b.txt"));
    EXPECT_NE(log.str().find("..\\escaped.txt"), std::string::npos);
    EXPECT_FALSE(PakFolder::List("no-such.pak", log));
}

} // namespace
