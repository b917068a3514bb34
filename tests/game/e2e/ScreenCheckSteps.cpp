#include "ScreenCheckSteps.h"

#include "GameDriver.h"

#include "framework/core/Strings.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/location/CXoBoard.h"
#include "game/services/ScreenFader.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace VornTest::ScreenCheckSteps
{

namespace
{

// Updates for a zone's highlight to rise fully or fall back (10 a step up to 255).
constexpr int kHighlightUpdates = 30;
// Updates for the inventory bar to slide fully up under the mouse.
constexpr int kBarUpdates = 100;
// Pixels the highlight must change around the mouse (a tooltip's text and backing).
constexpr int kHighlightPixels = 200;

const char* const kNoScreen = "the screen cannot be read (the software screen is off)";

// Lets the screen fade-in and the dimmer under a message end, so that colours are the
// pictures' own; false when they do not within the bound.
bool Settle(GameDriver& driver)
{
    const auto settled = [&]
    {
        const Vorn::CBaseBoard* board = driver.App().GetBoard();
        return Vorn::ScreenFader::Instance().GetAlpha() <= 0 &&
               (!board || board->GetDimmerAlpha() <= 0);
    };
    return driver.UpdateUntil(settled, 1000);
}

const char* const kUnsettled = "the screen stays faded or dimmed";

// A frame as the player sees it.
struct Screen
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;

    bool Read(GameDriver& driver) { return driver.ScreenPixels(pixels, width, height); }
    bool Has(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t At(int x, int y) const
    {
        return Has(x, y) ? pixels[static_cast<size_t>(y) * width + x] : 0;
    }
};

std::string Colour(uint32_t argb)
{
    return Vorn::FormatString("%06X", argb & 0xFFFFFF);
}

std::string PointText(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

bool PointOf(const Vorn::XmlNode& step, const char* name, int& x, int& y)
{
    std::istringstream in(step.AttributeValue(name));
    return static_cast<bool>(in >> x >> y);
}

// A picture of the data folder (the game's working folder), or null.
std::unique_ptr<ImageLib::Image> Picture(const std::string& path)
{
    return ImageLib::GetImage(path, true);
}

// Share of the picture's opaque pixels that the screen shows where the picture's top-left
// corner is at (left, top).
double ShownShare(const Screen& screen, const ImageLib::Image& picture, int left, int top)
{
    int opaque = 0, shown = 0;
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x)
        {
            const uint32_t pixel = picture.GetBits()[static_cast<size_t>(y) * picture.mWidth + x];
            if ((pixel >> 24) != 0xFF)
                continue;
            ++opaque;
            shown += Difference(screen.At(left + x, top + y), pixel) <= 12;
        }
    return opaque ? static_cast<double>(shown) / opaque : 0;
}

// Pixels that differ between two frames within a rectangle.
int ChangedPixels(const Screen& a, const Screen& b, int left, int top, int width, int height)
{
    int changed = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            changed += a.Has(x, y) && a.At(x, y) != b.At(x, y);
    return changed;
}

// The cursor's picture differs from the pointer's in size or in a pixel.
bool LooksLikePointer(Vorn::Image* cursor, Vorn::Image* pointer)
{
    if (cursor == pointer)
        return true;
    auto* a = dynamic_cast<Vorn::MemoryImage*>(cursor);
    auto* b = dynamic_cast<Vorn::MemoryImage*>(pointer);
    if (!a || !b)
        return !a;
    if (a->width != b->width || a->height != b->height)
        return false;
    const uint32_t* pa = a->ArgbPixels();
    const uint32_t* pb = b->ArgbPixels();
    return pa && pb && std::equal(pa, pa + static_cast<size_t>(a->width) * a->height, pb);
}

bool Inside(const GameProbe::Zone& zone, int x, int y)
{
    return x >= zone.x && y >= zone.y && x < zone.x + zone.width && y < zone.y + zone.height;
}

// A point of the board above the HUD that lies in no zone.
bool PointOutsideZones(const std::vector<GameProbe::Zone>& zones, int& x, int& y)
{
    for (y = 20; y < 600; y += 40)
        for (x = 20; x < 1000; x += 40)
            if (std::none_of(zones.begin(), zones.end(),
                             [&](const GameProbe::Zone& zone) { return Inside(zone, x, y); }))
                return true;
    return false;
}

// Rests the mouse at the point until every zone highlight has settled.
void RestMouse(GameDriver& driver, int x, int y)
{
    driver.MoveMouse(x, y);
    for (int i = 0; i < kHighlightUpdates; ++i)
        driver.Update();
}

std::string CheckPictureCursor(GameDriver& driver, const GameProbe::Zone& zone)
{
    const int x = zone.x + zone.width / 2, y = zone.y + zone.height / 2;
    RestMouse(driver, x, y);
    Vorn::CGameApp& app = driver.App();
    const int cursor = app.GetCursor();
    if (cursor == 0)
        return "over " + zone.name + " the cursor stays the pointer";
    if (cursor < 0 || cursor >= static_cast<int>(app.cursorImages.size()) ||
        LooksLikePointer(app.cursorImages[static_cast<size_t>(cursor)], app.cursorImages[0]))
        return "over " + zone.name + " cursor " + std::to_string(cursor) +
               " shows no picture of its own";
    return "";
}

std::string CheckHighlight(GameDriver& driver, const GameProbe::Zone& zone)
{
    // The highlight shows as the zone's tooltip (other changes, such as particles, do not count).
    if (!zone.tooltip)
        return zone.name + " has no tooltip to show";
    const int x = zone.x + zone.width / 2, y = zone.y + zone.height / 2;
    // The same frame before the zone's highlight rises and after.
    driver.MoveMouse(x, y);
    Screen before, after;
    if (!before.Read(driver))
        return kNoScreen;
    for (int i = 0; i < kHighlightUpdates; ++i)
        driver.Update();
    if (!after.Read(driver))
        return kNoScreen;
    // Around the mouse, and beside the zone, where the tooltip goes when it would cover a
    // picture at the mouse.
    const int reach = Vorn::CXoBoard::kTooltipGap + 48;
    const int left = std::min(x - 100, zone.x - 300), top = std::min(y - 80, zone.y - reach);
    const int right = std::max(x + 300, zone.x + zone.width + 300);
    const int bottom = std::max(y + 80, zone.y + zone.height + reach);
    const int changed = ChangedPixels(before, after, left, top, right - left, bottom - top);
    return changed >= kHighlightPixels ? ""
                                       : "over " + zone.name + " only " + std::to_string(changed) +
                                             " pixels change around the mouse";
}

} // namespace

int Difference(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
        sum +=
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

std::string ExpectContrast(Scenario& s, const Vorn::XmlNode& step)
{
    int x = 0, y = 0, againstX = 0, againstY = 0;
    if (!PointOf(step, "at", x, y) || !PointOf(step, "against", againstX, againstY))
        return "the step needs \"at\" and \"against\" points";
    const int dialog = IntOf(step, "dialog", -1);
    if (dialog >= 0)
    {
        const GameProbe::CloseUpView view = s.Driver().Probe().CloseUp(dialog);
        if (!view.open)
            return "dialog " + std::to_string(dialog) + " is not open";
        x += view.x, y += view.y, againstX += view.x, againstY += view.y;
    }
    Screen screen;
    // dimmed="1": looked at over a board dimmed under a message.
    if (IntOf(step, "dimmed", 0) == 0 && !Settle(s.Driver()))
        return kUnsettled;
    if (!screen.Read(s.Driver()))
        return kNoScreen;
    const uint32_t a = screen.At(x, y), b = screen.At(againstX, againstY);
    // contrast="0": the two points look alike (nothing drawn over the one).
    const bool wanted = IntOf(step, "contrast", 1) != 0;
    if ((Difference(a, b) >= kVisibleDifference) == wanted)
        return "";
    return "the screen shows " + Colour(a) + " at " + PointText(x, y) + " and " + Colour(b) +
           " at " + PointText(againstX, againstY);
}

std::string ExpectInventoryPictures(Scenario& s, const Vorn::XmlNode&)
{
    // The bar slides away while the mouse is above it: the mouse rests on its last slot.
    s.Driver().MoveMouse(765, 740);
    for (int i = 0; i < kBarUpdates; ++i)
        s.Driver().Update();
    if (!Settle(s.Driver()))
        return kUnsettled;
    const std::vector<GameProbe::InventorySlot> slots = s.Driver().Probe().InventorySlots();
    if (slots.empty())
        return "no inventory bar with items is shown";
    Screen screen;
    if (!screen.Read(s.Driver()))
        return kNoScreen;
    std::string problems;
    for (const GameProbe::InventorySlot& slot : slots)
    {
        if (!slot.shown)
            continue;
        const auto picture = Picture(slot.picture);
        if (!picture)
            return "no picture " + slot.picture + " for " + slot.name;
        const double share = ShownShare(screen, *picture, slot.x, slot.y);
        if (share < 0.5)
            problems += (problems.empty() ? "" : "; ") + slot.name + "'s slot at " +
                        PointText(slot.x, slot.y) + " shows " +
                        std::to_string(static_cast<int>(share * 100)) + "% of its picture";
    }
    return problems;
}

std::string ExpectObjectsVisible(Scenario& s, const Vorn::XmlNode&)
{
    if (!Settle(s.Driver()))
        return kUnsettled;
    const std::vector<GameProbe::BoardObject> objects = s.Driver().Probe().BoardObjects();
    const auto background =
        std::find_if(objects.begin(), objects.end(),
                     [](const GameProbe::BoardObject& object) { return object.queue == 0; });
    if (background == objects.end())
        return "the board has no background";
    const auto backdrop = Picture(background->picture);
    if (!backdrop)
        return "no background picture " + background->picture;
    Screen screen;
    if (!screen.Read(s.Driver()))
        return kNoScreen;
    std::string problems;
    for (const GameProbe::BoardObject& object : objects)
    {
        // Emitters draw particles on a placeholder picture; they are not clicked.
        if (object.queue == 0 || !object.visible || object.width <= 0 ||
            object.picture.find(".emt") != std::string::npos)
            continue;
        const int x = object.HitX(), y = object.HitY();
        if (x < 0 || y < 0 || x >= backdrop->mWidth || y >= backdrop->mHeight)
            continue;
        const uint32_t behind = backdrop->GetBits()[static_cast<size_t>(y) * backdrop->mWidth + x];
        if (Difference(screen.At(x, y), behind) < kVisibleDifference)
            problems += (problems.empty() ? "" : "; ") + object.name + " at " + PointText(x, y) +
                        " shows " + Colour(screen.At(x, y)) + " on " + Colour(behind);
    }
    return problems;
}

std::string ExpectExitCursors(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const bool pictures = IntOf(step, "custom", 1) != 0;
    driver.App().EnableCustomCursors(pictures);
    if (!Settle(driver))
        return kUnsettled;
    const std::vector<GameProbe::Zone> zones = driver.Probe().Zones();
    int awayX = 0, awayY = 0;
    if (!PointOutsideZones(zones, awayX, awayY))
        return "every point of the board lies in a zone";
    int exits = 0;
    for (const GameProbe::Zone& zone : zones)
    {
        if (zone.target.empty() || !zone.enabled)
            continue;
        ++exits;
        RestMouse(driver, awayX, awayY);
        const std::string problem =
            pictures ? CheckPictureCursor(driver, zone) : CheckHighlight(driver, zone);
        if (!problem.empty())
            return problem;
    }
    RestMouse(driver, awayX, awayY);
    return exits > 0 ? "" : "the board has no exit";
}

void AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({
        {"expect_contrast", ExpectContrast},
        {"expect_inventory_pictures", ExpectInventoryPictures},
        {"expect_objects_visible", ExpectObjectsVisible},
        {"expect_exit_cursors", ExpectExitCursors},
    });
}

} // namespace VornTest::ScreenCheckSteps
