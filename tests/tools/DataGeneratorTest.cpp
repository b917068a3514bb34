/*
 * Tests the data generator from end to end: a test hands Generate some chapter XML, the generator
 * runs on it in a temporary folder, and the checks look at what came out. Errors are the return
 * value, the scenario, saves, text spans and manifest stay in the fixture's members, and written
 * files are reached through Read. Another run in the same test replaces those members and
 * chapter.xml but keeps the folder's other files, so a second chapter has to be written before
 * Generate. Pictures are decoded from the data folder, which means changing the working directory
 * and putting it back.
 */
#include "tools/datagen/DataGenerator.h"
#include "tests/framework/resources/TempFolder.h"

#include "framework/resources/ImageLib.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Runs the generator on one chapter file inside a temporary folder.
class DataGeneratorTest : public ::testing::Test
{
protected:
    // Returns the errors of the run, so an empty vector means the chapter was accepted. The
    // argument is the inside of the chapter element, and may hold several elements side by side.
    std::vector<std::string> Generate(const std::string& chapter)
    {
        // The file name matters: its stem, chapter, is the key of the save fixture and the name
        // that another chapter's after attribute refers to.
        TempFolder::Write(folder.Path() / "sample" / "chapter.xml",
                          "<chapter>" + chapter + "</chapter>");
        DataGen::DataGenerator generator((folder.Path() / "sample").string(),
                                         (folder.Path() / "data").string(), "no-ogg-needed");
        generator.Run();
        // The generator ends with this call, so whatever the tests look at later is copied into
        // the members here. Read them after the run they belong to, since the next Generate
        // overwrites them.
        scenario = generator.Scenario();
        saves = generator.Saves();
        textStates = generator.GetManifest().Data().textStates;
        // The manifest is written beside the data folder, not in it, and read back as text, so the
        // tests check the XML as it is stored.
        generator.GetManifest().Write((folder.Path() / "manifest.xml").string());
        manifest = TempFolder::Read(folder.Path() / "manifest.xml");
        return generator.Errors();
    }
    // Paths count from the output folder, and a level's own path already begins with data. A level
    // at data/levels/room/room.xml therefore lies under data/data/levels in the temporary folder,
    // while a picture at images/a/b.png lies under data/images.
    std::string Read(const std::string& path) const
    {
        return TempFolder::Read(folder.Path() / "data" / path);
    }

    TempFolder folder;
    std::string scenario;
    std::string manifest;
    std::map<std::string, std::string> saves;
    std::vector<Vorn::DataManifest::TextState> textStates;
};

// UTF-16 little-endian bytes of ASCII text, as the profile file holds it.
std::string Utf16(const std::string& text)
{
    // The braces build a string of two characters, the letter and a zero byte, low byte first: "A"
    // becomes 41 00 in hex. The high byte is fixed at zero, so the result is right for ASCII
    // alone, and no byte order mark is put in front.
    std::string bytes;
    for (char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

TEST_F(DataGeneratorTest, LevelSectionsBecomePartFilesNamedOnTheLevelRoot)
{
    // The find list holds two kinds of element with their attributes in an unusual order, image2
    // before image, so the check below also shows that elements and attributes keep the order of
    // the chapter.
    ASSERT_TRUE(Generate("<level path='data/levels/room/room.xml' music='music/a.ogg'>"
                         "<find_list><Object text='5' image2='mug' image='cup'/>"
                         "<FoundItem name='key' text='6' item_text='7' item_image='images/k'/>"
                         "</find_list>"
                         "<containers><Pair object='key' container='drawer'/></containers>"
                         "<terrain_items><Item name='cup' emitter_pos='1 2'/></terrain_items>"
                         "<sounds><Sound path='sounds/a' looped='1'/></sounds></level>")
                    .empty());
    const std::string root = Read("data/levels/room/room.xml");
    // One section of the level: the attribute on the level's root that names the part file, that
    // file's path, and text it must hold. The attribute is also the name of the part file's root
    // element.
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
        // Attribute and file name are searched for as one string, so a part file named under the
        // wrong attribute fails.
        EXPECT_NE(root.find(std::string(part.attribute) + "=\"" + part.file + "\""),
                  std::string::npos)
            << root;
        const std::string file = Read(part.file);
        EXPECT_NE(file.find(part.content), std::string::npos) << file;
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this asks whether the file begins with the root element.
        EXPECT_EQ(file.rfind(std::string("<") + part.attribute + ">", 0), 0u) << file;
    }
    // The level's own attributes still follow.
    EXPECT_NE(root.find("music=\"music/a.ogg\""), std::string::npos) << root;
}

// The counterpart of the test above: a section that is absent must leave no attribute behind, or
// the level would point at a part file that has nothing in it.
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
    // The picture is named with .png already. The generator must not add the extension a second
    // time, and the background file must refer to the picture by the same name it was written
    // under.
    ASSERT_TRUE(Generate("<level path='data/levels/room/room.xml'>"
                         "<object picture='images/room/safe.png' pos='0 0' size='8 8'/></level>")
                    .empty());
    EXPECT_FALSE(Read("images/room/safe.png").empty());
    // An empty result stands for a file that is not there, so this fails if the name were extended
    // to safe.png.png.
    EXPECT_TRUE(Read("images/room/safe.png.png").empty());
    EXPECT_NE(Read("data/levels/room/room_background.xml").find("image=\"images/room/safe.png\""),
              std::string::npos);
}

