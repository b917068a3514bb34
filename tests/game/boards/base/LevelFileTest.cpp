/*
 * Checks how level files and their part files are turned into records. Each test writes small XML
 * files into its own data folder, reads them back through LevelFile and compares the fields,
 * including the defaults for absent or malformed attributes. Text attributes hold ids, which the
 * readers resolve through the TextOf callback. A file that is missing, malformed or outside the
 * data folder gives no level, or an empty list of parts, rather than a partial result.
 */
#include "tests/game/boards/base/DataFolder.h"

#include "game/boards/base/BoardObjectBudget.h"
#include "game/boards/base/LevelFile.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::LevelFile;

// Knows two ids; any other gives an empty text.
std::wstring TextOf(int id)
{
    return id == 7 ? L"seven" : id == 8 ? L"eight" : L"";
}

TEST(LevelFileTest, RootAttributesNameTheBoardKindAndThePartFiles)
{
    VornTest::DataFolder data("level_file_root");
    data.Write("data/levels/a/a.xml",
               "<Anything level_type='comics' background='b.xml' on_terrain_items='t.xml' "
               "xo_objects='x.xml' transfert_zones='z.xml' objects_in_containers='c.xml' "
               "puzzles='p.xml' sounds='s.xml' music='m.ogg' next_level='n.xml'/>");
    data.Write("data/levels/b/b.xml", "<level background='only.xml'/>");
    data.Write("data/levels/bad.xml", "<level background='x.xml'>");

    // The path differs in case from the file written above, and the root element there is called
    // Anything: neither stops the level from being read.
    const auto full = LevelFile::Read("Data/Levels/A/a.xml");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->levelType, "comics");
    const std::string parts[] = {full->background,
                                 full->onTerrainItems,
                                 full->xoObjects,
                                 full->transfertZones,
                                 full->objectsInContainers,
                                 full->puzzles,
                                 full->sounds,
                                 full->music,
                                 full->nextLevel};
    const std::string expected[] = {"b.xml", "t.xml", "x.xml", "z.xml", "c.xml",
                                    "p.xml", "s.xml", "m.ogg", "n.xml"};
    // Both arrays list the parts in the same order, so a mismatch means an attribute ended up in
    // the wrong field.
    for (size_t i = 0; i < std::size(parts); ++i)
        EXPECT_EQ(parts[i], expected[i]);

    const auto partial = LevelFile::Read("data/levels/b/b.xml");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->background, "only.xml");
    EXPECT_EQ(partial->levelType, "");
    EXPECT_EQ(partial->transfertZones, "");

    EXPECT_FALSE(LevelFile::Read("data/levels/missing.xml"));
    EXPECT_FALSE(LevelFile::Read("data/levels/bad.xml"));
    // This path and the absolute one below lead to a file that exists, so they are refused for
    // their form and not because nothing is there.
    EXPECT_FALSE(LevelFile::Read("../" + data.Path().filename().string() + "/data/levels/b/b.xml"));
    EXPECT_FALSE(LevelFile::Read((data.Path() / "data/levels/b/b.xml").string()));
}

TEST(LevelFileTest, ZonesReadTheirAttributesWithDefaults)
{
    VornTest::DataFolder data("level_file_zones");
    Vorn::BoardObjectBudget budget;
    data.Write("zones.xml",
               "<zones>"
               "<zone name='door' rect='10 20 110 70' transfert_to='data/levels/b/b.xml' "
               "text='7' cursor='up' sound='sounds/door' emitter_name='particles/glow.emt' "
               "emitter_pos='5 6' emitter_render_queue='3' item_name='key' enabled='0'/>"
               "<Zone name='plain'/>"
               "<ZONE name='locked' locked_text='8' rect='1 2 3' emitter_pos='5'/>"
               "<area name='not a zone'/>"
               "</zones>");

    const auto zones = LevelFile::ReadTransferZones("zones.xml", TextOf, budget);
    // Zone elements count whatever the case of their name, so zone, Zone and ZONE give three
    // records and the area element is skipped.
    ASSERT_EQ(zones.size(), 3u);
    const Vorn::ZoneRecord& door = zones[0];
    EXPECT_EQ(door.name, "door");
    // The attribute holds two corners, while the record holds a position and a size: 110 - 10 =
    // 100 wide and 70 - 20 = 50 high.
    EXPECT_EQ(door.rect, Vorn::Rect(10, 20, 100, 50));
    EXPECT_EQ(door.target, "data/levels/b/b.xml");
    EXPECT_EQ(door.text, L"seven");
    // The one word "up" sets three fields: the cursor number, the arrow picture and the arrow
    // animation.
    EXPECT_EQ(door.cursor, 2);
    EXPECT_EQ(door.arrowImage, "images/interface/cursors/arrow_top");
    EXPECT_EQ(door.arrowAnimation, "data/animations/level_transitions/arrow_top.anm");
    EXPECT_EQ(door.sound, "sounds/door");
    EXPECT_EQ(door.emitterName, "particles/glow.emt");
    EXPECT_TRUE(door.hasEmitterPosition);
    EXPECT_EQ(door.emitterX, 5);
    EXPECT_EQ(door.emitterY, 6);
    EXPECT_EQ(door.emitterRenderQueue, 3);
    EXPECT_EQ(door.itemName, "key");
    EXPECT_FALSE(door.enabled);
    EXPECT_FALSE(door.locked);

    const Vorn::ZoneRecord& plain = zones[1];
    EXPECT_EQ(plain.rect, Vorn::Rect(0, 0, 0, 0));
    EXPECT_TRUE(plain.enabled);
    // With no cursor attribute the zone gets cursor 1 and no arrow.
    EXPECT_EQ(plain.cursor, 1);
    EXPECT_EQ(plain.arrowImage, "");
    EXPECT_EQ(plain.emitterRenderQueue, 254);
    EXPECT_FALSE(plain.hasEmitterPosition);

    const Vorn::ZoneRecord& locked = zones[2];
    // Nothing in the file says "locked" outright; having a locked_text is what locks the zone.
    EXPECT_TRUE(locked.locked);
    EXPECT_EQ(locked.lockedText, L"eight");
    EXPECT_EQ(locked.rect, Vorn::Rect(0, 0, 0, 0)) << "three words are no rectangle";
    EXPECT_FALSE(locked.hasEmitterPosition) << "one word is no position";
}

