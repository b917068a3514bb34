#include "game/lint/LawnLint.h"

#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/minigames/CLownMowerBoard.h"
#include "game/lint/DataLint.h"
#include "game/lint/LintBoardObject.h"
#include "game/lint/LintPicture.h"
#include "game/lint/LintRect.h"
#include "game/services/GameTextFormat.h"
#include "game/services/HudBar.h"
#include "game/services/ParseXmlFile.h"
#include "platform/system/TextEncoding.h"

#include <string>
#include <vector>

namespace Vorn
{

namespace
{

constexpr int kCell = CLownMowerBoard::kCellSize;
// The middle of a cell, where the mower stands, sampled every few pixels.
constexpr int kMiddleFrom = kCell / 4, kMiddleTo = kCell * 3 / 4, kSampleStep = 4;
// Two cells look alike when the mean colours of their middles lie closer than this (RGB).
constexpr double kLawnAlike = 48;
constexpr const char* kLawnSimpleFont = "fonts/simpleFont.txt";

using Colour = LintPicture::Rgb;

// A lawn mower level: its cells and the objects it draws them on.
struct Lawn
{
    const LintManifest::Level* level = nullptr;
    std::vector<MowerCell> cells;
    std::vector<LintBoardObject> objects;
};

std::vector<Lawn> Lawns(const DataLint& lint)
{
    std::vector<Lawn> lawns;
    for (const LintManifest::Level& level : lint.GetManifest().levels)
        if (level.type == "lown_mower")
            lawns.push_back({&level, CLownMowerBoard::ReadLawn(ParseXmlFile(level.path).get()),
                             LintBoardObject::OfLevel(level.path)});
    return lawns;
}

std::string CellName(const MowerCell& cell)
{
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

Rect CellBox(const MowerCell& cell)
{
    return {kCell * cell.x, kCell * cell.y, kCell, kCell};
}

// The mean colour of a cell's middle, its pixels given relative to the cell (0 where nothing
// is drawn).
template <typename PixelAt> Colour MiddleColour(const PixelAt& pixelAt)
{
    Colour sum{};
    int count = 0;
    for (int y = kMiddleFrom; y < kMiddleTo; y += kSampleStep)
        for (int x = kMiddleFrom; x < kMiddleTo; x += kSampleStep, ++count)
        {
            const uint32_t pixel = pixelAt(x, y);
            for (int channel = 0; channel < 3; ++channel)
                sum[channel] += static_cast<double>((pixel >> (16 - 8 * channel)) & 0xFF);
        }
    for (double& channel : sum)
        channel /= count;
    return sum;
}

Colour DrawnColour(const Lawn& lawn, const MowerCell& cell)
{
    return MiddleColour(
        [&](int x, int y)
        {
            const int screenX = kCell * cell.x + x, screenY = kCell * cell.y + y;
            const LintBoardObject* top = LintBoardObject::TopAt(lawn.objects, screenX, screenY);
            return top ? top->pixels.At(screenX - top->x, screenY - top->y) : 0u;
        });
}

// Reports the first cell of grass that looks like the mown grass or like a cell the mower
// cannot enter.
void CheckCellsLookApart(DataLint& lint, const Lawn& lawn, const Colour& mown)
{
    std::vector<Colour> drawn;
    for (const MowerCell& cell : lawn.cells)
        drawn.push_back(DrawnColour(lawn, cell));
    const std::string& path = lawn.level->path;
    for (size_t i = 0; i < lawn.cells.size(); ++i)
    {
        if (!lawn.cells[i].free)
            continue;
        if (LintPicture::ColourDistance(drawn[i], mown) < kLawnAlike)
            return lint.Fail(path + ": the grass of the lawn's cell " + CellName(lawn.cells[i]) +
                             " looks like the mown grass " + CLownMowerBoard::kMownGrassPicture);
        for (size_t j = 0; j < lawn.cells.size(); ++j)
            if (!lawn.cells[j].free && LintPicture::ColourDistance(drawn[i], drawn[j]) < kLawnAlike)
                return lint.Fail(path + ": the lawn's cell " + CellName(lawn.cells[i]) +
                                 " looks like the cell " + CellName(lawn.cells[j]) +
                                 ", where the mower cannot go: the grass is not drawn before "
                                 "it is mown");
    }
}

// The labels of the level's pictures that lie on a cell of grass.
void CheckLabelsOffTheGrass(DataLint& lint, const Lawn& lawn)
{
    for (const LintBoardObject& object : lawn.objects)
        for (const LintManifest::Label* label : lint.LabelsOf(object.picture))
        {
            const Rect box(object.x + label->x, object.y + label->y, label->width, label->height);
            for (const MowerCell& cell : lawn.cells)
                if (cell.free && LintRect::Overlap(box, CellBox(cell)))
                {
                    lint.Fail(lawn.level->path + ": the label \"" + label->text + "\" of " +
                              object.picture + " lies on the lawn's cell " + CellName(cell) +
                              ", under the grass and the mower the board draws there");
                    break;
                }
        }
}

// The fuel label where the board draws it, as wide as the most fuel the lawn can hold: off the
// lawn's cells (where the mower drives and the grass is mown) and off the level's labels.
void CheckFuelLabelOffTheLawn(DataLint& lint, const Lawn& lawn)
{
    int most = CLownMowerBoard::kStartFuel;
    for (const MowerCell& cell : lawn.cells)
        most += std::max(cell.fuel, 0);
    ImageFont& font = lint.Font(kLawnSimpleFont);
    const std::wstring text =
        FormatTextWithInt(lint.Texts().Lookup(CLownMowerBoard::kFuelText), most);
    const int backHeight = LintPicture::Load(std::string(kHudTextBackPictures) + "left").height;
    const Rect label(CLownMowerBoard::kFuelLabelX, CLownMowerBoard::kFuelLabelY,
                     font.MeasureText(text) + 20, backHeight);
    const std::string what =
        lawn.level->path + ": the fuel label \"" + Platform::WideToUtf8(text) + "\" ";
    for (const MowerCell& cell : lawn.cells)
        if (cell.free && LintRect::Overlap(label, CellBox(cell)))
            return lint.Fail(what + "lies on the lawn's cell " + CellName(cell) +
                             ", where the mower drives");
    for (const LintBoardObject& object : lawn.objects)
        for (const LintManifest::Label* words : lint.LabelsOf(object.picture))
            if (LintRect::Overlap(label, Rect(object.x + words->x, object.y + words->y,
                                              words->width, words->height)))
                return lint.Fail(what + "lies over the label \"" + words->text + "\" of " +
                                 object.picture);
}

// The arrows the board shows beside a mower standing next to a canister, over its label.
void CheckArrowsOffTheCanisters(DataLint& lint, const Lawn& lawn)
{
    const auto freeAt = [&](int x, int y)
    {
        for (const MowerCell& cell : lawn.cells)
            if (cell.x == x && cell.y == y)
                return cell.free;
        return false;
    };
    for (const MowerCell& cell : lawn.cells)
    {
        if (cell.fuel == 0 || !cell.free)
            continue;
        const std::string canister = CLownMowerBoard::CanisterPicture(cell.fuel);
        for (const CLownMowerBoard::Way& way : CLownMowerBoard::Ways())
        {
            const int mowerX = cell.x - way.dx, mowerY = cell.y - way.dy;
            if (!freeAt(mowerX, mowerY))
                continue;
            const LintPicture arrow = LintPicture::Load(way.picture);
            const Rect place =
                CLownMowerBoard::ButtonPlace(way.id, mowerX, mowerY, arrow.width, arrow.height);
            for (const LintManifest::Label* label : lint.LabelsOf(canister))
                if (LintRect::Overlap(place,
                                      Rect(kCell * cell.x + label->x, kCell * cell.y + label->y,
                                           label->width, label->height)))
                    lint.Fail(lawn.level->path + ": the arrow " + way.picture +
                              " beside the mower on " +
                              CellName(MowerCell{false, true, 0, mowerX, mowerY}) +
                              " lies over the label \"" + label->text + "\" of the canister on " +
                              CellName(cell));
        }
    }
}

} // namespace

void LawnLint::LawnIsDrawnBeforeItIsMown(DataLint& lint)
{
    const LintPicture mown = LintPicture::Load(CLownMowerBoard::kMownGrassPicture);
    if (mown.Empty())
        return; // named by the code: the code-names rule reports it
    const Colour mownColour =
        MiddleColour([&](int x, int y) { return mown.Seen(x, y) ? mown.At(x, y) : 0u; });
    for (const Lawn& lawn : Lawns(lint))
        CheckCellsLookApart(lint, lawn, mownColour);
}

void LawnLint::LawnKeepsClearOfLabels(DataLint& lint)
{
    for (const LintManifest::Label* label : lint.LabelsOf(CLownMowerBoard::kMownGrassPicture))
        lint.Fail(std::string(CLownMowerBoard::kMownGrassPicture) +
                  ": the mown grass carries "
                  "the label \"" +
                  label->text + "\", which the mower stands on");
    for (const Lawn& lawn : Lawns(lint))
    {
        CheckLabelsOffTheGrass(lint, lawn);
        CheckFuelLabelOffTheLawn(lint, lawn);
        CheckArrowsOffTheCanisters(lint, lawn);
    }
}

} // namespace Vorn
