/*
 * Runs a drag-and-snap jigsaw whose pieces are loaded from XML, lifted by one click and put down
 * by the next. MouseDown finds the piece and PickPiece remembers the pointer and the piece's spot;
 * MouseMove then shifts it by pointer differences, and DropPiece decides between snapping, staying
 * and going back. held is a plain pointer into the list that owns the pieces. That list is
 * reordered at each drop, so a piece is known to Placed and Place by its order number, not by its
 * position in the list.
 */
#include "game/boards/minigames/PhotoPuzzle.h"

#include "game/boards/base/BoardHost.h"
#include "game/boards/base/BoardObjectBudget.h"
#include "game/boards/minigames/PuzzlePiece.h"
#include "game/services/GameGlobals.h"
#include "game/services/GameTextLines.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/SoundPlayer.h"

#include <algorithm>
#include <cstdlib>

namespace Vorn
{

namespace
{

struct IntPair
{
    int x = 0;
    int y = 0;
};

// "x y"; anything but two words gives 0 0.
IntPair ReadPair(const XmlNode& element, const char* name)
{
    const std::vector<std::string> words = Words(element.AttributeValue(name));
    if (words.size() != 2)
        return {};
    // atoi gives 0 for a word that does not start with a number, so "12 abc" reads as 12 and 0.
    return {std::atoi(words[0].c_str()), std::atoi(words[1].c_str())};
}

} // namespace

PhotoPuzzle::PhotoPuzzle(const std::string& filePath, BoardObjectBudget& budget)
    : filePath(filePath)
{
    ReadPuzzleConfig(budget);
}

PhotoPuzzle::~PhotoPuzzle() = default;

void PhotoPuzzle::ReadPuzzleConfig(BoardObjectBudget& budget)
{
    const auto root = filePath.empty() ? nullptr : ParseXmlFile(filePath);
    const XmlNode* config = root ? root->FindChild("PuzzleConfig") : nullptr;
    // The budget is charged for each child element, also for those left out below for want of a
    // picture.
    if (!config || !budget.Take(filePath, config->children.size()))
        return;
    if (const XmlAttribute* value = config->FindAttribute("deviation"))
        deviation = std::max(1, std::atoi(value->value.c_str())); // 0 would never snap
    BoardHost& host = BoardHost::Current();
    for (const XmlNode* element : config->children)
    {
        // A piece without a picture could never be seen or picked up: it is left out, so the
        // puzzle stays solvable.
        const std::string imagePath = element->AttributeValue("image");
        Image* image = imagePath.empty() ? nullptr : host.GetImage(imagePath, true);
        if (!image)
            continue;
        const IntPair pos = ReadPair(*element, "pos");
        const IntPair right = ReadPair(*element, "right_pos");
        auto piece = std::make_unique<PuzzlePiece>(
            image, static_cast<float>(pos.x), static_cast<float>(pos.y),
            static_cast<float>(right.x), static_cast<float>(right.y));
        piece->deviation = deviation;
        // Counts only the pieces kept so far: if the second of three elements has no picture, the
        // third gets order 1.
        piece->order = static_cast<int>(pieces.size());
        pieces.push_back(std::move(piece));
    }
}

bool PhotoPuzzle::MouseDown(int x, int y, const std::vector<Rect>& keepClear)
{
    if (held)
    {
        // The piece lies where the pointer carries it at the click, however the moves before
        // it came.
        MouseMove(x, y);
        return !DropPiece(keepClear);
    }
    // A click with no piece in hand sounds here, hit or miss; a drop gets its sound from TrySnap
    // instead.
    BoardHost::Current().Sounds().PlaySound(kClickSound, false);
    // Searched from the back because later loose pieces are drawn over earlier ones, so the first
    // hit is the one the player sees. Placed pieces are passed over and cannot be lifted again.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
    {
        PuzzlePiece& piece = **it;
        if (!piece.placed && piece.HitTest(static_cast<float>(x), static_cast<float>(y)))
        {
            PickPiece(&piece, x, y);
            return false;
        }
    }
    return true;
}

void PhotoPuzzle::MouseMove(int x, int y)
{
    if (!held)
        return;
    // Moving by differences keeps the grabbed spot under the pointer: a piece at 80 picked up at
    // 100 lies at 110 when the pointer reaches 130.
    held->MoveBy(static_cast<float>(x - lastMouseX), static_cast<float>(y - lastMouseY));
    lastMouseX = x;
    lastMouseY = y;
}

void PhotoPuzzle::PickPiece(PuzzlePiece* piece, int x, int y)
{
    DropPiece();
    held = piece;
    heldFromX = piece->x;
    heldFromY = piece->y;
    lastMouseX = x;
    lastMouseY = y;
}

bool PhotoPuzzle::MayLie(const std::vector<Rect>& keepClear) const
{
    // Needs a held piece; DropPiece calls this only after its own null check.
    const Rect box = held->Box();
    if (box.x < 0 || box.y < 0 || box.x + box.width > gScreenWidth ||
        box.y + box.height > gScreenHeight)
        return false;
    return std::none_of(keepClear.begin(), keepClear.end(),
                        [&](const Rect& clear)
                        {
                            const Rect both = box.Intersection(clear);
                            return both.width > 0 && both.height > 0;
                        });
}

bool PhotoPuzzle::DropPiece(const std::vector<Rect>& keepClear)
{
    if (!held)
        return false;
    // The snap test comes first, so a piece close to its place is accepted even if that place
    // touches a keepClear box.
    const bool snapped = held->TrySnap();
    if (!snapped && !MayLie(keepClear))
    {
        held->x = heldFromX;
        held->y = heldFromY;
    }
    const auto found = std::find_if(pieces.begin(), pieces.end(),
                                    [&](const auto& piece) { return piece.get() == held; });
    // Moves the dropped piece to the end and keeps the others in order: A B C D with B held
    // becomes A C D B. held must be in the list, or found + 1 would step past its end.
    std::rotate(found, found + 1, pieces.end());
    held = nullptr;
    return snapped;
}

void PhotoPuzzle::Solve()
{
    // Done before the loop because a drop reorders the list, and because IsSolved stays false
    // while a piece is held.
    DropPiece();
    for (const auto& piece : pieces)
    {
        piece->MoveToRightPlace();
        // The distance is now 0 and the deviation is at least 1, so this always marks the piece as
        // placed. It also plays the right sound once for each piece.
        piece->TrySnap();
    }
}

std::vector<std::string> PhotoPuzzle::Placed() const
{
    std::vector<int> orders;
    for (const auto& piece : pieces)
        if (piece->placed)
            orders.push_back(piece->order);
    // Sorted as numbers before they become text; as text "10" would come before "2".
    std::sort(orders.begin(), orders.end());
    std::vector<std::string> names;
    for (int order : orders)
        names.push_back(std::to_string(order));
    return names;
}

void PhotoPuzzle::Place(const std::vector<std::string>& names)
{
    for (const auto& piece : pieces)
        if (std::find(names.begin(), names.end(), std::to_string(piece->order)) != names.end())
        {
            piece->MoveToRightPlace();
            piece->placed = true;
        }
}

bool PhotoPuzzle::IsSolved() const
{
    return !held && std::all_of(pieces.begin(), pieces.end(),
                                [](const auto& piece) { return piece->placed; });
}

void PhotoPuzzle::Draw(Graphics& graphics) const
{
    // Three passes keep the placed pieces lowest, the loose ones above them and the held one on
    // top, wherever they stand in the list.
    for (const auto& piece : pieces)
        if (piece->placed)
            piece->Draw(graphics);
    for (const auto& piece : pieces)
        if (!piece->placed && piece.get() != held)
            piece->Draw(graphics);
    if (held)
        held->Draw(graphics);
}

} // namespace Vorn