TEST_F(DataGeneratorTest, ALabelGoesIntoItsLabelBox)
{
    // A form's prompt kept clear of what the code draws on it, a title moved off the top.
    ASSERT_EQ(Generate("<picture path='images/a/form' size='300 200' label='Type your name' "
                       "label_box='20 10 200 40'/>"
                       "<level path='data/levels/room/room.xml' label='Room' "
                       "label_box='100 600 400 60'/>"),
              std::vector<std::string>{});
    // Finds the label of a picture in the manifest and turns its rect, stored as x, y, width and
    // height, into left, top, right and bottom, which can be compared with the edges of the label
    // box.
    const auto rect = [&](const std::string& picture)
    {
        const size_t at = manifest.find("picture=\"" + picture + "\"");
        // The search starts at the picture's own entry, so the rect of an earlier label is not
        // taken. The 6 skips the characters of rect=" and leaves start on the first digit.
        const size_t start = manifest.find("rect=\"", at) + 6;
        std::istringstream in(manifest.substr(start, manifest.find('"', start) - start));
        // The -1 values remain if the rect is empty, and then fail the lower bounds checked below.
        int x = -1, y = -1, w = 0, h = 0;
        in >> x >> y >> w >> h;
        return std::vector<int>{x, y, x + w, y + h};
    };
    const std::vector<int> prompt = rect("images/a/form.png");
    // The box 20 10 200 40 ends at 20 + 200 = 220 across and 10 + 40 = 50 down. The text may be
    // smaller than the box but must not cross its edges.
    EXPECT_TRUE(prompt[0] >= 20 && prompt[1] >= 10 && prompt[2] <= 220 && prompt[3] <= 50)
        << manifest;
    // A level's label is drawn on its backdrop picture, so the title is looked up under that name.
    // Its box 100 600 400 60 ends at 500 and 660.
    const std::vector<int> title = rect("images/levels/room/room_backdrop.jpg");
    EXPECT_TRUE(title[0] >= 100 && title[1] >= 600 && title[2] <= 500 && title[3] <= 660)
        << manifest;
    // The box is an instruction to the generator and must not reach the level file.
    EXPECT_EQ(Read("data/levels/room/room.xml").find("label_box"), std::string::npos);

    // The box starts at 30 and is 20 wide, so it would end at 50 in a picture 40 wide. That has to
    // be reported as one error that names the picture.
    const std::vector<std::string> errors =
        Generate("<picture path='images/a/b' size='40 40' label='x' label_box='30 0 20 20'/>");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad label_box for images/a/b"), std::string::npos) << errors[0];
}

