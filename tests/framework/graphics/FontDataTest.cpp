/*
 * Runs font descriptor commands against a fake host and checks what they leave in the font data:
 * defines, character maps, layers, glyphs and images. The in-memory tests build the data by hand
 * and feed it a string, while the later ones change into a scratch folder and load real descriptor
 * files. Errors are read back from the host, which collects them as text, so a test compares both
 * the return value and the exact messages. Because one host may serve several data objects within
 * a test, its error list has to be cleared between runs that count messages.
 */
#include "framework/graphics/FontData.h"

#include "TestFontHost.h"
#include "platform/system/DataFileOpener.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace Vorn
{
namespace
{

// Font data whose commands can be run from a string.
class RunnableFontData : public FontData
{
public:
    // Gives the tests a public way into ExecuteText; the result is false as soon as a command
    // fails, while commands that ran before it keep their effect.
    bool Run(const std::wstring& text) { return ExecuteText(text); }
};

// Only the size matters to these tests, since image rectangles are checked against it; the pixels
// are never looked at here.
std::unique_ptr<Image> BlankImage(int32_t w, int32_t h)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->Allocate(w, h);
    return image;
}

class FontDataTest : public testing::Test
{
protected:
    // Font data keeps a plain pointer to this host, so the fixture owns it for the whole test and
    // each data object made in a test goes away first.
    TestFontHost host;

    void SetUp() override
    {
        // A maker function is registered rather than one image, so each request would yield a new
        // picture. Two layers showing the same image pointer therefore proves that the font data
        // shared it, not the host.
        host.pictures["fonts/g.png"] = [] { return BlankImage(20, 10); };
    }

    // Fills in by hand the fields that running commands from a string relies on, as no file is
    // loaded. The path gives the folder for picture names: with "fonts/t.txt", the name "g.png" is
    // asked for as "fonts/g.png".
    std::unique_ptr<RunnableFontData> Make()
    {
        auto data = std::make_unique<RunnableFontData>();
        data->host = &host;
        data->path = "fonts/t.txt";
        data->errorHeader = L"Font Descriptor Error in fonts/t.txt: ";
        return data;
    }

    // Error messages shown, without the header line.
    std::vector<std::wstring> Messages() const
    {
        std::vector<std::wstring> messages;
        for (const std::wstring& error : host.errors)
        {
            const size_t start = error.find(L": ") + 2;
            messages.push_back(error.substr(start, error.find(L" on Line") - start));
        }
        return messages;
    }
};

// Layer names are stored in upper case, so the key must be given that way: a layer created as "l"
// is found as "L". An absent name makes at() throw, which fails the test.
const CharData& GlyphOf(FontData& data, const wchar_t* layer, wchar_t c)
{
    return data.layerNames.at(layer)->Glyph(c);
}

TEST_F(FontDataTest, Commands)
{
    using Check = std::function<void(RunnableFontData&)>;
    // One descriptor text with its expected return value, the full list of messages in order, and
    // an optional look at the resulting data. A case may succeed and still report an error, as
    // creating a layer twice does.
    struct Case
    {
        std::wstring text;
        bool ok;
        std::vector<std::wstring> errors;
        Check check;
    };
    const std::wstring layerL = L"CreateLayer L;";
    // The registered picture is 20 by 10, which sets the limits for the rectangle cases: (10 0 10
    // 10) ends exactly at column 20 and is accepted, while (11 0 10 10) ends at 21 and is refused.
    // With x 2147483647 and width 2 the right edge no longer fits in 32 bits, and that must still
    // count as out of bounds.
    const std::wstring withImage = layerL + L"LayerSetImage L \"g.png\";";
    // Limits are tested on both sides where it matters: a point size of 16384 is accepted, 16385
    // and -1 are refused, and a draw mode of 1 passes where 2 does not.
    for (const Case& c :
         std::vector<Case>{
             {L"createLAYER l", true, {}, [](auto& d) { EXPECT_EQ(d.layerNames.count(L"L"), 1u); }},
             {L"\"CreateLayer\" L", false, {L"Unknown Command"}, nullptr},
             {L"Bogus 1", false, {L"Unknown Command"}, nullptr},
             {L"CreateLayer", false, {L"Invalid Number of Parameters"}, nullptr},
             {L"CreateLayer a (b)", false, {L"Invalid Number of Parameters"}, nullptr},
             {L"CreateLayer (a)", false, {L"Invalid Paramater Type"}, nullptr},
             {L"CreateHorzSpanRectList R (5 0 0 7) (10 12 8)",
              true,
              {},
              [](auto& d)
              {
                  // Each rectangle starts where the one before it ended: 5, then 5 + 10 = 15, then
                  // 15 + 12 = 27, while y and height are repeated. Looking it up as "r" also shows
                  // that define names ignore case.
                  EXPECT_EQ(DescParserW::ElementToString(*d.FindDefine(L"r")),
                            L"((5, 0, 10, 7), (15, 0, 12, 7), (27, 0, 8, 7))");
              }},
             {L"CreateHorzSpanRectList R (5 0 0) (1)", false, {L"Invalid Paramater Type"}, nullptr},
             {L"SetCharMap (\"a\" \"bc\" \"d\") (\"x\" \"y\" \"z\")",
              false,
              {L"Invalid Paramater Type"},
              [](auto& d)
              {
                  // The middle entry "bc" is two characters long and makes the command fail, yet
                  // the entries on both sides of it are still mapped. A character without a
                  // mapping comes back as itself, as 'b' does.
                  EXPECT_EQ(d.MapChar(L'a'), L'x');
                  EXPECT_EQ(d.MapChar(L'b'), L'b');
                  EXPECT_EQ(d.MapChar(L'd'), L'z');
              }},
             {L"SetCharMap ('a') ('x' 'y')", false, {L"List Size Mismatch"}, nullptr},
             {L"SetDefaultPointSize 16384",
              true,
              {},
              [](auto& d) { EXPECT_EQ(d.defaultPointSize, 16384); }},
             {L"SetDefaultPointSize -1", false, {L"Invalid Paramater Type"}, nullptr},
             {L"Define P 12;SetDefaultPointSize P", false, {L"Invalid Paramater Type"}, nullptr},
             {layerL + L"LayerSetPointSize L 16385", false, {L"Invalid Paramater Type"}, nullptr},
             {layerL + L"LayerPointRange L 10 -1",
              true,
              {},
              [](auto& d) { EXPECT_EQ(d.layerNames.at(L"L")->minPointSize, 10); }},
             {layerL + L"LayerPointRange L -5 20", false, {L"Invalid Paramater Type"}, nullptr},
             {layerL + L"LayerSetDrawMode L 1",
              true,
              {},
              [](auto& d) { EXPECT_EQ(d.layerNames.at(L"L")->drawMode, 1); }},
             {layerL + L"LayerSetDrawMode L 2", false, {L"Invalid Paramater Type"}, nullptr},
             {layerL + L"LayerSetColorMult L (1 0.5 0 1);LayerSetColorAdd L (1 0 0 0)",
              true,
              {},
              [](auto& d)
              {
                  // Fractions are scaled by 255 and cut, not rounded: 0.5 gives 127.5, stored as
                  // 127.
                  EXPECT_EQ(d.layerNames.at(L"L")->colorMult, Color(255, 127, 0, 255));
                  EXPECT_EQ(d.layerNames.at(L"L")->colorAdd, Color(255, 0, 0, 0));
              }},
             {layerL + L"LayerSetColorMult L (1 1 1)", false, {L"Invalid Paramater Type"}, nullptr},
             {layerL + L"CreateLayer l;LayerSetAscent L 5",
              true,
              {L"Layer Already Exists"},
              [](auto& d)
              {
                  // A repeated name reports an error but still adds a second layer, and the
                  // command counts as successful. The name goes on meaning the first layer, so the
                  // ascent of 5 lands in the front one and the new one keeps 0.
                  EXPECT_EQ(d.layers.size(), 2u);
                  EXPECT_EQ(d.layers.front().ascent, 5);
                  EXPECT_EQ(d.layers.back().ascent, 0);
              }},
             {L"LayerSetAscent M 5",
              false,
              {L"Undefined Layer", L"Invalid Paramater Type"},
              nullptr},
             {layerL + L"LayerRequireTags L ('bold' '\u0436\u0438\u0440');LayerExcludeTags L ('x')",
              true,
              {},
              [](auto& d)
              {
                  // Tags are stored in upper case, Cyrillic letters included, which is what lets
                  // tags be matched without regard to case.
                  EXPECT_EQ(d.layerNames.at(L"L")->requiredTags,
                            (std::vector<std::wstring>{L"BOLD", L"\u0416\u0418\u0420"}));
              }},
             {layerL + L"LayerSetOffset L (3 -4);CreateLayerFrom C L",
              true,
              {},
              [](auto& d) { EXPECT_EQ(d.layerNames.at(L"C")->offsetY, -4); }},
             {layerL + L"LayerSetImageMap L ('a') ((0 0 1 1))",
              false,
              {L"Layer image not set"},
              nullptr},
             {withImage + L"LayerSetImageMap L ('a' 'b') ((10 0 10 10) (0 2 3 8))",
              true,
              {},
              [](auto& d)
              {
                  // Characters and rectangles are paired by position, so 'a' takes the first
                  // rectangle and 'b' the second.
                  EXPECT_EQ(GlyphOf(d, L"L", L'a').imageRect, Rect(10, 0, 10, 10));
                  EXPECT_EQ(d.layerNames.at(L"L")->glyphBottom, 10);
              }},
             {withImage + L"LayerSetImageMap L ('a') ((11 0 10 10))",
              false,
              {L"Image rectangle out of bounds"},
              nullptr},
             {withImage + L"LayerSetImageMap L ('a') ((-1 0 1 1))",
              false,
              {L"Image rectangle out of bounds"},
              nullptr},
             {withImage + L"LayerSetImageMap L ('a') ((2147483647 0 2 1))",
              false,
              {L"Image rectangle out of bounds"},
              nullptr},
             {withImage + L"LayerSetImageMap L ('a' 'b') ((0 0 -1 5) (1 1 2 2))",
              false,
              {L"Invalid Paramater Type"},
              [](auto& d) { EXPECT_EQ(GlyphOf(d, L"L", L'b').imageRect, Rect(1, 1, 2, 2)); }},
             {withImage + L"LayerSetImageMap L ('a') (5)",
              false,
              {L"Unable to Dereference \"5\"", L"Invalid Paramater Type"},
              nullptr},
             {withImage + L"LayerSetImageMap L ('a' 'b') ((0 0 1 1))",
              false,
              {L"List Size Mismatch"},
              nullptr},
             {layerL + L"LayerSetCharWidths L ('a' 'b') (5 -1)",
              false,
              {L"Invalid Paramater Type"},
              [](auto& d) { EXPECT_EQ(GlyphOf(d, L"L", L'a').width, 5); }},
             {layerL + L"LayerSetCharWidths L ('a') (5);LayerSetKerningPairs L ('ab' 'a\u0416') "
                       L"(200 -3)",
              true,
              {},
              [](auto& d)
              {
                  // Kerning is kept in a signed 8-bit value, so 200 wraps to 200 - 256 = -56,
                  // while -3 fits and stays as written.
                  EXPECT_EQ(GlyphOf(d, L"L", L'a').Kerning(L'b'), -56);
                  EXPECT_EQ(GlyphOf(d, L"L", L'a').Kerning(L'\u0416'), -3);
              }},
             {layerL + L"LayerSetCharWidths L ('a') (5);LayerSetKerningPairs L ('x' 'ab' '\u4e00b' "
                       L"'ac') (1 2 3 4)",
              true,
              {},
              [](auto& d)
              {
                  // The one-character entry 'x' uses up the value 1 without moving the others, so
                  // 'ab' still gets 2. The entry 'ac' comes after the one starting with U+4E00 and
                  // has no effect, so its kerning stays 0 although the command reports success.
                  EXPECT_EQ(GlyphOf(d, L"L", L'a').Kerning(L'b'), 2);
                  EXPECT_EQ(GlyphOf(d, L"L", L'a').Kerning(L'c'), 0);
              }},
             {layerL + L"LayerSetCharOffsets L ('a' 'b') ((1 2) (3))",
              false,
              {L"Invalid Paramater Type"},
              [](auto& d) { EXPECT_EQ(GlyphOf(d, L"L", L'a').offsetY, 2); }},
             {layerL + L"LayerSetCharOrders L ('a') (7);LayerSetBaseOrder L -2",
              true,
              {},
              [](auto& d)
              {
                  // Glyph order and base order are separate values, and the base order may be
                  // negative, which lets a layer be placed below the others.
                  EXPECT_EQ(GlyphOf(d, L"L", L'a').order, 7);
                  EXPECT_EQ(d.layerNames.at(L"L")->baseOrder, -2);
              }},
             {layerL + L"LayerSetImage L missing.png", false, {L"Failed to Load Image"}, nullptr},
             {layerL + L"LayerSetImage L \"../../../etc/passwd\"",
              false,
              {L"Failed to Load Image"},
              nullptr},
             {withImage + L"CreateLayer M;LayerSetImage M g.png;LayerSetImage M \"./g.png\"",
              true,
              {},
              [](auto& d)
              {
                  // "g.png" and "./g.png" name the same file, so the path has to be normalised
                  // before the cache is searched. Both layers then hold the same image and the
                  // cache has one entry.
                  EXPECT_EQ(d.layerNames.at(L"M")->image, d.layerNames.at(L"L")->image);
                  EXPECT_EQ(d.imageCache.size(), 1u);
              }},
             {L"Define 5 1", false, {L"Invalid Paramater Type"}, nullptr},
             {L"Define X (nope)", false, {L"Unable to Dereference \"nope\""}, nullptr},
         })
    {
        // The host is shared by the whole table, so errors left by the previous case would be
        // counted here. The list of requested pictures is deliberately left to grow, because it is
        // checked once after the loop.
        host.errors.clear();
        auto data = Make();
        EXPECT_EQ(data->Run(c.text), c.ok) << testing::PrintToString(c.text);
        EXPECT_EQ(Messages(), c.errors) << testing::PrintToString(c.text);
        // Cases that care only about the result and the messages pass a null check, and calling an
        // empty std::function would throw.
        if (c.check)
        {
            c.check(*data);
        }
    }
    // A picture name that climbs out of the font folder has to be turned down before the host is
    // asked for it, so no request from any case may contain "..".
    for (const std::string& asked : host.asked)
    {
        EXPECT_EQ(asked.find(".."), std::string::npos) << asked;
    }
}

// One line naming the file, the line and the command, whatever line ends the file has.
TEST_F(FontDataTest, ErrorTextIsOneLineNamingFileLineAndCommand)
{
    // Both kinds of line end must give the same line number and the same text, so the expected
    // message does not depend on the loop variable.
    for (const wchar_t* end : {L"\n", L"\r\n"})
    {
        host.errors.clear();
        auto data = Make();
        const std::wstring e = end;
        EXPECT_FALSE(
            data->Run(L"CreateLayer A;" + e + e + L"  Bogus  1,\t" + e + L" 2;CreateLayer B"));
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_EQ(host.errors[0], L"Font Descriptor Error in fonts/t.txt: Unknown Command on Line "
                                  L"3: Bogus  1,\\t\\n2");
        // Running stops at the failed command, so layer A exists and layer B is never created.
        EXPECT_EQ(data->layers.size(), 1u);
    }
}

TEST_F(FontDataTest, RawBytesOfADamagedLineAreShownEscaped)
{
    // Read one character per byte: an escape sequence, a Windows-1251 letter, a NUL.
    auto data = Make();
    // The NUL is appended on its own because building a wstring from a literal stops at the first
    // NUL, which would lose the rest of the line.
    EXPECT_FALSE(data->Run(std::wstring(L"Bogus\x1B[2J\xE0\x7F") + L'\0' + L"x;"));
    ASSERT_EQ(host.errors.size(), 1u);
    const std::wstring& shown = host.errors[0];
    // Control characters appear as \x and two hex digits, so escape, delete and NUL cannot act on
    // a console or cut the message short. The byte E0 is shown as the letter it stands for in
    // Windows-1251, U+0430.
    EXPECT_NE(shown.find(L": Bogus\\x1B[2J\u0430\\x7F\\x00x"), std::wstring::npos)
        << testing::PrintToString(shown);
}

// Font paths are relative, so each test runs inside its own folder tree with a "fonts" subfolder.
// The current folder belongs to the whole process, which is why it is saved and put back.
class FontFilesTest : public FontDataTest
{
protected:
    std::filesystem::path previous;
    std::filesystem::path root;

    void SetUp() override
    {
        // The base set-up must still run, as it registers the picture that the shared helpers
        // expect.
        FontDataTest::SetUp();
        previous = std::filesystem::current_path();
        root = std::filesystem::path(testing::TempDir()) / "font_files";
        std::filesystem::create_directories(root / "fonts");
        std::filesystem::current_path(root);
    }
    void TearDown() override
    {
        // The old folder is restored first so that the process is not standing inside the tree
        // while it is deleted.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }
    static void Write(const std::string& path, const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a test loads the file. Binary mode keeps CR LF exactly as given.
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

// A glyph picture whose file is refused (here a named pipe, opened as a decoder would) is one
// error that says why; nothing else is told about the file.
TEST_F(FontFilesTest, ARefusedGlyphPictureIsOneErrorSayingWhy)
{
    // An ordinary blocking open of a named pipe for reading waits until somebody writes to it, and
    // nobody does here. A loader that opened it that way would hang instead of failing.
    ASSERT_EQ(::mkfifo("fonts/pipe.png", 0600), 0);
    host.pictures["fonts/pipe.png"] = []
    {
        // The return value is ignored because a decoder only hands back a null picture. The reason
        // for the refusal still has to reach the error text compared below.
        Platform::DataFileOpener::Accepts("fonts/pipe.png", Platform::DataKind::Picture,
                                          "fonts/pipe.png");
        return std::unique_ptr<Image>();
    };
    // Must exist before the command runs, or a warning given during loading would go unseen.
    WarningCapture warnings;
    auto data = Make();
    EXPECT_FALSE(data->Run(L"CreateLayer L;LayerSetImage L pipe.png"));
    EXPECT_EQ(host.errors, std::vector<std::wstring>{
                               L"Font Descriptor Error in fonts/t.txt: Failed to Load Image "
                               L"(pipe.png is a named pipe, not a plain file) on Line 1: "
                               L"LayerSetImage L pipe.png"});
    EXPECT_EQ(warnings.lines, std::vector<std::string>{});
}

TEST_F(FontFilesTest, LoadReportsWhetherTheDescriptorLoaded)
{
    Write("fonts/good.txt", "CreateLayer A;SetDefaultPointSize 9");
    Write("fonts/bad.txt", "CreateLayer A;\r\nOops\r\n 1\r\n");
    FontData good;
    EXPECT_TRUE(good.Load("fonts/good.txt", &host));
    EXPECT_TRUE(good.loaded);
    // A data object can be loaded once; a second call fails even though the same file was just
    // read without trouble.
    EXPECT_FALSE(good.Load("fonts/good.txt", &host));
    FontData bad;
    EXPECT_FALSE(bad.Load("fonts/bad.txt", &host));
    EXPECT_FALSE(bad.loaded);
    // What was created before the failing command is kept, so a failed load does not mean empty
    // data. Callers have to go by the loaded flag.
    EXPECT_EQ(bad.layers.size(), 1u);
    // A file with CR LF line ends gives one line all the same.
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].find_first_of(L"\r\n"), std::wstring::npos)
        << testing::PrintToString(host.errors[0]);
    // Calling rfind with position 0 tests for a prefix: it gives 0 only if the message begins with
    // this text.
    EXPECT_EQ(host.errors[0].rfind(
                  L"Font Descriptor Error in fonts/bad.txt: Unknown Command on Line 2: Oops", 0),
              0u)
        << testing::PrintToString(host.errors[0]);
    FontData missing;
    EXPECT_FALSE(missing.Load("fonts/none.txt", &host));
}

TEST_F(FontFilesTest, LegacyTextGivesAGlyphStrip)
{
    // The old format starts with the width of a space and the ascent, here 4 and 8, followed by
    // pairs of a character and its width with any white space between. The final "x" has no width,
    // and the load still succeeds without it.
    Write("fonts/old.txt", "4 8\na 10\n b 12 C 3\nx");
    auto image = BlankImage(30, 10);
    FontData data;
    EXPECT_TRUE(data.LoadLegacy(image.get(), "fonts/old.txt"));
    const FontLayer& layer = data.layers.front();
    EXPECT_EQ(layer.ascent, 8);
    EXPECT_EQ(layer.Glyph(L' ').width, 4);
    // Glyphs lie side by side in the picture, each as tall as the image: 'a' covers columns 0 to
    // 9, 'b' starts at 10 and 'C' at 10 + 12 = 22.
    EXPECT_EQ(layer.Glyph(L'a').imageRect, Rect(0, 0, 10, 10));
    EXPECT_EQ(layer.Glyph(L'b').imageRect, Rect(10, 0, 12, 10));
    EXPECT_EQ(layer.Glyph(L'C').imageRect, Rect(22, 0, 3, 10));
    // A letter present in one case only also serves for the other, in both directions: 'A' uses
    // 'a' and 'c' uses 'C'. No glyph was made for 'x', so it maps to itself.
    EXPECT_EQ(data.MapChar(L'A'), L'a');
    EXPECT_EQ(data.MapChar(L'c'), L'C');
    EXPECT_EQ(data.MapChar(L'x'), L'x');
    FontData missing;
    EXPECT_FALSE(missing.LoadLegacy(image.get(), "fonts/nothing.txt"));
    EXPECT_FALSE(missing.loaded);
}

} // namespace
} // namespace Vorn
