#pragma once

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

    // Any click: puts a held piece down, or picks up the topmost loose piece under the point.
    // True when the click missed: the piece did not snap into place, or none was under it.
    bool MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void PickPiece(PuzzlePiece* piece, int x, int y);
    // Snap test for the held piece, which then goes to the end of the list; true when it
    // snapped (false also with no piece held).
    bool DropPiece();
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

    std::vector<std::unique_ptr<PuzzlePiece>> pieces;
    std::string filePath;
    PuzzlePiece* held = nullptr;
    int lastMouseX = 0;
    int lastMouseY = 0;
    int deviation = 6;
};

} // namespace Vorn
