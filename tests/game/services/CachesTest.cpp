#include "FakeSound.h"
#include "tests/platform/system/WarningCapture.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/resources/Image.h"
#include "game/services/AnimatedCursors.h"
#include "game/services/GameGlobals.h"
#include "game/services/ImageCache.h"
#include "game/services/ImageCacheHost.h"
#include "game/services/MusicTracks.h"
#include "game/services/SoundCache.h"
#include "platform/system/DataFileOpener.h"
#include "platform/system/ShutdownRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Vorn::Image;
using Vorn::ImageCache;
using Vorn::MemoryImage;

// Pictures of a given size and colour by path; side files live in a temporary data folder.
class FakeImageHost : public Vorn::ImageCacheHost
{
public:
    Image* DecodeImage(const std::string& path) override
    {
        decoded.push_back(path);
        if (const auto file = files.find(path); file != files.end())
        {
            std::string host = file->second;
            std::replace(host.begin(), host.end(), '\\', '/');
            Vorn::Platform::DataFileOpener::Accepts(host, Vorn::Platform::DataKind::Picture,
                                                    file->second);
        }
        const auto it = pictures.find(path);
        // As the readers do, the size is asked before anything is allocated.
        if (it == pictures.end() || !ImageLib::Image::CheckSize(path, it->second.first, 1))
            return nullptr;
        made.push_back(path);
        auto* image = new MemoryImage(nullptr);
        image->Allocate(it->second.first, 1);
        std::fill_n(image->ArgbPixels(), image->PixelCount(), it->second.second);
        image->MarkPixelsChanged();
        return image;
    }
    bool SideFileExists(const std::string& path) override { return fs::exists(path); }
    void ReportMissingImage(const std::string& path, const std::string& remark, bool) override
    {
        reports.push_back(path + remark);
    }

    std::map<std::string, std::pair<int, uint32_t>> pictures; // key -> width, colour
    std::map<std::string, std::string> files; // key -> a file opened as the picture is decoded
    std::vector<std::string> decoded;
    std::vector<std::string> made; // pictures allocated
    std::vector<std::string> reports;
};

class ImageCacheTest : public ::testing::Test
{
protected:
    ImageCacheTest()
    {
        folder = fs::path(testing::TempDir()) / ("image_cache_test_" + std::to_string(getpid()));
        fs::create_directories(folder / "images");
        previous = fs::current_path();
        fs::current_path(folder);
    }
    ~ImageCacheTest() override
    {
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    fs::path folder, previous;
    FakeImageHost host;
    ImageCache cache{host};
};

TEST_F(ImageCacheTest, KeysDropTheExtensionAndKeepTheCase)
{
    host.pictures["images\\a\\Pic"] = {4, 0xFF000000};
    host.pictures["images\\a\\pic"] = {2, 0xFF000000};
    EXPECT_EQ(ImageCache::Key("images/a/Pic.png"), "images\\a\\Pic");
    Image* first = cache.GetImage("images/a/Pic.png", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.GetImage("images\\a/Pic", true), first);
    Image* lower = cache.GetImage("images/a/pic", true);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, first);
    EXPECT_EQ(cache.LoadedCount(), 2);
    EXPECT_EQ(host.decoded.size(), 2u);
}

TEST_F(ImageCacheTest, MissingPicturesAreTriedOnceAndReportedOnceWhenAsked)
{
    EXPECT_EQ(cache.GetImage("images/none", false), nullptr);
    EXPECT_TRUE(host.reports.empty());
    // Asked every frame, as a load screen's bar is: told about once, with the path first given.
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(cache.GetImage("images/NONE.png", true), nullptr); // another key
        EXPECT_EQ(cache.GetImage("images/none.jpg", true), nullptr);
        EXPECT_EQ(cache.GetImage("images\\none", true), nullptr);
    }
    EXPECT_EQ(host.reports,
              (std::vector<std::string>{"images/NONE.png (there is no file of that name)",
                                        "images/none.jpg (there is no file of that name)"}));
    EXPECT_EQ(host.decoded.size(), 2u);
    EXPECT_EQ(cache.MissingCount(), 2);
    // Paths that leave the data folder are never decoded.
    EXPECT_EQ(cache.GetImage("../outside/picture", false), nullptr);
    EXPECT_EQ(cache.GetImage("/etc/picture", false), nullptr);
    EXPECT_EQ(host.decoded.size(), 2u);
}

