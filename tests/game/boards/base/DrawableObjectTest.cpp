/*
 * Checks how CDrawableObject is read, drawn, hit, faded, animated, opened and collected, without a
 * real board or window. Pictures come from a FakeObjectHost that is current during each test and
 * also records board events and sounds. Drawing goes into a RecordingImage, whose list of calls
 * shows what was drawn. A test registers its pictures first, builds an object from a path or from
 * attributes, steps it with Update and compares state, calls or events, so durations are counted
 * in updates.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/ObjectHost.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_Manager.h"
#include "game/effects/ParticleImageHost.h"
#include "game/effects/WaterEffect.h"
#include "game/services/GameGlobals.h"
#include "game/services/XmlNode.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/game/boards/base/FakeObjectHost.h"
#include "tests/game/effects/RecordingParticleLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <set>

namespace Vorn
{
namespace
{

using testing::ElementsAre;

using VornTest::FakeObjectHost;

class DrawableObjectTest : public testing::Test
{
protected:
    FakeObjectHost host;
    RecordingImage screen{1024, 768};
    // Takes the address of screen, so it must be declared after it: members are built in order of
    // declaration.
    Graphics graphics{&screen};

    void SetUp() override { ObjectHost::SetCurrent(&host); }
    // Runs after the objects local to a test body are destroyed, so these still have a current
    // host when they go.
    void TearDown() override { ObjectHost::SetCurrent(nullptr); }

    // Builds the object through ReadDrawableElement, so values are parsed from text. Register the
    // pictures first, since the position depends on the frame's size.
    std::unique_ptr<CDrawableObject>
    Read(std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        XmlNode element("Object");
        for (const auto& [name, value] : attributes)
            element.AddAttribute(name, value);
        auto object = std::make_unique<CDrawableObject>();
        object->ReadDrawableElement(element);
        return object;
    }

    static void Updates(CDrawableObject& object, int count)
    {
        for (int i = 0; i < count; ++i)
            object.Update();
    }
};

TEST_F(DrawableObjectTest, PosPlacesTheFramesTopLeftAndTheNameIsTheLowerCaseFileName)
{
    host.Picture("images/Level/Big_Box.PNG", 40, 20);
    // "pos" gives the top left but GetPosition the centre: for a 40 by 20 frame, 100 + 20 = 120
    // and 50 + 10 = 60.
    const auto plain = Read({{"image", "images/Level/Big_Box.PNG"}, {"pos", "100 50"}});
    EXPECT_EQ(plain->GetPosition().x, 120);
    EXPECT_EQ(plain->GetPosition().y, 60);
    EXPECT_EQ(plain->GetName(), "big_box");

    // Two cells across make the frame 20 wide instead of 40, so the centre is now at 100 + 10 =
    // 110.
    host.pictures["images/Level/Big_Box.PNG"]->cellsAcross = 2;
    const auto strip = Read({{"image", "images/Level/Big_Box.PNG"}, {"pos", "100 50"}});
    EXPECT_EQ(strip->GetPosition().x, 110);
    EXPECT_EQ(strip->GetPosition().y, 60);

    // Values of another word count are ignored; without "pos" the centre stays at 0, 0.
    const auto odd = Read({{"image", "images/Level/Big_Box.PNG"},
                           {"pos", "100 50 7"},
                           {"scale", "2"},
                           {"render_queue", "-3"}});
    EXPECT_EQ(odd->GetPosition().x, 0);
    EXPECT_EQ(odd->GetScale().x, 1);
    EXPECT_EQ(odd->GetRenderQueue(), -3);
}

TEST_F(DrawableObjectTest, AnObjectDrawsOnlyInItsQueueWhileShownAndNotOwnerDrawn)
{
    host.Picture("images/cup", 10, 10);
    CDrawableObject cup("images/cup");
    EXPECT_EQ(cup.GetRenderQueue(), 1);
    cup.Draw(graphics, 0);
    EXPECT_TRUE(screen.calls.empty());
    cup.Draw(graphics, 1);
    EXPECT_EQ(screen.calls.size(), 1u);

    // Neither of the next two draws adds a call: the first meets a hidden object, the second an
    // owner-drawn one. DrawNow then draws despite the owner-drawn flag.
    cup.Hide();
    cup.Draw(graphics, 1);
    cup.Show();
    cup.SetOwnerDrawn(true);
    cup.Draw(graphics, 1);
    EXPECT_EQ(screen.calls.size(), 1u);
    cup.DrawNow(graphics);
    EXPECT_EQ(screen.calls.size(), 2u);
}

TEST_F(DrawableObjectTest, FadesMoveAlphaPerUpdateAndAFadingObjectIsNotHit)
{
    host.Picture("images/cup", 10, 10);
    CDrawableObject cup("images/cup");
    EXPECT_TRUE(cup.HitTest(5, 5));
    cup.FadeOut(0.25f);
    // A fade blocks hits from its start, before any update has changed alpha.
    EXPECT_FALSE(cup.HitTest(5, 5));
    Updates(cup, 3);
    EXPECT_TRUE(cup.IsVisible());
    cup.Draw(graphics, 1);
    ASSERT_EQ(screen.calls.size(), 1u);
    // Three steps of 0.25 leave alpha at 0.25, and 0.25 * 255 = 63.75 is cut to 63. The fourth
    // step reaches 0 and hides the object.
    EXPECT_EQ(screen.calls[0].color.alpha, 63);
    // Draw has to leave tinting off, or the next image drawn with these graphics would be tinted
    // too.
    EXPECT_FALSE(graphics.TintImages());
    cup.Update();
    EXPECT_FALSE(cup.IsVisible());

    CDrawableObject plate("images/cup");
    plate.FadeInAtRate(0.5f);
    EXPECT_EQ(plate.GetAlpha(), 0);
    // Alpha goes 0.5, 1, 1: the third update shows that it is held at 1.
    Updates(plate, 3);
    EXPECT_EQ(plate.GetAlpha(), 1);
}

TEST_F(DrawableObjectTest, ScrollOffsetsWrapIntoZeroToOneAndDrawInFourPieces)
{
    host.Picture("images/sky", 100, 50);
    CDrawableObject sky("images/sky");
    sky.SetScrollSpeed(0.4f, 0);
    Updates(sky, 2);
    EXPECT_NEAR(sky.GetScroll().x, 0.8f, 1e-6f);
    // A new speed carries on from the current offset: 0.8 + 0.5 = 1.3 wraps to 0.3, and 0 - 0.25
    // wraps to 0.75.
    sky.SetScrollSpeed(0.5f, -0.25f);
    sky.Update();
    EXPECT_NEAR(sky.GetScroll().x, 0.3f, 1e-6f);
    EXPECT_NEAR(sky.GetScroll().y, 0.75f, 1e-6f);
    sky.Draw(graphics, 1);
    EXPECT_EQ(screen.calls.size(), 4u);
    for (const RecordingImage::Call& call : screen.calls)
        EXPECT_EQ(call.name, "triangles");
}

TEST_F(DrawableObjectTest, ACellStripShowsEachCellForItsDelayAndWraps)
{
    MemoryImage& strip = host.Picture("images/flag", 80, 20);
    strip.cellsAcross = 4;
    strip.frameDelay = 0.1f;
    CDrawableObject flag("images/flag");
    std::vector<int> changes;
    float last = flag.GetFrame();
    // An update is worth 0.01 s, so a delay of 0.1 changes the cell near updates 10, 20, 30 and
    // 40. 45 updates leave room for the fourth change, the wrap, but not for a fifth.
    for (int update = 1; update <= 45; ++update)
    {
        flag.Update();
        if (flag.GetFrame() != last)
            changes.push_back(update), last = flag.GetFrame();
    }
    ASSERT_EQ(changes.size(), 4u);
    // One update either way is allowed, as float rounding in the timer can shift a change.
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_NEAR(changes[i], 10 * static_cast<int>(i + 1), 1) << i;
    EXPECT_EQ(flag.GetFrame(), 0); // from cell 3 back to cell 0

    // The current cell is drawn: cell 0 of a 20-pixel frame.
    flag.Draw(graphics, 1);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].source, Rect(0, 0, 20, 20));

    // A delay of 0 holds the current cell. Turning once per update would show, since 30 updates
    // over 4 cells would end on cell 2.
    strip.frameDelay = 0;
    Updates(flag, 30);
    EXPECT_EQ(flag.GetFrame(), 0);

    // A delay too small to change the timer when taken from it: each update still ends, having
    // turned through the cells once at most.
    for (const float delay : {1e-30f, 1e-9f, std::numeric_limits<float>::denorm_min()})
    {
        strip.frameDelay = delay;
        Updates(flag, 3);
        EXPECT_GE(flag.GetFrame(), 0) << delay;
        EXPECT_LT(flag.GetFrame(), 4) << delay;
    }
}

TEST_F(DrawableObjectTest, HitsFollowTheTracePictureAndTheOpenedPicture)
{
    // The picture is opaque; its trace only on the left half; the opened picture nowhere.
    host.Picture("images/box", 20, 10);
    // 16 and 15 lie on either side of the alpha limit: 16 is hit, 15 is not. The trace overrules
    // the opaque picture, so 115, 105 misses.
    host.Picture("images/box_trace", 20, 10, [](int x, int) { return x < 10 ? 16u : 15u; });
    host.Picture("images/box_opened", 20, 10, [](int, int) { return 0u; });
    CDrawableObject box;
    box.SetImage("images/box");
    box.SetTopLeft(100, 100);
    EXPECT_TRUE(box.HitTest(105, 105));
    EXPECT_FALSE(box.HitTest(115, 105));
    EXPECT_FALSE(box.HitTest(99, 105));
    box.SetScale(2, 2); // twice as large about its centre at 110, 105
    // The box now spans x 90 to 130, and 91 maps back to picture x (91 - 110) / 2 + 10 = 0.5, in
    // the trace's left half.
    EXPECT_TRUE(box.HitTest(91, 105));
    box.SetScale(1, 1);
    // The opened picture has no trace, so its own clear pixels decide and the closed picture's
    // trace no longer counts.
    box.ToggleOpen(false);
    EXPECT_FALSE(box.HitTest(105, 105));
}

TEST_F(DrawableObjectTest, ObjectsOfOnePictureShareItsHitMasksWhichFollowItsPixels)
{
    host.Picture("images/box", 20, 10);
    host.Picture("images/box_opened", 20, 10, [](int x, int) { return x < 10 ? 255u : 0u; });
    host.Picture("images/box_opened_trace", 20, 10, [](int x, int) { return x < 5 ? 255u : 0u; });
    std::vector<std::unique_ptr<CDrawableObject>> boxes;
    for (const char* scale : {"1 1", "2 2", "0.5 3"})
        boxes.push_back(Read({{"image", "images/box"}, {"pos", "100 100"}, {"scale", scale}}));
    boxes[1]->SetAngle(90);
    boxes.push_back(Read({{"image", "images/box"}, {"pos", "300 100"}}));
    // Picture coordinates do not depend on how an object is drawn: one mask for them all, and
    // one for their opened picture, made from its trace.
    for (const auto& box : boxes)
        EXPECT_EQ(box->GetHitMask(), boxes[0]->GetHitMask());
    // Scaled to 40 by 20 and turned about 110, 105, the box covers x 100 to 120 and y 85 to 125.
    // The point 125, 105 would be inside without the turn.
    EXPECT_TRUE(boxes[1]->HitTest(110, 115)); // turned upright, twice as large
    EXPECT_FALSE(boxes[1]->HitTest(125, 105));
    EXPECT_TRUE(boxes[3]->HitTest(305, 105));
    boxes[0]->ToggleOpen(false);
    boxes[3]->ToggleOpen(false);
    EXPECT_EQ(boxes[0]->GetHitMask(), boxes[3]->GetHitMask());
    EXPECT_NE(boxes[0]->GetHitMask(), boxes[1]->GetHitMask());
    // 304 is picture x 4, within the trace's 5 columns; 307 is x 7, solid in the opened picture
    // but not in its trace.
    EXPECT_TRUE(boxes[3]->HitTest(304, 105));
    EXPECT_FALSE(boxes[3]->HitTest(307, 105));

    // New pixels of the picture count at once for every object showing it.
    const std::vector<uint32_t> clear(200, 0x00808080);
    // These 20 by 10 pixels are grey with alpha 0. Boxes 1 and 2 are still closed, so they show
    // this picture and must drop the mask made from its old pixels.
    host.pictures["images/box"]->ReplacePixels(clear.data(), 20, 10, false);
    EXPECT_FALSE(boxes[1]->HitTest(110, 115));
    EXPECT_FALSE(boxes[2]->HitTest(110, 105));
    EXPECT_EQ(boxes[1]->GetHitMask(), boxes[2]->GetHitMask());

    // A picture loaded again after the objects of the old one are gone is hit by its own
    // pixels.
    boxes.clear();
    // Solid only on the right: neither the first mask, solid everywhere, nor the cleared one would
    // give both results below.
    host.Picture("images/box", 20, 10, [](int x, int) { return x >= 10 ? 255u : 0u; });
    const auto again = Read({{"image", "images/box"}, {"pos", "100 100"}});
    EXPECT_FALSE(again->HitTest(105, 105));
    EXPECT_TRUE(again->HitTest(115, 105));
}

TEST_F(DrawableObjectTest, OpeningPlaysSoundsFoundOnDiskTellsTheBoardAndShowsTheChild)
{
    host.Picture("images/chest", 20, 20);
    host.Picture("images/chest_opened", 20, 20);
    host.Picture("images/chest_opened_up", 30, 10);
    const auto chest = Read({{"image", "images/chest"}, {"pos", "100 100"}});
    CDrawableObject* child = chest->GetOpenedUpChild();
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->IsVisible());
    EXPECT_EQ(child->GetRenderQueue(), 2);
    EXPECT_EQ(child->GetParent(), chest.get());
    // Update hands the child to the host; the second call shows that this happens only once.
    chest->Update();
    chest->Update();
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].get(), child);

    chest->ToggleOpen(true); // no sound on disk: silent
    EXPECT_TRUE(child->IsVisible());
    host.filesOnDisk = {"sounds/open_objects/chest.ogg"};
    chest->ToggleOpen(true); // no "_close" sound: the opening sound
    EXPECT_FALSE(child->IsVisible());
    host.filesOnDisk.insert("sounds/open_objects/chest_close.ogg");
    chest->ToggleOpen(true);
    chest->ToggleOpen(true);
    chest->ToggleOpen(false);
    // The sound comes before the board's event. The five toggles give: opened, silent; opening
    // sound, closed; opening sound, opened; closing sound, closed; and opened, silent because of
    // the false argument. Files are looked up with ".ogg" but played without it.
    EXPECT_THAT(host.events, ElementsAre("opened chest", "sound sounds/open_objects/chest",
                                         "closed chest", "sound sounds/open_objects/chest",
                                         "opened chest", "sound sounds/open_objects/chest_close",
                                         "closed chest", "opened chest"));
}

TEST_F(DrawableObjectTest, ACollectedObjectFliesShrinkingFadesThereAndIsDone)
{
    host.Picture("images/key", 10, 10);
    CDrawableObject key("images/key");
    key.SetPosition(100, 100);
    key.StartCollect(400, 500);
    EXPECT_EQ(key.GetState(), CDrawableObject::kCollecting);
    key.Draw(graphics, 1);
    EXPECT_TRUE(screen.calls.empty()); // the HUD draws it now
    EXPECT_FALSE(key.HitTest(100, 100));

    // The collect animation ("data/animations/collect.anm") is not in this test's folder,
    // so the flight starts at once: faster and faster, shrinking towards 0.6.
    float lastStep = 0, lastX = 100;
    int updates = 0;
    // The limit of 1000 updates makes a key that never arrives fail the test instead of hanging
    // it.
    while (key.GetPosition().x < 400 && updates < 1000)
    {
        key.Update();
        ++updates;
        const float step = key.GetPosition().x - lastX;
        if (key.GetPosition().x < 400)
        {
            // The arriving step is left out, as it ends at the target and may be shorter than the
            // one before.
            EXPECT_GT(step, lastStep);
        }
        lastStep = step, lastX = key.GetPosition().x;
    }
    EXPECT_EQ(key.GetPosition().y, 500);
    // Starts at 1 to count the update that arrived.
    int fading = 1;
    while (!key.IsDone() && fading < 1000)
        key.Update(), ++fading;
    EXPECT_NEAR(fading, 100, 1);
    EXPECT_FLOAT_EQ(key.GetScale().x, 0.6f);
    EXPECT_THAT(host.events, ElementsAre("arrived key"));
}

TEST_F(DrawableObjectTest, TheBlindEffectDrawsWaterInPlaceOfThePicture)
{
    host.Picture("images/pond", 110, 60);
    const auto pond = Read({{"image", "images/pond"}, {"effect", "blind"}, {"pos", "300 400"}});
    WaterEffect* water = pond->GetWaterEffect();
    ASSERT_NE(water, nullptr);
    // The water is placed by the top left from "pos", not by the object's centre.
    EXPECT_EQ(water->X(), 300);
    EXPECT_EQ(water->Y(), 400);
    // Grid points lie 10 pixels apart with both edges included: 60 / 10 + 1 = 7 rows and 110 / 10
    // + 1 = 12 columns.
    EXPECT_EQ(water->Grid().Rows(), 7);
    EXPECT_EQ(water->Grid().Columns(), 12);
    pond->Update();
    EXPECT_FLOAT_EQ(water->Time(), 0.01f);
    pond->Draw(graphics, 1);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].name, "triangles");
    // 7 by 12 points enclose 6 * 11 cells of two triangles each, 132 in all; for a "triangles"
    // call the recorded width holds that count.
    EXPECT_EQ(screen.calls[0].dest.width, 2 * 6 * 11);
}

TEST_F(DrawableObjectTest, AnEmitterObjectDrawsItsOwnCopyAndFreesItWithItself)
{
    host.Picture("images/ps", 4, 4);
    RecordingParticleLibrary library;
    library.entries = {"Smoke"};
    class NoImages : public ParticleImageHost
    {
        std::unique_ptr<MemoryImage> MakeAtlasImage() override
        {
            return std::make_unique<MemoryImage>();
        }
        std::unique_ptr<Image> LoadFramePicture(const std::string&) override { return nullptr; }
    } images;
    MP_Manager manager(library, images);
    manager.LoadEmitters("particles");
    // Stops the loaded emitter, so that a copy starts out stopped and the Update below can be seen
    // to start it.
    manager.StopAll();
    // Objects reach the emitters through this global, so it is set before any is read.
    gParticleManager = &manager;

    // Without the named emitter: no copy, nothing drawn, updates go on.
    const auto missing = Read({{"image", "particles/fog.emt"}, {"pos", "10 10"}});
    EXPECT_EQ(missing->GetEmitter(), nullptr);
    missing->Update();
    missing->Draw(graphics, 1);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(manager.GetEmitterCount(), 1);

    for (int visit = 0; visit < 3; ++visit)
    {
        // The lower-case file name, "smoke", finds the library's "Smoke" whatever the case in the
        // path.
        const auto smoke = Read({{"image", "data/particles/SMOKE.emt"}, {"pos", "10 20"}});
        ASSERT_NE(smoke->GetEmitter(), nullptr);
        EXPECT_NE(smoke->GetEmitter(), manager.FindEmitter("smoke"));
        smoke->Update(); // a stopped copy starts playing
        EXPECT_EQ(smoke->GetEmitter()->GetState(), MP_Emitter::kPlaying);
        // Drops the calls made by copying and updating, so that only those of Draw are compared.
        library.TakeCalls();
        smoke->Draw(graphics, 1);
        const std::string handle = std::to_string(smoke->GetEmitter()->GetHandle());
        // 12, 22 is "pos" plus half of the 4 by 4 picture. The position mode is 1 only around the
        // move.
        EXPECT_THAT(library.TakeCalls(), ElementsAre("SetEmitterPositionMode " + handle + " 1",
                                                     "SetEmitterPosition " + handle + " 12 22",
                                                     "SetEmitterPositionMode " + handle + " 0"))
            << "visit " << visit;
        EXPECT_TRUE(screen.calls.empty());
    }
    // The copy of each visit was freed with its object.
    EXPECT_EQ(manager.GetEmitterCount(), 2);
    // The manager is local to this test, so the global must not outlive it. The smoke objects are
    // gone by now, and the one still alive has no emitter.
    gParticleManager = nullptr;
}

} // namespace
} // namespace Vorn
