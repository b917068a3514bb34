/*
 * Tests for small helpers of the game: stepping numbers and points, comparing paths, reading
 * pixels, drawing a bar, fading the screen and playing ambient sounds. Drawing goes to a recording
 * image, whose list of calls is compared with the expected positions and alpha. Ambient sounds are
 * read from XML nodes built in the test, advanced by counted updates and checked through a log of
 * play and stop requests. No test waits for real time, so update counts stand in for it.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/services/AmbientSound.h"
#include "game/services/GameMath.h"
#include "game/services/HudBar.h"
#include "game/services/ImagePixels.h"
#include "game/services/SamePath.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundPlayer.h"
#include "game/services/XmlNode.h"
#include "tests/framework/graphics/RecordingImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

using testing::ElementsAre;

TEST(GameMath, StepsArriveWhenTheStepReachesTheTarget)
{
    float value = 1;
    EXPECT_TRUE(StepTowardInPlace(value, 2, 1));
    EXPECT_EQ(value, 2);
    value = 1;
    EXPECT_FALSE(StepTowardInPlace(value, 2, 0.5f));
    EXPECT_EQ(value, 1.5f);
    // The last step is cut to the target instead of passing it: from 1 toward 1.5 by 2 gives 1.5.
    // The step is given as a positive number in both directions.
    EXPECT_EQ(StepToward(1, 3, 2), 3);
    EXPECT_EQ(StepToward(1, -3, 1), 0);
    EXPECT_EQ(StepToward(1, 1.5f, 2), 1.5f);

    FloatPoint point{0, 0};
    // The step is a distance along the line, not per axis. The target is 50 away, so a step of 5
    // covers a tenth of it: 3 and 4. The remaining 45 then lands exactly on the target.
    EXPECT_FALSE(StepPointToward(point, 30, 40, 5));
    EXPECT_FLOAT_EQ(point.x, 3);
    EXPECT_FLOAT_EQ(point.y, 4);
    EXPECT_TRUE(StepPointToward(point, 30, 40, 45));
    EXPECT_EQ(point.x, 30);

    EXPECT_EQ(ClampFloat(5, 0, 3), 3);
    EXPECT_EQ(ClampFloat(-1, 0, 3), 0);
    // A zero vector has no direction and comes back as zero instead of being divided by its
    // length.
    const FloatPoint zero = NormalizeVector2(0, 0);
    EXPECT_EQ(zero.x, 0);
    EXPECT_FLOAT_EQ(NormalizeVector2(0, -4).y, -1);
}

TEST(GameMath, SamePathFoldsCaseAndSeparators)
{
    EXPECT_TRUE(SamePath("data/levels/Level_1.xml", "DATA\\LEVELS\\level_1.XML"));
    EXPECT_FALSE(SamePath("data/levels/level_1.xml", "data/levels/level_11.xml"));
}

TEST(GameMath, PixelsOutsideAnImageLeaveTheAnswerUntouched)
{
    MemoryImage image;
    image.Allocate(3, 2);
    FillImageColor(image, 0, 10, 20, 30);
    uint32_t pixel = 7;
    EXPECT_FALSE(IsPixelOpaque(image, 3, 0, pixel));
    EXPECT_FALSE(IsPixelOpaque(image, 0, -1, pixel));
    EXPECT_EQ(pixel, 7u);
    // Inside the image the pixel is written even when the answer is false. Alpha is the top byte,
    // followed by red, green and blue: 0, 10, 20, 30 gives 0x000A141E.
    EXPECT_FALSE(IsPixelOpaque(image, 2, 1, pixel));
    EXPECT_EQ(pixel, 0x000A141Eu);
    // An alpha of 1 is already enough to count as opaque.
    FillImageColor(image, 1, 0, 0, 0);
    EXPECT_TRUE(IsPixelOpaque(image, 2, 1, pixel));
}

TEST(HudBar, TheMiddleRepeatsAsOftenAsItFitsWholeBetweenTheEnds)
{
    RecordingImage left(10, 5), middle(30, 5), right(10, 5), screen(1024, 768);
    Graphics graphics(&screen);
    // The position loses its fraction, so 20.7 and 8.9 draw at 20 and 8.
    HudBar(&left, &middle, &right).Draw(graphics, 20.7f, 8.9f, 100);
    std::vector<int> lefts;
    for (const RecordingImage::Call& call : screen.calls)
    {
        lefts.push_back(call.dest.x);
        EXPECT_EQ(call.dest.y, 8);
    }
    // 80 / 30 gives two middles: 90 pixels in all.
    EXPECT_THAT(lefts, ElementsAre(20, 30, 60, 90));

    screen.calls.clear();
    HudBar(&left, nullptr, &right).Draw(graphics, 0, 0, 100);
    HudBar(&left, &middle, &right).Draw(graphics, 0, 0, 15);
    EXPECT_EQ(screen.calls.size(), 2u); // nothing without a middle; no middle in 15 pixels
}

TEST(ScreenFader, OpaqueAfterARestartAndClearAfter128Updates)
{
    RecordingImage screen(1024, 768);
    Graphics graphics(&screen);
    ScreenFader& fader = ScreenFader::Instance();
    // The fader is one shared object, so the test restarts it first and destroys it at the end to
    // leave no state for other tests.
    fader.Restart();
    fader.Draw(graphics);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].dest, Rect(0, 0, 1024, 768));
    EXPECT_EQ(screen.calls[0].color.alpha, 255);
    uint32_t pixel = 0;
    EXPECT_TRUE(IsPixelOpaque(*fader.GetImage(), 1, 1, pixel));
    EXPECT_EQ(pixel, 0xFF000000u);

    // Alpha falls by 2 per update: 255 - 2 * 127 = 1. The next update brings it to the end, and
    // Draw then draws nothing.
    for (int i = 0; i < 127; ++i)
        fader.Update();
    EXPECT_EQ(fader.GetAlpha(), 1);
    fader.Update();
    screen.calls.clear();
    fader.Draw(graphics);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_FALSE(graphics.TintImages());
    ScreenFader::Destroy();
}

class SoundLog : public SoundPlayer
{
public:
    std::vector<std::string> played;
    std::vector<std::string> playing;

    void PlaySound(const std::string& path, bool looping) override
    {
        // Does not add to the playing list, which is filled by the test alone. A loop started here
        // therefore still reads as not playing.
        played.push_back(path + (looping ? " loop" : ""));
    }
    void StopSound(const std::string& path) override { played.push_back("stop " + path); }
    bool IsSoundPlaying(const std::string& path) const override
    {
        return std::find(playing.begin(), playing.end(), path) != playing.end();
    }
};

// The caller owns the node. In the tests it is destroyed at the end of the ReadXml statement.
std::unique_ptr<XmlNode> SoundEntry(std::initializer_list<std::pair<const char*, const char*>> at)
{
    auto node = std::make_unique<XmlNode>("sound");
    for (const auto& [name, value] : at)
        node->AddAttribute(name, value);
    return node;
}

TEST(AmbientSound, LoopsStartUnlessPlayingAndStartSoundsPlayOnce)
{
    SoundLog log;
    log.playing = {"sounds\\wind"};
    AmbientSound wind(log), rain(log), bell(log);
    wind.ReadXml(*SoundEntry({{"path", "Sounds/Wind"}, {"looped", "1"}}));
    rain.ReadXml(*SoundEntry({{"path", "sounds/rain"}, {"looped", "2"}}));
    bell.ReadXml(*SoundEntry({{"path", "sounds/bell"}, {"play_on_start", "1"}}));
    // Rain never reads as playing, yet its loop is requested once in all these updates. The run is
    // also far longer than the longest default wait, so a repeated bell would show up.
    for (int i = 0; i < 5000; ++i)
        wind.Update(), rain.Update(), bell.Update();
    wind.Stop();
    // Paths are compared in lower case with backslashes, whatever the XML used. The wind was
    // already playing, so its stop is the only request logged for it.
    EXPECT_THAT(log.played, ElementsAre("sounds\\rain loop", "sounds\\bell", "stop sounds\\wind"));
    EXPECT_EQ(wind.GetPath(), "sounds\\wind");
}

TEST(AmbientSound, ATimedSoundWaitsBetweenItsLeastAndMostWait)
{
    SoundLog log;
    AmbientSound crow(log);
    // Equal limits leave a single possible wait, which makes the play times predictable.
    crow.ReadXml(*SoundEntry({{"path", "sounds/crow"}, {"min_wait", "5"}, {"max_wait", "5"}}));
    EXPECT_EQ(crow.NextWait(), 5);
    std::vector<int> plays;
    for (int update = 1; update <= 1600; ++update)
    {
        crow.Update();
        if (!log.played.empty())
            plays.push_back(update), log.played.clear();
    }
    ASSERT_EQ(plays.size(), 3u);
    // A wait of 5 takes about 500 updates, and the first play comes after a full wait: near 500,
    // 1000 and 1500. The margin of 3 allows for rounding.
    for (size_t i = 0; i < plays.size(); ++i)
        EXPECT_NEAR(plays[i], 500 * static_cast<int>(i + 1), 3) << i;

    AmbientSound fallback(log);
    fallback.ReadXml(*SoundEntry({{"path", "sounds/owl"}}));
    EXPECT_GE(fallback.NextWait(), 12);
    EXPECT_LE(fallback.NextWait(), 15);
}

} // namespace
} // namespace Vorn