// A picture whose file is refused is reported once with why, asked or not, and nothing else is
// said about the file; a refused file beside a picture that decodes (its alpha) is told alone.
TEST_F(ImageCacheTest, ARefusedPictureIsReportedOnceWithWhyAskedOrNot)
{
    for (const char* file : {"images/pipe.png", "images/_shown.png"})
        ASSERT_EQ(::mkfifo(file, 0600), 0) << file;
    host.files = {{"images\\pipe", "images\\pipe.png"}, {"images\\shown", "images\\_shown.png"}};
    host.pictures["images\\shown"] = {1, 0xFF000000};
    WarningCapture warnings;
    EXPECT_EQ(cache.GetImage("images/pipe", false), nullptr);
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(cache.GetImage("images/pipe.png", true), nullptr);
    EXPECT_EQ(host.reports,
              std::vector<std::string>{"images/pipe (pipe.png is a named pipe, not a plain file)"});
    EXPECT_NE(cache.GetImage("images/shown", true), nullptr);
    EXPECT_EQ(
        warnings.lines,
        std::vector<std::string>{
            "images\\_shown.png: it is a named pipe, not a plain file; the file is not read"});
}

TEST_F(ImageCacheTest, SideFilesAskingMoreThanThePictureCanShowAreRefusedWithOneLine)
{
    struct Case
    {
        const char* attributes;
        const char* line;
    };
    const Case cases[] = {
        {"cols='4' frame_delay='1e-30'",
         "frame_delay \"1e-30\" is not 0 or between 0.001 and 3600"},
        {"frame_delay='nan'", "frame_delay \"nan\""},
        {"frame_delay='1e9'", "frame_delay \"1e9\""},
        {"cols='9'", "cols \"9\" is more than 8 pixels"},
        {"cols='4' rows='2147483647'", "rows \"2147483647\" is more than 1 pixels"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = "images/refused" + std::to_string(n++);
        host.pictures[ImageCache::Key(name)] = {8, 0xFFFFFFFF};
        std::ofstream(name + ".xml") << "<s " << c.attributes << "/>";
        WarningCapture warnings;
        Image* image = cache.GetImage(name, true);
        ASSERT_NE(image, nullptr) << c.attributes;
        EXPECT_EQ(image->cellsAcross, 1) << c.attributes;
        EXPECT_FLOAT_EQ(image->frameDelay, 0.1f) << c.attributes;
        ASSERT_EQ(warnings.lines.size(), 1u) << c.attributes;
        EXPECT_EQ(warnings.lines[0].rfind(name + ".xml: " + c.line, 0), 0u) << warnings.lines[0];
    }
}

TEST_F(ImageCacheTest, SideFilesMakeStripsAndTakeAlphaFromAnotherPicture)
{
    host.pictures["images\\strip"] = {8, 0xFF102030};
    host.pictures["images\\mask"] = {8, 0xFF306090}; // grey level (48 + 96 + 144) / 3 = 96
    std::ofstream("images/strip.xml")
        << "<s cols='4' rows='1' frame_delay='0.05' alpha_from='images/mask'/>";
    Image* strip = cache.GetImage("images/strip.png", true);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->cellsAcross, 4);
    EXPECT_EQ(strip->cellsDown, 1);
    EXPECT_FLOAT_EQ(strip->frameDelay, 0.05f);
    EXPECT_EQ(static_cast<MemoryImage*>(strip)->ArgbPixels()[0], 0x60102030u);

    // A mask of another size, a missing mask and a broken side file change nothing.
    host.pictures["images\\wide"] = {9, 0xFFFFFFFF};
    std::ofstream("images/wide.xml") << "<s alpha_from='images/mask'/>";
    host.pictures["images\\lost"] = {2, 0xFFFFFFFF};
    std::ofstream("images/lost.xml") << "<s alpha_from='images/nothing' cols='0'/>";
    host.pictures["images\\broken"] = {2, 0xFFFFFFFF};
    std::ofstream("images/broken.xml") << "<s cols='3'";
    for (const char* name : {"images/wide", "images/lost", "images/broken"})
    {
        auto* image = static_cast<MemoryImage*>(cache.GetImage(name, true));
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->ArgbPixels()[0], 0xFFFFFFFFu) << name;
        EXPECT_EQ(image->cellsAcross, 1) << name;
    }
    EXPECT_EQ(host.reports,
              std::vector<std::string>{"images/nothing (there is no file of that name)"});
}

