/*
 * Tests how an animation file is read and then played, mostly from short texts parsed in memory. A
 * text starts with the index of the last key frame and the speed, where 100 moves the time by 1 an
 * update; key frame lines follow, then a triangle count, texture coordinates and positions.
 * Between times n and n + 1 the animation goes from key frame n - 1 to n, one step behind the
 * clock, and the expected values rest on that.
 */
#include "tests/game/boards/base/DataFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include "game/effects/AnimationFile.h"
#include "game/effects/MeshAnimation.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Vorn
{
namespace
{

std::unique_ptr<MeshAnimation> Parse(const std::string& text, std::string* problem = nullptr)
{
    std::istringstream in(text);
    return AnimationFile::Read(in, "test.anm", problem);
}

void Advance(MeshAnimation& animation, int updates)
{
    for (int i = 0; i < updates; ++i)
        animation.Advance();
}

TEST(AnimationFile, KeyFrameLinesFillTheirWordsAndKeepTheRest)
{
    // Two words: an offset only; three: an angle the other way round; six: everything.
    const auto animation = Parse("2\n100\n0 0 -30\n0.1 0\n0 0 90 2 3 0.5\n");
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->GetKeyFrameCount(), 3);
    EXPECT_FALSE(animation->HasTriangles());
    animation->SetLoop(false);
    // At its end (time 2) the animation shows key frame 1: moved, with key frame 0's angle.
    Advance(*animation, 2);
    EXPECT_TRUE(animation->IsFinished());
    EXPECT_FLOAT_EQ(animation->GetPositionOffset().x * 1024, 102.4f);
    // The file's -30 is turned round to 30 for key frame 0, and key frame 1, with two words, takes
    // it over. Scale and alpha stay 1, as key frame 2 is not reached.
    EXPECT_FLOAT_EQ(animation->GetAngle(), 30);
    EXPECT_FLOAT_EQ(animation->GetScale().x, 1);
    EXPECT_FLOAT_EQ(animation->GetAlpha(), 1);
}

TEST(AnimationFile, TurnsTakeTheShorterWayAndFileAnglesRunTheOtherWay)
{
    // File angles 10 and -10 are stored as 350 and 10.
    const auto animation = Parse("1\n100\n0 0 10\n0 0 -10\n");
    ASSERT_TRUE(animation);
    animation->SetLoop(false);
    animation->Advance(); // time 1: from key 0 to key 1, fraction 0
    EXPECT_FLOAT_EQ(animation->GetAngle(), 350);
    const auto quarter = Parse("0\n1\n0 0 90\n");
    ASSERT_TRUE(quarter);
    EXPECT_FLOAT_EQ(quarter->GetAngle(), 270);

    const auto halfway = Parse("1\n50\n0 0 10\n0 0 -10\n");
    halfway->SetLoop(true);
    Advance(*halfway, 3); // time 1.5: halfway from 350 to 10 goes through 360
    // The turn from 350 to 10 is +20, and half of it gives 360, which is not brought back to 0.
    EXPECT_FLOAT_EQ(halfway->GetAngle(), 360);
}

TEST(AnimationFile, ANonLoopingAnimationStopsAtItsEndShowingTheKeyBefore)
{
    const auto animation = Parse("2\n100\n0 0\n0.5 0\n1 0\n");
    ASSERT_TRUE(animation);
    animation->SetLoop(false);
    animation->Advance();
    EXPECT_FALSE(animation->IsFinished());
    animation->Advance();
    EXPECT_TRUE(animation->IsFinished());
    // The clock stops at 2, the last key frame's index, however many updates follow, so the offset
    // stays 0.5 from key frame 1 and never becomes 1.
    Advance(*animation, 5);
    EXPECT_FLOAT_EQ(animation->GetTime(), 2);
    EXPECT_FLOAT_EQ(animation->GetPositionOffset().x, 0.5f);
}

TEST(AnimationFile, ALoopingAnimationInterpolatesFromItsLastKeyAfterTheFirstWrap)
{
    const auto animation = Parse("3\n50\n0 0\n0.1 0\n0.2 0\n0.4 0\n");
    ASSERT_TRUE(animation);
    EXPECT_FALSE(animation->IsFinished());
    Advance(*animation, 1); // time 0.5 on the first pass: key frame 0 itself
    EXPECT_FLOAT_EQ(animation->GetPositionOffset().x, 0);
    Advance(*animation, 8); // time 4.5 wraps to 0.5
    EXPECT_NEAR(animation->GetTime(), 0.5f, 1e-5f);
    // The cycle is 4 long, as the way from the last key frame to the first counts too. After the
    // wrap, time 0.5 is halfway from 0.4 to 0, which gives 0.2; the first pass showed 0 there.
    EXPECT_NEAR(animation->GetPositionOffset().x, 0.2f, 1e-5f);
    EXPECT_FALSE(animation->IsFinished());
}

TEST(AnimationFile, ASingleKeyFrameIsConstantAndNegativeSpeedsStandStill)
{
    const auto constant = Parse("0\n25\n0.1 0.2 0 2 2 0.5\n");
    ASSERT_TRUE(constant);
    Advance(*constant, 37);
    EXPECT_FLOAT_EQ(constant->GetPositionOffset().y, 0.2f);
    EXPECT_FLOAT_EQ(constant->GetScale().y, 2);
    EXPECT_FLOAT_EQ(constant->GetAlpha(), 0.5f);

    const auto backwards = Parse("2\n-100\n0 0\n1 0\n2 0\n");
    ASSERT_TRUE(backwards);
    // Speed -100 would take the clock below 0, before the first key frame; it stays at 0 instead.
    Advance(*backwards, 5);
    EXPECT_EQ(backwards->GetTime(), 0);
}

TEST(AnimationFile, TrianglesTakeTheirLinesInReverseAroundTheOrigin)
{
    const auto animation = Parse("0\n10\n0 0\n1\n"
                                 "0 0\n1 0\n0 1\n"
                                 "0.1 0\n0 0.5\nbad\n");
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->GetTriangleCount(), 1);
    animation->SetOrigin(100, 50);
    // The pointer is taken once and read again after the colour changes, so SetColor has to write
    // into these same vertices.
    const TexturedVertex* v = animation->GetVertices();
    // Vertex 0 comes from the third line, vertex 2 from the first.
    EXPECT_EQ(v[0].u, 0);
    EXPECT_EQ(v[0].v, 1);
    EXPECT_FLOAT_EQ(v[0].x, 100); // a malformed line reads as 0, 0
    // Positions are fractions of 1024 by 768 added to the origin: here 50 + 384 = 434.
    EXPECT_FLOAT_EQ(v[1].y, 50 + 0.5f * 768);
    EXPECT_FLOAT_EQ(v[2].x, 100 + 0.1f * 1024);
    EXPECT_EQ(v[2].color, 0xFFFFFFFFu);
    animation->SetColor(Color(255, 255, 255, 128));
    EXPECT_EQ(v[1].color, 0x80FFFFFFu);
}