TEST_F(DataGeneratorTest, AShapeFillsItsBoxAndAnArrowHasItsOutline)
{
    ASSERT_EQ(Generate("<picture path='images/a/pointer' size='64 64' shape='arrow' "
                       "colour='f8f8f8'/><picture path='images/a/icon' size='64 64' "
                       "colour='60b0ff' shape_box='0 17 30 30'/>"),
              std::vector<std::string>{});
    // Loads a picture and returns a function that reads one of its pixels as ARGB. A picture that
    // fails to load is recorded as a failure here and then reads as 0, so the checks after it can
    // still run.
    const auto pixel = [&](const std::string& picture)
    {
        // Pictures are found from the data folder, as the game finds them.
        const std::filesystem::path before = std::filesystem::current_path();
        // The working directory belongs to the whole process, so it is changed just for the load
        // and restored before anything is checked.
        std::filesystem::current_path(folder.Path() / "data");
        auto image = ImageLib::GetImage(picture, false);
        std::filesystem::current_path(before);
        EXPECT_TRUE(image) << picture;
        // The returned function owns the image, which keeps the bits valid after this lambda has
        // ended. Pixels are stored row by row, hence y times the width plus x.
        return [image = std::shared_ptr<ImageLib::Image>(std::move(image))](int x, int y)
        { return image ? image->GetBits()[y * image->mWidth + x] : 0u; };
    };
    // The arrow points up and left from the centre: dark along its edge, light inside.
    const auto pointer = pixel("images/a/pointer.png");
    // The edge is a dark form of the arrow's own colour: 0x3E is 62, a quarter of the 248 in 0xF8.
    // The third point lies outside the arrow, where the alpha in the top byte must be 0.
    EXPECT_EQ(pointer(32, 40), 0xFF3E3E3Eu);
    EXPECT_EQ(pointer(40, 45), 0xFFF8F8F8u);
    EXPECT_EQ(pointer(20, 20) >> 24, 0u);
    // The box fills columns 0 to 29 of rows 17 to 46, nothing else.
    const auto icon = pixel("images/a/icon.png");
    EXPECT_EQ(icon(15, 32), 0xFF60B0FFu);
    // The three points lie to the right of the box, above it and below it. Just the alpha is
    // compared, as the colour of a fully clear pixel does not show.
    for (const auto& [x, y] : {std::pair{40, 32}, std::pair{15, 10}, std::pair{15, 50}})
        EXPECT_EQ(icon(x, y) >> 24, 0u) << x << ", " << y;

    // As with a label box, 30 + 20 passes the right edge of a picture 40 wide and must be refused.
    const std::vector<std::string> errors =
        Generate("<picture path='images/a/b' size='40 40' shape_box='30 0 20 20'/>");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad shape_box for images/a/b"), std::string::npos) << errors[0];
}

// Shapes drawn round something: across the middle row the paper clip's outer and inner loop
// show on each side, the halo's ring on each side, and the middle stays clear for what they
// hold or ring (a ring keeps its centre pixel, the hit point of an object).
TEST_F(DataGeneratorTest, ThePaperClipAndTheHaloLeaveTheirMiddleClear)
{
    // What is expected of a shape drawn at 40 x 60 without an outline. The ring has three runs
    // because its centre pixel counts as one between its two sides, and for the same reason its
    // middle is not clear.
    const struct
    {
        const char* shape;
        int runs;         // of seen pixels along the middle row
        bool middleClear; // the centre pixel
        // An upper bound that must not be reached. For the paper clip it is 2400 / 3 = 800 pixels,
        // which a filled shape would pass; for the other two it is the whole picture, so it asks
        // just that some pixel is clear.
        int mostSeen;     // pixels of the 40 x 60 picture
    } cases[] = {
        {"paperclip", 4, true, 40 * 60 / 3},
        {"halo", 2, true, 40 * 60},
        {"ring", 3, false, 40 * 60},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(Generate(std::string("<picture path='images/a/shape' size='40 60' shape='") +
                           c.shape + "' colour='909090' outline='0'/>"),
                  std::vector<std::string>{});
        // The directory is restored before the assertion on the image, because a failed ASSERT
        // leaves the test at once and would otherwise leave later tests in this folder.
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path() / "data");
        const auto image = ImageLib::GetImage("images/a/shape.png", false);
        std::filesystem::current_path(before);
        ASSERT_TRUE(image) << c.shape;
        // The row length of 40 is the width given in the chapter above, so a change of size there
        // has to be made here and in the loops as well.
        const auto seen = [&](int x, int y) { return (image->GetBits()[y * 40 + x] >> 24) != 0; };
        int runs = 0, count = 0;
        // A run is counted where a seen pixel follows a clear one. At x = 0 there is no pixel to
        // the left, and testing that first keeps the column -1 from being read.
        for (int x = 0; x < 40; ++x)
            runs += seen(x, 30) && (x == 0 || !seen(x - 1, 30));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 40; ++x)
                count += seen(x, y);
        EXPECT_EQ(runs, c.runs) << c.shape;
        EXPECT_EQ(!seen(20, 30), c.middleClear) << c.shape;
        EXPECT_LT(count, c.mostSeen) << c.shape << ": a thin wire, not a filled shape";
    }
}

