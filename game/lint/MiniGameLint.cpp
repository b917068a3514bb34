/*
 * Checks that the pictures, labels and texts of the minigames agree with the numbers and names
 * their boards and dialogs work by. Each rule takes a DataLint, reads the manifest, texts, fonts
 * and labels through it, and hands back what it finds wrong through Fail; no rule needs another to
 * have run first. Places, bands and text ids come from the board and dialog classes, so a change
 * there moves the check with it. Level types, the figure's name and a few picture paths are
 * spelled out here instead and must be kept in step by hand. The helpers mostly measure pixels:
 * they bring two pictures into one coordinate system, then compare boxes, ink or colours.
 */
#include "game/lint/MiniGameLint.h"

#include "framework/core/ContrastRatio.h"
#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/minigames/CBalanceCalculatingBoard.h"
#include "game/boards/minigames/CDecodingRecordsBoard.h"
#include "game/boards/minigames/CLaserLockBoard.h"
#include "game/boards/minigames/CLownMowerBoard.h"
#include "game/boards/minigames/CSuitcaseBoard.h"
#include "game/boards/minigames/ItemTray.h"
#include "game/boards/minigames/PuzzlePiece.h"
#include "game/dialogs/CCrowBarGameDialog.h"
#include "game/dialogs/CRepairLownMower.h"
#include "game/lint/DataLint.h"
#include "game/lint/LintBoardObject.h"
#include "game/lint/LintParts.h"
#include "game/lint/LintPicture.h"
#include "game/lint/LintRect.h"
#include "game/lint/LintTextInk.h"
#include "game/lint/ThingNames.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/XmlNode.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vorn
{

namespace
{

// Must be the picture the crow-bar game draws its target band on: the band's rows are read from
// its pixels.
constexpr const char* kScale = "images/levels/level_4_letter_box/vertical_scale";
// The dress-up figure, by the name of its object.
constexpr const char* kFigureName = "character";
// How far from the laser lock's propeller the label saying what it is may lie.
constexpr int kSignReach = 48;
// The render queue of the level's backdrop, below every object.
constexpr int kBackdropQueue = 0;
// Two pictures look alike when their mean colours lie closer than this (RGB).
constexpr double kMiniGameAlike = 48;
// Only the height of this picture counts here: it turns the position of the traveller's top into
// that of its middle.
constexpr const char* kTraveller = "images/levels/level_4_letter_box/traveler";
constexpr const char* kAccountBookFont = "fonts/balanceFont.txt";
// How far a digit's ink may lie from the middle of its box, across.
constexpr int kDigitOffCentre = 2;

using Rows = std::pair<int, int>; // first and last, -1 -1 for none

// A negative first row stands for no rows, as in the {-1, -1} that DrawnBand and HitRows start
// from.
std::string Text(const Rows& rows)
{
    return rows.first < 0
               ? std::string("no rows")
               : "rows " + std::to_string(rows.first) + " to " + std::to_string(rows.second);
}

// The longest run of rows whose middle pixel differs from the scale's own colour (the one
// most rows show there): the band, not the thin outline at the ends.
Rows DrawnBand(const LintPicture& scale)
{
    // One column stands for the whole scale, so the band has to cross the middle of the picture to
    // be found.
    const int middle = scale.width / 2;
    std::map<uint32_t, int> counts;
    for (int y = 0; y < scale.height; ++y)
        ++counts[scale.At(middle, y)];
    // The map runs through the colours in ascending order and only a higher count replaces the
    // leader, so of two equally frequent colours the lower value is taken as the body.
    uint32_t body = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most)
            std::tie(body, most) = std::pair(colour, count);
    Rows best{-1, -1};
    // Only a strictly longer run replaces the best one, so the uppermost of equally long runs
    // wins.
    int bestLength = 0;
    for (int y = 0; y < scale.height; ++y)
    {
        if (scale.At(middle, y) == body)
            continue;
        const int first = y;
        // Moves y to the last row of the run, so the outer loop goes on after it and counts no run
        // twice. With rows 40 to 59 off the body colour, first is 40, y stops at 59 and the length
        // is 20.
        while (y + 1 < scale.height && scale.At(middle, y + 1) != body)
            ++y;
        if (y - first + 1 > bestLength)
        {
            best = {first, y};
            bestLength = y - first + 1;
        }
    }
    return best;
}

// The rows of the scale the traveller's middle lies on while a click counts.
Rows HitRows(const LintPicture& scale, int travellerHeight)
{
    // The game's band is given for the top of the traveller, the drawn band in rows of the scale,
    // so each row is turned into the top position that would put the traveller's middle there.
    // Nothing passes if the traveller is taller than the scale, as the range is then negative, and
    // the result stays {-1, -1}.
    Rows rows{-1, -1};
    const float range = static_cast<float>(scale.height - travellerHeight);
    for (int y = 0; y < scale.height; ++y)
    {
        // Whole-number halving: a traveller 21 high has its middle 10 rows below its top, so row
        // 50 stands for position 40.
        const float position = static_cast<float>(y - travellerHeight / 2);
        // The ends of the travel count but the ends of the band do not: a position equal to
        // kBandTop or kBandBottom is a miss. This must follow the game's own test of a click, or
        // the rule compares with the wrong rows.
        if (position < 0 || position > range || position <= CCrowBarGameDialog::kBandTop ||
            position >= CCrowBarGameDialog::kBandBottom)
            continue;
        if (rows.first < 0)
            rows.first = y;
        // The passing positions form one unbroken stretch, so the first and the last row describe
        // it fully.
        rows.second = y;
    }
    return rows;
}

std::string Point(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Some seen pixel of one object lies on a seen pixel of the other.
bool LiesOn(const LintBoardObject& piece, const LintBoardObject& under)
{
    // Only the part both boxes share can hold a common pixel, so nothing else is walked. The
    // pixels are then asked in the level's coordinates, not in those of either picture.
    const Rect both = piece.Bounds().Intersection(under.Bounds());
    for (int y = both.y; y < both.y + both.height; ++y)
        for (int x = both.x; x < both.x + both.width; ++x)
            if (piece.SeenAt(x, y) && under.SeenAt(x, y))
                return true;
    return false;
}

// A seen pixel of the glow, drawn centred on the lamp when it is lit, lies on a label of the
// lamp: the glow is added to what lies under it, and washes the words out.
bool GlowCoversALabel(const LintPicture& glow, const LintBoardObject& lamp,
                      const LintManifest::Label& label)
{
    // The glow may be larger than the lamp, so its top left corner can lie outside the lamp's box.
    // A lamp 40 wide at x 100 with a glow 100 wide gives left = 100 + 20 - 50 = 70.
    const Rect lit = lamp.Bounds();
    const int left = lit.x + lit.width / 2 - glow.width / 2;
    const int top = lit.y + lit.height / 2 - glow.height / 2;
    // The label's box is kept relative to its picture, so the lamp's place is added to reach the
    // screen and the glow's corner taken off to reach the glow's pixels. A black glow pixel adds
    // nothing to what lies under it and does not count.
    for (int y = lamp.y + label.y; y < lamp.y + label.y + label.height; ++y)
        for (int x = lamp.x + label.x; x < lamp.x + label.x + label.width; ++x)
            if (glow.Seen(x - left, y - top) && (glow.At(x - left, y - top) & 0xFFFFFF) != 0)
                return true;
    return false;
}

void CheckLampLabels(DataLint& lint, const std::string& level, const LintBoardObject& lamp,
                     const std::string& at)
{
    // A lamp without a label is a failure of its own and ends the check, since there are no words
    // the glow could cover.
    const std::vector<const LintManifest::Label*> labels = lint.LabelsOf(lamp.picture);
    if (labels.empty())
    {
        lint.Fail(level + ": the lamp " + lamp.picture + " at " + at +
                  " carries no label saying what it is");
        return;
    }
    const LintPicture glow = LintPicture::Load(CLaserLockBoard::kLampGlowPicture);
    for (const LintManifest::Label* label : labels)
        if (GlowCoversALabel(glow, lamp, *label))
            lint.Fail(level + ": the label \"" + label->text + "\" of the lamp " + lamp.picture +
                      " lies under the glow " + CLaserLockBoard::kLampGlowPicture +
                      " added over it while it is lit, which washes its words out");
}

// The lamps the laser lock finds among its level's objects; a point without one fails.
std::vector<const LintBoardObject*> LaserLamps(DataLint& lint, const std::string& level,
                                               const std::vector<LintBoardObject>& objects)
{
    // Holds pointers into the caller's objects, which must outlive this list and not be changed
    // meanwhile. Points without a lamp are left out, so it has no null entries and may be shorter
    // than LampPoints.
    std::vector<const LintBoardObject*> lamps;
    for (const FloatPoint& point : CLaserLockBoard::LampPoints())
    {
        const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
        // The topmost object at the point is taken, so anything laid over a lamp there would be
        // taken for the lamp.
        const LintBoardObject* lamp = LintBoardObject::TopAt(objects, x, y);
        if (lamp && lamp->queue <= kBackdropQueue)
            lamp = nullptr; // the backdrop: the glow would be centred on the screen
        if (!lamp)
        {
            lint.Fail(level + ": no lamp lies at " + Point(x, y));
            continue;
        }
        CheckLampLabels(lint, level, *lamp, Point(x, y));
        lamps.push_back(lamp);
    }
    return lamps;
}

// A label near the propeller, on none of the lamps, clear of the glow drawn over it.
bool PropellerHasASign(DataLint& lint, const LintBoardObject& propeller,
                       const std::vector<LintBoardObject>& objects,
                       const std::vector<const LintBoardObject*>& lamps)
{
    const LintPicture glow = LintPicture::Load(CLaserLockBoard::kPropellerGlowPicture);
    const Rect spun = propeller.Bounds();
    // The glow is centred on the propeller's box, as it is on a lamp in GlowCoversALabel. Here its
    // whole box is kept clear, transparent corners included, which is stricter than the pixel test
    // used for lamps.
    const Rect glowBox(spun.x + spun.width / 2 - glow.width / 2,
                       spun.y + spun.height / 2 - glow.height / 2, glow.width, glow.height);
    // The propeller's box grown on all four sides. At (100, 100) with a size of 60 x 40 it becomes
    // (52, 52) with 156 x 136, and a label has to fit into that entirely.
    const Rect reach(spun.x - kSignReach, spun.y - kSignReach, spun.width + 2 * kSignReach,
                     spun.height + 2 * kSignReach);
    for (const LintBoardObject& object : objects)
    {
        // Objects are told apart by address, not by name, so the lamps must point into this same
        // list. A lamp's label explains the lamp and cannot serve as the propeller's sign.
        if (&object == &propeller || std::find(lamps.begin(), lamps.end(), &object) != lamps.end())
            continue;
        for (const LintManifest::Label* label : lint.LabelsOf(object.picture))
        {
            const Rect box(object.x + label->x, object.y + label->y, label->width, label->height);
            if (LintRect::Inside(box, reach) && !LintRect::Overlap(box, glowBox))
                return true;
        }
    }
    return false;
}

// The mean colour of a picture's seen pixels, channel by channel.
LintPicture::Rgb MeanColour(const LintPicture& picture)
{
    LintPicture::Rgb sum{};
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            if (!picture.Seen(x, y))
                continue;
            ++count;
            // Channel 0 is shifted by 16 bits, channel 1 by 8 and channel 2 by 0, which gives red,
            // green and blue in that order.
            for (int channel = 0; channel < 3; ++channel)
                sum[channel] += (picture.At(x, y) >> (16 - 8 * channel)) & 0xFF;
        }
    // The count is raised to at least 1 so that a picture with no seen pixel gives black instead
    // of a division by zero.
    for (double& channel : sum)
        channel /= std::max(count, 1);
    return sum;
}

// The colour most of a picture's seen pixels have (0xRRGGBB).
uint32_t MainColour(const LintPicture& picture)
{
    // The top byte is masked off, so pixels that differ only there count as one colour.
    std::map<uint32_t, int> counts;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.Seen(x, y))
                ++counts[picture.At(x, y) & 0xFFFFFF];
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // A picture without a seen pixel has no main colour and gives black, so callers that care must
    // test for an empty picture first.
    return most == counts.end() ? 0 : most->first;
}

