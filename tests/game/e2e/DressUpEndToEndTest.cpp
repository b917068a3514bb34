// The dress-up boards draw each piece worn at its own layer, whatever the order the player puts
// the pieces on in: where two pieces meet, the one worn over the other shows.
#include "EndToEndFixture.h"
#include "GameProbe.h"
#include "Scenario.h"

#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"
#include "game/app/CGameApp.h"
#include "game/services/ParseXmlFile.h"
#include "game/story/ProfileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using VornTest::GameProbe;

// Two pieces of one board that overlap when worn. The piece names are the board's object names;
// the names of the tray icon and the outline are built from them.
struct LayerCase
{
    const char* name;
    const char* level;
    const char* under; // the piece worn under the other
    const char* over;
};

// GoogleTest finds this overload by its name and prints the case with it in failure messages,
// instead of the raw bytes of the struct.
void PrintTo(const LayerCase& pieces, std::ostream* out)
{
    *out << pieces.name;
}

// A picture's pixels, as the data holds them.
struct Pixels
{
    // Zero sizes stand for a picture that did not load: Opaque is then false everywhere, so such a
    // piece meets nothing.
    int width = 0, height = 0;
    std::vector<uint32_t> argb;

    // Points outside the picture count as not opaque, so callers may ask about any position. The
    // range is checked before the index is formed.
    bool Opaque(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               (argb[static_cast<size_t>(y * width + x)] >> 24) == 0xFF;
    }
    // Has no range check: ask only for points that Opaque has accepted.
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y * width + x)]; }
};

// Whether two colours read as one: the screen may hold fewer bits a channel than the picture.
bool Alike(uint32_t a, uint32_t b)
{
    // Compares the three low bytes and leaves out alpha. A channel may differ by up to 8: 0xFF
    // against 0xF8 differs by 7 and passes, against 0xF6 by 9 and fails.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 8)
            return false;
    return true;
}

class DressUpLayerTest : public VornTest::EndToEndTest,
                         public ::testing::WithParamInterface<LayerCase>
{
protected:
    // Runs one scenario step given as XML, looked up by its "do" attribute. The callers take an
    // empty string for success and any other text for what went wrong.
    std::string Do(const std::string& stepXml)
    {
        const std::unique_ptr<Vorn::XmlNode> step = Vorn::ParseXmlText(stepXml);
        if (!step)
            return "the step does not parse: " + stepXml;
        return VornTest::Scenario::Steps().at(step->AttributeValue("do"))(scenario, *step);
    }

    // The board afresh, its rules read.
    void OpenBoard()
    {
        ASSERT_EQ(Do(std::string("<step do=\"change_level\" level=\"") + GetParam().level + "\"/>"),
                  "");
        ASSERT_EQ(Do(R"(<step do="close_message" updates="60"/>)"), "") << "the rules";
    }

    // The piece's icon carried from the tray onto its outline.
    void PutOn(const std::string& piece)
    {
        // The icon and outline positions are read from the running game for each piece, so the
        // carry follows wherever the tray shows the icon at that moment.
        const std::vector<GameProbe::TrayIcon> icons = driver.Probe().TrayIcons();
        const auto icon =
            std::find_if(icons.begin(), icons.end(),
                         [&](const GameProbe::TrayIcon& in) { return in.name == piece + "_icon"; });
        ASSERT_NE(icon, icons.end()) << piece;
        const GameProbe::BoardObject* outline = driver.Probe().FindObject(piece + "_contour");
        ASSERT_NE(outline, nullptr) << piece;
        ASSERT_EQ(Do("<step do=\"carry\" from=\"" + std::to_string(icon->x) + " " +
                     std::to_string(icon->y) + "\" to=\"" + std::to_string(outline->HitX()) + " " +
                     std::to_string(outline->HitY()) + "\"/>"),
                  "");
        ASSERT_NE(driver.Probe().FindObject(piece), nullptr) << piece << " is not worn";
    }

    // Reads the picture from its file and not from the screen, so the expected pixels do not
    // depend on the order of drawing under test.
    Pixels PictureOf(const GameProbe::BoardObject& piece) const
    {
        Pixels pixels;
        if (const std::unique_ptr<ImageLib::Image> image = ImageLib::GetImage(piece.picture, true))
        {
            pixels.width = image->mWidth;
            pixels.height = image->mHeight;
            pixels.argb.assign(image->GetBits(), image->GetBits() + image->PixelCount());
        }
        return pixels;
    }

    // The screen points where both pieces lie, each opaque, and look other than each other.
    std::vector<std::pair<int, int>> WhereTheyMeet(const GameProbe::BoardObject& under,
                                                   const GameProbe::BoardObject& over)
    {
        // Walks the overlap of the two rectangles and turns each screen point into a pixel of
        // either picture. With under at x 100, 50 wide, and over at x 120, 60 wide, x runs from
        // 120 to 149; at 120 that is column 20 of under and column 0 of over. Points where the two
        // look alike are left out, as they could not tell which piece is on top.
        const Pixels underPixels = PictureOf(under), overPixels = PictureOf(over);
        std::vector<std::pair<int, int>> points;
        for (int y = std::max(under.y, over.y);
             y < std::min(under.y + under.height, over.y + over.height); ++y)
            for (int x = std::max(under.x, over.x);
                 x < std::min(under.x + under.width, over.x + over.width); ++x)
                if (underPixels.Opaque(x - under.x, y - under.y) &&
                    overPixels.Opaque(x - over.x, y - over.y) &&
                    !Alike(underPixels.At(x - under.x, y - under.y),
                           overPixels.At(x - over.x, y - over.y)))
                    points.emplace_back(x, y);
        return points;
    }

    // The points, of those given, where the screen shows the over piece's own pixel.
    size_t OverShowsAt(const std::vector<std::pair<int, int>>& points)
    {
        // Gives the game time to draw the board with both pieces on before the screen is read.
        for (int i = 0; i < 60; ++i)
            driver.Update();
        std::vector<uint32_t> screen;
        int width = 0, height = 0;
        EXPECT_TRUE(driver.ScreenPixels(screen, width, height));
        const GameProbe::BoardObject* over = driver.Probe().FindObject(GetParam().over);
        // Returning 0 fails the caller's comparison, since the caller has made sure that there are
        // points.
        if (!over || screen.empty())
            return 0;
        const Pixels overPixels = PictureOf(*over);
        return static_cast<size_t>(std::count_if(
            points.begin(), points.end(),
            [&](const std::pair<int, int>& at)
            {
                // The points passed Opaque for this piece at its position, so At stays within the
                // picture as long as the piece has not moved since.
                return Alike(screen[static_cast<size_t>(at.second * width + at.first)],
                             overPixels.At(at.first - over->x, at.second - over->y));
            }));
    }

    VornTest::Scenario scenario{driver, VORN_SAMPLE_SCENARIO, VORN_SAMPLE_MANIFEST};
};