// A button's state in which it cannot act is drawn in grey and faded, plainly apart from its
// other states, which keep a colour and stand solid.
TEST_F(DataGeneratorTest, AButtonThatCannotActIsDrawnGrey)
{
    // The three channels of 20f060 all differ, so a state drawn in the button's own colour cannot
    // pass for grey. The states attribute asks for one more picture per word, with the word added
    // to the name after an underscore.
    ASSERT_EQ(Generate("<picture path='images/a/play' size='40 40' colour='20f060' "
                       "states='over clicked disabled inert'/>"),
              std::vector<std::string>{});
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path() / "data");
    // Reads the centre pixel of a 40 x 40 picture. A missing picture gives 0, which would count as
    // both grey and faded, so it is the expectation on the image that catches it.
    const auto middle = [](const std::string& picture)
    {
        const std::unique_ptr<ImageLib::Image> image = ImageLib::GetImage(picture, false);
        EXPECT_TRUE(image) << picture;
        return image ? image->GetBits()[20 * image->mWidth + 20] : 0u;
    };
    // Grey means that blue, green and red are equal; the alpha is left out and checked by itself
    // below.
    const auto grey = [](uint32_t argb)
    { return (argb & 0xFF) == ((argb >> 8) & 0xFF) && (argb & 0xFF) == ((argb >> 16) & 0xFF); };
    const std::pair<const char*, bool> states[] = {{"images/a/play.png", false},
                                                   {"images/a/play_over.png", false},
                                                   {"images/a/play_clicked.png", false},
                                                   {"images/a/play_disabled.png", true},
                                                   {"images/a/play_inert.png", true}};
    // Both properties are compared with the flag and not just asserted, so a coloured state that
    // turns grey fails as well as a disabled one that keeps its colour. These are expectations,
    // not assertions, so the loop runs on to the line that restores the directory.
    for (const auto& [picture, greyed] : states)
    {
        EXPECT_EQ(grey(middle(picture)), greyed) << picture << std::hex << " " << middle(picture);
        // The shift binds tighter than the comparison: this is the alpha, at most 0x80 for a faded
        // state and above it for a solid one.
        EXPECT_EQ(middle(picture) >> 24 <= 0x80, greyed) << picture << " faded";
    }
    std::filesystem::current_path(before);
}