// At least a quarter of the picture's seen pixels have that colour (0xRRGGBB), or one alike.
bool Shows(const LintPicture& picture, uint32_t colour)
{
    int seen = 0, alike = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.Seen(x, y))
            {
                ++seen;
                if (LintPicture::ColourDistance(picture.At(x, y) & 0xFFFFFF, colour) <
                    kMiniGameAlike)
                    ++alike;
            }
    // Multiplied out to stay in whole numbers: of 400 seen pixels 100 must be alike. A picture
    // with no seen pixel passes, as 0 >= 0.
    return 4 * alike >= seen;
}

// A filled piece looks like its empty outline: the mean colours lie this close (RGB).
bool LookAlike(const LintPicture& a, const LintPicture& b)
{
    return LintPicture::ColourDistance(MeanColour(a), MeanColour(b)) < kMiniGameAlike;
}

// The piece an outline shows once filled is its size, lies on the figure, is drawn after it
// and looks other than the empty outline.
void CheckPiece(DataLint& lint, const std::string& level,
                const std::vector<LintBoardObject>& objects, size_t figure, size_t outline)
{
    // The piece starts as a copy of its outline and so takes over its place; only the picture and
    // its pixels are exchanged. Its bounds are asked after that, so a picture of another size
    // shows up as a different box.
    const LintBoardObject& contour = objects[outline];
    LintBoardObject piece = contour;
    piece.picture = ItemTray::FilledPicture(GetFileDir(contour.picture, true), contour.name);
    piece.pixels = LintPicture::Load(piece.picture);
    const Rect shown = piece.Bounds();
    const std::string what = "the piece " + piece.picture + " put on " + contour.name;
    // The order matters, because only the first problem is reported and the later tests build on
    // the earlier ones: a missing picture has no size to compare, and the place on the figure
    // means little while the size is wrong. The objects stand in drawing order, so a figure with
    // the higher index covers the piece.
    if (piece.pixels.Empty())
        lint.Fail(level + ": " + what + " is missing");
    else if (shown != contour.Bounds())
        lint.Fail(level + ": " + what + " (" + std::to_string(shown.width) + " x " +
                  std::to_string(shown.height) +
                  ") is not the size of its outline, so it is not "
                  "drawn where the outline shows it");
    else if (!LintRect::Inside(Rect(shown.x + shown.width / 2, shown.y + shown.height / 2, 1, 1),
                               objects[figure].Bounds()) ||
             !LiesOn(piece, objects[figure]))
        lint.Fail(level + ": " + what + " at " + Point(shown.x, shown.y) +
                  " is not drawn on the figure " + objects[figure].picture);
    else if (figure > outline)
        lint.Fail(level + ": the figure " + objects[figure].picture + " is drawn over " + what);
    else if (LookAlike(piece.pixels, contour.pixels))
        lint.Fail(level + ": " + what +
                  " looks like the empty outline: a piece worn reads as "
                  "one still to find");
}