// Pictures of five pixels, 20 decoded bytes each, against bounds of a few pictures.
constexpr uint64_t kPictureBytes = 20;

std::string Picture(FakeImageHost& host, const std::string& name)
{
    host.pictures[ImageCache::Key(name)] = {5, 0xFF204060};
    return name;
}

// The preload fills its share of the bound and no more; what it leaves is loaded when shown,
// and told in one line.
TEST_F(ImageCacheTest, ThePreloadStopsAtItsShareAndLeavesTheRestToBeLoadedWhenShown)
{
    ImageCache bounded(host, {2 * kPictureBytes, 4 * kPictureBytes});
    std::vector<bool> preloaded;
    for (const char* name : {"images/a", "images/b", "images/c", "images/d", "images/e"})
        preloaded.push_back(bounded.Preload(Picture(host, name)));
    EXPECT_EQ(preloaded, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(host.decoded, (std::vector<std::string>{"images\\a", "images\\b"}));
    EXPECT_EQ(bounded.HeldBytes(), 2 * kPictureBytes);
    EXPECT_TRUE(bounded.Preload("images/a")) << "a picture held already is no more";
    WarningCapture warnings;
    bounded.EndPreload();
    EXPECT_EQ(warnings.lines, std::vector<std::string>{"the picture preload stops at 40 bytes: 3 "
                                                       "pictures past it are loaded when a level "
                                                       "shows them"});
    EXPECT_NE(bounded.GetImage("images/d", true), nullptr);
    EXPECT_EQ(bounded.HeldBytes(), 3 * kPictureBytes);
    EXPECT_TRUE(host.reports.empty());
}

// Pictures loaded only ahead of time give way, oldest first, to pictures the game shows;
// pictures handed out stay whatever comes. One that still does not fit is left out in one
// line for the run, is not reported as missing and is not decoded again.
TEST_F(ImageCacheTest, PicturesShownStayAndOnesPastTheBoundAreLeftOutInOneLine)
{
    ImageCache bounded(host, {3 * kPictureBytes, 4 * kPictureBytes});
    for (const char* name : {"images/ahead1", "images/ahead2", "images/ahead3"})
        ASSERT_TRUE(bounded.Preload(Picture(host, name)));
    std::vector<Image*> shown = {bounded.GetImage("images/ahead1", true)};
    WarningCapture warnings;
    for (const char* name : {"images/shown1", "images/shown2", "images/shown3"})
        shown.push_back(bounded.GetImage(Picture(host, name), true));
    EXPECT_EQ(bounded.HeldBytes(), 4 * kPictureBytes);
    EXPECT_EQ(bounded.LoadedCount(), 4);
    for (Image* image : shown)
    {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(static_cast<MemoryImage*>(image)->ArgbPixels()[4], 0xFF204060u);
    }
    EXPECT_TRUE(warnings.lines.empty());

    host.decoded.clear();
    for (int frame = 0; frame < 2; ++frame)
        for (const char* name : {"images/past1", "images/past2", "images/ahead2"})
            EXPECT_EQ(bounded.GetImage(Picture(host, name), true), nullptr) << name;
    EXPECT_EQ(warnings.lines,
              std::vector<std::string>{"images/past1: left out, as is any later picture that "
                                       "does not fit: the pictures the game holds would pass "
                                       "80 bytes"});
    EXPECT_EQ(host.decoded,
              (std::vector<std::string>{"images\\past1", "images\\past2", "images\\ahead2"}));
    EXPECT_EQ(host.made.size(), 6u) << "pictures without room are never allocated";
    EXPECT_TRUE(host.reports.empty());
    EXPECT_EQ(bounded.HeldBytes(), 4 * kPictureBytes);
    EXPECT_EQ(static_cast<MemoryImage*>(shown[0])->ArgbPixels()[0], 0xFF204060u);
}

// The copies made to draw pictures in software count against the bound: the copies of other
// pictures are dropped (made again when drawn), then pictures loaded only ahead of time give
// way; a picture is taken only while the most copies the largest one can have still fit.
TEST_F(ImageCacheTest, CopiesForDrawingCountAgainstTheBound)
{
    // What draw makes: display-format pixels (4 bytes a pixel) and two run tables (1 each).
    constexpr uint64_t kCopyBytes = kPictureBytes / 4 * 6;
    constexpr uint64_t kMostCopyBytes = kPictureBytes / 4 * MemoryImage::kMostCopyBytesPerPixel;
    constexpr uint64_t kBound = 4 * kPictureBytes + kMostCopyBytes;
    static_assert(kBound == 130 && 3 * kPictureBytes + 2 * kCopyBytes <= kBound &&
                      kBound < 4 * kPictureBytes + 2 * kCopyBytes,
                  "two pictures' copies fit beside three pictures, not beside four");
    ImageCache bounded(host, {kBound, kBound});
    Vorn::NativeDisplay display;
    display.SetMasks(32, 0xFF0000, 0xFF00, 0xFF);
    const auto draw = [&](Image* image)
    {
        auto* memory = static_cast<MemoryImage*>(image);
        memory->DisplayFormatPixels(display);
        memory->AlphaRunTable();
        memory->AdditiveRunTable(display);
        EXPECT_LE(bounded.HeldBytes(), kBound);
        return memory;
    };
    ASSERT_TRUE(bounded.Preload(Picture(host, "images/ahead")));
    std::vector<MemoryImage*> shown;
    std::vector<uint64_t> held;
    for (const char* name : {"images/a", "images/b", "images/c"})
    {
        shown.push_back(draw(bounded.GetImage(Picture(host, name), true)));
        held.push_back(bounded.HeldBytes());
    }
    EXPECT_EQ(held, (std::vector<uint64_t>{2 * kPictureBytes + kCopyBytes,
                                           3 * kPictureBytes + 2 * kCopyBytes,
                                           4 * kPictureBytes + kCopyBytes}));
    EXPECT_EQ(shown[0]->displayPixels, nullptr) << "dropped for the copies of c";
    EXPECT_EQ(shown[1]->CopyBytes(), 0u);
    EXPECT_EQ(shown[2]->CopyBytes(), kCopyBytes);

    WarningCapture warnings;
    Image* d = bounded.GetImage(Picture(host, "images/d"), true);
    ASSERT_NE(d, nullptr) << "copies are dropped and the preloaded picture gives way";
    EXPECT_EQ(bounded.LoadedCount(), 4);
    EXPECT_EQ(bounded.GetImage(Picture(host, "images/e"), true), nullptr);
    EXPECT_EQ(warnings.lines,
              std::vector<std::string>{"images/e: left out, as is any later picture that "
                                       "does not fit: the pictures the game holds would pass "
                                       "130 bytes"});
    for (Image* image : {d, static_cast<Image*>(shown[0]), static_cast<Image*>(shown[1])})
        EXPECT_EQ(draw(image)->ArgbPixels()[0], 0xFF204060u);
    EXPECT_EQ(bounded.HeldBytes(), 4 * kPictureBytes + kCopyBytes);
}

// Once the program is asked to end (a signal during a level's load), pictures not held yet are
// not decoded, nor counted missing or left out: asked again later, they load.
TEST_F(ImageCacheTest, AnEndAskedForStopsTheDecodingOfPicturesNotHeldYet)
{
    Image* held = cache.GetImage(Picture(host, "images/held"), true);
    ASSERT_NE(held, nullptr);
    Picture(host, "images/next");
    Vorn::Platform::ShutdownRequest::Raise();
    EXPECT_EQ(cache.GetImage("images/held", true), held);
    EXPECT_EQ(cache.GetImage("images/next", true), nullptr);
    EXPECT_TRUE(cache.Preload("images/next"));
    Vorn::Platform::ShutdownRequest::Clear();
    EXPECT_EQ(host.decoded, std::vector<std::string>{"images\\held"});
    EXPECT_TRUE(host.reports.empty());
    EXPECT_EQ(cache.MissingCount(), 0);
    EXPECT_NE(cache.GetImage("images/next", true), nullptr);
}

// A picture loaded ahead of time is not given up for the picture its own side file takes alpha
// from: that one is left out instead, and the first keeps its colour.
TEST_F(ImageCacheTest, APictureIsNotGivenUpWhileItsSideFileIsApplied)
{
    ImageCache bounded(host, {kPictureBytes, kPictureBytes});
    Picture(host, "images/masked");
    Picture(host, "images/mask");
    std::ofstream("images/masked.xml") << "<s alpha_from='images/mask'/>";
    WarningCapture warnings;
    ASSERT_TRUE(bounded.Preload("images/masked"));
    auto* masked = static_cast<MemoryImage*>(bounded.GetImage("images/masked", true));
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->ArgbPixels()[0], 0xFF204060u);
    EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST(SoundCacheTest, SoundsLoadOnceAndARefusedInstanceIsTriedAgain)
{
    VornTest::FakeSoundManager manager;
    manager.files["sounds/a"] = true;
    Vorn::SoundCache sounds(&manager);
    manager.freeSlots = 0;
    EXPECT_EQ(sounds.GetSound("Sounds/A"), nullptr);
    manager.freeSlots = 1;
    Vorn::SoundInstance* instance = sounds.GetSound("sounds/a");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(sounds.GetSound("SOUNDS/a"), instance);
    EXPECT_EQ(manager.loads, std::vector<std::string>{"sounds/a"});

    // Stopping a sound never asked for loads it; volume changes need a cached one.
    sounds.StopSound("sounds/missing");
    EXPECT_EQ(manager.loads.back(), "sounds/missing");
    sounds.SetSoundVolume("sounds/other", 0.5f);
    EXPECT_EQ(manager.loads.size(), 2u);
    EXPECT_FALSE(sounds.IsSoundPlaying("sounds/other"));
    EXPECT_EQ(sounds.Loads().size(), 2u);
    EXPECT_FALSE(sounds.Loads()[1].loaded);
    // A path out of the data folder is not asked of the manager.
    EXPECT_EQ(sounds.GetSound("../x"), nullptr);
    EXPECT_EQ(manager.loads.size(), 2u);
}

TEST(SoundCacheTest, ReleasingFinishedSoundsKeepsThePlayingOnes)
{
    VornTest::FakeSoundManager manager;
    manager.files = {{"a", true}, {"b", true}};
    Vorn::SoundCache sounds(&manager);
    sounds.PlaySound("a", true);
    sounds.GetSound("b");
    sounds.ReleaseFinishedSounds();
    EXPECT_TRUE(sounds.IsSoundPlaying("a"));
    EXPECT_EQ(manager.releasedIds, std::vector<int>{1});
    EXPECT_TRUE(manager.instances[1]->released);
    EXPECT_FALSE(manager.instances[0]->released);
}

TEST(MusicTracksTest, TracksGetIdsInOrderAndCrossFade)
{
    VornTest::RecordingMusic music;
    Vorn::MusicTracks tracks(&music);
    tracks.PlayMusic("Music/Menu.ogg");
    tracks.PlayMusic("music\\menu.ogg");
    tracks.PlayMusic("music/farm.ogg");
    EXPECT_EQ(music.calls,
              (std::vector<std::string>{"load 0 music\\menu.ogg", "fadein 0 -1 0.002000 0",
                                        "load 1 music\\farm.ogg", "fadeout 0 1 0.004000",
                                        "fadein 1 -1 0.002000 0"}));
    EXPECT_EQ(tracks.CurrentId(), 1);
}

TEST(AnimatedCursorsTest, OneCounterDrivesEveryAnimation)
{
    Vorn::AnimatedCursors cursors;
    std::vector<Image> frames(16);
    std::map<std::string, Image*> byPath;
    size_t next = 0;
    std::map<int, Image*> shown;
    const auto set = [&](int cursor, Image* image) { shown[cursor] = image; };
    cursors.Load([&](const std::string& path)
                 { return byPath[path] = &frames[next++ % frames.size()]; },
                 set);
    EXPECT_EQ(byPath.size(), Vorn::AnimatedCursors::PicturePaths().size());
    EXPECT_TRUE(byPath.count("images/interface/cursors/hand/hand0015"));
    EXPECT_EQ(cursors.FrameCount(6), 12);
    EXPECT_EQ(shown[6], byPath["images/interface/cursors/magnifier/magnifier0000"]);

    Vorn::gCursorPause = 0;
    for (int i = 0; i < 20; ++i)
        cursors.Update(Vorn::AnimatedCursors::kPointer, set);
    EXPECT_NEAR(cursors.Counter(), 2.2f, 1e-4);
    cursors.Update(6, set);
    EXPECT_EQ(shown[6], byPath["images/interface/cursors/magnifier/magnifier0002"]);
    // Past the last frame the counter starts again at 0.
    for (int i = 0; i < 100; ++i)
        cursors.Update(6, set);
    EXPECT_LT(cursors.Counter(), 12);
}

} // namespace
