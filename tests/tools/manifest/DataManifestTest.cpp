/*
 * Tests the data manifest's writer and reader against each other and the reader alone on
 * hand-written XML. A manifest holding each kind of entry goes through text and back, both in
 * memory and through a file. The remaining tests cover attributes left out, damaged entries,
 * malformed XML and a missing file, and they compare the problem text as well as the refusal, so a
 * change in wording has to be made here too.
 */
#include "tests/framework/resources/TempFolder.h"
#include "tools/manifest/DataManifestReader.h"
#include "tools/manifest/DataManifestWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

using Vorn::DataManifest;
using Vorn::DataManifestReader;
using Vorn::DataManifestWriter;

// One entry of each kind, texts holding the characters the format escapes.
DataManifest EveryKind()
{
    DataManifest manifest;
    manifest.files = {"data/gametexts.txt", "data/images/a & b.png"};
    manifest.sounds = {"data/sounds/hum.ogg"};
    // Quotes, angle brackets and an ampersand must all be escaped inside an attribute. The
    // colour's three bytes differ, so swapped channels would show.
    manifest.labels = {{"images/shelf.jpg", "Say \"<hi>\" & go", 10, 20, 300, 40, 0x12AB34, false},
                       {"images/strip.png", "2", 64, 0, 16, 20, 0xFFFFFF, true}};
    // A negative coordinate, to prove that the sign survives.
    manifest.marks = {{"images/shelf.jpg", -4, 5, 60, 70}};
    manifest.textStates = {{6001, "note:6000", "flag:paid=yes", "item:crow_bar at:road.xml"}};
    manifest.items = {{"crow_bar",
                       "crow bar",
                       {"to_box", "to_door"},
                       "shelf",
                       "1043",
                       "1044",
                       "images/items/crow_bar.png",
                       "images/big/crow_bar.png"}};
    // The first level fills its object and zone lists and the second leaves both empty, so both
    // forms are written and read.
    manifest.levels = {{"data/levels/road.xml",
                        "xo",
                        {{"box", "images/box.png", 3, 1, 2, 30, 40, 16, 22}},
                        {{"to_farm", "data/levels/farm.xml", 0, 10, 100, 200, "farm yard"}}},
                       {"data/levels/comic.xml", "comics", {}, {}}};
    manifest.states = {{"chapter_2",
                        {{"data/levels/road.xml", "images/cart.png", 5, 6, 4}},
                        {{"data/levels/farm.xml", "images/fence.png", 7, 8, 254}},
                        {"to_box"},
                        {"to_farm"},
                        {"to_door"},
                        "data/levels/road.xml",
                        {"paid=yes"}}};
    return manifest;
}

TEST(DataManifestTest, WhatIsWrittenIsReadBackWhole)
{
    const DataManifest written = EveryKind();
    const std::string text = DataManifestWriter::Text(written);
    std::string problem;
    const auto read = DataManifestReader::Parse(text, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(*read, written);
    // Writing the parsed manifest again must give the same text, so neither order nor formatting
    // may drift between runs.
    EXPECT_EQ(DataManifestWriter::Text(*read), text);

    TempFolder folder;
    TempFolder::Write("manifest.xml", text);
    // The file is written by a relative name and read by its full path; both lead into the
    // temporary folder.
    const auto fromFile =
        DataManifestReader::Read((folder.Path() / "manifest.xml").string(), problem);
    ASSERT_TRUE(fromFile) << problem;
    EXPECT_EQ(*fromFile, written);
}

// What a hand-written manifest may leave out reads as the field's default.
TEST(DataManifestTest, LeftOutAttributesReadAsTheirDefaults)
{
    std::string problem;
    // Only a few attributes are given here. The "pos" pair '1 2' has to arrive as x = 1 and y = 2.
    const auto read = DataManifestReader::Parse(
        "<manifest><level path='a.xml'><zone name='door'/></level><item name='key'/>"
        "<state name='s'><added level='a.xml' picture='cart' pos='1 2'/></state></manifest>",
        problem);
    ASSERT_TRUE(read) << problem;
    DataManifest expected;
    // Fields not named in these initialisers keep the defaults of their structs, which is what the
    // parsed manifest is compared with.
    expected.levels = {{.path = "a.xml", .zones = {{.name = "door"}}}};
    expected.items = {{.name = "key"}};
    expected.states = {
        {.name = "s", .added = {{.level = "a.xml", .picture = "cart", .x = 1, .y = 2}}}};
    EXPECT_EQ(*read, expected);
}

// A problem reads as the line, the element with an identifying attribute if it has one, then the
// reason. Faults of the whole document, such as a wrong root or empty text, carry no line.
TEST(DataManifestTest, ADamagedManifestIsRefusedSayingWhere)
{
    const struct
    {
        const char* text;
        const char* problem;
    } cases[] = {
        {"<manifest>\n<level path='a.xml'>\n<object name='lamp' picture='p' hit='1 2'/>"
         "</level></manifest>",
         "line 3: <object name=\"lamp\">: lacks its \"rect\""},
        {"<manifest>\n<level path='a.xml'>\n<object name='lamp' picture='p' rect='1 2 x 4' "
         "hit='1 2'/></level></manifest>",
         "line 3: <object name=\"lamp\">: \"rect\" is \"1 2 x 4\", not 4 whole numbers"},
        {"<manifest><mark picture='p' rect='1 2 3'/></manifest>",
         "line 1: <mark picture=\"p\">: \"rect\" is \"1 2 3\", not 4 whole numbers"},
        {"<manifest><mark picture='p' rect='1 2 3 4 5'/></manifest>",
         "line 1: <mark picture=\"p\">: \"rect\" is \"1 2 3 4 5\", not 4 whole numbers"},
        {"<manifest>\n\n<text_state id='60o1'/></manifest>",
         "line 3: <text_state>: \"id\" is \"60o1\", not a whole number"},
        {"<manifest><label picture='p' text='t' rect='0 0 1 1' colour='12345G'/></manifest>",
         "line 1: <label picture=\"p\">: \"colour\" is \"12345G\", not a colour RRGGBB"},
        {"<manifest><state name='s'><added picture='cart' pos='1 2'/></state></manifest>",
         "line 1: <added picture=\"cart\">: lacks its \"level\""},
        {"<manifest><state name='s'><moved_zone name='z'/></state></manifest>",
         "line 1: <moved_zone name=\"z\">: no entry of a <state>"},
        {"<manifest><file/></manifest>", "line 1: <file>: lacks its \"path\""},
        {"<levels/>", "the root element is <levels>, not <manifest>"},
        {"", "the manifest is empty"},
    };
    for (const auto& c : cases)
    {
        // Declared anew for each case, so a message left from the previous one can't satisfy the
        // check.
        std::string problem;
        EXPECT_FALSE(DataManifestReader::Parse(c.text, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

TEST(DataManifestTest, TextThatIsNoXmlOrNoFileIsRefusedNamingIt)
{
    std::string problem;
    EXPECT_FALSE(DataManifestReader::Parse("<manifest>\n<file path='a'>", problem));
    // Only the start is compared, since the rest of the message describes the XML error itself.
    EXPECT_THAT(problem, testing::StartsWith("line "));

    TempFolder folder;
    // Nothing has been written to the new temporary folder, so this path can't exist.
    const std::string missing = (folder.Path() / "manifest.xml").string();
    EXPECT_FALSE(DataManifestReader::Read(missing, problem));
    EXPECT_EQ(problem, missing + ": missing");
}

} // namespace
