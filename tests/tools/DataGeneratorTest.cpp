#include "tools/datagen/DataGenerator.h"
#include "tests/framework/resources/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Runs the generator on one chapter file inside a temporary folder.
class DataGeneratorTest : public ::testing::Test
{
protected:
    std::vector<std::string> Generate(const std::string& chapter)
    {
        TempFolder::Write(folder.Path() / "sample" / "chapter.xml",
                          "<chapter>" + chapter + "</chapter>");
        DataGen::DataGenerator generator((folder.Path() / "sample").string(),
                                         (folder.Path() / "data").string(), "no-ogg-needed");
        generator.Run();
        return generator.Errors();
    }
    std::string Read(const std::string& path) const
    {
        return TempFolder::Read(folder.Path() / "data" / path);
    }

    TempFolder folder;
};

TEST_F(DataGeneratorTest, LevelSectionsBecomePartFilesNamedOnTheLevelRoot)
{
    ASSERT_TRUE(Generate("<level path='data/levels/room/room.xml' music='music/a.ogg'>"
                         "<find_list><Object text='5' image2='mug' image='cup'/>"
                         "<FoundItem name='key' text='6' item_text='7' item_image='images/k'/>"
                         "</find_list>"
                         "<containers><Pair object='key' container='drawer'/></containers>"
                         "<terrain_items><Item name='cup' emitter_pos='1 2'/></terrain_items>"
                         "<sounds><Sound path='sounds/a' looped='1'/></sounds></level>")
                    .empty());
    const std::string root = Read("data/levels/room/room.xml");
    struct Part
    {
        const char* attribute;
        const char* file;
        const char* content;
    };
    const Part parts[] = {
        {"xo_objects", "data/levels/room/room_xo_objects.xml",
         "<Object text=\"5\" image2=\"mug\" image=\"cup\" />\n"
         "  <FoundItem name=\"key\" text=\"6\" item_text=\"7\" item_image=\"images/k\" />"},
        {"objects_in_containers", "data/levels/room/room_objects_in_containers.xml",
         "<Pair object=\"key\" container=\"drawer\" />"},
        {"on_terrain_items", "data/levels/room/room_on_terrain_items.xml",
         "<Item name=\"cup\" emitter_pos=\"1 2\" />"},
        {"sounds", "data/levels/room/room_sounds.xml", "<Sound path=\"sounds/a\" looped=\"1\" />"},
    };
    for (const Part& part : parts)
    {
        EXPECT_NE(root.find(std::string(part.attribute) + "=\"" + part.file + "\""),
                  std::string::npos)
            << root;
        const std::string file = Read(part.file);
        EXPECT_NE(file.find(part.content), std::string::npos) << file;
        EXPECT_EQ(file.rfind(std::string("<") + part.attribute + ">", 0), 0u) << file;
    }
    // The level's own attributes still follow.
    EXPECT_NE(root.find("music=\"music/a.ogg\""), std::string::npos) << root;
}

TEST_F(DataGeneratorTest, ALevelWithoutSectionsNamesNoPartFiles)
{
    ASSERT_TRUE(Generate("<level path='data/levels/room/room.xml'/>").empty());
    const std::string root = Read("data/levels/room/room.xml");
    for (const char* attribute :
         {"xo_objects", "objects_in_containers", "on_terrain_items", "sounds", "transfert_zones"})
        EXPECT_EQ(root.find(attribute), std::string::npos) << attribute;
}

TEST_F(DataGeneratorTest, AnObjectPictureNamedWithItsExtensionIsDrawnInThatFormat)
{
    ASSERT_TRUE(Generate("<level path='data/levels/room/room.xml'>"
                         "<object picture='images/room/safe.png' pos='0 0' size='8 8'/></level>")
                    .empty());
    EXPECT_FALSE(Read("images/room/safe.png").empty());
    EXPECT_TRUE(Read("images/room/safe.png.png").empty());
    EXPECT_NE(Read("data/levels/room/room_background.xml").find("image=\"images/room/safe.png\""),
              std::string::npos);
}

TEST_F(DataGeneratorTest, ACloseUpIsWrittenToItsPathWithoutThePath)
{
    ASSERT_TRUE(Generate("<closeup path='data/levels/room/safe.xml' back='images/b' "
                         "foundItem='images/f' foundItemPos='10 20'>"
                         "<FoundItem name='pad' image='images/p'/></closeup>")
                    .empty());
    const std::string file = Read("data/levels/room/safe.xml");
    EXPECT_EQ(file.rfind("<closeup back=\"images/b\" foundItem=\"images/f\" "
                         "foundItemPos=\"10 20\">",
                         0),
              0u)
        << file;
    EXPECT_NE(file.find("<FoundItem name=\"pad\" image=\"images/p\" />"), std::string::npos)
        << file;
    EXPECT_EQ(file.find("path="), std::string::npos) << file;
}

TEST_F(DataGeneratorTest, ACloseUpOutsideTheTreeIsRefused)
{
    for (const char* path : {"", "../escape.xml"})
    {
        const std::vector<std::string> errors =
            Generate(std::string("<closeup path='") + path + "' back='images/b'/>");
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_NE(errors[0].find("close-up needs a path inside the data tree"), std::string::npos)
            << errors[0];
    }
}

} // namespace