TEST(AnimationFile, FilesWithoutKeyFramesOrWithCountsOutOfRangeAreRefused)
{
    const struct
    {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "no key frames"},
        {"\n\n", "no key frames"},
        {"-1\n10\n", "key frame count out of range"},
        {"999999999\n10\n", "key frame count out of range"},
        {"0\n10\n0 0\n-3\n", "triangle count out of range"},
        {"0\n10\n0 0\n99999999\n", "triangle count out of range"},
    };
    for (const auto& c : cases)
    {
        std::string problem;
        WarningCapture warnings;
        EXPECT_EQ(Parse(c.text, &problem), nullptr) << c.text;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        // A refusal gives exactly one warning, built from the same reason the caller receives.
        EXPECT_EQ(warnings.lines,
                  std::vector<std::string>{problem + "; the animation is not played"});
    }

    // Each count within its bound, both together beyond what the game holds.
    const auto keyFrames = [](int count, int triangles)
    {
        // The first line holds the last index, hence one less than the count. No vertex lines
        // follow the triangle count, and the largest case is accepted without them.
        std::string text = std::to_string(count - 1) + "\n10\n";
        for (int i = 0; i < count; ++i)
            text += "0 0\n";
        return text + std::to_string(triangles) + "\n";
    };
    std::string tooMany;
    WarningCapture warnings;
    // The limit is on the product: 9999 times 10000 is 99990000, far above 100000.
    EXPECT_EQ(Parse(keyFrames(9999, 10000), &tooMany), nullptr);
    EXPECT_NE(tooMany.find("9999 key frames of 10000 triangles are more than 100000"),
              std::string::npos)
        << tooMany;
    // 100 times 1000 is exactly 100000, so the limit itself is still allowed.
    const auto largest = Parse(keyFrames(100, 1000));
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->GetKeyFrameCount(), 100);
    EXPECT_EQ(largest->GetTriangleCount(), 1000);
    std::string problem;
    EXPECT_EQ(AnimationFile::Load("no/such/file.anm", &problem), nullptr);
    EXPECT_NE(problem.find("cannot be read"), std::string::npos) << problem;
}

TEST(AnimationFile, AFileIsReadOnceWhileItsAnimationsPlayAndAgainOnceChanged)
{
    VornTest::DataFolder data("animation_file_shared");
    const std::string path = "data/animations/wave.anm";
    data.Write(path, "1\n100\n0 0\n0.5 0\n");
    const auto first = AnimationFile::Load(path);
    const auto second = AnimationFile::Load("Data/Animations/WAVE.anm");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetData(), second->GetData());
    // Each plays on its own.
    first->Advance();
    EXPECT_FLOAT_EQ(first->GetTime(), 1);
    EXPECT_FLOAT_EQ(second->GetTime(), 0);

    data.Write(path, "0\n10\n0.25 0\n");
    const auto changed = AnimationFile::Load(path);
    ASSERT_TRUE(changed);
    // The first animation still holds the old data, so its address cannot be reused and a
    // different pointer means the file was read again.
    EXPECT_NE(changed->GetData(), first->GetData());
    EXPECT_EQ(changed->GetKeyFrameCount(), 1);
    EXPECT_FLOAT_EQ(changed->GetPositionOffset().x, 0.25f);
}

} // namespace
} // namespace Vorn