// Where a figure of the account book leaves ink on the screen, empty for none; whether any of it
// lies on a seen pixel of the frame drawn at the figure's box.
struct FigureInk
{
    // In screen coordinates, and tight round the ink itself, not round the advance widths of the
    // text.
    Rect box;
    bool onFrame = false;
};

FigureInk InkOfFigure(ImageFont& font, const BalanceEntry& figure, const LintPicture& frame)
{
    const LintTextInk ink = LintTextInk::Of(font, figure.text);
    // Text is placed by its baseline, so the font's ascent is taken off to reach the top row of
    // the ink picture.
    const int left = figure.TextLeft(font);
    const int top = static_cast<int>(figure.textY) - font.Ascent();
    // The limits start crossed over, so the first ink pixel sets all four; x2 still at -1
    // afterwards means there was no ink.
    int x1 = ink.width, y1 = ink.height, x2 = -1, y2 = -1;
    FigureInk result;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (ink.At(x, y))
            {
                x1 = std::min(x1, x), y1 = std::min(y1, y);
                x2 = std::max(x2, x), y2 = std::max(y2, y);
                // Screen position less the corner of the figure's box gives the frame's own pixel.
                // This holds only for a frame as large as the box, which FigureProblem makes sure
                // of first.
                result.onFrame =
                    result.onFrame || frame.Seen(left + x - figure.rect.x, top + y - figure.rect.y);
            }
    // Both limits are inclusive, hence the + 1: ink in columns 3 to 9 with left at 100 gives x 103
    // and width 7.
    if (x2 >= 0)
        result.box = Rect(left + x1, top + y1, x2 - x1 + 1, y2 - y1 + 1);
    return result;
}