TEST_F(DataGeneratorTest, ACloseUpIsWrittenToItsPathWithoutThePath)
{
    // The path tells the generator where to write and is dropped from the output, while the other
    // attributes and the children are carried over in their order.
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

TEST_F(DataGeneratorTest, ProfileStatesBecomeASaveFixtureAndACheckOfTheChapterEnd)
{
    // The state names the key and nothing more. Its picture and text in the save come from the
    // FoundItem in the find list, which is where the lines images/k and 5 below have their source.
    ASSERT_TRUE(Generate("<level path='data/levels/a.xml'><find_list><FoundItem name='key' "
                         "item_text='5' item_image='images/k'/></find_list></level>"
                         "<profile_state of='start' name='Ann' level='data/levels/a.xml'>"
                         "<flag name='seen' value='yes'/><item name='key'/>"
                         "<zone list='disabled' name='door'/><note id='6000'/>"
                         "</profile_state>"
                         "<profile_state of='end' level='data/levels/b.xml'/>")
                    .empty());
    ASSERT_EQ(saves.count("chapter"), 1u);
    // The save has a fixed order of sections whatever the order in the chapter: the zone is
    // written before the flag, though it is declared after it. Sections with no facts still get
    // their start and end lines. A flag takes two lines, a note is an "empty" line and its id, and
    // an item takes its name, picture, two zeros and text id.
    EXPECT_EQ(saves["chapter"],
              Utf16("active_user\nAnn\nstart_user_info\nAnn\ncurent_level\ndata/levels/a.xml\n"
                    "start_unlocked_zones\nend_unlocked_zones\nstart_disabled_zones\ndoor\n"
                    "end_disabled_zones\nstart_enabled_zones\nend_enabled_zones\n"
                    "start_locked_zones\nend_locked_zones\nstart_added_objects\n"
                    "end_added_objects\nstart_deleted_objects\nend_deleted_objects\n"
                    "start_flags\nseen\nyes\nend_flags\nstart_items\nkey\nimages/k\n0\n0\n5\n"
                    "end_items\nstart_cpc_info\nempty\n6000\nend_cpc_info\nend_user_info\n"));
    // The end changes nothing: it is the start.
    EXPECT_NE(scenario.find("<step level=\"data/levels/b.xml\" do=\"expect_state\" "
                            "chapter=\"chapter.xml\"><flag name=\"seen\" value=\"yes\" />"
                            "<item name=\"key\" image=\"images/k\" text=\"5\" /><zone "
                            "list=\"disabled\" name=\"door\" /><note id=\"6000\" /></step>"),
              std::string::npos)
        << scenario;
    // A state is of the start or of the end; another word gives one error.
    EXPECT_EQ(Generate("<profile_state of='middle'/>").size(), 1u);
}

// A chapter's end is its start with the chapter's changes: new facts added, a flag's new value
// and a zone's other list in place of the start's, the facts in <gone> taken away; the next
// chapter starts from the whole.
TEST_F(DataGeneratorTest, AnEndStateIsTheStartWithTheChaptersChanges)
{
    // Written before Generate so that the same run reads it. This chapter declares no facts of its
    // own, so whatever its save holds was carried over from the end of the first.
    TempFolder::Write(folder.Path() / "sample" / "chapter_next.xml",
                      "<chapter><profile_state of='start' after='chapter'/></chapter>");
    // The bull is declared without a layer and with two blanks in its pos, yet <gone> takes it
    // away by layer 254 and no pos. Facts are thus compared after defaults are filled in, pos 0 0
    // and layer 254, and not as written.
    ASSERT_EQ(Generate("<profile_state of='start' level='data/levels/a.xml'>"
                       "<flag name='seen' value='yes'/><flag name='kept' value='1'/>"
                       "<zone list='enabled' name='door'/><zone list='disabled' name='gate'/>"
                       "<note id='6000'/><deleted level='data/levels/a.xml' image='bull' "
                       "pos='0  0'/><added level='data/levels/a.xml' image='box' pos='1 2' "
                       "layer='3'/></profile_state>"
                       "<profile_state of='end' level='data/levels/b.xml'>"
                       "<flag name='seen' value='no'/><zone list='disabled' name='door'/>"
                       "<note id='6001'/><gone><deleted level='data/levels/a.xml' image='bull' "
                       "layer='254'/><zone list='disabled' name='gate'/></gone>"
                       "</profile_state>"),
              std::vector<std::string>{});
    // Facts kept from the start come first and the end's own follow. The flag seen and the zone
    // door therefore stand at the place of their new value, and the old value and the old list do
    // not appear.
    EXPECT_NE(scenario.find("<step level=\"data/levels/b.xml\" do=\"expect_state\" "
                            "chapter=\"chapter.xml\"><flag name=\"kept\" value=\"1\" />"
                            "<note id=\"6000\" /><added level=\"data/levels/a.xml\" "
                            "image=\"box\" pos=\"1 2\" layer=\"3\" /><flag name=\"seen\" "
                            "value=\"no\" /><zone list=\"disabled\" name=\"door\" /><note "
                            "id=\"6001\" /></step>"),
              std::string::npos)
        << scenario;
    // The user is Tester because no state gives a name. The level is the one the end state names,
    // and an added object takes four lines: level, picture, position and layer.
    EXPECT_EQ(saves["chapter_next"],
              Utf16("active_user\nTester\nstart_user_info\nTester\ncurent_level\n"
                    "data/levels/b.xml\nstart_unlocked_zones\nend_unlocked_zones\n"
                    "start_disabled_zones\ndoor\nend_disabled_zones\nstart_enabled_zones\n"
                    "end_enabled_zones\nstart_locked_zones\nend_locked_zones\n"
                    "start_added_objects\ndata/levels/a.xml\nbox\n1 2\n3\nend_added_objects\n"
                    "start_deleted_objects\nend_deleted_objects\nstart_flags\nkept\n1\nseen\nno\n"
                    "end_flags\nstart_items\nend_items\nstart_cpc_info\nempty\n6000\nempty\n"
                    "6001\nend_cpc_info\nend_user_info\n"));
}

// Each fact stands once: an end that repeats a fact of its start, takes away one its start
// does not hold or names no fact at all is refused.
TEST_F(DataGeneratorTest, AnEndStateWritesOnlyWhatTheChapterChanges)
{
    // A change put into the end state, and the part of the error that follows "the end state of
    // chapter".
    struct Case
    {
        const char* changes;
        const char* error;
    };
    // The zone is refused although its attributes come in another order, and the deleted object
    // although it spells out the defaults its start left out. Taking a fact away needs the whole
    // fact: the same flag with another value, the same zone in another list or the same object on
    // layer 4 is not what the start holds.
    const Case cases[] = {
        {"<note id='6000'/>", "repeats <note id=\"6000\" />, which its start holds"},
        {"<flag name='seen' value='yes'/>", "repeats <flag name=\"seen\""},
        {"<zone name='door' list='disabled'/>", "repeats <zone"},
        {"<deleted level='data/levels/a.xml' image='bull' pos='0 0' layer='254'/>",
         "repeats <deleted"},
        {"<gone><note id='6001'/></gone>", "takes away <note id=\"6001\" />, which its start"},
        {"<gone><zone list='enabled' name='door'/></gone>", "takes away <zone"},
        {"<gone><flag name='seen' value='no'/></gone>", "takes away <flag"},
        {"<gone><deleted level='data/levels/a.xml' image='bull' layer='4'/></gone>",
         "takes away <deleted"},
        {"<flags name='seen' value='no'/>", "holds <flags name=\"seen\" value=\"no\" />, which "
                                            "is no fact of a profile"},
    };
    for (const Case& c : cases)
    {
        const std::vector<std::string> errors =
            Generate(std::string("<profile_state of='start'><flag name='seen' value='yes'/>"
                                 "<zone list='disabled' name='door'/><note id='6000'/><deleted "
                                 "level='data/levels/a.xml' image='bull'/></profile_state>"
                                 "<profile_state of='end'>") +
                     c.changes + "</profile_state>");
        ASSERT_EQ(errors.size(), 1u) << c.changes;
        EXPECT_NE(errors[0].find("the end state of chapter " + std::string(c.error)),
                  std::string::npos)
            << errors[0];
    }
}

TEST_F(DataGeneratorTest, AChapterStartsFromTheEndStateOfTheChapterItNames)
{
    // Read after chapter.xml (file-name order), as a later chapter is.
    TempFolder::Write(folder.Path() / "sample" / "chapter_next.xml",
                      "<chapter><profile_state of='start' name='Ann' after='chapter'/></chapter>");
    // This chapter names an end state that does not exist. It is there to show that its error does
    // not stop chapter_next from getting its save.
    TempFolder::Write(folder.Path() / "sample" / "chapter_wrong.xml",
                      "<chapter><profile_state of='start' after='missing'/></chapter>");
    const std::vector<std::string> errors =
        Generate("<profile_state of='end' level='data/levels/b.xml'><flag name='seen' "
                 "value='yes'/></profile_state>");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no end state of missing"), std::string::npos) << errors[0];
    ASSERT_EQ(saves.count("chapter_next"), 1u);
    const std::string save = saves["chapter_next"];
    // The name comes from the chapter's own start state, while the level and the flag come from
    // the end state it follows.
    EXPECT_NE(save.find(Utf16("Ann\ncurent_level\ndata/levels/b.xml\n")), std::string::npos);
    EXPECT_NE(save.find(Utf16("start_flags\nseen\nyes\nend_flags\n")), std::string::npos);
}

TEST_F(DataGeneratorTest, ATextIdGivenTwoDifferentTextsIsAnError)
{
    // Repeating an id with the same words is allowed, so several places may declare a shared text.
    EXPECT_TRUE(Generate("<text id='7'>Same</text><text id='7'>Same</text>").empty());
    const std::vector<std::string> errors =
        Generate("<text id='7'>First</text><text id='7'>Second</text>");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("text 7 is given two different texts"), std::string::npos)
        << errors[0];
}

