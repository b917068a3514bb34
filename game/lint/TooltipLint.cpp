/*
 * Works out where a location board would draw its texts, cursors and pictures, and reports clashes
 * through lint.Fail. The strike line check needs pictures alone, and the backing check adds the
 * font's metrics. The cursor check also parses the level files for zones, and the label check lays
 * out each reachable level in each story state. Placement comes from CXoBoard and HudBar, so a
 * change there moves the checked positions too. Several checks stop at the first finding or
 * remember what they reported, which keeps one bad picture from filling the report.
 */
#include "game/lint/TooltipLint.h"

#include "framework/core/Rect.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/base/LevelFile.h"
#include "game/boards/location/CXoBoard.h"
#include "game/lint/DataLint.h"
#include "game/lint/LevelState.h"
#include "game/lint/LintPicture.h"
#include "game/lint/LintTextInk.h"
#include "game/services/AnimatedCursors.h"
#include "game/services/HudBar.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/XmlNode.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorn
{

namespace
{

constexpr int kTooltipScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Per column of a picture: every row from top to bottom (clipped to nothing) is seen.
std::vector<bool> SeenColumns(const LintPicture& picture, int top, int bottom)
{
    // Columns start as seen and the first unseen row clears them, which also ends that column's
    // scan. An empty row range leaves them all true.
    std::vector<bool> seen(static_cast<size_t>(picture.width), true);
    for (int x = 0; x < picture.width; ++x)
        for (int y = top; y < bottom && seen[static_cast<size_t>(x)]; ++y)
            seen[static_cast<size_t>(x)] = picture.Seen(x, y);
    return seen;
}

// Where the backing leaves the line of a text `width` wide uncovered: the first column of the
// text (counted from its start) past the bar's end or on a gap of it; column -1 for none.
struct Uncovered
{
    int column = -1;
    bool pastTheEnd = false;
};

// Works in backing coordinates: the left piece, count middles, then the right piece. With pieces
// 10, 5 and 8 wide and a count of 3 the end is 33: position 12 falls on column 2 of a middle, 27
// on column 2 of the right piece, and 33 is past the end.
Uncovered UncoveredColumn(const std::array<LintPicture, 3>& pieces,
                          const std::array<std::vector<bool>, 3>& seen, int width)
{
    const int left = pieces[0].width, middle = pieces[1].width, right = pieces[2].width;
    // TooltipBacking::At asks for the count with the same arguments, so both must change together
    // to describe the same bar.
    const int count = HudBar::MiddleCount(static_cast<float>(width + CXoBoard::kTextBackExtra),
                                          left, middle, right);
    const int end = left + count * middle + right;
    for (int column = 0; column < width; ++column)
    {
        const int at = column + CXoBoard::kTextBackLeft;
        if (at >= end)
            return {column, true};
        // The middle piece repeats, so the remainder picks its column. The end test above keeps
        // the right piece's index within its width.
        const bool covered = at < left ? seen[0][static_cast<size_t>(at)]
                             : at < left + count * middle
                                 ? seen[1][static_cast<size_t>((at - left) % middle)]
                                 : seen[2][static_cast<size_t>(at - left - count * middle)];
        if (!covered)
            return {column, false};
    }
    return {};
}

// One zone's tooltip: level and zone name the place in a failure message, while cursor selects the
// pictures and the offset to test.
struct ZoneTooltip
{
    std::string level, zone;
    std::wstring text;
    int cursor = 0;
};

// The zones with a tooltip on the location boards.
std::vector<ZoneTooltip> ZoneTooltips(DataLint& lint)
{
    std::vector<ZoneTooltip> tooltips;
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        if (level.type != "xo")
            continue;
        const auto root = ParseXmlFile(level.path);
        // A level or zones file that gives no tree leaves the list below empty, so that level adds
        // no tooltips.
        const auto zones = root ? ParseXmlFile(root->AttributeValue("transfert_zones")) : nullptr;
        for (const XmlNode* zone : zones ? zones->children : std::vector<XmlNode*>{})
        {
            const std::string id = zone->AttributeValue("text");
            // An empty id must skip the lookup, since atoi would turn it into text number 0.
            const std::wstring text = id.empty() ? L"" : lint.Texts().Lookup(std::atoi(id.c_str()));
            const std::string word = zone->AttributeValue("cursor");
            const auto& cursors = LevelFile::ZoneCursors();
            const auto cursor =
                std::find_if(cursors.begin(), cursors.end(),
                             [&](const LevelFile::ZoneCursor& c) { return word == c.word; });
            // A zone whose cursor word is not in LevelFile's table is left out: without a cursor
            // number there is no offset and no picture to test.
            if (!text.empty() && cursor != cursors.end())
                tooltips.push_back(
                    {level.path, zone->AttributeValue("name"), text, cursor->cursor});
        }
    }
    return tooltips;
}

// Some seen pixel of the picture, drawn as the display draws a cursor at the mouse (0, 0),
// lies on the text's ink, whose line's top left is at (x, y).
bool CursorCovers(const LintPicture& picture, const LintTextInk& text, int x, int y)
{
    constexpr int area = DDInterface::kCursorArea;
    // The picture is centred in a square that is itself centred on the mouse. For an area of 64
    // and a picture 21 wide, left is -32 + 21 = -11, so the picture spans columns -11 to 9.
    const int left = -area / 2 + (area - picture.width) / 2;
    const int top = -area / 2 + (area - picture.height) / 2;
    // Each inked pixel is shifted into picture coordinates; letters away from the cursor give
    // coordinates outside the picture.
    for (int row = 0; row < text.height; ++row)
        for (int column = 0; column < text.width; ++column)
            if (text.At(column, row) && picture.Seen(x + column - left, y + row - top))
                return true;
    return false;
}

// How far from the mouse a seen pixel of the picture lies, drawn as the display draws a
// cursor (centred on the mouse), across or down.
int Reach(const LintPicture& picture)
{
    int reach = 0;
    // Doubling keeps the centre exact in integers for odd and even sizes. In a picture 20 wide,
    // columns 0 and 19 both give 19 / 2 + 1 = 10, and columns 9 and 10 give 1. A picture with no
    // seen pixel keeps a reach of 0.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.Seen(x, y))
                reach = std::max({reach, std::abs(2 * x + 1 - picture.width) / 2 + 1,
                                  std::abs(2 * y + 1 - picture.height) / 2 + 1});
    return reach;
}

// Boxes that only touch do not overlap: one over columns 0 to 9 and one starting at column 10
// share a width of 0.
bool Overlaps(const Rect& a, const Rect& b)
{
    const Rect both = a.Intersection(b);
    return both.width > 0 && both.height > 0;
}

// The box a zone's tooltip backing covers, drawn for the mouse at (x, y) as the board draws it.
class TooltipBacking
{
public:
    TooltipBacking()
    {
        const char* const names[] = {"left", "middle", "right"};
        for (size_t i = 0; i < pieces.size(); ++i)
            pieces[i] = LintPicture::Load(kHudTextBackPictures + std::string(names[i]));
    }

    // things: the boxes of the pictures shown that the tooltip keeps clear of.
    Rect At(const ZoneRecord& zone, int textWidth, int x, int y,
            const std::vector<Rect>& things) const
    {
        // The offset comes first, then the push inside the screen, then the choice of a place
        // clear of things. The column handed on is already absolute, while dy is still relative to
        // the mouse.
        const auto [dx, dy] = CXoBoard::ZoneTooltipOffset(zone.cursor, textWidth);
        const int count =
            HudBar::MiddleCount(static_cast<float>(textWidth + CXoBoard::kTextBackExtra),
                                pieces[0].width, pieces[1].width, pieces[2].width);
        // The box takes the tallest piece, so a middle or right piece taller than the left one
        // still counts in the overlap test.
        const int height = std::max({pieces[0].height, pieces[1].height, pieces[2].height});
        const int left = CXoBoard::TooltipInsideScreen(x + dx, textWidth);
        // The board takes the left piece's height for the backing's.
        const auto [start, row] = CXoBoard::ZoneTooltipPlace(
            {zone.rect, x, y, left, dy, textWidth, pieces[0].height, 0, {}}, things);
        // The place found is that of the text; the backing starts kTextBackLeft before it and
        // kTooltipBackAbove above it.
        return Rect(start - CXoBoard::kTextBackLeft, row - CXoBoard::kTooltipBackAbove,
                    pieces[0].width + count * pieces[1].width + pieces[2].width, height);
    }

private:
    std::array<LintPicture, 3> pieces;
};

// Calls visit with the places of the mouse on a labelled thing shown (not the backdrop),
// every few pixels across and down it, and the zone that answers it there.
void ForEachMouseOnThings(const LevelState& shown,
                          const std::function<void(const ZoneRecord& zone, int x, int y)>& visit)
{
    // A box 20 wide at column 100 is sampled at 100, 106, 112 and 118. The same zone can answer at
    // many of these places, so visit has to cope with repeats.
    constexpr int kStep = 6;
    for (const LevelState::Thing& thing : shown.Things())
    {
        if (thing.labels.empty() || thing.backdrop)
            continue;
        const Rect& box = thing.box;
        for (int x = box.x; x < box.x + box.width; x += kStep)
            for (int y = box.y; y < box.y + box.height; y += kStep)
                if (const ZoneRecord* zone = shown.ZoneAt(x, y); zone && !zone->text.empty())
                    visit(*zone, x, y);
    }
}

} // namespace