// The account book's digits and a full results line.
std::vector<BalanceEntry> AccountBookFigures()
{
    std::vector<BalanceEntry> figures;
    for (const auto& row : CBalanceCalculatingBoard::BookRows())
        figures.insert(figures.end(), row.begin(), row.end());
    // Entry n gets the digit n, so the ten digits and ten places of the results line are covered
    // in one pass.
    for (size_t n = 0; n < 10; ++n)
        figures.push_back(CBalanceCalculatingBoard::ResultFigure(n, static_cast<int>(n)));
    return figures;
}

std::string FigureName(const BalanceEntry& figure)
{
    return "the account book's \"" + Platform::WideToUtf8(figure.text) + "\" at " +
           std::to_string(figure.rect.x) + " " + std::to_string(figure.rect.y);
}

// The problem of one figure's box and ink, empty for none.
std::string FigureProblem(const BalanceEntry& figure, const LintPicture& frame, ImageFont& font)
{
    // Must come before the ink is measured, since InkOfFigure reads the frame by offsets within
    // the figure's box.
    if (frame.width != figure.rect.width || frame.height != figure.rect.height)
        return std::string(CBalanceCalculatingBoard::kStrikePicture) + " is " +
               std::to_string(frame.width) + "x" + std::to_string(frame.height) +
               ", but a figure's box is " + std::to_string(figure.rect.width) + "x" +
               std::to_string(figure.rect.height);
    const FigureInk ink = InkOfFigure(font, figure, frame);
    // Twice the distance between the two middles, so that half pixels are not lost. Ink at x 105,
    // 7 wide, in a box at x 100, 20 wide, gives 210 + 7 - 200 - 20 = -3, or 1.5 pixels to the
    // left, within the limit of 4. Up and down, the ink only has to stay inside the box.
    const int offCentre = 2 * ink.box.x + ink.box.width - 2 * figure.rect.x - figure.rect.width;
    if (!LintRect::Inside(ink.box, figure.rect) || ink.onFrame ||
        std::abs(offCentre) > 2 * kDigitOffCentre)
        return FigureName(figure) + " is not in the middle of its box and frame";
    return {};
}

} // namespace