// A text tied to a span of the story goes to the manifest with its span; it is recognised on
// the screen by its words, so another text with the same words is an error.
TEST_F(DataGeneratorTest, ATextTiedToASpanOfTheStoryHasWordsOfItsOwn)
{
    ASSERT_TRUE(Generate("<text id='7' since='note:6' until='flag:glued'>Torn</text>"
                         "<text id='8'>Whole</text><text id='9' until='item:tape'>Held</text>")
                    .empty());
    // Text 8 has no span and is left out, which makes the second entry text 9. A span may be open
    // at one side, and the missing bound is then an empty string.
    ASSERT_EQ(textStates.size(), 2u);
    EXPECT_EQ(textStates[0].id, 7);
    EXPECT_EQ(textStates[0].since, "note:6");
    EXPECT_EQ(textStates[0].until, "flag:glued");
    EXPECT_EQ(textStates[1].since, "");
    EXPECT_EQ(textStates[1].until, "item:tape");

    // Text 8 has no span itself, and the pair is still refused: one text with a span is enough,
    // since its words could no longer tell the two apart.
    const std::vector<std::string> errors =
        Generate("<text id='7' until='flag:glued'>Torn</text><text id='8'>Torn</text>");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("text 7 is tied to a span of the story, and text 8 has the same "
                             "words"),
              std::string::npos)
        << errors[0];
}