void TooltipLint::BackingsHoldTheirText(DataLint& lint)
{
    std::array<LintPicture, 3> pieces;
    const char* const names[] = {"left", "middle", "right"};
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        pieces[i] = LintPicture::Load(kHudTextBackPictures + std::string(names[i]));
        // A row cannot be laid out without all three pieces, so the first missing one ends the
        // check.
        if (pieces[i].Empty())
        {
            lint.Fail(kHudTextBackPictures + std::string(names[i]) + " is missing");
            return;
        }
    }
    ImageFont& font = lint.Font("fonts/simpleFont.txt");
    // Tooltips and item labels have their own heights above the baseline, so their lines may cross
    // different rows of the pieces. With a height of 20 and an ascent of 14, the line begins at
    // row 6 of the backing.
    for (const int above : {CXoBoard::kTooltipBackAbove, CXoBoard::kItemLabelBackAbove})
    {
        // The line's rows, counted from the backing's top.
        const int top = above - font.Ascent();
        std::array<std::vector<bool>, 3> seen;
        for (size_t i = 0; i < pieces.size(); ++i)
            seen[i] = SeenColumns(pieces[i], top, top + font.Height());
        // The width decides both the number of middles and how far the text runs, so a gap can
        // show at one width and not at a smaller one.
        for (int width = 1; width <= kTooltipScreenWidth; ++width)
            if (const Uncovered uncovered = UncoveredColumn(pieces, seen, width);
                uncovered.column >= 0)
            {
                lint.Fail(std::string("the text backing (") + kHudTextBackPictures + "*) " +
                          (uncovered.pastTheEnd ? "ends before" : "has a gap under") + " pixel " +
                          std::to_string(uncovered.column) + " of a text " + std::to_string(width) +
                          " pixels wide");
                // Only the narrowest failing width is reported for each height.
                break;
            }
    }
}

