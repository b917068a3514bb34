#pragma once

#include "game/boards/minigames/CMiniGameBoard.h"
#include "game/boards/minigames/FlyingGlass.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class Image;

// Glasses slide along three shelves and the player shoots the empty ones with a six-shot
// clip while sparing the full ones: fifteen empty glasses win, the fifth full one hit
// starts the game again.
class CShootingBoard : public CMiniGameBoard
{
public:
    static constexpr int kReloadButton = 1;
    static constexpr int kSkipButton = 2;
    static constexpr int kHintButton = 3;
    static constexpr int kRulesText = 5508;
    static constexpr int kDoneText = 4963;
    static constexpr int kFirstMissText = 1771;
    static constexpr int kRestartText = 1770;
    static constexpr int kNote = 6011;
    static constexpr float kDoneTextTime = 1.0f;
    static constexpr float kFinishTime = 2.0f;
    static constexpr int kClipSize = 6;
    static constexpr int kHitsToWin = 15;
    // The score plate is centred on (kScoreCentre, kScoreCentre), its count on kScoreTextY.
    static constexpr int kScoreCentre = 100;
    static constexpr int kScoreTextY = 120;
    static constexpr int kMissesAllowed = 4;
    static constexpr float kMinimumGap = 0.7f;
    static constexpr float kStartMaximumGap = 5.0f;
    static constexpr float kGapShrink = 0.15f;
    static constexpr float kStartSpeed = 1.0f;
    static constexpr float kSpeedGain = 0.01f;
    static constexpr const char* kImageFolder = "images/levels/level_12_shoot_to_glasses/";
    static constexpr const char* kSoundFolder = "sounds/levels/level_12_shoot_to_glasses/";

    CShootingBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);
    ~CShootingBoard() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void MouseDown(int32_t x, int32_t y, int clickCount) override;

    // The pictures and sounds the board names (for the data check).
    static std::vector<std::string> PicturePaths();
    static std::vector<std::string> SoundPaths();
    // A shelf: where its glasses come in and the render queue they are drawn in.
    struct Shelf
    {
        float x, y;
        int queue;
    };
    // The shelf of a random value 0..9.
    static Shelf ShelfFor(int value);
    // A new glass at the end of the list, its shelf chosen at random.
    void SpawnGlass();

    const std::vector<std::unique_ptr<FlyingGlass>>& Glasses() const { return glasses; }
    int HitsNeeded() const { return hitsNeeded; }
    int Misses() const { return misses; }
    int Cartridges() const { return cartridges; }
    float MaximumGap() const { return maximumGap; }
    float GlassSpeed() const { return glassSpeed; }

protected:
    bool WinPending() const override { return !finished && hitsNeeded <= 0; }
    void CompleteWin() override { FinishOnce(); }
    void Skip() override;
    void DeveloperWin() override;
    bool OwnButtonReleased(int id) override;

private:
    void FinishOnce();
    bool MatchStarted() const;
    void StepSpawning();
    void MoveGlasses();
    void Shoot(int x, int y);
    // The hit glass: the lowest shelf under the point, the earliest on a tie; or the end.
    std::vector<std::unique_ptr<FlyingGlass>>::iterator GlassAt(int x, int y);
    void Restart();
    void Reload();
    void DrawScore(Graphics& graphics);
    void PlaySound(const char* name);

    std::unique_ptr<ButtonWidget> reloadButton;
    std::vector<std::unique_ptr<FlyingGlass>> glasses;
    bool restartRequested = false;
    float spawnTimer = 0;
    float minimumGap = kMinimumGap;
    float maximumGap = kStartMaximumGap;
    float nextGap = 0;
    float glassSpeed = kStartSpeed;
    int hitsNeeded = kHitsToWin;
    int misses = 0;
    int cartridges = kClipSize;
    Image* scorePlate = nullptr;
    Image* loadedCartridge = nullptr;
    Image* spentCartridge = nullptr;
    bool finished = false;
};

} // namespace Vorn
