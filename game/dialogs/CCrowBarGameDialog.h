#pragma once

#include "game/dialogs/CInGameDialog.h"
#include "game/dialogs/CloseUpFoundItem.h"
#include "game/story/LevelNames.h"

#include <string>
#include <vector>

namespace Vorn
{

// The close-up of the letter box with its timing game: the player forces the box with the
// crow bar by clicking while a traveller running up and down a scale is inside the target
// band, a given number of times; the item inside the open box can then be taken.
class CCrowBarGameDialog : public CInGameDialog
{
public:
    enum State
    {
        kClosed = 0,
        kGame = 1,
        kOpen = 2,
        kTaken = 3
    };
    static constexpr const char* kLetterBox = LevelNames::kLetterBox;
    static constexpr const char* kCrowBarItem = "crow_bar";
    static constexpr float kBandTop = 109;
    static constexpr float kBandBottom = 163;
    static constexpr float kCooldown = 1;
    static constexpr float kRulesDelay = 0.4f;
    static constexpr int kRulesText = 5511;
    static constexpr int kSuccessText = 4952;
    // What the file may ask for; other values leave the defaults.
    static constexpr int kMaxPointsNeeded = 10;
    static constexpr float kMaxSpeed = 100;
    static constexpr const char* kKeptPoint = "crow_bar_point";

    // The scale, the points, the game pictures by points and the letter box on the road.
    static std::vector<std::string> PicturePaths();

    explicit CCrowBarGameDialog(const std::string& closeUpPath);
    ~CCrowBarGameDialog() override;

    void Update() override;
    using CInGameDialog::MouseDown;
    void MouseDown(int32_t px, int32_t py, int clickCount) override;
    // The zoom-out shows the box as it is now.
    void StartClosing() override;

    void ReadCloseUpFile();
    // Gives the item in the box to the player, empties the box on the road and closes.
    void TakeFoundItem();
    // As the game ends: a game won while its done message shows counts as won.
    void KeepAtEnd();
    // The points of a game under way, one word each, kept while the board is left.
    std::vector<std::string> KeptPoints() const;
    // A game under way goes on from the points kept (of KeptPoints).
    void RestorePoints(const std::vector<std::string>& kept);
    // The crow bar, while the box is shut.
    bool TakesOpeningItem(const std::string& item) const override;

    int GetState() const { return state; }
    float GetTravellerPosition() const { return position; }
    float GetTravelRange() const { return travelRange; }
    float GetSpeed() const { return speed; }
    int GetPointsNeeded() const { return pointsNeeded; }
    int GetPoints() const { return points; }
    float GetCooldown() const { return cooldown; }
    const CloseUpFoundItem& GetFoundItem() const { return foundItem; }

protected:
    void Compose(Graphics& graphics) override;
    void DrawLive(Graphics& graphics) override;
    // The crow bar the opening click held sets to the box as a click on it would.
    void UseOpeningItem() override;

private:
    void DrawState(Graphics& graphics, const std::string& gamePicture);
    void DrawPicture(Graphics& graphics, const std::string& path);
    void DrawScale(Graphics& graphics);
    // The game's picture by the points scored.
    std::string GamePicture() const;
    // A click on the closed box: the crow bar starts the game, another item is turned down.
    void ClickClosedBox(int px, int py);
    void ClickGame(int px, int py);
    void OpenBox();
    void MoveTraveller();
    bool MessageShown() const;

    std::string closeUpPath;
    int state = kClosed;
    float travelRange = 0;
    float position = 0;
    int direction = 1;
    float speed = 1;
    int pointsNeeded = 3;
    int points = 0;
    float cooldown = 0;
    std::string closedPicture;
    std::string gamePicture;
    std::string openPicture;
    CloseUpFoundItem foundItem;
    bool rulesShown = false;
    float rulesTimer = 0;
    bool successShown = false;
};

} // namespace Vorn
