/*
 * Tests ResourceManager against a fake host that records what it is asked to make. XML text passes
 * through an XmlReader into ParseSection, which records definitions under the current group;
 * LoadGroup later turns those records into pictures, sounds and fonts. The tests then look at the
 * getters, the error text, or the holders, sounds and fonts the host still counts. Parsing and
 * loading fail separately: a missing file shows up only at LoadGroup, and load errors carry no
 * line number. The reader is attached to the manager only while sections are parsed.
 */
#include "framework/resources/ResourceManager.h"
#include "framework/core/Strings.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/resources/XmlReader.h"
#include "tests/framework/resources/FakeResourceHost.h"
#include "tests/framework/resources/PictureFixtures.h"
#include "tests/framework/resources/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vorn
{
namespace
{

// A 32-bit top-down TGA file of the given pixels.
std::string TgaFile(int width, int height, const std::vector<uint32_t>& pixels)
{
    // Each pixel is written low byte first, so 0xAARRGGBB lands in the file as blue, green, red,
    // alpha, the order TGA uses: 0x01020304 becomes 04 03 02 01.
    std::string bytes;
    for (uint32_t p : pixels)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += char((p >> shift) & 0xFF);
    // In the descriptor 0x28, 0x20 puts the first row at the top and the low four bits say that 8
    // bits per pixel are alpha.
    return PictureFixtures::Tga(width, height, 32, 0x28, bytes);
}

// Parses one section: the body inside a top-level element.
bool ParseBody(ResourceManager& manager, XmlReader& reader, const std::wstring& body)
{
    // No group is set here, so the records go to the group a new manager starts with, which the
    // tests load as "".
    reader.OpenText(L"<R>" + body + L"</R>");
    XmlReaderItem top;
    // ParseSection starts inside a section, so the opening <R> has to be consumed first.
    if (!reader.NextItem(top))
        return false;
    manager.SetReader(&reader);
    const bool parsed = manager.ParseSection();
    // Detached on success and on failure, so the manager keeps no pointer to a reader the caller
    // may destroy.
    manager.SetReader(nullptr);
    return parsed;
}

// Every test gets a new fixture: a temporary working folder, a host with one picture, one sound,
// one font image and one font file, and a manager with nothing parsed. Tests add to the host
// before they load.
class ResourceManagerTest : public ::testing::Test
{
protected:
    ResourceManagerTest()
    {
        // Eight opaque pixels of one colour. The alpha tests recognise a merge by the top byte
        // changing while 102030 stays.
        host.AddPicture("a", 4, 2, 0xFF102030);
        host.soundFiles = {"s/ok"};
        host.fontImages = {"glyphs"};
        host.fontFiles = {"ok.txt"};
    }

    // Reads a description whose top-level elements are sections of the group their "id"
    // names, then lets go of the reader.
    bool Parse(const std::wstring& text)
    {
        reader.OpenText(text);
        return ParseSections();
    }

    // Works on whatever the reader has open, which lets a test open a file itself instead of
    // passing text to Parse.
    bool ParseSections()
    {
        manager.SetReader(&reader);
        XmlReaderItem item;
        bool parsed = true;
        // The order of the condition matters: after a failed section no further item is read, so
        // the error and its line stay those of the failure.
        while (parsed && reader.NextItem(item))
        {
            if (item.kind != XmlReaderItem::StartElement)
                continue;
            const auto group = item.attributes.find(L"id");
            // A section without an "id" belongs to the group with the empty name. The group has to
            // be set before ParseSection, which files its records under it.
            manager.SetCurrentGroup(group == item.attributes.end() ? ""
                                                                   : NarrowString(group->second));
            parsed = manager.ParseSection();
        }
        manager.SetReader(nullptr);
        // NextItem returns false at the end of the input and on a reader failure alike; only
        // HadError tells them apart.
        return parsed && !reader.HadError();
    }

    const FakeResourceHost::Font& FontOf(const std::string& id)
    {
        // The cast is unchecked and relies on this manager's fonts coming from the fake host. The
        // id must name a loaded font, since the getter throws for one that is not loaded and gives
        // null for an allowed program record.
        return static_cast<const FakeResourceHost::Font&>(*manager.GetFontThrow(id));
    }

    // The order of these members matters. The folder is entered before anything else is built and
    // left last, and the manager is destroyed before the host, through which it releases its
    // resources.
    TempFolder folder;
    FakeResourceHost host;
    ResourceManager manager{&host};
    XmlReader reader;
};

// ParseErrors puts a whole document in description and leaves the line suffix out of error;
// LoadErrors puts only a section's body there and gives the complete text.
struct ErrorCase
{
    std::wstring description;
    std::string error;
};

TEST_F(ResourceManagerTest, ParseErrors)
{
    // Some rows show more than a plain refusal. The default path "..\" is joined with "a" and its
    // backslash turned into a slash before the check, hence '../a'. A character that does not fit
    // a narrow string is reported as '?'. The volume 1e999 has the form of a number but is too
    // large for a double.
    const ErrorCase cases[] = {
        {L"<R><Image id=\"a\"/></R>", "No path specified."},
        {L"<R><Picture path=\"a\"/></R>", "Invalid Section 'Picture'"},
        {L"<R>hello</R>", "Element Not Expected 'hello'"},
        {L"<R><Image path=\"a\"><Sound path=\"b\"/></Image></R>", "Unexpected element found."},
        {L"<R><Image path=\"a\" anim=\"bounce\"/></R>", "Invalid animation type."},
        {L"<R><Font path=\"!sys:Sans\"/></R>", "SysFont needs point size"},
        {L"<R><Font path=\"!sys:Sans\" size=\"0\"/></R>", "SysFont needs point size"},
        {L"<R><Font path=\"!sys:Sans\" size=\"big\"/></R>", "SysFont needs point size"},
        // Reader failures and unfinished sections.
        {L"<R><Image path=\"a\"></Sound></R>", "End 'Sound' Doesn't Match Start 'Image'"},
        {L"<R><Image path=\"a\"/>", "Unexpected End of File"},
        // Paths stay inside the data folder.
        {L"<R><Image path=\"../a\"/></R>", "Invalid path '../a'"},
        {L"<R><Image path=\"/etc/a\"/></R>", "Invalid path '/etc/a'"},
        {L"<R><Image path=\"C:a\"/></R>", "Invalid path 'C:a'"},
        {L"<R><Image path=\"\"/></R>", "Invalid path ''"},
        {L"<R><SetDefaults path=\"..\\\"/><Image path=\"a\"/></R>", "Invalid path '../a'"},
        {L"<R><Image path=\"a\" alphaimage=\"../b\"/></R>", "Invalid path '../b'"},
        {L"<R><Image path=\"a\" alphagrid=\"x/../../b\"/></R>", "Invalid path 'x/../../b'"},
        {L"<R><Font path=\"f\" image=\"/g\"/></R>", "Invalid path '/g'"},
        {L"<R><Sound path=\"s\x4E00\"/></R>", "Invalid path 's?'"},
        // Numbers are checked.
        {L"<R><Image path=\"a\" rows=\"0\"/></R>", "Invalid value for 'rows'."},
        {L"<R><Image path=\"a\" cols=\"16385\"/></R>", "Invalid value for 'cols'."},
        {L"<R><Image path=\"a\" rows=\"two\"/></R>", "Invalid value for 'rows'."},
        {L"<R><Image path=\"a\" anim=\"once\" framedelay=\"65536\"/></R>",
         "Invalid value for 'framedelay'."},
        {L"<R><Image path=\"a\" anim=\"once\" perframedelay=\"1,x\"/></R>",
         "Invalid value for 'perframedelay'."},
        {L"<R><Image path=\"a\" rows=\"2\" anim=\"once\" framemap=\"0,1,2\"/></R>",
         "Invalid value for 'framemap'."},
        {L"<R><Image path=\"a\" alphacolor=\"red\"/></R>", "Invalid value for 'alphacolor'."},
        {L"<R><Sound path=\"s\" volume=\"loud\"/></R>", "Invalid value for 'volume'."},
        {L"<R><Sound path=\"s\" volume=\"1e999\"/></R>", "Invalid value for 'volume'."},
        {L"<R><Sound path=\"s\" pan=\"left\"/></R>", "Invalid value for 'pan'."},
        {L"<R><Font path=\"!sys:Sans\" size=\"16385\"/></R>", "Invalid value for 'size'."},
    };
    for (const ErrorCase& c : cases)
    {
        // A new manager for each case, because a manager keeps only its first error and would
        // report the first row's text for all later ones.
        FakeResourceHost fresh;
        ResourceManager parser(&fresh);
        XmlReader input;
        input.OpenText(c.description);
        XmlReaderItem top;
        ASSERT_TRUE(input.NextItem(top));
        parser.SetReader(&input);
        EXPECT_FALSE(parser.ParseSection());
        EXPECT_TRUE(parser.HadError());
        // Every description is a single line, so the suffix is the same for all rows; text given
        // to the reader directly has no file name to add.
        EXPECT_EQ(parser.GetErrorText(), c.error + " on Line 1") << c.error;
    }
}

TEST_F(ResourceManagerTest, SecondDefinitionFailsWithLineAndFile)
{
    TempFolder::Write("res/res.xml", "<R>\n<Image id=\"x\" path=\"a\"/>\n"
                                     "<Sound id=\"x\" path=\"s/ok\"/>\n"
                                     "<Image id=\"X\" path=\"b\"/>\n</R>");
    ASSERT_TRUE(reader.OpenFile("res/res.xml"));
    EXPECT_FALSE(ParseSections());
    EXPECT_EQ(manager.GetErrorText(), "Resource already defined. on Line 4 in File 'res/res.xml'");

    // The first definition stays, and only the first error is kept.
    manager.Fail("later");
    EXPECT_EQ(manager.GetErrorText(), "Resource already defined. on Line 4 in File 'res/res.xml'");
    // The host knows no picture "b", so this load can succeed only if the rejected definition was
    // not recorded. It also shows that an earlier parse error does not block loading.
    ASSERT_TRUE(manager.LoadGroup(""));
    EXPECT_NE(manager.GetImageThrow("x"), nullptr);
    // The getter returns the number under which the host holds the sound, not an object.
    EXPECT_EQ(manager.GetSoundThrow("x"), 3);
}

TEST_F(ResourceManagerTest, AllowedRedefinitionTakesTheNewPathAndAttributes)
{
    host.AddPicture("b", 6, 6, 0);
    // The two pictures differ in width, 4 for "a" and 6 for "b", so the loaded width tells which
    // definition won.
    const std::wstring twice = L"<R><Image id=\"x\" path=\"a\"/><Image id=\"x\" path=\"b\" "
                               L"rows=\"3\"/></R>";
    EXPECT_FALSE(Parse(twice));
    EXPECT_EQ(manager.GetErrorText(), "Resource already defined. on Line 1");

    // Once allowed, a later failure of another kind is not taken for a redefinition.
    manager.SetRedefinitionAllowed(true);
    // Clears the error left by the parse before. Without it the first text would be kept and hide
    // the next one.
    manager.StartLoadingGroup("");
    EXPECT_FALSE(Parse(L"<R><Image id=\"y\"/></R>"));
    EXPECT_EQ(manager.GetErrorText(), "No path specified. on Line 1");

    manager.StartLoadingGroup("");
    ASSERT_TRUE(Parse(twice)) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadGroup(""));
    EXPECT_EQ(manager.GetImageThrow("x")->Width(), 6);
    // The new attributes come with the new path, and "a" was never given any options, so the
    // replaced definition was not loaded at all.
    EXPECT_EQ(host.pictures["b"].options.rows, 3);
    EXPECT_EQ(host.pictures["a"].optionsApplied, 0);
}

TEST_F(ResourceManagerTest, IdsComeFromThePrefixAndTheFileName)
{
    host.AddPicture("images/a.png", 1, 1, 0);
    host.AddPicture("images/b.png", 2, 2, 0);
    // The default folder is put before both paths. The id prefix "P/" loses its slash, so "x" is
    // found as "Px". The second image has no id and takes its file name without the extension,
    // "b", which makes "Pb".
    ASSERT_TRUE(Parse(L"<R><SetDefaults path=\"images\\\" idprefix=\"P/\"/>"
                      L"<Image id=\"x\" path=\"a.png\"/><Image path=\"b.png\"/></R>"));
    ASSERT_TRUE(manager.LoadGroup(""));
    EXPECT_EQ(manager.GetImageThrow("Px")->Width(), 1);
    EXPECT_EQ(manager.GetImageThrow("pB")->Width(), 2) << "ids are compared without case";
}

TEST_F(ResourceManagerTest, ImageAttributesBecomeOptions)
{
    host.accelerated = true;
    // Attribute names and the animation type are matched without case, as "NoPal" and "Loop" show.
    ASSERT_TRUE(Parse(L"<R><Image id=\"i\" path=\"a\" NoPal a4r4g4b4 minsubdivide ddsurface "
                      L"nobits3d rows=\"2\" cols=\"3\" anim=\"Loop\" framedelay=\"5\" "
                      L"begindelay=\"7\"/></R>"));
    ASSERT_TRUE(manager.LoadGroup(""));
    const ResourceImageOptions& options = host.pictures["a"].options;
    EXPECT_FALSE(options.palletize);
    EXPECT_TRUE(options.ddSurface);
    // Follows from "nobits3d" together with the accelerated host; the second half of the test
    // shows the same attribute having no effect without acceleration.
    EXPECT_TRUE(options.purgeBits);
    EXPECT_TRUE(options.a4r4g4b4);
    EXPECT_TRUE(options.minSubdivide);
    EXPECT_FALSE(options.a8r8g8b8);
    EXPECT_EQ(options.rows, 2);
    EXPECT_EQ(options.columns, 3);
    EXPECT_EQ(options.animation.kind, ImageAnimation::Loop);
    // The frames follow the 3 columns, not all 2 * 3 = 6 cells. The first frame lasts begindelay
    // and the others framedelay: 7 + 5 + 5 = 17.
    EXPECT_EQ(options.animation.frameCount, 3);
    EXPECT_EQ(options.animation.frameDelays, (std::vector<int32_t>{7, 5, 5}));
    EXPECT_EQ(options.animation.totalTime, 17);

    // Unaccelerated, "nobits3d" keeps the bits; no "nopal" asks for a palette.
    FakeResourceHost flat;
    flat.AddPicture("a", 1, 1, 0);
    ResourceManager other(&flat);
    ASSERT_TRUE(ParseBody(other, reader, L"<Image path=\"a\" nobits3d anim=\"none\"/>"));
    ASSERT_TRUE(other.LoadGroup(""));
    EXPECT_FALSE(flat.pictures["a"].options.purgeBits);
    EXPECT_TRUE(flat.pictures["a"].options.palletize);
    EXPECT_EQ(flat.pictures["a"].options.animation.kind, ImageAnimation::None);
}

TEST_F(ResourceManagerTest, AlphaPicturesMergeIntoNewPicturesOnly)
{
    // The last pixel has all its upper bytes set, yet must give alpha 08 like its plain
    // neighbours: only the lowest byte of an alpha picture counts.
    TempFolder::Write("alpha.tga", TgaFile(4, 2, {1, 2, 3, 4, 5, 6, 7, 0xFFFFFF08}));
    TempFolder::Write("grid.tga", TgaFile(2, 1, {0x10, 0x20}));
    host.AddPicture("b", 4, 2, 0xFF405060);
    // The names leave out ".tga", and the files are found in the temporary folder all the same.
    // Image "k" names an alpha picture that does not exist, but its picture "a" is already loaded
    // by then, so no merge is tried and the load succeeds.
    ASSERT_TRUE(Parse(L"<R><Image id=\"i\" path=\"a\" alphaimage=\"alpha\" alphacolor=\"ff8000\"/>"
                      L"<Image id=\"j\" path=\"b\" alphagrid=\"grid\" rows=\"2\" cols=\"2\"/>"
                      L"<Image id=\"k\" path=\"a\" alphaimage=\"missing\"/></R>"));
    ASSERT_TRUE(manager.LoadGroup(""));
    EXPECT_EQ(host.pictures["a"].pixels,
              (std::vector<uint32_t>{0x01102030, 0x02102030, 0x03102030, 0x04102030, 0x05102030,
                                     0x06102030, 0x07102030, 0x08102030}));
    // With 2 rows and 2 columns a cell of the 4x2 picture is 2x1, the size of the grid picture, so
    // 10 20 repeats in each cell.
    EXPECT_EQ(host.pictures["b"].pixels,
              (std::vector<uint32_t>{0x10405060, 0x20405060, 0x10405060, 0x20405060, 0x10405060,
                                     0x20405060, 0x10405060, 0x20405060}));
    // One entry for each picture requested from the host. Only the first image names a colour; the
    // next two see the default again, so the setting does not leak from one image to the next.
    EXPECT_EQ(host.alphaColorsSeen, (std::vector<uint32_t>{0xFF8000, 0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(ImageLib::gAlphaColor, 0xFFFFFFu);
}

TEST_F(ResourceManagerTest, LoadErrors)
{
    // Both sizes are chosen to miss: 3x1 against the 4x2 picture, and a 2x1 grid where cols="2"
    // with one row makes cells of 2x2.
    TempFolder::Write("alpha.tga", TgaFile(3, 1, {0, 0, 0}));
    TempFolder::Write("grid.tga", TgaFile(2, 1, {0, 0}));
    // The three sounds share a file but have different ids, so the host runs out of numbers at the
    // third, after two were taken. Font "f" refers to "g", which stands later in the same group:
    // records load in order, so the reference is not there yet.
    const ErrorCase cases[] = {
        {L"<Image path=\"missing\"/>", "Failed to load image: missing"},
        {L"<Image path=\"a\" alphaimage=\"alpha\"/>",
         "AlphaImage size mismatch between a and alpha"},
        {L"<Image path=\"a\" alphagrid=\"grid\" cols=\"2\"/>",
         "GridAlphaImage size mismatch between a and grid"},
        {L"<Image path=\"a\" alphaimage=\"nothere\"/>", "Failed to load image: nothere"},
        {L"<Sound path=\"s/missing\"/>", "Failed to load sound: s/missing"},
        {L"<Sound id=\"1\" path=\"s/ok\"/><Sound id=\"2\" path=\"s/ok\"/>"
         L"<Sound id=\"3\" path=\"s/ok\"/>",
         "Out of free sound ids"},
        {L"<Font path=\"ok.txt\" image=\"nothere\"/>", "Failed to load image: nothere"},
        {L"<Font path=\"!ref:nofont\"/>", "Ref font not found: nofont"},
        {L"<Font id=\"f\" path=\"!ref:g\"/><Font id=\"g\" path=\"ok.txt\"/>",
         "Ref font not found: g"},
        {L"<Font path=\"bad.txt\"/>", "Failed to load font: bad.txt"},
        {L"<Font path=\"bad.txt\" image=\"glyphs\"/>", "Failed to load font: bad.txt"},
    };
    for (const ErrorCase& c : cases)
    {
        // Declared outside the inner block so that it outlives the manager and its counts can be
        // read afterwards.
        FakeResourceHost fresh;
        fresh.AddPicture("a", 4, 2, 0);
        fresh.soundFiles = {"s/ok"};
        fresh.fontImages = {"glyphs"};
        fresh.fontFiles = {"ok.txt"};
        {
            ResourceManager loader(&fresh);
            XmlReader input;
            // Parsing must succeed, since these faults lie in files and references that are looked
            // at only when loading.
            ASSERT_TRUE(ParseBody(loader, input, c.description)) << loader.GetErrorText();
            EXPECT_FALSE(loader.LoadGroup(""));
            EXPECT_EQ(loader.GetErrorText(), c.error);
            // The check below comes after the loader is destroyed, so it covers what the failed
            // load gave back at once and what the destructor released.
            EXPECT_FALSE(loader.IsGroupLoaded(""));
        }
        // Nothing a failed load took is kept.
        EXPECT_EQ(fresh.pictures["a"].holders, 0) << c.error;
        EXPECT_EQ(fresh.liveFonts, 0) << c.error;
        EXPECT_TRUE(fresh.sounds.empty()) << c.error;
    }
}

TEST_F(ResourceManagerTest, GettersThrowForWhatIsNotLoaded)
{
    // Image "i" has a picture the host knows but its group is not loaded yet, so it fails like an
    // id that was never defined.
    ASSERT_TRUE(Parse(L"<R id=\"g\"><Image id=\"p\" path=\"!program\"/><Sound id=\"q\" "
                      L"path=\"!program\"/><Font id=\"r\" path=\"!program\"/>"
                      L"<Image id=\"i\" path=\"a\"/></R>"));
    // Because the first error is kept, this text also shows later that a throwing getter leaves
    // the stored error alone.
    manager.Fail("an earlier failure");
    const std::function<void()> getters[] = {
        [&] { manager.GetImageThrow("i"); }, [&] { manager.GetImageThrow("none"); },
        [&] { manager.GetImageThrow("p"); }, [&] { manager.GetSoundThrow("q"); },
        [&] { manager.GetFontThrow("r"); },
    };
    const char* texts[] = {"Image resource not found: i", "Image resource not found: none",
                           "Image resource not found: p", "Sound resource not found: q",
                           "Font resource not found: r"};
    for (size_t i = 0; i < std::size(getters); ++i)
    {
        try
        {
            getters[i]();
            // Reached only if the getter did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << texts[i];
        }
        catch (const ResourceManagerException& error)
        {
            EXPECT_STREQ(error.what(), texts[i]);
        }
    }
    EXPECT_EQ(manager.GetErrorText(), "an earlier failure");

    // A group never loads program records; allowed, their getters give nothing.
    ASSERT_TRUE(manager.LoadGroup("g"));
    // One request to the host, for "i"; the program image "p" was passed over.
    EXPECT_EQ(host.alphaColorsSeen.size(), 1u);
    manager.SetAllowProgramResources(true);
    EXPECT_EQ(manager.GetImageThrow("p"), nullptr);
    EXPECT_EQ(manager.GetSoundThrow("q"), -1);
    EXPECT_EQ(manager.GetFontThrow("r"), nullptr);
    EXPECT_NE(manager.GetImageThrow("i"), nullptr);
}

TEST_F(ResourceManagerTest, SoundVolumeAndPan)
{
    host.soundFiles = {"s/ok", "s/two"};
    ASSERT_TRUE(Parse(L"<R><Sound id=\"quiet\" path=\"s/ok\" volume=\"0.5\" pan=\"-300\"/>"
                      L"<Sound id=\"plain\" path=\"s/two\" volume=\"-1\"/></R>"));
    ASSERT_TRUE(manager.LoadGroup(""));
    const int quiet = manager.GetSoundThrow("quiet");
    const int plain = manager.GetSoundThrow("plain");
    // The maps are compared whole, so extra entries fail too. A volume of -1 and a missing pan
    // leave no entry for "plain": the host is told only about settings that were really given.
    EXPECT_EQ(host.sounds, (std::map<int, std::string>{{quiet, "s/ok"}, {plain, "s/two"}}));
    EXPECT_EQ(host.volumes, (std::map<int, double>{{quiet, 0.5}}));
    EXPECT_EQ(host.pans, (std::map<int, int>{{quiet, -300}}));
}

TEST_F(ResourceManagerTest, Fonts)
{
    // "ref" has to stand after "desc", because a reference is resolved against fonts already
    // loaded.
    ASSERT_TRUE(Parse(L"<R><Font id=\"sys\" path=\"!sys:DejaVu Sans\" size=\"12\" bold italic "
                      L"shadow/><Font id=\"img\" path=\"ok.txt\" image=\"glyphs\"/>"
                      L"<Font id=\"desc\" path=\"ok.txt\" tags=\"a, b\tc,\"/>"
                      L"<Font id=\"ref\" path=\"!ref:desc\" tags=\"d\"/></R>"));
    ASSERT_TRUE(manager.LoadGroup(""));
    EXPECT_EQ(host.systemFonts, std::vector<std::string>{"DejaVu Sans 12 bold italic shadow"});
    EXPECT_EQ(FontOf("img").name, "glyphs+ok.txt");
    // Tags are split at commas and white space and empty pieces are dropped, so "a, b\tc," gives
    // three tags despite the comma at its end.
    EXPECT_EQ(FontOf("desc").tags, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(FontOf("desc").built);
    EXPECT_EQ(FontOf("ref").name, "clone of ok.txt");
    // The clone carries only its own tag, not the a, b and c of the font it was made from.
    EXPECT_EQ(FontOf("ref").tags, std::vector<std::string>{"d"});
    EXPECT_FALSE(FontOf("img").built);
}

TEST_F(ResourceManagerTest, GroupsLoadWhatIsMissingAndDeleteWhatTheyLoaded)
{
    host.AddPicture("b", 1, 1, 0);
    ASSERT_TRUE(Parse(L"<R id=\"one\"><Image id=\"ia\" path=\"a\"/><Sound id=\"so\" path=\"s/ok\"/>"
                      L"<Font id=\"fo\" path=\"ok.txt\"/></R><R id=\"two\"><Image id=\"ib\" "
                      L"path=\"b\"/></R>"));
    ASSERT_TRUE(manager.LoadGroup("one"));
    ASSERT_TRUE(manager.LoadGroup("two"));
    EXPECT_TRUE(manager.IsGroupLoaded("one"));
    EXPECT_EQ(host.liveFonts, 1);

    // A record added to a loaded group is all a second load loads.
    ASSERT_TRUE(Parse(L"<R id=\"one\"><Image id=\"ib2\" path=\"b\"/></R>"));
    ASSERT_TRUE(manager.LoadGroup("one"));
    // One request each for "ia", "ib" and the added "ib2". Loading "ia" again would have made it
    // four.
    EXPECT_EQ(host.alphaColorsSeen.size(), 3u);
    // Two records in different groups share the picture "b", each holding it once. Deleting "one"
    // must therefore drop the count to 1 and leave "ib" usable.
    EXPECT_EQ(host.pictures["b"].holders, 2);

    manager.DeleteGroup("one");
    EXPECT_FALSE(manager.IsGroupLoaded("one"));
    EXPECT_EQ(host.pictures["a"].holders, 0);
    EXPECT_EQ(host.pictures["b"].holders, 1);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(host.liveFonts, 0);
    // The record survives the deletion and only its resource is gone, so the getter throws until
    // the group is loaded again.
    EXPECT_THROW(manager.GetImageThrow("ia"), ResourceManagerException);
    EXPECT_NE(manager.GetImageThrow("ib"), nullptr);

    // Deleted resources load again; the empty name deletes every group's.
    ASSERT_TRUE(manager.LoadGroup("one"));
    EXPECT_EQ(manager.GetSoundThrow("so"), 3);
    // For DeleteGroup the empty name means all groups, whereas LoadGroup and IsGroupLoaded take it
    // as the name of one group.
    manager.DeleteGroup("");
    EXPECT_EQ(host.pictures["a"].holders + host.pictures["b"].holders, 0);
    ASSERT_TRUE(manager.LoadGroup("two"));
}

TEST_F(ResourceManagerTest, DestructionFreesEveryResource)
{
    {
        // A second manager on the fixture's host, so its destruction can be observed while the
        // host lives on.
        ResourceManager owner(&host);
        ASSERT_TRUE(ParseBody(owner, reader,
                              L"<Image path=\"a\"/><Sound path=\"s/ok\"/><Font path=\"ok.txt\"/>"));
        ASSERT_TRUE(owner.LoadGroup(""));
        EXPECT_EQ(host.sounds.size(), 1u);
    }
    EXPECT_EQ(host.pictures["a"].holders, 0);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(host.liveFonts, 0);
}

} // namespace
} // namespace Vorn