void MiniGameLint::AccountBookFramesSitOnTheirDigits(DataLint& lint)
{
    const auto& levels = lint.GetManifest().levels;
    // Without a level of this type the book is never shown and there is nothing to check. A
    // missing strike picture also ends the rule without a failure from here.
    if (std::none_of(levels.begin(), levels.end(),
                     [](const LintManifest::Level& level)
                     { return level.type == "balance_calculating"; }) ||
        !lint.PictureExists(CBalanceCalculatingBoard::kStrikePicture))
        return;
    ImageFont& font = lint.Font(kAccountBookFont);
    const LintPicture frame = LintPicture::Load(CBalanceCalculatingBoard::kStrikePicture);
    if (!font.IsLoaded() || frame.Empty())
        return;
    const std::vector<BalanceEntry> figures = AccountBookFigures();
    for (size_t i = 0; i < figures.size(); ++i)
    {
        // One problem ends the rule: the figures share a font and a frame, so one wrong size would
        // otherwise be reported for each of them.
        if (const std::string problem = FigureProblem(figures[i], frame, font); !problem.empty())
            return lint.Fail(problem);
        // Grown by one pixel all round, so boxes that merely adjoin overlap too. A box at x 10, 20
        // wide, ends at 29 and grows to 30, so a neighbour starting at 30 touches it and one
        // starting at 31 does not.
        const Rect grown(figures[i].rect.x - 1, figures[i].rect.y - 1, figures[i].rect.width + 2,
                         figures[i].rect.height + 2);
        // Starting after i tests each pair once; that is enough, as it makes no difference which
        // box of a pair is grown.
        for (size_t j = i + 1; j < figures.size(); ++j)
            if (LintRect::Overlap(grown, figures[j].rect))
                return lint.Fail("the boxes of " + FigureName(figures[i]) + " and " +
                                 FigureName(figures[j]) + " touch");
    }
}

// Finds the band twice, from the game's limits and from the picture's pixels, and asks for exactly
// the same rows. A band redrawn by a single row, a traveller of another height or changed limits
// in the dialog all make it fail.
void MiniGameLint::CrowBarBandIsTheHitWindow(DataLint& lint)
{
    if (!lint.PictureExists(kScale) || !lint.PictureExists(kTraveller))
        return; // named by the code: the code-names rule reports them
    const LintPicture scale = LintPicture::Load(kScale);
    const LintPicture traveller = LintPicture::Load(kTraveller);
    if (scale.Empty() || traveller.Empty())
        return;
    const Rows hit = HitRows(scale, traveller.height);
    const Rows drawn = DrawnBand(scale);
    // Tested first, because with no row to hit the comparison would blame the drawing for limits
    // that cannot be reached.
    if (hit.first < 0)
        lint.Fail(std::string(kScale) + ": the traveller never reaches the crow-bar game's target");
    else if (drawn != hit)
        lint.Fail(std::string(kScale) + ": the target band is drawn on " + Text(drawn) +
                  ", but a click hits while the traveller's middle is on " + Text(hit));
}

void MiniGameLint::CrowBarGameSaysWhatItTakesAndGives(DataLint& lint)
{
    using Dialog = CCrowBarGameDialog;
    // Both texts are looked up once and serve both halves of the rule: what the game uses up may
    // be told in either, what it gives must be told in the success text.
    const std::wstring rules = lint.Texts().Lookup(Dialog::kRulesText);
    const std::wstring success = lint.Texts().Lookup(Dialog::kSuccessText);
    const std::vector<std::wstring> names = ThingNames::ItemNames(lint.GetManifest());
    for (const LintManifest::Item& item : lint.GetManifest().items)
    {
        const std::wstring called = Platform::Utf8ToWide(item.called);
        // It is enough that one of the two texts names the item as the player knows it, by its
        // called name and not its internal one.
        if (item.name == Dialog::kCrowBarItem && !ThingNames::NamesItem(rules, called, names) &&
            !ThingNames::NamesItem(success, called, names))
            lint.Fail("the crow-bar game uses up the " + item.called + ", but neither its rules (" +
                      std::to_string(Dialog::kRulesText) + ") nor its success text (" +
                      std::to_string(Dialog::kSuccessText) + ") says so");
    }
    const std::vector<std::string>& kept = CBaseBoard::ItemsKeptOutOfTheBar();
    LintParts::ForEachCloseUp(
        lint,
        [&](const std::string& file, const XmlNode& root)
        {
            const XmlNode* found = root.FindChild("FoundItem");
            // Only the letter box's close-up counts, and only if it gives an item that is kept out
            // of the bar. The null test has to stand before the attribute is read, as a close-up
            // may have no FoundItem.
            if (file != Dialog::kLetterBox || !found ||
                std::find(kept.begin(), kept.end(), found->AttributeValue("name")) == kept.end())
                return;
            // A reworded success text has to go on naming the pocket, since this word is what is
            // looked for.
            if (!ThingNames::Names(success, L"pocket"))
                lint.Fail("the " + found->AttributeValue("name") +
                          " from the crow-bar game stays out of the item bar, but its success "
                          "text (" +
                          std::to_string(Dialog::kSuccessText) +
                          ") does not say it goes into "
                          "the pocket");
        });
}