TEST_P(DressUpLayerTest, ThePieceWornOverShowsWhateverTheOrder)
{
    const LayerCase& pieces = GetParam();
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading());
    driver.Update();
    ASSERT_TRUE(driver.App().GetProfileManager()->AddProfile(L"Player"));
    // The board is opened again for each order, so the second round starts with neither piece
    // worn.
    for (const bool overFirst : {true, false})
    {
        SCOPED_TRACE(overFirst ? "over first" : "under first");
        OpenBoard();
        // An ASSERT in a helper returns from that helper only; without this check the test would
        // carry on with a board that did not open.
        ASSERT_FALSE(HasFailure());
        for (const char* piece : overFirst ? std::vector{pieces.over, pieces.under}
                                           : std::vector{pieces.under, pieces.over})
        {
            PutOn(piece);
            ASSERT_FALSE(HasFailure());
        }
        // Copies: each look-up renews what the last one pointed into.
        const auto seen = [&](const char* piece)
        {
            const GameProbe::BoardObject* found = driver.Probe().FindObject(piece);
            return found ? *found : GameProbe::BoardObject{};
        };
        const GameProbe::BoardObject under = seen(pieces.under), over = seen(pieces.over);
        // A piece that was not found comes back as an empty object, and its empty name fails here.
        ASSERT_EQ(under.name, pieces.under);
        ASSERT_EQ(over.name, pieces.over);
        const std::vector<std::pair<int, int>> meet = WhereTheyMeet(under, over);
        // Without any meeting point the comparison below would be 0 against 0 and pass without
        // having tested anything.
        ASSERT_FALSE(meet.empty()) << pieces.under << " and " << pieces.over << " do not meet";
        // Each meeting point has to show the over piece; a single one showing the piece beneath
        // fails the round.
        EXPECT_EQ(OverShowsAt(meet), meet.size())
            << pieces.over << " is not drawn over " << pieces.under;
    }
}

// The name of the case becomes part of the test's name, so it has to be unique here and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outfits, DressUpLayerTest,
    ::testing::Values(LayerCase{"TexanJacketOverShirt",
                                "data/levels/level_12_texas_dress_up/level_12_texas_dress_up.xml",
                                "shirt", "jacket"}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

} // namespace