void TooltipLint::StrikeLineIsWhole(DataLint& lint)
{
    for (const char* name : {"left", "middle", "right"})
    {
        const std::string path = kHudLinePictures + std::string(name);
        const LintPicture piece = LintPicture::Load(path);
        if (piece.Empty())
        {
            lint.Fail(path + " is missing");
            // The pieces are judged separately here, so a missing one does not stop the check of
            // the others.
            continue;
        }
        // One seen pixel at any height is enough for a column, and the first blank column ends the
        // check of that piece.
        for (int x = 0; x < piece.width; ++x)
        {
            bool shown = false;
            for (int y = 0; y < piece.height && !shown; ++y)
                shown = piece.Seen(x, y);
            if (!shown)
            {
                lint.Fail("the find list's strike line " + path + " shows nothing in column " +
                          std::to_string(x));
                break;
            }
        }
    }
}

void TooltipLint::CursorsKeepClearOfTooltips(DataLint& lint)
{
    ImageFont& font = lint.Font("fonts/simpleFont.txt");
    std::map<std::string, LintPicture> pictures;
    for (const ZoneTooltip& tooltip : ZoneTooltips(lint))
    {
        const LintTextInk ink = LintTextInk::Of(font, tooltip.text);
        const auto [dx, dy] = CXoBoard::ZoneTooltipOffset(tooltip.cursor, ink.width);
        for (const std::string& path : AnimatedCursors::PicturePaths(tooltip.cursor))
        {
            // Zones share cursors, so pictures are kept by path. This also limits the reach
            // message to one per picture, as Reach runs only on the first load.
            auto known = pictures.find(path);
            if (known == pictures.end())
            {
                known = pictures.emplace(path, LintPicture::Load(path)).first;
                if (const int reach = Reach(known->second); reach > CXoBoard::kTooltipGap)
                    lint.Fail("the cursor picture " + path + " reaches " + std::to_string(reach) +
                              " pixels from the mouse, over a tooltip placed " +
                              std::to_string(CXoBoard::kTooltipGap) + " from its zone");
            }
            // The mouse is taken as (0, 0), so the offset alone places the text. dy gives the
            // baseline, and taking off the ascent gives the top row that CursorCovers expects.
            if (!CursorCovers(known->second, ink, dx, dy - font.Ascent()))
                continue;
            lint.Fail(tooltip.level + ": the cursor picture " + path + " lies over the tooltip \"" +
                      Platform::WideToUtf8(tooltip.text) + "\" of zone " + tooltip.zone);
            // One covering picture settles this tooltip.
            break;
        }
    }
}

