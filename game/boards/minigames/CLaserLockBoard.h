#pragma once

#include "game/boards/minigames/CMiniGameBoard.h"
#include "game/boards/minigames/LaserCell.h"
#include "game/services/GameMath.h"

#include <array>
#include <string>
#include <vector>

namespace Vorn
{

// The laser lock: a beam runs diagonally through a diamond grid from its top-left cell; four
// mirrors parked on the right are carried into cells to turn it. Lighting the four lamps
// together for a second opens the lock; the locked cells stop the beam, one of them a
// propeller that spins up when hit.
class CLaserLockBoard : public CMiniGameBoard
{
public:
    static constexpr int kSkipButton = 1;
    static constexpr int kHintButton = 2;
    static constexpr int kRulesText = 5505;
    static constexpr int kDoneText = 4960;
    // The note the open lock adds: what waits in the shed.
    static constexpr int kNote = 6024;
    static constexpr float kDoneTextTime = 1.0f;
    static constexpr float kFinishTime = 2.0f;
    static constexpr float kSkipTime = 5.0f;
    static constexpr float kPropellerStep = 0.003f;
    static constexpr float kPropellerMax = 0.9f;
    static constexpr float kLampStep = 0.01f;
    // Why a mirror went back: a blocked place, or no place near.
    static constexpr int kBlockedPlaceText = 5520;
    static constexpr int kNoPlaceText = 5521;
    static constexpr const char* kFolder = "images/levels/level_18_laser_barrier_game/";
    static constexpr const char* kSoundFolder = "sounds/levels/level_18_laser_barrier_game/";
    static constexpr const char* kGameClick = "sounds/game/game_click";
    // The level's object the board spins while the beam hits it, and the glow drawn over it.
    static constexpr const char* kPropellerName = "propeller_blade";
    static constexpr const char* kPropellerGlowPicture =
        "images/levels/level_18_laser_barrier_game/propeller_on";
    // The glow drawn over a lit lamp, centred on it.
    static constexpr const char* kLampGlowPicture =
        "images/levels/level_18_laser_barrier_game/lamp_on";

    // The beam's ways through the grid.
    enum class Way
    {
        RightDown,
        LeftDown,
        LeftUp,
        RightUp
    };

    // Where the held mirror goes when put down where it is: into a free cell, into a cell
    // with another mirror (which the player then carries on), or back where it came from.
    struct Drop
    {
        const LaserCell* cell = nullptr;     // null: back to the origin
        CDrawableObject* swapWith = nullptr; // the mirror standing in that cell
        int reasonText = 0;                  // why it goes back
    };

    struct Lamp
    {
        CDrawableObject* object = nullptr; // null when the level has none there
        int column = 0;
        int row = 0;
        float level = 0;
        bool lit = false;
    };

    CLaserLockBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);
    ~CLaserLockBoard() override;

    void Update() override;
    void DrawQueueHook(Graphics& graphics, int renderQueue) override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void MouseDown(int32_t x, int32_t y, int clickCount) override;

    // The cell at that column and row (the first parking cell for -1, -1), or null.
    const LaserCell* FindCell(int column, int row) const;
    // The cell after this one going that way, or null where the beam leaves the grid.
    const LaserCell* NextCell(const LaserCell& cell, Way way) const;
    const std::vector<LaserCell>& Cells() const { return cells; }
    const std::vector<const LaserCell*>& BeamPath() const { return path; }
    bool IsLit(int column, int row) const;
    const std::vector<CDrawableObject*>& Mirrors() const { return mirrors; }
    CDrawableObject* HeldMirror() const { return held; }
    // Where the held mirror would go now (nothing held: no cell, no reason).
    Drop DropHere() const;
    // A cell a mirror can be put into: not locked, and on the screen.
    static bool IsPlace(const LaserCell& cell);
    const std::array<Lamp, 4>& Lamps() const { return lamps; }
    float PropellerLevel() const { return propellerLevel; }
    bool IsSolved() const { return solved; }

    // The points where the board finds its four lamps among the level's objects.
    static std::vector<FloatPoint> LampPoints();
    static std::vector<std::string> PicturePaths();
    static std::vector<std::string> SoundPaths();

protected:
    bool WinPending() const override { return solved && !finished; }
    void CompleteWin() override { RunStoryActions(); }
    void Skip() override;
    void PickUp(float x, float y) override;
    void PutDown(float x, float y) override;
    void ReturnHeld() override;
    // Each mirror out of its own parking place as "mirror cell" (indexes into Mirrors() and
    // Cells()); a held one where it was taken from.
    std::vector<std::string> PlacedPieces() const override;

private:
    void BuildCells();
    void MakeMirrors();
    // The mirrors go back into the cells named so (PlacedPieces' words; others are left out).
    void PlaceAgain(const std::vector<std::string>& placed);
    void FindLampsAndPropeller();
    void TraceBeam();
    // The mirror standing within that distance of the point, other than the held one.
    CDrawableObject* MirrorAt(float x, float y, float distance) const;
    // game_click when the beam runs as before, laser_change when it changed.
    void PlayChangeSound(const std::vector<const LaserCell*>& before);
    void StepPropeller();
    void StepLamps();
    void StepWinSequence();
    // The note, the open lock's flag and the way on.
    void RunStoryActions();
    void DrawBeam(Graphics& graphics);
    // Every grid cell on the screen: a ring where a mirror can go, a block where none can.
    void DrawPlaces(Graphics& graphics);
    // The ring round the cell the held mirror would go into.
    void DrawDropTarget(Graphics& graphics);
    void DrawCentred(Graphics& graphics, const char* picture, float x, float y);
    void DrawGlow(Graphics& graphics);

    std::vector<LaserCell> cells;
    std::vector<const LaserCell*> path;
    std::vector<CDrawableObject*> mirrors; // owned as board objects
    CDrawableObject* propeller = nullptr;
    float propellerLevel = 0;
    bool propellerLit = false;
    std::array<Lamp, 4> lamps;
    bool solved = false;
    bool powerOffPlayed = false;
    bool finished = false;
};

} // namespace Vorn