void MiniGameLint::MowerShowsWhereEachPartGoes(DataLint& lint)
{
    using Dialog = CRepairLownMower;
    // A level file that cannot be parsed leaves the path empty, and with it the picture, so one
    // test below ends the rule for all these cases.
    const auto level = ParseXmlFile(Dialog::kMowerLevel);
    const std::string backPath = level ? level->AttributeValue("back") : "";
    const LintPicture back = backPath.empty() ? LintPicture() : LintPicture::Load(backPath);
    if (back.Empty())
        return;
    // Under the part the mower's picture has one colour of its own (most of the part's pixels),
    // which round it (within kRound of the part's box) it mostly has not.
    constexpr int kRound = 4;
    // Colours closer than this count as the same; kMost is the least share of them under the part
    // and kFew the greatest share round it.
    constexpr double kAlike = 30;
    constexpr double kMost = 0.8, kFew = 0.2;
    for (const Dialog::PartPlace& place : Dialog::PartPlaces())
    {
        const LintPicture part = LintPicture::Load(place.image);
        if (part.Empty())
            continue;
        // The part's place less the corner at which the dialog shows the mower gives its place
        // within the background picture.
        const int left = place.x - Dialog::kPictureX, top = place.y - Dialog::kPictureY;
        std::map<uint32_t, int> under;
        std::vector<uint32_t> round;
        // Covers the part's box and a margin of kRound on each side: for a part of 30 x 20, u runs
        // from -4 to 33 and v from -4 to 23. Unseen pixels inside the box, such as cut corners and
        // holes, count as round it, so the shape is tested and not just the box.
        for (int v = -kRound; v < part.height + kRound; ++v)
            for (int u = -kRound; u < part.width + kRound; ++u)
                if (back.Inside(left + u, top + v))
                {
                    const uint32_t pixel = back.At(left + u, top + v) & 0xFFFFFF;
                    if (part.Seen(u, v))
                        ++under[pixel];
                    else
                        round.push_back(pixel);
                }
        // Happens when the part lies off the background or has no seen pixel; the shares below
        // would then say nothing.
        if (under.empty() || round.empty())
            continue;
        // Safe to dereference because an empty map has been ruled out above.
        const uint32_t colour =
            std::max_element(under.begin(), under.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first;
        int underCount = 0, alikeUnder = 0;
        for (const auto& [pixel, n] : under)
        {
            // Each colour is weighted by its number of pixels, so slight shades of the main colour
            // add up instead of counting as strangers.
            underCount += n;
            alikeUnder += LintPicture::ColourDistance(pixel, colour) < kAlike ? n : 0;
        }
        const auto alikeRound = std::count_if(
            round.begin(), round.end(),
            [&](uint32_t pixel) { return LintPicture::ColourDistance(pixel, colour) < kAlike; });
        // With 500 pixels under the part at least 400 must be alike, and with 300 round it at most
        // 60 may be. Either failure hides the shape: a patchy place has no clear form, and one
        // that runs on into its surroundings has no edge.
        if (alikeUnder < kMost * underCount ||
            alikeRound > kFew * static_cast<double>(round.size()))
            lint.Fail(
                backPath + ": the place of " + LintPicture::WithoutExtension(place.image) + " at " +
                std::to_string(left) + " " + std::to_string(top) +
                " does not show the part's shape: a player cannot tell which part goes there");
    }
}

void MiniGameLint::MowerPartsKeepTheirColour(DataLint& lint)
{
    constexpr const char* kIcons = "images/interface/icons/";
    for (const CRepairLownMower::PartPlace& part : CRepairLownMower::PartPlaces())
    {
        const std::string icon = kIcons + part.itemName;
        if (!lint.PictureExists(icon))
            continue;
        const LintPicture iconPicture = LintPicture::Load(icon);
        // The part is shown in two places, on the mower and as an object on the steps, and both
        // must match the icon the player carries.
        for (const std::string& shown : {part.image, part.objectOnSteps})
        {
            const LintPicture picture = LintPicture::Load(shown);
            // The main colour of the shown part has to cover a quarter of the icon, not the other
            // way round, so an icon may have a frame or background of its own.
            if (!picture.Empty() && !Shows(iconPicture, MainColour(picture)))
                lint.Fail(shown + ": the mower's " + part.itemName +
                          " shows in another colour than its icon " + icon);
        }
    }
}

void MiniGameLint::DecodeKeyboardHasEveryLetter(DataLint& lint)
{
    using Board = CDecodingRecordsBoard;
    // Both sets hold lower-case letters, so a keyboard in capitals serves words in small letters.
    // Spaces in the row texts are no keys and are left out.
    std::set<wchar_t> keys, wanted;
    for (int id = Board::kFirstRowText; id < Board::kFirstRowText + Board::kRowCount; ++id)
        for (const wchar_t letter : lint.Texts().Lookup(id))
            if (letter != L' ')
                keys.insert(LowerCaseCp1251W(std::wstring(1, letter))[0]);
    // Stays true only while each wanted letter lies between a and z; a single other character
    // turns it off for good.
    bool latin = true;
    for (int id = Board::kFirstWordText; id <= Board::kLastWordText; ++id)
        for (const wchar_t letter : LowerCaseCp1251W(lint.Texts().Lookup(id)))
        {
            wanted.insert(letter);
            latin = latin && letter >= L'a' && letter <= L'z';
        }
    // Words in plain Latin letters call for the whole alphabet, not just the letters they use:
    // with only the word "cab", 26 keys are wanted instead of 3. The test for empty is needed
    // because latin is still true when the texts give no letters at all.
    if (latin && !wanted.empty())
        for (wchar_t letter = L'a'; letter <= L'z'; ++letter)
            wanted.insert(letter);
    std::wstring missing;
    for (const wchar_t letter : wanted)
        if (!keys.count(letter))
            missing += std::wstring(missing.empty() ? L"" : L" ") + letter;
    if (!missing.empty())
        lint.Fail("the decode keyboard (texts " + std::to_string(Board::kFirstRowText) + " to " +
                  std::to_string(Board::kFirstRowText + Board::kRowCount - 1) +
                  ") has no key for " + Platform::WideToUtf8(missing));
}

// A label is part of its picture and turns with it, so a picture that is turned anywhere may have
// none, even if another level shows it upright.
void MiniGameLint::TurnedPicturesCarryNoWords(DataLint& lint)
{
    // The pictures turned, with what turns them.
    std::map<std::string, std::string> turned = {
        {CLownMowerBoard::kMowerPicture, "the lawn mower's board"}};
    for (const LintManifest::Level& level : lint.GetManifest().levels)
        for (const LintBoardObject& object : LintBoardObject::OfLevel(level.path, false))
        {
            // emplace keeps an entry that is already there, so a picture turned in several levels
            // is reported once per label, under the first place found. The propeller is added by
            // name because the board's code turns it, which the object's own flag need not show.
            if (object.turned)
                turned.emplace(object.picture, level.path);
            else if (level.type == "laser_lock" && object.name == CLaserLockBoard::kPropellerName)
                turned.emplace(object.picture, "the laser lock's board");
        }
    for (const auto& [picture, by] : turned)
        for (const LintManifest::Label* label : lint.LabelsOf(picture))
            lint.Fail(picture + ": " + by + " turns it, so its label \"" + label->text +
                      "\" would read askew or upside down");
}

void MiniGameLint::LaserLockPartsSayWhatTheyAre(DataLint& lint)
{
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        if (level.type != "laser_lock")
            continue;
        // Kept for the whole turn of the loop: the lamps and the propeller found below point into
        // it.
        const std::vector<LintBoardObject> objects = LintBoardObject::OfLevel(level.path);
        const std::vector<const LintBoardObject*> lamps = LaserLamps(lint, level.path, objects);
        const auto propeller =
            std::find_if(objects.begin(), objects.end(),
                         [](const LintBoardObject& object)
                         { return object.name == CLaserLockBoard::kPropellerName; });
        // A level without an object of the propeller's name passes here. The sign must belong to
        // another object, since TurnedPicturesCarryNoWords forbids words on the propeller itself.
        if (propeller != objects.end() && !PropellerHasASign(lint, *propeller, objects, lamps))
            lint.Fail(level.path + ": the propeller " + propeller->picture +
                      " turns and so carries no words, and no label within " +
                      std::to_string(kSignReach) + " pixels of it, clear of its glow " +
                      CLaserLockBoard::kPropellerGlowPicture + ", says what it is");
    }
}