void TooltipLint::TooltipsKeepClearOfLabels(DataLint& lint)
{
    ImageFont& font = lint.Font("fonts/simpleFont.txt");
    const TooltipBacking backing;
    // Kept across all states and levels: the key joins level path, zone name and label text, so a
    // clash is told once, with the first state and mouse place that showed it.
    std::set<std::string> reported;
    for (const LintManifest::State* state : LevelState::States(lint.GetManifest()))
    {
        const std::set<std::string> reachable = LevelState::Reachable(lint, state);
        for (const LintManifest::Level& level : lint.GetManifest().levels)
        {
            if (level.type != "xo" || !reachable.count(LevelState::Folded(level.path)))
                continue;
            const LevelState shown(lint, level, state);
            std::vector<Rect> things;
            // A box that fills the screen both ways is left out, as no tooltip could keep clear of
            // it. A strip 1024 wide and 100 high stays in.
            for (const LevelState::Thing& thing : shown.Things())
                if (thing.box.width < kTooltipScreenWidth || thing.box.height < kScreenHeight)
                    things.push_back(thing.box);
            const auto check = [&](const ZoneRecord& zone, int x, int y)
            {
                const Rect tooltip = backing.At(zone, font.MeasureText(zone.text), x, y, things);
                // Labels of full-screen things are tested too, though their boxes were left out
                // above. labels and labelBoxes are matched by index, and the overlap test must
                // precede the insert so that only real clashes enter the set.
                for (const LevelState::Thing& thing : shown.Things())
                    for (size_t i = 0; i < thing.labels.size(); ++i)
                        if (Overlaps(tooltip, thing.labelBoxes[i]) &&
                            reported.insert(level.path + zone.name + thing.labels[i]->text).second)
                            lint.Fail(level.path + ": the tooltip \"" +
                                      Platform::WideToUtf8(zone.text) + "\" of zone " + zone.name +
                                      " lies over the label \"" + thing.labels[i]->text + "\" of " +
                                      thing.picture + ", " + LevelState::Describe(state) +
                                      ", the mouse at " + std::to_string(x) + " " +
                                      std::to_string(y));
            };
            ForEachMouseOnThings(shown, check);
        }
    }
}

} // namespace Vorn
