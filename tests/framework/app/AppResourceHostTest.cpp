/*
 * Checks that resources named in an XML description reach the application as real pictures, sounds
 * and fonts, and that deleting a group frees them. The fixture writes a small data folder, makes
 * it the current folder and joins a ResourceManager to the application through an AppResourceHost.
 * A test parses the description first, which registers the sections by group, then loads groups
 * and looks at the results through the helpers. The second test checks that paths leading out of
 * the data folder are refused.
 */
#include "AppFixture.h"

#include "framework/app/AppDisplay.h"
#include "framework/app/AppResourceHost.h"
#include "framework/core/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/SharedImageHandle.h"
#include "framework/graphics/TextureSizes.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/resources/XmlReader.h"
#include "framework/sound/DSoundManager.h"
#include "platform/audio/MemoryAudioDevice.h"
#include "tests/framework/sound/SoundTestFiles.h"
#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace VornTest
{
namespace
{

using Vorn::AppResourceHost;
using Vorn::MemoryImage;

// Writes a PNG of width x height pixels made by pixel(x, y).
template <class Pixel>
void WritePicture(const std::string& path, int width, int height, Pixel pixel)
{
    auto picture = ImageLib::Image::Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->GetBits()[y * width + x] = pixel(x, y);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // ASSERT_TRUE returns from the function it stands in and so needs one that returns void. A
    // failed write is reported, but the caller goes on.
    ASSERT_TRUE(ImageLib::WritePng(path, *picture));
}

// The data folder of the test: pictures, a sound, two bitmap fonts and a description of
// them in two groups.
constexpr char kDescription[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
    "<!-- resources of the test -->\n"
    "<ResourceManifest>\n"
    "<Resources id=\"Game\">\n"
    "  <SetDefaults path=\"images\" idprefix=\"IMG_\"/>\n"
    "  <Image id=\"HERO\" path=\"hero\" alphaimage=\"hero_alpha\"/>\n"
    "  <Image id=\"CELLS\" path=\"cells\" alphagrid=\"cell_alpha\" "
    "rows=\"2\" cols=\"2\" anim=\"pingpong\" framedelay=\"4\" nopal a4r4g4b4/>\n"
    "  <SetDefaults path=\"sounds\" idprefix=\"SND_\"/>\n"
    "  <Sound id=\"BEEP\" path=\"beep\" volume=\"0.5\" pan=\"100\"/>\n"
    "  <SetDefaults path=\"fonts\" idprefix=\"FONT_\"/>\n"
    "  <Font id=\"TITLE\" path=\"title.txt\" tags=\"shadow\"/>\n"
    "  <Font id=\"SMALL\" path=\"small.txt\" image=\"fonts/small\"/>\n"
    "</Resources>\n"
    "<Resources id=\"Extra\">\n"
    "  <Font id=\"COPY\" path=\"!ref:FONT_SMALL\"/>\n"
    "</Resources>\n"
    "</ResourceManifest>\n";

// The shadow layer is a copy of main, moved by (1, 1), and requires the tag "shadow". The
// description gives that tag to TITLE, so both layers are expected to be active there. The letters
// a and b are 4 wide.
constexpr char kTitleDescriptor[] = "SetDefaultPointSize 12;\n"
                                    "Define CHARS ('a' 'b');\n"
                                    "CreateHorzSpanRectList RECTS (0 0 0 8) (4 4);\n"
                                    "CreateLayer main;\n"
                                    "LayerSetImage main 'glyphs.png';\n"
                                    "LayerSetImageMap main CHARS RECTS;\n"
                                    "LayerSetCharWidths main CHARS (4 4);\n"
                                    "LayerSetAscent main 8;\n"
                                    "CreateLayerFrom shadow main;\n"
                                    "LayerRequireTags shadow ('shadow');\n"
                                    "LayerSetOffset shadow (1 1);\n";

// Sets up the data folder and an application with a window and an in-memory sound device, then
// offers lookups by resource id. The tests depend on the exact pixel formulas below, so a change
// to one of them needs a change to the expected values.
class AppResources : public AppFixture
{
protected:
    AppResources()
    {
        // The paths below are relative, so the current folder has to change before the first file
        // is written.
        std::filesystem::current_path(folder.Path());
        app->fullScreenBits = 32;
        app->windowed = true;
        app->CreateMainWindow();
        app->SetSoundManager(std::make_unique<Vorn::DSoundManager>(
            std::make_shared<Vorn::Platform::MemoryAudioDevice>(), false));

        // Red holds x and blue holds y, so each pixel tells where it came from: (2, 1) is
        // 0xFF020001.
        WritePicture("images/hero.png", 4, 2,
                     [](int x, int y) { return 0xFF000000u | (x << 16) | y; });
        // The blue byte rises by 0x10 per pixel: (2, 1) gives 0x10 * (1 + 2 + 4) = 0x70. Used as
        // alpha for the picture above, it makes that pixel 0x70020001.
        WritePicture("images/hero_alpha.png", 4, 2,
                     [](int x, int y) { return 0xFF000000u | uint32_t(0x10 * (1 + x + 4 * y)); });
        WritePicture("images/cells.png", 4, 4, [](int, int) { return 0xFF336699u; });
        // The four pixels have the blue values 0x3F, 0x7F, 0xBF and 0xFF, so a mix-up of rows and
        // columns shows in the result.
        WritePicture("images/cell_alpha.png", 2, 2,
                     [](int x, int y)
                     { return 0xFF000000u | uint32_t(0x40 * (1 + x + 2 * y) - 1); });
        WritePicture("fonts/glyphs.png", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
        WritePicture("fonts/small.png", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
        folder.MakeFile("fonts/title.txt", kTitleDescriptor);
        folder.MakeFile("fonts/small.txt", "2 8\na 4\nb 4\n");
        WriteFile("sounds/beep.wav", Wav16(1, 22050, {100, -100, 200, -200}));
        WriteFile("data/resources.xml", kDescription);
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time TempFolder goes.
    ~AppResources() override { std::filesystem::current_path(previous); }

    // Every "Resources" element is a section of the group its "id" names.
    bool ParseDescription(const std::string& path)
    {
        Vorn::XmlReader reader;
        if (!reader.OpenFile(path))
            return false;
        // The manager keeps a pointer to this local reader, which is why it is cleared again
        // before the function returns.
        manager.SetReader(&reader);
        Vorn::XmlReaderItem item;
        bool parsed = true;
        while (parsed && reader.NextItem(item))
        {
            // Other items, such as the comment and the enclosing manifest element, are passed
            // over. ParseSection then reads on from the same reader, so the loop continues behind
            // the section.
            if (item.kind != Vorn::XmlReaderItem::StartElement || item.value != L"Resources")
                continue;
            manager.SetCurrentGroup(Vorn::NarrowString(item.attributes[L"id"]));
            parsed = manager.ParseSection();
        }
        manager.SetReader(nullptr);
        // The loop also ends when the reader runs into broken XML, so the end of the items alone
        // does not mean success.
        return parsed && !reader.HadError();
    }

    MemoryImage& Picture(const std::string& id)
    {
        return *AppResourceHost::ImageOf(*manager.GetImageThrow(id)).GetSharedImage();
    }
    std::vector<uint32_t> Pixels(const std::string& id)
    {
        MemoryImage& image = Picture(id);
        const uint32_t* pixels = image.ArgbPixels();
        return {pixels, pixels + image.PixelCount()};
    }
    Vorn::ImageFont& Font(const std::string& id)
    {
        // A cast to a reference throws std::bad_cast if the font is of another kind, which fails
        // the test instead of reading a wrong object.
        return dynamic_cast<Vorn::ImageFont&>(*AppResourceHost::FontOf(*manager.GetFontThrow(id)));
    }
    Vorn::DSoundManager& Sounds()
    {
        // The unchecked cast relies on the constructor having installed a DSoundManager.
        return static_cast<Vorn::DSoundManager&>(*app->GetSoundManager());
    }

    // Initialised before the constructor body changes the current folder, so it holds the folder
    // to return to.
    std::filesystem::path previous = std::filesystem::current_path();
    TempFolder folder;
    AppResourceHost host{*app};
    // Declared after the host it points to, and therefore destroyed before it.
    Vorn::ResourceManager manager{&host};
};

// Follows both groups through loading, use, deletion and loading again. Extra is loaded after Game
// because its font COPY refers to FONT_SMALL in Game, and it stays loaded when Game is deleted,
// which shows whether a copy can outlive its original.
TEST_F(AppResources, AGroupLoadsThroughTheApplicationAndDeletingItFreesIt)
{
    ASSERT_TRUE(ParseDescription("data/resources.xml")) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadGroup("Game")) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadGroup("Extra")) << manager.GetErrorText();

    // The alpha picture's blue byte is each pixel's alpha.
    EXPECT_EQ(Pixels("IMG_HERO"),
              (std::vector<uint32_t>{0x10000000, 0x20010000, 0x30020000, 0x40030000, 0x50000001,
                                     0x60010001, 0x70020001, 0x80030001}));
    // The grid's alpha goes to every cell; rows, columns and the animation are the image's.
    const std::vector<uint32_t> cells = Pixels("IMG_CELLS");
    // The 2 x 2 alpha grid repeats in each cell of the 4 x 4 picture, hence the remainders: pixel
    // (3, 2) uses grid pixel (1, 0) and gets alpha 0x40 * 2 - 1 = 0x7F.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(cells[y * 4 + x] >> 24, uint32_t(0x40 * (1 + x % 2 + 2 * (y % 2)) - 1));
    MemoryImage& animated = Picture("IMG_CELLS");
    EXPECT_EQ(animated.cellsAcross, 2);
    EXPECT_EQ(animated.cellsDown, 2);
    EXPECT_EQ(animated.textureHints, Vorn::TextureSizes::kPrefer4444);
    ASSERT_TRUE(animated.animation);
    EXPECT_EQ(animated.animation->kind, Vorn::ImageAnimation::PingPong);
    EXPECT_EQ(animated.animation->frameDelay, 4);

    const int beep = manager.GetSoundThrow("SND_BEEP");
    EXPECT_EQ(Sounds().GetLoadedSoundCount(), 1);
    EXPECT_NE(Sounds().GetSoundInstance(unsigned(beep)), nullptr);

    // The "shadow" tag turns the descriptor's second layer on.
    Vorn::ImageFont& title = Font("FONT_TITLE");
    title.EnsureActiveLayers();
    EXPECT_EQ(title.ActiveLayers().size(), 2u);
    // Two letters of width 4 make 8, and the copy must measure the same as its original.
    EXPECT_EQ(Font("FONT_SMALL").MeasureText(L"ab"), 8);
    EXPECT_EQ(Font("FONT_COPY").MeasureText(L"ab"), 8);

    manager.DeleteGroup("Game");
    // The cleanup comes after the deletion and before the picture is asked for again; isNew can
    // then tell whether the old one was really gone.
    app->display->SharedImageCleanup();
    bool isNew = false;
    Vorn::SharedImageHandle again = app->display->GetSharedImage("images/hero", "", &isNew);
    EXPECT_TRUE(isNew) << "the shared picture was freed";
    // Gives the test's own reference back, so that it does not hold the picture when the group is
    // loaded again below.
    again.Release();
    EXPECT_EQ(Sounds().GetLoadedSoundCount(), 0);
    EXPECT_THROW(manager.GetFontThrow("FONT_SMALL"), Vorn::ResourceManagerException);

    // The copy keeps drawing from the glyph picture its original was made from.
    MemoryImage canvas(nullptr);
    canvas.Allocate(16, 16);
    // The canvas starts at zero in every pixel, so any other value found later was drawn by the
    // text.
    std::fill(canvas.ArgbPixels(), canvas.ArgbPixels() + canvas.PixelCount(), 0u);
    Vorn::Graphics graphics(&canvas);
    graphics.SetTextFont(AppResourceHost::FontOf(*manager.GetFontThrow("FONT_COPY")));
    graphics.SetDrawColor(Vorn::Color(255, 255, 255));
    graphics.DrawText(L"ab", 0, 8);
    const uint32_t* drawn = canvas.ArgbPixels();
    EXPECT_TRUE(std::any_of(drawn, drawn + canvas.PixelCount(), [](uint32_t p) { return p != 0; }));

    // Deleted resources load again.
    ASSERT_TRUE(manager.LoadGroup("Game")) << manager.GetErrorText();
    // The count was 0 after the deletion, so 1 means the sound was loaded anew and not twice.
    EXPECT_EQ(Sounds().GetLoadedSoundCount(), 1);
}

// Covers two ways out of the data folder: the path of the description itself, and a resource path
// written inside a description that lies within the folder.
TEST_F(AppResources, DescriptionsAndTheirPathsStayInTheDataFolder)
{
    // The file really exists outside, so the refusal cannot come from a missing file. The unnamed
    // stream closes at the end of the statement, which puts the text on disk before it is parsed.
    std::ofstream(folder.Path().parent_path() / "outside.xml") << "<Resources/>";
    EXPECT_FALSE(ParseDescription("../outside.xml"));
    std::filesystem::remove(folder.Path().parent_path() / "outside.xml");

    WriteFile("data/escape.xml",
              "<Resources id=\"g\"><Image path=\"../images/hero\"/></Resources>");
    EXPECT_FALSE(ParseDescription("data/escape.xml"));
    EXPECT_EQ(manager.GetErrorText(), "Invalid path '../images/hero' on Line 1 in File "
                                      "'data/escape.xml'");
}

} // namespace
} // namespace VornTest
