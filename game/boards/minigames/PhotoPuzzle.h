#pragma once

#include "framework/core/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class BoardObjectBudget;
class Graphics;
class PuzzlePiece;

// The pieces of the torn photo, read from the puzzle file's "PuzzleConfig" element, and the
// piece on the mouse. The list order is the drawing order; a piece put down goes last.
class PhotoPuzzle
{
public:
    static constexpr const char* kClickSound = "sounds/game/game_click";

    // An empty path, an unreadable file or one past the board's budget gives a puzzle without
    // pieces (already solved).
    PhotoPuzzle(const std::string& filePath, BoardObjectBudget& budget);
    ~PhotoPuzzle();
    PhotoPuzzle(const PhotoPuzzle&) = delete;
    PhotoPuzzle& operator=(const PhotoPuzzle&) = delete;

    // Any click: puts a held piece down as the pointer carries it there, or picks up the
    // topmost loose piece under the point. True when the click missed: the piece did not snap
    // into place, or none was under it. keepClear: where no piece may be left lying.
    bool MouseDown(int x, int y, const std::vector<Rect>& keepClear);
    void MouseMove(int x, int y);
    void PickPiece(PuzzlePiece* piece, int x, int y);
    // Snap test for the held piece, which then goes to the end of the list; true when it
    // snapped (false also with no piece held). A piece that did not snap and would lie off the
    // screen or on one of the keepClear boxes goes back to where it was picked up.
    bool DropPiece(const std::vector<Rect>& keepClear = {});
    // Every piece onto its place.
    void Solve();
    bool IsSolved() const;
    // The pieces in place, each as its place in the puzzle file ("0", "3"), ascending.
    std::vector<std::string> Placed() const;
    // The pieces named so go into place, without a sound.
    void Place(const std::vector<std::string>& pieces);
    void Draw(Graphics& graphics) const;

    const std::vector<std::unique_ptr<PuzzlePiece>>& Pieces() const { return pieces; }
    PuzzlePiece* Held() const { return held; }
    int Deviation() const { return deviation; }

private:
    void ReadPuzzleConfig(BoardObjectBudget& budget);
    // The loose held piece may lie where it is.
    bool MayLie(const std::vector<Rect>& keepClear) const;

    std::vector<std::unique_ptr<PuzzlePiece>> pieces;
    std::string filePath;
    PuzzlePiece* held = nullptr;
    int lastMouseX = 0;
    int lastMouseY = 0;
    // Where the held piece was picked up.
    float heldFromX = 0;
    float heldFromY = 0;
    int deviation = 6;
};

} // namespace Vorn