TEST_F(DataGeneratorTest, AStandInGivesWayToTheLevelAChapterDefines)
{
    // Read after chapter.xml, as stand-ins are.
    TempFolder::Write(folder.Path() / "sample" / "stand_ins.xml",
                      "<chapter><level stand_in='1' path='data/levels/Room/Room.xml'/>"
                      "<level stand_in='1' path='data/levels/hall/hall.xml'/></chapter>");
    ASSERT_TRUE(Generate("<level path='data/levels/room/room.xml'>"
                         "<zone name='door' rect='0 0 9 9'/></level>")
                    .empty());
    EXPECT_NE(Read("data/levels/room/room.xml").find("transfert_zones"), std::string::npos);
    const std::string hall = Read("data/levels/hall/hall.xml");
    EXPECT_NE(hall.find("<level "), std::string::npos);
    EXPECT_EQ(hall.find("stand_in"), std::string::npos) << hall;
}

TEST_F(DataGeneratorTest, ACloseUpOutsideTheTreeIsRefused)
{
    // An empty path names no file, and one that climbs with .. would leave the data tree.
    for (const char* path : {"", "../escape.xml"})
    {
        const std::vector<std::string> errors =
            Generate(std::string("<closeup path='") + path + "' back='images/b'/>");
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_NE(errors[0].find("close-up needs a path inside the data tree"), std::string::npos)
            << errors[0];
    }
}

// An item declared once: its name, and where it lies with its icon, big picture and label text.
struct ItemDeclaration
{
    const char* called;
    const char* icon;
    const char* big;
    const char* text;
};

// A chapter that declares the key as given, lays it in a find list and a close-up, draws its
// pictures without labels and names it in its start and end states.
std::string KeyChapter(const ItemDeclaration& key, const std::string& planted = "")
{
    // The same attributes go into the find list and the close-up. They must agree, as an item laid
    // in two places with different icons, pictures or texts is an error.
    const std::string giver = std::string("name='key' text='4' item_text='") + key.text +
                              "' item_image='" + key.icon + "' image='" + key.big + "'";
    // The object in the room is tied to the key by the last part of its picture's path, and the
    // shiny picture by being the found item of the close-up that holds the key. None of the
    // pictures has a label, so a label in the manifest is one the generator made. The planted XML
    // comes last, after a chapter that is accepted without it.
    return std::string("<text id='4'>A key.</text><text id='") + key.text + "'>Key</text>" +
           "<item name='key' called='" + key.called + "'/>" +
           "<level path='data/levels/room/room.xml'>"
           "<object picture='images/room/key' pos='10 10' size='160 60'/>"
           "<find_list><FoundItem " +
           giver + "/></find_list></level><closeup path='data/levels/box/box.xml' " +
           "foundItem='images/box/shiny' foundItemPos='1 1'><FoundItem " + giver +
           "/></closeup><picture path='" + key.icon + "' size='80 80'/><picture path='" + key.big +
           "' size='260 200'/><picture path='images/box/shiny' size='160 60'/>" +
           "<profile_state of='start' level='data/levels/room/room.xml'><item name='key'/>" +
           "</profile_state><profile_state of='end' level='data/levels/room/room.xml'/>" + planted;
}