void MiniGameLint::DressUpPiecesLieOnTheFigure(DataLint& lint)
{
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        if (level.type != "dressup")
            continue;
        const std::vector<LintBoardObject> objects = LintBoardObject::OfLevel(level.path);
        const auto figure =
            std::find_if(objects.begin(), objects.end(),
                         [](const LintBoardObject& object) { return object.name == kFigureName; });
        // Without the figure there is nothing to measure the pieces against, so one failure stands
        // for the level and its outlines are skipped.
        if (figure == objects.end())
        {
            lint.Fail(level.path + ": no figure (an object named \"" + kFigureName +
                      "\") to put the pieces on");
            continue;
        }
        // Goes by index and not by reference, as CheckPiece compares the places of figure and
        // outline in the list to tell which is drawn later.
        for (size_t i = 0; i < objects.size(); ++i)
            if (ItemTray::IsContourName(objects[i].name))
                CheckPiece(lint, level.path, objects, static_cast<size_t>(figure - objects.begin()),
                           i);
    }
}

namespace
{

// Scales each colour channel by shade / 255 and rounds down: a channel of 128 at shade 128 gives
// 16384 / 255 = 64. The shade must lie between 0 and 255, as a larger one could spill a channel
// into its neighbour.
uint32_t Shaded(uint32_t rgb, int shade)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((rgb >> shift) & 0xFF) * static_cast<uint32_t>(shade)) / 255) << shift;
    return out;
}