TEST(LevelFileTest, CursorWordsGiveTheirNumbersAndArrows)
{
    struct Case
    {
        const char* word;
        int cursor;
        const char* arrow;
    };
    // Words are matched exactly, letter case included. "poiter" gives 0, while "Up", "pointer" and
    // an empty word fall back to 1, as an absent attribute does. Just the four directions bring an
    // arrow.
    const Case cases[] = {
        {"poiter", 0, ""},
        {"up", 2, "images/interface/cursors/arrow_top"},
        {"down", 3, "images/interface/cursors/arrow_bottom"},
        {"left", 4, "images/interface/cursors/arrow_left"},
        {"right", 5, "images/interface/cursors/arrow_right"},
        {"magnifier", 6, ""},
        {"interaction", 7, ""},
        {"Up", 1, ""},
        {"pointer", 1, ""},
        {"", 1, ""},
    };
    VornTest::DataFolder data("level_file_cursors");
    Vorn::BoardObjectBudget budget;
    for (const Case& c : cases)
    {
        // The same file is rewritten for each case, so the reader has to take its contents from
        // disk anew each time.
        data.Write("zones.xml", std::string("<zones><zone cursor='") + c.word + "'/></zones>");
        const auto zones = LevelFile::ReadTransferZones("zones.xml", TextOf, budget);
        ASSERT_EQ(zones.size(), 1u);
        EXPECT_EQ(zones[0].cursor, c.cursor) << c.word;
        EXPECT_EQ(zones[0].arrowImage, c.arrow) << c.word;
    }
}

TEST(LevelFileTest, TerrainItemsAreItemElementsOnly)
{
    VornTest::DataFolder data("level_file_items");
    Vorn::BoardObjectBudget budget;
    data.Write("items.xml",
               "<items>"
               "<Item name='key' item_image='images/icons/key' image='images/big/key' text='7' "
               "item_text='8' emitter_name='Glow' emitter_pos='40 50'/>"
               "<item name='ignored'/>"
               "<Item name='coin' emitter_name='glow' emitter_pos='1 2 3'/>"
               "</items>");

    const auto items = LevelFile::ReadTerrainItems("items.xml", TextOf, budget);
    // Unlike zones, the element name is case sensitive here: Item counts and item does not, which
    // leaves two of the three.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "key");
    EXPECT_EQ(items[0].itemImage, "images/icons/key");
    EXPECT_EQ(items[0].image, "images/big/key");
    EXPECT_EQ(items[0].textId, 7);
    EXPECT_EQ(items[0].itemTextId, 8);
    EXPECT_EQ(items[0].text, L"seven");
    EXPECT_EQ(items[0].itemText, L"eight");
    EXPECT_EQ(items[0].emitterName, "Glow");
    EXPECT_TRUE(items[0].hasEmitterPosition);
    EXPECT_EQ(items[0].emitterX, 40);
    EXPECT_EQ(items[0].emitterY, 50);
    EXPECT_EQ(items[1].name, "coin");
    // Without an item_text the item text takes the id of the text.
    EXPECT_EQ(items[1].itemTextId, items[1].textId);
    // Three words are no position, just as one word is none for a zone, so the coordinates keep
    // their default of -1.
    EXPECT_FALSE(items[1].hasEmitterPosition);
    EXPECT_EQ(items[1].emitterX, -1);
    EXPECT_EQ(items[1].emitterRenderQueue, 254);
}

TEST(LevelFileTest, MissingMalformedOrOutsidePartFilesGiveNothing)
{
    VornTest::DataFolder data("level_file_parts");
    Vorn::BoardObjectBudget budget;
    // The zone named a is never closed. The reader must give up the whole file and not return the
    // zone it had already met.
    data.Write("broken.xml", "<zones><zone name='a'></zones>");
    // Covers an empty path, a missing file, a malformed one, an absolute path and one that climbs
    // out of the folder. Both readers answer with an empty list.
    for (const std::string path : {"", "missing.xml", "broken.xml", "/etc/passwd", "../x.xml"})
    {
        EXPECT_TRUE(LevelFile::ReadTransferZones(path, TextOf, budget).empty()) << path;
        EXPECT_TRUE(LevelFile::ReadTerrainItems(path, TextOf, budget).empty()) << path;
    }
}

} // namespace