// The inventory records of profile states and the labels of an item's pictures are made from
// its declaration: declared otherwise, every one of them follows, in the chapter's own states
// and in the next chapter that starts where it ends.
TEST_F(DataGeneratorTest, EveryRepeatOfAnItemFollowsItsDeclaration)
{
    TempFolder::Write(folder.Path() / "sample" / "chapter_next.xml",
                      "<chapter><profile_state of='start' after='chapter'/></chapter>");
    // The two differ in every field, so a value that did not follow the declaration would miss in
    // one of the rounds.
    const ItemDeclaration declarations[] = {
        {"brass key", "images/a/key_icon", "images/a/key_big", "7"},
        {"iron key", "images/b/small_key", "images/b/large_key", "8"},
    };
    for (const ItemDeclaration& key : declarations)
    {
        ASSERT_EQ(Generate(KeyChapter(key)), std::vector<std::string>{}) << key.called;
        // The end of the section is part of the searched text, so the key must be the one item in
        // the save.
        const std::string record = Utf16(std::string("start_items\nkey\n") + key.icon + "\n0\n0\n" +
                                         key.text + "\nend_items\n");
        for (const char* save : {"chapter", "chapter_next"})
            EXPECT_NE(saves[save].find(record), std::string::npos) << save << " of " << key.called;
        EXPECT_NE(scenario.find(std::string("<item name=\"key\" image=\"") + key.icon +
                                "\" text=\"" + key.text + "\" />"),
                  std::string::npos)
            << scenario;
        // The icon and the big picture carry the name with a capital, "Brass key", while the
        // pictures of the key lying in the room and in the close-up carry it as declared, "brass
        // key".
        std::string capitalised = key.called;
        capitalised[0] = static_cast<char>(std::toupper(capitalised[0]));
        const std::pair<std::string, std::string> labels[] = {
            {key.icon, capitalised},
            {key.big, capitalised},
            {"images/room/key", key.called},
            {"images/box/shiny", key.called},
        };
        for (const auto& [picture, text] : labels)
            EXPECT_NE(manifest.find("<label picture=\"" + picture + ".png\" text=\"" + text + "\""),
                      std::string::npos)
                << picture << " of " << key.called << "\n"
                << manifest;
    }
}

// A repeat of an item's declaration written by hand is refused, and so is an item no chapter
// lays anywhere or lays in two ways.
TEST_F(DataGeneratorTest, AnItemsRepeatWrittenByHandIsRefused)
{
    const ItemDeclaration key{"brass key", "images/a/key_icon", "images/a/key_big", "7"};
    struct Case
    {
        const char* planted;
        const char* error;
    };
    // The first record and the label "Brass key" say just what the generator would have made, and
    // are refused all the same: what counts is that they are written by hand, as they would not
    // follow a changed declaration.
    const Case cases[] = {
        {"<profile_state of='start'><item name='key' image='images/a/key_icon' text='7'/>"
         "</profile_state>",
         "the inventory record of key is written by hand"},
        {"<profile_state of='start'><item name='key' text='9'/></profile_state>",
         "the inventory record of key is written by hand"},
        {"<profile_state of='start'><item name='ghost'/></profile_state>",
         "holds the item ghost, which no chapter gives"},
        {"<picture path='images/a/key_icon' size='80 80' label='Brass key'/>",
         "the label \"Brass key\" of images/a/key_icon names an item by hand"},
        {"<level path='data/levels/hall/hall.xml'><object picture='images/hall/key' pos='0 0' "
         "size='160 60' label='old key'/></level>",
         "the label \"old key\" of images/hall/key names an item by hand"},
        {"<level path='data/levels/hall/hall.xml'><terrain_items><Item name='key' "
         "item_text='7' item_image='images/a/other_icon'/></terrain_items></level>",
         "the item key is given here with another icon, picture or text than in chapter.xml"},
        {"<item name='key' called='iron key'/>",
         "the item key is called \"brass key\" and \"iron key\""},
    };
    for (const Case& c : cases)
    {
        const std::vector<std::string> errors = Generate(KeyChapter(key, c.planted));
        // Exactly one error is asked for, so the rest of the chapter must stay valid and the
        // planted part must not set off a second complaint.
        ASSERT_EQ(errors.size(), 1u) << c.planted;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

// A picture of an item may show something else than its name, such as a code written on it,
// or nothing at all.
TEST_F(DataGeneratorTest, APictureOfAnItemMayShowACodeOrNoLabel)
{
    const ItemDeclaration key{"brass key", "images/a/key_icon", "images/a/key_big", "7"};
    // The label 1 2 3 is accepted because it does not name the item. An empty label differs from a
    // missing one: missing, the generator fills in the item's name; empty, the picture stays
    // without a label and has no entry in the manifest.
    ASSERT_EQ(Generate(KeyChapter(key, "<picture path='images/a/key_big' size='260 200' "
                                       "label='1 2 3'/><level path='data/levels/hall/hall.xml'>"
                                       "<object picture='images/hall/key' pos='0 0' "
                                       "size='160 60' label=''/></level>")),
              std::vector<std::string>{});
    EXPECT_NE(manifest.find("<label picture=\"images/a/key_big.png\" text=\"1 2 3\""),
              std::string::npos)
        << manifest;
    EXPECT_EQ(manifest.find("<label picture=\"images/hall/key.png\""), std::string::npos)
        << manifest;
}

} // namespace