// The least contrast of a label, shaded as the board draws it, against the ring of pixels
// round its text; 21 when none of them is seen.
double LeastShadedContrast(const LintPicture& pixels, const LintManifest::Label& label, int shade)
{
    // 21 is the highest contrast ratio there is, that of black on white, so any pixel measured can
    // only lower it, and a label with no seen pixel round it passes.
    double least = 21;
    // Walks one pixel beyond the label on each side and keeps only that border, because pixels
    // inside the box may belong to the letters. A label of 40 x 10 gives 42 x 12 - 400 = 104
    // pixels, fewer at the picture's edge. One poor pixel decides, not the average.
    for (int y = label.y - 1; y <= label.y + label.height; ++y)
        for (int x = label.x - 1; x <= label.x + label.width; ++x)
            if ((y < label.y || y == label.y + label.height || x < label.x ||
                 x == label.x + label.width) &&
                pixels.Inside(x, y) && pixels.Seen(x, y))
                least = std::min(least, ContrastRatio(Shaded(label.rgb, shade),
                                                      Shaded(pixels.At(x, y) & 0xFFFFFF, shade)));
    return least;
}

} // namespace

// Shading darkens text and ground alike but not their contrast ratio, which usually falls, so a
// label that reads well on the placed piece can fail on the loose one.
void MiniGameLint::LoosePuzzlePiecesStayReadable(DataLint& lint)
{
    LintParts::ForEachPartElement(
        lint, "puzzles",
        [&](const LintManifest::Level& level, const XmlNode& config)
        {
            for (const XmlNode* piece : config.children)
            {
                const std::string picture = piece->AttributeValue("image");
                const LintPicture pixels = LintPicture::Load(picture);
                for (const LintManifest::Label* label : lint.LabelsOf(picture))
                    if (!pixels.Empty() &&
                        LeastShadedContrast(pixels, *label, PuzzlePiece::kLooseShade) <
                            kReadableContrast)
                        lint.Fail(level.path + ": the label \"" + label->text + "\" of " + picture +
                                  " is hard to read on the loose, shaded piece");
            }
        });
}

void MiniGameLint::TrayRulesTellOfLaterOutlines(DataLint& lint)
{
    // The dress-up shows every outline from the start: its layers only order the pieces.
    const std::map<std::string, int> rulesByType = {{"suitcase", CSuitcaseBoard::kRulesText}};
    // Level types without an entry in the map are passed over; another board with outlines in
    // layers joins the rule by an entry with its rules text.
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto rules = rulesByType.find(level.type);
        if (rules == rulesByType.end())
            continue;
        // Collects distinct queue values, so outlines in queues 3, 3 and 5 make two layers. Only
        // outlines count, as other objects may lie in queues of their own.
        std::set<int> layers;
        for (const LintManifest::Object& object : level.objects)
            if (ItemTray::IsContourName(object.name))
                layers.insert(object.queue);
        const std::wstring said = lint.Texts().Lookup(rules->second);
        // With a single layer, or no outline at all, nothing comes later and the rules need not
        // mention it.
        if (layers.size() > 1 && !ThingNames::Names(said, L"more outlines"))
            lint.Fail(level.path + ": its outlines come in " + std::to_string(layers.size()) +
                      " layers, but its rules (text " + std::to_string(rules->second) +
                      ") do not say that more outlines come");
    }
}

} // namespace Vorn
